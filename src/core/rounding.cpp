#include "core/rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    std::snprintf(buf, sizeof buf, "%.15g", value * factor);
    const double r = std::round(std::strtod(buf, nullptr)) / factor;  // half away from zero
    return r == 0.0 ? 0.0 : r;  // never a negative zero
}

double roundTo(double value, int decimals)
{
    return roundHalfAway(value + 0.000000001, decimals);
}

}  // namespace kav
