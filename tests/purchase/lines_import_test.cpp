#include "receipt_fixture.h"

#include "purchase/cgd.h"
#include "purchase/lines_import.h"
#include "test_data.h"

#include <QFile>

namespace kavtest {
namespace {

using Cells = std::vector<QVariant>;

class LinesImportTest : public ReceiptTest {
protected:
    // A workbook in the template's layout: caption row, then `rows`.
    QString workbook(const std::vector<Cells>& rows)
    {
        return writeSheet(prog.path("lines.xlsx"), { "商品编号", "商品名称", "单价", "数量", "备注" }, rows);
    }
    kav::DocImportTarget target(const QString& djh) { return { djh, today, QStringLiteral("100001") }; }
    // Reads `rows` into `imp` for the draft `djh`.
    void read(kav::DocLinesImport& imp, const std::vector<Cells>& rows, const QString& djh)
    {
        ASSERT_TRUE(imp.read(workbook(rows), target(djh)));
    }
    kav::DocLinesImport receiptImport(const kav::DocKind& kind = kav::purchaseReceiptKind())
    {
        return kav::DocLinesImport(s(), prompt, kind, kav::purchaseLineImport(true));
    }
    static QString summary(int rows, int imported, int failed)
    {
        return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条")
            .arg(rows)
            .arg(imported)
            .arg(failed);
    }
};

TEST_F(LinesImportTest, ValidRowsBecomeBaseUnitLinesAtTheSheetPrice)
{
    // B also has a carton of 10; the import still takes the base unit.
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values ('B','箱',10,'6900099')");
    struct Case {
        const char* sprk; // cs_sprk: purchase lines are received later
        const char* received; // jh_rksl of a line of 2
    } cases[] = { { "0", "2" }, { "1", "0" } };
    for (const Case& c : cases) {
        db().exec("delete from qmv_jhsp");
        setting("cs_sprk", c.sprk);
        const QString n = service().newNumber(today);
        addLine(n, "A", 1, 12); // entered before the import
        auto imp = receiptImport();
        read(imp,
            { { "A", QVariant(), 12.5, 2, "到货备注" }, { QVariant(), "商品B", QVariant(), 3, QVariant() },
                { "B", "别的名字", "4", "1.5", QVariant() } },
            n);
        prompt.log.clear();
        const auto sum = imp.import(target(n));
        ASSERT_TRUE(sum);
        EXPECT_EQ(prompt.last(), summary(3, 3, 0));
        EXPECT_EQ(imp.djh(), n);
        const QString cols = "g_sn,dw_name,g_sptm,jh_dj,jh_taxdj,jh_sl,jh_zsl,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,"
                             "jh_rksl,jh_bz,g_tmbz,a_name";
        EXPECT_EQ(row("select " + cols + " from qmv_jhsp where gl_djh=? order by id limit 1 offset 1", { n }),
            QStringLiteral("A/个/6900001/12.5/12.5/2/2/25/25/0/0/1/%1/到货备注//admin").arg(c.received));
        // Found by name; an empty price is 0.
        EXPECT_EQ(row("select g_sn,dw_name,jh_dj,jh_sl,jh_zsl,jh_zje from qmv_jhsp where gl_djh=? order by id "
                      "limit 1 offset 2",
                      { n }),
            "B/个/0/3/3/0");
        EXPECT_EQ(row("select g_sn,dw_name,jh_dj,jh_sl,jh_zsl,jh_zje from qmv_jhsp where gl_djh=? order by id "
                      "limit 1 offset 3",
                      { n }),
            "B/个/4/1.5/1.5/6");
        // The line entered before stays with the draft.
        EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { n }), "4");
    }
}

