/*
 * Checks the stock query screens' logic against rows written directly into the tables: current
 * stock, stock as of a date, serial numbers and the average cost editor. StockQuery hands back SQL
 * with its parameters for the lists, which the fixture runs, while the editing calls write to the
 * database themselves and report through the scripted prompt. The figures are chosen so that a
 * wrong source or a missed rule gives a different number.
 */
#include "stock_fixture.h"

#include "stock/stock_query.h"

namespace {

using kavtest::StockTest;

class StockQueryTest : public StockTest {
protected:
    // Built with the fixture, before SetUp fills in the session. The tests change login, decimals
    // and prompt answers afterwards and count on q seeing those changes.
    kav::StockQuery q { s(), prompt };

    // Keeps the order of the query, so comparing with a list checks the sorting as well as the
    // selection.
    QStringList codes(const kav::Rows& rows)
    {
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out << rows.text(i, "g_sn");
        return out;
    }
    static kav::CurrentStockFilter filter(const QString& warehouse, const QString& classCode = {},
        const QString& key = {}, bool hideZero = false, bool showDisabled = false)
    {
        kav::CurrentStockFilter f;
        f.warehouse = warehouse;
        f.classCode = classCode;
        f.key = key;
        f.hideZero = hideZero;
        f.showDisabled = showDisabled;
        return f;
    }
    QStringList current(const kav::CurrentStockFilter& f) { return codes(open(q.currentStock(f))); }
    // The code "-1" stands for all warehouses the operator may see, summed into one row per goods.
    kav::Rows all() { return open(q.currentStock(filter(QStringLiteral("-1")))); }
    QString field(const kav::Rows& rows, const QString& goods, const QString& col)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows.text(i, "g_sn") == goods)
                return rows.text(i, col);
        // A marker instead of empty text, so goods missing from the result cannot pass for goods
        // with an empty column.
        return QStringLiteral("<absent>");
    }
};

TEST_F(StockQueryTest, AllWarehouseAverageIsThePositiveSummedValueOverSummedQuantity)
{
    // The goods' own average of 7 differs from the expected 10.5, so falling back to it by mistake
    // would show. The same holds for B and D below.
    addGoods("A", "甲", 7);
    addStockRow("A", "100001", 10, 9, 90);
    addStockRow("A", "100002", 30, 11, 330);
    addGoods("B", "乙", 7);
    addStockRow("B", "100001", 10, 0, -50); // value -50 over quantity 10
    addGoods("C", "丙", 6.5);
    addStockRow("C", "100001", 0, 3, 0); // nothing in stock: the goods' average
    addGoods("D", "丁", 1);
    addStockRow("D", "100001", 4, 2, 8);
    addStockRow("D", "999999", 100, 50, 5000); // a removed warehouse does not count

    const kav::Rows r = all();
    EXPECT_EQ(codes(r), QStringList({ "A", "B", "C", "D" })); // never the pseudo goods
    EXPECT_EQ(field(r, "A", "cbjj"), "10.5"); // 420 / 40
    EXPECT_EQ(field(r, "A", "kczje"), "420");
    EXPECT_EQ(field(r, "A", "kcsl"), "40");
    // -50 / 10 is -5, and the average is shown without its sign.
    EXPECT_EQ(field(r, "B", "cbjj"), "5");
    EXPECT_EQ(field(r, "C", "cbjj"), "6.5");
    EXPECT_EQ(field(r, "D", "kcsl"), "4");
    EXPECT_EQ(field(r, "D", "cbjj"), "2");

    // One warehouse: its own average and value.
    const kav::Rows one = open(q.currentStock(filter(QStringLiteral("100002"))));
    // Only A has a stock row in 100002; goods without one are left out, not listed with zero.
    EXPECT_EQ(codes(one), QStringList({ "A" }));
    EXPECT_EQ(field(one, "A", "cbjj"), "11");
    EXPECT_EQ(field(one, "A", "kczje"), "330");
}

