#pragma once

#include <cmath>

namespace kavtest {

// Amounts worked out apart from the program, on whole units of 1e-8: what a
// numeric(28,8) column holds.
using Units = long long;

inline Units units(double v)
{
    return std::llround(v * 1e8);
}

inline double amount(Units u)
{
    return double(u) / 1e8;
}

// The units of the last place at `decimals` places.
inline Units stepOf(int decimals)
{
    Units step = 1;
    for (int i = decimals; i < 8; ++i)
        step *= 10;
    return step;
}

// To `decimals` places, a half going up (toward plus infinity, also below 0).
inline Units rounded(Units u, int decimals)
{
    const Units step = stepOf(decimals);
    const Units shifted = u + step / 2;
    Units q = shifted / step;
    if (shifted % step != 0 && shifted < 0)
        --q;
    return q * step;
}

} // namespace kavtest