TEST_F(LinesImportTest, RefusedRowsCarryTheLastFailingChecksText)
{
    struct Case {
        Cells cells;
        const char* text;
        int mark;
    };
    const std::vector<Case> cases = {
        { { "ZZ", "无此商品", 1, 1 }, "商品不存在", 2 },
        { { "A", QVariant(), 1, QVariant() }, "数量不能为空", 2 },
        { { "A", QVariant(), 1, 0 }, "数量不能为零或负数", 2 },
        { { "A", QVariant(), 1, -2 }, "数量不能为零或负数", 2 },
        { { "ZZ", "无此商品", 1, QVariant() }, "数量不能为空", 2 }, // the later check's text
        { { "A", QVariant(), "-1e21", 1 }, "单价超出范围（整数部分最多20位）", 2 },
        { { "A", QVariant(), -3, 1 }, "可顺利导入", 0 }, // prices are not checked
        { { QVariant(), QVariant(), QVariant(), QVariant() }, "数量不能为空", 2 }, // a blank row inside the sheet
        { { "A' or '1'='1", "商品A' or '1'='1", 1, 1 }, "商品不存在", 2 }, // a quote is a character
        { { "B", QVariant(), 5, 1 }, "可顺利导入", 0 },
    };
    std::vector<Cells> rows;
    for (const Case& c : cases)
        rows.push_back(c.cells);
    const QString n = service().newNumber(today);
    auto imp = receiptImport();
    read(imp, rows, n);
    const auto& staged = imp.staging().rows();
    ASSERT_EQ(staged.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(staged[i].text, QString::fromUtf8(cases[i].text)) << i;
        EXPECT_EQ(staged[i].mark, cases[i].mark) << i;
    }
    // A refused row shows its cells as they were; the goods found replace the sheet's.
    EXPECT_EQ(staged[5].values.value(kav::doc_import_keys::price).toString(), "-1e21");
    EXPECT_EQ(staged[0].values.value(kav::doc_import_keys::goods).toString(), "");
    EXPECT_EQ(staged[1].values.value(kav::doc_import_keys::name).toString(), "商品A");

    ASSERT_TRUE(imp.import(target(n)));
    EXPECT_EQ(prompt.last(), summary(10, 2, 8));
    EXPECT_EQ(row("select group_concat(g_sn||':'||cast(jh_dj as integer),',') from (select * from qmv_jhsp where "
                  "gl_djh=? order by id) as l",
                  { n }),
        "A:-3,B:5");
}

// Numbers no numeric(28,8) column holds at the set's decimals: a quantity of
// 1e308 gave a total of inf, 1e22 was taken, 0.000000001 became 0.
TEST_F(LinesImportTest, NumbersNoColumnHoldsRefuseTheirRow)
{
    struct Case {
        Cells cells;
        const char* text;
    };
    const std::vector<Case> cases = {
        { { "A", QVariant(), 1, "1e308" }, "数量超出范围（整数部分最多20位）" },
        { { "A", QVariant(), 1, "1e22" }, "数量超出范围（整数部分最多20位）" },
        { { "A", QVariant(), 1, "inf" }, "数量超出范围（整数部分最多20位）" },
        { { "A", QVariant(), 1, "0.000000001" }, "数量不能为零或负数" }, // 0 as the column holds it
        { { "A", QVariant(), 1, "0.004" }, "可顺利导入" }, // 0 at 2 quantity decimals, imported as read
        { { "A", QVariant(), "-1e21", 1 }, "单价超出范围（整数部分最多20位）" },
        { { "A", QVariant(), "1e15", "1e15" }, "金额超出范围（整数部分最多20位）" }, // the total
        { { "A", QVariant(), "1e10", "1e10" }, "可顺利导入" },
        { { "A", QVariant(), 1, "0.005" }, "可顺利导入" },
    };
    std::vector<Cells> rows;
    for (const Case& c : cases)
        rows.push_back(c.cells);
    const QString n = service().newNumber(today);
    auto imp = receiptImport();
    read(imp, rows, n);
    const auto& staged = imp.staging().rows();
    ASSERT_EQ(staged.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(staged[i].text, QString::fromUtf8(cases[i].text)) << i;
    ASSERT_TRUE(imp.import(target(n)));
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { n }), "3");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and jh_sl=0.004", { n }), "1");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where abs(jh_zje)>1e20 or jh_zje<>jh_zje"), "0");
}

TEST_F(LinesImportTest, ANameSharedByTwoGoodsTakesTheLowestId)
{
    addGoods("X2", 1);
    addGoods("X1", 1);
    db().exec("update qmv_goods set g_name='同名商品' where g_sn in ('X1','X2')");
    const QString n = service().newNumber(today);
    auto imp = receiptImport();
    read(imp, { { "不存在的编号", "同名商品", 2, 1 } }, n);
    EXPECT_EQ(imp.staging().rows()[0].values.value(kav::doc_import_keys::goods).toString(), "X2");
    imp.import(target(n));
    EXPECT_EQ(text("select g_sn from qmv_jhsp where gl_djh=?", { n }), "X2");
}

TEST_F(LinesImportTest, AmountsRoundOnlyWhenTotalsKeepTheirOwnDecimals)
{
    setting("cs_jews", "2");
    struct Case {
        const char* zjews;
        const char* amount;
    } cases[] = { { "1", "4.01" }, { "0", "4.005" } };
    for (const Case& c : cases) {
        setting("cs_zjews", c.zjews);
        const QString n = service().newNumber(today);
        auto imp = receiptImport();
        read(imp, { { "A", QVariant(), "1.335", "3" } }, n);
        imp.import(target(n));
        EXPECT_EQ(text("select jh_zje from qmv_jhsp where gl_djh=?", { n }), c.amount) << c.zjews;
        db().exec("delete from qmv_jhsp");
    }
}

