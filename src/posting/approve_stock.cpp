#include "posting/approve_stock.h"

#include "core/db/db.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval_frame.h"
#include "posting/ledger_number.h"
#include "posting/serial_stock.h"
#include "posting/stock_checks.h"
#include "posting/stock_ledger.h"

#include <QList>
#include <QPair>

namespace kav {

namespace {

using approval::num;
using Columns = QList<QPair<QString, QString>>;

enum class StockMove { Add, Subtract, SetCounted };
enum class GoodsMove { None, Add, Subtract, AddWithAverage };
enum class SerialMove { BySign, Out, In, Counted, AddNew };
enum class CostEntry { None, NonZeroSum, SignOfSum, HeaderTotal };

// One insert-select of ledger rows: the warehouse column of the header and
// the kind's own columns over the line b and header a.
struct LedgerInsert {
    QString warehouseCol;
    Columns columns;
};

// One kind of stock document; the posting is one routine over this table.
struct StockKind {
    QString code;
    QString header, lines;
    QString p; // header column prefix: status, checker, chkrq, note
    QString dateCol;
    QString flag;
    bool lastHeader; // the newest header row of the number is the document
    bool needsLines; // nothing happens without a line
    QString shortageWarehouse; // header column of the warehouse the stock question checks; empty for none
    QString lineMarks;
    QString lineCondition; // lines that get a ledger row
    QList<LedgerInsert> inserts;
    StockMove stock;
    GoodsMove goods;
    SerialMove serials;
    bool returnsToRequisition; // raises the requisition line's returned quantity
    bool lateHooks; // the month hooks run after the log (else right after the insert)
    QString logText; // %1 number, %2 count
    bool halfCount; // the log counts lines, two ledger rows each
    CostEntry cost;
    QString costNote; // followed by the number and costSuffix
    QString costSuffix;
    bool costDepartment; // the entry names the header's department
    bool costIsExpense; // the entry is an expense whatever its sign (else income, or by the sign of the sum)

