#pragma once

#include "posting/kinds/approval_types.h"

#include <QString>

namespace kav {

class Session;
class Prompt;

// Un-approval of approved documents: every row their approval posted is
// deleted and every quantity moved back; the stock cards, party accounts,
// invoice registers and cash accounts touched are replayed.
//
// One frame for all kinds:
//  1. checks and questions, nothing written: the un-approve right; rows of
//     stock-in / stock-out documents against the number (receipts, bills);
//     the approved header (NotApproved without a message when there is none);
//     the approver rule of purchase and sales documents (only the approver,
//     the administrator role, or anyone when the approver's role holds the
//     right); the checkUnShDj hook; the confirmation (not with batch); the
//     stock question where the kind has one; for a stocktake, the refusal when
//     a counted goods has a later ledger row in its warehouse;
//  2. then ONE transaction: the log row, the removal of pending headers saved
//     under the same number, the reversal, the header back to pending (not
//     with keepApproved), the deletion of the posted rows and the replays.
// A refusal or a No writes nothing, not even the log row; the result tells
// the caller how it ended.
//
// Beyond the approval's own rows, a purchase or sales document takes with it
// the receipts and payments registered against it (qmv_ysyfk_dj rows whose
// gl_djh2 is the number) together with everything their approval posted.
UnapproveResult unCheckCgjh(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckCgth(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSpxs(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckXsth(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckXshh(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});

// Stock documents (keepApproved does not apply to them).
UnapproveResult unCheckKcdb(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckKcpd(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSpbs(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSpby(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSpcf(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSpkb(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckKhjh(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
// A customer-loan settlement is deleted, not returned to pending.
UnapproveResult unCheckKhhh(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckScrk(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckSctk(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckBmly(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});
UnapproveResult unCheckBmth(Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});

// The routine of the number's kind, by its first two letters (CJ CT XS XT XH
// DB PD BS BY CF KB JH HH SC ST LY LT); NotApproved for any other prefix.
UnapproveResult unCheckByNumber(
    Session& session, Prompt& prompt, const QString& djh, const UnapproveOptions& options = {});

} // namespace kav
