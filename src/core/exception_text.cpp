#include "core/exception_text.h"

#include "core/db/db.h"
#include "core/db/db_faults.h"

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
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("qmv.mdb")))
        return { QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), true };
    return { lower, false };
}

} // namespace kav
