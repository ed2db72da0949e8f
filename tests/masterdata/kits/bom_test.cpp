#include "import_fixture.h"

#include "core/progress.h"
#include "masterdata/kits/bom_editor.h"
#include "masterdata/kits/bom_import.h"
#include "masterdata/kits/bom_list.h"

using kav::BomImport;
using kav::BomQuantity;

namespace kavtest {

class BomTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* code : { "P1", "P2", "C1", "C2", "C3" })
            addGoods(code, QStringLiteral("商品") + code);
    }
    QString components(const QString& product)
    {
        return rowsText("select pl_gsn,pl_sl,ck_sn,pl_note from qmv_plxx where g_sn=? order by id", { product });
    }
    QString productMark(const QString& code) { return value("select g_tssp from qmv_goods where g_sn=?", { code }); }
    QStringList texts(BomImport& imp)
    {
        QStringList out;
        for (const auto& r : imp.staging().rows())
            out << r.text;
        return out;
    }
    void addComponent(const QString& product, const QString& component, double qty = 1)
    {
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl,ck_sn,pl_flag) values (?,?,?,'100001','1')",
            { product, component, qty });
    }
};

TEST_F(BomTest, OneProductImportRefusesRepeatsAndKnownComponents)
{
    // The import is opened on a product of the list or the editor.
    db().exec("update qmv_goods set g_tssp=1 where g_sn='P1'");
    addComponent("P1", "C3");
    session().dlg.seleSn = "P1";
    BomImport imp(session(), prompt, BomImport::Mode::OneProduct, "P1");
    const QString path = workbook("bom.xlsx", { "配料编号", "配料名称", "数量", "仓库", "备注" },
        { { "C1", "", 0.001, "主仓库", "主料" }, { "C1", "", 3, "主仓库", "" }, { "C3", "", 1, "主仓库", "" },
            { "C9", "", 1, "主仓库", "" }, { "C2", "", 0, "无此仓库", "" }, { "C2", "", "两", "主仓库", "" } });
    ASSERT_TRUE(imp.read(path));
    EXPECT_EQ(texts(imp),
        QStringList({ "可顺利导入", "配料信息不能重复", "配料信息已存在", "配料编号不正确", "数量不能为零或负数",
            "数量不能为零或负数" }));
    // The check list shows a quantity that is no number as "0".
    EXPECT_EQ(imp.staging().rows()[1].values.value("qty").toString(), "3");
    EXPECT_EQ(imp.staging().rows()[5].values.value("qty").toString(), "0");
    // The check list: a row of qmv_tempspxf for every sheet row, a quantity
    // that is no number as 0, until the import.
    EXPECT_EQ(rowsText("select g_sn,ts_sl,ts_dzl,ghs_sn,ts_note,t_ph,t_ddh from qmv_tempspxf where a_name=? "
                       "order by id",
                  { session().login.a_name }),
        "C1/0.001/0/100001/可顺利导入/主料/主仓库,C1/3/2/100001/配料信息不能重复//主仓库,"
        "C3/1/2/100001/配料信息已存在//主仓库,C9/1/2/100001/配料编号不正确//主仓库,"
        "C2/0/2//数量不能为零或负数//无此仓库,C2/0/2/100001/数量不能为零或负数//主仓库");
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 0);
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf"), 0);
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入1条\r\n\r\n失败5条");
    // The quantity as read, not rounded to the quantity decimals.
    EXPECT_EQ(components("P1"), "C3/1/100001/,C1/0.001/100001/主料");
}

// The many-product sheet marks every product it names as soon as it is
// read, refused rows and an import never run included; a product code that
// is no goods code is not checked, its rows are imported under it.
TEST_F(BomTest, ManyProductImportMarksProductsOnReadingAndTakesAnyProductCode)
{
    BomImport imp(session(), prompt, BomImport::Mode::ManyProducts);
    const QString path = workbook("bom2.xlsx", { "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" },
        { { "P1", "", "C1", "", 1, "主仓库" }, { "P2", "", "C1", "", 2, "主仓库" }, { "P1", "", "C1", "", 3, "主仓库" },
            { "NOPE", "", "C2", "", 1, "主仓库" }, { "C3", "", "C9", "", 1, "主仓库" } });
    ASSERT_TRUE(imp.read(path));
    EXPECT_EQ(texts(imp),
        QStringList({ "可顺利导入", "可顺利导入", "配料信息不能重复", "可顺利导入", "配料编号不正确" }));
    for (const char* product : { "P1", "P2", "C3" })
        EXPECT_EQ(productMark(product), "True") << product;
    // The check list: rows of qmv_tempspxf2 with the product code in dw_name.
    EXPECT_EQ(rowsText("select dw_name,g_sn,ts_sl,ts_dzl,ghs_sn,ts_note,t_ddh from qmv_tempspxf2 where a_name=? "
                       "order by id",
                  { session().login.a_name }),
        "P1/C1/1/0/100001/可顺利导入/主仓库,P2/C1/2/0/100001/可顺利导入/主仓库,"
        "P1/C1/3/2/100001/配料信息不能重复/主仓库,NOPE/C2/1/0/100001/可顺利导入/主仓库,"
        "C3/C9/1/2/100001/配料编号不正确/主仓库");
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 0);
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入3条\r\n\r\n失败2条");
    EXPECT_EQ(components("P2"), "C1/2/100001/");
    EXPECT_EQ(components("NOPE"), "C2/1/100001/");
    EXPECT_EQ(components("C3"), "");
}

