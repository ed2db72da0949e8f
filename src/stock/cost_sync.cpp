#include "stock/cost_sync.h"

#include "core/db/db.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/kinds/ledger_row_kind.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/stock_ledger.h"
#include "stock/stock_scope.h"

#include <QStringList>

#include <cmath>

namespace kav {

namespace {

// The kinds of row the synchronisation handles, as a condition on gl_flag.
QString outgoingKinds()
{
    QStringList flags;
    for (const LedgerRowKind* k : ledgerRowKinds()) {
        if (k->syncsOutboundCost)
            flags << QStringLiteral("(gl_flag='%1')").arg(k->flag);
    }
    return flags.isEmpty() ? QStringLiteral(" 1=0 ")
                           : QStringLiteral(" (") + flags.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

} // namespace

CostSync::CostSync(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

ComboList CostSync::warehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::UnlessBound);
}

void CostSync::synchroniseCard(
    const QString& goods, const QString& warehouse, const QString& fromDate, bool rewriteDocuments)
{
    Db& db = session_.db();
    const Rows rows = db.rows(QStringLiteral("select id,gl_flag,gl_djh,gl_kdrq,gl_dj,gl_cbj,gl_pjjj from qmv_goodslist "
                                             "where g_sn=? and ck_sn=? and gl_kdrq>=? and ")
            + outgoingKinds() + QStringLiteral(" order by gl_kdrq,id"),
        { goods, warehouse, fromDate });
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.integer(i, QStringLiteral("id"));
        const QString flag = rows.text(i, QStringLiteral("gl_flag"));
        const QString djh = rows.text(i, QStringLiteral("gl_djh"));
        // The cost the ledger held just before this row (earlier rows of this
        // pass are already rewritten).
        const double p = getCbjBeforeId(session_, goods, warehouse, rows.text(i, QStringLiteral("gl_kdrq")), id);
        const LedgerRowKind* kind = findLedgerRowKind(flag);
        const bool cost = kind && kind->rewrites == LedgerRowKind::CostColumns::SalesCost;
        const double stored = rows.number(i, cost ? QStringLiteral("gl_cbj") : QStringLiteral("gl_dj"));
        if (p != stored) {
            if (cost)
                db.exec(QStringLiteral("update qmv_goodslist set gl_cbj=?,gl_zcb=numeric8(gl_sl*?),"
                                       "gl_lr=numeric8(gl_zje-gl_sl*?) where id=?"),
                    { p, p, p, id });
            else
                db.exec(QStringLiteral("update qmv_goodslist set gl_dj=?,gl_zje=numeric8(gl_sl*?),"
                                       "gl_je=numeric8(gl_sl*?) where id=?"),
                    { p, p, p, id });
            const LedgerRowKind::SyncLine* line
                = rewriteDocuments && kind && !kind->syncLine.table.isEmpty() ? &kind->syncLine : nullptr;
            if (line && !djh.isEmpty()) {
                db.exec(QStringLiteral("update %1 set %2=?,%3=numeric8(%4*?) where %5=? and gl_djh=?")
                            .arg(line->table, line->price, line->amount, line->quantity, line->goods),
                    { p, p, goods, djh });
                // The header's figure follows its lines: the requisition's
                // total, and also a sales bill's or a return's profit. Left as
                // it was, a rewritten bill would keep a stored profit that its
                // own lines no longer add up to, and the salesperson
                // statistics would show that wrong profit.
                refreshDocumentTotals(db, flag, djh);
            }
        } else if (rows.number(i, QStringLiteral("gl_pjjj")) == 0) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_pjjj=?,gl_kczje=numeric8(gl_kc*?) where id=?"),
                { p, p, id });
        }
    }
}

