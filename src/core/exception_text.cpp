#include "core/exception_text.h"

#include "core/db/db.h"
#include "core/db/db_faults.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"

namespace kav {

ExceptionOutcome describeException(const QString& message)
{
    // A busy account set is not a broken one: another copy of the program
    // (a backup, a restore, a long posting) holds it for a moment.
    if (isBusyText(message))
        return { kAccountSetBusy, false };
    // A server account set's connection faults are already the operator's
    // words (with the server's location, never a password).
    if (isServerFaultText(message))
        return { message, false };
    // A set that cannot be written is not a damaged one: say where.
    if (isNotWritableText(message))
        return { message, false };
    // Nor is a full disk: say which file could not grow.
    if (isDiskFullText(message))
        return { message, false };
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("readonly database")) || lower.contains(QLatin1String("read-only database")))
        return { kAccountSetReadOnly, false };
    if (lower.contains(QLatin1String("qmv.mdb")))
        return { QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), true };
    return { lower, false };
}

} // namespace kav
