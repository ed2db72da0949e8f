/*
 * Builds a log row from the clock, the session's login and the shortened text, then inserts it
 * through the session's database, directly or by way of whenChecked.
 */
#include "core/operation_log.h"

#include "core/db/checked_writes.h"
#include "core/session.h"

#include <QDateTime>

namespace kav {

namespace {

// The first `n` characters, without leaving half of a surrogate pair behind.
QString cut(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    // With n = 200, a high surrogate at index 199 has its partner at index 200, so 199 code units
    // are kept.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

Params logRow(const Session& session, const QString& text)
{
    return { QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), session.login.a_name,
        cut(text, kLogNoteLength) };
}

const QString kInsertLog = QStringLiteral("insert into qmv_log (log_time,a_name,log_note) values (?,?,?)");

} // namespace

void saveLog(Session& session, const QString& text)
{
    session.db().exec(kInsertLog, logRow(session, text));
}

void saveLogWhenChecked(Session& session, const QString& text)
{
    Db& db = session.db();
    // The row is built here and captured by value, because the write may run after `text` is gone;
    // `db` is only referenced and must outlive it.
    whenChecked(db, [&db, row = logRow(session, text)] { db.exec(kInsertLog, row); });
}

} // namespace kav
