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
    const double factor = std::pow(10.0, decimals);
    // Trim the scaled value to 15 significant digits first: 12.345 * 100 is
    // 1234.4999999999998 in binary and must count as the half it stands for.
    char buf[64];
    double trimmed = 0;
    const auto end = std::to_chars(buf, buf + sizeof buf, value * factor, std::chars_format::scientific, 14).ptr;
    std::from_chars(buf, end, trimmed);
    const double r = std::round(trimmed) / factor;  // half away from zero
    return r == 0.0 ? 0.0 : r;  // never a negative zero
}

double roundTo(double value, int decimals)
{
    return roundHalfAway(value + 0.000000001, decimals);
}

}  // namespace kav
