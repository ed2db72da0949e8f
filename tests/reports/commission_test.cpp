#include "report_fixture.h"

#include "core/rounding.h"
#include "reports/commission.h"
#include "reports/salesperson_stats.h"

namespace {

using kavtest::ReportTest;

// Salespeople: U1 on the sales amount at 2 %, U2 on the profit at 10 % above
// 1 per unit, U3 without a rate of his own, U4 on the sales amount at 3 %.
// Goods: G1 without a method of its own, G3 at 0.5 per piece, G4 at 5 % of
// its amount.
class CommissionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        auto user = [&](const char* sn, const char* name, int tcfs, double tc, double zdlr) {
            insert("qmv_user",
                { { "u_sn", sn }, { "u_name", name }, { "u_tcfs", tcfs }, { "u_tc", tc }, { "u_zdlr", zdlr },
                    { "u_xs", 1 }, { "u_jy", 0 } });
        };
        user("U1", "甲", 0, 2, 0);
        user("U2", "乙", 1, 10, 1);
        user("U3", "丙", 0, 0, 0);
        user("U4", "丁", 0, 3, 0);
        insert("qmv_khxx", { { "kh_sn", "K1" }, { "kh_name", "客户一" } });
        goods("G1", "商品一");
        goods("G3", "计件商品", { { "g_tclb", 1 }, { "g_tc", 0.5 } });
        goods("G4", "提成商品", { { "g_tclb", 2 }, { "g_tc", 5 } });

        const QString day = "2025-03-10 10:00";
        // U1: a bill of 100 of which 60 paid (G1 80, G4 20), and a later receipt of 30.
        bill("XS1", "U1", day, 100, 60);
        insert("qmv_lsxssp", { { "gl_djh", "XS1" }, { "g_sn", "G1" }, { "ls_zje", 80 }, { "t_zp", "" } });
        insert("qmv_lsxssp", { { "gl_djh", "XS1" }, { "g_sn", "G4" }, { "ls_zje", 20 }, { "t_zp", "" } });
        sale("XS1", "G1", "甲", 2, 40, 80, 60);
        sale("XS1", "G4", "甲", 1, 20, 20, 15);
        account("SK1", "U1", "SK", day, 0, 30);
        // U2: 3 at 10 costing 5 (above the minimum), 2 at 5.5 costing 5 (not).
        sale("XS2", "G1", "乙", 3, 10, 30, 15);
        sale("XS2", "G1", "乙", 2, 5.5, 11, 10);
        // U3: 4 pieces of G3, and a paid bill that earns nothing on his rate.
        sale("XS3", "G3", "丙", 4, 10, 40, 20);
        bill("XS3", "U3", day, 50, 50);
        // U4: a bill paid in full.
        bill("XS4", "U4", day, 40, 40);
    }

    void bill(const QString& djh, const QString& user, const QString& date, double due, double paid)
    {
        insert("qmv_lsxsd",
            { { "gl_djh", djh }, { "kh_sn", "K1" }, { "ck_sn", "100001" }, { "u_sn", user }, { "ls_xsrq", date },
                { "ls_yfje", due }, { "ls_sfje", paid }, { "ls_status", 1 } });
        account(djh, user, "XS", date, due, paid);
    }
    void account(
        const QString& djh, const QString& user, const QString& kind, const QString& date, double due, double paid)
    {
        insert("qmv_ysyfk",
            { { "gl_djh", djh }, { "k_type", "kh" }, { "k_djlx", kind }, { "k_rq", date }, { "k_yfje", due },
                { "k_sfje", paid }, { "u_sn", user }, { "k_ghskh", "K1" } });
    }
    void sale(const QString& djh, const QString& g, const QString& who, double sl, double dj, double zje, double zcb)
    {
        insert("qmv_goodslist",
            { { "gl_flag", "xs" }, { "gl_djh", djh }, { "gl_kdrq", "2025-03-10 10:00" }, { "g_sn", g }, { "g_name", g },
                { "ck_sn", "100001" }, { "gl_sl", sl }, { "gl_dj", dj }, { "gl_dzl", 1 }, { "gl_cbj", zcb / sl },
                { "gl_zcb", zcb }, { "gl_zje", zje }, { "gl_je", zje }, { "gl_lr", zje - zcb }, { "u_name", who },
                { "ghs_sn", "K1" }, { "ghs_name", "客户一" } });
    }

    kav::CommissionFilter march(kav::CommissionKind k = kav::CommissionKind::All)
    {
        kav::CommissionFilter f;
        f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
        f.kind = k;
        return f;
    }

    // "salesperson|kind|sales|commissionable|profit|comm. profit|pieces|commission|minimum|rate"
    QStringList summaryRows(const kav::CommissionFilter& f)
    {
        kav::Commission c(s());
        const kav::SqlQuery q = c.summary(f);
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList v { r.text(i, "g_sn"), r.text(i, "hz_flag") };
            for (const char* col :
                { "hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje", "hz_glkc", "hz_glkczje" })
                v << kav::numberText(kav::roundTo(r.number(i, col), 4));
            out << v.join('|');
        }
        return out;
    }
};

