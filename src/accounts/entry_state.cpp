#include "accounts/entry_state.h"

#include "core/prompt.h"
#include "core/text_helpers.h"

namespace kav {

QString entryRefusal(
    Db& db, const ShownRow& shown, const QString& statusCol, DocShown state, const QString& approvedText)
{
    const QString moved = state == DocShown::Pending ? approvedText : kDocNoLongerApproved;
    // Read in the other state already (a command on an entry as it is now):
    // refused as if it had moved.
    if (!shown.isNull() && shownState(shown, statusCol) != state)
        return moved;
    // Every column read decides: the entry must be as the list showed it.
    return writeRefusal(db, shown, {}, shown.cols, { { statusCol, moved } }, kDocGone, kRowChanged);
}

bool entryStillShown(Db& db, const ShownRow& shown, const QString& statusCol, DocShown state, Prompt* prompt,
    const QString& approvedText)
{
    const QString refusal = entryRefusal(db, shown, statusCol, state, approvedText);
    if (!refusal.isEmpty() && prompt)
        prompt->info(refusal);
    return refusal.isEmpty();
}

bool approvalAsked(Db& db, const ShownRow& listed, const QString& statusCol, Prompt& prompt, const QString& question)
{
    // The item reads 审核: it approves or refuses, never takes back.
    return !listed.isNull() && entryStillShown(db, listed, statusCol, DocShown::Pending, &prompt, kAlreadyApproved)
        && prompt.ask(question);
}

DocShown shownState(const ShownRow& shown, const QString& statusCol)
{
    return isTrueValue(shown.value(statusCol)) ? DocShown::Approved : DocShown::Pending;
}

} // namespace kav
