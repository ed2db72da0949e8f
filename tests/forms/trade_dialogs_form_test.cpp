// The date and header change of a pending receipt opened from the receipt
// window, and the payment dialog of an approved receipt.
#include "account_set.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/modi_date_jh.h"
#include "docui/register_document_forms.h"
#include "docui/yfkgl_fk.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include "qt_print.h"
#include "number_box_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Drives the windows around a pending or approved document against a real account set, then reads
// the result back from the tables. Each test seeds its rows by SQL, hands the document number to a
// dialog through the session's `dlg` fields or by opening it from its window, types or sets
// values, saves, and compares what was stored. Dialogs opened from a window block their caller, so
// their steps are queued beforehand with onModal; dialogs built directly are only shown and can be
// driven line by line.
class TradeDialogsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(s());
        // Set after the load, so it overrides whatever the load put under this key.
        s().settings.values.insert("cs_shdj", "0");
        kav::registerDocumentForms();
        // A second supplier: receipts are seeded on 100001, so a change to 100002 can be seen in
        // the saved row.
        db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) "
                  "values ('100002','华联电子批发','HLDZPF',0,'-1')");
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_kc,g_cgpl,g_jy,dw_name) "
                  "values ('G1','内存条','NCT',0,0,0,'个')");
    }
    // A saved receipt of 2 x G1 at 500 with `status` and `paid`.
    void receipt(const QString& number, int status, double paid)
    {
        // The line's figures agree with the header's: 2 x 500 = 1000, the amount due written
        // below.
        db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_rksl,a_name,dw_name) "
                  "values (?,'G1',500,2,2,1000,1000,2,'admin','个')",
            { number });
        // The values follow the order of the placeholders (number, paid, status), not the order of
        // this method's arguments. The open amount is 1000 less `paid`, as j_hkje starts at 0:
        // with 600 paid, 400 is left.
        db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_hkje,j_yhje,j_status,j_note,"
                  "a_name,j_jsfs,j_kmmc,j_yf,j_bzf) values (?,'100001','100001','100001','2025-03-10 09:00',1000,?,0,"
                  "0,?,'原备注','admin',1,'现金',0,0)",
            { number, paid, status });
    }
    // Must be called before the action that opens the dialog, as that action returns only when the
    // dialog has closed. `step` has to close the dialog itself, or the test hangs in the dialog's
    // event loop.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        // A zero timer fires once events are processed again, which is inside the dialog's own
        // loop. The step is captured by copy because this method has returned by then.
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            // Leaves only this lambda when it fails; the test that queued the step goes on.
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }
    // The pending receipt of the receipt window's pending tab through its
    // header change, where `step` does what the operator does and saves.
    void changeThePendingReceipt(const std::function<void(kav::TF_ModiDateJh*)>& step)
    {
        // Each call builds a window of its own, so the caller needs only a single pending receipt
        // in the set beforehand.
        kav::TF_Cgjh f(s(), nullptr, &prompt);
        f.show();
        f.cxPage->setCurrentIndex(1);
        f.btnSearch2Click();
        // A failure here returns to the caller without opening the dialog, so `step` does not run
        // and the caller's own checks report it.
        ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
        // Qt ignores click() on a disabled button, so the button is enabled whatever state the
        // search left it in.
        f.btn_Date->setEnabled(true);
        onModal<kav::TF_ModiDateJh>([step](kav::TF_ModiDateJh* d) {
            step(d);
            d->btnSaveClick();
            // A refused save leaves the dialog open; rejecting it ends the modal loop, so a failed
            // save shows as a wrong value and not as a hang.
            if (d->isVisible())
                d->reject();
        });
        // Blocks until the queued step has closed the dialog; when it returns, the save is done or
        // refused.
        f.btn_Date->click();
    }
    QString value(const QString& sql, const kav::Params& p = {}) { return db().value(sql, p); }

    kav::Session& s() { return acc.session(); }
    kav::Db& db() { return acc.db(); }
    // GoogleTest builds a new fixture for each test, so rows and settings changed by one test do
    // not reach the next.
    kavtest::AccountSet acc;
    // Handed to the forms by pointer. As a fixture member it outlives the forms, which are locals
    // of the tests.
    kav::ScriptedPrompt prompt;
};

