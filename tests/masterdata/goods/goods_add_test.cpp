/*
 * Tests adding goods through the logic of the add dialog, without a window, by checking both the
 * database and the fields handed back. The usual path is activate, then chooseCategory, which
 * proposes a code, then the remaining fields, then saveValue. The name given to the constructor is
 * the calling form: from the goods list a save prepares the next item, from a document form it
 * closes and hands the new code back. Auxiliary units and extra barcodes entered before the goods
 * item exists wait in scratch tables under the operator's name until the save stores them with it.
 */
#include "goods_fixture.h"
#include "test_data.h"

#include "core/codes.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_extra_rows.h"
#include "masterdata/goods/spxxgl_add.h"

#include <QDate>

using kav::SpxxglAdd;
using Result = kav::SpxxglAdd::SaveResult;

namespace kavtest {

TEST_F(GoodsTest, OpeningStockMakesTheOpeningEntryAndTheStockRow)
{
    addGoods(QStringLiteral("A001"), QStringLiteral("内存条"), 10, 4.5);

    const kav::Rows qc = db().rows(QStringLiteral("select * from qmv_goodslist where g_sn='A001'"));
    ASSERT_EQ(qc.size(), 1);
    EXPECT_EQ(qc.text(0, "gl_flag"), "qc");
    // The opening entry is dated the first of January five years back, so in 2030 it would read
    // 2025-01-01. The expected date is worked out from today for that reason.
    EXPECT_EQ(qc.text(0, "gl_kdrq"), QString::number(QDate::currentDate().year() - 5) + "-01-01");
    EXPECT_EQ(qc.text(0, "gl_sl"), "10");
    EXPECT_EQ(qc.text(0, "gl_dj"), "4.5");
    // Quantity times price, 10 * 4.5 = 45, is both the amount of the entry and the stock value
    // after it.
    EXPECT_EQ(qc.text(0, "gl_zje"), "45");
    EXPECT_EQ(qc.text(0, "gl_kczje"), "45");
    EXPECT_EQ(qc.text(0, "ghs_name"), "期初建账");
    EXPECT_EQ(qc.text(0, "ck_name"), "主仓库");
    // The short code is made of the pinyin initials of the name: nei, cun, tiao give NCT.
    EXPECT_EQ(qc.text(0, "g_jm"), "NCT");

    // The stock row repeats the quantity and cost of the entry for the warehouse, and the goods
    // row below carries them once more; the three have to agree.
    const kav::Rows kc = db().rows(QStringLiteral("select * from qmv_kcsp where g_sn='A001'"));
    ASSERT_EQ(kc.size(), 1);
    EXPECT_EQ(kc.text(0, "ck_sn"), "100001");
    EXPECT_EQ(kc.text(0, "kc_sl"), "10");
    EXPECT_EQ(kc.text(0, "kc_cbj"), "4.5");
    EXPECT_EQ(kc.text(0, "kc_zcb"), "45");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A001'"), "10");
    EXPECT_EQ(value("select g_pjjj from qmv_goods where g_sn='A001'"), "4.5");
    // Goods without an auxiliary unit report their main unit with factor 1.
    EXPECT_EQ(units("A001"), "个/1");
}

TEST_F(GoodsTest, ZeroOpeningStockStillGetsAnEntryAndAStockRow)
{
    // Without quantity and price the helper enters zero stock; both rows are still expected,
    // holding 0.
    addGoods(QStringLiteral("A002"), QStringLiteral("键盘"));
    EXPECT_EQ(value("select gl_sl from qmv_goodslist where g_sn='A002' and gl_flag='qc'"), "0");
    EXPECT_EQ(value("select kc_sl from qmv_kcsp where g_sn='A002' and ck_sn='100001'"), "0");
}

TEST_F(GoodsTest, SavingFromTheGoodsListProposesTheNextCodeOfTheCategory)
{
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    // The code is left empty here, so the one checked below can only come from chooseCategory.
    kav::GoodsFields f = fields({}, "鼠标");
    f.maker = "某厂";
    f.note = "常备";
    ASSERT_TRUE(add.chooseCategory(defaultClassKey(), f));
    EXPECT_EQ(f.code, "20000001"); // category 1000 has node number 2
    // saveValue also writes to the fields it is given: it moves the code on to 20000002 and clears
    // the name, so the same object serves for the next item.
    ASSERT_EQ(add.saveValue(f), Result::SavedNext);
    EXPECT_EQ(f.code, "20000002");
    EXPECT_TRUE(f.name.isEmpty());
    EXPECT_EQ(f.unit, "个"); // unit, colour, shelf and category stay
    EXPECT_EQ(f.maker + f.note, "某厂常备"); // and so do maker and note
}

// After a save from the goods list the node still selected in the category
// panel is chosen again: one clicked after the category was chosen gives
// the next goods item its category and its next code.
TEST_F(GoodsTest, TheNodeStillSelectedIsChosenForTheNextGoods)
{
    kav::GoodsClassTree tree(session(), prompt);
    // The root is the one category whose parent key is 0.
    const int root = value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    const int other = *tree.createClass(root);
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "键盘");
    ASSERT_TRUE(add.chooseCategory(defaultClassKey(), f));
    // The click only records the selection. The item being saved still goes into category 1000,
    // and the clicked category takes effect when the fields are prepared for the next one.
    add.clickNode(other); // clicked in the panel, not chosen
    ASSERT_EQ(add.saveValue(f), Result::SavedNext);
    EXPECT_EQ(value("select gc_sn from qmv_goods where g_name='键盘'"), "1000");
    EXPECT_EQ(add.categorySn(), tree.node(other)->sn);
    // The expected code is asked for after the save, from the node number of the clicked category,
    // the same way the dialog should have got it.
    EXPECT_EQ(f.code, kav::getNewSpSn(session(), QString::number(tree.node(other)->cid)));
}

