#include "core/number_format.h"
#include "core/number_text.h"
#include "docui/docframe_line_editor.h"
#include "forms_test.h"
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
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"
#include "widgets/number_box.h"
#include "number_box_typing.h"
#include "posting/documents/goods_picker.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using KindFn = const kav::DocKind& (*)();

// The line editor of every kind, opened on goods 30010001 for a new staged line.
class LineEditorBoxesTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                      "dw_name,g_sptm,gc_sn,color_name) values ('30010001',?,'SJ',12,12,12,35,40,10,0,0,0,?,"
                      "'6930010001','',?)",
            { QString::fromUtf8("华为手机"), QString::fromUtf8("台"), QString::fromUtf8("黑色") });
        set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('30010001','100001',10,12)");
        auto& s = set.session().settings;
        s.values.insert("cs_hbfh", QString::fromUtf8("￥"));
        s.values.insert("cs_cs026", "0");
        s.canSeeCbj = s.canSeeXsj = true;
    }
    std::unique_ptr<kav::DocLineEditorDialog> editor(const kav::DocKind& kind)
    {
        const kav::LineEditorTarget t { kav::LineEditMode::StageAdd, "30010001", 0, QString(),
            QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
        return std::make_unique<kav::DocLineEditorDialog>(set.session(), kind, t, "x", nullptr, &prompt);
    }
    // What is left of `text` typed over the box's whole text, the box
    // having the focus as the operator's typing gives it.
    static QString typed(QLineEdit* box, const QString& text)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        QTest::keyClicks(box, text);
        const QString kept = kav::numberBoxText(box);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        return kept;
    }
};

// Serial numbers typed one a line: a blank line goes, the next serial starts
// a line of its own, and the quantity follows the serials.
TEST_F(LineEditorBoxesTest, SerialsTypedWithABlankLineStayApart)
{
    const KindFn kinds[]
        = { kav::purchaseReceiptKind, kav::purchaseReturnKind, kav::purchaseOrderKind, kav::salesReturnKind };
    struct Keys {
        QStringList serials; // typed, each followed by the Enters below
        int enters;
        const char* memo;
        double qty;
    };
    const Keys cases[] = {
        { { "A1", "B2" }, 2, "A1\nB2\n", 2 },
        { { "A1", "B2" }, 1, "A1\nB2\n", 2 },
        { { "A1", "B2", "C3" }, 3, "A1\nB2\nC3\n", 3 },
        { { "A1" }, 0, "A1", 1 },
    };
    for (KindFn kind : kinds) {
        for (const Keys& c : cases) {
            SCOPED_TRACE(kind().code.toStdString() + " " + c.memo);
            auto d = editor(kind());
            for (const QString& serial : c.serials) {
                QTest::keyClicks(d->txlh, serial);
                for (int i = 0; i < c.enters; ++i)
                    QTest::keyClick(d->txlh, Qt::Key_Return);
            }
            EXPECT_EQ(d->txlh->toPlainText(), QString::fromUtf8(c.memo));
            EXPECT_EQ(d->tsl->text().toDouble(), c.qty);
        }
    }
    // Without an Enter after it the last serial is typed on: "A1", Enter,
    // Enter, "B2" is two serials.
    auto d = editor(kav::purchaseReceiptKind());
    QTest::keyClicks(d->txlh, "A1");
    QTest::keyClick(d->txlh, Qt::Key_Return);
    QTest::keyClick(d->txlh, Qt::Key_Return);
    QTest::keyClicks(d->txlh, "B2");
    EXPECT_EQ(d->txlh->toPlainText(), "A1\nB2");
    EXPECT_EQ(d->tsl->text().toDouble(), 2.0);
}

