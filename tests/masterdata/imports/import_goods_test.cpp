#include "import_fixture.h"

#include "core/codes.h"
#include "core/pinyin.h"
#include "masterdata/imports/import_goods.h"

#include <QDate>
#include <QFile>

using kav::GoodsImport;

namespace kavtest {

namespace {

const QStringList kHeader { "商品名称", "单位", "规格型号", "颜色", "期初库存", "预设进价", "预设售价", "备注" };

} // namespace

class GoodsImportTest : public ImportTest {
protected:
    // An import into the default category, read and staged from `path`.
    GoodsImport& open(const QString& path, bool autoNumber = true)
    {
        imp = std::make_unique<GoodsImport>(session(), prompt);
        EXPECT_EQ(imp->clickCategory(defaultClassKey()), GoodsImport::Pick::Chosen);
        imp->warehouses();
        imp->autoNumber = autoNumber;
        EXPECT_TRUE(imp->openFile(path));
        imp->stage();
        return *imp;
    }
    std::unique_ptr<GoodsImport> imp;
};

TEST_F(GoodsImportTest, ThreeRowsOneRefusedGivesTwoGoodsWithOpeningRows)
{
    const QString path = workbook("goods.xlsx", kHeader,
        { { "内存条", "条", "DDR4", "绿", 10, 4.5, 8, "一" },
            { "硬盘", QVariant(), "1T", "", 3, 200, 260, "" }, // no unit
            { "键盘", "个", "", "黑", QVariant(), 20, 35, "" } });
    GoodsImport& g = open(path);
    ASSERT_EQ(g.staging().rows().size(), 3u);
    EXPECT_EQ(g.staging().rows()[0].values.value("row").toString(), "[20000001]内存条");
    EXPECT_TRUE(g.staging().rows()[0].text.isEmpty());

    const auto s = g.import();
    ASSERT_TRUE(s);
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n取消导入0条");
    EXPECT_EQ(g.staging().rows()[0].text, "导入成功");
    EXPECT_EQ(g.staging().rows()[1].text, "导入失败,单位不能为空!");

    // The refused row used no code: the two goods have consecutive codes.
    EXPECT_EQ(rowsText("select g_sn,g_name,dw_name,gg_name,color_name,g_kc,g_jj,g_pjjj,g_sj,gc_sn from qmv_goods "
                       "where g_sn<>'00000000' order by g_sn"),
        "20000001/内存条/条/DDR4/绿/10/4.5/4.5/8/1000,20000002/键盘/个//黑/0/20/20/35/1000");
    EXPECT_EQ(rowsText("select g_sn,gl_flag,gl_sl,gl_dj,gl_zje,ck_sn,gl_kdrq from qmv_goodslist order by id"),
        QStringLiteral("20000001/qc/10/4.5/45/100001/%1-01-01,20000002/qc/0/20/0/100001/%1-01-01")
            .arg(QDate::currentDate().year() - 5));
    EXPECT_EQ(value("select kc_sl from qmv_kcsp where g_sn='20000001' and ck_sn='100001'"), "10");
    // New dictionary names were added.
    EXPECT_EQ(count("select count(*) from qmv_dw where dw_name='条'"), 1);
    EXPECT_EQ(count("select count(*) from qmv_ggxh where gg_name='DDR4'"), 1);
    EXPECT_EQ(count("select count(*) from qmv_color where color_name='绿'"), 1);
}

// Two imports staged at the same time (two operators) keep their own
// mapping and rows: staging the second sheet leaves the first one's rows.
TEST_F(GoodsImportTest, TwoImportsAtOnceKeepTheirOwnStagedRows)
{
    GoodsImport& first = open(workbook("a.xlsx", { "商品名称", "单位" }, { { "鼠标", "个" }, { "音箱", "对" } }));
    auto second = std::make_unique<GoodsImport>(session(), prompt);
    ASSERT_EQ(second->clickCategory(defaultClassKey()), GoodsImport::Pick::Chosen);
    second->warehouses();
    ASSERT_TRUE(second->openFile(workbook("b.xlsx", { "商品名称", "单位" }, { { "键盘", "个" } })));
    second->stage();
    ASSERT_EQ(first.staging().rows().size(), 2u);
    ASSERT_TRUE(first.import());
    EXPECT_EQ(rowsText("select g_name from qmv_goods where g_sn<>'00000000' order by g_sn"), "鼠标,音箱");
    ASSERT_TRUE(second->import());
    EXPECT_EQ(rowsText("select g_name from qmv_goods where g_sn<>'00000000' order by g_sn"), "鼠标,音箱,键盘");
}

TEST_F(GoodsImportTest, ASecondImportDoesNotWriteTheSameRowsAgain)
{
    GoodsImport& g = open(workbook("goods.xlsx", { "商品名称", "单位" }, { { "鼠标", "个" }, { "音箱", "对" } }));
    ASSERT_TRUE(g.import());
    const auto again = g.import();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->imported, 0);
    EXPECT_EQ(count("select count(*) from qmv_goods where g_sn<>'00000000'"), 2);
    EXPECT_EQ(count("select count(*) from qmv_goodslist"), 2);
}

