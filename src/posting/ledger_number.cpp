#include "posting/ledger_number.h"

#include "core/db/db.h"

#include <charconv>
#include <cmath>

namespace kav {

double generalNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    // 15 significant digits, exactly as "%.15g" and a re-read give them.
    char buf[64];
    double r = 0;
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    std::from_chars(buf, end, r);
    return r == 0.0 ? 0.0 : r;
}

QString generalNumberText(double value)
{
    return numberText(generalNumber(value));
}

}  // namespace kav
