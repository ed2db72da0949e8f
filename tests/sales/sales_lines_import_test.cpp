#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "posting/documents/doc_service.h"
#include "sales/lines_import.h"
#include "sales/spdd.h"
#include "test_data.h"

#include <QDate>

#include <gtest/gtest.h>

namespace kavtest {
namespace {

// The sales bill's lines as the import sees them: its tables, prefix and
// line columns, and its issued quantity.
kav::DocKind salesLines()
{
    kav::DocKind k;
    k.code = QStringLiteral("XS");
    k.headerTable = QStringLiteral("qmv_lsxsd");
    k.lineTable = QStringLiteral("qmv_lsxssp");
    k.line = { QStringLiteral("ls_dj"), QStringLiteral("ls_taxdj"), QStringLiteral("ls_tax"), QStringLiteral("ls_dzl"),
        QStringLiteral("ls_sl"), QStringLiteral("ls_zsl"), QStringLiteral("ls_je"), QStringLiteral("ls_taxje"),
        QStringLiteral("ls_zje"), QStringLiteral("ls_bz"), QStringLiteral("ls_cksl") };
    k.lines.moveQty = [](kav::Session& s, double q) { return s.settings.cs_spck() ? 0.0 : q; };
    // A kind's own columns of a new line give way to the import's.
    k.lines.ownColumns = [](kav::Session&, const kav::LinePlace& place, QList<QPair<QString, QVariant>>& cols) {
        if (place.fresh && !place.staging)
            cols.append({ QStringLiteral("t_zp"), QStringLiteral("kind") });
    };
    return k;
}

class SalesLinesImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& s = prog.session();
        s.login.a_sn = QStringLiteral("100001");
        s.login.a_name = QStringLiteral("admin");
        s.login.r_sn = QStringLiteral("100001");
        kav::loadSystemSettings(s);
        s.settings.values.insert(QStringLiteral("cs_tax"), QStringLiteral("13"));
        // A is stocked in warehouse 100001 at cost 6; B only in another one.
        for (const char* g : { "A", "B" })
            prog.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_sj,g_lsj,g_pjjj,g_kc,g_jy,dw_name,g_sptm,gc_sn) "
                           "values (?,?,?,30,35,5,0,0,'个',?,'')",
                { QString::fromLatin1(g), QStringLiteral("商品") + QLatin1String(g), QString::fromLatin1(g),
                    QStringLiteral("69") + QLatin1String(g) });
        prog.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('A','100001',10,6),('B','100009',10,6)");
    }

    QString workbook(const std::vector<std::vector<QVariant>>& rows)
    {
        return writeSheet(prog.path("sales.xlsx"), { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" }, rows);
    }

    AccountSet prog;
    kav::ScriptedPrompt prompt;
    const kav::DocKind kind = salesLines();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

// Every row read stands in the operator's scratch line table while the rows
// are reviewed: its figures as read (tax at the default rate, the
// customer's price for a price of 0), its status code in ghs_sn, its status
// text in ts_note and the workbook's note in t_ph. The import takes the
// importable ones as lines and empties the table.
TEST_F(SalesLinesImportTest, RowsAreStagedAndLinesCarryTaxDiscountCustomerPriceAndCost)
{
    kav::DocumentService service(prog.session(), kind);
    const QString n = service.newNumber(today);
    // The customer 100001's price fills a price of 0.
    const kav::DocImportTarget target { n, today, QStringLiteral("100001"), QStringLiteral("100001") };
    kav::DocLinesImport imp(prog.session(), prompt, kind, kav::salesLineImport());
    ASSERT_TRUE(imp.read(workbook({
                             { "A", QVariant(), 10, 0.9, 2, "加急" },
                             { QVariant(), "商品A", 0, QVariant(), 1, QVariant() }, // customer's price, no discount
                             { "A", QVariant(), 10, "九折", 1, QVariant() }, // a rate that is no number is none
                             { "B", QVariant(), 5, 1, 1, QVariant() }, // not stocked in the warehouse
                             { "A", QVariant(), -1, 1, 1, QVariant() },
                             { "ZZ", QVariant(), -1, 1, 1, QVariant() }, // the later check's text
                             { "A", QVariant(), 10, 1, 0, QVariant() },
                         }),
        target));
    QStringList texts;
    for (const auto& r : imp.staging().rows())
        texts << r.text;
    EXPECT_EQ(texts,
        QStringList({ "可顺利导入", "可顺利导入", "可顺利导入", "商品不存在", "单价不能为负数", "单价不能为负数",
            "数量不能为零或负数" }));
    const QString columns = "g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,coalesce(t_zp,'-'),ts_je,ts_tax,ts_taxdj,ts_taxje,ts_lsj,"
                            "ts_zsl,dw_name,g_sptm,ts_cbj,ts_cbj2,ts_zcb,ts_zhdj,t_ph,ts_note,ghs_sn,"
                            "coalesce(gl_djh2,'-'),idck";
    const kav::Rows scratch
        = prog.db().rows("select " + columns + " from qmv_tempspxf2 where a_name='admin' order by id");
    // In the order of the columns above.
    const char* expected[] = {
        "A/10/2/20.34/0.9//18/13/11.3/2.34/35/2/个/69A/6/6/12/1/加急/可顺利导入/0//0",
        "A/30/1/33.9/1//30/13/33.9/3.9/35/1/个/69A/6/6/6/1//可顺利导入/0//0",
        "A/10/1/11.3/1//10/13/11.3/1.3/35/1/个/69A/6/6/6/1//可顺利导入/0//0",
        "/5/1/5.65/1//5/13/5.65/0.65/0/1///0/0/0/1//商品不存在/2//0",
        "A/-1/1/-1.13/1//-1/13/-1.13/-0.13/35/1/个/69A/6/6/6/1//单价不能为负数/2//0",
        "/-1/1/-1.13/1//-1/13/-1.13/-0.13/0/1///0/0/0/1//单价不能为负数/2//0",
        "A/10/0/0/1//0/13/11.3/0/35/0/个/69A/6/6/0/1//数量不能为零或负数/2//0",
    };
    ASSERT_EQ(scratch.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QStringList want = QString::fromUtf8(expected[i]).split('/');
        ASSERT_EQ(want.size(), scratch.columnCount());
        for (int c = 0; c < scratch.columnCount(); ++c) {
            bool number = false;
            const double figure = want[c].toDouble(&number);
            if (number && c > 0)
                EXPECT_NEAR(scratch.text(i, c).toDouble(), figure, 1e-9) << i << " " << c;
            else
                EXPECT_EQ(scratch.text(i, c), want[c]) << i << " " << c;
        }
    }
    ASSERT_TRUE(imp.import(target));
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入3条\r\n\r\n失败4条");
    EXPECT_EQ(prog.db().value("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");

    const kav::Rows lines = prog.db().rows("select * from qmv_lsxssp where gl_djh=? order by id", { n });
    ASSERT_EQ(lines.size(), 3);
    struct Figure {
        const char* column;
        double first, second; // 2 x 10 at 0.9; 1 at the customer's price 30
    } figures[] = { { "ls_dj", 10, 30 }, { "ls_taxdj", 11.3, 33.9 }, { "ls_tax", 13, 13 }, { "ls_dzl", 0.9, 1 },
        { "ls_sl", 2, 1 }, { "ls_zsl", 2, 1 }, { "ls_je", 18, 30 }, { "ls_taxje", 2.34, 3.9 },
        { "ls_zje", 20.34, 33.9 }, { "ls_zhje", 20.34, 33.9 }, { "ls_cksl", 2, 1 }, { "ls_lsj", 35, 35 },
        { "ls_cbj", 6, 6 }, { "ls_cbj2", 6, 6 }, { "ls_zcb", 12, 6 }, { "g_zhxs", 1, 1 }, { "idck", 0, 0 } };
    for (const Figure& f : figures) {
        EXPECT_NEAR(lines.number(0, f.column), f.first, 1e-9) << f.column;
        EXPECT_NEAR(lines.number(1, f.column), f.second, 1e-9) << f.column;
    }
    EXPECT_EQ(lines.text(0, "ls_bz"), "加急");
    EXPECT_EQ(lines.text(0, "t_zp"), "");
    EXPECT_EQ(lines.text(0, "dw_name") + lines.text(0, "g_sptm"), "个69A");
    // No serial numbers and no list of stock batches are written; the barcode
    // note and the source-document mark are empty.
    EXPECT_EQ(prog.db().value(
                  "select count(*) from qmv_lsxssp where gl_djh=? and g_xlh is null and g_xlh2 is null and ids is null "
                  "and g_tmbz='' and gl_djh3=''",
                  { n }),
        "3");
    EXPECT_EQ(lines.number(2, "ls_dzl"), 1);
}

// An order line takes the cost, not the bill's second cost column, and has no
// serial numbers.
TEST_F(SalesLinesImportTest, AnOrderLineHasNoSecondCost)
{
    const kav::DocKind& order = kav::salesOrderKind();
    kav::DocumentService service(prog.session(), order);
    const QString n = service.newNumber(today);
    const kav::DocImportTarget target { n, today, QStringLiteral("100001"), QStringLiteral("100001") };
    kav::DocLinesImport imp(prog.session(), prompt, order, kav::salesOrderLineImport());
    ASSERT_TRUE(imp.read(workbook({ { "A", QVariant(), 10, 1, 2, QVariant() } }), target));
    ASSERT_TRUE(imp.import(target));
    EXPECT_EQ(prog.db().value(
                  "select count(*) from qmv_xssp where gl_djh=? and ls_cbj=6 and ls_cbj2 is null and g_xlh is null and "
                  "g_xlh2 is null",
                  { n }),
        "1");
}

// The order's rows read stand in the operator's scratch line table while they
// are reviewed, each with its status code and text; only the text "0" of a
// discount counts as none, a discount of 0.0 is taken as written; an order
// line carries no barcode note.
TEST_F(SalesLinesImportTest, AnOrdersRowsAreStagedAndTakeTheirDiscountAsWritten)
{
    const kav::DocKind& order = kav::salesOrderKind();
    kav::DocumentService service(prog.session(), order);
    const QString n = service.newNumber(today);
    const kav::DocImportTarget target { n, today, QStringLiteral("100001"), QStringLiteral("100001") };
    kav::DocLinesImport imp(prog.session(), prompt, order, kav::salesOrderLineImport());
    ASSERT_TRUE(imp.read(workbook({
                             { "A", QVariant(), 10, 0.9, 3, "到货" }, { "A", QVariant(), 10, "0", 2, QVariant() },
                             { "A", QVariant(), 10, "0.0", 2, QVariant() },
                             { "B", QVariant(), 5, QVariant(), 1, QVariant() }, // not stocked in the warehouse
                         }),
        target));
    const kav::Rows scratch = prog.db().rows("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,ghs_sn,dw_name,g_sptm,"
                                             "ts_lsj,ts_cbj,t_ph from qmv_tempspxf2 where a_name='admin' order by id");
    const char* expected[] = { "A/10/3/27/0.9/可顺利导入/0/个/69A/35/6/到货", "A/10/2/20/1/可顺利导入/0/个/69A/35/6/",
        "A/10/2/0/0/可顺利导入/0/个/69A/35/6/", "/5/1/5/1/商品不存在/2///0/0/" };
    ASSERT_EQ(scratch.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QStringList cells;
        for (int c = 0; c < scratch.columnCount(); ++c)
            cells << scratch.text(i, c);
        EXPECT_EQ(cells.join('/'), QString::fromUtf8(expected[i])) << i;
    }
    ASSERT_TRUE(imp.import(target));
    EXPECT_EQ(prog.db().value("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");
    const kav::Rows lines
        = prog.db().rows("select ls_dzl,ls_zje,g_tmbz from qmv_xssp where gl_djh=? order by id", { n });
    ASSERT_EQ(lines.size(), 3);
    const double discounts[] = { 0.9, 1, 0 }, totals[] = { 27, 20, 0 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(lines.number(i, "ls_dzl"), discounts[i]) << i;
        EXPECT_DOUBLE_EQ(lines.number(i, "ls_zje"), totals[i]) << i;
        EXPECT_TRUE(lines.raw(i, "g_tmbz").isNull()) << i;
    }
}

} // namespace
} // namespace kavtest
