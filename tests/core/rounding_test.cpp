#include "core/db/db.h"
#include "core/rounding.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// A decimal number held exactly: a sign and the digits of |x| * 10^30.
struct Dec {
    static constexpr int kFrac = 30;
    bool neg = false;
    std::string mag = "0"; // no leading zeros

    static Dec parse(std::string text)
    {
        Dec d;
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            d.neg = text[0] == '-';
            text.erase(0, 1);
        }
        const auto dot = text.find('.');
        std::string ip = dot == std::string::npos ? text : text.substr(0, dot);
        std::string fp = dot == std::string::npos ? std::string() : text.substr(dot + 1);
        fp.resize(kFrac, '0');
        d.mag = strip(ip + fp);
        if (d.mag == "0")
            d.neg = false;
        return d;
    }

    // The exact value of a double as its shortest round-trip text.
    static Dec of(double v)
    {
        char buf[400];
        const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
        return parse(std::string(buf, end));
    }

    static std::string strip(std::string s)
    {
        const auto nz = s.find_first_not_of('0');
        return nz == std::string::npos ? "0" : s.substr(nz);
    }

    static int cmpMag(const std::string& a, const std::string& b)
    {
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }

    static std::string addMag(std::string a, std::string b)
    {
        std::string r;
        int carry = 0;
        std::reverse(a.begin(), a.end());
        std::reverse(b.begin(), b.end());
        for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
            const int s = (i < a.size() ? a[i] - '0' : 0) + (i < b.size() ? b[i] - '0' : 0) + carry;
            r.push_back(char('0' + s % 10));
            carry = s / 10;
        }
        std::reverse(r.begin(), r.end());
        return strip(r);
    }

    static std::string subMag(std::string a, std::string b) // a >= b
    {
        std::string r;
        int borrow = 0;
        std::reverse(a.begin(), a.end());
        std::reverse(b.begin(), b.end());
        for (size_t i = 0; i < a.size(); ++i) {
            int s = (a[i] - '0') - (i < b.size() ? b[i] - '0' : 0) - borrow;
            borrow = s < 0;
            if (s < 0)
                s += 10;
            r.push_back(char('0' + s));
        }
        std::reverse(r.begin(), r.end());
        return strip(r);
    }

    Dec plus(const Dec& o) const
    {
        Dec r;
        if (neg == o.neg) {
            r.neg = neg;
            r.mag = addMag(mag, o.mag);
        } else if (cmpMag(mag, o.mag) >= 0) {
            r.neg = neg;
            r.mag = subMag(mag, o.mag);
        } else {
            r.neg = o.neg;
            r.mag = subMag(o.mag, mag);
        }
        if (r.mag == "0")
            r.neg = false;
        return r;
    }

    // Half away from zero at `d` decimals.
    Dec rounded(int d) const
    {
        std::string m = std::string(size_t(kFrac + 1), '0') + mag;
        const size_t keep = m.size() - size_t(kFrac - d);
        const bool up = m[keep] >= '5';
        std::string head = m.substr(0, keep);
        if (up)
            head = addMag(head, "1");
        Dec r;
        r.neg = neg;
        r.mag = strip(head + std::string(size_t(kFrac - d), '0'));
        if (r.mag == "0")
            r.neg = false;
        return r;
    }

    std::string text() const
    {
        std::string m = std::string(size_t(kFrac + 1), '0') + mag;
        std::string ip = strip(m.substr(0, m.size() - kFrac));
        std::string fp = m.substr(m.size() - kFrac);
        while (!fp.empty() && fp.back() == '0')
            fp.pop_back();
        return (neg ? "-" : "") + ip + (fp.empty() ? "" : "." + fp);
    }

    double value() const { return std::strtod(text().c_str(), nullptr); }
};

const Dec kNudge = Dec::parse("0.000000001");

// The amount a double stands for: its decimal value at 8 decimals, the
// numeric(28,8) value, from which every rounding to fewer places starts.
Dec amountDec(double v, int d)
{
    return d < 8 ? Dec::of(v).rounded(8) : Dec::of(v);
}

// The rule written out in exact decimals: the amount plus 0.000000001,
// halves away from zero.
Dec ruleDec(double v, int d)
{
    return amountDec(v, d).plus(kNudge).rounded(d);
}

double rule(double v, int d)
{
    return ruleDec(v, d).value();
}

// SQL round(): halves away from zero on the double's own decimal.
double halfAway(double v, int d)
{
    return Dec::of(v).rounded(d).value();
}

struct Case {
    double v;
    int d;
    std::string what;
};