// Each kind's editor as its own window has it: the characters each number
// box takes, the prices shown as amounts, the colour with cs_cs026 off, and
// the photo button.
TEST_F(LineEditorBoxesTest, EachKindsBoxesLengthsFormatsColourAndPhoto)
{
    struct Case {
        KindFn kind;
        // Characters kept of 15 typed: price, quantity, discount, tax,
        // price with tax, total, sale or retail price.
        int lengths[7];
        bool amounts;
        // The cost and the retail price as amounts too.
        bool costRetail;
        bool colour;
        bool photo;
    };
    const Case cases[] = {
        { kav::purchaseReceiptKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, false, true },
        { kav::purchaseReturnKind, { 9, 15, 15, 15, 15, 15, 15 }, true, false, true, false },
        { kav::purchaseOrderKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, false, false },
        { kav::salesReturnKind, { 9, 9, 6, 9, 9, 15, 9 }, true, false, true, false },
        { kav::salesBillKind, { 15, 15, 6, 15, 15, 15, 15 }, true, true, true, true },
        { kav::salesGiftKind, { 15, 15, 6, 15, 15, 15, 15 }, false, false, true, false },
        { kav::salesOrderKind, { 15, 15, 15, 15, 15, 15, 15 }, true, true, false, false },
        { kav::lossKind, { 15, 9, 15, 15, 15, 15, 15 }, false, false, true, false },
        { kav::overflowKind, { 15, 9, 15, 15, 15, 15, 15 }, false, false, true, false },
        { kav::stocktakeKind, { 15, 15, 15, 15, 15, 15, 15 }, false, false, true, false },
        { kav::requisitionKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, true, true },
        { kav::stockTransferKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, true, false },
        { kav::productionReceiptKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, true, false },
        { kav::productionReturnKind, { 15, 15, 15, 15, 15, 15, 15 }, true, false, true, false },
    };
    const QString amount = kav::setJeEditFormat(set.session().settings.numberFormat()).displayFormat.value_or("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        QLineEdit* const boxes[] = { d->tgpjjj, d->tsl, d->tdzl, d->ttax, d->ttaxdj, d->tzje, d->tgsj };
        // Shown before anything is typed: the filled-in figure, as an amount or plain.
        for (QLineEdit* priceBox : { d->tgpjjj, d->ttaxdj, d->tzje }) {
            const QString own = kav::numberBoxText(priceBox);
            const QString shown = c.amounts ? kav::formatNumber(own.toDouble(), amount) : own;
            EXPECT_EQ(priceBox->text(), shown) << priceBox->objectName().toStdString();
            EXPECT_EQ(priceBox->text().startsWith(QString::fromUtf8("￥")), c.amounts);
        }
        // The retail price is filled in by the sales forms: any figure put there shows alike.
        d->tlsj->setText("40");
        for (QLineEdit* box : { d->tcbj, d->tlsj }) {
            const QString own = kav::numberBoxText(box);
            EXPECT_EQ(box->text(), c.costRetail ? kav::formatNumber(own.toDouble(), amount) : own)
                << box->objectName().toStdString();
            EXPECT_EQ(box->text().startsWith(QString::fromUtf8("￥")), c.costRetail);
        }
        EXPECT_EQ(kav::numberBoxText(d->tcbj).toDouble(), d->logic().figures().baseCost);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(typed(boxes[i], "123456789012345").size(), c.lengths[i]) << "box " << i;
        EXPECT_EQ(d->colorname->isVisibleTo(d.get()), c.colour);
        EXPECT_EQ(d->btnPic->isVisibleTo(d.get()), c.photo);
        // Where amounts are shown what is typed still counts as the figure:
        // a cost of 15, a quantity of 3 and a price of 20 typed into a fresh editor.
        if (!c.amounts)
            continue;
        auto e = editor(c.kind());
        typed(e->tcbj, "15");
        typed(e->tsl, "3");
        typed(e->tgpjjj, "20");
        const kav::LineEditor::Figures& f = e->logic().figures();
        EXPECT_EQ(f.price, 20.0);
        EXPECT_EQ(f.qty, 3.0);
        EXPECT_EQ(kav::numberBoxText(e->tzje).toDouble(), f.total);
        EXPECT_EQ(kav::numberBoxText(e->tgpjjj).toDouble(), 20.0);
        if (e->logic().costShown()) {
            EXPECT_EQ(f.baseCost, 15.0);
        }
    }
}

// What a number box holds after `keys` typed one by one over its whole text
// ('<' a Backspace), the box having the focus as the operator's typing gives it.
QString keyByKey(QLineEdit* box, const QString& keys)
{
    return kavtest::typeIntoNumberBox(box, keys);
}

