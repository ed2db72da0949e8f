#pragma once

#include <cmath>

namespace kav {

// Rounds to `decimals` places (0..15) the way the program's numbers are
// rounded: 0.000000001 is added, then halves go away from zero, so a value
// lying on a half rounds toward plus infinity. The half is decided on the
// exact decimal the double stands for (its shortest round-trip text), not on
// its binary neighbourhood, so the rule holds at every magnitude; the result
// is the double that prints as the rounded text. Registered in SQL as
// roundto(), which the program's SQL texts use for every rounding.
double roundTo(double value, int decimals);

// The same rule for a value the program computed as a product or quotient
// (an average, a quantity times a price): it is rounded as it stands, not
// first taken as an 8-decimal amount the way roundTo takes a sum of stored
// amounts: 182.82 / 8.44 * -8.4 is -181.95355450237 and rounds to
// -181.953555 at 6 decimals, while its 8-decimal amount -181.9535545,
// nudged toward zero, would give -181.953554.
double roundComputed(double value, int decimals);

// Half away from zero without the added 0.000000001, decided on the exact
// decimal as above (SQL round()).
double roundHalfAway(double value, int decimals);

namespace detail {
// The full rule of numeric8, for the values the quick test below leaves open.
double numeric8Exact(double value);
} // namespace detail

// The value an amount, quantity or price column of type numeric(28,8) keeps:
// rounded to 8 decimals. Every number the program writes passes through it
// (bound parameters in the database layer, SQL arithmetic through the SQL
// function numeric8()), so sums and differences of stored amounts are exact
// decimals again instead of carrying binary remainders.
// Inline, for the loops that take every figure of a long ledger to the
// stored form: far from a half the binary product decides alike (the same
// test and arithmetic as the full rule, so the same double); nearer, the full
// rule decides.
inline double numeric8(double value)
{
    const double y = value * 1e8;
    const double ay = std::fabs(y);
    if (ay < 4503599627370496.0) {
        const double fromHalf = std::fabs(ay - std::floor(ay) - 0.5);
        if (fromHalf > ay * 1e-15 + 1e-300) {
            const double r = std::round(y) / 1e8;
            return r == 0.0 ? 0.0 : r;
        }
    }
    return detail::numeric8Exact(value);
}

// True when two amounts are equal as numeric(28,8) values.
bool sameAmount(double a, double b);

// The amount a dialog stores from one of its boxes: what the operator typed,
// rounded to `decimals` as every stored amount; a figure the dialog filled in
// (`filled`, a stored amount or an open amount worked out from them) and left
// as it stands is stored whole, as the program never cuts a value it fills in.
double storedFigure(double boxValue, double filled, int decimals);

} // namespace kav
