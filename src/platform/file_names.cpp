/*
 * Looks for separators anywhere but dots only as the whole name: "..a" passes, "a/b" fails.
 */
#include "platform/file_names.h"

namespace kav {

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

} // namespace kav