TEST_F(TradeDialogsFormTest, PendingReceiptGetsNewDayAndSupplierFromTheReceiptWindow)
{
    receipt("CJ25031010001", 0, 0);
    kav::TF_Cgjh f(s(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    // Checked and not forced, unlike in changeThePendingReceipt: here the search itself must leave
    // the button usable.
    ASSERT_TRUE(f.btn_Date->isEnabled());

    // Capturing by reference is fine, since the click below does not return before the step has
    // run.
    onModal<kav::TF_ModiDateJh>([&](kav::TF_ModiDateJh* d) {
        EXPECT_EQ(d->objectName(), "TF_ModiDateJh");
        EXPECT_EQ(d->gldjh->text(), "CJ25031010001");
        EXPECT_EQ(d->tsfje->text(), kav::formatNumber(0, kav::setJeEditFormat(s().settings.numberFormat())));
        // The number carries the day as yyMMdd after its prefix, so it must follow the date before
        // anything is saved: CJ 250310 10001 becomes CJ 250203 10001.
        d->dateCg->setDate(QDate(2025, 2, 3));
        EXPECT_EQ(d->gldjh->text(), "CJ25020310001");
        // setText releases no key, and it is a released key that opens the list, so the list is
        // asked for directly.
        d->tghs->setText(QString::fromUtf8("华联"));
        d->showPartyPanel(d->tghs->text());
        ASSERT_TRUE(d->RzPanelGhs->isVisible());
        // One match only, so chooseParty can take no other supplier than the one expected.
        ASSERT_EQ(d->gridGhs->rowCount(), 1);
        d->chooseParty();
        EXPECT_EQ(d->tghs->text(), QString::fromUtf8("华联电子批发"));
        d->tnote->setText(QString::fromUtf8("改过"));
        d->btnSaveClick();
        if (d->isVisible()) // refused: the message says why
            d->reject();
    });
    f.btn_Date->click();

    // Looked up by the new number, so it also proves that the header was renumbered. substr drops
    // the time from the stored date.
    EXPECT_EQ(value("select ghs_sn||'/'||substr(j_jhrq,1,10)||'/'||j_note from qmv_jhd where gl_djh='CJ25020310001'"),
        QString::fromUtf8("100002/2025-02-03/改过"));
    // The lines are tied to the header by gl_djh alone and have to move to the new number with it.
    EXPECT_EQ(value("select count(*) from qmv_jhsp where gl_djh='CJ25020310001'"), "1");
    EXPECT_EQ(f.pendingDjh(), "CJ25020310001");
    // These fields hand the document over to the dialog; left filled, they would still name this
    // receipt when the next dialog opens.
    EXPECT_TRUE(s().dlg.dateChgDjh.isEmpty());
    EXPECT_TRUE(s().dlg.dateChgMode.isEmpty());
}

// The header change's keys: every key released in the supplier box but Esc
// and F5 opens the list; Enter takes no row of it (a double click does) and
// moves no focus.
TEST_F(TradeDialogsFormTest, TheHeaderChangesKeys)
{
    receipt("CJ25031010001", 0, 0);
    kav::TF_Cgjh f(s(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    // The checks below sit in the queued step; without this flag the test would pass if the step
    // never ran.
    bool seen = false;
    onModal<kav::TF_ModiDateJh>([&](kav::TF_ModiDateJh* d) {
        seen = true;
        const QString before = d->tghs->text();
        d->tghs->setFocus();
        // End changes no text, so the list opens for the key's release and not for an edit.
        QTest::keyClick(d->tghs, Qt::Key_End);
        EXPECT_TRUE(d->RzPanelGhs->isVisible());
        ASSERT_GT(d->gridGhs->rowCount(), 0);
        // Gives Enter a current row it could take, so the unchanged text below means something.
        d->gridGhs->setCurrentRow(d->gridGhs->rowCount() - 1);
        QWidget* list = d->gridGhs->view();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(d->RzPanelGhs->isVisible());
        EXPECT_EQ(d->tghs->text(), before);
        EXPECT_EQ(d->focusWidget(), list);
        d->RzPanelGhs->hide();
        d->tnote->setFocus();
        QTest::keyClick(d->tnote, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->tnote);
        // Closes without saving and lets the click below return.
        d->reject();
    });
    f.btn_Date->click();
    EXPECT_TRUE(seen);
}

TEST_F(TradeDialogsFormTest, PaymentDialogProposesTheOpenAmountAndReportsTheSavedOne)
{
    receipt("CJ25031010001", 1, 600);
    // Names the document to pay; it has to be set before the dialog is constructed.
    s().dlg.seleSn = "CJ25031010001";
    // Emptied first, so the text checked after the save can only come from this dialog.
    s().dlg.dlgResultText.clear();
    kav::TF_Yfkgl_Fk d(s(), nullptr, &prompt);
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("单据付款"));
    // 1000 due less 600 paid and 0 settled so far.
    EXPECT_EQ(kav::numberBoxText(d.tje), "400");
    EXPECT_EQ(d.comUser->currentIndex(), 0);
    EXPECT_EQ(s().dlg.curGhsSn, "100001");
    // Zero is refused with a message and the dialog stays open, so the same dialog can be used for
    // the valid payment.
    d.tje->setText("0");
    d.btnSaveClick();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("收款不能为0！"));
    EXPECT_TRUE(d.isVisible());

    d.tje->setText("400");
    d.btnSaveClick();
    // The dialog was shown, not executed, so the object is still there after the save and its
    // result can be read.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s().dlg.dlgResultText, "400");
    const kav::Rows fk = db().rows("select k_sfje,k_check,gl_djh2 from qmv_ysyfk_dj where k_djlx='FK'");
    ASSERT_EQ(fk.size(), 1);
    EXPECT_EQ(fk.text(0, "k_sfje"), "400");
    EXPECT_EQ(fk.text(0, "k_check"), "False");
    EXPECT_EQ(fk.text(0, "gl_djh2"), "CJ25031010001");
    // The payment is added to the receipt as well as booked: 1000 - 600 - 400 leaves nothing open.
    EXPECT_EQ(value("select j_hkje from qmv_jhd where gl_djh='CJ25031010001'"), "400");
}

// The note under the payment breaks its line after the account, as a label
// breaks one.
TEST_F(TradeDialogsFormTest, PaymentDialogNoteHasTwoLines)
{
    receipt("CJ25031010001", 1, 600);
    s().dlg.seleSn = "CJ25031010001";
    kav::TF_Yfkgl_Fk d(s(), nullptr, &prompt);
    QStringList notes;
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text().startsWith(QString::fromUtf8("注：")))
            notes << l->text();
    // Comparing whole lists also fails when the note is missing or appears twice.
    EXPECT_EQ(notes,
        QStringList {
            QString::fromUtf8("注：超出本单据应付金额部分，将计入该供货商的应付账款，\n该供货商的应付款将减少。") });
}

// The payment shows in the amount format while it is not being typed in
// (a receipt's and a sales bill's), and the figure typed is the one saved.
TEST_F(TradeDialogsFormTest, ThePaymentShowsInTheAmountFormat)
{
    receipt("CJ25031010001", 1, 600);
    // The same figures as the receipt above, so 400 is open on both and one loop body serves the
    // two documents.
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_yhje,ls_status,"
              "ls_note,a_name,ls_jsfs,ls_kmmc,ls_yf,ls_bzf) values ('XS25031010001','100001','100001','100001',"
              "'2025-03-10 09:00',1000,600,0,0,1,'','admin',1,'现金',0,0)");
    const QString amount = kav::setJeEditFormat(s().settings.numberFormat()).displayFormat.value_or(QString());
    for (const char* number : { "CJ25031010001", "XS25031010001" }) {
        SCOPED_TRACE(number);
        s().dlg.seleSn = number;
        kav::TF_Yfkgl_Fk d(s(), nullptr, &prompt);
        d.show();
        d.tnote->setFocus();
        // Focus events are sent by hand, so the box changes between figure and format even where
        // the window system never activates the dialog.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d.tje, &out);
        EXPECT_EQ(d.tje->text(), kav::formatNumber(400, amount));
        // The literal pins the format itself; the line above would still pass if the shared format
        // were wrong.
        EXPECT_EQ(d.tje->text(), QString::fromUtf8("￥400.00"));
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(d.tje, &in);
        // On entry the format gives way to the bare figure, which is what the operator edits.
        EXPECT_EQ(d.tje->text(), "400");
        d.tje->selectAll();
        QTest::keyClicks(d.tje, "150.5");
        QApplication::sendEvent(d.tje, &out);
        EXPECT_EQ(d.tje->text(), QString::fromUtf8("￥150.50"));
        d.btnSaveClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // The stored figure has neither the currency sign nor the padding zero of the "￥150.50" shown.
    EXPECT_EQ(value("select k_sfje from qmv_ysyfk_dj where gl_djh2='CJ25031010001'"), "150.5");
    EXPECT_EQ(value("select k_sfje from qmv_ysyfk_dj where gl_djh2='XS25031010001'"), "150.5");
}

// The open amount is offered whole, with more decimals than amounts are
// shown with (3 x 33.335, totals not rounded): saving it leaves the receipt
// owing nothing.
TEST_F(TradeDialogsFormTest, PaymentDialogOffersTheOpenAmountWhole)
{
    // Two decimals are shown while the amount below has three, so any rounding on the way would be
    // noticed.
    s().settings.amountDecimals = 2;
    // Inserted here because receipt() always writes an amount due of 1000.
    db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_hkje,j_yhje,j_status,j_note,"
              "a_name,j_jsfs,j_kmmc,j_yf,j_bzf) values ('CJ25031010001','100001','100001','100001',"
              "'2025-03-10 09:00',100.005,0,0,0,1,'','admin',1,'现金',0,0)");
    s().dlg.seleSn = "CJ25031010001";
    s().dlg.dlgResultText.clear();
    kav::TF_Yfkgl_Fk d(s(), nullptr, &prompt);
    d.show();
    EXPECT_EQ(kav::numberBoxText(d.tje), "100.005");
    // Saved without touching the box. A payment rounded to 100.01 would leave -0.005 on the
    // receipt.
    d.btnSaveClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s().dlg.dlgResultText, "100.005");
    EXPECT_EQ(value("select numeric8(j_yfje-j_sfje-j_hkje) from qmv_jhd where gl_djh='CJ25031010001'"), "0");
}