bool CostSync::synchroniseOutboundCost(const QString& fromDate, const QString& warehouse, bool rewriteDocuments,
    Progress* progress, const std::function<void()>& reopen)
{
    if (!prompt_.ask(kOutboundSyncQuestion))
        return false;
    Db& db = session_.db();
    QString sql = QStringLiteral("select distinct g_sn,ck_sn from qmv_goodslist where g_sn<>? and gl_kdrq>=? and ")
        + outgoingKinds();
    Params params { kYhspSn, fromDate };
    if (warehouse != kExtraItemCode) {
        sql += QStringLiteral(" and ck_sn=? ");
        params.push_back(warehouse);
    }
    sql += QStringLiteral(" order by g_sn,ck_sn");
    // One transaction: card by card, a failure part way would leave some
    // outgoing rows at the new cost and the documents and cards after them
    // at the old one.
    const bool done = runInOneTransaction(session_, progress, [&] {
        const Rows pairs = db.rows(sql, params);
        if (progress)
            progress->begin(QStringLiteral("正在同步出库成本价..."), pairs.size());
        for (int i = 0; i < pairs.size(); ++i) {
            synchroniseCard(pairs.text(i, 0), pairs.text(i, 1), fromDate, rewriteDocuments);
            if (progress) {
                progress->advance(i + 1);
                checkCancelled(progress);
            }
        }
    });
    if (!done)
        return false;
    // The list shows the new figures before the operator is told.
    if (reopen)
        reopen();
    prompt_.info(kPriceSyncDone);
    return true;
}

bool CostSync::checkDifferences(const std::vector<DifferenceRow>& rows, int current, bool allRows,
    const QString& fromDate, const QString& warehouse, bool rewriteDocuments, bool evenWithoutDifference,
    Progress* progress, const std::function<void()>& reopen)
{
    if (!prompt_.ask(kDifferenceCheckQuestion))
        return false;
    Db& db = session_.db();
    std::vector<const DifferenceRow*> goods;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!allRows && i != current)
            continue;
        const DifferenceRow& r = rows[size_t(i)];
        if (r.goods != kYhspSn && (evenWithoutDifference || std::fabs(r.difference) > 1))
            goods.push_back(&r);
    }
    QStringList warehouses;
    if (warehouse == kExtraItemCode) {
        const Rows ws = db.rows(QStringLiteral("select ck_sn from qmv_ckxx order by id"));
        for (int i = 0; i < ws.size(); ++i)
            warehouses << ws.text(i, 0);
    } else {
        warehouses << warehouse;
    }
    // One transaction: goods by goods, a failure part way would leave some
    // cards replayed at cost (their opening rows gone, their outgoing rows and
    // documents revalued) and the others as they were.
    const bool done = runInOneTransaction(session_, progress, [&] {
        if (progress)
            progress->begin(QStringLiteral("正在核对差额..."), int(goods.size() * size_t(warehouses.size())));
        int step = 0;
        for (const QString& c : warehouses) {
            for (const DifferenceRow* r : goods) {
                db.exec(QStringLiteral("delete from qmv_goodslist where (ghs_name='期初结转' or ghs_name='库存同步') "
                                       "and gl_flag='qc' and g_sn=? and ck_sn=? and gl_kdrq>=?"),
                    { r->goods, c, fromDate });
                const QString first = db.value(QStringLiteral("select id from qmv_goodslist where g_sn=? and ck_sn=? "
                                                              "and gl_kdrq>=? order by gl_kdrq,id limit 1"),
                    { r->goods, c, fromDate });
                if (!first.isEmpty())
                    recalcGoodsListCbj(session_, first.toLongLong(), rewriteDocuments);
                if (progress) {
                    progress->advance(++step);
                    checkCancelled(progress);
                }
            }
        }
    });
    if (!done)
        return false;
    // The list shows the new figures before the operator is told.
    if (reopen)
        reopen();
    prompt_.info(kPriceSyncDone);
    return true;
}

QString CostSync::differenceCaption(const DifferenceRow& row, const QString& formattedDifference)
{
    return QStringLiteral("当前商品：") + row.goods + QStringLiteral("  ") + row.goodsName + QStringLiteral("，差额：")
        + formattedDifference;
}

} // namespace kav
