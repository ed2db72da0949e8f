/*
 * Compares stock rows in qmv_kcsp with the balance on the newest ledger row in qmv_goodslist and
 * brings the two into line. A check first stores the ids of those ledger rows in qmv_qmvhz under
 * the operator's name, and the query it returns reads them back. The differing rows then feed the
 * synchronising, which copies one figure over another or appends a balancing ledger row.
 * Recomputing replays the stock cards instead. Both run in one transaction, and only after it
 * succeeds do they reopen the list and report.
 */
#include "stock/stock_check.h"

#include "core/db/db.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/stock_ledger.h"
#include "stock/stock_scope.h"

#include <QDateTime>

namespace kav {

namespace {

const QStringList kCheckKeyColumns { QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"),
    QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("ck_name") };

// The check joins the ledger to a subselect that has g_sn too, so the outer filter needs its
// columns qualified, g_sn becoming x.g_sn.
QStringList prefixed(const QString& prefix, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + c;
    return out;
}

} // namespace

StockCheck::StockCheck(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

ComboList StockCheck::warehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::UnlessBound);
}

// Either setting is enough. The answer decides which stock column is compared, which directions
// are offered and how precise an adjustment's time is, so these three stay in step.
bool StockCheck::bookStockMode() const
{
    return session_.settings.cs_sprk() || session_.settings.cs_spck();
}

// The returned query depends on the work rows committed here: run it before the same operator
// checks again, since a second check replaces them.
SqlQuery StockCheck::check(const QString& key, const QString& warehouse)
{
    Db& db = session_.db();
    const QString op = session_.login.a_name;
    {
        Transaction tx(db);
        db.exec(QStringLiteral("delete from qmv_qmvhz where a_name=?"), { op });
        Params p { op };
        // The newest ledger time per goods item and warehouse; the outer select then takes the
        // highest id at that time. With ids 7 and 9 sharing the newest time and id 12 dated
        // earlier, 9 is chosen.
        QString inner = QStringLiteral("select max(gl_kdrq) as kdrq,g_sn,ck_sn from qmv_goodslist where 1=1 ");
        if (warehouse != kExtraItemCode) {
            inner += QStringLiteral(" and ck_sn=? ");
            p.push_back(warehouse);
        }
        inner += likeAny(kCheckKeyColumns, key, p);
        // The operator's name was put into the values first because its question mark stands in
        // the select list, ahead of the subselect's.
        QString sql = QStringLiteral("insert into qmv_qmvhz (hz_kc,a_name) select max(x.id),? from qmv_goodslist x,(")
            + inner
            + QStringLiteral("group by g_sn,ck_sn) y where x.g_sn=y.g_sn and x.ck_sn=y.ck_sn and x.gl_kdrq=y.kdrq ");
        if (warehouse != kExtraItemCode) {
            sql += QStringLiteral(" and x.ck_sn=? ");
            p.push_back(warehouse);
        }
        sql += likeAny(prefixed(QStringLiteral("x."), kCheckKeyColumns), key, p);
        sql += QStringLiteral("group by x.g_sn,x.ck_sn");
        db.exec(sql, p);
        tx.commit();
    }
    SqlQuery q;
    // Inner joins: goods without a stock row or without a chosen ledger row do not appear.
    q.sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.g_jm,a.dw_name,a.g_pjjj,b.kc_sl,b.kc_zsl,b.ck_sn,d.ck_name,a.gg_name,a.color_name,"
        "d.gl_kc,gl_kczje from qmv_goods a,qmv_kcsp b,(select g_sn,ck_sn,gl_kc,gl_kczje,ck_name from qmv_goodslist "
        "where id in (select hz_kc from qmv_qmvhz where a_name=?)) d where a.g_sn=b.g_sn and b.g_sn=d.g_sn and "
        "b.ck_sn=d.ck_sn ");
    q.params = { op };
    // With kc_sl 10, kc_zsl 12 and a ledger balance of 10, the row is a difference in book stock
    // mode and none otherwise.
    q.sql += bookStockMode() ? QStringLiteral(" and b.kc_zsl<>d.gl_kc ") : QStringLiteral(" and b.kc_sl<>d.gl_kc ");
    if (warehouse != kExtraItemCode) {
        q.sql += QStringLiteral(" and b.ck_sn=? ");
        q.params.push_back(warehouse);
    }
    q.sql += likeAny({ QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                         QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"), QStringLiteral("d.ck_name") },
        key, q.params);
    q.sql += QStringLiteral(" order by a.g_sn");
    return q;
}

StockCheckRow StockCheck::rowOf(const Rows& rows, int i)
{
    StockCheckRow r;
    r.goods = rows.text(i, QStringLiteral("g_sn"));
    r.warehouse = rows.text(i, QStringLiteral("ck_sn"));
    r.warehouseName = rows.text(i, QStringLiteral("ck_name"));
    r.kc_sl = rows.number(i, QStringLiteral("kc_sl"));
    r.kc_zsl = rows.number(i, QStringLiteral("kc_zsl"));
    r.gl_kc = rows.number(i, QStringLiteral("gl_kc"));
    r.gl_kczje = rows.number(i, QStringLiteral("gl_kczje"));
    return r;
}

