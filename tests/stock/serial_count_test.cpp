// Serial numbers typed into the line editor, one per line as its hint says:
// every kind whose lines carry serial numbers counts them the same way.
#include "kcdb_fixture.h"

#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"

namespace kavtest {
namespace {

class SerialCountTest : public StockDocTest { };

// Each serial followed by Enter leaves an empty line after the last one: that
// line is no serial number, so five serials are five units, shown in the
// quantity box and stored on the line, with CR LF or LF line ends alike.
TEST_F(SerialCountTest, ALineBreakAfterTheLastSerialIsNoUnit)
{
    receive("A", 10, 5);
    const struct {
        const char* name;
        const kav::DocKind& kind;
    } kinds[] = { { "purchase receipt", kav::purchaseReceiptKind() }, { "purchase return", kav::purchaseReturnKind() },
        { "purchase order", kav::purchaseOrderKind() }, { "sales bill", kav::salesBillKind() },
        { "sales return", kav::salesReturnKind() }, { "transfer", kav::stockTransferKind() },
        { "loss", kav::lossKind() }, { "overflow", kav::overflowKind() }, { "stocktake", kav::stocktakeKind() },
        { "requisition", kav::requisitionKind() }, { "production receipt", kav::productionReceiptKind() },
        { "production return", kav::productionReturnKind() } };
    const struct {
        QString typed;
        int count;
        QString stored;
    } memos[] = { { QStringLiteral("A\nB\nC\nD\nE\n"), 5, QStringLiteral("A\r\nB\r\nC\r\nD\r\nE") },
        { QStringLiteral("A\r\nB\r\nC\r\nD\r\nE\r\n"), 5, QStringLiteral("A\r\nB\r\nC\r\nD\r\nE") },
        { QStringLiteral("X1\r\nX2\r\n"), 2, QStringLiteral("X1\r\nX2") },
        { QStringLiteral("X1\n\nX2\n\n"), 2, QStringLiteral("X1\r\nX2") } };
    for (const auto& k : kinds) {
        for (const auto& m : memos) {
            SCOPED_TRACE(std::string(k.name) + " " + m.typed.toStdString());
            kav::DocumentService service(s(), k.kind);
            kav::LineEditorTarget t;
            t.mode = kav::LineEditMode::New;
            t.goods = QStringLiteral("A");
            t.djh = service.newNumber(today);
            t.date = today;
            t.warehouse = W1;
            t.party = QStringLiteral("100001");
            kav::LineEditor e(s(), k.kind, t);
            e.serialsChanged(m.typed);
            EXPECT_EQ(e.figures().qty, m.count);
            kav::ScriptedPrompt p;
            ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
            EXPECT_EQ(row(QStringLiteral("select %1,g_xlh from %2 where gl_djh=? order by id desc limit 1")
                              .arg(k.kind.line.qty, k.kind.lineTable),
                          { e.djh() }),
                QString::number(m.count) + QLatin1Char('|') + m.stored);
            db().exec(QStringLiteral("delete from %1").arg(k.kind.lineTable));
        }
    }
}

// Three serial numbers typed, then the quantity box changed: each kind keeps
// what its own editor makes of the two. Most take the serial count (typed 2
// or 5, three units), a purchase and a production line only raise a smaller
// quantity to it, an overflow keeps the quantity typed, and a stocktake
// refuses a quantity below its serial count.
TEST_F(SerialCountTest, AQuantityTypedAfterTheSerialsIsKeptAsEachKindsEditorSays)
{
    receive("A", 10, 5);
    const QString refused; // the line is not written
    const struct {
        const char* name;
        const kav::DocKind& kind;
        QString below, above; // stored for a typed 2 and a typed 5
    } kinds[] = { { "purchase receipt", kav::purchaseReceiptKind(), "3", "5" },
        { "purchase return", kav::purchaseReturnKind(), "3", "3" },
        { "purchase order", kav::purchaseOrderKind(), "3", "5" }, { "sales bill", kav::salesBillKind(), "3", "3" },
        { "sales return", kav::salesReturnKind(), "3", "3" }, { "transfer", kav::stockTransferKind(), "3", "3" },
        { "loss", kav::lossKind(), "3", "3" }, { "overflow", kav::overflowKind(), "2", "5" },
        { "stocktake", kav::stocktakeKind(), refused, "5" }, { "requisition", kav::requisitionKind(), "3", "3" },
        { "production receipt", kav::productionReceiptKind(), "3", "5" },
        { "production return", kav::productionReturnKind(), "3", "5" } };
    for (const auto& k : kinds) {
        for (const int typed : { 2, 5 }) {
            SCOPED_TRACE(std::string(k.name) + " typed " + std::to_string(typed));
            kav::DocumentService service(s(), k.kind);
            kav::LineEditorTarget t;
            t.mode = kav::LineEditMode::New;
            t.goods = QStringLiteral("A");
            t.djh = service.newNumber(today);
            t.date = today;
            t.warehouse = W1;
            t.party = QStringLiteral("100001");
            kav::LineEditor e(s(), k.kind, t);
            e.serialsChanged(QStringLiteral("A1\r\nA2\r\nZZ"));
            EXPECT_EQ(e.figures().qty, 3);
            e.quantityChanged(typed);
            kav::ScriptedPrompt p;
            const QString expected = typed == 2 ? k.below : k.above;
            EXPECT_EQ(e.confirm(p), !expected.isEmpty()) << p.last().toStdString();
            EXPECT_EQ(text(QStringLiteral("select %1 from %2 where gl_djh=?").arg(k.kind.line.qty, k.kind.lineTable),
                          { e.djh() }),
                expected);
            db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k.kind.lineTable), { e.djh() });
        }
    }
}

} // namespace
} // namespace kavtest