    QString status() const { return p + QStringLiteral("status"); }
};

Columns departmentParty()
{
    return { { QStringLiteral("ghs_sn"), QStringLiteral("a.de_sn") },
        { QStringLiteral("ghs_name"),
            QStringLiteral("coalesce((select d.de_name from qmv_dept d where d.de_sn=a.de_sn limit 1),'')") } };
}

Columns fixedParty(const QString& name)
{
    return { { QStringLiteral("ghs_sn"), QStringLiteral("''") },
        { QStringLiteral("ghs_name"), QStringLiteral("'%1'").arg(name) } };
}

// Price, quantity and amount of a line whose price is per base unit.
Columns plain(const QString& price, const QString& qty, const QString& amount, const QString& sysl)
{
    return { { QStringLiteral("gl_dj"), price }, { QStringLiteral("gl_taxdj"), price },
        { QStringLiteral("gl_sl"), qty }, { QStringLiteral("gl_zje"), amount }, { QStringLiteral("gl_je"), amount },
        { QStringLiteral("gl_sysl"), sysl } };
}

Columns transfer(bool in)
{
    const QString sign = in ? QString() : QStringLiteral("-");
    Columns c { { QStringLiteral("gl_dj"),
                    QStringLiteral("case when b.db_sl=b.db_zsl then b.db_dj else b.db_dj/(b.db_zsl/b.db_sl) end") },
        { QStringLiteral("gl_taxdj"), QStringLiteral("b.db_dj") },
        { QStringLiteral("gl_sl"), sign + QStringLiteral("b.db_zsl") },
        { QStringLiteral("gl_zje"), sign + QStringLiteral("(b.db_dj*b.db_sl)") },
        { QStringLiteral("gl_je"), sign + QStringLiteral("(b.db_dj*b.db_sl)") },
        { QStringLiteral("gl_sysl"), QStringLiteral("b.db_sl") }, { QStringLiteral("ids"), QStringLiteral("b.ids") } };
    c << fixedParty(in ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"));
    if (in)
        c << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("''"))
          << qMakePair(QStringLiteral("idck"), QStringLiteral("0"));
    else
        c << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("b.gl_djh2"))
          << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
    return c;
}

Columns requisition(bool ret)
{
    const QString sign = ret ? QStringLiteral("-") : QString();
    const QString price = QStringLiteral("b.ly_dj/coalesce(nullif(b.g_zhxs,0),1)");
    Columns c { { QStringLiteral("gl_dj"), price }, { QStringLiteral("gl_taxdj"), price },
        { QStringLiteral("gl_cbj"), price }, { QStringLiteral("gl_sl"), sign + QStringLiteral("b.ly_zsl") },
        { QStringLiteral("gl_zje"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_je"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_zcb"), sign + QStringLiteral("b.ly_zje") },
        { QStringLiteral("gl_sysl"), QStringLiteral("b.ly_zsl") },
        { QStringLiteral("gl_bz"), QStringLiteral("b.t_ph") }, { QStringLiteral("id2"), QStringLiteral("b.id2") },
        { QStringLiteral("ids"), QStringLiteral("b.ids") } };
    return c + departmentParty();
}

Columns production(bool ret)
{
    const QString sign = ret ? QStringLiteral("-") : QString();
    Columns c = plain(QStringLiteral("b.sc_dj"), sign + QStringLiteral("b.sc_sl"), sign + QStringLiteral("b.sc_zje"),
        QStringLiteral("b.sc_sl"));
    c << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.sc_bz"))
      << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
    if (ret)
        c << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
    return c + departmentParty();
}

const StockKind& stockKind(StockDocKind kind)
{
    static const QList<StockKind> kinds = [] {
        QList<StockKind> k;
        Columns loss = plain(QStringLiteral("b.bs_dj"), QStringLiteral("-b.bs_sl"), QStringLiteral("-b.bs_zje"),
            QStringLiteral("b.bs_sl"));
        loss << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.bs_note"))
             << qMakePair(QStringLiteral("gl_djh2"), QStringLiteral("b.gl_djh2"))
             << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"))
             << qMakePair(QStringLiteral("ids"), QStringLiteral("b.ids"));
        Columns overflow = plain(QStringLiteral("b.by_dj"), QStringLiteral("b.by_sl"), QStringLiteral("b.by_zje"),
            QStringLiteral("b.by_sl"));
        overflow << qMakePair(QStringLiteral("gl_bz"), QStringLiteral("b.by_note"))
                 << qMakePair(QStringLiteral("idck"), QStringLiteral("b.idck"));
        Columns count = plain(QStringLiteral("b.pd_dj"), QStringLiteral("b.pd_sl-b.kc_sl"), QStringLiteral("b.pd_zje"),
            QStringLiteral("b.pd_sl"));
        count << qMakePair(QStringLiteral("id2"), QStringLiteral("b.id2"))
              << qMakePair(QStringLiteral("gl_pjjj"), QStringLiteral("b.pd_dj"));

        const QString kc = QStringLiteral("ck_sn");
        // clang-format off
        k << StockKind{"DB", "qmv_kcdbd", "qmv_dbsp", "db_", "db_dbrq", "db", true, false, "ck_out", {}, {},
                       {{"ck_in", transfer(true)}, {"ck_out", transfer(false)}},
                       StockMove::Add, GoodsMove::None, SerialMove::BySign, false, false,
                       "增加已审核库存调拨单%1，共%2种商品", true, CostEntry::None, {}, {}, false, false};
        k << StockKind{"BS", "qmv_bsd", "qmv_bssp", "bs_", "bs_bsrq", "bs", false, false, kc, {}, {},
                       {{kc, loss + fixedParty("商品报损")}},
                       StockMove::Add, GoodsMove::Add, SerialMove::Out, false, false,
                       "增加已审核商品报损单%1，共%2种商品", false, CostEntry::NonZeroSum, "报损单", "成本差额", false, true};
        k << StockKind{"BY", "qmv_byd", "qmv_bysp", "by_", "by_byrq", "by", false, false, {}, "idck=id", {},
                       {{kc, overflow + fixedParty("商品报溢")}},
                       StockMove::Add, GoodsMove::Add, SerialMove::In, false, false,
                       "增加已审核商品报溢单%1，共%2种商品", false, CostEntry::NonZeroSum, "报溢单", "成本差额", false, false};
        k << StockKind{"PD", "qmv_kcpd", "qmv_kcpdsp", "pd_", "pd_rq", "pd", false, false, {}, "id2=id", "b.pd_sl<>b.kc_sl",
                       {{kc, count + fixedParty("库存盘点")}},
                       StockMove::SetCounted, GoodsMove::Add, SerialMove::Counted, false, false,
                       "库存盘点单通过%1审核，共%2个商品", false, CostEntry::SignOfSum, "商品盘点单", "成本差额", false, false};
        k << StockKind{"LY", "qmv_bmlyd", "qmv_bmlysp", "ly_", "ly_rq", "ly", true, true, kc, "id2=id,ly_hhsl=0,ly_qxsl=0", {},
                       {{kc, requisition(false)}},
                       StockMove::Subtract, GoodsMove::Subtract, SerialMove::Out, false, true,
                       "增加已审核部门领用单%1，共%2种商品", false, CostEntry::HeaderTotal, "领用单", "成本支出", true, true};
        k << StockKind{"LT", "qmv_bmlyd", "qmv_bmlysp", "ly_", "ly_rq", "lt", true, false, {}, {}, {},
                       {{kc, requisition(true)}},
                       StockMove::Subtract, GoodsMove::Subtract, SerialMove::In, true, true,
                       "增加已审核部门退回单%1，共%2种商品", false, CostEntry::HeaderTotal, "退回单", "成本收入", true, false};
        k << StockKind{"SC", "qmv_scrkd", "qmv_scrksp", "sc_", "sc_rq", "sc", false, false, {}, "idck=id", {},
                       {{kc, production(false)}},
                       StockMove::Add, GoodsMove::AddWithAverage, SerialMove::AddNew, false, true,
                       "增加生产加入库商品%1，共%2种商品", false, CostEntry::None, {}, {}, false, false};
        k << StockKind{"ST", "qmv_scrkd", "qmv_scrksp", "sc_", "sc_rq", "st", false, false, kc, "idck=id", {},
                       {{kc, production(true)}},
                       StockMove::Add, GoodsMove::AddWithAverage, SerialMove::Out, false, true,
                       "增加生产退库单%1，共%2种商品", false, CostEntry::None, {}, {}, false, false};
        // clang-format on
        return k;
    }();
    return kinds.at(int(kind));
}

// Columns every stock kind writes alike.
Columns commonColumns(const StockKind& k)
{
    return { { QStringLiteral("gl_flag"), QStringLiteral("'%1'").arg(k.flag) },
        { QStringLiteral("gl_djh"), QStringLiteral("a.gl_djh") },
        { QStringLiteral("gl_kdrq"), QStringLiteral("a.") + k.dateCol },
        { QStringLiteral("g_sn"), QStringLiteral("b.g_sn") }, { QStringLiteral("g_name"), QStringLiteral("g.g_name") },
        { QStringLiteral("g_jm"), QStringLiteral("g.g_jm") },
        { QStringLiteral("dw_name"), QStringLiteral("g.dw_name") },
        { QStringLiteral("gg_name"), QStringLiteral("g.gg_name") },
        { QStringLiteral("color_name"), QStringLiteral("g.color_name") },
        { QStringLiteral("gl_lr"), QStringLiteral("0") }, { QStringLiteral("gl_dzl"), QStringLiteral("1") },
        { QStringLiteral("u_name"), QStringLiteral("u.u_name") },
        { QStringLiteral("a_name"), QStringLiteral("b.a_name") },
        { QStringLiteral("ck_sn"), QStringLiteral("c.ck_sn") },
        { QStringLiteral("ck_name"), QStringLiteral("c.ck_name") }, { QStringLiteral("gl_fdmc"), QStringLiteral("''") },
        { QStringLiteral("gl_dqkc"), QStringLiteral("0") }, { QStringLiteral("gl_kc"), QStringLiteral("0") },
        { QStringLiteral("gl_kczje"), QStringLiteral("0") }, { QStringLiteral("gl_sqsl"), QStringLiteral("0") },
        { QStringLiteral("gl_sqje"), QStringLiteral("0") }, { QStringLiteral("gl_tax"), QStringLiteral("0") },
        { QStringLiteral("gl_taxje"), QStringLiteral("0") }, { QStringLiteral("gl_lsj"), QStringLiteral("0") },
        { QStringLiteral("gl_checker"), QStringLiteral("?") }, { QStringLiteral("gl_chkrq"), QStringLiteral("?") },
        { QStringLiteral("gl_note"), QStringLiteral("a.") + k.p + QStringLiteral("note") },
        { QStringLiteral("g_xlh"), QStringLiteral("b.g_xlh") } };
}

Rows documentHeader(Db& db, const StockKind& k, const QString& djh)
{
    return db.rows(QStringLiteral("select * from %1 where gl_djh=? order by id %2 limit 1")
                       .arg(k.header, k.lastHeader ? QStringLiteral("desc") : QString()),
        { djh });
}

QString masterRefusal(Db& db, const StockKind& k, const Rows& head, const QString& djh)
{
    if (!approval::exists(db, QStringLiteral("qmv_user"), QStringLiteral("u_sn"), head.text(0, "u_sn")))
        return approval::kMissingHandler;
    for (const LedgerInsert& in : k.inserts) {
        if (!approval::exists(db, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn"), head.text(0, in.warehouseCol)))
            return approval::kMissingWarehouse;
    }
    const QString goods = approval::missingGoods(db, k.lines, djh, k.lineCondition);
    return goods.isEmpty() ? QString() : approval::missingGoodsText(goods);
}

class StockPosting {
public:
    StockPosting(Session& s, const StockKind& k, const QString& djh, const Rows& head)
        : s_(s)
        , db_(s.db())
        , k_(k)
        , djh_(djh)
        , head_(head)
        , date_(head.text(0, k.dateCol))
    { }

    void run()
    {
        if (!k_.lineMarks.isEmpty())
            db_.exec(QStringLiteral("update %1 set %2 where gl_djh=?").arg(k_.lines, k_.lineMarks), { djh_ });
        for (const LedgerInsert& in : k_.inserts)
            insertLedger(in);
        if (!k_.lateHooks)
            checkYhspKc(s_);
        const Rows rows = k_.stock == StockMove::SetCounted
            ? db_.rows(QStringLiteral("select a.*,b.pd_sl from qmv_goodslist a,qmv_kcpdsp b "
                                      "where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.gl_djh=? order by a.id"),
                { djh_ })
            : db_.rows(QStringLiteral("select * from qmv_goodslist where gl_djh=? order by id"), { djh_ });
        double sum = 0;
        for (int i = 0; i < rows.size(); ++i) {
            sum += rows.number(i, "gl_zje");
            postRow(rows, i);
        }
        const int n = k_.halfCount ? rows.size() / 2 : rows.size();
        saveLog(s_, k_.logText.arg(djh_).arg(n));
        if (k_.lateHooks) {
            checkYhspKc(s_);
            monthKcHook(s_, head_.text(0, "ck_sn"), date_.left(7));
        }
        // The ledger amounts are decimals of 8 places; their sum is taken as
        // such, so differences that cancel out leave no entry of a binary rest.
        costEntry(numeric8(sum));
    }

private:
    void insertLedger(const LedgerInsert& in)
    {
        QStringList cols, values;
        for (const auto& c : commonColumns(k_) + in.columns) {
            const int at = cols.indexOf(c.first);
            if (at >= 0) { // a kind's own value replaces the common one
                values[at] = c.second;
                continue;
            }
            cols << c.first;
            values << c.second;
        }
        const QString condition = k_.lineCondition.isEmpty() ? QString() : QStringLiteral(" and ") + k_.lineCondition;
        db_.exec(QStringLiteral("insert into qmv_goodslist (%1) select %2 from %3 b join %4 a on a.id=? "
                                "join qmv_goods g on g.g_sn=b.g_sn join qmv_user u on u.u_sn=a.u_sn "
                                "join qmv_ckxx c on c.ck_sn=a.%5 where b.gl_djh=?%6 order by b.id")
                     .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), k_.lines, k_.header,
                         in.warehouseCol, condition),
            { s_.login.a_name, approval::todayText(), head_.integer(0, "id"), djh_ });
        const int inserted = db_.changes();
        const int lines
            = db_.value(
                     QStringLiteral("select count(*) from %1 b where b.gl_djh=?%2").arg(k_.lines, condition), { djh_ })
                  .toInt();
        if (inserted != lines)
            approval::postingChanged(djh_, QStringLiteral("lines without master data"));
    }

    void postRow(const Rows& rows, int i)
    {
        const QString goods = rows.text(i, "g_sn"), warehouse = rows.text(i, "ck_sn");
        const double sl = rows.number(i, "gl_sl"), price = rows.number(i, "gl_dj");
        switch (k_.stock) {
        case StockMove::SetCounted:
            db_.exec(QStringLiteral("update qmv_kcsp set kc_sl=?,kc_zsl=? where ck_sn=? and g_sn=?"),
                { rows.number(i, "pd_sl"), rows.number(i, "pd_sl"), warehouse, goods });
            break;
        case StockMove::Add:
        case StockMove::Subtract: {
            const double d = k_.stock == StockMove::Add ? sl : 0.0 - sl;
            db_.exec(
                QStringLiteral(
                    "update qmv_kcsp set kc_sl=numeric8(kc_sl+?),kc_zsl=numeric8(kc_zsl+?) where ck_sn=? and g_sn=?"),
                { d, d, warehouse, goods });
            if (db_.changes() == 0)
                db_.exec(QStringLiteral(
                             "insert into qmv_kcsp (kc_sl,kc_zsl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,0,?,?)"),
                    { d, d, price, goods, warehouse });
            break;
        }
        }
        if (k_.goods == GoodsMove::Add || k_.goods == GoodsMove::Subtract)
            db_.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?) where g_sn=?"),
                { k_.goods == GoodsMove::Add ? sl : 0.0 - sl, goods });
        if (k_.returnsToRequisition)
            // Counted in the requisition line's own unit, like its quantity.
            db_.exec(QStringLiteral("update qmv_bmlysp set ly_hhsl=numeric8(ly_hhsl-(?)/coalesce(nullif(g_zhxs,0),1)) "
                                    "where id=?"),
                { sl, rows.integer(i, "id2") });
        recalcGoodsList(s_, rows.integer(i, "id"));
        if (k_.goods == GoodsMove::AddWithAverage) {
            db_.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?) where g_sn=?"), { sl, goods });
            updateGoodsAverage(s_, goods, price);
        }
        const QString serials = rows.text(i, "g_xlh");
        switch (k_.serials) {
        case SerialMove::BySign:
            // The in row brings the serial numbers, the out row takes them out of the sending warehouse.
            if (sl > 0)
                setXlhSl(s_, goods, warehouse, serials, true, date_);
            else
                deleteXlhCk(s_, goods, warehouse, serials);
            break;
        case SerialMove::Out:
            setXlhSl(s_, goods, warehouse, serials, false, date_);
            break;
        case SerialMove::In:
            setXlhSl(s_, goods, warehouse, serials, true, date_);
            break;
        case SerialMove::Counted:
            setXlhPd(s_, goods, warehouse, serials, true, date_);
            break;
        case SerialMove::AddNew:
            addXlhIn(s_, goods, warehouse, serials, date_);
            break;
        }
    }

    // The cost difference of the stock that left or came without a sale.
    void costEntry(double sum)
    {
        double amount = 0;
        switch (k_.cost) {
        case CostEntry::None:
            return;
        case CostEntry::NonZeroSum:
        case CostEntry::SignOfSum:
            if (sum == 0)
                return;
            amount = sum;
            break;
        case CostEntry::HeaderTotal:
            if (head_.raw(0, "ly_zje").isNull())
                return;
            amount = generalNumber(0.0 - num(head_.text(0, "ly_zje")));
            break;
        }
        // Losses and requisitions are expenses whatever the sign, overflows and
        // department returns income; a stocktake books by the sign of its sum.
        bool expense = false;
        if (k_.cost == CostEntry::SignOfSum)
            expense = amount < 0;
        else
            expense = k_.costIsExpense;
        const QString kind = expense ? QStringLiteral("费用") : QStringLiteral("收入");
        db_.exec(
            QStringLiteral("insert into qmv_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_flag,fy_je,u_sn,fy_note,a_name,de_sn,"
                           "fy_kmmc,fy_chk) values (?,?,?,?,?,?,?,?,?,?,'现金','1')"),
            { djh_, date_, kind, kind, expense ? QStringLiteral("1") : QStringLiteral("2"), amount,
                head_.text(0, "u_sn"), k_.costNote + djh_ + k_.costSuffix, s_.login.a_name,
                k_.costDepartment ? head_.text(0, "de_sn") : QStringLiteral("100001") });
    }

    Session& s_;
    Db& db_;
    const StockKind& k_;
    QString djh_;
    Rows head_;
    QString date_;
};

} // namespace