TEST_F(CommissionTest, TheSummaryGivesEachSalespersonHisRows)
{
    EXPECT_EQ(summaryRows(march()),
        QStringList({
            // Paid 60 + 30, the 20 of G4 taken out: 80 billed, 70 paid, 1.4 commission.
            "U1|1001|80|70|0|0|0|1.4|0|2",
            // What was billed and not paid: -10 at 2 %.
            "U1|1002|0|-10|0|0|0|-0.2|0|2",
            // G4's own method: 5 % of 20.
            "U1|4001|20|20|0|0|0|1|0|0",
            // Only the row above the minimum: (10 - 5 - 1) x 3 = 12 at 10 %, its profit 15.
            "U2|2001|0|0|15|12|0|1.2|1|10",
            // No rate of his own: only the per-piece goods.
            "U3|3001|0|0|0|0|4|2|0|0",
            // All paid: no '1002' row.
            "U4|1001|40|40|0|0|0|1.2|0|3",
        }));
    // The intermediate rows are gone.
    EXPECT_EQ(db().value("select count(*) from qmv_qmvhz where hz_flag in ('101','201')"), "0");
}

// Only a bill line marked '赠品' stays out of the amount taken off for the
// goods with their own method. The sales bill marks a gift line "(赠品)":
// such a line comes off the sales amount like any other (20 + 10 of G4: 70
// billed, 60 paid, 1.2 commission), gift option or not.
TEST_F(CommissionTest, OnlyALineMarkedGiftStaysInTheSalesAmount)
{
    struct Case {
        const char* mark;
        QStringList rows;
    };
    const Case cases[] = {
        { "(赠品)", { "U1|1001|70|60|0|0|0|1.2|0|2", "U1|1002|0|-10|0|0|0|-0.2|0|2" } },
        { "赠品", { "U1|1001|80|70|0|0|0|1.4|0|2", "U1|1002|0|-10|0|0|0|-0.2|0|2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        db().exec("delete from qmv_lsxssp where t_zp<>''");
        insert("qmv_lsxssp", { { "gl_djh", "XS1" }, { "g_sn", "G4" }, { "ls_zje", 10 }, { "t_zp", c.mark } });
        for (bool excluded : { false, true }) {
            kav::CommissionFilter f = march(kav::CommissionKind::SalesAmount);
            f.salesperson = "U1";
            f.giftsExcluded = excluded;
            EXPECT_EQ(summaryRows(f), c.rows);
        }
    }
}

TEST_F(CommissionTest, AFullyPaidSalespersonHasNoDebtRowWhateverTheBinarySums)
{
    // 0.1 + 0.2 registered and 0.3 received: paid in full.
    const QString day = "2025-03-11 10:00";
    account("YS8", "U4", "YS", day, 0.1, 0);
    account("YS9", "U4", "YS", day, 0.2, 0);
    account("SK9", "U4", "SK", day, 0, 0.3);
    kav::CommissionFilter f = march(kav::CommissionKind::SalesAmount);
    f.salesperson = "U4";
    EXPECT_EQ(summaryRows(f), QStringList({ "U4|1001|40.3|40.3|0|0|0|1.209|0|3" }));
}

TEST_F(CommissionTest, OneKindAndOneSalesperson)
{
    EXPECT_EQ(summaryRows(march(kav::CommissionKind::GoodsPieces)), QStringList({ "U3|3001|0|0|0|0|4|2|0|0" }));
    kav::CommissionFilter f = march();
    f.salesperson = "U2";
    EXPECT_EQ(summaryRows(f), QStringList({ "U2|2001|0|0|15|12|0|1.2|1|10" }));
}

TEST_F(CommissionTest, GiftsLeaveTheProfitAndPieceCommissions)
{
    db().exec("update qmv_goodslist set g_name=g_name||'(赠品)' where g_sn='G3'");
    kav::CommissionFilter f = march(kav::CommissionKind::GoodsPieces);
    f.giftsExcluded = true;
    EXPECT_TRUE(summaryRows(f).isEmpty());
}

TEST_F(CommissionTest, TheDetailListsTheRowsBehindTheCommission)
{
    kav::Commission c(s());
    const kav::SqlQuery q = c.detail(march());
    const kav::Rows r = db().rows(q.sql, q.params);
    QStringList lines;
    for (int i = 0; i < r.size(); ++i)
        lines << QString("%1|%2|%3|%4|%5")
                     .arg(r.text(i, "u_sn"), r.text(i, "dsort"), r.text(i, "gl_djh"),
                         kav::numberText(kav::roundTo(r.number(i, "gl_zje"), 4)),
                         kav::numberText(kav::roundTo(r.number(i, "tcje"), 4)));
    lines.sort();
    EXPECT_EQ(lines,
        QStringList({
            "U1|1001|SK1|30|0.6",
            "U1|1001|XS1|-20|-0.4", // G4 taken out of the salesperson's base
            "U1|1001|XS1|60|1.2",
            "U1|1002||-10|-0.2",
            "U1|4001|XS1|20|1",
            "U2|2001|XS2|30|1.2",
            "U3|3001|XS3|40|2",
            "U4|1001|XS4|40|1.2",
            "U4|1002||0|0",
        }));
}

TEST_F(CommissionTest, EveryLedgerRowOfTheDetailCarriesItsCost)
{
    // The goods taken out of the salesperson's base are ledger rows like the
    // others: their cost price and cost are shown with them.
    kav::Commission c(s());
    const kav::SqlQuery q = c.detail(march());
    const kav::Rows r = db().rows(q.sql, q.params);
    QStringList lines;
    for (int i = 0; i < r.size(); ++i)
        if (!r.text(i, "g_sn").isEmpty())
            lines << QString("%1|%2|%3|%4")
                         .arg(r.text(i, "dsort"), r.text(i, "g_sn"),
                             kav::numberText(kav::roundTo(r.number(i, "gl_cbj"), 4)),
                             kav::numberText(kav::roundTo(r.number(i, "gl_zcb"), 4)));
    lines.sort();
    EXPECT_EQ(lines, QStringList({ "1001|G4|15|15", "2001|G1|5|15", "3001|G3|5|20", "4001|G4|15|15" }));
}

TEST_F(CommissionTest, SalespersonStatisticsListBillsAndReturns)
{
    insert("qmv_xsthd",
        { { "gl_djh", "XT1" }, { "kh_sn", "K1" }, { "ck_sn", "100001" }, { "u_sn", "U1" },
            { "th_xsrq", "2025-03-12 10:00" }, { "th_yfje", -10 }, { "th_sfje", -10 }, { "th_status", 1 } });
    kav::SalespersonStats stats(s());
    kav::SalespersonFilter f;
    f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
    kav::SqlQuery q = stats.documents(f);
    kav::Rows r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.text(0, "djh"), "XT1"); // latest first
    EXPECT_EQ(r.text(0, "fktype"), QString("退货支出"));
    f.docType = "退货单";
    q = stats.documents(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);
    f.docType = "销售单";
    f.salesperson = "甲";
    q = stats.documents(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);

    f = {};
    f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
    q = stats.goodsSummary(f);
    r = db().rows(q.sql, q.params);
    ASSERT_EQ(r.size(), 4); // G1 by 甲 and by 乙, G3, G4
    EXPECT_EQ(r.text(0, "g_sn") + r.text(0, "u_name") + r.text(0, "sl"), QString("G1乙5"));
    q = stats.detail(f);
    r = db().rows(q.sql, q.params);
    EXPECT_EQ(r.size(), 5);
    f.docType = "销售单"; // compared without letter case
    db().exec("update qmv_goodslist set gl_flag='XS' where gl_djh='XS2'");
    q = stats.detail(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 5);
}

// Bills and returns are joined by a union, which lists a row that the joins
// repeat (a customer code entered twice) once; a single part is not a union.
TEST_F(CommissionTest, SalespersonDocumentsOfBothKindsAreAUnion)
{
    insert("qmv_khxx", { { "kh_sn", "K1" }, { "kh_name", "客户一" } });
    kav::SalespersonStats stats(s());
    kav::SalespersonFilter f;
    f.period = { QDate(2025, 3, 1), QDate(2025, 3, 31) };
    f.salesperson = "甲";
    kav::SqlQuery q = stats.documents(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 1);
    f.docType = "销售单";
    q = stats.documents(f);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 2);
}

} // namespace
