// Approval of the stock documents, with the figures worked out by hand.
#include "approval_fixture.h"

#include "posting/approval/approve_stock.h"
#include "posting/kinds/posting_kind.h"
#include "posting/approval/unapprove.h"

using namespace kav;

namespace kavtest {
namespace {

const QString kSerials = QStringLiteral("S1,S2,S3,S4,S5");

QString serialState(Db& db, const QString& warehouse)
{
    const Rows r = db.rows("select t_xlh,t_sl from qmv_tkc where g_sn='S' and ck_sn=? order by t_xlh", { warehouse });
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.text(i, 0) + "=" + r.text(i, 1);
    return out.join(',');
}

// Five serial-numbered pieces at 20 go from W1 to W2: an in row (lower id)
// and an out row, stock moves between the warehouses, the goods total stays,
// the serial numbers follow; un-approval moves everything back.
TEST_F(ApprovalTest, TransferWithSerialNumbers)
{
    stockIn("S", 5, 20, "2025-03-01 09:00", W1, kSerials);
    const QString n = stockDoc("DB", "2025-03-02 09:00", {},
        { { { "g_sn", "S" }, { "db_sl", 5 }, { "db_zsl", 5 }, { "db_dj", 20 }, { "db_zje", 100 },
            { "g_xlh", kSerials } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "DB", n), ApproveResult::Posted);

    const QString row = "select ck_sn,gl_sl,gl_je,ghs_name,gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where gl_djh=? "
                        "order by id limit 1 offset ?";
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "2");
    EXPECT_EQ(fields(row, { n, 0 }), W2 + "|5|100|调拨入库|5|20|100");
    EXPECT_EQ(fields(row, { n, 1 }), W1 + "|-5|-100|调拨出库|0|20|0");
    EXPECT_EQ(stock("S", W1), 0);
    EXPECT_EQ(stock("S", W2), 5);
    EXPECT_EQ(stock("S", W2, "kc_zcb"), 100);
    EXPECT_EQ(goods("S", "g_kc"), 5);
    EXPECT_EQ(serialState(db(), W1), "");
    EXPECT_EQ(serialState(db(), W2), "S1=1,S2=1,S3=1,S4=1,S5=1");
    EXPECT_EQ(text("select db_status||db_checker from qmv_kcdbd where gl_djh=?", { n }), "1admin");
    EXPECT_EQ(lastLog(), "增加已审核库存调拨单" + n + "，共1种商品");
    EXPECT_EQ(text("select count(*) from qmv_yyfy"), "0");

    ASSERT_EQ(unCheckKcdb(s(), prompt, n), UnapproveResult::Done);
    EXPECT_EQ(stock("S", W1), 5);
    EXPECT_EQ(stock("S", W2), 0);
    EXPECT_EQ(goods("S", "g_kc"), 5);
    EXPECT_EQ(serialState(db(), W1), "S1=1,S2=1,S3=1,S4=1,S5=1");
    EXPECT_EQ(serialState(db(), W2), "");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select db_status||db_checker from qmv_kcdbd where gl_djh=?", { n }), "0");
}

// Counted 45 of A when 48 were booked, 12 of P against a book of 10, B as
// booked; 2 of A received, dated before the count, before it is approved.
// The count books against the stock of its approval (50 of A): two ledger
// rows, the counted quantities become the stock and the stock cards agree,
// the difference -25 + 14 = -11 is an expense, and the lines record the book
// they were counted against. Un-approval gives that book back.
TEST_F(ApprovalTest, StocktakeBelowAndAboveBook)
{
    stockIn("A", 48, 5, "2025-03-01 09:00");
    stockIn("P", 10, 7, "2025-03-01 09:00");
    const QString n = stockDoc("PD", "2025-03-03 09:00", {},
        { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 48 }, { "kc_zsl", 48 }, { "pd_dj", 5 }, { "pd_zje", -15 } },
            { { "g_sn", "P" }, { "pd_sl", 12 }, { "kc_sl", 10 }, { "kc_zsl", 10 }, { "pd_dj", 7 }, { "pd_zje", 14 } },
            { { "g_sn", "B" }, { "pd_sl", 0 }, { "kc_sl", 0 }, { "kc_zsl", 0 }, { "pd_dj", 0 }, { "pd_zje", 0 } } });
    stockIn("A", 2, 5, "2025-03-02 09:00");
    ASSERT_EQ(stock("A"), 50);
    ASSERT_EQ(approveStockDocument(s(), prompt, "PD", n), ApproveResult::Posted);

