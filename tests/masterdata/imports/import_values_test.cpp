#include "import_fixture.h"

#include "masterdata/imports/import_goods_values.h"
#include "masterdata/kits/bom_import.h"

#include <functional>

using kav::GoodsValueImport;
using Kind = kav::GoodsValueImport::Kind;

namespace kavtest {

class ValueImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        addGoods("A001", "内存条");
        addGoods("A002", "硬盘");
        db().exec("update qmv_goods set g_sj=3.5,g_jj=2,g_scjj=2,g_cbj=2,g_pjjj=2 where g_sn='A001'");
    }
    QStringList texts(GoodsValueImport& imp)
    {
        QStringList out;
        for (const auto& r : imp.staging().rows())
            out << QString::number(r.mark) + ":" + r.text;
        return out;
    }
};

TEST_F(ValueImportTest, PriceImportFailsOnlyTheBadRows)
{
    GoodsValueImport imp(session(), prompt, Kind::Price);
    const QString path = workbook("prices.xlsx", { "商品编号", "商品名称", "单价" },
        { { "A001", "内存条", 12.345 }, { "X999", "无此商品", 3 }, { "A002", "硬盘", "abc" }, { "A002", "硬盘", -1 },
            { "A002", "硬盘", QVariant() }, { "A002", "硬盘", 0 } });
    const auto s = imp.readAndImport(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条");
    EXPECT_EQ(texts(imp),
        QStringList({ "0:可顺利导入", "2:商品不存在", "2:单价必须为数字", "2:单价不能为负数", "2:单价不能为空",
            "0:可顺利导入" }));
    // The price as the sheet has it, not rounded to the amount decimals.
    EXPECT_EQ(
        rowsText("select g_sn,g_sj from qmv_goods where g_sn in ('A001','A002') order by g_sn"), "A001/12.345,A002/0");
}

// An empty price or shelf sheet is walked like any other and its summary
// counts no rows; the unit import, which writes in a step of its own, says
// there is nothing to import.
TEST_F(ValueImportTest, AnEmptySheetGivesTheSummaryOfNoRows)
{
    const QString none = "导入完毕\r\n\r\n共0条记录\r\n\r\n成功导入0条\r\n\r\n失败0条";
    struct Case {
        Kind kind;
        QString said;
        bool summary;
    } cases[] = { { Kind::Price, none, true }, { Kind::Shelf, none, true },
        { Kind::Unit, "模板中没有数据，不能进行导入操作！", false } };
    for (const Case& c : cases) {
        GoodsValueImport imp(session(), prompt, c.kind);
        prompt.clear();
        ASSERT_TRUE(imp.read(workbook("empty.xlsx", { "商品编号", "商品名称", "单价" }, {})));
        const auto s = imp.import();
        EXPECT_EQ(s.has_value(), c.summary) << int(c.kind);
        EXPECT_EQ(prompt.texts(), QStringList { c.said }) << int(c.kind);
    }
}

TEST_F(ValueImportTest, PriceKindsFollowTheSettings)
{
    setSetting("cs_cs013", "0");
    setSetting("cs_lsj", "0");
    GoodsValueImport imp(session(), prompt, Kind::Price);
    EXPECT_EQ(imp.priceKinds().size(), 2u);
    EXPECT_FALSE(imp.setPriceColumn("g_sj1"));
    setSetting("cs_cs013", "1");
    setSetting("cs_lsj", "1");
    EXPECT_EQ(imp.priceKinds().size(), 8u);
    EXPECT_TRUE(imp.setPriceColumn("g_sj1"));
    ASSERT_TRUE(imp.readAndImport(workbook("prices.xlsx", { "商品编号", "商品名称", "单价" }, { { "A002", "", 7 } })));
    EXPECT_EQ(value("select g_sj1 from qmv_goods where g_sn='A002'"), "7");
}

TEST_F(ValueImportTest, ShelfImport)
{
    GoodsValueImport imp(session(), prompt, Kind::Shelf);
    ASSERT_TRUE(imp.readAndImport(workbook("shelves.xlsx", { "商品编号", "商品名称", "库位" },
        { { "A001", "", "A-01" }, { "A002", "", "" }, { "X", "", "B" } })));
    EXPECT_EQ(texts(imp), QStringList({ "0:可顺利导入", "2:库位不能为空", "2:商品不存在" }));
    EXPECT_EQ(value("select hj_name from qmv_goods where g_sn='A001'"), "A-01");
    EXPECT_EQ(value("select count(*) from qmv_hjxx where hj_name='A-01'"), "0");
}

TEST_F(ValueImportTest, AuxiliaryUnits)
{
    GoodsValueImport imp(session(), prompt, Kind::Unit);
    const QString path = workbook("units.xlsx", { "商品编号", "商品名称", "单位", "转换系数", "条码" },
        { { "A001", "内存条", "箱", "12", "6901" }, { "A001", "内存条", "盒", "1", "" },
            { "A002", "硬盘", "盒", "1.0", "" }, { "A001", "内存条", "个", "5", "" }, // the base unit
            { "A002", "别的名字", "包", "4", "" }, // name does not match
            { "A002", "硬盘", "袋", "两个", "" }, { "X01", "", "件", "2", "" } });
    ASSERT_TRUE(imp.read(path));
    EXPECT_EQ(texts(imp),
        QStringList({ "0:可顺利导入", "2:转换系数不能为0或1", "0:可顺利导入", "2:单位不能重复",
            "1:商品名称和编号不一致", "2:第7行“转换系数”列（D列）不是有效的数值", "2:商品不存在" }));
    // Unit names are known from the reading on, whatever the row's mark.
    EXPECT_EQ(value("select count(*) from qmv_dw where dw_name in ('箱','盒','包','袋','件')"), "5");
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入2条\r\n\r\n失败5条");
    EXPECT_EQ(rowsText("select g_sn,dw_name,g_zhxs,g_sj,g_jj,g_sptm from qmv_goodsdw order by id"),
        "A001/箱/12/42/24/6901,A002/盒/1/0/0/");
    EXPECT_EQ(units("A001"), "箱/12");
}

// A price or factor too large for its column, or a factor that would make a
// unit price too large for its column, refuses its row naming its cell; the
// rows beside it go in as the sheet has them.
TEST_F(ValueImportTest, ANumberItsColumnCannotHoldRefusesItsRow)
{
    GoodsValueImport price(session(), prompt, Kind::Price);
    ASSERT_TRUE(price.readAndImport(workbook("prices.xlsx", { "商品编号", "商品名称", "单价" },
        { { "A001", "内存条", "1e25" }, { "A002", "硬盘", 99999999999.5 } })));
    EXPECT_EQ(texts(price), QStringList({ "2:第2行“单价”列（C列）超出范围", "0:可顺利导入" }));
    EXPECT_EQ(rowsText("select g_sn,g_sj from qmv_goods where g_sn in ('A001','A002') order by g_sn"),
        "A001/3.5,A002/99999999999.5");

    GoodsValueImport unit(session(), prompt, Kind::Unit);
    ASSERT_TRUE(unit.read(workbook("units.xlsx", { "商品编号", "商品名称", "单位", "转换系数", "条码" },
        { { "A001", "内存条", "箱", "1e25", "" }, { "A001", "内存条", "盒", 1e20, "" },
            { "A002", "硬盘", "盒", 1000, "" } })));
    // 1e20 fits the factor's column, but 3.5 times it no price column.
    EXPECT_EQ(texts(unit),
        QStringList({ "2:第2行“转换系数”列（D列）超出范围", "2:第3行“转换系数”列（D列）超出范围", "0:可顺利导入" }));
}

TEST_F(ValueImportTest, ReimportingAUnitReplacesIt)
{
    GoodsValueImport first(session(), prompt, Kind::Unit);
    ASSERT_TRUE(
        first.read(workbook("u1.xlsx", { "编号", "名称", "单位", "系数" }, { { "A001", "内存条", "箱", "12" } })));
    ASSERT_TRUE(first.import());
    GoodsValueImport second(session(), prompt, Kind::Unit);
    ASSERT_TRUE(
        second.read(workbook("u2.xlsx", { "编号", "名称", "单位", "系数" }, { { "A001", "内存条", "箱", "10" } })));
    ASSERT_TRUE(second.import());
    EXPECT_EQ(rowsText("select dw_name,g_zhxs from qmv_goodsdw where g_sn='A001'"), "箱/10");
}

// The check lists are rows of the operator's scratch tables, one a sheet row,
// from the reading until the import has written the correct rows: the price
// and shelf lists in qmv_tempspxf, the auxiliary units in qmv_tempspxf2. A
// price or factor that is empty or no number leaves its column empty.
TEST_F(ValueImportTest, CheckListsAreRowsOfTheScratchTablesUntilTheImport)
{
    const QString op = session().login.a_name;
    const auto list = [&](const char* table, const char* columns) {
        return rowsText(
            QStringLiteral("select %1 from %2 where a_name=? order by id").arg(columns, QString::fromUtf8(table)),
            { op });
    };
    GoodsValueImport price(session(), prompt, Kind::Price);
    ASSERT_TRUE(price.read(workbook("prices.xlsx", { "商品编号", "商品名称", "单价" },
        { { "A001", "内存条", 12.345 }, { "X999", "无此商品", 3 }, { "A002", "硬盘", "abc" }, { "A002", "硬盘", -1 },
            { "A002", "硬盘", QVariant() }, { "A002", "硬盘", 0 } })));
    EXPECT_EQ(list("qmv_tempspxf", "ghs_sn,g_sn,ts_dj,ts_note,t_zp"),
        "0/A001/12.345/内存条/可顺利导入,2/X999/3/无此商品/商品不存在,2/A002//硬盘/单价必须为数字,"
        "2/A002/-1/硬盘/单价不能为负数,2/A002//硬盘/单价不能为空,0/A002/0/硬盘/可顺利导入");
    EXPECT_EQ(count("select count(*) from qmv_tempspxf where ts_dj is null"), 2);
    ASSERT_TRUE(price.import());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf"), 0);

    GoodsValueImport shelf(session(), prompt, Kind::Shelf);
    ASSERT_TRUE(shelf.read(workbook("shelves.xlsx", { "商品编号", "商品名称", "库位" },
        { { "A001", "", "A-01" }, { "A002", "", "" }, { "X", "", "B" } })));
    EXPECT_EQ(list("qmv_tempspxf", "ghs_sn,g_sn,ts_note,t_zp"),
        "0/A001/A-01/可顺利导入,2/A002//库位不能为空,2/X/B/商品不存在");
    ASSERT_TRUE(shelf.import());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf"), 0);

    GoodsValueImport unit(session(), prompt, Kind::Unit);
    ASSERT_TRUE(unit.read(workbook("units.xlsx", { "商品编号", "商品名称", "单位", "转换系数", "条码" },
        { { "A001", "内存条", "箱", "12", "6901" }, { "A001", "内存条", "盒", "1", "" },
            { "A002", "硬盘", "盒", "1.0", "" }, { "A001", "内存条", "个", "5", "" },
            { "A002", "别的名字", "包", "4", "" }, { "A002", "硬盘", "袋", "两个", "" },
            { "X01", "", "件", "2", "" } })));
    EXPECT_EQ(list("qmv_tempspxf2", "ghs_sn,g_sn,dw_name,ts_sl,g_sptm,ts_note"),
        "0/A001/箱/12/6901/可顺利导入,2/A001/盒/1//转换系数不能为0或1,0/A002/盒/1//可顺利导入,"
        "2/A001/个/5//单位不能重复,1/A002/包/4//商品名称和编号不一致,2/A002/袋///第7行“转换系数”列（D列）不是有效的数值,"
        "2/X01/件/2//商品不存在");
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2 where ts_sl is null"), 1);
    ASSERT_TRUE(unit.import());
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 0);
}

