/*
 * Sets up, changes and removes the opening stock of goods in a warehouse. An opening is spread
 * over the 'qc' row of qmv_goodslist, the stock row in qmv_kcsp, the serials in qmv_tkc and the
 * totals and costs in qmv_goods, so save, setUpBatch and remove each work in one transaction. When
 * saving, the ledger row is written first, the stock row is reset from it, and then the goods
 * total moves by the difference. A dialog reads current() and hands its ShownRow back to save(),
 * which repeats the checks before writing. Goods with documents in the warehouse can be neither
 * changed nor removed here.
 */
#include "masterdata/goods/opening_stock.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/operation_log.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/ledger/stock_ledger.h"

#include <QDate>

namespace kav {

namespace {

const QString kExists = QStringLiteral("当前仓库中已存在该商品，不能重复建账！");
const QString kHasBusiness = QStringLiteral("该商品发生过业务，不能修改建账信息！");
const QString kTooManySerials = QStringLiteral("串号数量大于库存数量，请核对数量！");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The card's opening row: the first opening row without a document number,
// the one the stock row is rebuilt from. 0 when there is none.
qint64 openingRowId(Db& db, const QString& goods, const QString& warehouse)
{
    return db
        .value(QStringLiteral("select id from qmv_goodslist where gl_flag='qc' and gl_djh='' and g_sn=? and ck_sn=? "
                              "order by id limit 1"),
            { goods, warehouse })
        .toLongLong();
}

} // namespace

LedgerRowKind openingLedgerRow()
{
    StockKindRule r = StockKindRule::inbound();
    // Apart from this switch the opening follows the plain inbound rule; the 'qc' flag given below
    // is the one the queries in this code recognise opening rows by.
    r.averageFromPrice = StockKindRule::When::Never;
    return ledgerRowKind(QStringLiteral("qc"), r);
}

QString openingStockDate()
{
    // 1 January five years back, so any day in 2024 gives 2019-01-01. It is worked out at each
    // call and moves on with the calendar year.
    return QString::number(QDate::currentDate().year() - 5) + QStringLiteral("-01-01");
}

// Writes the ledger row alone; the caller opens the transaction and must bring the stock row and
// the goods total into line afterwards.
void insertOpeningRow(Session& session, const QString& goods, const QString& warehouse, double qty, double cost,
    const std::optional<QString>& serials)
{
    Db& db = session.db();
    const QString warehouseName = db.value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { warehouse });
    const QString op = session.login.a_name;
    // Rounded once here so that the three amount columns of the row agree: 3 pieces at 1.111 with
    // two decimals give 3.33.
    const double amount = roundTo(qty * cost, session.settings.totalDecimals());
    // Name, unit, model and colour are copied from qmv_goods as they are now. Unknown goods select
    // nothing, so no row is written and no error is raised. The empty gl_djh matters: openingRowId
    // finds the row by it and hasBusiness passes over it. The parameters follow the order of the
    // question marks, with the goods code last. Absent serials are stored as NULL.
    db.exec(QStringLiteral(
                "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                "gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_kc,"
                "gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_note,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj,"
                "g_xlh) "
                "select 'qc','',?,g_sn,g_name,g_jm,dw_name,?,?,?,0,1,?,?,?,?,'','期初建账',gg_name,color_name,?,'',0,?,"
                "?,?,?,?,0,0,g_bz,0,?,0,?,0,? from qmv_goods where g_sn=? order by id limit 1"),
        { openingStockDate(), cost, qty, amount, getDefaultUserName(session), op, warehouse, warehouseName, qty, qty,
            cost, amount, op, today(), cost, amount,
            serials ? QVariant(serialMemoText(serials->trimmed())) : QVariant(), goods });
}

