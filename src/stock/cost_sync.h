#pragma once

#include "core/combo_lists.h"

#include <QString>

#include <functional>
#include <vector>

namespace kav {

class Progress;
class Prompt;
class Session;

// One row of the purchase-sales-stock summary as the difference check reads
// it: the goods and its difference amount.
struct DifferenceRow {
    QString goods;
    QString goodsName;
    double difference = 0; // ceje
};

// The two repairs of the cost stored on outgoing ledger rows.
class CostSync {
public:
    CostSync(Session& session, Prompt& prompt);

    // "所有仓库" first unless the operator is bound to warehouses.
    ComboList warehouses() const;

    // "出库成本价同步": from `fromDate` on, every outgoing row of one warehouse
    // or all ("-1") takes the cost the ledger held just before it; with
    // `rewriteDocuments` the source document lines follow, and their
    // headers' totals with them. One transaction; then `reopen` (the window
    // reopens its list) and "单价同步完成！". False when declined, cancelled
    // or failed.
    bool synchroniseOutboundCost(const QString& fromDate, const QString& warehouse, bool rewriteDocuments,
        Progress* progress = nullptr, const std::function<void()>& reopen = {});

    // "进销存差额核对": replays at cost, from `fromDate`, the goods of `rows`
    // (all of them, or only row `current` when `allRows` is false) whose
    // difference exceeds 1 either way (every goods with `evenWithoutDifference`),
    // in one warehouse or every one ("-1"). One transaction; then `reopen`
    // (the summary runs its query again) and "单价同步完成！".
    bool checkDifferences(const std::vector<DifferenceRow>& rows, int current, bool allRows, const QString& fromDate,
        const QString& warehouse, bool rewriteDocuments, bool evenWithoutDifference, Progress* progress = nullptr,
        const std::function<void()>& reopen = {});

    // The read-only line of the difference check for one summary row.
    static QString differenceCaption(const DifferenceRow& row, const QString& formattedDifference);

private:
    void synchroniseCard(
        const QString& goods, const QString& warehouse, const QString& fromDate, bool rewriteDocuments);

    Session& session_;
    Prompt& prompt_;
};

inline const QString kOutboundSyncQuestion = QStringLiteral("价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？");
inline const QString kDifferenceCheckQuestion
    = QStringLiteral("金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？");
inline const QString kPriceSyncDone = QStringLiteral("单价同步完成！");

} // namespace kav
