/*
 * Checks the messages given when a document takes out more than the warehouse holds, the
 * rebuilding of a stock row from its opening ledger row, and the batch lists. The message tests
 * write document lines, set the stock in qmv_kcsp and compare the whole text from getKcbzMsg,
 * where empty text means there is enough. The cs_kc setting decides whether a shortage asks the
 * user or refuses.
 */
#include "posting/ledger/stock_checks.h"
#include "posting_fixture.h"

namespace {

// The code of the short goods follows the opening quote at the end, then comes the wording for the
// document kind.
const QString kHead = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“");

class StockChecksTest : public kavtest::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // An update, so it relies on the base fixture having made the stock row for G.
        db().exec("update qmv_kcsp set kc_sl=3 where g_sn='G'");
    }
    // Line quantity and base quantity are the same here, and all lines go under document XS1.
    void saleLine(const QString& goods, double zsl)
    {
        db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl) values ('XS1',?,?,?)", { goods, zsl, zsl });
    }
};

TEST_F(StockChecksTest, ShortSaleAsksOrRefusesBySetting)
{
    saleLine("G", 5);
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "G”：销售将会出现负库存，是否继续？");
    setting("cs_kc", "False");
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "G”：不能销售！");
}

TEST_F(StockChecksTest, QuantitiesAreSummedPerGoodsAndThePseudoGoodsIsLeftOut)
{
    saleLine("G", 2);
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), "");
    // Each line of 2 fits the stock of 3, but together they need 4.
    saleLine("G", 2);
    // This code sorts before G and is given no stock here, so the message would name it if it were
    // counted.
    saleLine("00000000", 100);
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "G”：销售将会出现负库存，是否继续？");
}

TEST_F(StockChecksTest, LinesAddingUpToTheStockToTheCentAreNotShort)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double sum: still exactly the stock.
    struct Case {
        double stock;
        std::vector<double> lines;
    };
    const Case cases[] = { { 0.3, { 0.1, 0.2 } }, { 30.3, { 10.1, 20.2 } }, { 0.3, { 0.1, 0.1, 0.1 } } };
    for (const Case& c : cases) {
        // The cases share one document number, so lines left from the case before would be added
        // in.
        db().exec("delete from qmv_lsxssp");
        db().exec("update qmv_kcsp set kc_sl=? where g_sn='G'", { c.stock });
        for (double q : c.lines)
            saleLine("G", q);
        EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), "") << c.stock;
        // One hundredth more than the stock must be reported, so the tolerance for binary noise
        // stays below that.
        saleLine("G", 0.01);
        EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "G”：销售将会出现负库存，是否继续？") << c.stock;
    }
}

TEST_F(StockChecksTest, GoodsNeverInTheWarehouseHasNothingInStock)
{
    addGoods("A");
    saleLine("G", 1);
    saleLine("A", 1);
    // A has no stock row, which counts as 0, while G needs 1 of its 3.
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "A”：销售将会出现负库存，是否继续？");
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W2", "XS").left(kHead.size() + 1), kHead + "A"); // first in code order
    // Refused alike where negative stock is not allowed.
    setting("cs_kc", "False");
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "XS"), kHead + "A”：不能销售！");
}