// A dialog that cannot start for want of a warehouse or a category leaves
// the operator's scratch units and barcodes as they were.
TEST_F(GoodsTest, AnActivationThatStopsKeepsTheScratchRows)
{
    const QString me = session().login.a_name;
    // Scratch rows carry -1 in place of a goods code, since the item has none yet, and the
    // operator's name to tell whose they are.
    db().exec("insert into qmv_goodsdwtmp (g_sn,dw_name,g_zhxs,a_name) values ('-1','箱',12,?)", { me });
    db().exec("insert into qmv_goodstmp (g_sn,g_sptm,a_name) values ('-1','690001',?)", { me });
    // Without a warehouse activate has to stop, and it must do so before it clears the scratch
    // rows.
    db().exec("delete from qmv_ckxx");
    SpxxglAdd add(session(), prompt, "spxxgl");
    EXPECT_FALSE(add.activate());
    EXPECT_EQ(prompt.last(), "请添加仓库信息！");
    // The two counts are joined as text, not added: 11 means one row in each table, and 00 below
    // means both are empty.
    EXPECT_EQ(value("select count(*) from qmv_goodsdwtmp") + value("select count(*) from qmv_goodstmp"), "11");
    db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100001','主仓库')");
    EXPECT_TRUE(add.activate());
    EXPECT_EQ(value("select count(*) from qmv_goodsdwtmp") + value("select count(*) from qmv_goodstmp"), "00");
}

TEST_F(GoodsTest, DocumentFormsGetTheNewCodeBack)
{
    // Started from a document form, the dialog hides the opening stock, and a save ends it with
    // SavedClose.
    SpxxglAdd add(session(), prompt, "cgjh");
    ASSERT_TRUE(add.activate());
    EXPECT_FALSE(add.openingStockShown());
    kav::GoodsFields f = fields("B1", "显示器");
    ASSERT_TRUE(add.chooseCategory(defaultClassKey(), f));
    // Choosing the category writes a proposed code into the fields, so a code of one's own is set
    // afterwards.
    f.code = "B1";
    EXPECT_EQ(add.saveValue(f), Result::SavedClose);
    EXPECT_EQ(add.savedCode(), "B1");
}

