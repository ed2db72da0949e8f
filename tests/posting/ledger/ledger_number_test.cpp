#include "posting/ledger/ledger_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

double printed(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

TEST(LedgerNumber, KeepsFifteenSignificantDigitsAsPrintedText)
{
    EXPECT_EQ(kav::generalNumber(200.0 / 17), 11.7647058823529);
    EXPECT_EQ(kav::generalNumber(0.1 + 0.2), 0.3);
    EXPECT_EQ(kav::generalNumberText(97.3 - 100), "-2.7");
    EXPECT_EQ(kav::generalNumberText(-0.0), "0");
    std::mt19937_64 rnd(11);
    std::uniform_real_distribution<double> any(-1e9, 1e9);
    for (int i = 0; i < 200000; ++i) {
        double v = any(rnd) / double(1 + rnd() % 1000);
        if (i % 3 == 0)
            v = double(std::llround(v * 100)) / 100; // short figures
        else if (i % 3 == 1)
            v = double(std::llround(v * 1e8 / 1e3)) / 1e8; // up to 8 decimals, around 10^7 and below
        ASSERT_EQ(kav::generalNumber(v), printed(v)) << v;
    }
}

} // namespace