    const QString row = "select g_sn,gl_sl,gl_je,gl_kc,gl_kczje,gl_pjjj from qmv_goodslist where gl_djh=? "
                        "order by id limit 1 offset ?";
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "2");
    EXPECT_EQ(fields(row, { n, 0 }), "A|-5|-25|45|225|5");
    EXPECT_EQ(fields(row, { n, 1 }), "P|2|14|12|84|7");
    EXPECT_EQ(stock("A"), 45);
    EXPECT_EQ(stock("A", W1, "kc_zsl"), 45);
    EXPECT_EQ(stock("P"), 12);
    EXPECT_EQ(goods("A", "g_kc"), 45);
    EXPECT_EQ(goods("P", "g_kc"), 12);
    const char* const recorded[] = { "50|-25", "10|14", "0|0" };
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(fields("select kc_sl,pd_zje from qmv_kcpdsp where gl_djh=? order by id limit 1 offset ?", { n, line }),
            recorded[line]);
    const Rows f = db().rows("select * from qmv_yyfy where gl_djh=?", { n });
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f.text(0, "fy_lx"), "费用");
    EXPECT_EQ(f.text(0, "fy_flag"), "1");
    EXPECT_EQ(f.text(0, "fy_je"), "-11");
    EXPECT_EQ(f.text(0, "fy_note"), "商品盘点单" + n + "成本差额");
    EXPECT_EQ(f.text(0, "de_sn"), "100001");
    EXPECT_EQ(lastLog(), "库存盘点单通过" + n + "审核，共2个商品");

    // Un-approval puts back the book quantities the count was approved against.
    ASSERT_EQ(unCheckKcpd(s(), prompt, n), UnapproveResult::Done);
    EXPECT_EQ(prompt.last(), "您的操作将取消当前的单据，确认吗？");
    EXPECT_EQ(stock("A"), 50);
    EXPECT_EQ(stock("P"), 10);
    EXPECT_EQ(goods("A", "g_kc"), 50);
    EXPECT_EQ(text("select count(*) from qmv_yyfy"), "0");
    EXPECT_EQ(lastLog(), "取消审核库存盘点单：" + n);
}

// Differences of 0.1 and 0.2 against one of -0.3 cancel out: no cost entry,
// although the binary sum of the three is not quite zero.
TEST_F(ApprovalTest, AStocktakeWhoseDifferencesCancelOutBooksNothing)
{
    stockIn("A", 10, 0.1, "2025-03-01 09:00");
    stockIn("P", 10, 0.2, "2025-03-01 09:00");
    stockIn("B", 10, 0.1, "2025-03-01 09:00");
    const QString n = stockDoc("PD", "2025-03-03 09:00", {},
        { { { "g_sn", "A" }, { "pd_sl", 11 }, { "kc_sl", 10 }, { "kc_zsl", 10 }, { "pd_dj", 0.1 }, { "pd_zje", 0.1 } },
            { { "g_sn", "P" }, { "pd_sl", 11 }, { "kc_sl", 10 }, { "kc_zsl", 10 }, { "pd_dj", 0.2 },
                { "pd_zje", 0.2 } },
            { { "g_sn", "B" }, { "pd_sl", 7 }, { "kc_sl", 10 }, { "kc_zsl", 10 }, { "pd_dj", 0.1 },
                { "pd_zje", -0.3 } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "PD", n), ApproveResult::Posted);
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "3");
    EXPECT_EQ(text("select count(*) from qmv_yyfy where gl_djh=?", { n }), "0")
        << text("select fy_lx||fy_je from qmv_yyfy where gl_djh=?", { n }).toStdString();
}