TEST_F(GoodsTest, SaveRefusals)
{
    addGoods("DUP", "已有");
    // Each case breaks a single rule and keeps the other fields valid, so the message tells which
    // check refused. The last one is refused for a quantity of 0 only in combination with the
    // setting cs_kc at 0.
    struct Case {
        const char* djContext;
        bool chooseCategory;
        const char* code;
        const char* name;
        const char* unit;
        double qty;
        bool negativeStock;
        const char* message;
    } cases[] = {
        { "spxxgl", false, "X1", "n", "个", 0, true, "类别名称必须填写！" },
        { "spxxgl", true, "", "n", "个", 0, true, "商品编号必须填写！" },
        { "spxxgl", true, "X1", " ", "个", 0, true, "商品名称必须填写！" },
        { "spxxgl", true, "X1", "n", "增加新单位...", 0, true, "商品单位必须填写！" },
        { "spxxgl", true, "DUP", "n", "个", 0, true, "商品编号已经存在，请重新输入！" },
        { "spxs", true, "X1", "n", "个", 0, false, "期初库存数量必须大于零！" },
    };
    for (const Case& c : cases) {
        // The setting is written before the dialog object is made, so the object works with the
        // value of its case.
        setSetting("cs_kc", c.negativeStock ? 1 : 0);
        SpxxglAdd add(session(), prompt, c.djContext);
        ASSERT_TRUE(add.activate());
        kav::GoodsFields f = fields({}, c.name);
        if (c.chooseCategory)
            add.chooseCategory(defaultClassKey(), f);
        // This replaces the code proposed by chooseCategory, also with an empty one, which is how
        // the missing code is tested.
        f.code = c.code;
        f.unit = c.unit;
        f.openingQty = c.qty;
        // Cleared just before the save, so the message checked can only come from saveValue.
        prompt.clear();
        EXPECT_EQ(add.saveValue(f), Result::Refused) << c.message;
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(value("select count(*) from qmv_goods where g_sn='X1'"), "0");
}

TEST_F(GoodsTest, TheAddItemsOfModelAndColourAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        { "增加新规格型号...", "商品规格型号错误，请重新填写！" },
        { "增加新颜色...", "商品颜色错误，请重新填写！" },
    };
    // The entries that offer to add a new model or colour are ordinary texts in the field; the
    // save has to recognise them, or they would be stored as a value.
    for (const auto& [item, message] : cases) {
        SpxxglAdd add(session(), prompt, "spxxgl");
        ASSERT_TRUE(add.activate());
        kav::GoodsFields f = fields({}, "n");
        add.chooseCategory(defaultClassKey(), f);
        // The expression after this line puts the entry into the model field if it contains 规格 and
        // into the colour field otherwise.
        f.code = "X1";
        (QString(item).contains("规格") ? f.modelNo : f.colour) = QString::fromUtf8(item);
        prompt.clear();
        EXPECT_EQ(add.saveValue(f), Result::Refused) << item;
        EXPECT_EQ(prompt.last(), QString::fromUtf8(message));
    }
    EXPECT_EQ(value("select count(*) from qmv_goods where g_sn='X1'"), "0");
}

TEST_F(GoodsTest, PricesAndOpeningQuantityAreStoredAsTyped)
{
    // Both settings ask for two decimals while the values below have three or four, so rounding on
    // the way to the database would show.
    session().settings.amountDecimals = 2;
    session().settings.qtyDecimals = 2;
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "散装米");
    add.chooseCategory(defaultClassKey(), f);
    f.code = "R1";
    // The purchase price is stored twice, in g_jj and in g_scjj, and both have to keep 2.345.
    f.jj = 2.345;
    f.sj = 3.456;
    f.levels = { 3.1111, 0, 0, 0, 0 };
    f.lsj = 4.5678;
    f.openingQty = 1.255;
    f.minStock = 3;
    EXPECT_EQ(add.saveValue(f), Result::SavedNext) << prompt.last().toStdString();
    EXPECT_EQ(kavtest::rowsText(db(), "select g_jj,g_scjj,g_sj,g_sj1,g_lsj,g_kc,g_zdkc from qmv_goods where g_sn='R1'"),
        "2.345/2.345/3.456/3.1111/4.5678/1.255/3");
}

