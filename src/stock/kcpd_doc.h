#pragma once

#include "posting/kinds/doc_kind.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The stocktake (库存盘点, prefix PD, qmv_kcpd / qmv_kcpdsp) as a kind of the
// document frame: one warehouse, lines with the counted quantity pd_sl beside
// the book quantity kc_sl recorded when the line was made, valued at the
// warehouse's average cost; approval posts counted minus book as overflow or
// loss (the stock posting's kind PD).
const DocKind& stocktakeKind();

namespace kcpd {

// Refusals of a save dated `day` (yyyy-MM-dd), "" when none: a stocktake of
// the warehouse (pending or approved) dated after the day; a ledger row of a
// counted goods item in the warehouse after the day.
QString laterStocktake(Session& session, const QString& warehouse, const QString& day);
QString laterMovements(Session& session, const QString& djh, const QString& warehouse, const QString& day);
// The approval's refusal of a pending stocktake whose counted goods moved in
// its warehouse after its stored date `dateText`; "" when none.
QString getPdMsg(Session& session, const QString& djh, const QString& dateText, const QString& warehouse);

// The pending stocktakes with their warehouse's name and the difference
// cysl, searched by number; operators bound to warehouses see theirs. A
// stocktake whose handler is gone from the staff is listed too.
SqlQuery pendingQuery(Session& session, const QString& key, bool descending = false);

// Counted and book totals of every line under `djh`.
struct Totals {
    double counted = 0, book = 0;
};
Totals totals(Session& session, const QString& djh);
// The header's totals after its lines changed.
void updatePdsl(Session& session, const QString& djh);

// The serial numbers of a goods item in stock in a warehouse, one per line
// (what a new line proposes as counted).
QString serialsInStock(Session& session, const QString& goods, const QString& warehouse);

// "取消盘点之后的全部单据": the latest approved stocktake of all warehouses,
// then every document with ledger rows dated after it (stocktakes and opening
// stock excepted) un-approved without a question each, in number order.
struct Latest {
    QString djh, date;
};
std::optional<Latest> latestApproved(Session& session);
struct CascadeResult {
    bool asked = false; // false: no approved stocktake, or the operator said No
    int total = 0, done = 0;
};
CascadeResult unapproveAfterLatest(Session& session, Prompt& prompt);
QString cascadeReport(const CascadeResult& r);

inline const QString kOnceText = QStringLiteral("该商品已加入，不能重复加入！");

} // namespace kcpd
} // namespace kav

namespace kav {
struct PostingKind;
namespace kcpd {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a stocktake.
PostingKind posting();

} // namespace kcpd
} // namespace kav