// Columns the sheet does not map are stored empty (null); the unit is
// stored as read, also in the unit dictionary.
TEST_F(GoodsImportTest, UnmappedColumnsStayNullAndTheUnitIsStoredAsRead)
{
    GoodsImport& g = open(workbook("goods.xlsx", { "商品名称", "单位" }, { { "鼠标", " 盒 " } }));
    ASSERT_TRUE(g.import());
    EXPECT_EQ(count("select count(*) from qmv_goods where g_name='鼠标' and g_zdkc is null and g_sccs is null and "
                    "g_bz is null and g_sptm is null and gg_name is null and color_name is null and hj_name is null"),
        1);
    EXPECT_EQ(value("select dw_name||'|'||dw_name2 from qmv_goods where g_name='鼠标'"), " 盒 | 盒 ");
    EXPECT_EQ(count("select count(*) from qmv_dw where dw_name=' 盒 '"), 1);
}

// The opening row of a goods item added in the dialog or imported writes no
// serial numbers: the column stays null.
TEST_F(GoodsImportTest, OpeningRowsOfTheAddDialogAndTheImportLeaveTheSerialColumnNull)
{
    addGoods("A001", "内存条", 2, 3);
    ASSERT_TRUE(open(workbook("goods.xlsx", { "商品名称", "单位", "期初库存" }, { { "鼠标", "个", 1 } })).import());
    EXPECT_EQ(count("select count(*) from qmv_goodslist where gl_flag='qc'"), 2);
    EXPECT_EQ(count("select count(*) from qmv_goodslist where gl_flag='qc' and g_xlh is null"), 2);
}

// The import writes each row's outcome beside it; the row itself keeps what
// it showed when staged, the proposed code and the name as read, also when
// a refused row before it left that code to it.
TEST_F(GoodsImportTest, RowsShowAfterTheImportWhatTheyShowedBefore)
{
    GoodsImport& g
        = open(workbook("goods.xlsx", { "商品名称", "单位" }, { { "硬盘", QVariant() }, { " 键盘 ", "个" } }));
    auto shown = [&g] {
        QStringList out;
        for (const auto& r : g.staging().rows())
            out << r.values.value("row").toString();
        return out;
    };
    const QStringList staged = shown();
    EXPECT_EQ(staged, QStringList({ "[20000001]硬盘", "[20000002] 键盘 " }));
    ASSERT_TRUE(g.import());
    EXPECT_EQ(value("select g_sn from qmv_goods where g_name='键盘'"), "20000001");
    EXPECT_EQ(shown(), staged);
}