TEST_F(GoodsTest, ZeroPriceWithOpeningStockCanSendTheOperatorBackToThePrice)
{
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "硬盘");
    add.chooseCategory(defaultClassKey(), f);
    f.openingQty = 3;
    // Answering no means that the zero price is not accepted. The result is FocusPrice instead of
    // Refused, so the caller knows which field to return to, and nothing is stored.
    prompt.no();
    EXPECT_EQ(add.saveValue(f), Result::FocusPrice);
    EXPECT_EQ(value("select count(*) from qmv_goods where g_name='硬盘'"), "0");
}

TEST_F(GoodsTest, AuxiliaryUnitProposesPricesAndIsStoredWithTheGoods)
{
    setSetting("cs_fzdw", 1);
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f = fields({}, "矿泉水");
    add.chooseCategory(defaultClassKey(), f);
    f.sj = 2.5;
    f.jj = 1.5;
    f.barcode = "690001";

    kav::UnitPrices goodsPrices { f.jj, f.sj, {}, 0 };
    // Proposed prices are the main unit's prices times the factor: 12 * 2.5 = 30 and 12 * 1.5 =
    // 18.
    const kav::UnitPrices proposed = kav::SpxxglDw::proposePrices(12, goodsPrices);
    EXPECT_DOUBLE_EQ(proposed.sj, 30);
    EXPECT_DOUBLE_EQ(proposed.jj, 18);

    // In Add mode there is no goods code yet, so the main unit and barcode are passed from the
    // form to be compared with.
    kav::ExtraRowContext ctx { kav::ExtraRowMode::Add, {}, f.unit, f.barcode, 0 };
    kav::SpxxglDw dw(session(), prompt, ctx);
    EXPECT_FALSE(dw.saveValue({ "个", 12, "", proposed }));
    EXPECT_EQ(prompt.last(), "辅助单位不能与主单位重复！");
    EXPECT_FALSE(dw.saveValue({ "箱", 0, "", proposed }));
    EXPECT_EQ(prompt.last(), "转换系数必须大于0！");
    // The only unit that gets into the scratch table; the same name with another factor is refused
    // afterwards.
    EXPECT_TRUE(dw.saveValue({ "箱", 12, "690012", proposed }));
    EXPECT_FALSE(dw.saveValue({ "箱", 6, "", proposed }));
    EXPECT_EQ(prompt.last(), "您添加的单位已经存在，不能重复添加！");
    // Changing a scratch row, the unit name is looked for among every
    // operator's scratch rows.
    db().exec("insert into qmv_goodsdwtmp (g_sn,dw_name,g_zhxs,a_name) values ('-1','盒',6,'另一操作员')");
    const qint64 box = value("select id from qmv_goodsdwtmp where dw_name='箱'").toLongLong();
    // Modi works on the scratch row with the id passed last. Renaming it to the unit another
    // operator has entered must be refused.
    kav::SpxxglDw modi(session(), prompt, { kav::ExtraRowMode::Modi, {}, f.unit, f.barcode, box });
    EXPECT_FALSE(modi.saveValue({ "盒", 6, "690012", proposed }));
    EXPECT_EQ(prompt.last(), "您添加的单位已经存在，不能重复添加！");
    // Removed again, so that the count at the end of the test is about this operator's rows alone.
    db().exec("delete from qmv_goodsdwtmp where a_name='另一操作员'");

    // Extra barcodes: one equal to the unit's barcode is dropped at save.
    kav::SpxxglTm tm(session(), prompt, ctx);
    // This barcode already belongs to the carton, yet it is accepted here and left out only when
    // the goods are saved.
    EXPECT_TRUE(tm.saveValue({ "690012", "整箱" }));
    EXPECT_TRUE(tm.saveValue({ "690002", "小瓶" }));
    EXPECT_FALSE(tm.saveValue({ "690002", "" }));
    EXPECT_EQ(prompt.last(), "您添加的商品条码已经存在，不能重复添加！");

    // Kept aside, because a successful save replaces f.code with the proposal for the next item.
    const QString code = f.code;
    ASSERT_EQ(add.saveValue(f), Result::SavedNext) << prompt.last().toStdString();
    const kav::Rows unitRows = db().rows("select * from qmv_goodsdw where g_sn=?", { code });
    ASSERT_EQ(unitRows.size(), 1);
    EXPECT_EQ(unitRows.text(0, "dw_name"), "箱");
    EXPECT_EQ(unitRows.text(0, "g_sj"), "30");
    // The purchase price of the unit, 18, is stored in g_pjjj.
    EXPECT_EQ(unitRows.text(0, "g_pjjj"), "18");
    EXPECT_EQ(units(code), "箱/12");
    EXPECT_EQ(value("select group_concat(g_sptm) from qmv_goodstm where g_sn=?", { code }), "690002");
    EXPECT_EQ(value("select count(*) from qmv_goodsdwtmp"), "0"); // ready for the next goods item
}

