#include "goods_fixture.h"
#include "test_data.h"

#include "masterdata/goods/goods_photos.h"
#include "masterdata/goods/spxxgl_add.h"
#include "masterdata/goods/spxxgl_modi.h"

#include <QImage>

namespace kavtest {

// Unit, colour, shelf and model number are stored as the boxes hold them,
// blanks included (the model number lightly cleaned), by the add dialog and
// by the modify dialog alike; the modify log quotes the model number so.
TEST_F(GoodsTest, UnitColourShelfAndModelNumberAreStoredAsTyped)
{
    struct Case {
        bool modify;
        QString code;
    } cases[] = { { false, "T1" }, { true, "T2" } };
    for (const Case& c : cases) {
        kav::GoodsFields f;
        if (c.modify) {
            addGoods(c.code, "改");
            kav::SpxxglModi modi(session(), prompt);
            ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn=?", { c.code }).toLongLong(), f));
            f.unit = " 盒 ";
            f.colour = " 红 ";
            f.shelf = " A架 ";
            f.modelNo = " 型'号 ";
            ASSERT_TRUE(modi.saveValue(f)) << prompt.last().toStdString();
            EXPECT_TRUE(
                value("select log_note from qmv_log order by id desc limit 1").endsWith("，规格型号： 型'号 。"));
        } else {
            kav::SpxxglAdd add(session(), prompt, "spxxgl");
            ASSERT_TRUE(add.activate());
            f = fields(c.code, "加");
            ASSERT_TRUE(add.chooseCategory(defaultClassKey(), f));
            f.code = c.code;
            f.unit = " 盒 ";
            f.colour = " 红 ";
            f.shelf = " A架 ";
            f.modelNo = " 型'号 ";
            ASSERT_EQ(add.saveValue(f), kav::SpxxglAdd::SaveResult::SavedNext) << prompt.last().toStdString();
        }
        EXPECT_EQ(kavtest::rowsText(
                      db(), "select dw_name,color_name,hj_name,gg_name from qmv_goods where g_sn=?", { c.code }),
            " 盒 / 红 / A架 / 型‘号 ")
            << c.code.toStdString();
    }
}

TEST_F(GoodsTest, ModifyCarriesTheNewTextsIntoTheLedger)
{
    addGoods("M1", "旧名", 5, 2);
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,g_sn,g_name,dw_name,gg_name,color_name) "
              "values ('xs','XS1','M1','更早的名','个','','')");
    db().exec("update qmv_goods set g_pjjj=3.25 where g_sn='M1'");
    kav::SpxxglModi modi(session(), prompt);
    kav::GoodsFields f;
    ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn='M1'").toLongLong(), f));
    EXPECT_FALSE(modi.codeEditable()); // it has a stock row
    EXPECT_EQ(modi.categoryName(), "默认类别");
    f.name = "新名,大";
    f.unit = "盒";
    f.modelNo = "1,2/3(4)";
    f.code = "M1-changed"; // ignored: the code cannot change
    ASSERT_TRUE(modi.saveValue(f)) << prompt.last().toStdString();

    EXPECT_EQ(value("select g_sn from qmv_goods where id=?", { modi.id() }), "M1");
    EXPECT_EQ(value("select g_name from qmv_goods where g_sn='M1'"), "新名，大");
    const kav::Rows ledger = db().rows("select g_name,dw_name,gg_name from qmv_goodslist where g_sn='M1' order by id");
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger.text(0, "g_name"), "新名，大"); // the rows that carried the old name
    EXPECT_EQ(ledger.text(1, "g_name"), "更早的名"); // not the others
    EXPECT_EQ(ledger.text(0, "dw_name"), "盒");
    // The model number on every row, cleaned as a name there.
    EXPECT_EQ(value("select gg_name from qmv_goods where g_sn='M1'"), "1,2/3(4)");
    EXPECT_EQ(ledger.text(1, "gg_name"), "1，2/3(4)");
    // Every save sets the average cost to the preset purchase price.
    EXPECT_EQ(value("select g_pjjj from qmv_goods where g_sn='M1'"), "2");
    EXPECT_TRUE(
        value("select log_note from qmv_log order by id desc limit 1")
            .startsWith(
                "修改商品，原商品信息，编号：M1，名称：旧名，规格型号：。新商品信息，编号：M1，名称：新名，大"));

    f.jj = 2.5;
    ASSERT_TRUE(modi.saveValue(f));
    EXPECT_EQ(value("select g_pjjj from qmv_goods where g_sn='M1'"), "2.5");
}