TEST_F(GoodsImportTest, RowChecksRefuseOnlyTheirRow)
{
    addGoods("A001", "已有商品");
    db().exec("update qmv_goods set g_sptm='690001' where g_sn='A001'");
    const QString path = workbook("goods.xlsx", { "商品编码", "商品名称", "单位", "商品条码", "预设进价", "期初库存" },
        { { "A001", "新商品一", "个", "6901", 1, 1 }, // code exists
            { "B001", "已有商品", "个", "6902", 1, 1 }, // name exists
            { "B002", "新商品二", "个", "690001", 1, 1 }, // barcode exists
            { "B003", "新商品三", "个", "6903", "十元", 1 }, // price is no number
            { "B004", "新商品四", "个", "6904", 2, "a few" }, // quantity is no number
            { "B005", "新商品'五", "个", "6905", 2, 3 } });
    GoodsImport& g = open(path, false);
    g.uniqueNames = true;
    g.uniqueBarcodes = true;
    ASSERT_TRUE(g.import());
    QStringList texts;
    for (const auto& r : g.staging().rows())
        texts << r.text;
    EXPECT_EQ(texts,
        QStringList({ "导入失败,商品编号已经存在!", "导入失败,商品名称已经存在!", "导入失败,商品条码已经存在!",
            "导入失败,第5行“预设进价”列（E列）不是有效的数值!", "导入失败,第6行“期初库存”列（F列）不是有效的数值!",
            "导入成功" }));
    EXPECT_EQ(rowsText("select g_sn,g_name,g_kc from qmv_goods where g_sn like 'B%'"), "B005/新商品‘五/3");
}

// A number is stored as the sheet holds it, or its row is refused naming the
// cell: one too large for its column (the whole-number minimum stock, a
// price, the opening stock's amount at the preset price) is out of range,
// not wrapped round or called no number; the rows beside it go in.
TEST_F(GoodsImportTest, ANumberItsColumnCannotHoldRefusesItsRow)
{
    const QString path = workbook("goods.xlsx", { "商品名称", "单位", "最低库存", "预设进价", "期初库存" },
        { { "甲", "个", 1e12, 1, 1 }, { "乙", "个", 2147483647, 1, 1 }, { "丙", "个", 5, "1e25", 1 },
            { "丁", "个", 5, 1e15, 1e10 }, { "戊", "个", -2147483649.0, 1, 1 }, { "己", "个", 5, 99999.5, 2 } });
    GoodsImport& g = open(path);
    ASSERT_TRUE(g.import());
    QStringList texts;
    for (const auto& r : g.staging().rows())
        texts << r.text;
    EXPECT_EQ(texts,
        QStringList({ "导入失败,第2行“最低库存”列（C列）超出范围!", "导入成功",
            "导入失败,第4行“预设进价”列（D列）超出范围!", "导入失败,第5行“期初库存”列（E列）超出范围!",
            "导入失败,第6行“最低库存”列（C列）超出范围!", "导入成功" }));
    EXPECT_EQ(rowsText("select g_name,g_zdkc,g_jj,g_kc from qmv_goods where g_sn<>'00000000' order by id"),
        "乙/2147483647/1/1,己/5/99999.5/2");
}

TEST_F(GoodsImportTest, TextsAreStoredAsTheSheetHasThem)
{
    // Only the single quote is replaced; commas, brackets and the other
    // characters the entry dialogs clean stay as the sheet has them.
    const QString path = workbook("goods.xlsx", { "商品名称", "单位", "规格型号", "生产厂商", "备注", "所在货架" },
        { { " 螺丝(M3),粗'长 ", "个", "A-1/2,x", "甲&乙", "备注!50%", " 一号架 " } });
    GoodsImport& g = open(path);
    ASSERT_TRUE(g.import());
    EXPECT_EQ(g.staging().rows()[0].text, "导入成功");
    EXPECT_EQ(rowsText("select g_name,gg_name,g_sccs,g_bz,hj_name from qmv_goods where g_sn<>'00000000'"),
        "螺丝(M3),粗‘长/A-1/2,x/甲&乙/备注!50%/ 一号架 ");
    EXPECT_EQ(value("select g_name from qmv_goodslist where gl_flag='qc'"), "螺丝(M3),粗‘长");
    // The short code is made from the trimmed name as the sheet has it.
    EXPECT_EQ(value("select g_jm from qmv_goods where g_sn<>'00000000'"), kav::getJm("螺丝(M3),粗'长"));
    EXPECT_TRUE(value("select g_jm from qmv_goods where g_sn<>'00000000'").contains("'"));

    // The name check compares the name as it is stored.
    GoodsImport& again = open(workbook("goods2.xlsx", { "商品名称", "单位" }, { { "螺丝(M3),粗'长", "个" } }));
    again.uniqueNames = true;
    ASSERT_TRUE(again.import());
    EXPECT_EQ(again.staging().rows()[0].text, "导入失败,商品名称已经存在!");
}

