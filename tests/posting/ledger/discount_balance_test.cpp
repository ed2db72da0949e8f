#include "posting/ledger/discount_balance.h"
#include "posting_fixture.h"

#include <vector>

namespace {

class DiscountBalanceTest : public kavtest::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        db().exec("insert into qmv_jhd (gl_djh,j_yfje,j_sfje) values ('CJ1',100,95)");
        db().exec("insert into qmv_lsxsd (gl_djh,ls_yfje,ls_sfje) values ('XS1',100,95)");
    }
    void purchaseLine(double sl, double zje, double tax = 0)
    {
        db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_zje,jh_tax,jh_taxdj,jh_dj,jh_je,jh_taxje) "
                  "values ('CJ1','G',?,?,?,0,0,0,0)",
            { sl, zje, tax });
    }
    void salesLine(double sl, double zje, const QString& gift = QString())
    {
        db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_zje,ls_dzl,ls_tax,t_zp) values ('XS1','G',?,?,1,0,?)",
            { sl, zje, gift });
    }
    QStringList purchaseTotals()
    {
        QStringList out;
        const kav::Rows r = db().rows("select jh_zje from qmv_jhsp where gl_djh='CJ1' order by id");
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, 0);
        return out;
    }
    QString header() { return text("select j_yfje||'/'||j_sfje from qmv_jhd where gl_djh='CJ1'"); }
};

TEST_F(DiscountBalanceTest, PseudoGoodsLineTakesTheDifferenceAndIsUpdatedLater)
{
    purchaseLine(10, 100);
    auto res = kav::balanceCgjhCe(s(), "CJ1", 95, 100);
    EXPECT_TRUE(res.settledAsTyped);
    const kav::Rows r = db().rows("select jh_zje,jh_je,jh_sl,jh_dzl,a_name from qmv_jhsp where g_sn='00000000'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "jh_zje"), "-5");
    EXPECT_EQ(r.text(0, "jh_je"), "-5");
    EXPECT_EQ(r.text(0, "jh_sl"), "0");
    EXPECT_EQ(r.text(0, "jh_dzl"), "1");
    EXPECT_EQ(r.text(0, "a_name"), "admin");
    EXPECT_EQ(header(), "100.0/95.0"); // the header is left as the form saved it

    kav::balanceCgjhCe(s(), "CJ1", 97, 100);
    EXPECT_EQ(text("select count(*) from qmv_jhsp where g_sn='00000000'"), "1");
    EXPECT_EQ(text("select jh_zje from qmv_jhsp where g_sn='00000000'"), "-3");
}

TEST_F(DiscountBalanceTest, SalesPseudoLineNamesTheDefaultSupplier)
{
    db().exec("update qmv_ghsxx set ghs_default=0");
    db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) values ('100002','首选',1,0)");
    salesLine(1, 100);
    kav::balanceSpxsCe(s(), "XS1", 97.3, 100);
    EXPECT_EQ(text("select ls_zje||'/'||ls_je||'/'||ghs_sn||'/'||g_zhxs from qmv_lsxssp where g_sn='00000000'"),
        "-2.7/-2.7/100002/1.0");
}

TEST_F(DiscountBalanceTest, SpreadingTakesEqualSharesAndRecomputesPrices)
{
    setting("cs_xsjgts", "0");
    purchaseLine(6, 60);
    purchaseLine(4, 40, 13);
    auto res = kav::balanceCgjhCe(s(), "CJ1", 95, 100);
    EXPECT_TRUE(res.settledAsTyped);
    EXPECT_EQ(purchaseTotals(), QStringList({ "57.5", "37.5" }));
    EXPECT_EQ(header(), "95.0/95.0");
    const kav::Rows r = db().rows("select jh_taxdj,jh_dj,jh_je,jh_taxje from qmv_jhsp order by id");
    EXPECT_EQ(r.text(0, "jh_taxdj"), "9.58"); // 57.5 / 6
    EXPECT_EQ(r.text(0, "jh_dj"), "9.58");
    EXPECT_NEAR(r.number(0, "jh_je"), 57.48, 1e-9);
    EXPECT_NEAR(r.number(0, "jh_taxje"), 0.02, 1e-9);
    EXPECT_EQ(r.text(1, "jh_taxdj"), "9.38"); // 37.5 / 4
    EXPECT_EQ(r.text(1, "jh_dj"), "8.3"); // 9.38 / 1.13
    EXPECT_NEAR(r.number(1, "jh_je"), 33.2, 1e-9);
}

