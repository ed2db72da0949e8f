#include "kcdb_fixture.h"

#include "posting/documents/doc_lines_import.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/lines_import.h"
#include "sales/lines_import.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/bmly_doc.h"
#include "stock/scrk_doc.h"
#include "test_data.h"

namespace kavtest {
namespace {

using LineImportsTest = StockDocTest;

// Every Excel import of document lines reads a price or quantity cell that
// is no number the same way: the reading stops at that cell, naming it; the
// rows read before stay staged and the rows after are not read; the message
// names the cell's row and column. A discount rate is never such a cell.
TEST_F(LineImportsTest, ACellThatIsNoNumberStopsTheReadingAtItsRow)
{
    struct Import {
        const char* name;
        const kav::DocKind& kind;
        kav::LineImportRules rules;
        QStringList header;
        int priceCol; // -1: the sheet has no price
        int qtyCol;
        int rateCol; // -1: the sheet has no discount rate
    };
    const std::vector<Import> imports = {
        { "purchase receipt", kav::purchaseReceiptKind(), kav::purchaseLineImport(true, true),
            { "商品编号", "商品名称", "单价", "数量", "备注" }, 2, 3, -1 },
        { "purchase order", kav::purchaseOrderKind(), kav::purchaseLineImport(false),
            { "商品编号", "商品名称", "单价", "数量", "备注" }, 2, 3, -1 },
        { "sales bill", kav::salesBillKind(), kav::salesLineImport(),
            { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" }, 2, 4, 3 },
        { "sales order", kav::salesOrderKind(), kav::salesOrderLineImport(),
            { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" }, 2, 4, 3 },
        { "requisition", kav::requisitionKind(), kav::bmly::requisitionLineImport(),
            { "商品编号", "商品名称", "数量", "备注" }, -1, 2, -1 },
        { "production receipt", kav::productionReceiptKind(), kav::scrk::receiptLineImport(),
            { "商品编号", "商品名称", "单价", "数量", "批号" }, 2, 3, -1 },
    };
    struct Cell {
        const char* price;
        const char* qty;
        const char* stops; // the cell named, "" when the reading goes through
    };
    const Cell cells[] = {
        { "x", "1", "x" },
        { "3", "两个", "两个" },
        { "3", "nan", "nan" },
        { "十元", "两个", "两个" }, // the quantity is read first
        { "3", "2", "" },
    };
    for (const Import& imp : imports) {
        for (const Cell& c : cells) {
            if (imp.priceCol < 0 && QString::fromUtf8(c.stops) == QString::fromUtf8(c.price))
                continue; // no price to stop at
            const auto sheetRow = [&](const QVariant& price, const QVariant& qty) {
                std::vector<QVariant> r(imp.header.size());
                r[0] = QStringLiteral("A");
                if (imp.priceCol >= 0)
                    r[imp.priceCol] = price;
                r[imp.qtyCol] = qty;
                if (imp.rateCol >= 0)
                    r[imp.rateCol] = QStringLiteral("九折"); // no number, no discount
                return r;
            };
            const std::vector<std::vector<QVariant>> rows = { sheetRow("5", "1"),
                sheetRow(QString::fromUtf8(c.price), QString::fromUtf8(c.qty)), sheetRow("5", "1") };
            const QString book = writeSheet(prog.path("lines.xlsx"), imp.header, rows);
            kav::DocumentService service(s(), imp.kind);
            const kav::DocImportTarget target { service.newNumber(today), today, W1, QStringLiteral("100001") };
            kav::ScriptedPrompt p;
            kav::DocLinesImport lines(s(), p, imp.kind, imp.rules);
            const QString where = QStringLiteral("%1 / %2 / %3").arg(imp.name, c.price, c.qty);
            const bool stops = *c.stops != 0;
            EXPECT_EQ(lines.read(book, target), !stops) << where.toStdString();
            if (stops) {
                // The second data row is the sheet's third; the column by its caption and letter.
                const int col = QString::fromUtf8(c.stops) == QString::fromUtf8(c.qty) ? imp.qtyCol : imp.priceCol;
                EXPECT_EQ(p.last(),
                    QStringLiteral("第3行“%1”列（%2列）的“%3”不是有效的数值！")
                        .arg(imp.header[col], QChar('A' + col), QString::fromUtf8(c.stops)))
                    << where.toStdString();
                EXPECT_EQ(lines.staging().rows().size(), 1u) << where.toStdString();
            } else {
                EXPECT_EQ(lines.staging().rows().size(), 3u) << where.toStdString();
                EXPECT_EQ(lines.staging().refusedCount(), 0) << where.toStdString();
            }
        }
    }
}

// The requisition's and the production receipt's imports keep every row
// read, importable or not, as the operator's scratch row: the requisition's
// in qmv_tempspxf2 at the goods' cost, its status code in ghs_sn; the
// receipt's in qmv_tempspxf at the sheet's price, its status in ts_dzl.
TEST_F(LineImportsTest, TheDepartmentImportsKeepEveryRowReadAsAScratchRow)
{
    receive(QStringLiteral("A"), 4, 5);
    setting(QStringLiteral("cs_zjews"), QStringLiteral("0"));
    const struct {
        const char* name;
        const kav::DocKind& kind;
        kav::LineImportRules rules;
        QStringList header;
        std::vector<std::vector<QVariant>> rows;
        const char* select;
        QStringList expected;
    } cases[] = {
        { "requisition", kav::requisitionKind(), kav::bmly::requisitionLineImport(),
            { "商品编号", "商品名称", "数量", "备注" }, { { "A", "", "2", "甲" }, { "A", "", "", "" }, { "Z", "", "1", "" } },
            "select g_sn,ts_sl,ts_dj,ts_zje,ts_zsl,ts_zhdj,t_ph,ghs_sn,ts_note,gl_djh2,idck from qmv_tempspxf2 "
            "where a_name=? order by id",
            { "A|2|5|10|2|1|甲|0|可顺利导入||0", "A|0|5|0|0|1||2|数量不能为空||0", "|1|0|0|1|1||2|商品不存在||0" } },
        { "production receipt", kav::productionReceiptKind(), kav::scrk::receiptLineImport(),
            { "商品编号", "商品名称", "单价", "数量", "批号" },
            { { "A", "", "3", "2", "P1" }, { "A", "", "2", "-1", "" }, { "Z", "", "4", "1", "" } },
            "select g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,t_ph from qmv_tempspxf where a_name=? order by id",
            { "A|3|2|6|0|可顺利导入|P1", "A|2|-1|-2|2|数量不能为零或负数|", "|4|1|4|2|商品不存在|" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = writeSheet(prog.path("scratch.xlsx"), c.header, c.rows);
        kav::DocumentService service(s(), c.kind);
        const kav::DocImportTarget target { service.newNumber(today), today, W1, QStringLiteral("100001") };
        kav::ScriptedPrompt p;
        kav::DocLinesImport lines(s(), p, c.kind, c.rules);
        ASSERT_TRUE(lines.read(book, target));
        const kav::Rows r = db().rows(QString::fromUtf8(c.select), { s().login.a_name });
        QStringList got;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int col = 0; col < r.columnCount(); ++col)
                cells << r.text(i, col);
            got << cells.join('|');
        }
        EXPECT_EQ(got, c.expected);
        lines.reset();
    }
}

} // namespace
} // namespace kavtest
