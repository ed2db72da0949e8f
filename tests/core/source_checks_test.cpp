// Checks over the program's own sources that keep two kinds of fault out of
// every window at once: Chinese text through a Latin-1 conversion, and sums
// of money compared as raw doubles in SQL. Each scan is first shown to find
// its fault in planted snippets, then run over the shipped sources.

#include "source_scan.h"
#include "temp_program.h"

#include "core/db/db.h"
#include "core/rounding.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The folders the scans read. The tests are not among them, so the snippets planted below never
// count as findings in the program.
const std::vector<std::string> kProgramFolders = { "src", "tools", "bench" };

// A piece of source text and the exact number of findings a scan must report in it. Zero marks a
// look-alike that has to pass, so the tables catch a scan that is too eager as well as one that
// misses.
struct Planted {
    const char* snippet;
    size_t findings;
};

TEST(SourceChecks, Latin1ScanFindsEveryConversionOfNonAsciiText)
{
    // The snippets are raw strings, so the scan gets quotes and escapes just as a source file
    // would hold them. An escape above \x7f counts as non-ASCII while \x7f itself passes, and
    // adjacent literals are judged together, so "a" "全部" is found. An argument that is not a plain
    // literal, such as name or letter, counts whatever it may hold.
    const Planted cases[] = {
        { R"s(q += QLatin1String(" and t_zp<>'赠品'");)s", 1 },
        { R"s(const char* const gift = " and t_zp<>'赠品'"; q += QLatin1String(gift);)s", 1 },
        { R"s(return QString::fromLatin1(kAllWarehouses);)s", 1 },
        { R"s(QChar c = QChar::fromLatin1(letter);)s", 1 },
        { R"s(x == "所有仓库"_L1)s", 1 },
        { R"s(QLatin1StringView v("全部客户");)s", 1 },
        { R"s(QLatin1String v{"\xe5\x85\xa8"};)s", 1 },
        { R"s(QLatin1String v(name);)s", 1 },
        { R"s(QLatin1String("a" "全部"))s", 1 },
        { R"s(QLatin1String(u8"abc"))s", 1 },
        { R"s(s += QLatin1Char(c);)s", 1 },
        // ASCII literals, a parameter of the type, comments and plain literals pass.
        { R"s(q += QLatin1String(" and g_sn=?") + QLatin1Char(',') + "abc"_L1;)s", 0 },
        { R"s(QString attr(const QXmlStreamReader& x, QLatin1String name);)s", 0 },
        { R"s(// QLatin1String(gift) is what broke the gift condition
             /* QString::fromLatin1(p) */ auto s = QStringLiteral("赠品");)s",
            0 },
        { R"s(QLatin1String("tab\there\x7f"))s", 0 },
        { "QString::fromUtf8(kGift) + QLatin1String(\"\\\"\")", 0 },
    };
    for (const Planted& c : cases) {
        const auto found = kavtest::scanLatin1("planted.cpp", c.snippet);
        EXPECT_EQ(found.size(), c.findings) << c.snippet << "\n" << kavtest::describe(found);
    }
}

TEST(SourceChecks, NoLatin1ConversionOfAnythingButAsciiLiterals)
{
    // Findings of all files are gathered before the one check at the end, so a single failing run
    // lists every place.
    std::vector<kavtest::SourceFinding> found;
    size_t files = 0;
    for (const auto& [file, text] : kavtest::programSources(kProgramFolders)) {
        ++files;
        const auto f = kavtest::scanLatin1(file, text);
        found.insert(found.end(), f.begin(), f.end());
    }
    // A scan that read no files would also find nothing and pass. This lower bound shows that the
    // folders were really read; the later scans over the same folders do not count again and lean
    // on it.
    EXPECT_GT(files, 300u);
    EXPECT_TRUE(found.empty()) << "Text is UTF-8: convert it with QString::fromUtf8 or hold it as QString "
                                  "(QStringLiteral); Latin-1 only for ASCII literals.\n"
                               << kavtest::describe(found);
}