// Prices are stored as typed by the modify dialog as by the add dialog; the
// amount decimals only say how they are shown.
TEST_F(GoodsTest, ModifyStoresThePricesAsTyped)
{
    addGoods("P1", "价");
    session().settings.amountDecimals = 2;
    kav::SpxxglModi modi(session(), prompt);
    kav::GoodsFields f;
    ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn='P1'").toLongLong(), f));
    f.jj = 1.23456;
    f.sj = 2.005;
    f.levels = { 3.1415, 4.0001, 5.12345, 6.999, 7.0049 };
    f.lsj = 8.5555;
    ASSERT_TRUE(modi.saveValue(f)) << prompt.last().toStdString();
    EXPECT_EQ(kavtest::rowsText(db(),
                  "select g_jj,g_scjj,g_pjjj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj from qmv_goods where g_sn='P1'"),
        "1.23456/1.23456/1.23456/2.005/3.1415/4.0001/5.12345/6.999/7.0049/8.5555");
}

// A browsed photo is stored only once the goods row is saved: a save that
// fails stores none, one that succeeds stores it under the code saved.
TEST_F(GoodsTest, ModifyStoresTheBrowsedPhotoOnlyWithASavedRow)
{
    addGoods("P1", "有图");
    db().exec("delete from qmv_kcsp where g_sn='P1'");
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString source = set.path("browsed.png");
    ASSERT_TRUE(png.save(source, "PNG"));
    kav::GoodsPhotos photos(session());
    kav::SpxxglModi modi(session(), prompt);
    kav::GoodsFields f;
    ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn='P1'").toLongLong(), f));
    f.code = "P2";
    f.photoFile = source;
    db().exec("create temp trigger fail_goods before update on qmv_goods begin select raise(abort,'boom'); end");
    EXPECT_ANY_THROW(modi.saveValue(f));
    db().exec("drop trigger fail_goods");
    EXPECT_FALSE(photos.hasPhoto("P2"));
    EXPECT_EQ(value("select count(*) from qmv_goods where g_sn='P1'"), "1");
    ASSERT_TRUE(modi.saveValue(f));
    EXPECT_TRUE(photos.hasPhoto("P2"));
}

TEST_F(GoodsTest, ModifyMayChangeTheCodeOfUnusedGoods)
{
    addGoods("N1", "无库存");
    db().exec("delete from qmv_kcsp where g_sn='N1'");
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_zhxs) values ('N1','箱',6)");
    addGoods("N2", "另一个");
    kav::SpxxglModi modi(session(), prompt);
    kav::GoodsFields f;
    ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn='N1'").toLongLong(), f));
    EXPECT_TRUE(modi.codeEditable());
    f.code = "N2";
    EXPECT_FALSE(modi.saveValue(f));
    EXPECT_EQ(prompt.last(), "商品编号已存在！");
    f.code = "N9";
    ASSERT_TRUE(modi.saveValue(f));
    EXPECT_EQ(value("select g_sn from qmv_goodsdw where dw_name='箱'"), "N9");
    EXPECT_EQ(value("select dw_name2 from qmv_goods where g_sn='N9'"), "箱");
}

} // namespace kavtest

namespace kavtest {

TEST_F(GoodsTest, CommissionNeedsItsRight)
{
    addGoods("T1", "提成商品");
    db().exec("update qmv_goods set g_tclb=1,g_tc=2 where g_sn='T1'");
    // A role holding every right of the other operations but the commission one.
    db().exec("insert into qmv_role (r_sn,r_name,qtcz) values ('100002','店员',?)",
        { QString(14, '1') + "0" + QString(45, '1') });
    session().login.r_sn = "100002";
    kav::SpxxglModi modi(session(), prompt);
    kav::GoodsFields f;
    ASSERT_TRUE(modi.load(value("select id from qmv_goods where g_sn='T1'").toLongLong(), f));
    f.commissionKind = 2;
    f.commission = 9;
    f.sameCommissionForCategory = true;
    ASSERT_TRUE(modi.saveValue(f));
    EXPECT_EQ(value("select g_tclb || '/' || g_tc from qmv_goods where g_sn='T1'"), "1/2.0");
}

} // namespace kavtest
