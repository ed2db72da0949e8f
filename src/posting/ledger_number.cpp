#include "posting/ledger_number.h"

#include "core/db/db.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kav {

double generalNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double r = std::strtod(buf, nullptr);
    return r == 0.0 ? 0.0 : r;
}

QString generalNumberText(double value)
{
    return numberText(generalNumber(value));
}

}  // namespace kav
