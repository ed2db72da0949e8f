#include "core/capitals.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Case {
    const char* amount;
    const char* capitals;
};

TEST(Capitals, DocumentedCases)
{
    const Case cases[] = {
        { "0", "零元整" },
        { "0.00", "零元整" },
        { "5", "伍元整" },
        { "10", "壹拾元整" },
        { "10.05", "壹拾元零伍分" },
        { "10.1", "壹拾元壹角" },
        { "100.50", "壹佰元伍角" },
        { "1001", "壹仟零壹元整" },
        { "12.345", "壹拾贰元叁角肆分" },
        { "-12.3", "负壹拾贰元叁角" },
        { "0.5", "伍角" },
        { ".5", "伍角" },
        { ".29", "贰角玖分" },
        { "0.05", "零伍分" },
        { ".05", "伍分" },
        { "100000", "壹拾万元整" },
        { "101000", "壹拾万壹仟元整" },
        { "1000005", "壹佰万零伍元整" },
        { "100010000", "壹亿零壹万元整" },
        { "1000000000", "壹拾亿元整" },
        { "123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分" },
        { "-0", "零元整" },
        { "-0.00", "零元整" },
        { "1,000", "" },
        { "abc", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::getJeDx(QString::fromUtf8(c.amount)), QString::fromUtf8(c.capitals)) << c.amount;
}

TEST(Capitals, FurtherCases)
{
    const Case cases[] = {
        { "1.", "壹元整" }, { "1.5", "壹元伍角" }, { "0012.30", "壹拾贰元叁角" }, { "20.09", "贰拾元零玖分" },
        { "1000.01", "壹仟元零壹分" }, { "10000", "壹万元整" }, { "100000000", "壹亿元整" },
        { "-5.99", "负伍元玖角玖分" }, { "0.999", "玖角玖分" }, // fen beyond are cut, not rounded
        { "-0.001", "零元整" }, { "1000000000000", "壹万亿元整" }, // the group beyond 亿
        { "1234567890123456789012345678",
            "壹仟贰佰叁拾肆亿亿亿伍仟陆佰柒拾捌万亿亿玖仟零壹拾贰亿亿叁仟肆佰伍拾陆万亿"
            "柒仟捌佰玖拾亿壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整" },
        // Only plain decimal numbers are read.
        { "12345678901234567890123456789", "" }, // more than 28 digits before the point
        { "", "" }, { "-", "" }, { ".", "" }, { "1.2.3", "" }, { "--5", "" }, { " 5", "" }, { "+5", "" }, { "1e5", "" },
        { "５", "" }, // full-width digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::getJeDx(QString::fromUtf8(c.amount)), QString::fromUtf8(c.capitals)) << c.amount;
}

TEST(Capitals, OneDecimalAfterLeadingZerosIsJiao)
{
    // A long text whose point follows only zeros still reads its single
    // decimal as jiao, as the short form ".5" does.
    EXPECT_EQ(kav::getJeDx(QStringLiteral("00.5")), QStringLiteral("伍角"));
    EXPECT_EQ(kav::getJeDx(QStringLiteral("000.5")), QStringLiteral("伍角"));
    EXPECT_EQ(kav::getJeDx(QStringLiteral("0.50")), QStringLiteral("伍角"));
}

// Amounts a slip computed in doubles (sums of up to four amounts of two
// decimals) read as the exact fen written "#.00": two decimals, nothing
// before the point below one, a minus for a negative amount.
TEST(Capitals, GeneratedComputedAmountsReadAsTheirFenWithTwoDecimals)
{
    std::mt19937_64 rng { 20261216 };
    for (int i = 0; i < 3000; ++i) {
        long long fen = 0;
        double sum = 0;
        const int parts = 1 + int(rng() % 4);
        for (int k = 0; k < parts; ++k) {
            const long long scale = (rng() % 3 == 0) ? 100 : (rng() % 2 == 0 ? 100000 : 100000000);
            long long f = (long long)(rng() % std::uint64_t(scale)) * (rng() % 5 == 0 ? -1 : 1);
            fen += f;
            sum += double(f) / 100;
        }
        const long long whole = (fen < 0 ? -fen : fen) / 100;
        const long long cents = (fen < 0 ? -fen : fen) % 100;
        const QString text = QString(fen < 0 ? QStringLiteral("-") : QString())
            + (whole > 0 ? QString::number(whole) : QString()) + QLatin1Char('.')
            + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(kav::getJeDxOfAmount(sum), kav::getJeDx(text)) << text.toStdString() << " computed as " << sum;
    }
}

} // namespace