TEST_F(StockQueryTest, FiltersOfTheFirstTab)
{
    // The sub-category's code 1000001 starts with its parent's 1000, and the filter on 1000 below
    // must find goods in both.
    db().exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key) values ('子类',2,3,'1000001','3')");
    addGoods("A", "苹果");
    addStockRow("A", "100001", 3);
    addGoods("B", "香蕉", 0, 0, "1000001");
    addStockRow("B", "100001", 0);
    addGoods("C", "橙子");
    addStockRow("C", "100001", 8);
    // C is disabled and has another supplier than the 100002-less A and B, so it appears only
    // where disabled goods are asked for.
    db().exec("update qmv_goods set g_jy=1,ghs_sn='100002' where g_sn='C'");
    const QString all = QStringLiteral("-1");

    EXPECT_EQ(current(filter(all)), QStringList({ "A", "B" }));
    EXPECT_EQ(current(filter(all, {}, {}, false, true)), QStringList({ "A", "B", "C" }));
    EXPECT_EQ(current(filter(all, "1000")), QStringList({ "A", "B" })); // the category and its sub-categories
    EXPECT_EQ(current(filter(all, "1000001")), QStringList({ "B" }));
    EXPECT_EQ(current(filter(all, {}, "香")), QStringList({ "B" }));
    EXPECT_EQ(current(filter(all, {}, {}, true)), QStringList({ "A" }));

    kav::CurrentStockFilter f = filter(all);
    f.showDisabled = true;
    // Quantity above 5: C with 8 passes, A with 3 and B with 0 do not.
    f.find = kav::StockFind { {}, false, ">", 5 };
    EXPECT_EQ(current(f), QStringList({ "C" }));
    // A supplier typed but not picked filters on an empty code.
    f.find = kav::StockFind { {}, true, {}, 0 };
    EXPECT_TRUE(current(f).isEmpty());
    f.find = kav::StockFind { "100002", true, {}, 0 };
    EXPECT_EQ(current(f), QStringList({ "C" }));
    // An operator that is not a comparison is ignored, never spliced.
    f.find = kav::StockFind { {}, false, "or 1=1 --", 0 };
    // C is listed too because f still has showDisabled set from above.
    EXPECT_EQ(current(f), QStringList({ "A", "B", "C" }));
}

TEST_F(StockQueryTest, BoundOperatorSeesSumsOverOwnWarehousesOnly)
{
    addGoods("A");
    addStockRow("A", "100001", 10, 1, 10);
    addStockRow("A", "100002", 4, 2, 8);
    loginBoundOperator();
    const kav::Rows r = all();
    // An administrator would see 10 + 4 = 14; op2 gets only the 4 of warehouse 100002, although
    // the filter asks for all.
    EXPECT_EQ(field(r, "A", "kcsl"), "4");

    // The entry for all warehouses plus op2's own one. The serial list below has no such first
    // entry, so its only element is 100002.
    ASSERT_EQ(q.warehouses().size(), 2u);
    EXPECT_EQ(q.warehouses()[0].text, "所有仓库");
    EXPECT_EQ(q.warehouses()[1].code, "100002");
    ASSERT_EQ(q.asOfWarehouses().size(), 1u);
    ASSERT_EQ(q.serialWarehouses().size(), 1u);
    EXPECT_EQ(q.serialWarehouses()[0].code, "100002");
}

