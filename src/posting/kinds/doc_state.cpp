#include "posting/kinds/doc_state.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

namespace {

enum class State { AsShown, Gone, Other };

State stateOf(Session& session, const DocStateRow& where, const QString& key, DocShown shown)
{
    // Read inside the caller's transaction, so the answer holds for its writes.
    // The approved mark is bound untyped: some tables keep it as a number,
    // others as the text '1'.
    const bool byOpen = !where.openValue.isEmpty();
    const QString status = key.isEmpty()
        ? QString()
        : session.db().value(QStringLiteral("select case when %1=? then '%4' else '%5' end from %2 where %3=? limit 1")
                                 .arg(where.statusCol, where.table, where.keyCol,
                                     byOpen ? QStringLiteral("0") : QStringLiteral("1"),
                                     byOpen ? QStringLiteral("1") : QStringLiteral("0")),
            { byOpen ? where.openValue : QStringLiteral("1"), key });
    if (status.isEmpty())
        return State::Gone;
    const bool approved = status == QLatin1String("1");
    return approved == (shown == DocShown::Approved) ? State::AsShown : State::Other;
}

// The text for a document found in `state`: empty while it is as shown.
QString refusalOf(State state, DocShown shown, const QString& approvedText, const QString& goneText)
{
    switch (state) {
    case State::AsShown:
        return QString();
    case State::Gone:
        return goneText;
    case State::Other:
        break;
    }
    return shown == DocShown::Pending ? approvedText : kDocNoLongerApproved;
}

} // namespace

QString docStateRefusal(Session& session, const DocStateRow& where, const QString& key, DocShown shown,
    const QString& approvedText, const QString& goneText)
{
    return refusalOf(stateOf(session, where, key, shown), shown, approvedText, goneText);
}

bool docStillShown(Session& session, const DocStateRow& where, const QString& key, DocShown shown, Prompt* prompt,
    const QString& approvedText, const QString& goneText)
{
    // Decided by the state, not by the text: a caller may pass an empty text.
    const State state = stateOf(session, where, key, shown);
    if (state != State::AsShown && prompt)
        prompt->info(refusalOf(state, shown, approvedText, goneText));
    return state == State::AsShown;
}

} // namespace kav