// With automatic codes the run raises the first code by one for each row;
// when that runs into a code some goods item already holds (here the first
// code of the next category prefix), the row is refused instead of adding
// a second goods item under the code.
TEST_F(GoodsImportTest, AutomaticCodesAreCheckedForDuplicatesToo)
{
    addGoods("20099998", "最后一个");
    addGoods("20100001", "下一类的");
    const QString path
        = workbook("goods.xlsx", { "商品名称", "单位" }, { { "甲", "个" }, { "乙", "个" }, { "丙", "个" } });
    GoodsImport& g = open(path, true);
    ASSERT_TRUE(g.import());
    QStringList texts;
    for (const auto& r : g.staging().rows())
        texts << r.text;
    EXPECT_EQ(texts, QStringList({ "导入成功", "导入成功", "导入失败,商品编号已经存在!" }));
    EXPECT_EQ(rowsText("select g_sn,g_name from qmv_goods where g_sn like '20%' order by g_sn,id"),
        "20099998/最后一个,20099999/甲,20100000/乙,20100001/下一类的");
}

// The name check compares the name as it is stored, cut to 128 characters:
// a longer name whose first 128 characters a goods item already has is a
// duplicate.
TEST_F(GoodsImportTest, LongNamesAreComparedAsStored)
{
    const QString longName = QString(130, QLatin1Char('x'));
    ASSERT_TRUE(open(workbook("goods.xlsx", { "商品名称", "单位" }, { { longName, "个" } })).import());
    ASSERT_EQ(value("select g_name from qmv_goods where g_name like 'xx%'"), longName.left(128));

    GoodsImport& again = open(workbook("goods2.xlsx", { "商品名称", "单位" }, { { longName, "个" } }));
    again.uniqueNames = true;
    ASSERT_TRUE(again.import());
    EXPECT_EQ(again.staging().rows()[0].text, "导入失败,商品名称已经存在!");
    EXPECT_EQ(count("select count(*) from qmv_goods where g_name like 'xx%'"), 1);
}

TEST_F(GoodsImportTest, CategoriesFromTheSheet)
{
    const int key = db().value("select max(gc_key) from qmv_goodsclass").toInt() + 1;
    db().exec(
        "insert into qmv_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('1001','配件',?,1,?)", { key, key });
    const QString path = workbook("goods.xlsx", { "商品名称", "单位", "商品类别" },
        { { "主板", "块", "配件" }, { "机箱", "个", "外设" }, { "电源", "个", "" }, { "风扇", "个", "所有类别" } });
    GoodsImport g(session(), prompt);
    EXPECT_EQ(g.clickCategory(1), GoodsImport::Pick::FromSheet); // the root
    g.warehouses();
    ASSERT_TRUE(g.openFile(path));
    g.stage();
    ASSERT_TRUE(g.import());
    EXPECT_EQ(g.staging().rows()[1].text, "导入失败,商品类别不存在!");
    EXPECT_EQ(g.staging().rows()[2].text, "导入失败,商品类别不能为空!");
    EXPECT_EQ(rowsText("select g_sn,gc_sn,gc_cid from qmv_goods where g_name='主板'"),
        QString::number(key) + "0000001/1001/" + QString::number(key));
    // The root is a category of that name too: its goods have no category code.
    EXPECT_EQ(g.staging().rows()[3].text, "导入成功");
    EXPECT_EQ(rowsText("select gc_sn,gc_cid from qmv_goods where g_name='风扇'"), "/1");
}

