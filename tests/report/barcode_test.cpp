#include "report/barcode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using kav::Barcode;

namespace {

QString bits(const std::vector<bool>& modules, size_t from, size_t count)
{
    QString s;
    for (size_t i = from; i < from + count; ++i)
        s += modules[i] ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

TEST(Barcode, Code128SymbolsAndChecksums)
{
    // Values and checks worked out by hand: set B is ASCII - 32, set C packs
    // digit pairs; check = start + sum(value * position) mod 103.
    struct Case {
        const char* text;
        std::vector<int> symbols;
    };
    const Case cases[] = {
        // All set B: 104 + 48 + 84 + 126 + 68 + 90 + 114 + 245 = 879 = 8 * 103 + 55.
        { "PJJ123C", { 104, 48, 42, 42, 17, 18, 19, 35, 55, 106 } },
        // Digits only: set C from the start; 105 + 12 + 68 + 168 + 312 + 450 = 1115 -> 85.
        { "1234567890", { 105, 12, 34, 56, 78, 90, 85, 106 } },
        // A digit run at the end switches to set C: 1602 -> 57.
        { "AB12345678", { 104, 33, 34, 99, 12, 34, 56, 78, 57, 106 } },
        // An odd run: pairs in C, the last digit in B: 569 -> 54.
        { "12345", { 105, 12, 34, 100, 21, 54, 106 } },
        // An odd run in the middle: one digit in B first, back to B after: 2366 -> 100.
        { "X1234567Y", { 104, 56, 17, 99, 23, 45, 67, 100, 57, 100, 106 } },
        // A short run stays in B: 104 + 33 + 34 + 54 = 225 -> 19.
        { "A12", { 104, 33, 17, 18, 19, 106 } },
    };
    for (const Case& c : cases) {
        const Barcode b = Barcode::code128(QString::fromLatin1(c.text));
        ASSERT_TRUE(b.isValid()) << c.text;
        EXPECT_EQ(b.symbols(), c.symbols) << c.text;
        EXPECT_EQ(b.modules().size(), 11 * (c.symbols.size() - 1) + 13) << c.text;
    }
    EXPECT_EQ(Barcode::code128Checksum({ 104, 33, 17, 18 }), (104 + 33 + 34 + 54) % 103);
}

TEST(Barcode, Code128ModulesStartWithStartAndEndWithStop)
{
    const Barcode b = Barcode::code128(QStringLiteral("Hi"));
    const auto& m = b.modules();
    EXPECT_EQ(bits(m, 0, 11), QStringLiteral("11010010000")); // start B
    EXPECT_EQ(bits(m, m.size() - 13, 13), QStringLiteral("1100011101011")); // stop
}

TEST(Barcode, Code128RefusesWhatItCannotEncode)
{
    for (const QString& s : { QString(), QStringLiteral("商品"), QStringLiteral("a\tb") })
        EXPECT_FALSE(Barcode::code128(s).isValid()) << s.toStdString();
}

TEST(Barcode, Ean13CheckDigits)
{
    struct Case {
        const char* digits;
        int check;
    };
    const Case cases[] = {
        { "400638133393", 1 },
        { "690123456789", 2 },
        { "978020137962", 4 },
        { "000000000000", 0 },
        { "123456789012", 8 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Barcode::ean13CheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
    EXPECT_EQ(Barcode::ean13CheckDigit(QStringLiteral("12345")), -1);
    EXPECT_EQ(Barcode::ean13CheckDigit(QStringLiteral("12345678901a")), -1);
}

TEST(Barcode, Ean13AddsOrChecksTheCheckDigit)
{
    EXPECT_EQ(Barcode::ean13(QStringLiteral("400638133393")).text(), QStringLiteral("4006381333931"));
    EXPECT_TRUE(Barcode::ean13(QStringLiteral("4006381333931")).isValid());
    EXPECT_FALSE(Barcode::ean13(QStringLiteral("4006381333932")).isValid());
    EXPECT_FALSE(Barcode::ean13(QStringLiteral("40063813339")).isValid());
    EXPECT_FALSE(Barcode::ean13(QStringLiteral("40063813339x")).isValid());
}

TEST(Barcode, Ean13ModulesFollowTheParityOfTheFirstDigit)
{
    // First digit 4: the left digits use sets A B A A B B.
    const Barcode b = Barcode::ean13(QStringLiteral("4006381333931"));
    const auto& m = b.modules();
    ASSERT_EQ(m.size(), 95u);
    EXPECT_EQ(bits(m, 0, 3), QStringLiteral("101"));
    EXPECT_EQ(bits(m, 3, 7), QStringLiteral("0001101")); // 0 in set A
    EXPECT_EQ(bits(m, 10, 7), QStringLiteral("0100111")); // 0 in set B
    EXPECT_EQ(bits(m, 17, 7), QStringLiteral("0101111")); // 6 in set A
    EXPECT_EQ(bits(m, 45, 5), QStringLiteral("01010"));
    EXPECT_EQ(bits(m, 50, 7), QStringLiteral("1000010")); // 3 in set C
    EXPECT_EQ(bits(m, 85, 7), QStringLiteral("1100110")); // 1 in set C
    EXPECT_EQ(bits(m, 92, 3), QStringLiteral("101"));
}

TEST(Barcode, PaintsBarsInsideItsRectangle)
{
    QImage img(400, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        Barcode::code128(QStringLiteral("ABC-123")).paint(p, QRectF(0, 0, 400, 120), false, QFont());
    }
    // Quiet zones stay white, the first bar starts after them.
    const int quiet = int(400.0 / (Barcode::code128(QStringLiteral("ABC-123")).modules().size() + 20) * 10);
    EXPECT_EQ(img.pixelColor(quiet - 2, 60), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(quiet + 1, 60), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(398, 60), QColor(Qt::white));
}

} // namespace