// A quantity is imported as the sheet holds it or its row is refused: one
// too large for a quantity column names its cell, and one the column's 8
// decimals would store as 0 is refused as 0 is (a negative one, however
// large, as below 0); the smallest it holds goes in.
TEST_F(BomTest, AQuantityItsColumnCannotHoldRefusesItsRow)
{
    BomImport imp(session(), prompt, BomImport::Mode::ManyProducts);
    const QString path = workbook("range.xlsx", { "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" },
        { { "P1", "", "C1", "", 1e25, "主仓库" }, { "P1", "", "C2", "", 0.000000001, "主仓库" },
            { "P2", "", "C1", "", 0.00000001, "主仓库" }, { "P2", "", "C2", "", -1e25, "主仓库" } });
    ASSERT_TRUE(imp.read(path));
    EXPECT_EQ(texts(imp),
        QStringList({ "第2行“数量”列（E列）超出范围", "数量不能为零或负数", "可顺利导入", "数量不能为零或负数" }));
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(components("P1"), "");
    EXPECT_EQ(components("P2"), "C1/0.00000001/100001/");
}

// Reading a sheet shows how far it came, and the operator may stop it: then
// nothing of the sheet stays, neither its rows nor its check list nor its
// products' marks, and nothing is said.
TEST_F(BomTest, ReadingShowsItsProgressAndCanBeCancelled)
{
    struct StopAt : kav::Progress {
        int stopAt = -1; // the step at which the operator cancels; -1: never
        int furthest = 0;
        QStringList texts;
        void begin(const QString& text, int) override { texts << text; }
        void advance(int done) override { furthest = std::max(furthest, done); }
        void end() override { }
        bool cancelled() override { return stopAt >= 0 && furthest >= stopAt; }
    };
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({ "P2", "", i % 2 ? "C1" : "C2", "", 1, "主仓库" });
    const QString path = workbook("long.xlsx", { "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" }, rows);
    StopAt stop;
    stop.stopAt = 200;
    BomImport imp(session(), prompt, BomImport::Mode::ManyProducts);
    EXPECT_FALSE(imp.read(path, &stop));
    EXPECT_TRUE(imp.staging().rows().empty());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 0);
    EXPECT_EQ(productMark("P2"), "False");
    EXPECT_TRUE(prompt.log.empty());

    StopAt go;
    ASSERT_TRUE(imp.read(path, &go));
    EXPECT_FALSE(go.texts.isEmpty());
    EXPECT_EQ(go.texts.front(), "正在读取数据......");
    EXPECT_GE(go.furthest, 300);
    EXPECT_EQ(imp.staging().rows().size(), 400u);
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 400);
}

// A code repeated in other letter case names the same goods item: the
// check list finds it as staged already, in both imports.
TEST_F(BomTest, ARepeatInOtherLetterCaseIsARepeat)
{
    const struct {
        BomImport::Mode mode;
        QStringList header;
        std::vector<std::vector<QVariant>> rows;
    } cases[] = {
        { BomImport::Mode::OneProduct, { "配料编号", "配料名称", "数量", "仓库" },
            { { "C1", "", 1, "主仓库" }, { "c1", "", 2, "主仓库" } } },
        { BomImport::Mode::ManyProducts, { "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" },
            { { "P2", "", "C1", "", 1, "主仓库" }, { "p2", "", "c1", "", 2, "主仓库" } } },
    };
    for (const auto& c : cases) {
        BomImport imp(session(), prompt, c.mode, "P1");
        ASSERT_TRUE(imp.read(workbook("case.xlsx", c.header, c.rows)));
        EXPECT_EQ(texts(imp), QStringList({ "可顺利导入", "配料信息不能重复" })) << int(c.mode);
    }
}

TEST_F(BomTest, ManyProductSheetReadButNotImportedLeavesItsProductsMarked)
{
    {
        BomImport imp(session(), prompt, BomImport::Mode::ManyProducts);
        ASSERT_TRUE(imp.read(workbook(
            "bom3.xlsx", { "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" },
            { { "P2", "", "C1", "", 1, "主仓库" } })));
    }
    EXPECT_EQ(productMark("P2"), "True");
    EXPECT_EQ(components("P2"), "");
}

