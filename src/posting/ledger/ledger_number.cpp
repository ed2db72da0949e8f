#include "posting/ledger/ledger_number.h"

#include "core/db/db.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kav {

double generalNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    // A value below 10^7 that is the double nearest to a decimal of at most 8
    // places reads back from that decimal's text, of at most 15 digits: it is
    // its own general form. This answers most figures without any text.
    if (std::fabs(value) < 1e7) {
        const double units = std::round(value * 1e8);
        if (units / 1e8 == value)
            return value;
    }
    // Most figures are short already: the shortest text that reads back as
    // the same double has at most 15 significant digits.
    char buf[64];
    const auto shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const long mantissa = long(std::find(buf, shortest, 'e') - buf) - (value < 0 ? 1 : 0); // digits and point
    if ((mantissa > 1 ? mantissa - 1 : mantissa) <= 15)
        return value;
    // 15 significant digits, exactly as "%.15g" and a re-read give them.
    double r = 0;
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    std::from_chars(buf, end, r);
    return r == 0.0 ? 0.0 : r;
}

QString generalNumberText(double value)
{
    return numberText(generalNumber(value));
}

} // namespace kav
