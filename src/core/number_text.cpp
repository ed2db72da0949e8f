/*
 * Turns doubles into exponent-free text, with optional rounding to 15 significant digits;
 * storedNumberText parses, sheetNumberText rounds and plainNumberText writes.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace kav {

QString plainNumberText(double v)
{
    if (std::isnan(v))
        return QString();
    // Also catches negative zero, which would otherwise print as "-0".
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(v, 'f', 8);
    return QString::fromUtf8(buf, int(res.ptr - buf));
}

QString sheetNumberText(double v)
{
    if (!std::isfinite(v))
        return plainNumberText(v);
    char buf[64];
    // 14 digits after the point of the scientific form: 15 significant.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    if (res.ec != std::errc())
        return plainNumberText(v);
    double rounded = v;
    // Reading the digits back drops the remainder: 0.30000000000000004 becomes
    // 3.00000000000000e-01, then 0.3.
    std::from_chars(buf, res.ptr, rounded);
    return plainNumberText(rounded);
}

QString storedNumberText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? sheetNumberText(v) : text;
}

} // namespace kav