std::optional<StockDocKind> stockDocKindOf(const QString& djh)
{
    static const struct {
        const char* prefix;
        StockDocKind kind;
    } prefixes[] = { { "DB", StockDocKind::Transfer }, { "BS", StockDocKind::Loss }, { "BY", StockDocKind::Overflow },
        { "PD", StockDocKind::Stocktake }, { "LY", StockDocKind::Requisition },
        { "LT", StockDocKind::DepartmentReturn }, { "SC", StockDocKind::ProductionReceipt },
        { "ST", StockDocKind::ProductionReturn } };
    for (const auto& p : prefixes) {
        if (djh.startsWith(QString::fromUtf8(p.prefix)))
            return p.kind;
    }
    return std::nullopt;
}

ApproveResult approveStockDocument(Session& session, Prompt& prompt, StockDocKind kind, const QString& djh)
{
    const StockKind& k = stockKind(kind);
    Db& db = session.db();
    if (djh.isEmpty())
        return ApproveResult::NotFound;
    if (k.needsLines && !approval::exists(db, k.lines, QStringLiteral("gl_djh"), djh))
        return ApproveResult::NotFound;
    const Rows head = documentHeader(db, k, djh);
    if (head.empty())
        return ApproveResult::NotFound;
    if (head.integer(0, k.status()) == 1)
        return ApproveResult::AlreadyApproved;
    if (!k.shortageWarehouse.isEmpty()) {
        const auto go = approval::askShortage(
            session, prompt, getKcbzMsg(session, djh, head.text(0, k.shortageWarehouse), k.code));
        if (go != approval::Go::On)
            return go == approval::Go::Refused ? ApproveResult::Refused : ApproveResult::Declined;
    }
    const QString refusal = masterRefusal(db, k, head, djh);
    if (!refusal.isEmpty()) {
        prompt.warn(refusal);
        return ApproveResult::Refused;
    }

    Transaction tx(db);
    const Rows now = documentHeader(db, k, djh);
    if (now.empty())
        return ApproveResult::NotFound;
    if (now.integer(0, k.status()) == 1)
        return ApproveResult::AlreadyApproved;
    db.exec(
        QStringLiteral("update %1 set %2=1,%3checker=?,%3chkrq=? where id=? and %2=0").arg(k.header, k.status(), k.p),
        { session.login.a_name, approval::todayText(), now.integer(0, "id") });
    if (db.changes() != 1)
        approval::postingChanged(djh, QStringLiteral("status"));
    db.exec(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(k.header, k.status()), { djh });
    StockPosting(session, k, djh, now).run();
    tx.commit();
    return ApproveResult::Posted;
}

} // namespace kav
