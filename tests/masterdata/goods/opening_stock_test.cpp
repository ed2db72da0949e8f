/*
 * Checks opening stock entries, single and in batches, against the tables they touch: the ledger
 * row flagged "qc", the stock row of the warehouse, the quantity and costs on the goods, and the
 * serial numbers. Real purchase receipts are saved and approved around these entries, to show when
 * an entry can still be changed or removed and which figures an approval starts from. Expected
 * rows are compared as text joined by "|", so column order matters in the small query helpers.
 * Each test works on its own account set, and the order of steps inside a test is part of what it
 * checks.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "masterdata/goods/opening_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgjh.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// The first warehouse comes with the account set; SetUp inserts just the second. The same digits
// also serve below as the codes of the user and of the supplier.
const QString W1 = QStringLiteral("100001");
const QString W2 = QStringLiteral("100002");

using Mode = kav::OpeningStock::Mode;

// A fresh account set with two warehouses, the class "饮料" (2000) beside the
// default class (1000), goods A and B of the default class, C of 饮料, and
// two decimals everywhere.
class OpeningStockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        // Must run before the tests save anything, as the amounts they expect are rounded to the
        // decimals of the loaded settings.
        kav::loadSystemSettings(s());
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_default) values (?,'分仓库',0)", { W2 });
        db().exec("insert into qmv_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) "
                  "values ('2000','饮料','YL',3,1,3)");
        addGoods("A", "1000", 4);
        addGoods("B", "1000", 2.5);
        addGoods("C", "2000", 3);
    }

    // The preset price goes into g_jj alone. The other two costs and the quantity start at 0, so
    // figures found there later were written by the code under test. The barcode is "69" and the
    // code, as in 69A for goods A.
    void addGoods(const QString& code, const QString& cls, double presetPrice, bool disabled = false)
    {
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_scjj,g_pjjj,g_kc,g_jy,"
                  "gc_sn,g_sptm,g_bz,g_cgpl,g_gdcbj) values (?,?,?,'个','标准','红',?,0,0,0,?,?,?,?,0,0)",
            { code, QStringLiteral("商品") + code, code, presetPrice, disabled ? 1 : 0, cls,
                QStringLiteral("69") + code, QStringLiteral("备注") + code });
    }

    // A purchase receipt of `qty` at `price`, saved as pending through the
    // document frame.
    QString pendingReceipt(const QString& goods, double qty, double price, const QString& warehouse = W1)
    {
        // The line is inserted first, under a new number, and the header is then saved with the
        // number insertLine returned. The receipt is only pending after this; approve must be
        // called before it counts as stock.
        kav::DocumentService service(s(), kav::purchaseReceiptKind());
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        kav::DocLineValues v;
        v.goods = goods;
        v.unit = QStringLiteral("个");
        // The price with tax equals the price without, and the quantity equals the base quantity,
        // so the cost of a receipt is simply quantity times price.
        v.price = v.taxPrice = price;
        v.qty = v.baseQty = qty;
        v.amount = v.total = qty * price;
        const QString djh = service.insertLine(service.newNumber(day), day, v);
        kav::DocHeaderInput in;
        in.djh = djh;
        in.date = day;
        in.party = in.handler = QStringLiteral("100001");
        in.partyName = value("select ghs_name from qmv_ghsxx where ghs_sn='100001'");
        in.warehouse = warehouse;
        in.extra.insert(kav::cgjh_keys::paid, qty * price);
        in.extra.insert(kav::cgjh_keys::jsfs, 0);
        in.extra.insert(kav::cgjh_keys::account, QStringLiteral("现金"));
        // A prompt of its own keeps the messages of saving out of the fixture's prompt, whose last
        // text the tests compare.
        kav::ScriptedPrompt yes;
        const auto r = service.save(yes, in);
        // This can't be an ASSERT, which needs a function returning void. The message shows why
        // saving failed.
        EXPECT_TRUE(r.saved) << yes.last().toStdString();
        return r.djh;
    }
    // Returns void so that ASSERT_EQ can be used. A failure leaves only this helper, and the
    // calling test runs on.
    void approve(const QString& djh)
    {
        kav::ScriptedPrompt quiet;
        ASSERT_EQ(kav::checkCgjh(s(), quiet, djh), kav::ApproveResult::Posted) << quiet.last().toStdString();
    }

    // The first row's columns as the program reads them, joined by "|".
    QString row(const QString& sql, const kav::Params& params = {})
    {
        // No row gives an empty string, the same as one row with a single empty column; tests that
        // must tell these apart count the rows instead.
        const kav::Rows r = db().rows(sql, params);
        QStringList out;
        for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
            out << r.text(0, c);
        return out.join('|');
    }
    // In this order: two quantities, the unit cost, the total cost and kc_xssl. 2 pieces at 4 read
    // "2|2|4|8|0".
    QString stockRow(const QString& goods, const QString& warehouse = W1)
    {
        return row(
            "select kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl from qmv_kcsp where g_sn=? and ck_sn=?", { goods, warehouse });
    }
    // The quantity is the total over the warehouses; the three costs after it are expected to be
    // equal after a save.
    QString goodsRow(const QString& goods)
    {
        return row("select g_kc,g_jj,g_scjj,g_pjjj from qmv_goods where g_sn=?", { goods });
    }
    QString value(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    // The account set and the prompt must be declared before logic, which is initialised from
    // both.
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::OpeningStock logic { prog.session(), prompt };
};

TEST_F(OpeningStockTest, SetUpWritesTheOpeningRowTheStockRowTheGoodsAndTheSerials)
{
    // The serial text has a leading blank and a final line break. Two serials fit a quantity of
    // 2.5, and the final break does not make a third.
    ASSERT_TRUE(logic.save(Mode::SetUp, "B", W1, 2.5, 3.33, " SN1\nSN2\n"));
    // The entry is dated 1 January five years back, while the check date and the serials' date are
    // today's.
    const QString opening = QString::number(QDate::currentDate().year() - 5) + "-01-01";
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(row("select gl_flag,gl_djh,gl_kdrq,g_name,g_jm,dw_name,gg_name,color_name,ck_sn,ck_name,ghs_sn,"
                  "ghs_name,u_name,a_name,gl_checker,gl_chkrq,gl_note,g_xlh from qmv_goodslist where g_sn='B'"),
        "qc||" + opening + "|商品B|B|个|标准|红|100001|" + value("select ck_name from qmv_ckxx where ck_sn='100001'")
            + "||期初建账|默认员工|admin|admin|" + today + "|备注B|SN1\r\nSN2"); // one a line, CR LF between
    // Quantity 2.5 at 3.33 with two decimals: every amount is 8.33.
    EXPECT_EQ(row("select gl_dj,gl_pjjj,gl_taxdj,gl_sl,gl_sysl,gl_kc,gl_zje,gl_kczje,gl_je,gl_dzl,gl_lr,gl_sqsl,"
                  "gl_sqje,gl_tax,gl_taxje,gl_lsj,gl_dqkc from qmv_goodslist where g_sn='B'"),
        "3.33|3.33|3.33|2.5|2.5|2.5|8.33|8.33|8.33|1|0|0|0|0|0|0|0");
    // 2.5 x 3.33 = 8.325, stored as 8.33.
    EXPECT_EQ(stockRow("B"), "2.5|2.5|3.33|8.33|0");
    EXPECT_EQ(goodsRow("B"), "2.5|3.33|3.33|3.33");
    EXPECT_EQ(value("select count(*) from qmv_tkc where g_sn='B'"), "2");
    // The blank before SN1 survives here, though the ledger row above holds the list without it.
    EXPECT_EQ(value("select t_xlh from qmv_tkc where g_sn='B' order by id"), " SN1"); // as typed
    EXPECT_EQ(row("select t_xlh,t_sl,ck_sn,t_sele,t_jhrq from qmv_tkc where g_sn='B' order by id desc"),
        "SN2|1|100001|False|" + today);
    // Every warehouse has its row of the pseudo goods.
    EXPECT_EQ(value("select count(*) from qmv_kcsp where g_sn='00000000'"), "2");
}

TEST_F(OpeningStockTest, RefusalsLeaveTheDataAsItWas)
{
    // Gives the first case an entry to collide with and the Modify case one to change. B stays
    // without one.
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 2, 4, ""));
    struct Case {
        Mode mode;
        QString goods;
        double qty;
        QString serials;
        QString message;
    };
    const Case cases[] = {
        { Mode::SetUp, "A", 5, "", "当前仓库中已存在该商品，不能重复建账！" },
        { Mode::SetUp, "B", 2, "X1\nX2\nX3", "串号数量大于库存数量，请核对数量！" },
        // A blank third line counts as a line.
        { Mode::SetUp, "B", 2, "X1\nX2\n\n", "串号数量大于库存数量，请核对数量！" },
        { Mode::Modify, "A", 1.5, "X1\nX2", "串号数量大于库存数量，请核对数量！" },
    };
    // Every case passes a cost of 1, so a refused save that still wrote something would show in
    // A's cost of 4 below.
    for (const Case& c : cases) {
        prompt.clear();
        EXPECT_FALSE(logic.save(c.mode, c.goods, W1, c.qty, 1, c.serials)) << c.message.toStdString();
        EXPECT_EQ(prompt.last(), c.message);
    }
    // The one ledger row is A's own entry, so no refused case left a row behind.
    EXPECT_EQ(value("select count(*) from qmv_goodslist"), "1");
    EXPECT_EQ(stockRow("A"), "2|2|4|8|0");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where g_sn='B'"), "0");
    EXPECT_EQ(goodsRow("A"), "2|4|4|4");
    // Two serial lines and a final line break fit a quantity of 2.
    EXPECT_TRUE(logic.save(Mode::SetUp, "B", W1, 2, 1, "X1\nX2\n"));
}

TEST_F(OpeningStockTest, ChangeAndRemovalMoveTheGoodsTotal)
{
    // The goods total starts at 10 here and is then followed through a change and a removal.
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 10, 4, "S1\nS2"));
    EXPECT_EQ(goodsRow("A"), "10|4|4|4");
    EXPECT_TRUE(logic.checkModify("A", W1));
    const kav::OpeningStock::Current cur = logic.current("A", W1);
    EXPECT_EQ(cur.qty, 10);
    EXPECT_EQ(cur.cost, 4);
    EXPECT_EQ(cur.serials, "S1\nS2");

    ASSERT_TRUE(logic.save(Mode::Modify, "A", W1, 7, 5, "S3\nS4"));
    EXPECT_EQ(goodsRow("A"), "7|5|5|5");
    EXPECT_EQ(stockRow("A"), "7|7|5|35|0");
    // gl_sl and gl_kc take the new quantity, but gl_sysl stays at the 10 first set up. The amounts
    // are 7 x 5 = 35.
    EXPECT_EQ(row("select gl_sl,gl_kc,gl_sysl,gl_dj,gl_zje,gl_je,g_xlh from qmv_goodslist where g_sn='A'"),
        "7|7|10|5|35|35|S3\r\nS4");
    // The two counts together show that S3 and S4 were stored and that S1 and S2 are gone.
    EXPECT_EQ(value("select count(*) from qmv_tkc where g_sn='A' and t_xlh in ('S3','S4')"), "2");
    EXPECT_EQ(value("select count(*) from qmv_tkc where g_sn='A'"), "2");

    prompt.yes();
    // The result is empty when the question is answered No; otherwise it holds the number removed
    // and a text for each goods refused.
    const auto removed = logic.remove(W1, { "A" });
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->removed, 1);
    EXPECT_TRUE(removed->refusals.isEmpty());
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_goodslist where g_sn='A'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where g_sn='A'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_tkc where g_sn='A'"), "0");
    // The log quotes the quantity at the time of removal, 7, not the 10 first set up.
    EXPECT_EQ(value("select log_note from qmv_log order by id desc limit 1"),
        "删除期初建账商品数据商品编号：A，商品名称：商品A，操作员：admin，仓库编号：100001，库存数量：7");
}

TEST_F(OpeningStockTest, AReceiptApprovedAfterAChangeIsCostedFromTheNewOpening)
{
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 10, 4, ""));
    // Saved while the opening cost is still 4 and approved after it becomes 2. Had the earlier
    // cost been kept with the receipt, the stock before it would be worth 40 and the average would
    // be 5.
    const QString receipt = pendingReceipt("A", 10, 6);
    // A pending receipt is no business yet: the entry can still change.
    EXPECT_FALSE(logic.hasBusiness("A", W1));
    ASSERT_TRUE(logic.save(Mode::Modify, "A", W1, 10, 2, ""));
    approve(receipt);
    // 10 at 2 (20) and 10 at 6 (60): 20 pieces worth 80, an average of 4.
    EXPECT_EQ(row("select gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where gl_djh=?", { receipt }),
        "10|20|20|4|80");
    EXPECT_EQ(stockRow("A"), "20|20|4|80|0");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A'"), "20");

    // Now the goods has had business: the entry can neither change nor go.
    prompt.clear();
    EXPECT_FALSE(logic.checkModify("A", W1));
    EXPECT_EQ(prompt.last(), "该商品发生过业务，不能修改建账信息！");
    // save makes the business check itself, so it refuses even when checkModify was not called
    // first.
    EXPECT_FALSE(logic.save(Mode::Modify, "A", W1, 1, 1, ""));
    EXPECT_EQ(stockRow("A"), "20|20|4|80|0");
    prompt.yes();
    const auto r = logic.remove(W1, { "A" });
    // The question was answered Yes, so there is a result although nothing was removed.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->removed, 0);
    EXPECT_EQ(
        r->refusals, QStringList { "商品编号：A 商品名称：商品A  已发生过业务，单据号：" + receipt + " 不能删除！" });
    // The opening row and the receipt's row are both still there.
    EXPECT_EQ(value("select count(*) from qmv_goodslist where g_sn='A'"), "2");
}

TEST_F(OpeningStockTest, AReceiptApprovedAfterTheRemovalStartsFromNothing)
{
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 10, 4, ""));
    prompt.yes();
    ASSERT_TRUE(logic.remove(W1, { "A" }).has_value());
    approve(pendingReceipt("A", 5, 6));
    // Compares the first four columns only, leaving out kc_xssl. 5 pieces at 6 are worth 30, with
    // nothing left of the removed 10 at 4.
    EXPECT_EQ(stockRow("A").section('|', 0, 3), "5|5|6|30");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A'"), "5");
}

TEST_F(OpeningStockTest, LaterRowsWithoutADocumentKeepTheirFigures)
{
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 10, 4, ""));
    // A stock synchronisation added 5 pieces at 4 later on.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je,gl_sysl,"
              "ghs_name,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) "
              "values ('qc','','2025-06-01 10:00','A',?,4,5,20,20,5,'同步',10,40,15,4,60)",
        { W1 });
    // A replay from the new cost would turn the later row's 40 before it into 70, which is what
    // the next check would catch.
    ASSERT_TRUE(logic.save(Mode::Modify, "A", W1, 10, 7, ""));
    // Only the opening row changes; nothing is replayed after it.
    EXPECT_EQ(row("select gl_sl,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where ghs_name='同步'"),
        "5|10|40|15|4|60");
}

TEST_F(OpeningStockTest, TheAverageCostIsTheCostTyped)
{
    // 7 at 5 held elsewhere, 10 at 6 set up: the average is 6, not the
    // warehouses' weighted 5.59.
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W2, 7, 5, ""));
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 10, 6, ""));
    // The quantities of both warehouses add up to 17, but the three costs are overwritten by the
    // last save.
    EXPECT_EQ(goodsRow("A"), "17|6|6|6");
}

TEST_F(OpeningStockTest, ModifyGivesAStockRowWithoutOpeningRowItsOpeningRow)
{
    // Stock rows left behind by documents that were approved and un-approved.
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values ('A',?,0,0,6,0,0)", { W1 });
    // The change takes the place of a set-up here: it writes the missing ledger row and replaces
    // the leftover cost of 6 by 5.
    ASSERT_TRUE(logic.save(Mode::Modify, "A", W1, 3, 5, ""));
    EXPECT_EQ(stockRow("A"), "3|3|5|15|0");
    EXPECT_EQ(value("select count(*) from qmv_goodslist where g_sn='A' and gl_flag='qc'"), "1");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A'"), "3");
}

TEST_F(OpeningStockTest, BatchSetUpOfAClassAndOfTheWholeCatalogue)
{
    // The preset price of 1.255 is chosen so that three pieces end in half a cent.
    addGoods("D", "1000", 1.255, true); // disabled goods are set up too
    addGoods("E", "1000", 9);
    ASSERT_TRUE(logic.save(Mode::SetUp, "E", W1, 1, 9, ""));
    EXPECT_EQ(logic.classCodeOf("A"), "1000");
    EXPECT_EQ(logic.classNameOf("A"), "默认类别");

    // Each goods is set up with the same quantity at its own preset price: A gives 3 x 4 = 12. The
    // result counts the entries made, so E, which keeps its 1 at 9, is not in it.
    EXPECT_EQ(logic.setUpBatch(W1, QStringLiteral("1000"), 3), 3); // A, B, D; E has its entry
    EXPECT_EQ(stockRow("A"), "3|3|4|12|0");
    EXPECT_EQ(stockRow("B"), "3|3|2.5|7.5|0");
    // 3 x 1.255 = 3.765, rounded half up to 3.77.
    EXPECT_EQ(stockRow("D"), "3|3|1.255|3.77|0");
    EXPECT_EQ(stockRow("E"), "1|1|9|9|0");
    EXPECT_EQ(goodsRow("D"), "3|1.255|1.255|1.255");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where g_sn='C'"), "0");
    EXPECT_EQ(value("select g_xlh from qmv_goodslist where g_sn='A'"), "");

    // Without a class the whole catalogue is taken, and goods that have an entry in this warehouse
    // are passed over. A second run therefore finds nothing to do.
    EXPECT_EQ(logic.setUpBatch(W1, std::nullopt, 2), 1); // only C is left
    EXPECT_EQ(stockRow("C"), "2|2|3|6|0");
    EXPECT_EQ(logic.setUpBatch(W1, std::nullopt, 2), 0);
    // One each for E, A, B, D and C; a repeated batch adds no second row.
    EXPECT_EQ(value("select count(*) from qmv_goodslist where gl_flag='qc'"), "5");
}

TEST_F(OpeningStockTest, RemovingSeveralKeepsThoseWithDocumentsEvenPending)
{
    ASSERT_EQ(logic.setUpBatch(W1, std::nullopt, 4), 3);
    // The receipt is not approved. That is enough to block removal, although hasBusiness does not
    // count a pending receipt and a change would still be allowed.
    const QString receipt = pendingReceipt("B", 1, 2);
    // Answered No: nothing happens.
    prompt.no();
    EXPECT_FALSE(logic.remove(W1, { "A", "B", "C" }).has_value());
    EXPECT_EQ(prompt.last(), "您确定要删除选中期初建账商品信息吗！");
    EXPECT_EQ(value("select count(*) from qmv_kcsp where ck_sn=? and g_sn<>'00000000'", { W1 }), "3");

    prompt.yes();
    // One refused goods does not stop the others: A and C go, B stays with its entry.
    const auto r = logic.remove(W1, { "A", "B", "C" });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->removed, 2);
    EXPECT_EQ(
        r->refusals, QStringList { "商品编号：B 商品名称：商品B  已发生过业务，单据号：" + receipt + " 不能删除！" });
    EXPECT_EQ(value("select group_concat(g_sn) from qmv_kcsp where ck_sn=? and g_sn<>'00000000'", { W1 }), "B");
    // Only B's 4 pieces remain, as the pending receipt has added nothing to the goods yet.
    EXPECT_EQ(value("select sum(g_kc) from qmv_goods"), "4");
}

TEST_F(OpeningStockTest, ListsMarkTheGoodsSetUpAndThoseWithBusiness)
{
    ASSERT_TRUE(logic.save(Mode::SetUp, "A", W1, 1, 4, ""));
    ASSERT_TRUE(logic.save(Mode::SetUp, "B", W1, 1, 4, ""));
    // Raises B's stock from 1 to 2 at the same cost of 4 and gives it business in the first
    // warehouse.
    approve(pendingReceipt("B", 1, 4));
    // Disabling C takes it out of the goods list, and leaves class 2000 with nothing to show.
    db().exec("update qmv_goods set g_jy=1 where g_sn='C'");

    // Puts the chosen columns of a row between slashes and the rows between semicolons. An empty
    // mark shows as a trailing slash, as in "A/".
    auto list = [this](const kav::SqlQuery& q, const QString& cols) {
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (const QString& c : cols.split(','))
                cells << r.text(i, c);
            out << cells.join('/');
        }
        return out.join(';');
    };
    // gsn repeats the code of goods that are set up in the warehouse asked for, and is empty for
    // the second warehouse, where nothing is.
    EXPECT_EQ(list(logic.goodsQuery(W1), "g_sn,gsn"), "A/A;B/B");
    EXPECT_EQ(list(logic.goodsQuery(W2), "g_sn,gsn"), "A/;B/");
    EXPECT_EQ(list(logic.goodsQuery(W1, QStringLiteral("2000")), "g_sn"), "");
    // ggsn is filled for B alone, the goods with an approved receipt.
    EXPECT_EQ(list(logic.stockQuery(W1), "g_sn,gc_name,kc_sl,kc_cbj,ggsn"), "A/默认类别/1/4/;B/默认类别/2/4/B");
    // The stock grid joins the goods with their class: goods of a class that
    // is not there are not listed.
    db().exec("update qmv_goods set gc_sn='9999' where g_sn='A'");
    EXPECT_EQ(list(logic.stockQuery(W1), "g_sn"), "B");
    db().exec("update qmv_goods set gc_sn='1000' where g_sn='A'");
    // Business is judged per warehouse: the receipt went to the first, so B has none in the
    // second.
    EXPECT_TRUE(logic.hasBusiness("B", W1));
    EXPECT_FALSE(logic.hasBusiness("B", W2));

    // The typed text is trimmed and put in capitals, so " 69a " searches for 69A. Blanks alone
    // give an empty group, without conditions.
    const kav::FilterGroup f = kav::OpeningStock::search(" 69a ");
    EXPECT_TRUE(f.any);
    ASSERT_EQ(f.items.size(), 5u);
    EXPECT_EQ(f.items[0].value, "69A");
    EXPECT_TRUE(kav::OpeningStock::search("  ").empty());
}

} // namespace
