#include "kcdb_fixture.h"
#include "core/codes.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"

namespace kavtest {
namespace {

using kav::DocumentService;
using kav::LineEditMode;

// Rules every stock document kind has, each kind as its own form does it.
class StockKindsTest : public StockDocTest { };

TEST_F(StockKindsTest, ApprovingTheSelectedDocumentChecksItsDateExceptAStocktake)
{
    // A stocktake has its own date rule inside its approval; every other
    // kind runs the date check before the one document is approved, as
    // "审核全部" does before each.
    const struct {
        const kav::DocKind& kind;
        bool checks;
    } kinds[] = { { kav::stockTransferKind(), true }, { kav::lossKind(), true }, { kav::overflowKind(), true },
        { kav::stocktakeKind(), false }, { kav::requisitionKind(), true }, { kav::departmentReturnKind(), true },
        { kav::scrapKind(), true }, { kav::productionReceiptKind(), true }, { kav::productionReturnKind(), true } };
    for (const auto& k : kinds) {
        EXPECT_EQ(k.kind.approveOneChecksDate, k.checks) << k.kind.code.toStdString();
        EXPECT_EQ(k.kind.approveChecksDate, k.checks) << k.kind.code.toStdString();
    }
}

// A line note typed into the line editor: the loss and overflow editor keeps
// ( ) + - / on a line and stores a staged note as typed; the requisition
// editor stores it as typed everywhere; the production editor cleans it fully.
TEST_F(StockKindsTest, LineNotesAreCleanedTheWayEachEditorDoes)
{
    const QString typed = QStringLiteral("A-1 (x)/y+z~");
    const QString name = QStringLiteral("A-1 (x)/y+z～");
    const QString full = QStringLiteral("A－1 （x）／y＋z～");
    const struct {
        const kav::DocKind& kind;
        LineEditMode mode;
        QString stored;
    } cases[] = { { kav::lossKind(), LineEditMode::Draft, name }, { kav::lossKind(), LineEditMode::PendingModi, name },
        { kav::lossKind(), LineEditMode::StageAdd, typed }, { kav::overflowKind(), LineEditMode::StageModi, typed },
        { kav::overflowKind(), LineEditMode::Draft, name }, { kav::requisitionKind(), LineEditMode::Draft, typed },
        { kav::requisitionKind(), LineEditMode::PendingModi, typed },
        { kav::requisitionKind(), LineEditMode::StageAdd, typed },
        { kav::productionReceiptKind(), LineEditMode::Draft, full },
        { kav::productionReceiptKind(), LineEditMode::StageAdd, full } };
    receive("A", 10, 5);
    for (const auto& c : cases) {
        const kav::DocKind& k = c.kind;
        DocumentService service(s(), k);
        kav::LineEditorTarget t;
        t.mode = c.mode;
        t.goods = QStringLiteral("A");
        t.warehouse = W1;
        t.date = today;
        t.party = QStringLiteral("100001");
        QString table = k.lineTable;
        if (c.mode == LineEditMode::StageAdd || c.mode == LineEditMode::StageModi) {
            table = k.stagingTable;
            if (c.mode == LineEditMode::StageModi) {
                kav::LineEditorTarget add = t;
                add.mode = LineEditMode::StageAdd;
                kav::LineEditor first(s(), k, add);
                kav::ScriptedPrompt p;
                ASSERT_TRUE(first.confirm(p)) << p.last().toStdString();
                t.rowId = db().value(QStringLiteral("select max(id) from %1").arg(table)).toLongLong();
            }
        } else {
            t.djh = draft(service, "A", 1, 5);
            if (c.mode == LineEditMode::PendingModi) {
                kav::DocHeaderInput in = input(t.djh, W1);
                in.party = QStringLiteral("100001");
                in.partyName = QStringLiteral("默认部门");
                t.djh = save(service, in);
            }
            t.rowId = db().value(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(table), { t.djh })
                          .toLongLong();
        }
        kav::LineEditor e(s(), k, t);
        e.noteChanged(QStringLiteral("  ") + typed + QStringLiteral(" "));
        kav::ScriptedPrompt p;
        p.yes().yes();
        ASSERT_TRUE(e.confirm(p)) << k.code.toStdString() << int(c.mode) << p.last().toStdString();
        const QString note = c.mode == LineEditMode::StageAdd || c.mode == LineEditMode::StageModi
            ? k.stagedNoteCol
            : k.line.note;
        EXPECT_EQ(text(QStringLiteral("select %1 from %2 order by id desc limit 1").arg(note, table)), c.stored)
            << k.code.toStdString() << " mode " << int(c.mode);
        db().exec(QStringLiteral("delete from %1").arg(k.stagingTable));
    }
}

// Changing the quantity of a loss or overflow line keeps its stored price as
// it is and writes the price times the new quantity rounded to the total
// decimals, whatever the setting of rounding amounts.
TEST_F(StockKindsTest, AChangedLossOrOverflowLineKeepsItsPriceAndRoundsItsAmount)
{
    const struct {
        const kav::DocKind& kind;
        LineEditMode mode;
        const char* zjews;
    } cases[] = { { kav::lossKind(), LineEditMode::PendingModi, "0" }, { kav::lossKind(), LineEditMode::Draft, "0" },
        { kav::overflowKind(), LineEditMode::PendingModi, "1" }, { kav::overflowKind(), LineEditMode::Draft, "0" } };
    receive("A", 10, 5);
    setting("cs_jews", "2");
    for (const auto& c : cases) {
        setting("cs_zjews", c.zjews);
        const kav::DocKind& k = c.kind;
        DocumentService service(s(), k);
        kav::LineEditorTarget t;
        t.mode = c.mode;
        t.goods = QStringLiteral("A");
        t.warehouse = W1;
        t.date = today;
        t.djh = draft(service, "A", 1, 5);
        if (c.mode == LineEditMode::PendingModi)
            t.djh = save(service, input(t.djh, W1));
        t.rowId = db().value(QStringLiteral("select max(id) from %1 where gl_djh=?").arg(k.lineTable), { t.djh })
                      .toLongLong();
        db().exec(QStringLiteral("update %1 set %2=1.234 where id=?").arg(k.lineTable, k.line.price), { t.rowId });
        kav::LineEditor e(s(), k, t);
        e.quantityChanged(3);
        kav::ScriptedPrompt p;
        p.yes().yes();
        ASSERT_TRUE(e.confirm(p)) << k.code.toStdString() << int(c.mode) << p.last().toStdString();
        const kav::Rows r = db().rows(
            QStringLiteral("select %1,%2 from %3 where id=?").arg(k.line.price, k.line.total, k.lineTable), { t.rowId });
        EXPECT_DOUBLE_EQ(r.number(0, k.line.price), 1.234) << k.code.toStdString() << " mode " << int(c.mode);
        EXPECT_DOUBLE_EQ(r.number(0, k.line.total), 3.70) << k.code.toStdString() << " mode " << int(c.mode);
    }
}

// The loss and overflow line editor's quotes are the customer's first ten,
// oldest first.
TEST_F(StockKindsTest, TheLossAndOverflowEditorShowsTheFirstTenQuotes)
{
    const QString customer = QStringLiteral("100001");
    for (int i = 1; i <= 12; ++i)
        db().exec(QStringLiteral("insert into qmv_khbj (g_sn,kh_sn,u_sn,kb_bjrq,kb_bj,kb_note) "
                                 "select 'A',?,u_sn,'2026-01-01',?,'' from qmv_user limit 1"),
            { customer, double(i) });
    for (const kav::DocKind* k : { &kav::lossKind(), &kav::overflowKind() }) {
        ASSERT_TRUE(k->lines.quotes) << k->code.toStdString();
        const kav::SqlQuery q = k->lines.quotes(s(), QStringLiteral("A"), customer);
        const kav::Rows r = db().rows(q.sql, q.params);
        ASSERT_EQ(r.size(), 10) << k->code.toStdString();
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(r.number(i, "kb_bj"), i + 1.0) << k->code.toStdString() << " row " << i;
    }
}

TEST_F(StockKindsTest, ALossOrOverflowHeaderNoteIsStoredAsTyped)
{
    const QString typed = QStringLiteral("A-1 (x)/y+z~");
    for (const kav::DocKind* k : { &kav::lossKind(), &kav::overflowKind() }) {
        DocumentService service(s(), *k);
        kav::DocHeaderInput in = input(draft(service, "A", 1), W1);
        in.note = QStringLiteral(" ") + typed + QStringLiteral(" ");
        const QString n = save(service, in);
        EXPECT_EQ(
            text(QStringLiteral("select %1 from %2 where gl_djh=?").arg(k->noteCol, k->headerTable), { n }), typed)
            << k->code.toStdString();
    }
}

// A transfer and a loss ask about their serial numbers before the quantity,
// which the serial numbers set: a line with two serial numbers and a typed
// quantity of 0 is written with 2. An overflow has no such step and refuses.
TEST_F(StockKindsTest, SerialNumbersSetTheQuantityBeforeItIsChecked)
{
    receive("A", 10, 5);
    const struct {
        const kav::DocKind& kind;
        bool written;
    } cases[] = { { kav::stockTransferKind(), true }, { kav::lossKind(), true }, { kav::overflowKind(), false } };
    for (const auto& c : cases) {
        kav::LineEditorTarget t;
        t.mode = LineEditMode::StageAdd;
        t.goods = QStringLiteral("A");
        t.warehouse = W1;
        t.date = today;
        kav::LineEditor e(s(), c.kind, t);
        e.serialsChanged(QStringLiteral("SN-1\nSN-2"));
        e.quantityChanged(0);
        kav::ScriptedPrompt p;
        p.yes();
        EXPECT_EQ(e.confirm(p), c.written) << c.kind.code.toStdString() << " " << p.last().toStdString();
        if (c.written)
            EXPECT_EQ(
                text(QStringLiteral("select ts_sl from %1 order by id desc limit 1").arg(c.kind.stagingTable)), "2")
                << c.kind.code.toStdString();
        else
            EXPECT_EQ(p.last(), QStringLiteral("数量不能为0或负数，重新输入！"));
        db().exec(QStringLiteral("delete from %1").arg(c.kind.stagingTable));
    }
}

// A picker's copy under a number another operator's lines use takes a new
// number, and the operator's earlier lines of the draft go with it; the other
// operator's lines stay where they are.
TEST_F(StockKindsTest, APickersCopyUnderATakenNumberTakesTheWholeDraftAlong)
{
    receive("A", 10, 5);
    for (const kav::DocKind* k :
        { &kav::stockTransferKind(), &kav::lossKind(), &kav::overflowKind(), &kav::stocktakeKind() }) {
        DocumentService service(s(), *k);
        const QString n = draft(service, "A", 1);
        db().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name) values (?,'B','op2')").arg(k->lineTable), { n });
        db().exec(QStringLiteral("insert into %1 (g_sn,ts_sl,ts_dj,ts_zje,a_name) values ('B',2,0,0,?)")
                      .arg(k->stagingTable),
            { s().login.a_name });
        kav::GoodsPicker picker(s(), *k);
        const QString m = picker.confirm({ false, n, today, W1, QString() });
        const std::string code = k->code.toStdString();
        EXPECT_NE(m, n) << code;
        const QString lines = QStringLiteral("select group_concat(g_sn||'@'||a_name,' ') from (select * from %1 where "
                                             "gl_djh=? order by id)")
                                  .arg(k->lineTable);
        EXPECT_EQ(text(lines, { m }), "A@admin B@admin") << code;
        EXPECT_EQ(text(lines, { n }), "B@op2") << code;
    }
}

// A draft number another operator's lines hold gives way, when a picker
// copies, a barcode is scanned or a line is added, to a number past the saved
// headers too: the lines' next number alone is here a saved document's own
// (one without lines), which the draft would join.
TEST_F(StockKindsTest, ATakenDraftNumberGivesWayPastTheSavedHeaders)
{
    receive("A", 10, 5);
    enum class Caller { Picker, Scan, Line };
    for (const kav::DocKind* k : { &kav::stockTransferKind(), &kav::lossKind(), &kav::requisitionKind() })
        for (Caller caller : { Caller::Picker, Caller::Scan, Caller::Line }) {
            if (caller == Caller::Scan && !k->lines.barcode)
                continue; // no barcode entry
            SCOPED_TRACE(k->code.toStdString() + " caller " + std::to_string(int(caller)));
            DocumentService service(s(), *k);
            const QString n = draft(service, "A", 1);
            db().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name) values (?,'B','op2')").arg(k->lineTable),
                { n });
            const QString saved
                = kav::getNewDjhByDate(s(), k->lineTable, QStringLiteral("gl_djh"), k->code, today);
            db().exec(QStringLiteral("insert into %1 (gl_djh,%2,%3,a_name) values (?,?,1,'op2')")
                          .arg(k->headerTable, k->dateCol, k->statusCol),
                { saved, today });
            QString m;
            if (caller == Caller::Picker) {
                db().exec(QStringLiteral("insert into %1 (g_sn,ts_sl,ts_dj,ts_zje,a_name) values ('B',2,0,0,?)")
                              .arg(k->stagingTable),
                    { s().login.a_name });
                m = kav::GoodsPicker(s(), *k).confirm({ false, n, today, W1, QString() });
            } else if (caller == Caller::Scan) {
                kav::ScriptedPrompt p;
                p.yes().yes();
                m = service.scanBarcode(p, n, today, QStringLiteral("6900001"), W1, {}).djh;
            } else {
                kav::DocLineValues v;
                v.goods = QStringLiteral("B");
                v.qty = 1;
                m = service.insertLine(n, today, v);
            }
            EXPECT_GT(m, saved);
            EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k->lineTable), { saved }), "0");
            // The draft's earlier line came along.
            EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name=?").arg(k->lineTable),
                          { n, s().login.a_name }),
                "0");
            for (const QString& t : { k->lineTable, k->headerTable, k->stagingTable })
                db().exec(QStringLiteral("delete from %1").arg(t));
        }
}

