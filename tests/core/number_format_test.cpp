/*
 * Checks how numbers become text, in two stages. The set...Format routines turn the decimal
 * settings and currency symbol into a DisplayFormat, that is a pattern with optional decimal
 * places and length; formatNumber then renders a value by such a pattern. Each stage is tested
 * alone, and RoutineAndRendererAgree feeds the result of the first into the second. The last test
 * covers storedNumberText, which tidies numbers read back as text and uses no pattern.
 */
#include "core/number_format.h"
#include "core/number_text.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using kav::DisplayFormat;
using kav::NumberFormatSettings;

// The total decimals are passed as text, unlike the other two counts, because the settings hold
// them so.
NumberFormatSettings settings(int amount, int qty, const char* total = "2", const char* symbol = "￥")
{
    return { amount, qty, QString::fromUtf8(total), QString::fromUtf8(symbol) };
}

// An argument left out stays an empty optional. A comparison therefore also checks that the
// routine left that property unset, not just that the given ones are right.
DisplayFormat fmt(std::optional<QString> pattern, std::optional<int> places = {}, std::optional<int> maxLen = {},
    bool currencyEditor = false)
{
    return { pattern, places, maxLen, currencyEditor };
}

TEST(NumberFormat, AmountRoutines)
{
    const NumberFormatSettings yuan2 = settings(2, 3);
    const NumberFormatSettings blank0 = settings(0, 3, "2", "");
    // The length limit is the decimal places plus 13: 15 for two places, 13 for none, 21 for
    // eight.
    EXPECT_EQ(kav::setJeEditFormat(yuan2), fmt(QStringLiteral("￥,0.00;-￥,0.00"), 2, 15));
    // A blank symbol puts # in its place, so the pattern keeps its shape.
    EXPECT_EQ(kav::setJeEditFormat(blank0), fmt(QStringLiteral("#,0;-#,0"), 0, 13));
    EXPECT_EQ(kav::setJeColFormat(yuan2), fmt(QStringLiteral("￥,0.00;-￥,0.00"), 2, {}, true));
    // An amount cell takes the amount decimals even with whole quantities:
    // 12.34 typed into it stays 12.34.
    EXPECT_EQ(kav::setJeColFormat(settings(2, 0)), fmt(QStringLiteral("￥,0.00;-￥,0.00"), 2, {}, true));
    EXPECT_EQ(kav::setJeBandColFormat(yuan2), fmt(QStringLiteral("￥,0.00;-￥,0.00"), {}, {}, true));
    // Sums leave the currency symbol out even when one is set.
    EXPECT_EQ(kav::setJeBandSumFormat(yuan2), fmt(QStringLiteral("#,0.00;-#,0.00")));
    EXPECT_EQ(kav::setJeBandSumFormat(blank0), fmt(QStringLiteral("#,0;-#,0")));
    // The grand total takes its places from the total setting, here 4, and not from the amount
    // decimals, here 2.
    EXPECT_EQ(kav::setHjjeSumFormat(settings(2, 2, "4")), fmt(QStringLiteral("#,0.0000;-#,0.0000")));
    EXPECT_EQ(kav::setHjjeSumFormat(settings(2, 2, "0")), fmt(QStringLiteral("#,0;-#,0")));
    EXPECT_EQ(kav::setJeEditFormat(settings(8, 2, "2", "$")), fmt(QStringLiteral("$,0.00000000;-$,0.00000000"), 8, 21));
}