// Each kind's price and quantity box takes as many decimals and characters
// as its editor gives it (an amount or quantity edit: the format's decimals
// and decimals + 13; the sales return's quantity 9 characters; the loss and
// overflow quantity two decimals and 9): a digit too many is refused, a
// Backspace and the last digit make the figure the box hands on. Amounts at
// 3 decimals, quantities at 1.
TEST_F(LineEditorBoxesTest, EachKindsNumberBoxesTakeTheirDecimalsAndLength)
{
    struct Box {
        int decimals; // -1: the box is not checked here
        int length;
    };
    const struct {
        KindFn kind;
        Box price, qty;
    } cases[] = {
        { kav::purchaseReceiptKind, { -1, 0 }, { 1, 14 } },
        { kav::purchaseReturnKind, { -1, 0 }, { 1, 14 } },
        { kav::purchaseOrderKind, { -1, 0 }, { 1, 14 } },
        { kav::salesBillKind, { -1, 0 }, { 1, 14 } },
        { kav::salesGiftKind, { -1, 0 }, { 1, 14 } },
        { kav::salesReturnKind, { -1, 0 }, { 1, 9 } },
        { kav::salesOrderKind, { -1, 0 }, { 1, 14 } },
        { kav::stockTransferKind, { -1, 0 }, { 1, 14 } },
        { kav::lossKind, { -1, 0 }, { 2, 9 } },
        { kav::overflowKind, { -1, 0 }, { 2, 9 } },
        { kav::stocktakeKind, { -1, 0 }, { 1, 14 } },
        { kav::requisitionKind, { 3, 16 }, { 1, 14 } },
        { kav::productionReceiptKind, { 3, 16 }, { 1, 14 } },
        { kav::productionReturnKind, { 3, 16 }, { 1, 14 } },
    };
    auto& settings = set.session().settings;
    settings.amountDecimals = 3;
    settings.qtyDecimals = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        for (const bool price : { true, false }) {
            const Box b = price ? c.price : c.qty;
            if (b.decimals < 0)
                continue;
            SCOPED_TRACE(price ? "price" : "quantity");
            auto d = editor(c.kind());
            QLineEdit* box = price ? d->tgpjjj : d->tsl;
            ASSERT_TRUE(box->isVisibleTo(d.get()));
            EXPECT_EQ(keyByKey(box, QString(40, QLatin1Char('4'))).size(), b.length);
            const QString digits = QStringLiteral("12345678").left(b.decimals);
            QString keys = QStringLiteral("7.") + digits + QStringLiteral("9<");
            QString held = QStringLiteral("7.") + digits;
            held.chop(1);
            keys += QLatin1Char('6');
            held += QLatin1Char('6');
            if (b.decimals == 0)
                held = QStringLiteral("76");
            EXPECT_EQ(keyByKey(box, keys), held);
            const kav::LineEditor::Figures& f = d->logic().figures();
            EXPECT_EQ(price ? f.price : f.qty, held.toDouble());
        }
    }
}