// Magnitudes 10^0..10^15, both signs, decimals 0..8: values on a half of the
// last kept place, 10^-9 and 2*10^-9 and 10^-10 either side of it, halves one
// binary step off, and plain values far from a half.
std::vector<Case> tableCases()
{
    const std::string intDigits = "1234567890123456";
    const std::string fracDigits = "37251946";
    std::vector<Case> out;
    for (int k = 0; k <= 15; ++k) {
        for (int d = 0; d <= 8; ++d) {
            for (const bool neg : { false, true }) {
                const std::string sign = neg ? "-" : "";
                const std::string ip = intDigits.substr(0, size_t(k + 1));
                const std::string half = sign + ip + "." + fracDigits.substr(0, size_t(d)) + "5";
                const Dec h = Dec::parse(half);
                auto add = [&](const Dec& x, const std::string& what) {
                    out.push_back({ x.value(), d, what + " " + x.text() });
                };
                add(h, "half");
                for (const char* off : { "0.000000001", "0.000000002", "0.0000000001" }) {
                    add(h.plus(Dec::parse(off)), "above half");
                    add(h.plus(Dec::parse(std::string("-") + off)), "below half");
                }
                const double hv = h.value();
                out.push_back({ std::nextafter(hv, HUGE_VAL), d, "half+1ulp " + half });
                out.push_back({ std::nextafter(hv, -HUGE_VAL), d, "half-1ulp " + half });
                add(Dec::parse(sign + ip + "." + fracDigits.substr(0, size_t(d)) + "27"), "plain");
            }
        }
    }
    return out;
}

TEST(Rounding, RuleHoldsAtEveryMagnitudeInCppAndSql)
{
    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    kav::Db& db = prog.db();
    int sqlSums = 0;
    for (const Case& c : tableCases()) {
        const double want = rule(c.v, c.d);
        ASSERT_EQ(kav::roundTo(c.v, c.d), want) << c.what << " at " << c.d;
        ASSERT_EQ(kav::roundHalfAway(c.v, c.d), halfAway(c.v, c.d)) << c.what << " at " << c.d;
        // The result prints as the rounded text.
        ASSERT_EQ(kav::numberText(kav::roundTo(c.v, c.d)).toStdString(), ruleDec(c.v, c.d).text()) << c.what;
        // Given as text: a bound number would already be the numeric(28,8) value.
        const QString v = kav::numberText(c.v), nudged = kav::numberText(c.v + 0.000000001);
        const kav::Rows r = db.rows("select roundto(?,?), round(?,?), round(?,?)", { v, c.d, v, c.d, nudged, c.d });
        ASSERT_EQ(r.raw(0, 0).toDouble(), want) << c.what << " at " << c.d;
        ASSERT_EQ(r.raw(0, 1).toDouble(), halfAway(c.v, c.d)) << c.what << " at " << c.d;
        // round(x + 0.000000001) in SQL adds in binary first; where that sum
        // is exactly the decimal sum, and x an amount of 8 decimals already,
        // it gives the rule's result.
        if (Dec::of(c.v + 0.000000001).text() == Dec::of(c.v).plus(kNudge).text()
            && (c.d >= 8 || Dec::of(c.v).rounded(8).text() == Dec::of(c.v).text())) {
            ++sqlSums;
            ASSERT_EQ(r.raw(0, 2).toDouble(), want) << c.what << " at " << c.d;
        }
    }
    EXPECT_GT(sqlSums, 250);
}

TEST(Rounding, NamedValues)
{
    struct Named {
        double v;
        int d;
        const char* text;
    };
    const Named cases[] = {
        { 12.345, 2, "12.35" }, { -12.345, 2, "-12.34" },
        { 2.675, 2, "2.68" }, // 2.67499999999999982236431605997495353221893310546875 in binary
        { -1234567.125, 2, "-1234567.12" }, { -4130106.205, 2, "-4130106.2" }, { -1000000.5, 0, "-1000000" },
        { 1000000.5, 0, "1000001" }, { -976868258.13149, 8, "-976868258.13149" }, { -0.001, 2, "0" },
        { -0.005, 2, "0" }, { 0.005, 2, "0.01" }, { 123456789012345.5, 0, "123456789012346" },
        { -123456789012345.5, 0, "-123456789012345" },
        // A sum carrying a binary remainder rounds as the amount it stands for.
        { 3331986.4 + 28473908.65, 1, "31805895.1" }, // 31805895.049999997 in binary
        { 10.10 + 20.20 - 30.30, 2, "0" }, { 0.1 + 0.2 - 0.3, 8, "0" }, { 0.1 + 0.2 - 0.3 + 0.005, 2, "0.01" },
        { -0.000000004, 2, "0" }, { 1.234999996, 2, "1.24" }, // the amount 1.235
        { 1.234999994, 2, "1.23" }, // the amount 1.23499999
    };
    for (const Named& c : cases)
        EXPECT_EQ(kav::numberText(kav::roundTo(c.v, c.d)), QString::fromLatin1(c.text)) << c.v << " at " << c.d;
}