TEST_F(StockQueryTest, AsOfDateTakesTheLastRowUpToTheEndOfTheDayHighestIdOnTies)
{
    addGoods("A");
    addStockRow("A", "100001", 0);
    addLedger("cj", "2026-03-01 09:00", "A", "100001", 5, 5, 2, 10);
    addLedger("cj", "2026-03-02 10:00", "A", "100001", 1, 7, 2, 14); // same date as the next row, lower id
    addLedger("xs", "2026-03-02 10:00", "A", "100001", 1, 6, 2, 12);
    addLedger("cj", "2026-03-02 23:59", "A", "100001", 3, 9, 3, 27); // the last minute of the day counts
    addLedger("xs", "2026-03-03 00:00", "A", "100001", 9, 0, 3, 0);
    addGoods("B"); // ledger rows but no stock row in the warehouse
    addLedger("cj", "2026-03-01 09:00", "B", "100001", 5, 5, 2, 10);

    // Category and search key stay empty, so only the warehouse and the day narrow the result.
    auto asOf = [&](const QString& day) { return open(q.stockAsOf("100001", day, {}, {})); };
    kav::Rows r = asOf("2026-03-02");
    // B has a ledger row in time but no stock row in 100001, so it is not listed.
    EXPECT_EQ(codes(r), QStringList({ "A" }));
    EXPECT_EQ(r.text(0, "gl_kc"), "9");
    EXPECT_EQ(r.text(0, "gl_pjjj"), "3");
    EXPECT_EQ(r.text(0, "gl_kczje"), "27");

    // With the day's last row gone, the two 10:00 rows tie on date: the first holds 7, the later
    // insert holds 6.
    db().exec("delete from qmv_goodslist where gl_kdrq='2026-03-02 23:59'");
    r = asOf("2026-03-02");
    EXPECT_EQ(r.text(0, "gl_kc"), "6"); // the higher id of the two 10:00 rows

    // A has a stock row here, yet goods without a ledger row up to that day are dropped instead of
    // shown with zero.
    EXPECT_EQ(asOf("2026-02-28").size(), 0); // before the first row
    // Other operators' scratch rows stay.
    db().exec("insert into qmv_qmvhz (id2,a_name) values (1,'other')");
    asOf("2026-03-02");
    EXPECT_EQ(count("select count(*) from qmv_qmvhz where a_name='other'"), 1);
}

// The list is narrowed to goods A in 100001 and shows just SN2, but the deletion ignores that
// filter and takes SN2, SN3 and SN4.
TEST_F(StockQueryTest, DeletingGoneSerialsRemovesThoseOfEveryGoodsAndWarehouse)
{
    addGoods("A");
    addStockRow("A", "100001", 1);
    addStockRow("A", "100002", 0);
    addGoods("B");
    addStockRow("B", "100001", 0);
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN1',1),('A','100001','SN2',0),"
              "('A','100002','SN3',0),('B','100001','SN4',0)");
    kav::SerialFilter f { "100001", {}, "A", true };
    EXPECT_EQ(open(q.serials(f)).size(), 1);

    prompt.answers = { kav::Prompt::Answer::No };
    // A refused question returns -1, distinct from a count of deleted rows, and leaves the table
    // untouched.
    EXPECT_EQ(q.deleteGoneSerials(), -1);
    EXPECT_EQ(count("select count(*) from qmv_tkc"), 4);

    prompt.answers = { kav::Prompt::Answer::Yes };
    EXPECT_EQ(q.deleteGoneSerials(), 3);
    EXPECT_EQ(prompt.log.back().text, kav::kDeleteGoneSerialsQuestion);
    EXPECT_EQ(text("select group_concat(t_xlh) from (select t_xlh from qmv_tkc order by id)"), "SN1");

    // In-stock serials and gone ones are listed apart.
    f = { "-1", {}, {}, false };
    EXPECT_EQ(open(q.serials(f)).size(), 1);
    f.gone = true;
    EXPECT_EQ(open(q.serials(f)).size(), 0);
}

// No warehouse chosen (an operator bound to warehouses who has none) lists
// no serial; "-1" lists those of every warehouse, a code those of its own.
TEST_F(StockQueryTest, NoWarehouseChosenListsNoSerial)
{
    addGoods("A");
    addStockRow("A", "100001", 1);
    addStockRow("A", "100002", 1);
    // One serial in stock per warehouse, so the counts 2, 1 and 0 tell the three choices apart.
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN1',1),('A','100002','SN2',1)");
    const struct {
        const char* warehouse;
        int listed;
    } cases[] = { { "-1", 2 }, { "100002", 1 }, { "", 0 } };
    for (const auto& c : cases) {
        kav::SerialFilter f;
        f.warehouse = QString::fromLatin1(c.warehouse);
        EXPECT_EQ(open(q.serials(f)).size(), c.listed) << c.warehouse;
    }
}