// 4 of 10 at 5 go to the default department (an expense of 20), 2 come back
// against the requisition line (income 10, returned quantity 2).
TEST_F(ApprovalTest, RequisitionAndDepartmentReturn)
{
    stockIn("A", 10, 5, "2025-03-01 09:00");
    const QString ly = stockDoc("LY", "2025-03-02 09:00", { { "de_sn", "100001" }, { "ly_zje", 20 } },
        { { { "g_sn", "A" }, { "ly_sl", 4 }, { "ly_zsl", 4 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 20 },
            { "ly_hhsl", 7 } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "LY", ly), ApproveResult::Posted);
    EXPECT_EQ(
        fields("select gl_flag,gl_sl,gl_zcb,gl_cbj,ghs_name,gl_kc,gl_kczje from qmv_goodslist where gl_djh=?", { ly }),
        "ly|4|20|5|默认部门|6|30");
    EXPECT_EQ(stock("A"), 6);
    EXPECT_EQ(goods("A", "g_kc"), 6);
    const qint64 line = text("select id from qmv_bmlysp where gl_djh=?", { ly }).toLongLong();
    EXPECT_EQ(fields("select id2,ly_hhsl from qmv_bmlysp where id=?", { line }), QString::number(line) + "|0");
    EXPECT_EQ(fields("select fy_lx,fy_je,fy_note,de_sn from qmv_yyfy where gl_djh=?", { ly }),
        "费用|-20|领用单" + ly + "成本支出|100001");
    EXPECT_EQ(lastLog(), "增加已审核部门领用单" + ly + "，共1种商品");

    const QString lt = stockDoc("LT", "2025-03-03 09:00", { { "de_sn", "100001" }, { "ly_zje", -10 } },
        { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
            { "id2", line } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "LT", lt), ApproveResult::Posted);
    EXPECT_EQ(fields("select gl_sl,gl_zcb,gl_kc,gl_kczje from qmv_goodslist where gl_djh=?", { lt }), "-2|-10|8|40");
    EXPECT_EQ(stock("A"), 8);
    EXPECT_EQ(goods("A", "g_kc"), 8);
    EXPECT_EQ(num("select ly_hhsl from qmv_bmlysp where id=?", { line }), 2);
    EXPECT_EQ(fields("select fy_lx,fy_flag,fy_je,fy_note from qmv_yyfy where gl_djh=?", { lt }),
        "收入|2|10|退回单" + lt + "成本收入");

    ASSERT_EQ(unCheckBmth(s(), prompt, lt), UnapproveResult::Done);
    EXPECT_EQ(num("select ly_hhsl from qmv_bmlysp where id=?", { line }), 0);
    EXPECT_EQ(stock("A"), 6);
    ASSERT_EQ(unCheckBmly(s(), prompt, ly), UnapproveResult::Done);
    EXPECT_EQ(stock("A"), 10);
    EXPECT_EQ(goods("A", "g_kc"), 10);
    EXPECT_EQ(text("select count(*) from qmv_yyfy"), "0");
}

// The base-unit price of a requisition line is its price divided by its unit
// factor: a line without a factor, or with a factor of 0, has none in the
// ledger, and the requisition is still posted.
TEST_F(ApprovalTest, RequisitionLinesWithoutAUnitFactorHaveNoBaseUnitPrice)
{
    const QString ly = stockDoc("LY", "2025-03-02 09:00", { { "de_sn", "100001" }, { "ly_zje", 20 } },
        { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "ly_dj", 5 }, { "ly_zje", 10 } },
            { { "g_sn", "B" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 0 }, { "ly_dj", 5 }, { "ly_zje", 10 } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "LY", ly), ApproveResult::Posted);
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { ly }), "2");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=? and gl_dj is null and gl_taxdj is null "
                   "and gl_cbj is null",
                  { ly }),
        "2");
    EXPECT_EQ(fields("select gl_sl,gl_zcb from qmv_goodslist where gl_djh=? and g_sn='B'", { ly }), "2|10");
}