TEST_F(DiscountBalanceTest, NothingHappensForADifferenceBelowAMillionth)
{
    setting("cs_xsjgts", "0");
    purchaseLine(1, 100);
    auto res = kav::balanceCgjhCe(s(), "CJ1", 99.9999999, 100);
    EXPECT_FALSE(res.changed);
    EXPECT_EQ(purchaseTotals(), QStringList({ "100" }));
    EXPECT_EQ(header(), "100.0/95.0");
}

TEST_F(DiscountBalanceTest, PaidAboveDueSetsBothHeaderAmountsToTheDue)
{
    setting("cs_xsjgts", "0");
    purchaseLine(1, 100);
    auto res = kav::balanceCgjhCe(s(), "CJ1", 120, 100);
    EXPECT_TRUE(res.settledAsTyped); // nothing to refuse: the document settles at its due
    EXPECT_EQ(res.settledAmount, 100);
    EXPECT_EQ(purchaseTotals(), QStringList({ "100" }));
    EXPECT_EQ(header(), "100.0/100.0");
}

TEST_F(DiscountBalanceTest, GiftLinesKeepTheirAmounts)
{
    setting("cs_xsjgts", "0");
    salesLine(1, 60);
    salesLine(1, 40);
    salesLine(1, 0, "赠品");
    auto res = kav::balanceSpxsCe(s(), "XS1", 90, 100);
    EXPECT_TRUE(res.settledAsTyped);
    EXPECT_EQ(
        text("select group_concat(ls_zje,'/') from (select ls_zje from qmv_lsxssp order by id) as l"), "55.0/35.0/0.0");
    EXPECT_EQ(text("select ls_yfje||'/'||ls_sfje from qmv_lsxsd"), "90.0/90.0");
}

// Differences that equal shares cannot place: the spreading ends, the remainder
// goes onto the largest line that can take it, and what cannot be placed is
// reported instead of settled silently.
struct SpreadCase {
    const char* name;
    std::vector<double> lines;
    double paid;
    std::vector<double> after;
    bool settled;
    const char* header;
    int decimals = 2; // amount decimals
};

class SpreadEndsTest : public DiscountBalanceTest, public ::testing::WithParamInterface<SpreadCase> { };

TEST_P(SpreadEndsTest, EndsAndReports)
{
    const SpreadCase& c = GetParam();
    setting("cs_xsjgts", "0");
    setting("cs_xsws", QString::number(c.decimals));
    double due = 0;
    for (double z : c.lines) {
        purchaseLine(1, z);
        due += z;
    }
    const auto res = kav::balanceCgjhCe(s(), "CJ1", c.paid, due);
    const QStringList totals = purchaseTotals();
    ASSERT_EQ(totals.size(), int(c.after.size()));
    for (int i = 0; i < totals.size(); ++i)
        EXPECT_EQ(totals[i].toDouble(), c.after[size_t(i)]) << i; // exact, as numeric(28,8) columns hold them
    EXPECT_EQ(res.settledAsTyped, c.settled);
    EXPECT_EQ(header(), c.header);
}

INSTANTIATE_TEST_SUITE_P(DiscountBalance, SpreadEndsTest,
    ::testing::Values(
        // a cent over three lines rounds to a share of 0 at 2 decimals
        SpreadCase { "ShareRoundsToZero", { 10, 10, 10 }, 29.99, { 9.99, 10, 10 }, true, "29.99/29.99" },
        // the small line joins in once the share is small enough; the last pass
        // goes a cent below the amount paid, which goes back onto the largest
        // line: the header holds the payment made
        SpreadCase { "SharesShrinkUntilBothLinesTakeThem", { 100, 1 }, 41, { 40.94, 0.06 }, true, "41.0/41.0" },
        // nothing can take a negative payment: the lines stay and the caller is told
        SpreadCase { "NoLineCanAbsorb", { 10, 10 }, -5, { 10, 10 }, false, "20.0/20.0" },
        // halving shares down to a cent: the columns reach 0 exactly, without
        // binary remainders that would keep a line from taking the last cent
        SpreadCase { "LinesSettleToZero", { 60, 40 }, 0, { 0, 0 }, true, "0.0/0.0" },
        // the last cent lands where exact decimal columns put it
        SpreadCase {
            "CentLandsOnTheExactLine", { 3.15, 8.4, 1594 }, 1520.59, { 0, 0, 1520.59 }, true, "1520.59/1520.59" },
        // a difference of exactly 0.001 as the amounts stand is not spread,
        // though 1.0 - 0.999 is a little more in binary
        SpreadCase { "DifferenceOfAThousandthIsNotSpread", { 0.4, 0.6 }, 0.999, { 0.4, 0.6 }, true, "1.0/1.0", 4 }),
    [](const auto& info) { return std::string(info.param.name); });