TEST(SourceChecks, SumScanFindsEveryRawComparisonOfASum)
{
    // A finding is counted for each compared sum, so sum(a) - sum(b) = 0 gives two. Arithmetic
    // around the sum does not hide it, and neither does an alias: in the derived table with zje
    // and x only x is compared outside, which makes one. Wrapping the sum in round, numeric8 or
    // roundto clears it, and so does a comparison that concerns another column, as in
    // g_sn<>'00000000'.
    const Planted cases[] = {
        { R"s(db.value("select count(*) from x group by g_sn having sum(kc_sl)<>0");)s", 1 },
        { R"s(db.value("select iif(sum(kc_zsl)<>0,1,0) from qmv_kcsp");)s", 1 },
        { R"s(db.value("select 1 from t having 0 < sum(je)");)s", 1 },
        { R"s(db.value("select 1 from t having sum(a) - sum(b) = 0");)s", 2 },
        { R"s(db.value("select 1 from t having -sum(a)*2>=? and 1=1");)s", 1 },
        { R"s(db.rows(QStringLiteral("select g_sn,sum(%1) as sl from %2 group by g_sn) a "
                                  "where a.sl>coalesce(b.kc_sl,0)"));)s",
            1 },
        { R"s(db.rows("select * from (select sum(a.je) as zje from t) d where 1=1 and d.zje <> 0");)s", 1 },
        { R"s(db.rows("select * from (select sum(a.je) as zje, sum(b) as x from t) d where x>0");)s", 1 },
        // Rounded sums, sums not compared and a different column of the same name pass.
        { R"s(db.value("select 1 from t group by g_sn having round(sum(kc_sl),8)<>0");)s", 0 },
        { R"s(db.value("select iif(numeric8(sum(kc_zsl))<>0,abs(roundto(sum(a)/sum(b),?)),-1) from t");)s", 0 },
        { R"s(db.value("select * from (select roundto(sum(je)-sum(x),2) as zje from t) where zje>0");)s", 0 },
        { R"s(db.value("select sum(jh_zje) as zje from t where gl_djh=? and g_sn<>'00000000'");)s", 0 },
        { R"s(db.value("select coalesce(sum(ly_zje),0) from t where gl_djh=?");)s", 0 },
        { R"s(db.value("select summary from t where summary>0");)s", 0 },
    };
    for (const Planted& c : cases) {
        const auto found = kavtest::scanRawSumComparisons("planted.cpp", c.snippet);
        EXPECT_EQ(found.size(), c.findings) << c.snippet << "\n" << kavtest::describe(found);
    }
}