// The purchase receipt's and the purchase order's discount rate and tax rate,
// the sales return's too and the sales order's tax rate take four decimals: a
// fifth typed is refused, and the figure the line gets is the one the box
// holds. The sales order's discount rate takes six.
TEST_F(LineEditorBoxesTest, TheTradeEditorsDiscountAndTaxRatesKeepTheDecimalsTheyShow)
{
    const struct {
        KindFn kind;
        const char* discount; // kept of "0.123456"
        const char* tax; // kept of "12.345678"
    } cases[] = {
        { kav::purchaseReceiptKind, "0.1234", "12.3456" },
        { kav::purchaseOrderKind, "0.1234", "12.3456" },
        { kav::salesOrderKind, "0.123456", "12.3456" },
        { kav::salesReturnKind, "0.1234", "12.3456" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        EXPECT_EQ(keyByKey(d->tdzl, "0.123456"), c.discount);
        EXPECT_EQ(d->logic().figures().discount, QString::fromLatin1(c.discount).toDouble());
        EXPECT_EQ(keyByKey(d->ttax, "12.345678"), c.tax);
        EXPECT_EQ(d->logic().figures().tax, QString::fromLatin1(c.tax).toDouble());
    }
}

// Each kind's quantity stores what its box shows, under quantity decimals
// 0, 2 and 4 (the loss and the overflow keep their own two): a digit too
// many typed is refused, a Backspace and another digit make the figure, and
// a total typed afterwards, which shows the line's figures again, leaves it
// as it is. The line is staged with that quantity.
TEST_F(LineEditorBoxesTest, EachKindsQuantityStoresWhatItsBoxShows)
{
    const KindFn kinds[] = { kav::purchaseReceiptKind, kav::purchaseReturnKind, kav::purchaseOrderKind,
        kav::salesBillKind, kav::salesGiftKind, kav::salesReturnKind, kav::salesOrderKind, kav::stockTransferKind,
        kav::lossKind, kav::overflowKind, kav::stocktakeKind, kav::requisitionKind, kav::productionReceiptKind,
        kav::productionReturnKind };
    set.db().exec("update qmv_kcsp set kc_sl=1000 where g_sn='30010001'");
    for (const int decimals : { 0, 2, 4 }) {
        set.session().settings.qtyDecimals = decimals;
        for (KindFn kind : kinds) {
            SCOPED_TRACE(kind().code.toStdString() + " at " + std::to_string(decimals));
            const int own = kind().editorBoxes.qtyDecimals >= 0 ? kind().editorBoxes.qtyDecimals : decimals;
            const QString digits = QStringLiteral("12345678").left(own);
            QString held = QStringLiteral("3.") + digits;
            held.chop(1);
            held += QLatin1Char('6');
            if (own == 0)
                held = QStringLiteral("36");
            auto d = editor(kind());
            EXPECT_EQ(keyByKey(d->tsl, QStringLiteral("3.") + digits + QStringLiteral("9<6")), held);
            if (d->tzje->isVisibleTo(d.get()) && d->tzje->isEnabled() && !d->tzje->isReadOnly())
                keyByKey(d->tzje, QStringLiteral("100"));
            EXPECT_EQ(kav::numberBoxValue(d->tsl), held.toDouble());
            const QString count = QStringLiteral("select count(*) from %1").arg(kind().stagingTable);
            const int before = set.db().value(count).toInt();
            d->btnOKClick();
            ASSERT_EQ(set.db().value(count).toInt(), before + 1) << prompt.texts().join('|').toStdString();
            const kav::DocLineColumns c = kav::GoodsPicker::stagingColumns(kind());
            EXPECT_EQ(
                set.db()
                    .value(QStringLiteral("select %1 from %2 order by id desc limit 1").arg(c.qty, kind().stagingTable))
                    .toDouble(),
                held.toDouble());
        }
    }
}

// Each kind's unit combo and unit label: with auxiliary units off whether
// the combo and the label show, and with them on, after the box of twelve
// is chosen, the unit the label names.
TEST_F(LineEditorBoxesTest, EachKindsUnitComboAndUnitLabel)
{
    set.db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_jj,g_scjj,g_pjjj,g_lsj) values "
                  "('30010001',?,'6930010012',12,400,140,140,140,450)",
        { QString::fromUtf8("箱") });
    struct Case {
        KindFn kind;
        bool combo; // shown with auxiliary units off
        bool label;
        const char* chosen; // the label after choosing 箱
    };
    const Case cases[] = {
        { kav::purchaseReceiptKind, false, false, "箱" },
        { kav::purchaseReturnKind, true, true, "台" },
        { kav::purchaseOrderKind, false, false, "台" },
        { kav::salesReturnKind, true, true, "台" },
        { kav::salesBillKind, true, true, "箱" },
        { kav::salesOrderKind, false, true, "箱" },
        { kav::stockTransferKind, true, true, "箱" },
    };
    auto& settings = set.session().settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        settings.values.insert("cs_fzdw", "0");
        auto off = editor(c.kind());
        EXPECT_EQ(off->comDw->isVisibleTo(off.get()), c.combo);
        EXPECT_EQ(off->dwname->isVisibleTo(off.get()), c.label);
        EXPECT_EQ(off->dwname->text(), QString::fromUtf8("台"));
        settings.values.insert("cs_fzdw", "1");
        auto on = editor(c.kind());
        EXPECT_TRUE(on->comDw->isVisibleTo(on.get()));
        EXPECT_TRUE(on->dwname->isVisibleTo(on.get()));
        const int box = on->comDw->findText(QString::fromUtf8("箱"));
        ASSERT_GT(box, 0);
        on->comDw->setCurrentIndex(box);
        emit on->comDw->activated(box);
        EXPECT_EQ(on->logic().figures().unit, QString::fromUtf8("箱"));
        EXPECT_EQ(on->dwname->text(), QString::fromUtf8(c.chosen));
    }
}