// With the root chosen and automatic codes on, the staged rows show codes
// proposed from the root's own node number, one more for each row.
TEST_F(GoodsImportTest, TheRootProposesCodesFromItsNodeNumber)
{
    const QString path = workbook(
        "goods.xlsx", { "商品名称", "单位", "商品类别" }, { { "主板", "块", "配件" }, { "机箱", "个", "配件" } });
    GoodsImport g(session(), prompt);
    EXPECT_EQ(g.clickCategory(1), GoodsImport::Pick::FromSheet); // the root
    g.autoNumber = true;
    g.warehouses();
    ASSERT_TRUE(g.openFile(path));
    g.stage();
    const QString first = kav::getNewSpSn(session(), db().value("select gc_cid from qmv_goodsclass where gc_key=1"));
    ASSERT_EQ(g.staging().rows().size(), 2u);
    EXPECT_EQ(g.staging().rows()[0].values.value("row").toString(), "[" + first + "]主板");
    EXPECT_EQ(
        g.staging().rows()[1].values.value("row").toString(), "[" + QString::number(first.toLongLong() + 1) + "]机箱");
}

TEST_F(GoodsImportTest, OnlyBottomCategoriesCanBeChosen)
{
    GoodsImport g(session(), prompt);
    EXPECT_EQ(g.firstBottomCategory(), defaultClassKey());
    const int key = db().value("select max(gc_key) from qmv_goodsclass").toInt() + 1;
    db().exec("insert into qmv_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('1000100','内存',?,?,?)",
        { key, defaultClassKey(), key });
    EXPECT_EQ(g.clickCategory(defaultClassKey()), GoodsImport::Pick::HasChildren);
    EXPECT_FALSE(g.categoryChosen());
    EXPECT_EQ(g.firstBottomCategory(), key);
}

TEST_F(GoodsImportTest, MappingByCaption)
{
    GoodsImport g(session(), prompt);
    ASSERT_TRUE(g.openFile(workbook("goods.xlsx", { "商品名称", "名称", "单位" }, { { "甲", "乙", "个" } })));
    const auto& rows = g.mapping().rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fieldId, "g_name");
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_TRUE(rows[1].fieldId.isEmpty());
    EXPECT_FALSE(rows[1].ticked);
    // A field is chosen only on a ticked row; unticking clears it.
    EXPECT_FALSE(g.mapping().setField(1, "g_bz"));
    g.mapping().setTicked(1, true);
    EXPECT_TRUE(g.mapping().setField(1, "g_name"));
    EXPECT_EQ(g.mapping().column("g_name"), 1); // the last column mapped counts
    g.mapping().setTicked(1, false);
    EXPECT_EQ(g.mapping().column("g_name"), 0);
}

TEST_F(GoodsImportTest, WithoutANameColumnNothingIsStaged)
{
    GoodsImport& g = open(workbook("goods.xlsx", { "名称", "单位" }, { { "甲", "个" } }));
    EXPECT_TRUE(g.staging().rows().empty());
    EXPECT_FALSE(g.import());
    EXPECT_EQ(prompt.last(), "模板中没有数据，不能进行导入操作！");
}

// A name cell of blanks only is staged (its proposed code counts, as does
// the empty row's) and passed over by the import without being counted; an
// empty name cell is not staged.
TEST_F(GoodsImportTest, UntickedRowsAreCancelledAndBlankNamesPassedOver)
{
    GoodsImport& g = open(workbook("goods.xlsx", { "商品名称", "单位" },
        { { "甲", "个" }, { "  ", "个" }, { QVariant(), "个" }, { "丙", "个" } }));
    QStringList shown;
    for (const auto& r : g.staging().rows())
        shown << r.values.value("row").toString();
    EXPECT_EQ(shown, QStringList({ "[20000001]甲", "[20000002]  ", "[20000004]丙" }));
    ASSERT_EQ(g.staging().rows().size(), 3u);
    g.staging().rows()[2].ticked = false;
    ASSERT_TRUE(g.import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败0条\r\n\r\n取消导入1条");
    EXPECT_EQ(g.staging().rows()[1].text, "");
    EXPECT_EQ(g.staging().rows()[1].mark, kav::StagedRow::Ok);
}

TEST_F(GoodsImportTest, AnUnreadableWorkbookIsRefused)
{
    QFile f(set.path("bad.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    GoodsImport g(session(), prompt);
    EXPECT_FALSE(g.openFile(set.path("bad.xlsx")));
    EXPECT_EQ(prompt.last(), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
    EXPECT_TRUE(g.mapping().rows().empty());
}

} // namespace kavtest