TEST_F(LinesImportTest, ANumberUsedByAnotherOperatorMovesTheWholeDraft)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12); // admin's line entered before the import
    loginAs("李四");
    db().exec("insert into qmv_jhsp (gl_djh,g_sn,a_name,jh_sl) values (?,'B','李四',1)", { n });
    loginAs("admin");
    auto imp = receiptImport();
    read(imp, { { "B", QVariant(), 5, 2 } }, n);
    ASSERT_TRUE(imp.import(target(n)));
    const QString fresh = imp.djh();
    EXPECT_NE(fresh, n);
    EXPECT_TRUE(fresh.startsWith("CJ" + QDate::currentDate().toString("yyMMdd")));
    EXPECT_EQ(
        text("select group_concat(g_sn) from (select g_sn from qmv_jhsp where gl_djh=? order by id) as l", { fresh }),
        "A,B");
    EXPECT_EQ(text("select group_concat(a_name) from qmv_jhsp where gl_djh=?", { n }), "李四");
}

// A file that is no workbook is told with the information icon, as every
// message of the import.
TEST_F(LinesImportTest, AFileThatIsNoWorkbookIsToldAsInformation)
{
    const QString path = prog.path("not_a_workbook.xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text, no workbook");
    f.close();
    auto imp = receiptImport();
    prompt.clear();
    EXPECT_FALSE(imp.read(path, target(service().newNumber(today))));
    ASSERT_FALSE(prompt.log.empty());
    EXPECT_EQ(prompt.last(), kav::ExcelStaging::kUnreadable);
    EXPECT_EQ(prompt.log.back().kind, "info");
}

TEST_F(LinesImportTest, NothingReadNothingImportedTwice)
{
    const QString n = service().newNumber(today);
    auto imp = receiptImport();
    // A sheet of captions only reads, but has nothing to import.
    read(imp, {}, n);
    EXPECT_FALSE(imp.import(target(n)));
    EXPECT_EQ(prompt.last(), "模板中没有数据，不能进行导入操作！");
    EXPECT_EQ(prompt.log.back().kind, "info"); // told with the information icon

    // A second workbook replaces the first; a second import writes nothing again.
    read(imp, { { "A", QVariant(), 1, 1 }, { "B", QVariant(), 1, 1 } }, n);
    read(imp, { { "A", QVariant(), 2, 2 } }, n);
    ASSERT_TRUE(imp.import(target(n)));
    EXPECT_EQ(prompt.last(), summary(1, 1, 0));
    ASSERT_TRUE(imp.import(target(n)));
    EXPECT_EQ(prompt.last(), summary(0, 0, 0));
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { n }), "1");

    // A file that is no workbook.
    QFile junk(prog.path("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    EXPECT_FALSE(imp.read(junk.fileName(), target(n)));
    EXPECT_EQ(prompt.last(), "您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
    EXPECT_TRUE(imp.staging().rows().empty());
}

// The rows read stand in the operator's scratch line table while they are
// reviewed, refused ones too, with their status in ts_dzl and its text; a
// new workbook, a new start and the import leave none behind.
TEST_F(LinesImportTest, TheRowsReadStandInTheOperatorsScratchRows)
{
    setting("cs_zjews", "1");
    setting("cs_jews", "2");
    db().exec("insert into qmv_tempspxf2 (g_sn,ts_sl,a_name) values ('X',1,'另一操作员')");
    const QString n = service().newNumber(today);
    auto imp = receiptImport();
    read(imp, { { "ZZ", "无此商品", 1, 1 }, { "A", QVariant(), 1.335, 3, "到货" }, { "A", QVariant(), 2, QVariant() } },
        n);
    const auto scratch = [&](int i) {
        return row("select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,dw_name,g_sptm,t_ph from qmv_tempspxf2 where "
                   "a_name='admin' order by id limit 1 offset "
            + QString::number(i));
    };
    EXPECT_EQ(scratch(0), "/1/1/1/2/商品不存在///");
    EXPECT_EQ(scratch(1), "A/1.335/3/4.01/0/可顺利导入/个/6900001/到货");
    EXPECT_EQ(scratch(2), "A/2/0/0/2/数量不能为空/个/6900001/");
    read(imp, { { "A", QVariant(), 2, 2 } }, n);
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin'"), "1");
    imp.reset();
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");
    read(imp, { { "A", QVariant(), 2, 2 } }, n);
    ASSERT_TRUE(imp.import(target(n)));
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2"), "1"); // another operator's row stays
}

TEST_F(LinesImportTest, ADatabaseErrorLeavesTheDraftAsItWas)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 1, 12);
    db().exec("insert into qmv_jhsp (gl_djh,g_sn,a_name,jh_sl) values (?,'B','李四',1)", { n });
    // A kind whose extra column does not exist fails on the first write.
    kav::DocKind broken = kav::purchaseReceiptKind();
    broken.lines.ownColumns = [](kav::Session&, const kav::LinePlace&, QList<QPair<QString, QVariant>>& cols) {
        cols.append({ QStringLiteral("no_such_column"), 0 });
    };
    auto imp = receiptImport(broken);
    read(imp, { { "B", QVariant(), 5, 2 } }, n);
    EXPECT_ANY_THROW(imp.import(target(n)));
    // Neither moved to a fresh number nor half written.
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=? and a_name='admin'", { n }), "1");
    EXPECT_EQ(text("select count(*) from qmv_jhsp"), "2");
    EXPECT_EQ(imp.djh(), n);
}