TEST(SourceChecks, NoSumComparedRawInSql)
{
    std::vector<kavtest::SourceFinding> found;
    // Takes the same folders as the Latin-1 scan, SQL being recognised inside the string literals
    // of the sources.
    for (const auto& [file, text] : kavtest::programSources(kProgramFolders)) {
        const auto f = kavtest::scanRawSumComparisons(file, text);
        found.insert(found.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(found.empty()) << "A sum of amounts carries binary remainders (10.10+20.20-30.30 is not 0): "
                                  "compare round(sum(x),8) or numeric8(sum(x)), or roundto at the amount's "
                                  "decimals.\n"
                               << kavtest::describe(found);
}

TEST(SourceChecks, MoneyTextScanFindsEveryCapitalsOfARawNumberText)
{
    // What counts is the outermost form of the argument. plainNumberText(roundTo(amount, 2)) is
    // found although the number was rounded, and generalNumberText(a) + b because something is
    // added to an accepted form. QString::number passes only with an explicit format, as in (due,
    // 'f', 2). With two calls in one line each is judged alone: storedNumberText(zje) passes and
    // x.text() makes the one finding. A call without an argument is found too.
    const Planted cases[] = {
        { R"s(h.vars.set("yf", getJeDx(zje));)s", 1 },
        { R"s(vars.set("yf", getJeDx(col(p + "yfje")));)s", 1 },
        { R"s(v.set("sf", getJeDx(plainNumberText(roundTo(amount, 2))));)s", 1 },
        { R"s(v.set("sf", getJeDx(QString::number(amount)));)s", 1 },
        { R"s(v.set("sf", getJeDx(generalNumberText(a) + b));)s", 1 },
        { R"s(v.set("sf", getJeDx(db.value("select sum(je) from t")));)s", 1 },
        { R"s(v.set("sf", getJeDx());)s", 1 },
        { R"s(v.set("yf", getJeDx(storedNumberText(zje))); v.set("sf", getJeDx(x.text()));)s", 1 },
        // The program's number forms, declarations and comments pass.
        { R"s(h.vars.set("yf", getJeDx(storedNumberText(zje)));)s", 0 },
        { R"s(v.set("sf", getJeDx(sheetNumberText(amount)));)s", 0 },
        { R"s(v.set("yf", found ? getJeDx(generalNumberText(v == 0.0 ? 0.0 : -v)) : QString());)s", 0 },
        { R"s(v.set("yf", getJeDx(QString::number(due, 'f', 2)));)s", 0 },
        { R"s(v.set("yf2", getJeDx(formatNumber(je.toDouble(), QStringLiteral("#.00"))));)s", 0 },
        { R"s(QString getJeDx(const QString& amount); // getJeDx(zje) was a fen short)s", 0 },
    };
    for (const Planted& c : cases) {
        const auto found = kavtest::scanRawMoneyTexts("planted.cpp", c.snippet);
        EXPECT_EQ(found.size(), c.findings) << c.snippet << "\n" << kavtest::describe(found);
    }
}

TEST(SourceChecks, NoCapitalsOfARawNumberText)
{
    // The report engine's capitals function writes out the text its
    // template computed; the program's own figures reach it as variables.
    const std::set<std::string> allowed { "src/report/report_context.cpp" };
    std::vector<kavtest::SourceFinding> found;
    for (const auto& [file, text] : kavtest::programSources(kProgramFolders)) {
        // The exemption goes by the exact path, so a file that is moved or renamed loses it and is
        // scanned like the rest until the path here is changed.
        if (allowed.count(file))
            continue;
        const auto f = kavtest::scanRawMoneyTexts(file, text);
        found.insert(found.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(found.empty()) << "A number read back as text, or the shortest form of a computed double, carries "
                                  "binary remainders (3 x 0.29 reads 0.8699999999999999): give the capitals "
                                  "storedNumberText, generalNumberText, sheetNumberText, formatNumber or "
                                  "QString::number(x, 'f', n).\n"
                               << kavtest::describe(found);
}

TEST(SourceChecks, PrintedAmountScanFindsEveryShortestFormAndComputedText)
{
    const Planted cases[] = {
        { R"s(v.set(QStringLiteral("ljqkje"), numberText(balance.toDouble() + payable - paid));)s", 1 },
        { R"s(h.vars.set(QString::fromUtf8("xxyf"), plainNumberText(due));)s", 1 },
        { R"s(out.variables = { { QStringLiteral("ysyfje"), numberText(balance) }, { QStringLiteral("yf"), x } };)s", 1 },
        { R"s(report.setVariable(QStringLiteral("Sfje"), numberText(buffer_.total(djh_)));)s", 1 },
        { R"s(const QString z = db.value(QStringLiteral("select sum(a.db_sl*b.g_sj) from t")); h.vars.set("yf", z);)s", 1 },
        { R"s(const QString z = s.db().value("select a.sl*b.sj as je from t where id=?", { n }); v.set("x", z + "元");)s", 1 },
        { R"s(label->setText(db_.value(QStringLiteral("select sum(je) from t")));)s", 1 },
        // The program's number forms, conversions, counts and stored columns pass.
        { R"s(v.set(QStringLiteral("ljqkje"), generalNumberText(balance.toDouble() + payable - paid));)s", 0 },
        { R"s(v.set(QStringLiteral("xxyf"), col(p + "yfje")); tyfje->setText(numberText(h.due));)s", 0 },
        { R"s(const double p = num(db_.value(QStringLiteral("select sum(lr) from t where gl_djh=?"), { d }));)s", 0 },
        { R"s(const double t = db.value(QStringLiteral("select sum(ls_zje) from t")).toDouble();)s", 0 },
        { R"s(const QString z = db.value("select sum(a.sl*b.sj) from t"); v.set("yf", getJeDx(storedNumberText(z)));)s", 0 },
        { R"s(const QString avg = db.value("select iif(sum(x)<>0,sum(x*y)/sum(x),-1) from t"); if (avg == "-1") return; f(avg.toDouble());)s", 0 },
        { R"s(const int n = db.value("select count(*) from t").toInt(); const QString c = db.value("select a.* from t");)s", 0 },
        { R"s(k.stagedCopy = { { QStringLiteral("sc_flag"), QString::number(flag) } };)s", 0 },
    };
    for (const Planted& c : cases) {
        const auto found = kavtest::scanRawPrintedAmounts("planted.cpp", c.snippet);
        EXPECT_EQ(found.size(), c.findings) << c.snippet << "\n" << kavtest::describe(found);
    }
}

TEST(SourceChecks, NoPrintedAmountInARawNumberText)
{
    // No file is exempt here, unlike in the capitals scan: a new report variable in any of the
    // folders has to use one of the number forms named in the message.
    std::vector<kavtest::SourceFinding> found;
    for (const auto& [file, text] : kavtest::programSources(kProgramFolders)) {
        const auto f = kavtest::scanRawPrintedAmounts(file, text);
        found.insert(found.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(found.empty()) << "A computed amount in its shortest form, or a sum read back as text, prints its "
                                  "binary remainder (100.1 + 20.2 is 120.30000000000001): give report variables "
                                  "generalNumberText, storedNumberText or sheetNumberText, and make a sum read as "
                                  "text a number again.\n"
                               << kavtest::describe(found);
}

// Every box that takes a number is made by makeNumberBox (widgets/
// number_box.h), which gives it room for the largest value of its column:
// no other code makes a number validator and a length of its own.
TEST(SourceChecks, NumberBoxesAreMadeByTheOneHelper)
{
    // The helper's own source is the one place where a number validator may be created.
    const std::set<std::string> allowed { "src/widgets/number_box.cpp" };
    std::vector<kavtest::SourceFinding> found;
    for (const auto& [file, text] : kavtest::programSources({ "src" })) {
        if (allowed.count(file))
            continue;
        // Works on tokens rather than text, so spaces or a line break between new and the class
        // name make no difference. The loop starts at 1 because it looks back one token, and a
        // file without tokens never enters it. Only the pair counts; a mere mention of the type
        // passes.
        const auto t = kavtest::tokenizeSource(text);
        for (size_t i = 1; i < t.size(); ++i)
            if (t[i].text == "QDoubleValidator" && t[i - 1].text == "new")
                found.push_back({ file, t[i].line, "a number box of its own: use makeNumberBox" });
    }
    EXPECT_TRUE(found.empty()) << kavtest::describe(found);
}

// The two cases of money that a binary double gets wrong, compared the way
// the program compares money: rounded in C++, round(...,8) over SQL sums.
TEST(SourceChecks, MoneyComparedRoundedIsZeroToTheCent)
{
    // Three amounts that come to exactly zero in decimal, the last being the negated total of the
    // first two. The sameAmount check below relies on that order.
    struct Case {
        std::vector<double> amounts;
    };
    // In doubles neither set cancels out: 0.1 + 0.2 is 0.30000000000000004, which leaves about
    // 5.6e-17 after taking off 0.3.
    const Case cases[] = { { { 10.10, 20.20, -30.30 } }, { { 0.1, 0.2, -0.3 } } };
    kavtest::TempProgram prog;
    // A real account set is opened because numeric8's counterpart in the queries, roundto, is no
    // built-in SQL function and has to come with the program's database.
    prog.openEmptyAccountSet();
    kav::Db& db = prog.db();
    db.exec("create table money (k text, je real)");
    for (const Case& c : cases) {
        double sum = 0;
        for (double a : c.amounts)
            sum += a;
        // Guards the test itself: if the amounts added up to exactly zero, the rounded checks
        // below would prove nothing.
        EXPECT_NE(sum, 0.0); // the fault: a binary remainder
        EXPECT_EQ(kav::roundTo(sum, 2), 0.0);
        EXPECT_EQ(kav::numeric8(sum), 0.0);
        // Compares the total with the amount it should equal instead of testing a difference
        // against zero, for example 0.30000000000000004 with 0.3.
        EXPECT_TRUE(kav::sameAmount(c.amounts[0] + c.amounts[1], -c.amounts[2]));
        // The table is shared by both cases, so the rows of the first must go or they would enter
        // the sum of the second.
        db.exec("delete from money");
        for (double a : c.amounts) // as text, so the column keeps the double the sum is made of
            db.exec("insert into money values ('a', cast(? as real))", { kav::numberText(a) });
        // The having clause decides whether the single group is returned: "a" means it was kept,
        // empty text that no row came back. The unrounded sum keeps the group, and the next two
        // queries show the rounded one doing the opposite.
        EXPECT_EQ(db.value("select k from money group by k having sum(je)<>0"), "a"); // the fault
        EXPECT_EQ(db.value("select k from money group by k having round(sum(je),8)<>0"), "");
        EXPECT_EQ(db.value("select k from money group by k having round(sum(je),8)=0"), "a");
        // The remainder must vanish from the text as well: a plain 0, without a sign or trailing
        // digits.
        EXPECT_EQ(db.value("select roundto(sum(je),2) from money"), "0");
    }
}

} // namespace