// A unit name is added to the unit list as the sheet gives it, the name the
// goods' unit row keeps, so both name one unit.
TEST_F(ValueImportTest, AUnitNameJoinsTheUnitListAsTheSheetGivesIt)
{
    GoodsValueImport imp(session(), prompt, Kind::Unit);
    ASSERT_TRUE(imp.read(workbook("units.xlsx", { "商品编号", "商品名称", "单位", "转换系数", "条码" },
        { { "A001", "内存条", "新,单位", "6", "" } })));
    ASSERT_TRUE(imp.import());
    EXPECT_EQ(value("select dw_name from qmv_goodsdw where g_sn='A001'"), "新,单位");
    EXPECT_EQ(count("select count(*) from qmv_dw where dw_name=?", { QString::fromUtf8("新,单位") }), 1);
    EXPECT_EQ(count("select count(*) from qmv_dw where dw_name like '新%'"), 1);
}

// Reading a sheet writes its check list and the new unit names together or
// not at all.
TEST_F(ValueImportTest, AReadingThatFailsAddsNoUnitName)
{
    db().exec("create temp trigger fail_second after insert on qmv_tempspxf2 when "
              "(select count(*) from qmv_tempspxf2)>1 begin select raise(abort,'boom'); end");
    GoodsValueImport imp(session(), prompt, Kind::Unit);
    EXPECT_ANY_THROW(imp.read(workbook("units.xlsx", { "商品编号", "商品名称", "单位", "转换系数", "条码" },
        { { "A001", "内存条", "新箱", "6", "" }, { "A002", "硬盘", "新盒", "4", "" } })));
    db().exec("drop trigger fail_second");
    EXPECT_EQ(count("select count(*) from qmv_dw where dw_name like '新%'"), 0);
    EXPECT_EQ(count("select count(*) from qmv_tempspxf2"), 0);
}

