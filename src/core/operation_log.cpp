#include "core/operation_log.h"

#include "core/session.h"

#include <QDateTime>

namespace kav {

namespace {

// The first `n` characters, without leaving half of a surrogate pair behind.
QString cut(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace

void saveLog(Session& session, const QString& text)
{
    session.db().exec(QStringLiteral("insert into qmv_log (log_time,a_name,log_note) values (?,?,?)"),
        { QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), session.login.a_name,
            cut(text, kLogNoteLength) });
}

} // namespace kav
