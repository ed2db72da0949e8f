/*
 * Checks the range before numeric8 takes a number, so here it receives only finite values from
 * -1e20 to 1e20.
 */
#include "core/db/stored_number.h"

#include "core/db/db.h"
#include "core/rounding.h"

#include <cmath>

namespace kav {

bool fitsColumn(double value)
{
    return std::isfinite(value) && std::fabs(value) <= 1e20;
}

double storedNumber(double value)
{
    if (!fitsColumn(value))
        throw DbError(kNumberOutOfRange + QStringLiteral("（%1）").arg(value));
    return numeric8(value);
}

} // namespace kav