TEST_F(GoodsTest, UnitsOfTheModifyDialogAreStoredAtOnce)
{
    addGoods("C1", "啤酒");
    db().exec("update qmv_goods set g_sptm='111' where g_sn='C1'");
    // Add2 is the mode for goods that exist already: the code is passed and a unit goes straight
    // into qmv_goodsdw, without scratch rows.
    kav::ExtraRowContext ctx { kav::ExtraRowMode::Add2, "C1", "个", "111", 0 };
    kav::SpxxglDw dw(session(), prompt, ctx);
    EXPECT_FALSE(dw.saveValue({ "箱", 24, "111", {} }));
    EXPECT_EQ(prompt.last(), "您添加的商品条码已经存在，不能重复添加！");
    // The main unit is refused here with the message for an existing unit, not with the one Add
    // mode gives for the same mistake.
    EXPECT_FALSE(dw.saveValue({ "个", 24, "", {} }));
    EXPECT_EQ(prompt.last(), "您添加的单位已经存在，不能重复添加！");
    ASSERT_TRUE(dw.saveValue({ "箱", 24, "", {} }));
    EXPECT_EQ(units("C1"), "箱/24");

    const qint64 id = value("select id from qmv_goodsdw where g_sn='C1'").toLongLong();
    // The removal asks first. Once the only auxiliary unit is gone, the goods report the main unit
    // with factor 1 again.
    prompt.yes();
    ASSERT_TRUE(dw.remove(id));
    EXPECT_EQ(units("C1"), "个/1");
}

TEST_F(GoodsTest, CopyStartsFromAnotherGoodsWithANewCode)
{
    addGoods("20000001", "复制源");
    db().exec("update qmv_goods set g_sj=9.9,gg_name='大号',g_sptm='555' where g_sn='20000001'");
    SpxxglAdd add(session(), prompt, "spxxgl");
    ASSERT_TRUE(add.activate());
    kav::GoodsFields f;
    // The copy brings the source's category with it, so chooseCategory is not needed, and the new
    // code is the next one in that category: 20000001 leads to 20000002.
    ASSERT_TRUE(add.copyFrom(value("select id from qmv_goods where g_sn='20000001'").toLongLong(), f));
    EXPECT_EQ(f.code, "20000002");
    EXPECT_EQ(f.name, "复制源");
    EXPECT_EQ(f.modelNo, "大号");
    EXPECT_DOUBLE_EQ(f.sj, 9.9);
    // The source has barcode 555, which must not be carried over, unlike the name, model and
    // price.
    EXPECT_TRUE(f.barcode.isEmpty());
    EXPECT_EQ(add.categorySn(), "1000");
}

} // namespace kavtest