// The due the forms pass may differ from what the lines add up to: rounded
// to the total decimals, or without the pseudo-goods line. Every pass spreads
// what the lines still hold above the amount paid, and the header takes the
// lines' total, on a receipt as on a sales bill.
TEST_F(DiscountBalanceTest, EveryPassSpreadsWhatTheLinesStillHoldAboveThePaidAmount)
{
    struct Case {
        const char* name;
        double pseudo; // amount of a pseudo-goods line, 0 for none
        double paid;
        double settled; // header due and paid, and the lines' total
        double small, large; // the 24 lines of 1.22 and the one of 1.46 afterwards
    };
    const Case cases[] = {
        // 24 x 1.22 + 1.46 = 30.74, due 30.7 at one total decimal: a share of
        // 0.1 / 25 rounds to nothing, but the lines still hold 0.14 above
        // 30.6; a cent from each leaves them at 30.49, and the 0.11 taken
        // beyond the amount paid goes back onto the largest line
        { "RoundedDue", 0, 30.6, 30.6, 1.21, 1.56 },
        // with a pseudo-goods line of -10 the lines hold 20.74: already below
        // the 30.64 paid, nothing is spread
        { "PseudoGoodsLine", -10, 30.64, 20.74, 1.22, 1.46 },
        // 30.74 down to 30.69: no share of 0.01 / 25 nor of 0.05 / 25 is a
        // cent, so the 0.05 the lines hold above the amount paid goes onto
        // the largest line
        { "RemainderFromTheLinesTotal", 0, 30.69, 30.69, 1.22, 1.41 },
    };
    setting("cs_xsjgts", "0");
    for (const bool sales : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sales ? "sales " : "purchase ") + c.name);
            const QString lines = sales ? "qmv_lsxssp" : "qmv_jhsp", p = sales ? "ls_" : "jh_";
            const QString header = sales ? "qmv_lsxsd" : "qmv_jhd", h = sales ? "ls_" : "j_";
            const QString djh = sales ? "XS1" : "CJ1";
            db().exec(QStringLiteral("delete from %1").arg(lines));
            for (int i = 0; i < 25; ++i)
                sales ? salesLine(1, i < 24 ? 1.22 : 1.46) : purchaseLine(1, i < 24 ? 1.22 : 1.46);
            if (c.pseudo != 0)
                db().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,%2sl,%2zje,%2je,%2dzl,%2tax) "
                                         "values (?,'00000000',0,?,?,1,0)")
                              .arg(lines, p),
                    { djh, c.pseudo, c.pseudo });
            const auto res
                = sales ? kav::balanceSpxsCe(s(), djh, c.paid, 30.7) : kav::balanceCgjhCe(s(), djh, c.paid, 30.7);
            EXPECT_TRUE(res.settledAsTyped);
            EXPECT_EQ(res.settledAmount, c.settled);
            EXPECT_EQ(text(QStringLiteral("select %1yfje from %2").arg(h, header)).toDouble(), c.settled);
            EXPECT_EQ(text(QStringLiteral("select %1sfje from %2").arg(h, header)).toDouble(), c.settled);
            EXPECT_EQ(text(QStringLiteral("select numeric8(sum(%1zje)) from %2").arg(p, lines)).toDouble(), c.settled);
            EXPECT_EQ(text(QStringLiteral("select min(%1zje) from %2 where %1sl>0").arg(p, lines)).toDouble(),
                std::min(c.small, c.large));
            EXPECT_EQ(text(QStringLiteral("select max(%1zje) from %2 where %1sl>0").arg(p, lines)).toDouble(),
                std::max(c.small, c.large));
            EXPECT_EQ(text(QStringLiteral("select count(distinct %1zje) from %2 where %1sl>0").arg(p, lines)),
                c.small == c.large ? "1" : "2");
        }
    }
}

TEST_F(DiscountBalanceTest, DocumentWithoutLinesToSpreadOverIsLeftAsSaved)
{
    setting("cs_xsjgts", "0");
    auto res = kav::balanceCgjhCe(s(), "CJ1", 95, 100);
    EXPECT_FALSE(res.changed);
    EXPECT_TRUE(res.settledAsTyped);
    EXPECT_EQ(header(), "100.0/95.0");
}

} // namespace
