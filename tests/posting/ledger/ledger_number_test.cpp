#include "posting/ledger/ledger_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <random>
#include <vector>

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

// Doubles from every corner a stored figure can come from, each compared with
// its "%.15g" text read back: halves of the fifteenth digit (which the text
// rounds to even), negative figures, figures of 15, 16 and 17 significant
// digits at every magnitude, the neighbours of the powers of ten, and the
// averages and values a replay computes from real quantities and amounts.
TEST(LedgerNumber, FifteenDigitsOfEveryKindOfFigureAsThePrintedText)
{
    std::vector<double> values = { 0.5, 2.5, -2.5, 0.125, 1e-8, 1e-9, 1e15, 1e16, 1e22, 1e23, 1e37, 1e300,
        1234567890123455.0, 1234567890123465.0, -1234567890123455.0, 999999999999999.5, 999999999999998.5,
        123456789012345.5, 123456789012344.5, 9007199254740993.0, 0.30000000000000004, 11.764705882352942,
        -181.95355450237, 4.9406564584124654e-324, 2.2250738585072014e-308 };
    // Powers of ten and their neighbours.
    for (int e = -12; e <= 40; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : { p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), p * 0.5, p * 9.999999999999999 })
            values.push_back(v);
    }
    std::mt19937_64 rnd(20261215);
    // Halves of the fifteenth digit held exactly: 16-digit whole numbers
    // ending in 5, and the same scaled down by powers of two.
    for (int i = 0; i < 20000; ++i) {
        const double n = double(1000000000000000LL + std::int64_t(rnd() % 8000000000000000ULL) / 10 * 10 + 5);
        values.push_back(n);
        values.push_back(-n / double(1 << (rnd() % 30)));
    }
    // Figures of 15, 16 and 17 significant digits from 10^-12 to 10^22.
    std::uniform_int_distribution<int> exponent(-12, 22);
    for (int i = 0; i < 100000; ++i) {
        const int digits = 15 + i % 3;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.*fe%d", rnd() % 2 ? "-" : "", digits - 1,
            1 + double(rnd() % 9000000000ULL) / 1e9 + double(rnd() % 100000000ULL) / 1e17, exponent(rnd));
        values.push_back(std::strtod(buf, nullptr));
    }
    // Any double of a stored magnitude, by its bits.
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = (std::uint64_t(1000 + rnd() % 150) << 52) | (rnd() & ((std::uint64_t(1) << 52) - 1));
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(i % 2 ? -v : v);
    }
    // What replays compute: averages of a value over a quantity, values at
    // an average, sums of amounts.
    for (int i = 0; i < 100000; ++i) {
        const double qty = double(1 + rnd() % 100000) / double(i % 4 == 0 ? 1000 : 1);
        const double amount = double(std::int64_t(rnd() % 2000000000ULL) - 500000000) / 100;
        const double average = amount / qty;
        values.push_back(average);
        values.push_back(average * double(1 + rnd() % 500));
        values.push_back(amount + average);
        values.push_back(std::round(average * 100) / 100 * qty);
    }
    for (double v : values)
        ASSERT_EQ(kav::generalNumber(v), printed(v)) << std::hexfloat << v;
    EXPECT_EQ(kav::generalNumberText(1234567890123455.0), "1234567890123460");
    EXPECT_EQ(kav::generalNumberText(1234567890123465.0), "1234567890123460");
}

} // namespace
