#pragma once

#include <QtGlobal>

namespace kav {

// What the approval routines take in place of the shared dialog slots.
struct ApproveOptions {
    // A date change of an approved purchase or sales document ("jthcx"): the
    // header kept its approval while an un-approval with keepApproved removed
    // the posting; the posting is written again without a status change and
    // without the questions of a first approval.
    bool repost = false;
    // The header row (`id`) of the document the window showed; 0: whichever
    // holds the number. Another row under the number is another document,
    // saved after the shown one was deleted: it is not approved, and the
    // operator is told the shown one is gone.
    qint64 shownId = 0;
};

// How an approval ended. Only Posted wrote anything besides the removal of
// pending duplicates of an already approved number.
enum class ApproveResult {
    Posted, // pending -> approved and posted, all in one transaction
    AlreadyApproved, // approved before (perhaps by another operator just now)
    NotFound, // no such document in the state the call needs (no lines, no header)
    Refused, // a check refused it; the message has been shown
    Declined, // the operator answered No to a question
};

// What the un-approval routines take in place of the shared dialog slots.
struct UnapproveOptions {
    // "kcpd": one of many documents un-approved in a row; no confirmation is
    // asked per document (stock questions still are).
    bool batch = false;
    // "jthcx": the date change of an approved purchase or sales document; the
    // posting is removed but the header stays approved (purchase returns also
    // skip the right test).
    bool keepApproved = false;
    // The header row (`id`) the window showed, as ApproveOptions::shownId.
    qint64 shownId = 0;
};

// How an un-approval ended. A Refused or Declined un-approval wrote nothing,
// not even a log row.
enum class UnapproveResult {
    Done,
    NotApproved, // no approved document of that number (perhaps un-approved just now)
    Refused,
    Declined,
};

} // namespace kav