// The paid amount shows in the amount format and is saved as it was when
// it is left alone.
TEST_F(TradeDialogsFormTest, ThePaidAmountShowsInTheAmountFormat)
{
    s().settings.values.insert("cs_xsws", "2");
    // The decimals are held both in the settings' values and in this member; the tests that set
    // "cs_xsws" set the two alike.
    s().settings.amountDecimals = 2;
    receipt("CJ25031010001", 0, 1234.5);
    QString shown;
    changeThePendingReceipt([&](kav::TF_ModiDateJh* d) {
        // Copied out, since the dialog is gone once the helper returns.
        shown = d->tsfje->text();
        d->tnote->setText(QString::fromUtf8("改过"));
    });
    EXPECT_EQ(shown, kav::formatNumber(1234.5, kav::setJeEditFormat(s().settings.numberFormat())));
    // Guards the check above, which would prove nothing if the format left the figure bare.
    EXPECT_NE(shown, "1234.5");
    // The changed note shows that the save took place, and the amount that the formatted text was
    // not what got stored.
    EXPECT_EQ(value("select j_sfje||'/'||j_note from qmv_jhd where gl_djh='CJ25031010001'"),
        QString::fromUtf8("1234.5/改过"));
}

// The characters the money boxes take: a purchase document's freight and
// packing 9, its invoice amount 10 and its payment 9; a sales document's
// boxes as many as their columns hold.
TEST_F(TradeDialogsFormTest, MoneyBoxesTakeTheirDocumentsLengths)
{
    receipt("CJ25031010001", 1, 600);
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_yhje,ls_status,"
              "ls_note,a_name,ls_jsfs,ls_kmmc,ls_yf,ls_bzf) values ('XS25031010001','100001','100001','100001',"
              "'2025-03-10 09:00',1000,600,0,0,1,'','admin',1,'现金',0,0)");
    // Typed as the operator types: into the box that has the focus.
    const auto typed = [](QLineEdit* box) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        QTest::keyClicks(box, "123456789012345");
        return int(kav::numberBoxText(box).size());
    };
    const struct {
        const char* number;
        int freight, packing, invoice, payment;
    } cases[] = { { "CJ25031010001", 9, 9, 10, 9 }, { "XS25031010001", 15, 15, 15, 15 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        s().dlg.dateChgDjh = c.number;
        kav::TF_ModiDateJh change(s(), nullptr, &prompt);
        EXPECT_EQ(typed(change.tyf), c.freight);
        EXPECT_EQ(typed(change.tbzf), c.packing);
        EXPECT_EQ(typed(change.tfpje), c.invoice);
        s().dlg.seleSn = c.number;
        kav::TF_Yfkgl_Fk pay(s(), nullptr, &prompt);
        EXPECT_EQ(typed(pay.tje), c.payment);
    }
    s().dlg.dateChgDjh.clear();
}

