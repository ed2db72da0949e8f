#include "core/text_clean.h"
#include "core/text_helpers.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

// Every character any cleaner touches, plus '*' and '#', which none touches.
const QString kAll = QStringLiteral("'?*%!#$&,()+-/@^~`\"");

TEST(TextClean, EveryReplacedCharacter)
{
    struct Case {
        const char* name;
        QString (*clean)(const QString&);
        QString expected;
    };
    const Case cases[] = {
        { "toSafeText", kav::toSafeText, QStringLiteral("‘？*％！#￥＆，（）＋－／＠～“") },
        { "toSafeName", kav::toSafeName, QStringLiteral("‘？*％！#￥＆，()+-/＠～“") },
        { "toSafeTextLite", kav::toSafeTextLite, QStringLiteral("‘？*％!#$&,()+-/@^~\"") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clean(kAll), c.expected);
        // Every occurrence is replaced, and cleaning twice changes nothing more.
        EXPECT_EQ(c.clean(kAll + kAll), c.expected + c.expected);
        EXPECT_EQ(c.clean(c.expected), c.expected);
    }
}

TEST(TextClean, DocumentedExamples)
{
    EXPECT_EQ(kav::toSafeText(QStringLiteral("O'Brien (1+1)=2?")), QStringLiteral("O‘Brien （1＋1）=2？"));
    EXPECT_EQ(kav::toSafeName(QStringLiteral("A-1 (B)")), QStringLiteral("A-1 (B)"));
    EXPECT_EQ(kav::toSafeName(QStringLiteral("50%")), QStringLiteral("50％"));
    EXPECT_EQ(
        kav::toSafeTextLite(QStringLiteral("! $ & , ( ) + - / @ ^ ~ `x")), QStringLiteral("! $ & , ( ) + - / @ ^ ~ x"));
    // Chinese text and other characters pass through untouched.
    EXPECT_EQ(kav::toSafeText(QStringLiteral("联想 ThinkPad_E14 ＃1")), QStringLiteral("联想 ThinkPad_E14 ＃1"));
    EXPECT_EQ(kav::toSafeText(QString()), QString());
}

TEST(TextHelpers, IsTrueValue)
{
    for (const char* no : { "", "0", "False" })
        EXPECT_FALSE(kav::isTrueValue(QString::fromUtf8(no))) << no;
    for (const char* yes : { "True", "1", "-1", "2", "false", "FALSE", " 0", "x" })
        EXPECT_TRUE(kav::isTrueValue(QString::fromUtf8(yes))) << yes;
}

TEST(TextHelpers, IsPriceColVisible)
{
    struct Case {
        const char* flag;
        const char* kind;
        bool cbj, xsj, visible;
    };
    const Case cases[] = {
        { "", "cj", false, true, false }, // empty flag counts as on; the right decides
        { "", "cj", true, false, true },
        { "1", "xs", true, false, false },
        { "True", "xs", false, true, true },
        { "1", "all", true, false, false },
        { "1", "all", false, true, false },
        { "1", "all", true, true, true },
        { "0", "all", true, true, false },
        { "False", "cj", true, true, false },
        { "1", "zk", false, false, true }, // other kinds depend on the flag alone
        { "0", "zk", true, true, false },
        { "false", "zk", false, false, true },
    };
    for (const Case& c : cases) {
        const kav::PriceRights rights { c.cbj, c.xsj };
        EXPECT_EQ(kav::isPriceColVisible(QString::fromUtf8(c.flag), QString::fromUtf8(c.kind), rights), c.visible)
            << c.flag << " " << c.kind << " " << c.cbj << c.xsj;
    }
}

TEST(TextHelpers, GetPosN)
{
    const QString sql = QStringLiteral("select a order by x order by y order by z");
    //                                           ^10        ^21        ^32
    struct Case {
        const char* sub;
        QString text;
        int n, pos;
    };
    const Case cases[] = {
        { "order", sql, 1, 10 },
        { "order", sql, 2, 21 },
        { "order", sql, 3, 32 },
        { "order", sql, 4, 32 }, // fewer than asked: the last one found
        { "ORDER", sql, 1, 0 }, // case matters
        { "order", QStringLiteral("none here"), 2, 0 },
        { "aa", QStringLiteral("aaaa"), 3, 3 }, // overlapping occurrences count
        { "order", sql, 0, 0 },
        { "", sql, 1, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::getPosN(QString::fromUtf8(c.sub), c.text, c.n), c.pos) << c.sub << " " << c.n;
}

TEST(TextHelpers, GetListCount)
{
    struct Case {
        const char* text;
        int count;
    };
    const Case cases[] = {
        { "", 0 },
        { "   ", 0 },
        { "100001", 1 },
        { "100001,100002", 2 },
        { "a b,c", 3 },
        { "a , b", 2 }, // blanks around a delimiter do not add items
        { "a,,b", 3 }, // an empty item between two delimiters
        { "a,", 2 }, // a trailing delimiter ends with an empty item
        { "\"a b\",c", 2 }, // quoted blanks do not split
        { "\"a\"\"b\" c", 2 },
        { " x  y ", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kav::getListCount(QString::fromUtf8(c.text)), c.count) << c.text;
}

} // namespace
