#pragma once

#include "core/combo_lists.h"
#include "core/lookups.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

#include <vector>

namespace kav {

class Progress;
class Prompt;
class Session;

// One goods item and warehouse whose stored stock differs from the running
// balance of its last ledger row, as the check lists it.
struct StockCheckRow {
    QString goods;
    QString warehouse;
    QString warehouseName;
    double kc_sl = 0;
    double kc_zsl = 0;
    double gl_kc = 0;
    double gl_kczje = 0;
};

// The stock check, the recomputation of the ledger's running figures and
// the synchronisation of stored stock and ledger.
class StockCheck {
public:
    StockCheck(Session& session, Prompt& prompt);

    // "所有仓库" first unless the operator is bound to warehouses.
    ComboList warehouses() const;
    // Book-stock mode: the book stock kc_zsl is what the ledger must match.
    bool bookStockMode() const;

    // Marks the last ledger row of every goods item and warehouse in the
    // operator's scratch rows and answers the rows whose stored quantity
    // differs from its balance. `warehouse` "-1" for all.
    SqlQuery check(const QString& key, const QString& warehouse);
    // The same rows read at once.
    std::vector<StockCheckRow> checkRows(const QString& key, const QString& warehouse);
    static StockCheckRow rowOf(const Rows& rows, int i);

    // "重新计算": replays the ledger of one warehouse or all ("-1") from
    // `fromDate` (yyyy-MM-dd) and rebuilds the goods totals and the quantities
    // sold, in one transaction; then `reopen` (the check window lists again)
    // and "重新计算完成！". False when declined, cancelled or failed.
    bool recompute(const QString& fromDate, const QString& warehouse, Progress* progress = nullptr,
        const std::function<void()>& reopen = {});

    // The directions the synchronisation offers in this mode.
    QStringList syncDirections() const;
    // "库存同步": brings the listed rows into agreement in the chosen
    // direction (a text of syncDirections()), in one transaction; then
    // `reopen` (the check runs again) and "同步完成！".
    bool synchronise(const QString& direction, const std::vector<StockCheckRow>& rows, Progress* progress = nullptr,
        const std::function<void()>& reopen = {});

    // The time stamp of an adjustment row written at `now`: the date and the
    // time to the minute, or in book-stock mode the date alone.
    QString adjustmentStamp(const QDateTime& now) const;

private:
    void appendAdjustment(const StockCheckRow& row, double quantity, double newBalance, const QString& stamp);
    void updateGoodsTotal(const QString& goods);

    Session& session_;
    Prompt& prompt_;
};

inline const QString kRecomputeQuestion
    = QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？");
inline const QString kRecomputeDone = QStringLiteral("重新计算完成！");
inline const QString kSyncQuestion
    = QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？");
inline const QString kSyncDone = QStringLiteral("同步完成！");

inline const QString kSyncLedgerToStock = QStringLiteral("用结存数量替换当前库存数量");
inline const QString kSyncStockToLedger = QStringLiteral("用当前库存数量替换结存数量");
inline const QString kSyncLedgerToBook = QStringLiteral("用结存数量替换帐面库存数量");
inline const QString kSyncBookToLedger = QStringLiteral("用帐面库存数量替换结存数量");
inline const QString kSyncStockToBook = QStringLiteral("用当前库存数量替换帐面库存数量");
inline const QString kSyncBookToStock = QStringLiteral("用帐面库存数量替换当前库存数量");

} // namespace kav