TEST_F(StockChecksTest, EveryKindComparesBaseUnitsWithItsOwnWording)
{
    struct Case {
        const char* kind;
        const char* insert; // one line of 1 unit of 12 base units (or 12 where lines hold base units)
        const char* ask;
        const char* refuse;
    };
    const Case cases[] = {
        { "CJ", "insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_zsl) values ('D1','G',1,12)",
            "出库将会出现负库存，是否继续？", "不能出库！" },
        { "CT", "insert into qmv_thsp (gl_djh,g_sn,th_sl,th_zsl) values ('D1','G',1,12)",
            "退货将会出现负库存，是否继续？", "不能退货！" },
        { "XT", "insert into qmv_xsthsp (gl_djh,g_sn,th_sl,th_zsl) values ('D1','G',1,12)",
            "出库将会出现负库存，是否继续？", "不能出库！" },
        { "DB", "insert into qmv_dbsp (gl_djh,g_sn,db_sl,db_zsl) values ('D1','G',1,12)",
            "出库将会出现负库存，是否继续？", "不能出库！" },
        { "BS", "insert into qmv_bssp (gl_djh,g_sn,bs_sl) values ('D1','G',12)", "报损将会出现负库存，是否继续？",
            "不能报损！" },
        { "LY", "insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl) values ('D1','G',1,12)",
            "领用将会出现负库存，是否继续？", "不能领用！" },
        { "LT", "insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl) values ('D1','G',1,12)",
            "出库将会出现负库存，是否继续？", "不能出库！" },
        { "SC", "insert into qmv_scrksp (gl_djh,g_sn,sc_sl) values ('D1','G',12)", "出库将会出现负库存，是否继续？",
            "不能出库！" },
        { "ST", "insert into qmv_scrksp (gl_djh,g_sn,sc_sl) values ('D1','G',12)", "退货将会出现负库存，是否继续？",
            "不能退货！" },
    };
    // Ten lies between the 1 line unit and the 12 base units, so a check that compared line units
    // would find no shortage.
    db().exec("update qmv_kcsp set kc_sl=10 where g_sn='G'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        db().exec(QString::fromUtf8(c.insert));
        setting("cs_kc", "True");
        EXPECT_EQ(kav::getKcbzMsg(s(), "D1", "W", c.kind), kHead + "G”：" + QString::fromUtf8(c.ask));
        setting("cs_kc", "False");
        EXPECT_EQ(kav::getKcbzMsg(s(), "D1", "W", c.kind), kHead + "G”：" + QString::fromUtf8(c.refuse));
        // The third word of the insert is the table name. It is emptied because LY and LT, and SC
        // and ST, share a table and the document number D1.
        db().exec(QString("delete from %1").arg(QString::fromUtf8(c.insert).section(' ', 2, 2)));
    }
    saleLine("G", 100);
    // A kind that is not known gives no message, even with 100 wanted and 10 in stock.
    EXPECT_EQ(kav::getKcbzMsg(s(), "XS1", "W", "QQ"), "");
}

TEST_F(StockChecksTest, OpeningRowRebuildsTheStockRow)
{
    // The 7 is planted so that the 0.0 expected below shows this figure is reset as well.
    db().exec("update qmv_kcsp set kc_xssl=7 where g_sn='G'");
    db().exec("insert into qmv_goodslist (gl_flag,g_sn,ck_sn,gl_sl,gl_dj,gl_zje) values ('qc','G','W',10,4.5,45)");
    // The second round shows that a repeat leaves one row with the same figures.
    for (int i = 0; i < 2; ++i) {
        kav::resetKcspFromQc(s(), "G", "W");
        EXPECT_EQ(text("select count(*) from qmv_kcsp where g_sn='G' and ck_sn='W'"), "1");
        EXPECT_EQ(text("select kc_sl||'/'||kc_zsl||'/'||kc_cbj||'/'||kc_zcb||'/'||kc_xssl from qmv_kcsp "
                       "where g_sn='G'"),
            "10.0/10.0/4.5/45.0/0.0");
    }
    db().exec("delete from qmv_goodslist");
    // With no opening row left, the stock row is removed, not set to zero.
    kav::resetKcspFromQc(s(), "G", "W");
    EXPECT_EQ(text("select count(*) from qmv_kcsp where g_sn='G'"), "0");
}

TEST_F(StockChecksTest, BatchListsAreEmpty)
{
    // With no batches the id lists are "0", not empty text, while the message is empty.
    EXPECT_EQ(kav::getCklistIds(s(), "XS1", "G", 5, "xs"), "0");
    EXPECT_EQ(kav::getRklistIds(s(), "CJ1", "G", 5, "cj"), "0");
    EXPECT_EQ(kav::getPcbzMsg(s(), "BY1", "W", "BY"), "");
}

TEST_F(StockChecksTest, BatchListsAreReadWhenTheyHoldRows)
{
    db().exec("insert into qmv_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sysl,id2,idself) values "
              "('cj','CJ1','2026-03-02','G',2,5,71),('cj','CJ1','2026-03-01','G',1,5,70),"
              "('cj','CJ1','2026-03-01','G',0,5,69)");
    // Batch 69 has nothing remaining and is left out. The others come as 70 then 71, which follows
    // their dates and not the order of insertion.
    EXPECT_EQ(kav::getRklistIds(s(), "CJ1", "G", 5, "cj"), "70,71");
    db().exec("insert into qmv_bysp (gl_djh,g_sn,by_sl,idck) values ('CJ1','G',3,5)");
    EXPECT_EQ(kav::getPcbzMsg(s(), "CJ1", "W", "BY"), kHead + "G”：不能出库！");
}

} // namespace
