#include "posting/kinds/doc_state.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

namespace {

enum class State { AsShown, Gone, Other, Moved };

State stateOf(Session& session, const DocStateRow& where, const DocRef& doc, DocShown shown)
{
    if (doc.number.isEmpty())
        return State::Gone;
    // Read inside the caller's transaction, so the answer holds for its writes.
    // The approved mark is bound untyped: some tables keep it as a number,
    // others as the text '1'.
    const bool byOpen = !where.openValue.isEmpty();
    const QString statusCase = QStringLiteral("case when %1=? then '%2' else '%3' end")
                                   .arg(where.statusCol, byOpen ? QStringLiteral("0") : QStringLiteral("1"),
                                       byOpen ? QStringLiteral("1") : QStringLiteral("0"));
    const QString mark = byOpen ? where.openValue : QStringLiteral("1");
    QString status;
    if (doc.id > 0 && where.identified) {
        // The very row the window read: a newer document under the same
        // number is another row, and counts as the shown one gone.
        const Rows r = session.db().rows(
            QStringLiteral("select %1,%2 from %3 where id=?").arg(statusCase, where.keyCol, where.table),
            { mark, doc.id });
        if (r.empty())
            return State::Gone;
        if (r.text(0, 1) != doc.number)
            return State::Moved;
        status = r.text(0, 0);
    } else {
        status = session.db().value(
            QStringLiteral("select %1 from %2 where %3=? limit 1").arg(statusCase, where.table, where.keyCol),
            { mark, doc.number });
    }
    if (status.isEmpty())
        return State::Gone;
    if (shown == DocShown::Any)
        return State::AsShown;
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
    case State::Moved:
        return kDocChanged;
    case State::Other:
        break;
    }
    return shown == DocShown::Pending ? approvedText : kDocNoLongerApproved;
}

} // namespace

QString docStateRefusal(Session& session, const DocStateRow& where, const DocRef& doc, DocShown shown,
    const QString& approvedText, const QString& goneText)
{
    return refusalOf(stateOf(session, where, doc, shown), shown, approvedText, goneText);
}

bool docStillShown(Session& session, const DocStateRow& where, const DocRef& doc, DocShown shown, Prompt* prompt,
    const QString& approvedText, const QString& goneText)
{
    // Decided by the state, not by the text: a caller may pass an empty text.
    const State state = stateOf(session, where, doc, shown);
    if (state != State::AsShown && prompt)
        prompt->info(refusalOf(state, shown, approvedText, goneText));
    return state == State::AsShown;
}

bool headerEditHolds(Session& session, Prompt* prompt, const ShownRow& shown, const ColumnValues& values,
    const SettlementColumns& settlement)
{
    const QStringList theirs = changedColumns(session.db(), shown);
    if (theirs.isEmpty())
        return true;
    QStringList mine;
    for (const auto& [col, v] : values)
        if (!sameAsShown(v, shown.value(col)))
            mine << col;
    const auto changed = [&](const QString& c) { return !c.isEmpty() && mine.contains(c, Qt::CaseInsensitive); };
    if (changed(settlement.paid) || changed(settlement.settlement))
        mine << settlement.due << settlement.paid << settlement.settlement;
    for (const QString& c : theirs) {
        if (mine.contains(c, Qt::CaseInsensitive)) {
            if (prompt)
                prompt->info(kDocChanged);
            return false;
        }
    }
    return true;
}

qint64 docIdOf(Session& session, const DocStateRow& where, const QString& number)
{
    if (number.isEmpty() || !where.identified)
        return 0;
    return session.db()
        .value(QStringLiteral("select id from %1 where %2=? order by id limit 1").arg(where.table, where.keyCol),
            { number })
        .toLongLong();
}

} // namespace kav
