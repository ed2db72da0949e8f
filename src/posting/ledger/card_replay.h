#pragma once

// The steps every replay of a stock card shares: where a card starts, one row
// replayed, the figures written back. Used by the ledger's own replays only.

#include "core/db/bulk_update.h"
#include "core/db/db.h"
#include "posting/kinds/ledger_row_kind.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace kav {

struct PostingSettings;

namespace cardreplay {

using Qty = StockKindRule::Qty;

using When = StockKindRule::When;

bool applies(When w, double qty);

// The running figures of a card.
struct CardState {
    double q = 0; // quantity
    double c = 0; // average cost
    double v = 0; // value
};

// Where a card starts: the running figures after the last row strictly before
// the date, else nothing in stock at the goods' average. `goodsAverages`, when
// given, holds g_pjjj of every goods item (codes in lower case), read once for
// a replay of many cards.
CardState cardStart(Db& db, const QString& goods, const QString& warehouse, const QString& date,
    const QHash<QString, double>* goodsAverages = nullptr);

void writeRunning(Db& db, qint64 id, const CardState& before, const CardState& after);

void writeStockRow(Db& db, const QString& goods, const QString& warehouse, const CardState& s);

// The average after a row: from the value when the stock is positive and not
// worthless; otherwise, negative (or worthless) stock is valued at the
// average of what was there and what the row moved, counted without signs.
// Neither average is rounded: the card carries them as computed. True when
// the value became the average times the quantity, a computed figure rather
// than a sum of stored amounts.
bool averageAfterRow(CardState& s, double Qp, double Sp, double Vp, double Jp);

// One row of the moving-average replay. `s` holds the figures after the
// previous row and becomes the figures after this one.
void stepAverage(
    CardState& s, const StockKindRule& rule, double S, double J, double Z, double U, const PostingSettings& ps);

struct LedgerRowRef {
    QString goods, warehouse, date, djh;
    bool found = false;
};

LedgerRowRef ledgerRow(Db& db, qint64 ledgerId);

bool goodsHasFixedCost(Db& db, const QString& goods);

// The rule of a kind read straight from the row's bytes: kinds are two lower
// case letters, so the 26 x 26 table of the registered kinds (read once per
// replay) answers without building a text per row.
StockKindRule ruleOf(const StockKindRule* table, QByteArrayView flag);

// One ledger row as the replay needs it.
struct ReplayRow {
    qint64 id = 0;
    double sl = 0, je = 0, zcb = 0, dj = 0;
    double stored[5] = {}; // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje as stored
    StockKindRule rule;
    bool storedNull = false; // any of them NULL: always written
    bool changed = false; // a replay put new figures into `stored`
};

// The columns every replay reads, in the order ReplayRow takes them.
// Each value read from a statement has a price of its own, so the five NULL
// checks are one column.
extern const QString kReplayColumns;

ReplayRow replayRow(const RowView& v, const StockKindRule* rules);

// A figure rounded by roundTo is already in the stored form while it has at
// most 15 significant digits, which holds below 10^7 at up to 8 decimals.
double storedForm(double rounded);

// One row of a card's replay: `s` holds the figures after the card's
// previous row (`first` while there was none) and becomes those after `r`;
// true when the row's five running figures are not what the row holds (so a
// replay over a consistent card costs reads only), and then `figures` gets
// them in the form the columns keep (numeric8), ready for the writer.
bool replayStep(CardState& s, bool& first, const ReplayRow& r, const PostingSettings& ps, double* figures);

// The running figures of the ledger, written in bulk.
BulkUpdate runningFigureWriter(Db& db);

} // namespace cardreplay
} // namespace kav
