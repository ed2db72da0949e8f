#pragma once

#include "posting/kinds/ledger_row_kind.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kav {

class Db;
class Progress;
class Session;

enum class ReplayMode {
    AfterPosting, // "0": the given row is in the ledger and replayed with the others
    LeaveOutDocument // "1": every row of the given row's document is skipped (before deleting them)
};

// Replays the stock card (goods and warehouse) of ledger row `ledgerId` from that
// row's date onward: writes the before/after quantity, value and moving-average
// cost of every later row and the final average and value into qmv_kcsp. Never
// touches kc_sl, kc_zsl, g_kc or g_pjjj. Runs inside the caller's transaction
// (its own when there is none). A missing ledger row replays nothing.
void recalcGoodsList(Session& session, qint64 ledgerId, ReplayMode mode = ReplayMode::AfterPosting);

// The same replay addressed by card and start date, for tools that rebuild whole
// cards; `leaveOutDjh`, when given, skips the rows of that document number.
void replayStockCard(Session& session, const QString& goods, const QString& warehouse, const QString& fromDate,
    const std::optional<QString>& leaveOutDjh = std::nullopt);

// The cards of several goods of one warehouse replayed from one date, each as
// replayStockCard replays it, their rows read together and their running
// figures written together (on a server in one round trip and one
// statement). Each card once in `goods` (codes compare without case). The
// stock rows are left to the caller: it gets each card's final average and
// value as replayStockCard writes them into qmv_kcsp, in the order of
// `goods`.
struct CardEnd {
    double average = 0;
    double value = 0;
};
std::vector<CardEnd> replayStockCardsTogether(
    Session& session, const QString& warehouse, const QStringList& goods, const QString& fromDate);

// Replays, as the stock tool's recomputation does, every card that has a stock
// row (the pseudo goods left out), of one warehouse or all (empty), from its
// first ledger row on or after `fromDate`: the same result as one
// replayStockCard per card, reading the ledger once. Returns the number of
// cards replayed. With `progress` it reports card by card and stops with
// ProgressCancelled when the operator cancels (nothing of it then stays).
int replayStockCardsFrom(
    Session& session, const QString& fromDate, const QString& warehouse = QString(), Progress* progress = nullptr);

// The statements the replays read the ledger with: the whole ledger from a
// date (a walk in storage order) and one card from a date, in replay order.
// The benchmarks time the engine on them alone.
QString stockReplayReadSql();
QString stockCardReadSql();

// The revaluing replay of the purchase-sales-stock difference check: outgoing
// rows are revalued at the average in force before them and their cost is
// rewritten; with `rewriteDocuments` the cost figures of the source document
// lines are rewritten too. `ledgerId` is the first row of the card on or after
// the checked date.
void recalcGoodsListCbj(Session& session, qint64 ledgerId, bool rewriteDocuments);

// Re-sums the header figure that a document's lines carry, after the cost of
// its lines was rewritten (the kind of row of `flag` says which, if any: a
// sale's profit, a requisition's total). Runs in the caller's transaction.
void refreshDocumentTotals(Db& db, const QString& flag, const QString& djh);

// The goods-wide average rule of the inbound postings: g_pjjj becomes the
// book-quantity-weighted average of the goods' stock rows, or `linePrice` (the
// posted line's gl_dj) when no warehouse holds a book quantity, and is never
// left negative.
void updateGoodsAverage(Session& session, const QString& goods, double linePrice);

} // namespace kav