TEST(NumberFormat, QuantityRoutines)
{
    const NumberFormatSettings q3 = settings(2, 3);
    const NumberFormatSettings q0 = settings(2, 0);
    // The negative section has no 0 before the point, so -0.5 shows as -.500 but 0.5 as 0.500.
    const QString three = QStringLiteral("#0.000;-#.000");
    EXPECT_EQ(kav::setSlEditFormat(q3), fmt(three, 3, 16));
    EXPECT_EQ(kav::setSlEditFormat(q0), fmt(QStringLiteral("#;-#"), 0, 13));
    EXPECT_EQ(kav::setSlColFormat(q3), fmt(three, 3, {}, true));
    // With whole quantities the column and its sum use #0, which shows a zero as 0. The edit box
    // and both band formats use a bare #, which shows a zero as nothing. The routines are not
    // interchangeable.
    EXPECT_EQ(kav::setSlColFormat(q0), fmt(QStringLiteral("#0;-#0"), 0, {}, true));
    EXPECT_EQ(kav::setSlSumFormat(q3), fmt(three));
    EXPECT_EQ(kav::setSlSumFormat(q0), fmt(QStringLiteral("#0;-#0")));
    EXPECT_EQ(kav::setSlBandColFormat(q3), fmt(three, {}, {}, true));
    EXPECT_EQ(kav::setSlBandColFormat(q0), fmt(QStringLiteral("#;-#"), {}, {}, true));
    EXPECT_EQ(kav::setSlBandSumFormat(q3), fmt(three));
    EXPECT_EQ(kav::setSlBandSumFormat(q0), fmt(QStringLiteral("#;-#")));
}

TEST(NumberFormat, DecimalsOutOfRangeLeaveTheFormatUnset)
{
    // These lie just outside the accepted range of 0 to 8.
    for (int n : { -1, 9 }) {
        SCOPED_TRACE(n);
        const NumberFormatSettings s = settings(n, n);
        // Edit boxes still take their decimal places and length.
        EXPECT_EQ(kav::setJeEditFormat(s), fmt({}, n, n + 13));
        EXPECT_EQ(kav::setSlEditFormat(s), fmt({}, n, n + 13));
        // These return a wholly empty format, so even the currency editor flag that the column
        // routines normally set stays false. setHjjeSumFormat is not in the list because it reads
        // the total text, which is tried below.
        for (auto routine : { kav::setJeColFormat, kav::setJeBandColFormat, kav::setJeBandSumFormat,
                 kav::setSlColFormat, kav::setSlSumFormat, kav::setSlBandColFormat, kav::setSlBandSumFormat })
            EXPECT_EQ(routine(s), DisplayFormat());
    }
    // Total decimals count only as the texts "0" to "8".
    for (const char* total : { "9", "", "-1", "02", "2.0", " 2" })
        EXPECT_EQ(kav::setHjjeSumFormat(settings(2, 2, total)), DisplayFormat()) << total;
}