TEST(Rounding, ComputedValuesRoundAsTheyStand)
{
    // A product or quotient is no amount: it is not taken to 8 decimals first,
    // where this one would stand on a half and lose it to the nudge.
    EXPECT_EQ(kav::numberText(kav::roundComputed(182.82 / 8.44 * -8.4, 6)), QStringLiteral("-181.953555"));
    EXPECT_EQ(kav::numberText(kav::roundComputed(12.345, 2)), QStringLiteral("12.35"));
    EXPECT_EQ(kav::numberText(kav::roundComputed(-12.345, 2)), QStringLiteral("-12.34"));
}

TEST(Rounding, AgreesWithTheRuleOnRandomValues)
{
    std::mt19937_64 rnd(7);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 40000; ++i) {
        const int d = int(rnd() % 9);
        double v = any(rnd);
        if (i % 2) // a value written with one decimal more than kept, ending in 5: a half
            v = Dec::parse(Dec::of(v).rounded(d).text())
                    .plus(Dec::parse(std::string(v < 0 ? "-" : "") + "0." + std::string(size_t(d), '0') + "5"))
                    .value();
        ASSERT_EQ(kav::roundTo(v, d), rule(v, d)) << v << " at " << d;
        ASSERT_EQ(kav::roundHalfAway(v, d), halfAway(v, d)) << v << " at " << d;
    }
}

// The quick numeric8 gives the very double the full rule gives, and the
// exact decimal rule agrees: halves at the 8th decimal, negatives, values of
// 15 to 17 significant digits at every magnitude, and the edges where the
// quick test hands over.
TEST(Rounding, QuickStoredFormIsTheFullRule)
{
    std::vector<double> values { 0.0, -0.0, 1e-300, -1e-300, 5e-9, -5e-9, 4.9999999999e-9, 0.000000015,
        -0.000000015, 0.1 + 0.2, 60 - 59.99, 45035996.27370496, 45035996.27370497, -45035996.27370496,
        90071992.54740992, 1e20, -1e20, 9007199254740992.0, std::nan(""), INFINITY, -INFINITY,
        1234567.123456785, -1234567.123456785, 0.123456785, 99999999.999999995 };
    std::mt19937_64 rnd(62);
    for (int i = 0; i < 200000; ++i) {
        const int digits = 15 + int(rnd() % 3); // 15, 16 or 17 significant digits
        const int exponent = int(rnd() % 26) - 12; // 1e-12 .. 1e13
        std::string text = std::to_string(rnd() % 9 + 1);
        for (int k = 1; k < digits; ++k)
            text += char('0' + rnd() % 10);
        text += "e" + std::to_string(exponent - digits + 1);
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        if (i % 2)
            v = -v;
        values.push_back(v);
        if (i % 3 == 0) // a half at the 8th decimal
            values.push_back(Dec::parse(Dec::of(v).rounded(8).text())
                                 .plus(Dec::parse(std::string(v < 0 ? "-" : "") + "0.000000005"))
                                 .value());
        if (i % 5 == 0) // an amount already in the stored form, and its neighbours
            values.push_back(std::round(v * 1e8) / 1e8);
        if (i % 7 == 0) {
            values.push_back(std::nextafter(values.back(), INFINITY));
            values.push_back(std::nextafter(values.back(), -INFINITY));
        }
    }
    for (const double v : values) {
        const double quick = kav::numeric8(v), full = kav::roundHalfAway(v, 8);
        if (std::isnan(v)) {
            ASSERT_TRUE(std::isnan(quick));
            continue;
        }
        ASSERT_EQ(std::signbit(quick), std::signbit(full)) << v;
        ASSERT_EQ(quick, full) << v;
        if (std::isfinite(v) && std::fabs(v) < 1e15) {
            ASSERT_EQ(quick, halfAway(v, 8)) << v;
        }
    }
}

TEST(Rounding, StoredAmountsKeepEightDecimals)
{
    EXPECT_EQ(kav::numeric8(0.009999999999999912), 0.01);
    EXPECT_EQ(kav::numeric8(8.2e-17), 0.0);
    EXPECT_EQ(kav::numeric8(-8.2e-17), 0.0);
    EXPECT_EQ(kav::numeric8(0.1 + 0.2), 0.3);
    EXPECT_EQ(kav::numeric8(1.000000005), 1.00000001);
    EXPECT_EQ(kav::numeric8(-1.000000005), -1.00000001);
    EXPECT_EQ(kav::numeric8(1234567.12345678), 1234567.12345678);
    EXPECT_TRUE(kav::sameAmount(60 - 59.99, 0.01));
    EXPECT_FALSE(kav::sameAmount(0.01, 0.01000001));

    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    EXPECT_EQ(prog.db().value("select numeric8(60-59.99)"), "0.01");
    EXPECT_EQ(prog.db().value("select numeric8(null)"), "");
}

} // namespace
