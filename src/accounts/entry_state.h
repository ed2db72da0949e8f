#pragma once

#include "core/db/shown_row.h"
#include "posting/kinds/doc_state.h"

#include <QString>

namespace kav {

class Db;

// 审核 of an entry another operator approved after the list showed it pending.
inline const QString& kAlreadyApproved = kDocAlreadyApproved;

// Inside the write's transaction, for an entry of the accounts windows (a
// registration, receipt or payment, an expense or income entry, a cash
// entry) that the window showed as `shown`, its approval mark in
// `statusCol`, in the state `state`: empty while it is the same row, still
// as shown; otherwise why the write cannot go on. Deleted meanwhile, also
// when a new entry took its number: kDocGone; approved meanwhile:
// `approvedText`; taken back meanwhile: kDocNoLongerApproved; another
// column changed: kRowChanged. An entry read in the other state is refused
// as one that moved to it.
QString entryRefusal(Db& db, const ShownRow& shown, const QString& statusCol, DocShown state,
    const QString& approvedText = kDocApprovedNoChange);

// The same, telling `prompt` (when given); true while the write may go on.
bool entryStillShown(Db& db, const ShownRow& shown, const QString& statusCol, DocShown state, Prompt* prompt,
    const QString& approvedText = kDocApprovedNoChange);

// 审核 of an entry a list shows pending (`listed`): told why, and false, when
// it moved meanwhile; else the question `question`. True when the operator
// said yes: the caller then approves it, checking it again inside its
// transaction.
bool approvalAsked(
    Db& db, const ShownRow& listed, const QString& statusCol, Prompt& prompt, const QString& question);

// The state the window showed the entry in, by its approval mark as read.
DocShown shownState(const ShownRow& shown, const QString& statusCol);

} // namespace kav
