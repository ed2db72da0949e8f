#include "core/exception_text.h"

namespace kav {

ExceptionOutcome describeException(const QString& message)
{
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("qmv.mdb")))
        return {QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), true};
    return {lower, false};
}

}  // namespace kav
