// Checks over the program's own sources that keep kinds of fault out of
// every window at once. Each scan is first shown to find its fault in planted
// snippets, then run over the shipped sources.

#include "source_scan.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kProgramFolders = { "src", "tools", "bench" };

struct Planted {
    const char* snippet;
    size_t findings;
};

TEST(SourceChecks, Latin1ScanFindsEveryConversionOfNonAsciiText)
{
    const Planted cases[] = {
        { R"(q += QLatin1String(" and t_zp<>'赠品'");)", 1 },
        { R"(const char* const gift = " and t_zp<>'赠品'"; q += QLatin1String(gift);)", 1 },
        { R"(return QString::fromLatin1(kAllWarehouses);)", 1 },
        { R"(QChar c = QChar::fromLatin1(letter);)", 1 },
        { R"(x == "所有仓库"_L1)", 1 },
        { R"(QLatin1StringView v("全部客户");)", 1 },
        { R"(QLatin1String v{"\xe5\x85\xa8"};)", 1 },
        { R"(QLatin1String v(name);)", 1 },
        { R"(QLatin1String("a" "全部"))", 1 },
        { R"(QLatin1String(u8"abc"))", 1 },
        { R"(s += QLatin1Char(c);)", 1 },
        // ASCII literals, a parameter of the type, comments and plain literals pass.
        { R"(q += QLatin1String(" and g_sn=?") + QLatin1Char(',') + "abc"_L1;)", 0 },
        { R"(QString attr(const QXmlStreamReader& x, QLatin1String name);)", 0 },
        { R"(// QLatin1String(gift) is what broke the gift condition
             /* QString::fromLatin1(p) */ auto s = QStringLiteral("赠品");)",
            0 },
        { R"(QLatin1String("tab\there\x7f"))", 0 },
        { "QString::fromUtf8(kGift) + QLatin1String(\"\\\"\")", 0 },
    };
    for (const Planted& c : cases) {
        const auto found = kavtest::scanLatin1("planted.cpp", c.snippet);
        EXPECT_EQ(found.size(), c.findings) << c.snippet << "\n" << kavtest::describe(found);
    }
}

TEST(SourceChecks, NoLatin1ConversionOfAnythingButAsciiLiterals)
{
    std::vector<kavtest::SourceFinding> found;
    size_t files = 0;
    for (const auto& [file, text] : kavtest::programSources(kProgramFolders)) {
        ++files;
        const auto f = kavtest::scanLatin1(file, text);
        found.insert(found.end(), f.begin(), f.end());
    }
    EXPECT_GT(files, 300u);
    EXPECT_TRUE(found.empty()) << "Text is UTF-8: convert it with QString::fromUtf8 or hold it as QString "
                                  "(QStringLiteral); Latin-1 only for ASCII literals.\n"
                               << kavtest::describe(found);
}

} // namespace
