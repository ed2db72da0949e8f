#include "posting/ledger/ledger_number.h"

#include "core/db/db.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kav {

namespace {

// The powers of ten a double holds exactly.
constexpr double kExact[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// 15 significant digits through the text: "%.15g" and a re-read.
double viaText(double value)
{
    char buf[64];
    double r = 0;
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    std::from_chars(buf, end, r);
    return r;
}

// The count `n` of a scaled figure rounded to a whole number, half to even
// as the text is: the figure is exactly `q` plus a remainder that is smaller
// than half a unit in the last place of `q` and has the sign of `rest`.
double roundedCount(double q, double rest)
{
    const double n = std::nearbyint(q); // half to even
    const double r = q - n; // exact: n is q's nearest whole number
    if (r == 0.5 && rest > 0)
        return n + 1;
    if (r == -0.5 && rest < 0)
        return n - 1;
    return n;
}

} // namespace

double generalNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    const double a = std::fabs(value);
    // A value below 10^7 that is the double nearest to a decimal of at most 8
    // places reads back from that decimal's text, of at most 15 digits: it is
    // its own general form. This answers most figures without any arithmetic.
    if (a < 1e7) {
        const double units = std::round(value * 1e8);
        if (units / 1e8 == value)
            return value;
    }
    // The figure scaled by a power of ten to a count of 15 digits, rounded to
    // a whole number as the text rounds its last digit and scaled back: the
    // power is exact, the scaled figure is known exactly as a double and its
    // remainder, and the last step rounds once, as reading the text does.
    // Outside the powers a double holds exactly, the text does it.
    if (a < 1e-8 || a >= 1e37)
        return viaText(value);
    int e = int(std::floor(std::log10(a))); // the decimal exponent, perhaps one off
    for (int tries = 0; tries < 3; ++tries) {
        const int k = 14 - e;
        if (k > 22 || k < -22)
            return viaText(value);
        double q, rest;
        if (k >= 0) {
            q = a * kExact[k];
            rest = std::fma(a, kExact[k], -q);
        } else {
            q = a / kExact[-k];
            rest = std::fma(-q, kExact[-k], a);
        }
        if (q < 1e14 || (q == 1e14 && rest < 0)) {
            --e;
            continue;
        }
        if (q > 1e15 || (q == 1e15 && rest >= 0)) {
            ++e;
            continue;
        }
        const double n = roundedCount(q, rest);
        const double r = k >= 0 ? n / kExact[k] : n * kExact[-k];
        return value < 0 ? -r : r;
    }
    return viaText(value);
}

QString generalNumberText(double value)
{
    return numberText(generalNumber(value));
}

} // namespace kav
