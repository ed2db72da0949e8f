#include "core/pinyin.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

TEST(Pinyin, ShortCodes)
{
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        { "内存128G", "NC128G" }, // two characters and what follows
        { "中", "Z" },
        { "行", "X" }, // the usual reading of a character with several
        { "银行", "YX" },
        { "金士顿ddr4", "JSDDDR4" }, // lower-case Latin letters come out upper case
        { "联想 (E14)-黑色, 2个", "LX (E14)-HS, 2G" }, // blanks and punctuation stay
        { "一", "Y" }, // first character of the table
        { "龥", "Y" }, // last character of the table (U+9FA5)
        { "ÄéＡａ①", "ÄéＡａ①" }, // other letters and symbols stay as they are
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::getJm(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(Pinyin, CharactersOutsideTheTableStay)
{
    // U+9FA6 lies just past the table; a character of the extension A block
    // and one beyond the basic plane (a surrogate pair) pass through as well.
    const QString outside = QString(QChar(0x9FA6)) + QChar(0x3400) + QString::fromUcs4(U"\U00020000");
    EXPECT_EQ(kav::getJm(outside), outside);
    // A character of the table that has no Mandarin reading keeps its place.
    EXPECT_EQ(kav::getJm(QStringLiteral("桛a")), QStringLiteral("桛A"));
}

TEST(Pinyin, TableHoldsAllReadings)
{
    EXPECT_EQ(kav::pinyinInitials(u'行'), QStringLiteral("xh"));
    EXPECT_EQ(kav::pinyinInitials(u'重'), QStringLiteral("zct"));
    EXPECT_EQ(kav::pinyinInitials(u'存'), QStringLiteral("c"));
    EXPECT_EQ(kav::pinyinInitials(u'a'), QString());
    EXPECT_EQ(kav::pinyinInitials(QChar(0x9FA6)), QString());
    // Every character of the range but a handful has a reading.
    int without = 0;
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u)
        without += kav::pinyinInitials(QChar(u)).isEmpty() ? 1 : 0;
    EXPECT_LT(without, 10);
}

} // namespace
