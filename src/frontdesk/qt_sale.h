#pragma once

#include "posting/approval.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// A configuration sheet stored in qmv_pzzc / qmv_pzzcnr becomes an approved
// sales bill of the same number. The front desk's submission and the
// submission of a saved sheet both go through here, so that both post alike.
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

// Writes the sales bill of the stored sheet `djh` and posts it with checkSpxs:
// one sales line per sheet line whose goods item has a stock row in the
// sheet's warehouse; the receivable is the total less the discount, the
// amount left on account (total - settled - discount) goes on the customer's
// account, and a line of the pseudo goods "00000000" carries what the lines
// miss of settled + on account (the discount). Runs inside the caller's
// transaction; anything but Posted means the caller rolls back.
ApproveResult post(Session& session, Prompt& prompt, const QString& djh);

} // namespace sheet_sale

} // namespace kav