// Every fixed-column goods import empties the operator's rows of the check
// lists when its workbook opens; another operator's rows stay.
TEST_F(ValueImportTest, OpeningAWorkbookEmptiesTheOperatorsCheckLists)
{
    const QString op = session().login.a_name;
    const QString book = workbook("values.xlsx", { "编号", "名称", "值" }, { { "A001", "内存条", 5 } });
    const std::vector<std::pair<const char*, std::function<bool()>>> imports = {
        { "price", [&] { return GoodsValueImport(session(), prompt, Kind::Price).read(book); } },
        { "shelf", [&] { return GoodsValueImport(session(), prompt, Kind::Shelf).read(book); } },
        { "unit", [&] { return GoodsValueImport(session(), prompt, Kind::Unit).read(book); } },
        { "bom", [&] { return kav::BomImport(session(), prompt, kav::BomImport::Mode::OneProduct, "A002").read(book); } },
        { "bom2", [&] { return kav::BomImport(session(), prompt, kav::BomImport::Mode::ManyProducts).read(book); } },
    };
    for (const auto& [name, read] : imports) {
        for (const char* t : { "qmv_tempspxf", "qmv_tempspxf2" }) {
            db().exec(QStringLiteral("insert into %1 (g_sn,a_name) values ('P',?)").arg(QString::fromUtf8(t)), { op });
            db().exec(QStringLiteral("insert into %1 (g_sn,a_name) values ('P','别人')").arg(QString::fromUtf8(t)));
        }
        ASSERT_TRUE(read()) << name;
        // Only the check row of the sheet's one row is the operator's now.
        EXPECT_EQ(count("select count(*) from qmv_tempspxf where a_name=?", { op })
                + count("select count(*) from qmv_tempspxf2 where a_name=?", { op }),
            1)
            << name;
        EXPECT_EQ(count("select count(*) from qmv_tempspxf where a_name=? and g_sn='P'", { op })
                + count("select count(*) from qmv_tempspxf2 where a_name=? and g_sn='P'", { op }),
            0)
            << name;
        EXPECT_EQ(count("select count(*) from qmv_tempspxf where a_name='别人'")
                + count("select count(*) from qmv_tempspxf2 where a_name='别人'"),
            2)
            << name;
        db().exec("delete from qmv_tempspxf");
        db().exec("delete from qmv_tempspxf2");
    }
}

} // namespace kavtest