std::vector<StockCheckRow> StockCheck::checkRows(const QString& key, const QString& warehouse)
{
    const SqlQuery q = check(key, warehouse);
    const Rows rows = session_.db().rows(q.sql, q.params);
    std::vector<StockCheckRow> out;
    for (int i = 0; i < rows.size(); ++i)
        out.push_back(rowOf(rows, i));
    return out;
}

// False means the operator declined or the transaction did not complete; reopen and the closing
// message are then skipped.
bool StockCheck::recompute(
    const QString& fromDate, const QString& warehouse, Progress* progress, const std::function<void()>& reopen)
{
    if (!prompt_.ask(kRecomputeQuestion))
        return false;
    Db& db = session_.db();
    const bool all = warehouse == kExtraItemCode;
    // One transaction: run step by step, a failure part way would leave the
    // opening rows deleted or the cards only partly recomputed.
    const bool done = runInOneTransaction(session_, progress, [&] {
        db.exec(QStringLiteral(
            "delete from qmv_goodslist where (ghs_name='期初结转' or ghs_name='库存同步') and gl_flag='qc'"));

        // One stock row per goods item and warehouse: the first is kept.
        QString dupSql = QStringLiteral("select g_sn,ck_sn from qmv_kcsp ");
        Params dupParams;
        if (!all) {
            dupSql += QStringLiteral("where ck_sn=? ");
            dupParams.push_back(warehouse);
        }
        dupSql += QStringLiteral("group by ck_sn,g_sn having count(*)>1 order by ck_sn,g_sn");
        const Rows dups = db.rows(dupSql, dupParams);
        for (int i = 0; i < dups.size(); ++i) {
            const QString g = dups.text(i, 0), c = dups.text(i, 1);
            // The lowest id stays. Of rows 4, 9 and 15 the last two are deleted, and their
            // quantities are not added to row 4.
            const QString kept = db.value(
                QStringLiteral("select id from qmv_kcsp where g_sn=? and ck_sn=? order by id limit 1"), { g, c });
            db.exec(
                QStringLiteral("delete from qmv_kcsp where g_sn=? and ck_sn=? and id<>?"), { g, c, kept.toLongLong() });
        }

        // No warehouse chosen (an operator bound to warehouses who has none)
        // replays no card.
        if (all || !warehouse.isEmpty())
            replayStockCardsFrom(session_, fromDate, all ? QString() : warehouse, progress);
        // Last check for cancelling before the totals. The sums that follow need the duplicate
        // stock rows gone, or a warehouse would count twice.
        checkCancelled(progress);

        // The goods totals and the quantities sold, of every warehouse.
        db.exec(QStringLiteral("update qmv_goods set g_kc=coalesce((select sum(kc_sl) from qmv_kcsp k "
                               "where k.g_sn=qmv_goods.g_sn),0)"));
        // Sales and customer returns are summed together; rounding to eight decimals keeps
        // floating-point residue from showing as a difference. Only stock rows whose stored figure
        // differs are fetched and rewritten.
        const Rows sold = db.rows(QStringLiteral(
            "select a.g_sn,a.ck_sn,b.xssl from qmv_kcsp a,(select g_sn,ck_sn,round(sum(gl_sl),8) as xssl from "
            "qmv_goodslist "
            "where gl_flag='xs' or gl_flag='xt' group by g_sn,ck_sn) b where a.g_sn=b.g_sn and a.ck_sn=b.ck_sn and "
            "a.kc_xssl<>b.xssl"));
        for (int i = 0; i < sold.size(); ++i)
            db.exec(QStringLiteral("update qmv_kcsp set kc_xssl=? where ck_sn=? and g_sn=?"),
                { sold.number(i, QStringLiteral("xssl")), sold.text(i, QStringLiteral("ck_sn")),
                    sold.text(i, QStringLiteral("g_sn")) });
    });
    if (!done)
        return false;
    // The list shows the new figures before the operator is told.
    if (reopen)
        reopen();
    prompt_.info(kRecomputeDone);
    return true;
}

QStringList StockCheck::syncDirections() const
{
    if (bookStockMode())
        return { kSyncLedgerToBook, kSyncBookToLedger, kSyncStockToBook, kSyncBookToStock };
    return { kSyncLedgerToStock, kSyncStockToLedger };
}