// The quantity and the discount rate as each kind's editor shows them once
// the operator has typed them and left the box: in the kind's own display
// pattern, the quantity format of the settings, or as typed; the figure
// taken is the one typed.
TEST_F(LineEditorBoxesTest, EachKindShowsTheTypedQuantityAndDiscountInItsFormat)
{
    const struct {
        KindFn kind;
        const char* qty; // shown of "2.5" typed
        const char* discount; // shown of "0.95" typed
    } cases[] = { { kav::purchaseReceiptKind, "2.500", "0.95" }, { kav::purchaseOrderKind, "2.500", "0.95" },
        { kav::purchaseReturnKind, "2.500", "0.95" }, { kav::salesReturnKind, "2.500", "0.95" },
        { kav::salesBillKind, "2.500", "0.9500" }, { kav::salesOrderKind, "2.500", "0.95" },
        { kav::lossKind, "2.50", nullptr }, { kav::overflowKind, "2.50", nullptr },
        { kav::stockTransferKind, "2.500", nullptr }, { kav::stocktakeKind, "2.500", nullptr },
        { kav::requisitionKind, "2.500", nullptr }, { kav::productionReceiptKind, "2.500", nullptr },
        { kav::productionReturnKind, "2.500", nullptr } };
    set.session().settings.qtyDecimals = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        // A digit typed, taken back and typed again as the operator does.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(d->tsl, &in);
        d->tsl->selectAll();
        QTest::keyClicks(d->tsl, "2.4");
        QTest::keyClick(d->tsl, Qt::Key_Backspace);
        QTest::keyClicks(d->tsl, "5");
        EXPECT_EQ(kav::numberBoxText(d->tsl), "2.5");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d->tsl, &out);
        EXPECT_EQ(d->tsl->text(), QString::fromLatin1(c.qty));
        EXPECT_EQ(d->logic().figures().qty, 2.5);
        if (!c.discount)
            continue;
        EXPECT_EQ(typed(d->tdzl, "0.95"), "0.95");
        EXPECT_EQ(d->tdzl->text(), QString::fromLatin1(c.discount));
        EXPECT_EQ(d->logic().figures().discount, 0.95);
    }
}

