// Un-approval of the stock documents: the building blocks the kinds put their rules together from.
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/unapprove_frame.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/ledger/stock_ledger.h"

namespace kav::unapproval {

namespace {

Rows ledgerRows(Db& db, const QString& djh)
{
    return db.rows(QStringLiteral("select * from qmv_goodslist where gl_djh=? order by id"), { djh });
}

void deleteLedger(Db& db, const QString& djh)
{
    db.exec(QStringLiteral("delete from qmv_goodslist where gl_djh=?"), { djh });
}

// The cost difference booked by the approval, found by its number: a search
// of the notes for the number would also delete another document's expense
// rows whose note happens to name it.
void deleteCostEntry(Db& db, const QString& djh)
{
    db.exec(QStringLiteral("delete from qmv_yyfy where gl_djh=?"), { djh });
}

// Back to pending: status 0, approver and approval date empty.
void resetHeader(Db& db, const QString& header, const QString& p, const QString& djh)
{
    db.exec(QStringLiteral("update %1 set %2status=0,%2chkrq='',%2checker='' where gl_djh=?").arg(header, p), { djh });
}

void monthHooks(Session& s, const QString& warehouse, const QString& date)
{
    checkYhspKc(s);
    monthKcHook(s, warehouse, date.left(7));
}

Row rowAt(const Rows& r, int i)
{
    return { r.integer(i, "id"), r.text(i, "g_sn"), r.text(i, "ck_sn"), r.text(i, "g_xlh"), r.text(i, "gl_kdrq"),
        r.number(i, "gl_sl"), r.number(i, "gl_dj") };
}

void eachRow(Session& s, const Doc& d, const RowBack& back)
{
    const Rows rows = ledgerRows(s.db(), d.djh);
    for (int i = 0; i < rows.size(); ++i)
        back(s, d, rowAt(rows, i));
}

// Stock that came in by the row leaves, the goods-wide average follows.
void inboundBack(Session& s, const Row& r, const QString& warehouse)
{
    moveStock(s.db(), r.goods, warehouse, 0.0 - r.qty);
    moveGoods(s.db(), r.goods, 0.0 - r.qty);
    updateGoodsAverage(s, r.goods, r.price);
}

} // namespace

void transferRow(Session& s, const Doc&, const Row& r)
{
    moveStock(s.db(), r.goods, r.warehouse, 0.0 - r.qty);
    replayWithout(s, r.id);
    // The serial numbers are back in the sending warehouse and gone from the receiving one.
    if (r.qty < 0)
        setXlhSl(s, r.goods, r.warehouse, r.serials, true, r.date);
    else
        deleteXlhCk(s, r.goods, r.warehouse, r.serials);
}

void lossOverflowRow(Session& s, const Doc&, const Row& r)
{
    moveStock(s.db(), r.goods, r.warehouse, 0.0 - r.qty);
    moveGoods(s.db(), r.goods, 0.0 - r.qty);
    replayWithout(s, r.id);
    setXlhSl(s, r.goods, r.warehouse, r.serials, r.qty < 0, r.date);
}

// A split consumes goods (quantity 0 or less) and produces others.
void splitRow(Session& s, const Doc&, const Row& r)
{
    replayWithout(s, r.id);
    if (r.qty <= 0) {
        moveStock(s.db(), r.goods, r.warehouse, 0.0 - r.qty);
        moveGoods(s.db(), r.goods, 0.0 - r.qty);
    } else {
        inboundBack(s, r, r.warehouse);
    }
}

void bundleRow(Session& s, const Doc&, const Row& r)
{
    replayWithout(s, r.id);
    inboundBack(s, r, r.warehouse);
}

void loanRow(Session& s, const Doc&, const Row& r)
{
    moveStock(s.db(), r.goods, r.warehouse, r.qty);
    moveGoods(s.db(), r.goods, r.qty);
    replayWithout(s, r.id);
}

namespace {

void requisitionRow(Session& s, const Doc&, const Row& r)
{
    moveStock(s.db(), r.goods, r.warehouse, r.qty);
    moveGoods(s.db(), r.goods, r.qty);
    replayWithout(s, r.id);
    setXlhSl(s, r.goods, r.warehouse, r.serials, true, r.date);
}

} // namespace

Check stockQuestionAt(const QString& kind, const QString& warehouseCol)
{
    return [kind, warehouseCol](Session& s, Prompt& p, const Doc& d) {
        return shortage(s, p, getKcbzMsg(s, d.djh, d.head.text(0, warehouseCol), kind));
    };
}

// A row entered after the stocktake's own rows blocks whatever its date: a
// back-dated movement would otherwise be overwritten by the restored book
// quantities. A stocktake that booked no row (every count equal to the book)
// is blocked by any row of a counted goods dated on or after it.
Step laterBusiness(Session& s, Prompt& p, const Doc& d)
{
    Db& db = s.db();
    const QString last
        = db.value(QStringLiteral("select id from qmv_goodslist where gl_djh=? order by id desc limit 1"), { d.djh });
    const QString counted = QStringLiteral(" and g_sn in (select distinct g_sn from qmv_kcpdsp where gl_djh=?)");
    const QString later = last.isEmpty()
        ? db.value(QStringLiteral("select gl_djh from qmv_goodslist where ck_sn=? and gl_kdrq>=? and id>0") + counted
                + QStringLiteral(" order by id limit 1"),
            { d.warehouse, d.date, d.djh })
        : db.value(QStringLiteral("select gl_djh from qmv_goodslist where ck_sn=? and id>?") + counted
                + QStringLiteral(" order by id limit 1"),
            { d.warehouse, last.toLongLong(), d.djh });
    if (later.isEmpty())
        return Step::Go;
    p.info(QStringLiteral("在【%1】日期之后盘点商品已发生业务，\r\n\r\n单号为：【%2】，\r\n\r\n该盘点单 %3 不能撤销！")
               .arg(d.date, later, d.djh));
    return Step::Refused;
}

namespace {

void reverseStocktake(Session& s, const Doc& d)
{
    Db& db = s.db();
    const Rows rows
        = db.rows(QStringLiteral("select a.*,b.kc_sl as book_sl,b.kc_zsl as book_zsl,b.g_xlh2 "
                                 "from qmv_goodslist a,qmv_kcpdsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 "
                                 "and a.gl_djh=? order by a.id"),
            { d.djh });
    for (int i = 0; i < rows.size(); ++i) {
        const Row r = rowAt(rows, i);
        // The book quantities recorded on the count line come back as they were.
        db.exec(QStringLiteral("update qmv_kcsp set kc_sl=?,kc_zsl=? where g_sn=? and ck_sn=?"),
            { rows.raw(i, "book_sl"), rows.raw(i, "book_zsl"), r.goods, d.warehouse });
        moveGoods(db, r.goods, 0.0 - r.qty);
        replayWithout(s, r.id);
        setXlhPd(s, r.goods, d.warehouse, rows.text(i, "g_xlh2"), true, r.date);
    }
}

} // namespace

Reversal loanSettlementReversal(const QHash<QString, QString>& settledCols)
{
    return [settledCols](Session& s, const Doc& d, bool) {
        Db& db = s.db();
        const Rows rows = ledgerRows(db, d.djh);
        for (int i = 0; i < rows.size(); ++i) {
            const Row r = rowAt(rows, i);
            moveStock(db, r.goods, r.warehouse, 0.0 - r.qty);
            moveGoods(db, r.goods, 0.0 - r.qty);
            replayWithout(s, r.id);
            // The loan line's returned or sold quantity falls back, never below 0.
            const QString col = settledCols.value(rows.text(i, "gl_fdmc"));
            if (col.isEmpty())
                continue;
            const qint64 line = rows.integer(i, "id2");
            db.exec(QStringLiteral("update qmv_khjhsp set %1=numeric8(%1-?) where id=?").arg(col), { r.qty, line });
            db.exec(QStringLiteral("update qmv_khjhsp set %1=0 where %1<0 and id=?").arg(col), { line });
        }
        // The settlement itself goes.
        deleteLedger(db, d.djh);
        db.exec(QStringLiteral("delete from qmv_khjh where gl_djh=?"), { d.djh });
        db.exec(QStringLiteral("delete from qmv_khjhsp where gl_djh=?"), { d.djh });
        deleteCostEntry(db, d.djh);
    };
}

Kind stockRules(const PostingKind& kind, const QString& module, int pos, const QString& document)
{
    Kind k;
    k.code = kind.code;
    k.header = kind.headerTable;
    k.status = kind.statusCol;
    k.dateCol = kind.dateCol;
    k.warehouseCol = QStringLiteral("ck_sn");
    k.rightModule = module;
    k.rightPos = pos;
    k.noRightText = QStringLiteral("您没有取消审核%1的权限！").arg(document);
    k.confirmText = QStringLiteral("您的操作将取消当前选中的已审核单据：%1，确认吗？");
    k.logText = QStringLiteral("取消审核") + document + QStringLiteral("%1");
    return k;
}

// The common closing of most kinds: header back to pending, ledger rows
// deleted, and the cost entry where the kind books one.
Reversal perRow(const QString& p, RowBack back, bool costEntry)
{
    return [p, back, costEntry](Session& s, const Doc& d, bool) {
        eachRow(s, d, back);
        resetHeader(s.db(), d.header, p, d.djh);
        deleteLedger(s.db(), d.djh);
        if (costEntry)
            deleteCostEntry(s.db(), d.djh);
    };
}

Check batchQuestion(const QString& kind)
{
    return
        [kind](Session& s, Prompt& p, const Doc& d) { return shortage(s, p, getPcbzMsg(s, d.djh, d.warehouse, kind)); };
}

Reversal stocktakeReversal(const QString& prefix)
{
    return [prefix](Session& s, const Doc& d, bool) {
        reverseStocktake(s, d);
        resetHeader(s.db(), d.header, prefix, d.djh);
        deleteLedger(s.db(), d.djh);
        deleteCostEntry(s.db(), d.djh);
    };
}

Reversal productionReceiptReversal(const QString& prefix)
{
    return [prefix](Session& s, const Doc& d, bool) {
        eachRow(s, d, [](Session& s, const Doc& d, const Row& r) {
            moveStock(s.db(), r.goods, d.warehouse, 0.0 - r.qty);
            replayWithout(s, r.id);
            moveGoods(s.db(), r.goods, 0.0 - r.qty);
            updateGoodsAverage(s, r.goods, r.price);
            deleteXlh(s, r.goods, r.serials); // the produced serial numbers are gone everywhere
        });
        resetHeader(s.db(), d.header, prefix, d.djh);
        deleteLedger(s.db(), d.djh);
        monthHooks(s, d.warehouse, d.date);
    };
}

Reversal productionReturnReversal(const QString& prefix)
{
    return [prefix](Session& s, const Doc& d, bool) {
        Row last {};
        eachRow(s, d, [&last](Session& s, const Doc&, const Row& r) {
            moveStock(s.db(), r.goods, r.warehouse, 0.0 - r.qty);
            replayWithout(s, r.id);
            moveGoods(s.db(), r.goods, 0.0 - r.qty);
            updateGoodsAverage(s, r.goods, r.price);
            setXlhSl(s, r.goods, r.warehouse, r.serials, true, r.date);
            last = r;
        });
        resetHeader(s.db(), d.header, prefix, d.djh);
        deleteLedger(s.db(), d.djh);
        monthHooks(s, last.warehouse, last.date);
    };
}

// While approved returns count against its lines, a requisition stays
// approved. Taken back, its whole quantity would come back into stock beside
// the goods the approved return already brought back (stock counted twice,
// under a return whose requisition no longer exists), and approved again its
// lines would start with nothing returned (the approval resets the returned
// quantities), so the same goods could be returned a second time.
Step approvedReturnsBlock(Session& s, Prompt& p, const Doc& d)
{
    const QString ret = s.db().value(
        QStringLiteral("select a.gl_djh from qmv_bmlysp a join qmv_bmlyd b on a.gl_djh=b.gl_djh where "
                       "a.ly_flag=-1 and b.ly_flag=-1 and b.ly_status=1 and a.id2 in (select id from qmv_bmlysp "
                       "where gl_djh=?) order by a.id limit 1"),
        { d.djh });
    if (ret.isEmpty())
        return Step::Go;
    p.warn(QStringLiteral("该领用单已有审核的退回单：%1，不能取消审核！").arg(ret));
    return Step::Refused;
}

Reversal requisitionReversal(const QString& prefix)
{
    return [prefix](Session& s, const Doc& d, bool) {
        eachRow(s, d, requisitionRow);
        monthHooks(s, d.warehouse, d.date);
        resetHeader(s.db(), d.header, prefix, d.djh);
        deleteLedger(s.db(), d.djh);
        deleteCostEntry(s.db(), d.djh);
    };
}

Reversal departmentReturnReversal(const QString& prefix)
{
    return [prefix](Session& s, const Doc& d, bool) {
        eachRow(s, d, [](Session& s, const Doc& d, const Row& r) {
            moveStock(s.db(), r.goods, d.warehouse, r.qty);
            moveGoods(s.db(), r.goods, r.qty);
            // The requisition line's returned quantity falls by what was
            // returned (Q is negative). The ledger's Q is in base units and
            // the line's returned quantity in its own unit; taken off as it
            // stands, a return of one box of two pieces would leave the line
            // at minus one box returned. Q is turned into the line's unit.
            s.db().exec(
                QStringLiteral("update qmv_bmlysp set ly_hhsl=numeric8(ly_hhsl+(?)/coalesce(nullif(g_zhxs,0),1)) "
                               "where id=(select id2 from qmv_goodslist where id=?)"),
                { r.qty, r.id });
            replayWithout(s, r.id);
            setXlhSl(s, r.goods, d.warehouse, r.serials, false, r.date);
        });
        monthHooks(s, d.warehouse, d.date);
        resetHeader(s.db(), d.header, prefix, d.djh);
        deleteLedger(s.db(), d.djh);
        deleteCostEntry(s.db(), d.djh);
    };
}

} // namespace kav::unapproval
