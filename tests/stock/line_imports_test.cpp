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
// rows read before stay staged and the rows after are not read. A discount
// rate is never such a cell.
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
                EXPECT_EQ(p.last(), QStringLiteral("“%1”不是有效的数值！").arg(QString::fromUtf8(c.stops)))
                    << where.toStdString();
                EXPECT_EQ(lines.staging().rows().size(), 1u) << where.toStdString();
            } else {
                EXPECT_EQ(lines.staging().rows().size(), 3u) << where.toStdString();
                EXPECT_EQ(lines.staging().refusedCount(), 0) << where.toStdString();
            }
        }
    }
}

} // namespace
} // namespace kavtest