// The minus key typed into each kind's quantity box: swallowed where the
// kind's editor says so, typed (and taken as the quantity) everywhere else.
TEST_F(LineEditorBoxesTest, EachKindsQuantityBoxTakesOrSwallowsTheMinusKey)
{
    const struct {
        KindFn kind;
        const char* kept; // of "-3" typed
    } cases[] = { { kav::purchaseReceiptKind, "3" }, { kav::purchaseOrderKind, "3" },
        { kav::productionReceiptKind, "3" }, { kav::productionReturnKind, "3" }, { kav::purchaseReturnKind, "-3" },
        { kav::salesReturnKind, "-3" }, { kav::salesBillKind, "-3" }, { kav::salesGiftKind, "-3" },
        { kav::salesOrderKind, "-3" }, { kav::stockTransferKind, "-3" }, { kav::lossKind, "-3" },
        { kav::overflowKind, "-3" }, { kav::stocktakeKind, "-3" }, { kav::requisitionKind, "-3" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        EXPECT_EQ(typed(d->tsl, "-3"), QString::fromLatin1(c.kept));
        EXPECT_EQ(d->logic().figures().qty, QString::fromLatin1(c.kept).toDouble());
    }
}

// "a'b,c" typed into the line note: the loss and overflow editors and those
// of the purchase documents and the sales return refuse the apostrophe and
// the comma as search boxes do, the others keep them.
TEST_F(LineEditorBoxesTest, EachKindsNoteBoxTakesOrRefusesSearchCharacters)
{
    const struct {
        KindFn kind;
        const char* kept;
    } cases[] = { { kav::lossKind, "abc" }, { kav::overflowKind, "abc" }, { kav::purchaseReceiptKind, "abc" },
        { kav::salesReturnKind, "abc" }, { kav::salesBillKind, "a'b,c" }, { kav::requisitionKind, "a'b,c" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        d->tnote->setFocus();
        QTest::keyClicks(d->tnote, QStringLiteral("a'b,c"));
        EXPECT_EQ(d->tnote->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(d->logic().figures().note, QString::fromLatin1(c.kept));
    }
}

// Serial numbers typed with characters no box refuses ($ and ~) and
// confirmed on a new staged row: the production editors store them as
// typed, the others cleaned as names are.
TEST_F(LineEditorBoxesTest, EachKindsSerialNumbersAreStoredAsItsEditorSays)
{
    const struct {
        KindFn kind;
        const char* stored;
    } cases[] = { { kav::purchaseReceiptKind, "SN～7￥" }, { kav::purchaseOrderKind, "SN～7￥" },
        { kav::productionReceiptKind, "SN~7$" }, { kav::productionReturnKind, "SN~7$" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        QTest::keyClicks(d->txlh, "SN~7$");
        EXPECT_EQ(d->txlh->toPlainText(), "SN~7$");
        d->btnOK->click();
        const QString staged = "select g_xlh from " + c.kind().stagingTable + " where g_sn='30010001'";
        EXPECT_EQ(set.db().value(staged), QString::fromUtf8(c.stored));
        set.db().exec("delete from " + c.kind().stagingTable);
    }
}

// Each kind's history, quotes and quantity box as its own editor has them,
// for an operator who may see neither costs nor sale prices: the history's
// quantity summed in a footer or not, its prices shown or not, which quote
// columns show (报价, 预设进价, 预设售价), and the quantity's decimals.
TEST_F(LineEditorBoxesTest, EachKindsHistoryQuotesAndQuantityDecimals)
{
    struct Case {
        KindFn kind;
        const char* sales; // the prefix of the sales history the form puts in place; nullptr: none
        bool sum;
        bool historyPrices;
        const char* quotes; // shown of 报价, 预设进价, 预设售价; nullptr: no quotes
        const char* qty;
    };
    const Case cases[] = {
        { kav::purchaseReceiptKind, nullptr, false, false, nullptr, "1.000" },
        { kav::purchaseReturnKind, nullptr, true, false, "000", "1.000" },
        { kav::salesReturnKind, "th_", false, false, nullptr, "1.000" },
        { kav::salesBillKind, "ls_", true, false, "000", "1.000" },
        { kav::salesOrderKind, "ls_", false, false, "100", "1.000" },
        { kav::lossKind, "ls_", false, true, "111", "1.00" },
        { kav::overflowKind, "ls_", false, true, "111", "1.00" },
    };
    auto& settings = set.session().settings;
    settings.canSeeCbj = settings.canSeeXsj = false;
    settings.qtyDecimals = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        if (c.sales)
            d->showSalesHistory(QString::fromLatin1(c.sales));
        const QString price = c.sales ? QString::fromLatin1(c.sales) + "dj" : c.kind().history().line.price;
        const QString qty = c.sales ? QString::fromLatin1(c.sales) + "sl" : c.kind().history().line.qty;
        EXPECT_EQ(!d->gridHistory->footerText(qty).isEmpty(), c.sum);
        EXPECT_EQ(d->gridHistory->isColumnShown(price), c.historyPrices);
        ASSERT_EQ(d->gridQuotes != nullptr, c.quotes != nullptr);
        if (c.quotes) {
            QString shown;
            for (const char* col : { "kb_bj", "g_jj", "g_sj" })
                shown += d->gridQuotes->isColumnShown(QString::fromLatin1(col)) ? '1' : '0';
            EXPECT_EQ(shown, QString::fromLatin1(c.quotes));
        }
        EXPECT_EQ(d->tsl->text(), QString::fromLatin1(c.qty));
    }
}

// The hint beside the discount rate, in the editors that have it, with
// discounts shown.
TEST_F(LineEditorBoxesTest, TheDiscountHintInTheEditorsThatHaveIt)
{
    const struct {
        KindFn kind;
        bool hint;
    } cases[]
        = { { kav::purchaseReceiptKind, true }, { kav::purchaseReturnKind, true }, { kav::purchaseOrderKind, true },
              { kav::salesReturnKind, true }, { kav::salesBillKind, false }, { kav::salesOrderKind, false } };
    set.session().settings.values.insert("cs_jhzk", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        ASSERT_TRUE(d->tdzl->isVisibleTo(d.get()));
        int shown = 0;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8("1为不打折,0.8为打8折") && l->isVisibleTo(d.get()))
                ++shown;
        EXPECT_EQ(shown, c.hint ? 1 : 0);
    }
}

// A customer's quote of 1234.5 with three amount decimals and the dollar as
// the currency: the loss and overflow editors show it in yuan with two
// decimals, the sales editors as the settings have amounts.
TEST_F(LineEditorBoxesTest, EachKindsQuotePriceFormat)
{
    set.db().exec("insert into qmv_khbj (kh_sn,g_sn,kb_bj,kb_bjrq,u_sn,kb_note) values "
                  "('100001','30010001',1234.5,'2026-03-01','100001','')");
    auto& settings = set.session().settings;
    settings.values.insert("cs_hbfh", "$");
    settings.amountDecimals = 3;
    const struct {
        KindFn kind;
        const char* shown;
    } cases[] = { { kav::lossKind, "￥1,234.50" }, { kav::overflowKind, "￥1,234.50" },
        { kav::salesBillKind, "$1,234.500" }, { kav::salesOrderKind, "$1,234.500" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        ASSERT_NE(d->gridQuotes, nullptr);
        ASSERT_EQ(d->gridQuotes->rowCount(), 1);
        kav::GridModel* m = d->gridQuotes->model();
        EXPECT_EQ(m->displayText(0, m->columnOf("kb_bj")), QString::fromUtf8(c.shown));
    }
}

// Price 20, no tax, quantity 2 and discount 0.5 (total 20, 10 after
// discount), then a discount of 0 typed, then a price of 30: what the total
// and the price after discount show after each.
TEST_F(LineEditorBoxesTest, ADiscountOfZeroAsEachEditorTakesIt)
{
    const struct {
        KindFn kind;
        double zeroTotal, zeroDiscounted; // after the 0
        double priceTotal, priceDiscounted; // after the price
    } cases[] = { { kav::salesBillKind, 20, 10, 0, 0 }, { kav::salesOrderKind, 20, 10, 20, 10 },
        { kav::purchaseOrderKind, 0, 0, 0, 0 } };
    set.session().settings.values.insert("cs_jhzk", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        typed(d->ttax, "0");
        typed(d->tgpjjj, "20");
        typed(d->tsl, "2");
        typed(d->tdzl, "0.5");
        ASSERT_EQ(kav::numberBoxValue(d->tzje), 20.0);
        ASSERT_EQ(d->lzhj->text(), kav::sheetNumberText(10.0));
        typed(d->tdzl, "0");
        EXPECT_EQ(kav::numberBoxValue(d->tzje), c.zeroTotal);
        EXPECT_EQ(d->lzhj->text(), kav::sheetNumberText(c.zeroDiscounted));
        typed(d->tgpjjj, "30");
        EXPECT_EQ(kav::numberBoxValue(d->tzje), c.priceTotal);
        EXPECT_EQ(d->lzhj->text(), kav::sheetNumberText(c.priceDiscounted));
    }
}

// A purchase order's serials A1, A1, B2, A1 with B2 in stock already: the
// refusal leaves A1 and B2 in the box, and the quantity and total follow.
TEST_F(LineEditorBoxesTest, ARefusedOrderLineShowsItsSerialsEachOnce)
{
    set.db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_sele) values ('30010001','100001','B2',1,0)");
    auto d = editor(kav::purchaseOrderKind());
    d->txlh->setPlainText("A1\nA1\nB2\nA1");
    ASSERT_EQ(d->logic().figures().qty, 4.0);
    d->btnOK->click();
    ASSERT_FALSE(prompt.log.empty());
    EXPECT_EQ(prompt.log.back().kind, "warn");
    EXPECT_TRUE(prompt.last().startsWith(QString::fromUtf8("序列号：B2"))) << prompt.last().toStdString();
    EXPECT_EQ(d->txlh->toPlainText(), "A1\nB2");
    EXPECT_EQ(kav::numberBoxValue(d->tsl), 2.0);
    EXPECT_EQ(kav::numberBoxValue(d->tzje), 2 * d->logic().figures().taxPrice);
}

// Enter in the quantity box: the editors whose keys are F5, Esc (and F4)
// leave the focus where it is, the others move it to the next control; a
// focused button is pressed either way.
TEST_F(LineEditorBoxesTest, EnterMovesTheFocusOnlyInTheEditorsThatSaySo)
{
    const struct {
        KindFn kind;
        bool moves;
    } cases[] = { { kav::purchaseReceiptKind, false }, { kav::purchaseOrderKind, false },
        { kav::productionReceiptKind, false }, { kav::productionReturnKind, false }, { kav::purchaseReturnKind, true },
        { kav::salesReturnKind, true }, { kav::salesBillKind, true }, { kav::salesOrderKind, true },
        { kav::stockTransferKind, true }, { kav::lossKind, true }, { kav::requisitionKind, true },
        { kav::stocktakeKind, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        static_cast<QWidget*>(d.get())->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->tsl->setFocus();
        QTest::keyClick(d->tsl, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget() != d->tsl, c.moves);
        EXPECT_TRUE(d->isVisible());
        d->btnCancel->setFocus();
        QTest::keyClick(d->btnCancel, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    }
}

} // namespace

// The boxes of each kind's own editor and no others: the sales order's price
// is its reference sale price, and it shows neither a page of serial numbers
// nor the last purchase price; a stocktake line keeps no note.
TEST_F(LineEditorBoxesTest, EachKindsEditorHasItsOwnBoxesOnly)
{
    const struct {
        KindFn kind;
        const char* price; // the price box's caption; nullptr: no price box
        bool serials, lastPurchase, note;
    } cases[] = { { kav::purchaseReceiptKind, "参考进价：", true, true, true },
        { kav::salesOrderKind, "参考售价：", false, false, true },
        { kav::stocktakeKind, nullptr, true, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        QStringList captions;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisibleTo(d.get()))
                captions << l->text();
        EXPECT_EQ(d->tgpjjj->isVisibleTo(d.get()), c.price != nullptr);
        if (c.price) {
            EXPECT_TRUE(captions.contains(QString::fromUtf8(c.price))) << captions.join('|').toStdString();
            const QString other = QString::fromUtf8(c.kind().code == "XD" ? "参考进价：" : "参考售价：");
            EXPECT_FALSE(captions.contains(other)) << captions.join('|').toStdString();
        }
        EXPECT_EQ(d->pages->indexOf(d->serialPage) >= 0, c.serials);
        EXPECT_EQ(d->txlh->isVisibleTo(d.get()), c.serials);
        EXPECT_EQ(d->gscjj->isVisibleTo(d.get()), c.lastPurchase);
        EXPECT_EQ(captions.contains(QString::fromUtf8("上次进价：")), c.lastPurchase);
        EXPECT_EQ(d->tnote->isVisibleTo(d.get()), c.note);
        EXPECT_EQ(captions.contains(QString::fromUtf8("备注：")), c.note);
    }
}

// Each kind's editor captions its price, price with tax and sale price boxes
// as its window shows them, whichever window opens it.
TEST_F(LineEditorBoxesTest, EachKindsEditorCaptionsItsPricesItself)
{
    const struct {
        KindFn kind;
        const char *price, *taxPrice, *salePrice;
    } cases[] = {
        { kav::purchaseReceiptKind, "参考进价：", "含税单价：", "售价：" },
        { kav::purchaseReturnKind, "退货单价：", "含税单价：", "售价：" },
        { kav::salesBillKind, "参考售价：", "含税单价：", "售价：" },
        { kav::salesGiftKind, "参考售价：", "含税单价：", "售价：" },
        { kav::salesReturnKind, "退货单价：", "含税价：", "零售价：" },
        { kav::salesOrderKind, "参考售价：", "含税单价：", "售价：" },
        { kav::stockTransferKind, "单价：", "含税单价：", "单价：" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind().code.toStdString());
        auto d = editor(c.kind());
        QMap<QWidget*, QString> captions;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy() && l->text().endsWith(QChar(0xff1a)))
                captions[l->buddy()] = l->text();
        EXPECT_EQ(captions.value(d->tgpjjj), QString::fromUtf8(c.price));
        EXPECT_EQ(captions.value(d->ttaxdj), QString::fromUtf8(c.taxPrice));
        EXPECT_EQ(captions.value(d->tgsj), QString::fromUtf8(c.salePrice));
    }
}
