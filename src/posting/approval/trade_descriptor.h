#pragma once

#include <QString>

namespace kav {

struct PostingKind;

namespace trade {

// What the four trading kinds (receipts, purchase returns, sales bills, sales
// returns) put alike into their descriptor `kind`, made by basePostingKind:
// duplicate numbers repaired before approval, the date change that proposes
// numbers, the stock check on the line column <linePrefix>zsl, the ledger
// flag (the code in small letters), the trading rules (tradeRules) and the
// un-approval of the trading frame with its right (position 3, returns 6) and
// texts named by `docText` ("采购进货单"), also the rules' docText. The kind
// sets what is its own afterwards.
void describe(PostingKind& kind, const QString& linePrefix, bool sales, bool ret, const QString& docText);

} // namespace trade
} // namespace kav