// An amount typed with thousands separators is stored as its figure, not as
// 0: the paid amount, freight, packing fee and invoice amount of a receipt's
// header change, the payment of a receipt and the paid amount of a pending
// purchase order's header change.
TEST_F(TradeDialogsFormTest, AmountsTypedWithThousandsSeparatorsAreStoredAsTheirFigures)
{
    s().settings.values.insert("cs_kddy", "1");
    s().settings.values.insert("cs_kp", "1");
    // Typed as the operator types: into the box that has the focus, then left.
    const auto type = [](QLineEdit* box, const char* keys) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(keys));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    receipt("CJ25031010001", 0, 0);
    changeThePendingReceipt([&](kav::TF_ModiDateJh* d) {
        type(d->tsfje, "1,234.5");
        type(d->tyf, "1,000.5");
        type(d->tbzf, "2,000");
        type(d->tfpje, "3,000.25");
    });
    // The first pair is spelled out to give the list its type. The column goes in with arg()
    // because SQL cannot bind a column name.
    for (const auto& [column, figure] : { std::pair<const char*, const char*> { "j_sfje", "1234.5" },
             { "j_yf", "1000.5" }, { "j_bzf", "2000" }, { "j_fpje", "3000.25" } })
        EXPECT_EQ(value(QStringLiteral("select %1 from qmv_jhd where gl_djh='CJ25031010001'").arg(column)), figure)
            << column;

    // Approved and unpaid, so 1000 is open and the "1,000" typed below pays it in full.
    receipt("CJ25031010002", 1, 0);
    s().dlg.seleSn = "CJ25031010002";
    kav::TF_Yfkgl_Fk pay(s(), nullptr, &prompt);
    pay.show();
    type(pay.tje, "1,000");
    pay.btnSaveClick();
    EXPECT_EQ(pay.result(), QDialog::Accepted);
    EXPECT_EQ(value("select k_sfje from qmv_ysyfk_dj where gl_djh2='CJ25031010002'"), "1000");

    const QString user = value("select u_sn from qmv_user order by id limit 1");
    db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_qk,j_status,"
              "j_checker,j_chkrq,j_jsfs,j_kmmc,gl_djh2) values ('CD0001','100001','100001','2025-03-10 09:00',5000,0,"
              "?,'','admin',0,0,'','',1,'','')",
        { user });
    db().exec("insert into qmv_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_zje) values ('CD0001','G1','admin',10,500,"
              "5000)");
    // The order's number is passed to the constructor and not through the session.
    kav::TF_Cgd_Modi order(s(), "CD0001", nullptr, &prompt);
    order.show();
    type(order.tsfje, "1,234.5");
    order.btnSaveClick();
    EXPECT_EQ(value("select j_sfje from qmv_cgd where gl_djh='CD0001'"), "1234.5");
}

