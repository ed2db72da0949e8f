#include "core/exception_text.h"

#include "core/db/db.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"

namespace kav {

namespace {

// Faults that name the first account set's file while the file itself is
// sound: another copy holds it for a moment, it or its folder cannot be
// written, or its disk is full. Telling the operator its format is not
// recognised and ending the program would be wrong on both counts (and a
// lock is gone a moment later), so these are shown like any other error.
bool soundFileFault(const QString& message, const QString& lower)
{
    return isBusyText(message) || isNotWritableText(message) || isDiskFullText(message)
        || lower.contains(QLatin1String("readonly database")) || lower.contains(QLatin1String("read-only database"));
}

} // namespace

ExceptionOutcome describeException(const QString& message)
{
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("qmv.mdb")) && !soundFileFault(message, lower))
        return { QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), true };
    return { lower, false };
}

} // namespace kav
