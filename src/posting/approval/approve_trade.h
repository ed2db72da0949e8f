#pragma once

#include "posting/kinds/approval_types.h"

#include <QString>

namespace kav {

class Session;
class Prompt;
namespace trade {
struct TradeKind;
}

// Approval of the trading documents: purchase receipts (CJ, qmv_jhd/qmv_jhsp),
// purchase returns (CT, qmv_thd/qmv_thsp), sales bills (XS, qmv_lsxsd/
// qmv_lsxssp) and sales returns (XT, qmv_xsthd/qmv_xsthsp).
//
// Each routine is the whole approval of one document as the forms' approve
// command, approve-on-save and approve-all run it:
//  1. nothing without a line or header (NotFound);
//  2. colliding pending numbers of several operators are repaired
//     (resolveDupDjh; a repair of its own, kept even when the approval stops);
//  3. an approved number only loses its pending duplicates (AlreadyApproved);
//  4. refusals and questions, before anything is written: a header or line
//     whose handler, party, warehouse or goods is missing from the master data
//     is refused naming it; the stock question of returns to the supplier and
//     of sales bills (getKcbzMsg); the prepayment question of sales bills;
//  5. in ONE transaction: the status moves from 0 to 1 (with approver, date
//     and, for receipts and bills, the discount of a settled document) by a
//     conditional update whose row count is checked, pending duplicates go,
//     and the document is posted: cash journal, party account, invoice
//     register, freight and packing expenses, stock ledger, stock per warehouse
//     and goods, moving-average cost, serial numbers, order progress, log.
// Two operators approving one document post it once; a failure anywhere rolls
// everything back and the document stays pending (the error propagates).
//
// With ApproveOptions::repost the header must already be approved and
// unposted (a date change removed the posting with keepApproved); only step 5's
// posting runs.
ApproveResult checkCgjh(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});
ApproveResult checkCgth(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});
ApproveResult checkSpxs(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});
ApproveResult checkXsth(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});
// The routine of any of them by its trading rules.
ApproveResult approveTrade(Session& session, Prompt& prompt, const trade::TradeKind& kind, const QString& djh,
    const ApproveOptions& options = {});

} // namespace kav