// At 14:05 the result is the bare date in book stock mode and the date with 14:05 otherwise;
// seconds are dropped.
QString StockCheck::adjustmentStamp(const QDateTime& now) const
{
    return now.toString(bookStockMode() ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Sums kc_sl over all warehouses, so call it after the stock row is written. Goods with no stock
// row get 0 rather than null.
void StockCheck::updateGoodsTotal(const QString& goods)
{
    Db& db = session_.db();
    db.exec(QStringLiteral("update qmv_goods set g_kc=coalesce((select sum(kc_sl) from qmv_kcsp where g_sn=?),0) "
                           "where g_sn=?"),
        { goods, goods });
}

// Writes one 'qc' ledger row that moves the balance from row.gl_kc to newBalance; quantity is the
// signed difference and must match them. From 8 to 10 at cost 3, quantity is 2, the amount 6 and
// the new value 30.
void StockCheck::appendAdjustment(const StockCheckRow& row, double quantity, double newBalance, const QString& stamp)
{
    // Quantity times price as it is: stored money keeps its eight decimals.
    const double c = getCbjAt(session_, row.goods, row.warehouse, stamp);
    const double amount = numeric8(c * quantity);
    const double value = numeric8(c * newBalance);
    // The goods' names and unit come from qmv_goods through the select, so a code absent there
    // inserts nothing; the limit keeps a repeated code to one row.
    session_.db().exec(
        QStringLiteral(
            "insert into qmv_goodslist "
            "(gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,u_name,"
            "a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_sqsl,gl_sqje,gl_pjjj,"
            "gl_kc,gl_kczje,gl_checker,gl_chkrq,gl_note,gl_dzl,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj) "
            "select 'qc','',?,g_sn,g_name,g_jm,dw_name,?,?,?,0,'',?,?,?,'','同步',gg_name,color_name,?,'',0,?,?,?,"
            "?,?,'',?,'库存同步',1,0,?,0,?,0 from qmv_goods where g_sn=? order by id limit 1"),
        { stamp, c, quantity, amount, session_.login.a_name, row.warehouse, row.warehouseName, quantity, row.gl_kc,
            row.gl_kczje, c, newBalance, value, stamp, c, amount, row.goods });
}

bool StockCheck::synchronise(const QString& direction, const std::vector<StockCheckRow>& rows, Progress* progress,
    const std::function<void()>& reopen)
{
    // A direction of the other mode is refused like an empty selection, before anything is asked.
    if (rows.empty() || !syncDirections().contains(direction))
        return false;
    if (!prompt_.ask(kSyncQuestion))
        return false;
    Db& db = session_.db();
    // Taken once, so all adjustments of one run carry the same time.
    const QString stamp = adjustmentStamp(QDateTime::currentDateTime());
    if (progress)
        progress->begin(QStringLiteral("正在同步库存数据..."), int(rows.size()));
    int done = 0;
    // One transaction: row by row, a failure part way would leave some goods
    // synchronised and others not, with no word of which.
    const bool ok = runInOneTransaction(session_, progress, [&] {
        for (const StockCheckRow& r : rows) {
            const Params key { r.warehouse, r.goods };
            if (direction == kSyncLedgerToStock) {
                db.exec(QStringLiteral("update qmv_kcsp set kc_sl=?,kc_zsl=? where ck_sn=? and g_sn=?"),
                    { r.gl_kc, r.gl_kc, r.warehouse, r.goods });
                updateGoodsTotal(r.goods);
            } else if (direction == kSyncStockToLedger) {
                // kc_sl is the reference and stays, so the goods total needs no update; kc_zsl
                // follows it and the ledger gets the difference. With stock 5 and ledger 8 a row
                // of -3 is added.
                db.exec(QStringLiteral("update qmv_kcsp set kc_zsl=kc_sl where ck_sn=? and g_sn=?"), key);
                const double q = r.kc_sl - r.gl_kc;
                if (q != 0)
                    appendAdjustment(r, q, r.kc_sl, stamp);
            } else if (direction == kSyncLedgerToBook) {
                db.exec(QStringLiteral("update qmv_kcsp set kc_zsl=? where ck_sn=? and g_sn=?"),
                    { r.gl_kc, r.warehouse, r.goods });
                updateGoodsTotal(r.goods);
            } else if (direction == kSyncBookToLedger) {
                const double q = r.kc_zsl - r.gl_kc;
                if (q != 0)
                    appendAdjustment(r, q, r.kc_zsl, stamp);
            } else if (direction == kSyncStockToBook) {
                db.exec(QStringLiteral("update qmv_kcsp set kc_zsl=? where ck_sn=? and g_sn=?"),
                    { r.kc_sl, r.warehouse, r.goods });
            } else if (direction == kSyncBookToStock) {
                // This changes kc_sl, which the goods total is summed from, so the total is
                // rebuilt next.
                db.exec(QStringLiteral("update qmv_kcsp set kc_sl=? where ck_sn=? and g_sn=?"),
                    { r.kc_zsl, r.warehouse, r.goods });
                updateGoodsTotal(r.goods);
            }
            if (progress) {
                progress->advance(++done);
                checkCancelled(progress);
            }
        }
    });
    if (!ok)
        return false;
    if (reopen)
        reopen();
    prompt_.info(kSyncDone);
    return true;
}

} // namespace kav