// 10 of P at 6 in stock; 10 produced at 9 make 20 worth 150, so the goods cost
// 7.5 in the warehouse and over all warehouses.
TEST_F(ApprovalTest, ProductionReceiptReaveragesGoodsCost)
{
    stockIn("P", 10, 6, "2025-03-01 09:00");
    const QString n = stockDoc("SC", "2025-03-02 09:00", { { "de_sn", "100001" } },
        { { { "g_sn", "P" }, { "sc_sl", 10 }, { "sc_dj", 9 }, { "sc_zje", 90 }, { "sc_bz", "" }, { "g_xlh", "P1" } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "SC", n), ApproveResult::Posted);
    EXPECT_EQ(fields("select gl_kc,gl_kczje,gl_pjjj from qmv_goodslist where gl_djh=?", { n }), "20|150|7.5");
    EXPECT_EQ(stock("P", W1, "kc_cbj"), 7.5);
    EXPECT_EQ(goods("P", "g_kc"), 20);
    EXPECT_EQ(goods("P", "g_pjjj"), 7.5);
    EXPECT_EQ(text("select t_sl from qmv_tkc where g_sn='P' and t_xlh='P1' and ck_sn=?", { W1 }), "1");
    EXPECT_EQ(text("select idck=id from qmv_scrksp where gl_djh=?", { n }), "1");
    EXPECT_EQ(lastLog(), "增加生产加入库商品" + n + "，共1种商品");
    EXPECT_EQ(text("select count(*) from qmv_yyfy"), "0");

    // Returning 20 at 7.5 empties every warehouse: the average becomes the row's price.
    const QString r = stockDoc("ST", "2025-03-03 09:00", { { "de_sn", "100001" } },
        { { { "g_sn", "P" }, { "sc_sl", 20 }, { "sc_dj", 7.4 }, { "sc_zje", 148 }, { "sc_bz", "" } } });
    ASSERT_EQ(approveStockDocument(s(), prompt, "ST", r), ApproveResult::Posted);
    EXPECT_EQ(goods("P", "g_kc"), 0);
    EXPECT_EQ(goods("P", "g_pjjj"), 7.4);
    EXPECT_EQ(lastLog(), "增加生产退库单" + r + "，共1种商品");
}

// Losses are expenses and overflows income when their amounts add up to
// something; the serial numbers go out and come in.
TEST_F(ApprovalTest, LossAndOverflow)
{
    stockIn("S", 5, 20, "2025-03-01 09:00", W1, kSerials);
    struct Case {
        const char* kind;
        const char* k;
        double price;
        const char* entry;
        double stockAfter;
        const char* serials;
    } cases[] = { { "BS", "BS", 0, "", 2, "S1=0,S2=0,S3=0,S4=1,S5=1" },
        { "BS", "BS", 5, "费用|1|-15|报损单%1成本差额", -1, "S1=0,S2=0,S3=0,S4=0,S5=0" },
        { "BY", "BY", 5, "收入|2|15|报溢单%1成本差额", 2, "S1=1,S2=1,S3=0,S4=0,S5=0" } };
    const QStringList lists { "S1,S2,S3", "S4,S5", "S1,S2" };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString p = QString(c.kind).toLower() + "_";
        const QString n = stockDoc(c.kind, "2025-03-02 09:00", {},
            { { { "g_sn", "S" }, { p + "sl", 3 }, { p + "dj", c.price }, { p + "zje", 3 * c.price }, { p + "note", "" },
                { "g_xlh", lists.at(i++) } } });
        ASSERT_EQ(approveStockDocument(s(), prompt, c.k, n), ApproveResult::Posted);
        EXPECT_EQ(fields("select fy_lx,fy_flag,fy_je,fy_note from qmv_yyfy where gl_djh=?", { n }),
            QString(c.entry).isEmpty() ? QString() : QString(c.entry).arg(n));
        EXPECT_EQ(stock("S"), c.stockAfter);
        EXPECT_EQ(goods("S", "g_kc"), c.stockAfter);
        EXPECT_EQ(serialState(db(), W1), c.serials);
    }
}

// A shortage of the sending warehouse is a refusal without negative stock
// and a question with it; nothing is written before the answer.
TEST_F(ApprovalTest, TransferShortage)
{
    stockIn("A", 2, 5, "2025-03-01 09:00");
    const QString n = stockDoc("DB", "2025-03-02 09:00", {},
        { { { "g_sn", "A" }, { "db_sl", 5 }, { "db_zsl", 5 }, { "db_dj", 5 }, { "db_zje", 25 } } });
    const Snapshot before = snapshot();
    setting("cs_kc", "False");
    EXPECT_EQ(approveStockDocument(s(), prompt, "DB", n), ApproveResult::Refused);
    EXPECT_EQ(prompt.last(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“A”：不能出库！"));
    setting("cs_kc", "True");
    prompt.no();
    EXPECT_EQ(approveStockDocument(s(), prompt, "DB", n), ApproveResult::Declined);
    EXPECT_EQ(difference(before, snapshot()), "");
    prompt.yes();
    EXPECT_EQ(approveStockDocument(s(), prompt, "DB", n), ApproveResult::Posted);
    EXPECT_EQ(stock("A", W1), -3);
    EXPECT_EQ(stock("A", W2), 5);
    // A second approval changes nothing and says nothing.
    prompt.clear();
    const Snapshot after = snapshot();
    EXPECT_EQ(approveStockDocument(s(), prompt, "DB", n), ApproveResult::AlreadyApproved);
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_EQ(difference(after, snapshot()), "");
}

// A requisition without lines is not approved; the kind of a number is its prefix.
TEST_F(ApprovalTest, RequisitionWithoutLinesAndKindsByPrefix)
{
    const QString n = stockDoc("LY", "2025-03-02 09:00", { { "de_sn", "100001" }, { "ly_zje", 0 } }, {});
    EXPECT_EQ(approveStockDocument(s(), prompt, "LY", n), ApproveResult::NotFound);
    EXPECT_EQ(text("select ly_status from qmv_bmlyd where gl_djh=?", { n }), "0");
    ASSERT_NE(stockDocKindOf("LT25030210001"), nullptr);
    EXPECT_EQ(stockDocKindOf("LT25030210001")->code, "LT");
    EXPECT_EQ(stockDocKindOf("ST25030210001")->code, "ST");
    EXPECT_EQ(stockDocKindOf("XS25030210001"), nullptr);
}

} // namespace
} // namespace kavtest
