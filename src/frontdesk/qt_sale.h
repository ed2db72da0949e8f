#pragma once

#include "posting/kinds/approval_types.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// A configuration sheet stored in qmv_pzzc / qmv_pzzcnr becomes an approved
// sales bill of the same number, by the front desk's own submission or by
// the submission of a saved sheet from the saved-sheet list.
namespace sheet_sale {

// Refusal of the sheet's lines in `warehouse`, "" when they may be sold. With
// selling at zero stock allowed (cs_kc) only a goods item without a stock row
// in the warehouse refuses ("至少一种商品【code】在库存中不存在，不能销售！");
// otherwise every goods item whose quantity, summed over the sheet's slots,
// exceeds its stock is named. Empty slots are never checked.
QString stockRefusal(Session& session, const QString& djh, const QString& warehouse);

// Is `djh` taken by a sales bill, a saved sheet, another operator's buffer or
// another sales series' scratch rows? The operator's own buffer rows do not count.
bool isNumberTaken(Session& session, const QString& djh);

// Who submits the stored sheet.
enum class Route {
    // The front desk's own submission, right after the settlement dialog:
    // the amount left on account (total - settled - discount) goes on the
    // customer's account, the bill carries no discount of its own, a line of
    // the pseudo goods "00000000" carries what the lines miss of settled + on
    // account (the discount), and the bill is approved on the sheet's day.
    FrontDesk,
    // A saved sheet submitted from the saved-sheet list: the sheet's stored
    // amounts are used as they stand; the bill keeps the sheet's discount,
    // counts as settled in full (the customer's balance does not move), has
    // no balancing line and is approved at the sheet's date and time. No
    // stock check: the sheet passed the front desk's when it was saved.
    SavedSheet,
};

// Writes the sales bill of the stored sheet `djh` and posts it: one sales
// line per sheet line whose goods item has a stock row in the sheet's
// warehouse; the receivable is the total less the discount. The bill is
// written approved, by the operator who stored the sheet, and posted without
// the questions of a first approval. Runs inside the caller's transaction;
// anything but Posted means the caller rolls back.
ApproveResult post(Session& session, Prompt& prompt, const QString& djh, Route route);

} // namespace sheet_sale

} // namespace kav