// The received quantity follows cs_sprk on an imported order line as on a
// receipt's.
TEST_F(LinesImportTest, OrderLinesGoToTheOrderTablesUnderAnOrderNumber)
{
    const kav::DocKind& order = kav::purchaseOrderKind();
    kav::DocumentService orders(s(), order);
    const struct {
        const char* sprk;
        const char* line;
    } cases[] = { { "0", "A/7/7/3/3/21/21/3/1/订货" }, { "1", "A/7/7/3/3/21/21/0/1/订货" } };
    for (const auto& c : cases) {
        setting("cs_sprk", c.sprk);
        db().exec("delete from qmv_cgsp");
        const QString n = orders.newNumber(today);
        db().exec("insert into qmv_cgsp (gl_djh,g_sn,a_name,jh_sl) values (?,'B','李四',1)", { n });
        kav::DocLinesImport imp(s(), prompt, order, kav::purchaseLineImport(false));
        EXPECT_TRUE(imp.rules().hints.isEmpty());
        read(imp, { { "A", QVariant(), 7, 3, "订货" } }, n);
        ASSERT_TRUE(imp.import(target(n)));
        EXPECT_TRUE(imp.djh().startsWith("CD"));
        EXPECT_NE(imp.djh(), n);
        EXPECT_EQ(row("select g_sn,jh_dj,jh_taxdj,jh_sl,jh_zsl,jh_zje,jh_je,jh_rksl,jh_dzl,jh_bz from qmv_cgsp "
                      "where gl_djh=?",
                      { imp.djh() }),
            c.line)
            << c.sprk;
    }
    EXPECT_EQ(text("select count(*) from qmv_jhsp"), "0");
}

// A line read from a workbook brings no serial numbers: both serial lists stay
// unwritten, on a receipt and on an order alike; the order's line has no
// barcode remark either.
TEST_F(LinesImportTest, ImportedLinesLeaveTheSerialListsUnwritten)
{
    const struct {
        const kav::DocKind& kind;
        const char* table;
        bool receipt; // the receipt's wizard: hint and empty barcode remark
        const char* barcodeRemark; // g_tmbz as stored, "-" for none
    } cases[] = { { kav::purchaseReceiptKind(), "qmv_jhsp", true, "" },
        { kav::purchaseOrderKind(), "qmv_cgsp", false, "-" } };
    for (const auto& c : cases) {
        kav::DocumentService docs(s(), c.kind);
        const QString n = docs.newNumber(today);
        kav::DocLinesImport imp(s(), prompt, c.kind, kav::purchaseLineImport(c.receipt, c.receipt));
        read(imp, { { "A", QVariant(), 7, 3, "订货" }, { "B", QVariant(), 2, 1, QVariant() } }, n);
        ASSERT_TRUE(imp.import(target(n)));
        EXPECT_EQ(rowsText(db(),
                      QStringLiteral("select coalesce(g_xlh,'-'),coalesce(g_xlh2,'-'),coalesce(g_tmbz,'-') from %1 "
                                     "where gl_djh=? order by id")
                          .arg(QLatin1String(c.table)),
                      { imp.djh() }),
            QStringLiteral("-/-/%1,-/-/%1").arg(QLatin1String(c.barcodeRemark)))
            << c.table;
    }
}

} // namespace
} // namespace kavtest
