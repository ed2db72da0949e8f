#pragma once

#include <QString>

namespace kav {

class Session;

namespace trade {

struct TradeKind;

// The stock side of a trading document's approval, for all its ledger rows
// at once: per row the stock row of its warehouse and goods (made by a first
// movement), the stock card replayed from the document's date, the goods'
// stock and purchase or sales count, for purchases the last purchase price,
// supplier and the goods-wide average, and the serial numbers. The result is
// that of going through the rows one by one, which each statement does for
// all rows together (a goods on several rows is gone through in turns, its
// first row in the first). Returns the number of rows.
int postStock(Session& session, const TradeKind& k, const QString& djh, const QString& warehouse, const QString& date,
    const QString& party);

} // namespace trade
} // namespace kav