// The money boxes of a sales bill's header change and of its collection
// refuse a decimal beyond the set's amount decimals as the operator types it,
// and store what they then hold: "x.xx" + one digit too many, a Backspace
// and another last digit.
TEST_F(TradeDialogsFormTest, DialogMoneyBoxesRefuseADecimalBeyondTheSets)
{
    s().settings.values.insert("cs_kddy", "1");
    s().settings.values.insert("cs_kp", "1");
    // In `keys` a "<" is a Backspace. With two decimals "150.125<6" gives 150.12 as the 5 is
    // refused, then 150.1, then 150.16.
    const auto type = [](QLineEdit* box, const QString& keys) { return kavtest::typeIntoNumberBox(box, keys); };
    struct Typed {
        const char* keys;
        const char* held; // after every key of `keys`
        // May differ from `held`: with no decimals "8." keeps its point in the box but is stored
        // as 8.
        const char* stored;
    };
    // With no decimals the point is still taken and only the digit after it refused: "17.5<<2"
    // goes 17., 17, 1, 12. Had the 5 been accepted, two Backspaces would leave 17 and the result
    // would be 172.
    const struct {
        int decimals;
        Typed received, freight, packing, invoice, collected;
    } cases[] = {
        { 2, { "150.125<6", "150.16", "150.16" }, { "3.333<4", "3.34", "3.34" }, { "1.005<7", "1.07", "1.07" },
            { "7.777<8", "7.78", "7.78" }, { "12.345<6", "12.36", "12.36" } },
        { 0, { "150.<", "150", "150" }, { "3.3<", "3", "3" }, { "17.5<<2", "12", "12" }, { "8.", "8.", "8" },
            { "12.3<", "12", "12" } },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        s().settings.amountDecimals = c.decimals;
        s().settings.values.insert("cs_xsws", QString::number(c.decimals));
        // A number of its own for each case, as both bills stay in the same account set.
        const QString number = QStringLiteral("XS2503101000%1").arg(++n);
        db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_yhje,ls_status,"
                  "ls_note,a_name,ls_jsfs,ls_kmmc,ls_yf,ls_bzf) values (?,'100001','100001','100001',"
                  "'2025-03-10 09:00',1000,0,0,0,0,'','admin',1,'现金',0,0)",
            { number });
        s().dlg.dateChgDjh = number;
        // No window opens the dialog here, so the test fills in what a window's pending tab would
        // have handed over.
        s().dlg.dateChgMode = kav::date_change_opener::pending;
        {
            // The block ends the dialog's life before its results are read and the session's
            // fields are reset.
            kav::TF_ModiDateJh d(s(), nullptr, &prompt);
            d.show();
            EXPECT_EQ(type(d.tsfje, c.received.keys), c.received.held);
            EXPECT_EQ(type(d.tyf, c.freight.keys), c.freight.held);
            EXPECT_EQ(type(d.tbzf, c.packing.keys), c.packing.held);
            EXPECT_EQ(type(d.tfpje, c.invoice.keys), c.invoice.held);
            d.btnSaveClick();
            EXPECT_EQ(d.result(), QDialog::Accepted) << prompt.texts().join('|').toStdString();
        }
        // The number is read back because a save may renumber the document; it must be copied
        // before `dlg` is reset below.
        const QString saved = s().dlg.dateChgDjh;
        for (const auto& [column, typed] : { std::pair { "ls_sfje", c.received }, { "ls_yf", c.freight },
                 { "ls_bzf", c.packing }, { "ls_fpje", c.invoice } })
            EXPECT_EQ(value(QStringLiteral("select %1 from qmv_lsxsd where gl_djh=?").arg(column), { saved }),
                typed.stored)
                << column;
        // Makes the bill approved with nothing received, so the whole 1000 is open and the amount
        // collected stays below it in each case.
        db().exec("update qmv_lsxsd set ls_status=1,ls_sfje=0 where gl_djh=?", { saved });
        // Drops what the header change left behind; it has to come before seleSn is set.
        s().dlg = {};
        s().dlg.seleSn = saved;
        kav::TF_Yfkgl_Fk pay(s(), nullptr, &prompt);
        pay.show();
        EXPECT_EQ(type(pay.tje, c.collected.keys), c.collected.held);
        pay.btnSaveClick();
        EXPECT_EQ(pay.result(), QDialog::Accepted) << prompt.texts().join('|').toStdString();
        EXPECT_EQ(value("select k_sfje from qmv_ysyfk_dj where gl_djh2=?", { saved }), c.collected.stored);
        // The collection is stored twice, as a payment row and on the bill, and both must hold the
        // same figure.
        EXPECT_EQ(value("select ls_hkje from qmv_lsxsd where gl_djh=?", { saved }), c.collected.stored);
    }
    s().dlg = {};
}