TEST_F(StockQueryTest, AverageEditorChangesTheCostNotTheStockValue)
{
    addGoods("A", "甲", 4);
    addStockRow("A", "100001", 10, 4, 40);
    addStockRow("A", "100002", 5, 4, 20);
    addLedger("cj", "2026-03-01 09:00", "A", "100001", 10, 10, 4, 40);
    const qint64 last = addLedger("cj", "2026-03-01 09:00", "A", "100002", 5, 5, 4, 20);

    // A negative average is refused before anything is written: the stored cost is still 4.
    EXPECT_FALSE(q.changeAverage("A", "100001", -1));
    EXPECT_EQ(prompt.log.back().text, "商品均价不能为负数！");
    EXPECT_EQ(text("select kc_cbj from qmv_kcsp where ck_sn='100001'"), "4");

    ASSERT_TRUE(q.changeAverage("A", "100001", 6));
    // The stock row takes the new cost but keeps its value of 40, while the ledger row is revalued
    // at 10 * 6 = 60.
    EXPECT_EQ(joined("select kc_cbj,kc_zcb from qmv_kcsp where ck_sn='100001'"), "6/40");
    EXPECT_EQ(joined("select gl_pjjj,gl_kczje from qmv_goodslist where ck_sn='100001'"), "6/60");
    EXPECT_EQ(text("select kc_zcb from qmv_kcsp where ck_sn='100002'"), "20");
    // The goods' average counts the changed warehouse at its new 60, not the stored 40, which
    // would have given (40 + 20) / 15 = 4.
    EXPECT_EQ(joined("select g_pjjj,g_cbj from qmv_goods where g_sn='A'"), "5.33/5.33"); // (60+20)/15

    // With "-1" both warehouses get the new cost and again keep their stock values; the ledger row
    // of 100002 becomes 5 * 3 = 15.
    ASSERT_TRUE(q.changeAverage("A", "-1", 3));
    EXPECT_EQ(joined("select kc_cbj,kc_zcb from qmv_kcsp where g_sn='A' order by id"), "3/40,3/20");
    EXPECT_EQ(joined("select gl_pjjj,gl_kczje from qmv_goodslist where id=?", { last }), "3/15");
    EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='A'"), "3");

    // An average of four decimals: the value keeps its eight decimals.
    s().settings.amountDecimals = 4;
    ASSERT_TRUE(q.changeAverage("A", "100002", 1.2345));
    // 5 * 1.2345 is 6.1725; a value cut to two decimals would read 6.17.
    EXPECT_EQ(joined("select gl_pjjj,gl_kczje from qmv_goodslist where id=?", { last }), "1.2345/6.1725");
}

// Warehouses holding 0.1, 0.2 and -0.3 hold nothing together, though the
// doubles add up to a remainder: the goods show their own average, are left
// out when zero stock is hidden, and an average changed in one warehouse
// leaves the goods' average as it is.
TEST_F(StockQueryTest, QuantitiesThatCancelOutAcrossWarehousesCountAsNone)
{
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100003','三号仓','')");
    addGoods("E", "戊", 6.5);
    // In doubles 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which a plain test against zero would take
    // for stock.
    addStockRow("E", "100001", 0.1, 5, 0);
    addStockRow("E", "100002", 0.2, 5, 0);
    addStockRow("E", "100003", -0.3, 7, 0);
    addGoods("F", "己", 2);
    addStockRow("F", "100001", 1, 2, 2);

    const kav::Rows r = all();
    EXPECT_EQ(field(r, "E", "kcsl"), "0");
    EXPECT_EQ(field(r, "E", "cbjj"), "6.5");
    // F, with 1 in stock, shows that hiding zero stock drops E alone and does not empty the list.
    EXPECT_EQ(current(filter(QStringLiteral("-1"), {}, {}, true)), QStringList({ "F" }));

    // Dividing by the tiny remainder would turn even a small value into an enormous average, so
    // the goods must keep 6.5.
    ASSERT_TRUE(q.changeAverage("E", "100001", 5));
    EXPECT_EQ(text("select g_pjjj from qmv_goods where g_sn='E'"), "6.5");
}

} // namespace