TEST(NumberFormat, RendersPatterns)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // Sections are split by semicolons: positive, negative, zero. The value is rounded before it
    // is grouped, so -999.5 without decimals becomes 1000 and then -￥1,000. If there is only one
    // section, a negative value uses it with a minus in front. 1.005 is held in binary as slightly
    // less than that, so rounding the binary value would give 1.00; the decimal form gives 1.01. A
    // comma anywhere in a section turns on grouping, and integer digits beyond the pattern are
    // still shown, as .00 does with 12.5.
    const Case cases[] = {
        // Amounts with a currency symbol: the negative section carries its own sign.
        { "￥,0.00;-￥,0.00", -1234.5, "-￥1,234.50" },
        { "￥,0.00;-￥,0.00", 1234.5, "￥1,234.50" },
        { "￥,0.00;-￥,0.00", 0, "￥0.00" },
        { "￥,0.00;-￥,0.00", 0.004, "￥0.00" },
        { "￥,0.00;-￥,0.00", -0.004, "￥0.00" }, // rounds to zero: no sign
        { "￥,0.00;-￥,0.00", 1234567890.125, "￥1,234,567,890.13" },
        { "￥,0;-￥,0", -999.5, "-￥1,000" },
        { "$,0.000;-$,0.000", -7.0005, "-$7.001" },
        // A blank currency symbol is an optional digit that shows nothing.
        { "#,0.00;-#,0.00", -1234.5, "-1,234.50" },
        { "#,0.00;-#,0.00", 1234.5, "1,234.50" },
        { "#,0.00;-#,0.00", -0.5, "-0.50" },
        { "#,0;-#,0", 12, "12" },
        { "#,0;-#,0", 123456, "123,456" },
        { "#,0;-#,0", 0, "0" },
        // Quantities: no integer digit in the negative section.
        { "#0.000;-#.000", -0.5, "-.500" },
        { "#0.000;-#.000", 0.5, "0.500" },
        { "#0.000;-#.000", -12.25, "-12.250" },
        { "#0.000;-#.000", 0, "0.000" },
        { "#0.000;-#.000", 1234, "1234.000" },
        { "#;-#", 0, "" },
        { "#;-#", 5, "5" },
        { "#;-#", -5, "-5" },
        { "#;-#", 2.5, "3" },
        { "#;-#", -2.5, "-3" },
        { "#0;-#0", 0, "0" },
        { "#0;-#0", -3, "-3" },
        // Rounding on the decimal form: halves go away from zero.
        { "0.00", 1.005, "1.01" },
        { "0.00", 2.675, "2.68" },
        { "0.00", 0.125, "0.13" },
        { "0.00", 9.995, "10.00" },
        { "0.00", 1e15, "1000000000000000.00" },
        // Optional decimals, one section with a negative value, a zero section.
        { "0.##", 1, "1" },
        { "0.##", 1.5, "1.5" },
        { "0.##", -1.456, "-1.46" },
        { "0.0#", 3, "3.0" },
        { "0.00;(0.00);零", 0, "零" },
        { "0.00;(0.00);零", -2, "(2.00)" },
        { "0.00;;\"zero\"", -2, "-2.00" }, // an empty negative section uses the first
        { "0.00;;\"zero\"", 0, "zero" },
        { "\"合计:\",0.00元", 1234, "合计:1,234.00元" },
        { "00000", 42, "00042" },
        { ".00", 12.5, "12.50" },
        { "", 12.5, "12.5" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
}

TEST(NumberFormat, RoutineAndRendererAgree)
{
    const NumberFormatSettings s = settings(2, 3, "2", "￥");
    // The negative section supplies both the minus and the symbol, so the renderer must not add a
    // second sign.
    EXPECT_EQ(kav::formatNumber(-1234.5, kav::setJeColFormat(s)), QStringLiteral("-￥1,234.50"));
    EXPECT_EQ(kav::formatNumber(-1234.5, kav::setHjjeSumFormat(s)), QStringLiteral("-1,234.50"));
    EXPECT_EQ(kav::formatNumber(-0.5, kav::setSlEditFormat(s)), QStringLiteral("-.500"));
    EXPECT_EQ(kav::formatNumber(-1234.5, kav::setJeEditFormat(settings(2, 3, "2", ""))), QStringLiteral("-1,234.50"));
    // No pattern set: the general form.
    EXPECT_EQ(kav::formatNumber(0.1 + 0.2, DisplayFormat()), QStringLiteral("0.3"));
}

// A number read back as text takes the form the program writes: at most 15
// significant digits; what is not a number stays as it is.
TEST(StoredNumberText, FifteenSignificantDigits)
{
    // 0.8699999999999999 has 16 significant digits; cut to 15 it rounds to 0.870000000000000, and
    // the trailing zeros go. 1234567.12345678 has exactly 15 and is kept, while 11.76470588235294
    // has 16 and loses its last 4.
    const struct {
        const char* read;
        const char* text;
    } cases[] = {
        { "0.8699999999999999", "0.87" },
        { "3.3000000000000003", "3.3" },
        { "-0.30000000000000004", "-0.3" },
        { "1234567.12345678", "1234567.12345678" },
        { "11.76470588235294", "11.7647058823529" },
        { "100", "100" },
        { "0", "0" },
        { "", "" },
        { "abc", "abc" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kav::storedNumberText(QString::fromUtf8(c.read)), QString::fromUtf8(c.text)) << c.read;
}

} // namespace