// After a change saved from the pending tab the entry tab gets a fresh number: a
// receipt's of the entry tab's date, a return's of today.
TEST_F(TradeDialogsFormTest, AChangeFromThePendingTabNumbersTheEntryTab)
{
    // A day other than today, so the new number shows which date it was made from.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    receipt("CJ25031010001", 0, 0);
    db().exec("insert into qmv_thsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,th_je,th_zje,a_name,dw_name) "
              "values ('CT25031010001','G1',500,1,1,500,500,'admin','个')");
    db().exec("insert into qmv_thd (gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_yfje,th_sfje,th_hkje,th_status,th_note,a_name,"
              "th_jsfs,th_kmmc) values ('CT25031010001','100001','100001','100001','2025-03-10 09:00',-500,0,0,0,'',"
              "'admin',1,'现金')");
    struct Case {
        const char* name;
        // Builds the window only when its turn comes, so the two are not open at the same time.
        std::function<kav::DocFrameForm*()> make;
        const char* prefix;
        // The day expected in the new number, not the one set in the window, which is yesterday
        // for both.
        QDate day;
    };
    const Case cases[] = {
        { "receipt", [&] { return new kav::TF_Cgjh(s(), nullptr, &prompt); }, "CJ", yesterday },
        { "return", [&] { return new kav::TF_Cgth(s(), nullptr, &prompt); }, "CT", QDate::currentDate() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocFrameForm> f(c.make());
        f->show();
        f->FormActivate();
        // For the return this is the counter-check: its number must carry today although the entry
        // tab says yesterday.
        f->dateCg->setDate(yesterday);
        f->cxPage->setCurrentIndex(1);
        f->btnSearch2Click();
        ASSERT_GT(f->cxGrid2View->rowCount(), 0);
        // Enabled by hand, so the step does not depend on what the search selected.
        f->btn_Date->setEnabled(true);
        onModal<kav::TF_ModiDateJh>([](kav::TF_ModiDateJh* d) {
            d->btnSaveClick();
            if (d->isVisible())
                d->reject();
        });
        f->btn_DateClick();
        // Compares prefix and day only, as the running part depends on what is already numbered.
        // For 9 March 2025 a receipt would start with "CJ250309".
        EXPECT_TRUE(f->jsn->text().startsWith(QString::fromLatin1(c.prefix) + c.day.toString("yyMMdd")))
            << f->jsn->text().toStdString();
        f->close();
    }
}

} // namespace
