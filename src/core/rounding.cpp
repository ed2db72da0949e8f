#include "core/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kav {

namespace {

constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

// Every double below 2^53 in magnitude is held as a count of 10^-21: its
// shortest text has at most 17 significant digits, so the count stays below
// 10^37 and fits a 128-bit integer. Digits further down cannot decide a half
// at 15 decimals or fewer (a half there is a multiple of 10^-16, and so is
// the added 10^-9), so dropping them is exact for the decision.
constexpr int kScale = 21;
using Wide = __int128;

Wide pow10w(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The exact decimal value of `value` in units of 10^-kScale, truncated toward
// zero below that unit.
Wide scaledDecimal(double value)
{
    char buf[64];
    const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++digits;
        }
    }
    int exponent = 0;
    if (p < end)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // value = mantissa * 10^(exponent - digits + 1)
    const int shift = exponent - digits + 1 + kScale;
    Wide w = Wide(mantissa);
    if (shift >= 0)
        w *= pow10w(shift);
    else
        w = shift < -20 ? 0 : w / pow10w(-shift);
    return negative ? -w : w;
}

// The double nearest to `units` * 10^-decimals, read from its decimal text.
double fromUnits(Wide units, int decimals)
{
    const bool negative = units < 0;
    Wide m = negative ? -units : units;
    char digits[48];
    int n = 0;
    do {
        digits[n++] = char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    while (n <= decimals)
        digits[n++] = '0';
    char text[64];
    int t = 0;
    if (negative)
        text[t++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        text[t++] = digits[i];
        if (i == decimals && decimals > 0)
            text[t++] = '.';
    }
    double r = 0;
    std::from_chars(text, text + t, r);
    return r == 0.0 ? 0.0 : r; // never a negative zero
}

double roundExact(double value, int decimals, bool nudged)
{
    const Wide nudge = nudged ? pow10w(kScale - 9) : 0;
    const Wide x = scaledDecimal(value) + nudge;
    const Wide unit = pow10w(kScale - decimals);
    const bool negative = x < 0;
    const Wide mag = negative ? -x : x;
    Wide q = mag / unit;
    if (2 * (mag % unit) >= unit) // half away from zero
        ++q;
    return fromUnits(negative ? -q : q, decimals);
}

double roundRule(double value, int decimals, bool nudged, bool asAmount)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    // Amounts are numeric(28,8) decimals: a sum of stored amounts, rounded
    // to fewer places by the program's rule, is first taken as the 8-decimal
    // amount it stands for (halves away from zero), so a sum that carries a
    // binary remainder (3331986.4 + 28473908.65 = 31805895.049999997) rounds
    // as the decimal 31805895.05 it is. A computed product or quotient is
    // not an amount: taken to 8 decimals first it could land on a half and
    // then lose it to the nudge (roundComputed). (Not for SQL round(): an
    // SQL text that adds the 0.000000001 itself would lose it; such texts use
    // roundto().)
    if (asAmount && decimals < 8)
        value = roundRule(value, 8, false, false);
    // A double this large is a whole number, and 10^-9 is far below its
    // precision: nothing to round.
    if (std::fabs(value) >= 9007199254740992.0)
        return value;
    const double factor = kPowers[decimals];
    const double y = value * factor;
    const double ay = std::fabs(y);
    // Far from a half the binary product decides alike: the exact decimal and
    // the added 10^-9 move it by less than the distance to the half. The
    // rounded count is then exact, and dividing it by the power of ten gives
    // the double nearest to the rounded decimal.
    if (ay < 4503599627370496.0) {
        const double fromHalf = std::fabs(ay - std::floor(ay) - 0.5);
        const double reach = (nudged ? 1e-9 * factor : 0.0) + ay * 1e-15 + 1e-300;
        if (fromHalf > reach) {
            const double r = std::round(y) / factor;
            return r == 0.0 ? 0.0 : r;
        }
    }
    return roundExact(value, decimals, nudged);
}

} // namespace

double roundHalfAway(double value, int decimals)
{
    return roundRule(value, decimals, false, false);
}

double roundTo(double value, int decimals)
{
    return roundRule(value, decimals, true, true);
}

double roundComputed(double value, int decimals)
{
    return roundRule(value, decimals, true, false);
}

double detail::numeric8Exact(double value)
{
    return roundRule(value, 8, false, false);
}

bool sameAmount(double a, double b)
{
    return numeric8(a) == numeric8(b);
}

double storedFigure(double boxValue, double filled, int decimals)
{
    return sameAmount(boxValue, filled) ? numeric8(filled) : roundTo(boxValue, decimals);
}

} // namespace kav
