#include "core/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// The rule spelled out: trim the scaled value to 15 significant digits as
// "%.15g" writes it, then round half away from zero.
double reference(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value * factor);
    const double r = std::round(std::strtod(buf, nullptr)) / factor;
    return r == 0.0 ? 0.0 : r;
}

TEST(Rounding, AgreesWithTheRuleOnRandomAndHalfwayValues)
{
    std::mt19937_64 rnd(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 300000; ++i) {
        const int d = int(rnd() % 9);
        double v = any(rnd);
        if (i % 2) // a value written with one decimal more than kept, ending in 5: a half
            v = (std::floor(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
        ASSERT_EQ(kav::roundHalfAway(v, d), reference(v, d)) << v << " " << d;
        ASSERT_EQ(kav::roundTo(v, d), reference(v + 0.000000001, d)) << v << " " << d;
    }
}

} // namespace
