/*
 * Feeds faulty cells to eight Excel imports and checks that the row is refused with a text naming
 * the cell. Each case writes a one-row .xls workbook, run() picks the import by its key and takes
 * it through reading, staging and importing, and the texts of the staged rows are compared with
 * the expected one. A row count over the target tables, taken before and after, shows that no row
 * was added. The last test is the counterpart: a fault in a column not taken does not stop its
 * row.
 */
#include "import_fixture.h"
#include "xls_build.h"

#include "masterdata/imports/import_goods.h"
#include "masterdata/imports/import_goods_values.h"
#include "masterdata/imports/import_partners.h"
#include "masterdata/kits/bom_import.h"
#include "masterdata/partners/partner_kind.h"
#include "posting/documents/doc_lines_import.h"
#include "purchase/cgjh.h"
#include "purchase/lines_import.h"
#include "sales/lines_import.h"
#include "sales/spxs.h"
#include "stock/bmly_doc.h"
#include "stock/scrk_doc.h"

#include <QDate>

#include <functional>
#include <memory>

namespace kavtest {

namespace {

// One import, one sheet with a faulty cell in a column it takes.
struct FaultCase {
    // Printed when the case fails, to tell which import it was.
    const char* name;
    QStringList header;
    std::vector<QVariant> row; // the one data row
    // Compared as a whole, so a change of wording in the import has to be made here too.
    const char* expected; // the text the row ends with
};

} // namespace

// Every Excel import refuses a row whose cell holds an error value or a
// formula without its result (read as a value it would become a quantity of
// 1 or a price of 0), naming the row and the column; nothing is written.
class ImportFaultTest : public ImportTest {
protected:
    // The document lines and the price sheet name A01, and the kit import needs P1 as its product.
    // With both in place, the faulty cell is what is left to refuse.
    void SetUp() override
    {
        ImportTest::SetUp();
        addGoods("A01", QStringLiteral("甲"));
        addGoods("P1", QStringLiteral("成品"));
    }
    // The kind makes no difference: each document gets the same number, today's date and the
    // default warehouse.
    kav::DocImportTarget target(const kav::DocKind&)
    {
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        return { QStringLiteral("TEST0001"), today, QStringLiteral("100001") };
    }
    // Reads, stages and imports the workbook; the texts of its rows.
    QStringList run(const QString& which, const QString& path)
    {
        // Copies the texts out, because the staged rows belong to an import object that ends with
        // its branch of run().
        auto texts = [](const kav::ExcelStaging& st) {
            QStringList out;
            for (const auto& r : st.rows())
                out << r.text;
            return out;
        };
        // The four document imports differ only in their kind and rules; the rules are moved in,
        // so each call needs a fresh set.
        auto lines = [&](const kav::DocKind& kind, kav::LineImportRules rules) {
            kav::DocLinesImport imp(session(), prompt, kind, std::move(rules));
            EXPECT_TRUE(imp.read(path, target(kind)));
            // The answer is not tested here: the row's text, read next, tells the outcome.
            imp.import(target(kind));
            return texts(imp.staging());
        };
        if (which == "goods") {
            kav::GoodsImport imp(session(), prompt);
            // The category comes before staging, since the staged rows already show codes proposed
            // from it.
            imp.clickCategory(defaultClassKey());
            imp.warehouses();
            EXPECT_TRUE(imp.openFile(path));
            imp.stage();
            imp.import();
            return texts(imp.staging());
        }
        if (which == "customers") {
            kav::PartnerImport imp(session(), prompt, kav::customerKind());
            EXPECT_TRUE(imp.openFile(path));
            imp.stage();
            imp.import();
            return texts(imp.staging());
        }
        if (which == "prices") {
            kav::GoodsValueImport imp(session(), prompt, kav::GoodsValueImport::Kind::Price);
            // Reads and imports in one call, so there is no separate answer for the reading to
            // test.
            imp.readAndImport(path);
            return texts(imp.staging());
        }
        if (which == "bom") {
            // The product is given here, so the sheet lists components only.
            kav::BomImport imp(session(), prompt, kav::BomImport::Mode::OneProduct, "P1");
            EXPECT_TRUE(imp.read(path));
            imp.import();
            return texts(imp.staging());
        }
        if (which == "purchase")
            return lines(kav::purchaseReceiptKind(), kav::purchaseLineImport(false));
        if (which == "sales")
            return lines(kav::salesBillKind(), kav::salesLineImport());
        if (which == "requisition")
            return lines(kav::requisitionKind(), kav::bmly::requisitionLineImport());
        // Any key not matched above ends here, not just "production"; a new import needs its own
        // branch before this line.
        return lines(kav::productionReceiptKind(), kav::scrk::receiptLineImport());
    }
    // Adds up the tables the imports insert into. Only the difference between two calls matters,
    // as SetUp has already added goods.
    int writtenRows()
    {
        return count("select count(*) from qmv_goods") + count("select count(*) from qmv_khxx")
            + count("select count(*) from qmv_jhsp") + count("select count(*) from qmv_lsxssp")
            + count("select count(*) from qmv_bmlysp") + count("select count(*) from qmv_scrksp")
            + count("select count(*) from qmv_plxx");
    }
};

TEST_F(ImportFaultTest, EveryImportRefusesARowWithAFaultyCell)
{
    // Cell texts which writeXlsSheet turns into faults: two error values and, as "=?", a formula
    // stored without its result.
    const QString div0 = QStringLiteral("#DIV/0!");
    const QString na = QStringLiteral("#N/A");
    const QString noResult = QStringLiteral("=?");
    // Rows are counted with the header, so the one data row is row 2. The letter follows the
    // header's place: the quantity is fourth in the purchase sheet, hence column D, but third in
    // the kit sheet, hence C.
    const std::vector<std::pair<QString, FaultCase>> cases = {
        { "goods",
            { "商品", { "商品名称", "单位", "预设进价" }, { "新品", "个", div0 },
                "第2行“预设进价”列（C列）是错误值#DIV/0!，不能导入" } },
        { "customers",
            { "客户", { "客户名称", "联系人" }, { na, "张" }, "第2行“客户名称”列（A列）是错误值#N/A，不能导入" } },
        { "prices",
            { "价格", { "商品编号", "商品名称", "单价" }, { "A01", "甲", noResult },
                "第2行“单价”列（C列）是公式，文件中没有它的计算结果，不能导入（请在Excel中重新计算并保存）" } },
        { "bom",
            { "组装", { "组件编号", "组件名称", "数量", "仓库", "备注" }, { "A01", "甲", div0, "", "" },
                "第2行“数量”列（C列）是错误值#DIV/0!，不能导入" } },
        { "purchase",
            { "采购", { "商品编号", "商品名称", "单价", "数量", "备注" }, { "A01", "甲", 5, div0, "" },
                "第2行“数量”列（D列）是错误值#DIV/0!，不能导入" } },
        { "sales",
            { "销售", { "商品编号", "商品名称", "单价", "折扣", "数量" }, { "A01", "甲", noResult, 1, 2 },
                "第2行“单价”列（C列）是公式，文件中没有它的计算结果，不能导入（请在Excel中重新计算并保存）" } },
        { "requisition",
            { "领用", { "商品编号", "商品名称", "数量", "备注" }, { "A01", "甲", na, "" },
                "第2行“数量”列（C列）是错误值#N/A，不能导入" } },
        { "production",
            { "生产", { "商品编号", "商品名称", "单价", "数量", "批号" }, { "A01", "甲", div0, 2, "" },
                "第2行“单价”列（C列）是错误值#DIV/0!，不能导入" } },
    };
    // Taken after SetUp, so that A01 and P1 are in both counts.
    const int before = writtenRows();
    for (const auto& [which, c] : cases) {
        const QString path = writeXlsSheet(set.path(which + ".xls"), c.header, { c.row });
        // Comparing whole lists also checks that exactly one row was staged.
        EXPECT_EQ(run(which, path), QStringList { QString::fromUtf8(c.expected) }) << c.name;
    }
    EXPECT_EQ(writtenRows(), before);
}

// The cell an import does not take may hold anything; a formula's result
// is taken as the file keeps it.
TEST_F(ImportFaultTest, FaultsOutsideTheTakenColumnsAndFormulaResultsPass)
{
    // "=7.5" is a formula stored with its result 7.5; the error stands in the profit column, which
    // the purchase import does not take.
    const QString path = writeXlsSheet(set.path("lines.xls"),
        { "商品编号", "商品名称", "单价", "数量", "备注", "利润" }, { { "A01", "甲", "=7.5", 2, "", "#DIV/0!" } });
    kav::DocLinesImport imp(session(), prompt, kav::purchaseReceiptKind(), kav::purchaseLineImport(false));
    ASSERT_TRUE(imp.read(path, target(kav::purchaseReceiptKind())));
    // Stops the test here if nothing was staged, since the next line reads the first row.
    ASSERT_EQ(imp.staging().rows().size(), 1u);
    EXPECT_TRUE(imp.staging().rows()[0].importable()) << imp.staging().rows()[0].text.toStdString();
    ASSERT_TRUE(imp.import(target(kav::purchaseReceiptKind())));
    // The price arrives as the formula's result, 7.5, beside the plain quantity 2.
    EXPECT_EQ(rowsText("select g_sn,jh_dj,jh_sl from qmv_jhsp"), "A01/7.5/2");
}

} // namespace kavtest