OpeningStock::OpeningStock(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

ComboList OpeningStock::warehouses() const
{
    return setComList(
        session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
}

Rows OpeningStock::classes() const
{
    // Classes whose gc_pid is 0 are left out of the choice.
    return session_.db().rows(QStringLiteral("select * from qmv_goodsclass where gc_pid<>0 order by gc_key"));
}

SqlQuery OpeningStock::goodsQuery(const QString& warehouse, const std::optional<QString>& classCode) const
{
    SqlQuery q;
    // gsn is filled for goods that already have a stock row in this warehouse and null for the
    // others, so the list can tell them apart. The distinct keeps goods with several stock rows on
    // one line.
    q.sql = QStringLiteral("select a.*,b.g_sn as gsn from qmv_goods a left outer join "
                           "(select distinct g_sn from qmv_kcsp where ck_sn=?) b on a.g_sn=b.g_sn "
                           "where a.g_jy=0 and a.g_sn<>'00000000'");
    q.params = { warehouse };
    if (classCode) {
        q.sql += QStringLiteral(" and a.gc_sn=?");
        // The class code must follow the warehouse, because the question mark in the join stands
        // before this one.
        q.params.push_back(*classCode);
    }
    q.sql += QStringLiteral(" order by a.g_sn");
    return q;
}

SqlQuery OpeningStock::stockQuery(const QString& warehouse) const
{
    SqlQuery q;
    // The inner join on qmv_kcsp keeps goods with a stock row in this warehouse, whatever its
    // quantity. ggsn is filled when the ledger has a row with a document number for them there,
    // the same test as hasBusiness, so it marks the lines checkModify would refuse. Goods whose
    // class row is missing drop out.
    q.sql = QStringLiteral(
        "select a.*,c.gc_name,b.kc_sl,b.kc_cbj,d.ggsn from qmv_goods a "
        "join qmv_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
        "join qmv_goodsclass c on c.gc_sn=a.gc_sn "
        "left outer join (select distinct g_sn as ggsn from qmv_goodslist where ck_sn=? and gl_djh<>'') d "
        "on d.ggsn=a.g_sn "
        "where a.g_jy=0 and a.g_sn<>'00000000' order by a.gc_sn,a.id");
    // The warehouse is bound twice, once for the stock row and once for the ledger rows.
    q.params = { warehouse, warehouse };
    return q;
}

FilterGroup OpeningStock::search(const QString& key)
{
    return FilterGroup::search({ QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                   QStringLiteral("g_sptm"), QStringLiteral("gg_name") },
        key.trimmed().toUpper());
}

// A row with quantity 0 counts as well, so goods that have sold out still cannot be set up a
// second time.
bool OpeningStock::hasStockRow(const QString& goods, const QString& warehouse) const
{
    return !session_.db()
                .value(QStringLiteral("select id from qmv_kcsp where g_sn=? and ck_sn=? limit 1"), { goods, warehouse })
                .isEmpty();
}

bool OpeningStock::hasBusiness(const QString& goods, const QString& warehouse) const
{
    // Opening rows have an empty number and do not count, nor do other ledger rows without one.
    return !session_.db()
                .value(QStringLiteral("select id from qmv_goodslist where g_sn=? and ck_sn=? and gl_djh<>'' limit 1"),
                    { goods, warehouse })
                .isEmpty();
}

// Stricter than hasBusiness: it also looks at receipt and sales lines directly, and at ledger rows
// that have no document number. remove() uses it because it deletes the ledger rows outright.
std::optional<QString> OpeningStock::blockingDocument(const QString& goods, const QString& warehouse) const
{
    Db& db = session_.db();
    // The order decides which number the operator is shown: receipts, then sales, then the ledger.
    // Each query takes the goods first and the warehouse second, so one parameter list serves them
    // all.
    const QString probes[] = {
        QStringLiteral("select a.gl_djh from qmv_jhsp a join qmv_jhd b on b.gl_djh=a.gl_djh "
                       "where a.g_sn=? and b.ck_sn=? order by a.id limit 1"),
        QStringLiteral("select a.gl_djh from qmv_lsxssp a join qmv_lsxsd b on b.gl_djh=a.gl_djh "
                       "where a.g_sn=? and b.ck_sn=? order by a.id limit 1"),
        QStringLiteral("select gl_djh from qmv_goodslist where g_sn=? and ck_sn=? and gl_flag<>'qc' "
                       "order by id limit 1"),
    };
    for (const QString& sql : probes) {
        const Rows r = db.rows(sql, { goods, warehouse });
        // A ledger row without a number yields an empty text, which still counts as a blocking
        // document because the caller tests whether there is a value, not what it says.
        if (!r.empty())
            return r.text(0, 0);
    }
    return std::nullopt;
}

// True means the set-up may go on; a refusal has already been told to the operator. save() calls
// it again, so the message can also appear at that point.
bool OpeningStock::checkSetUp(const QString& goods, const QString& warehouse)
{
    if (!hasStockRow(goods, warehouse))
        return true;
    prompt_.info(kExists);
    return false;
}

bool OpeningStock::checkModify(const QString& goods, const QString& warehouse)
{
    if (!hasBusiness(goods, warehouse))
        return true;
    prompt_.info(kHasBusiness);
    return false;
}

OpeningStock::Current OpeningStock::current(const QString& goods, const QString& warehouse) const
{
    Db& db = session_.db();
    Current c;
    const Rows r
        = db.rows(QStringLiteral("select id,kc_sl,kc_cbj from qmv_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
            { goods, warehouse });
    // This copy of the row, with the two figures shown, is what save() later compares with the
    // database.
    c.row = shownOf(r, 0, QStringLiteral("qmv_kcsp"), { QStringLiteral("kc_sl"), QStringLiteral("kc_cbj") });
    if (!r.empty()) {
        c.qty = r.number(0, QStringLiteral("kc_sl"));
        c.cost = r.number(0, QStringLiteral("kc_cbj"));
    }
    QStringList serials;
    const Rows t = db.rows(
        QStringLiteral("select t_xlh from qmv_tkc where g_sn=? and ck_sn=? order by id"), { goods, warehouse });
    for (int i = 0; i < t.size(); ++i)
        serials << t.text(i, 0);
    // One serial a line, the form memoLines takes apart again when the dialog saves.
    c.serials = serials.join(QLatin1Char('\n'));
    return c;
}

QStringList OpeningStock::memoLines(const QString& memo)
{
    // Splitting an empty text would give one empty line, and a quantity of 0 would then be refused
    // for too many serials.
    if (memo.isEmpty())
        return {};
    QString text = memo;
    // The pairs must be replaced first; otherwise each "\r\n" would become two breaks and add an
    // empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    // Empty lines in the middle stay and are counted: "A1\n\nA2\n" gives three lines.
    return lines;
}

bool OpeningStock::save(Mode mode, const QString& goods, const QString& warehouse, double qty, double cost,
    const QString& serialMemo, const ShownRow& shown)
{
    const QStringList lines = memoLines(serialMemo);
    // Fewer serials than pieces are accepted, more are not. Empty lines count here, so two serials
    // with a blank line between them need a quantity of at least 3. A negative quantity is refused
    // too, even without serials.
    if (qty < lines.size()) {
        prompt_.info(kTooManySerials);
        return false;
    }
    Db& db = session_.db();
    // All refusals from here on return before the first write, and without reaching the commit.
    Transaction tx(db);
    // Tested again at saving, inside the transaction: another operator may
    // have set the goods up or posted a document since the dialog opened,
    // and saving then would add a second opening row (the goods' total
    // counted twice) or rewrite an opening that documents already build on.
    if (mode == Mode::SetUp ? !checkSetUp(goods, warehouse) : !checkModify(goods, warehouse))
        return false;
    // A change writes over the stock row the dialog showed: another PC's
    // change of it meanwhile is not overwritten. A set-up needs its goods.
    if (mode == Mode::Modify && !shown.table.isEmpty() && !rowStillShown(db, shown, &prompt_))
        return false;
    // insertOpeningRow copies from the goods row and would silently write nothing if that row were
    // gone.
    if (mode == Mode::SetUp && db.value(QStringLiteral("select id from qmv_goods where g_sn=?"), { goods }).isEmpty()) {
        prompt_.info(kRowGone);
        return false;
    }
    checkYhspKc(session_);
    const double amount = roundTo(qty * cost, session_.settings.totalDecimals());
    // A set-up leaves this at 0 and so takes the insert branch below.
    const qint64 opening = mode == Mode::Modify ? openingRowId(db, goods, warehouse) : 0;
    double oldQty = 0;
    // Must be read before resetKcspFromQc touches the stock row. The goods total spans all
    // warehouses, so it may move by the difference alone: from 10 to 12 adds 2, while a set-up
    // starts from 0 and adds the whole quantity.
    if (mode == Mode::Modify)
        oldQty = db.value(QStringLiteral("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                       { goods, warehouse })
                     .toDouble();
    if (opening == 0) {
        // A stock row without an opening row (left by documents that were
        // un-approved) gets one, rather than losing its stock row below.
        insertOpeningRow(session_, goods, warehouse, qty, cost, serialMemo);
    } else {
        // Only the opening row: later rows without a number (stock
        // synchronisation, carried balances) keep their own figures.
        db.exec(QStringLiteral("update qmv_goodslist set gl_dj=?,gl_pjjj=?,gl_taxdj=?,gl_sl=?,gl_kc=?,gl_zje=?,"
                               "gl_kczje=?,gl_je=?,g_xlh=? where id=?"),
            { cost, cost, cost, qty, qty, amount, amount, amount, serialMemoText(serialMemo.trimmed()), opening });
    }
    writeSerials(goods, warehouse, lines, qty);
    // The stock row is rebuilt from the opening row, so this has to follow the insert or update
    // above.
    resetKcspFromQc(session_, goods, warehouse);
    updateGoods(goods, qty - oldQty, cost);
    tx.commit();
    return true;
}

void OpeningStock::writeSerials(const QString& goods, const QString& warehouse, const QStringList& lines, double qty)
{
    Db& db = session_.db();
    // The stored serials are replaced as a whole: one missing from the memo disappears, and one
    // that stays gets today's date.
    db.exec(QStringLiteral("delete from qmv_tkc where g_sn=? and ck_sn=?"), { goods, warehouse });
    const QString date = today();
    // With a quantity of 2.5 at most two lines are stored, since a third would need 3 pieces.
    for (int i = 0; i < lines.size() && i + 1 <= qty; ++i) {
        const QString& serial = lines.at(i); // stored as typed
        // A blank line stores nothing but still uses up one place of the quantity.
        if (serial.isEmpty())
            continue;
        db.exec(QStringLiteral("insert into qmv_tkc (g_sn,t_jhrq,t_xlh,t_sl,ck_sn,t_sele) values (?,?,?,1,?,0)"),
            { goods, date, serial, warehouse });
    }
}

void OpeningStock::updateGoods(const QString& goods, double deltaQty, double cost)
{
    Db& db = session_.db();
    // The stock is shifted by a difference, but the costs are overwritten for the goods as a
    // whole, so the opening saved last decides them, whichever warehouse it was for.
    db.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+?),g_jj=?,g_scjj=?,g_pjjj=? where g_sn=?"),
        { deltaQty, cost, cost, cost, goods });
}

int OpeningStock::setUpBatch(const QString& warehouse, const std::optional<QString>& classCode, double qty)
{
    Db& db = session_.db();
    // Goods that already have a stock row in this warehouse are skipped, so running the batch
    // again does not count them twice.
    QString sql = QStringLiteral("select g_sn,g_jj from qmv_goods where g_sn<>'00000000' and g_sn not in "
                                 "(select g_sn from qmv_kcsp where ck_sn=?)");
    Params params { warehouse };
    if (classCode) {
        sql += QStringLiteral(" and gc_sn=?");
        params.push_back(*classCode);
    }
    sql += QStringLiteral(" order by g_sn");
    Transaction tx(db);
    const Rows goods = db.rows(sql, params);
    checkYhspKc(session_);
    for (int i = 0; i < goods.size(); ++i) {
        const QString code = goods.text(i, QStringLiteral("g_sn"));
        // Each goods item opens at its own preset purchase price, which updateGoods then writes to
        // the other cost columns too.
        const double cost = goods.number(i, QStringLiteral("g_jj"));
        // QString() is an empty memo, not a missing one, so the row does not take the NULL path
        // for serials.
        insertOpeningRow(session_, code, warehouse, qty, cost, QString());
        resetKcspFromQc(session_, code, warehouse);
        // The full quantity is the difference here, because the selection left out goods with a
        // stock row in this warehouse.
        updateGoods(code, qty, cost);
    }
    tx.commit();
    return goods.size();
}

QString OpeningStock::classCodeOf(const QString& goods) const
{
    return session_.db().value(
        QStringLiteral("select gc_sn from qmv_goods where g_sn=? order by id limit 1"), { goods });
}

QString OpeningStock::classNameOf(const QString& goods) const
{
    // The result is empty when the goods have no matching class row, even if they carry a class
    // code.
    return session_.db().value(QStringLiteral("select c.gc_name from qmv_goods a join qmv_goodsclass c on "
                                              "c.gc_sn=a.gc_sn where a.g_sn=? order by a.id limit 1"),
        { goods });
}

// No value means the operator declined and nothing was touched. Otherwise the result counts what
// was removed and holds a reason for each goods item kept.
std::optional<OpeningStock::RemoveResult> OpeningStock::remove(const QString& warehouse, const QStringList& goods)
{
    if (!prompt_.ask(QStringLiteral("您确定要删除选中期初建账商品信息吗！")))
        return std::nullopt;
    Db& db = session_.db();
    RemoveResult result;
    Transaction tx(db);
    for (const QString& code : goods) {
        const QString name
            = db.value(QStringLiteral("select g_name from qmv_goods where g_sn=? order by id limit 1"), { code });
        // A blocked item is reported and skipped; the rest of the selection is still removed.
        if (const auto doc = blockingDocument(code, warehouse)) {
            result.refusals << QStringLiteral("商品编号：") + code + QStringLiteral(" 商品名称：") + name
                    + QStringLiteral("  已发生过业务，单据号：") + *doc + QStringLiteral(" 不能删除！");
            result.kept << code;
            continue;
        }
        // Read before the stock row is deleted, as both the log entry and the goods total need it.
        // Without a stock row the text is empty and converts to 0.
        const QString stockQty
            = db.value(QStringLiteral("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                { code, warehouse });
        saveLog(session_,
            QStringLiteral("删除期初建账商品数据商品编号：") + code + QStringLiteral("，商品名称：") + name
                + QStringLiteral("，操作员：") + session_.login.a_name + QStringLiteral("，仓库编号：") + warehouse
                + QStringLiteral("，库存数量：") + stockQty);
        db.exec(QStringLiteral("delete from qmv_kcsp where g_sn=? and ck_sn=?"), { code, warehouse });
        checkYhspKc(session_);
        // Takes this warehouse's share out of the total: 30 overall with 12 here leaves 18. The
        // cost columns keep their values.
        db.exec(
            QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc-?) where g_sn=?"), { stockQty.toDouble(), code });
        // No test on gl_flag is needed, since blockingDocument has already kept back goods with a
        // ledger row of another kind in this warehouse.
        db.exec(QStringLiteral("delete from qmv_goodslist where g_sn=? and ck_sn=?"), { code, warehouse });
        db.exec(QStringLiteral("delete from qmv_tkc where g_sn=? and ck_sn=?"), { code, warehouse });
        ++result.removed;
    }
    // One commit for the whole selection, so the removals take effect together.
    tx.commit();
    return result;
}

} // namespace kav
