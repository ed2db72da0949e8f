#pragma once

#include "posting/kinds/approval_types.h"

#include <QString>

namespace kav {

class Session;
class Prompt;

// Approval of a customer receipt (SK) or supplier payment (FK) saved in
// qmv_ysyfk_dj: in ONE transaction the row moves from pending to approved
// (k_check 0 -> 1 by a conditional update whose row count is checked), a copy
// goes into the party ledger, a rounding-off amount (k_mlje) becomes a
// "YS"/"YF" amount-due row and a zero-quantity ledger row on the pseudo goods
// in the default warehouse, the cash journal gets its row, balances are
// replayed and the approval is logged. Rights are the caller's. A receipt
// whose handler or party is missing from the master data is refused naming
// it (nothing is copied with empty fields). Twice approving posts once.
ApproveResult checkYsksk(Session& session, Prompt& prompt, const QString& djh);
ApproveResult checkYfkfk(Session& session, Prompt& prompt, const QString& djh);

// Approval of a receivable (YS) or payable (YF) registration of
// qmv_ysyfk_dj: in one transaction the row turns approved (conditional update,
// checked), its copy goes into the party ledger with the balance it leaves
// (gl_djh2 empty), the party's balance is replayed from its date and the
// approval is logged. Refusals and results as checkYsksk.
ApproveResult checkYsdj(Session& session, Prompt& prompt, const QString& djh);
ApproveResult checkYfdj(Session& session, Prompt& prompt, const QString& djh);

// Un-approval of a registration, receipt or payment of qmv_ysyfk_dj: in one
// transaction the document turns pending again (NotApproved when it was not
// approved: nothing is written), removePaymentPosting takes back what its
// approval posted and `logText` is logged. Rights and questions are the
// caller's.
UnapproveResult unCheckYsyfkDj(Session& session, const QString& djh, const QString& logText);

// Removes everything the approval of receipt or payment `djh` posted (party
// rows with gl_djh or gl_djh2 = djh, its cash rows, the rounding-off's ledger
// row) and replays every party and cash account it touched; with
// `replayStock` the rounding-off's stock card is replayed too (the
// un-approval of the document itself does not: that row moves no quantity).
// The document row itself is the caller's (un-approval resets it, a
// cascading un-approval of a trading document deletes it). Runs inside the
// caller's transaction.
void removePaymentPosting(Session& session, const QString& djh, bool replayStock = true);

} // namespace kav
