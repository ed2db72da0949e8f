#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace kav {

QString plainNumberText(double v)
{
    if (std::isnan(v))
        return QString();
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(v, 'f', 8);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace kav
