#include "core/rounding.h"

#include <charconv>
#include <cmath>

namespace kav {

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                     1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double factor = kPowers[decimals];
    const double y = value * factor;
    // Trim the scaled value to 15 significant digits first: 12.345 * 100 is
    // 1234.4999999999998 in binary and must count as the half it stands for.
    // Trimming moves y by less than |y| * 1e-14, so it can only change the
    // result when y lies that close to a half; elsewhere y rounds directly.
    const double fromHalf = std::fabs(y - std::floor(y) - 0.5);
    if (fromHalf > std::fabs(y) * 1e-14 + 1e-300) {
        const double r = std::round(y) / factor;
        return r == 0.0 ? 0.0 : r;
    }
    char buf[64];
    double trimmed = 0;
    const auto end = std::to_chars(buf, buf + sizeof buf, y, std::chars_format::scientific, 14).ptr;
    std::from_chars(buf, end, trimmed);
    const double r = std::round(trimmed) / factor;  // half away from zero
    return r == 0.0 ? 0.0 : r;  // never a negative zero
}

double roundTo(double value, int decimals)
{
    return roundHalfAway(value + 0.000000001, decimals);
}

}  // namespace kav