// Lines without a tax or a discount column are worth their price times their
// quantity, whatever is typed into a tax or discount box.
TEST_F(StockKindsTest, ATypedTaxOrDiscountLeavesALineWithoutThemAtPriceTimesQuantity)
{
    for (const kav::DocKind* k : { &kav::productionReceiptKind(), &kav::requisitionKind() }) {
        kav::LineEditorTarget t;
        t.mode = LineEditMode::StageAdd;
        t.goods = QStringLiteral("A");
        t.warehouse = W1;
        t.date = today;
        kav::LineEditor e(s(), *k, t);
        e.priceChanged(10);
        e.quantityChanged(2);
        e.taxChanged(13);
        e.discountChanged(0.8);
        kav::ScriptedPrompt p;
        p.yes().yes();
        ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
        EXPECT_EQ(
            row(QStringLiteral("select ts_dj,ts_sl,ts_zje from %1 order by id desc limit 1").arg(k->stagingTable)),
            "10|2|20")
            << k->code.toStdString();
    }
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

class StockDateNumberTest : public StockDocTest { };

// A new date numbers a draft by the day's next header number. The stock
// kinds keep it when another operator's draft lines hold it (saving moves
// them on then); the trade kinds take the day's next number of the lines.
TEST_F(StockDateNumberTest, ADateChangeTakesTheHeadersNextNumberOfTheDay)
{
    const struct {
        const kav::DocKind* kind;
        bool headers;
    } cases[] = {
        { &kav::stockTransferKind(), true },
        { &kav::lossKind(), true },
        { &kav::overflowKind(), true },
        { &kav::stocktakeKind(), true },
        { &kav::requisitionKind(), true },
        { &kav::departmentReturnKind(), true },
        { &kav::productionReceiptKind(), true },
        { &kav::productionReturnKind(), true },
        { &kav::salesBillKind(), false },
        { &kav::salesOrderKind(), false },
        { &kav::salesReturnKind(), false },
        { &kav::purchaseReceiptKind(), false },
        { &kav::purchaseOrderKind(), false },
        { &kav::purchaseReturnKind(), false },
    };
    const QString day = QStringLiteral("2030-01-05");
    for (const auto& c : cases) {
        const kav::DocKind* k = c.kind;
        SCOPED_TRACE(k->code.toStdString());
        DocumentService service(s(), *k);
        const QString next = service.newNumber(day);
        db().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name) values (?,'A','op2')").arg(k->lineTable),
            { next });
        const QString taken = service.changeDate(k->code + QStringLiteral("9901010001"), day);
        EXPECT_EQ(taken == next, c.headers) << taken.toStdString();
        EXPECT_TRUE(taken.startsWith(k->code + QStringLiteral("300105"))) << taken.toStdString();
    }
}

} // namespace
} // namespace kavtest