TEST_F(BomTest, ImportWithoutRowsSaysSo)
{
    BomImport imp(session(), prompt, BomImport::Mode::OneProduct, "P1");
    EXPECT_FALSE(imp.import());
    EXPECT_EQ(prompt.last(), "模板中没有数据，不能进行导入操作！");
}

TEST_F(BomTest, ListCommands)
{
    kav::BomList list(session(), prompt);
    db().exec("update qmv_goods set g_tssp=1 where g_sn in ('P1','P2')");
    addComponent("P1", "C1", 2);
    addComponent("P1", "C2", 3);
    addComponent("P2", "C2", 9);
    EXPECT_EQ(rowsText(list.products("p").sql, list.products("p").params),
        rowsText("select * from qmv_goods where g_sn in ('P1','P2') order by g_sn"));

    // Paste keeps the target's own rows and adds what it lacks.
    list.copy("P1");
    EXPECT_TRUE(list.paste("P2"));
    EXPECT_EQ(components("P2"), "C2/9/100001/,C1/2/100001/");
    list.copy("P2");
    EXPECT_FALSE(list.paste("P2"));
    EXPECT_EQ(prompt.last(), "同一个成品或半成品不能粘贴");

    const auto q = kav::BomList::components("P1");
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 2);
    EXPECT_TRUE(list.clearComponents("P1"));
    EXPECT_EQ(components("P1"), "");
    EXPECT_EQ(productMark("P1"), "True");
    EXPECT_TRUE(list.deleteProduct("P2"));
    EXPECT_EQ(productMark("P2"), "False");
    EXPECT_EQ(components("P2"), "");
}

TEST_F(BomTest, EditorAndQuantityDialog)
{
    kav::BomEditor ed(session(), prompt);
    EXPECT_FALSE(ed.addAtOnce("C1"));
    EXPECT_EQ(prompt.last(), "请先选择产品信息，然后选择配料！");
    ed.chooseProduct("P1");
    EXPECT_EQ(productMark("P1"), "True");
    // Without warehouse 100002 a component goes to 100001.
    EXPECT_TRUE(ed.addAtOnce("C1"));
    EXPECT_EQ(components("P1"), "C1/1/100001/");
    const auto cand = ed.candidates();
    EXPECT_EQ(db().rows(cand.sql, cand.params).size(), 4); // P1, P2, C2, C3

    BomQuantity add(session(), prompt, BomQuantity::Mode::Add, "C2", 0, "P1");
    EXPECT_EQ(add.caption(), "添加配料");
    BomQuantity::Values v = add.initial();
    EXPECT_EQ(v.warehouse, "100001");
    EXPECT_EQ(v.qty, 1);
    v.qty = 0;
    EXPECT_FALSE(add.confirm(v));
    EXPECT_EQ(prompt.last(), "配料数量必须大于0，重新输入！");
    v.qty = 2.5;
    v.note = "100%";
    EXPECT_TRUE(add.confirm(v));
    EXPECT_EQ(components("P1"), "C1/1/100001/,C2/2.5/100001/100％");

    // A change from the list window is logged with the old values.
    const qint64 id = db().value("select id from qmv_plxx where pl_gsn='C1'").toLongLong();
    BomQuantity modi(session(), prompt, BomQuantity::Mode::List, "C1", id);
    v = modi.initial();
    EXPECT_EQ(v.qty, 1);
    v.qty = 4;
    EXPECT_TRUE(modi.confirm(v));
    EXPECT_EQ(value("select log_note from qmv_log order by id desc limit 1"),
        "配料编号：C1，配料名称：商品C1，原数量：1，原仓库：主仓库，调整为新数量：4，新仓库：主仓库");
}

TEST_F(BomTest, ClosingTheListRemovesRowsWithoutComponent)
{
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P1','',1)");
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P1',null,1)");
    addComponent("P1", "C1");
    kav::BomList(session(), prompt).cleanUp();
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "1");
}
// A component row without a component code (such rows wait for the list
// window to close) hides nothing: a paste still adds the components the
// target lacks, and the editor still offers every goods item but the
// product's components.
TEST_F(BomTest, ARowWithoutComponentCodeHidesNoComponent)
{
    kav::BomList list(session(), prompt);
    db().exec("update qmv_goods set g_tssp=1 where g_sn in ('P1','P2')");
    addComponent("P1", "C1", 2);
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P2',null,1)");
    list.copy("P1");
    EXPECT_TRUE(list.paste("P2"));
    EXPECT_EQ(value("select count(*) from qmv_plxx where g_sn='P2' and pl_gsn='C1'"), "1");
    kav::BomEditor ed(session(), prompt);
    ed.setProduct("P2");
    const auto cand = ed.candidates();
    EXPECT_EQ(db().rows(cand.sql, cand.params).size(), 4); // P1, P2, C2, C3
}


} // namespace kavtest
