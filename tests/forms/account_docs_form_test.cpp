#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/account_doc_list.h"
#include "accounts/forms/party_statement_form.h"
#include "accounts/forms/period_bar.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "docui/party_panel.h"
#include "docui/yfkgl_fk.h"
#include "forms_test.h"
#include "interrupting_prompt.h"
#include "posting/approval/approve_payments.h"
#include "posting/documents/doc_payment.h"
#include "posting/ledger/running_balances.h"
#include "report/report.h"
#include "save_dialog_probe.h"
#include "screenshots.h"
#include "widgets/data_grid.h"
#include "widgets/report/report_preview.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

class AccountDocsFormTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
        set.db().exec("update qmv_role set wlzk=? where r_sn='100001'", { QString(30, '1') });
        QDir().mkpath(set.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "ys*.fr3", "yf*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), set.path("report/" + f));
    }
    QString value(const QString& sql, const kav::Params& p = {}) { return set.db().value(sql, p); }

    // An approved sales bill of today, XS24030110001: 100 due, 40 paid at the
    // counter, 60 owing, and its row of the customer's statement.
    void approvedSaleOwing60()
    {
        set.session().settings.values.insert(QStringLiteral("cs_zerocost"), QStringLiteral("1"));
        const QString date = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
        set.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,ls_status) "
                      "values ('XS24030110001','100001','100001',?,100,40,0,0,1)",
            { date });
        set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,"
                      "k_djlx,k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values ('XS24030110001',?,'现金',100,40,0,0,"
                      "60,1,'kh','XS','商品销售单','','','100001','admin','100001')",
            { date });
    }

    // Takes the first party of the picker below the party box.
    static void pickFirstParty(kav::AccountDocList& w)
    {
        w.btnGhsSele->click();
        ASSERT_TRUE(w.picker->isVisible());
        w.picker->grid->setCurrentRow(0);
        w.btnKhOKClick();
        ASSERT_FALSE(w.picker->isVisible());
    }
};

struct Window {
    const char* button;
    const char* form;
    const char* caption;
};

const Window kWindows[] = {
    { "btn_Menu8_Btn1", "TF_Yskdj", "应收款登记" },
    { "btn_Menu8_Btn2", "TF_Ysksk", "收款登记" },
    { "btn_Menu8_Btn3", "TF_Yskgl", "应收款管理" },
    { "btn_Menu8_Btn4", "TF_Yfkdj", "应付款登记" },
    { "btn_Menu8_Btn5", "TF_Yfkfk", "付款登记" },
    { "btn_Menu8_Btn6", "TF_Yfkgl", "应付款管理" },
};

class AccountsPanelTest : public AccountDocsFormTest, public ::testing::WithParamInterface<Window> { };

TEST_P(AccountsPanelTest, OpensFromTheMainWindowsAccountsPanel)
{
    const Window c = GetParam();
    kav::TF_MainForm main(set.session(), &prompt);
    bool opened = false;
    onModal<QDialog>([&](QDialog* d) {
        opened = true;
        EXPECT_EQ(d->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        d->reject();
    });
    main.openModule(*kav::findGate(QString::fromLatin1(c.button)));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SixWindows, AccountsPanelTest, ::testing::ValuesIn(kWindows),
    [](const ::testing::TestParamInfo<Window>& i) { return std::string(i.param.form + 3); });

TEST_F(AccountDocsFormTest, ARegistrationIsAddedApprovedAndUnapproved)
{
    kav::AccountDocList w(set.session(), kav::receivableKind(), nullptr, &prompt);
    w.show();
    w.btn_Add->click();
    EXPECT_EQ(prompt.last(), "请选择客户！");
    pickFirstParty(w);
    EXPECT_EQ(w.tParty->text(), "普通客户");
    EXPECT_EQ(w.party(), "100001");

    onModal<kav::AccountDocEditor>([](kav::AccountDocEditor* e) {
        EXPECT_EQ(e->windowTitle(), "增加应收款");
        EXPECT_EQ(e->lparty->text(), "普通客户");
        EXPECT_EQ(e->comUser->currentText(), "默认员工");
        EXPECT_TRUE(e->gldjh->text().startsWith("YS"));
        e->btnOK->click(); // amount 0
        EXPECT_TRUE(e->isVisible());
        e->tgsj->setValue(120);
        e->tnote->setText("旧欠");
        e->btnOK->click();
    });
    w.btn_Add->click();
    EXPECT_EQ(prompt.texts().last(), "应收款不能为0！");
    ASSERT_EQ(w.cxGrid1View->rowCount(), 1);
    EXPECT_EQ(w.cxGrid1View->text(0, "k_note"), "旧欠");
    EXPECT_TRUE(set.session().dlg.openMode.isEmpty());

    // A change of the amount.
    onModal<kav::AccountDocEditor>([](kav::AccountDocEditor* e) {
        EXPECT_EQ(e->windowTitle(), "修改应收款");
        EXPECT_DOUBLE_EQ(e->tgsj->value(), 120);
        e->tgsj->setValue(150);
        e->btnOK->click();
    });
    w.btn_Modi->click();
    EXPECT_EQ(w.cxGrid1View->text(0, "k_yfje"), "150");

    prompt.clear();
    w.btnRCheckClick();
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要审核该应收款信息吗！" });
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "150");
    w.btn_Dele->click();
    EXPECT_EQ(prompt.last(), "该单据已审核，不能删除！");
    w.btnRCheckClick();
    EXPECT_EQ(prompt.last(), "您确定要取消审核该应收款信息吗！");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "0");
    w.btn_Dele->click();
    EXPECT_EQ(prompt.last(), "您确定要删除该应收款信息吗！");
    EXPECT_EQ(w.cxGrid1View->rowCount(), 0);
}

// The picker filtered again to another customer and left without a choice:
// the editor names, and the log records, the customer the registration is
// saved for, the one last taken from the picker.
// The pop-up's 审核 follows the window's 审核 button: enabled exactly with
// the approve right of the window's kind, at every showing.
TEST_F(AccountDocsFormTest, ThePopupsApproveItemFollowsTheRight)
{
    const struct {
        const kav::AccountDocKind& kind;
        int right;
    } kinds[] = { { kav::receivableKind(), 7 }, { kav::receiptKind(), 8 }, { kav::payableKind(), 9 },
        { kav::paymentKind(), 10 } };
    for (const auto& k : kinds) {
        kav::AccountDocList w(set.session(), k.kind, nullptr, &prompt);
        for (bool held : { true, false }) {
            QString flags(30, '1');
            flags[k.right - 1] = held ? '1' : '0';
            set.db().exec("update qmv_role set wlzk=? where r_sn='100001'", { flags });
            w.show();
            EXPECT_EQ(w.btn_Check->isEnabled(), held) << k.right;
            EXPECT_EQ(w.btnRCheck->isEnabled(), held) << k.right;
            w.hide();
        }
    }
}

TEST_F(AccountDocsFormTest, TheEditorNamesThePartyLastTakenFromThePicker)
{
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn,kt_sn) "
                  "select '100002','乙方','QQ',0,'-1',kt_sn from qmv_khxx where kh_sn='100001'");
    kav::AccountDocList w(set.session(), kav::receivableKind(), nullptr, &prompt);
    w.show();
    pickFirstParty(w);
    ASSERT_EQ(w.party(), "100001");
    w.tParty->clear();
    w.tParty->setFocus();
    QTest::keyClicks(w.tParty, "QQ");
    ASSERT_TRUE(w.picker->isVisible());
    ASSERT_EQ(w.picker->grid->rowCount(), 1);
    EXPECT_EQ(w.picker->grid->currentText("kh_name"), "乙方");
    QTest::keyClick(w.tParty, Qt::Key_Escape);
    ASSERT_FALSE(w.picker->isVisible());
    EXPECT_EQ(w.party(), "100001");

    onModal<kav::AccountDocEditor>([](kav::AccountDocEditor* e) {
        EXPECT_EQ(e->lparty->text(), "普通客户");
        QTest::keyClicks(e->tgsj, "30");
        e->btnOK->click();
    });
    w.btn_Add->click();
    EXPECT_EQ(value("select k_ghskh from qmv_ysyfk_dj"), "100001");
    EXPECT_EQ(value("select log_note from qmv_log order by id desc limit 1"), "增加应收款，客户：普通客户，金额：30");
}

// Enter on a row of a list's or a statement's party picker takes no party;
// 确定(F5) takes the current one.
TEST_F(AccountDocsFormTest, EnterOnAPickerRowTakesNoParty)
{
    auto check = [](QToolButton* open, kav::PartyPanel* picker, const std::function<QString()>& party) {
        open->click();
        ASSERT_TRUE(picker->isVisible());
        picker->grid->setCurrentRow(0);
        QTest::keyClick(picker->grid->view(), Qt::Key_Return);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(party().isEmpty());
        QTest::keyClick(picker->grid->view(), Qt::Key_F5);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(party(), "100001");
    };
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::payableKind(), &kav::receiptKind(), &kav::paymentKind() }) {
        SCOPED_TRACE(k->caption.toStdString());
        kav::AccountDocList w(set.session(), *k, nullptr, &prompt);
        w.show();
        check(w.btnGhsSele, w.picker, [&w] { return w.party(); });
    }
    for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
        SCOPED_TRACE(k->caption.toStdString());
        kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
        w.show();
        check(w.btnGhsSele, w.picker, [&w] { return w.party(); });
    }
}

// Two staff members of one name: a document of the second keeps him when it
// is changed, as the handler is found by its code, not by its name.
TEST_F(AccountDocsFormTest, AChangedDocumentKeepsItsHandlerAmongNamesakes)
{
    set.db().exec("insert into qmv_user (u_sn,u_name,u_jy) values ('100002','张三',0),('100003','张三',0)");
    set.db().exec("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_flag,k_type,k_djlx,k_djtxt,k_note,k_check,"
                  "u_sn,a_name,k_ghskh) values ('YS26010110001','2026-01-01 10:00','应收款',50,1,'kh','YS',"
                  "'增加应收款','',0,'100003','op','100001')");
    kav::AccountDocs logic(set.session(), prompt, kav::receivableKind());
    set.session().dlg.openMode = "modi";
    kav::AccountDocEditor e(set.session(), logic, "YS26010110001", nullptr, &prompt);
    e.show();
    EXPECT_EQ(e.comUser->currentText(), "张三");
    EXPECT_EQ(e.comUser->currentData().toString(), "100003");
    e.btnOK->click();
    EXPECT_EQ(value("select u_sn from qmv_ysyfk_dj where gl_djh='YS26010110001'"), "100003");
    set.session().dlg.openMode.clear();
}

// The editor's note, a note box of the accounts windows, drops the characters
// search and note boxes never take, as they are typed, in each kind.
TEST_F(AccountDocsFormTest, TheNoteDropsTheCharactersNoteBoxesRefuse)
{
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::receiptKind(), &kav::payableKind(), &kav::paymentKind() }) {
        SCOPED_TRACE(k->code.toStdString());
        kav::AccountDocs logic(set.session(), prompt, *k);
        set.session().dlg.openMode = "add";
        kav::AccountDocEditor e(set.session(), logic, "100001", nullptr, &prompt);
        e.show();
        e.tnote->setFocus();
        QTest::keyClicks(e.tnote, "fee'a,b%c@d");
        QTest::keyClick(e.tnote, Qt::Key_Backspace);
        QTest::keyClicks(e.tnote, "e");
        EXPECT_EQ(e.tnote->text(), "feeabce");
        e.hide();
    }
    set.session().dlg.openMode.clear();
}

// The number of a new document follows its date at every change of the
// date: typed, stepped or chosen in the calendar.
TEST_F(AccountDocsFormTest, ANewDocumentsNumberFollowsEveryChangeOfItsDate)
{
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::receiptKind(), &kav::payableKind(), &kav::paymentKind() }) {
        SCOPED_TRACE(k->code.toStdString());
        kav::AccountDocs logic(set.session(), prompt, *k);
        set.session().dlg.openMode = "add";
        kav::AccountDocEditor e(set.session(), logic, "100001", nullptr, &prompt);
        e.show();
        const QDate day(2025, 1, 5);
        ASSERT_NE(e.gldjh->text(), logic.newNumber(day));
        e.dateCg->setDate(day);
        EXPECT_EQ(e.gldjh->text(), logic.newNumber(day));
        e.dateCg->setFocus();
        e.dateCg->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(e.dateCg, Qt::Key_Up);
        EXPECT_EQ(e.dateCg->date(), day.addDays(1));
        EXPECT_EQ(e.gldjh->text(), logic.newNumber(day.addDays(1)));
        e.hide();
    }
    set.session().dlg.openMode.clear();
}

TEST_F(AccountDocsFormTest, AReceiptSavedIsApprovedAtOnceWhenTheListShowsIt)
{
    set.session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("1"));
    kav::AccountDocList w(set.session(), kav::receiptKind(), nullptr, &prompt);
    w.show();
    pickFirstParty(w);
    auto add = [&] {
        onModal<kav::AccountDocEditor>([](kav::AccountDocEditor* e) {
            EXPECT_EQ(e->windowTitle(), "增加收款");
            ASSERT_NE(e->comYhzh, nullptr);
            EXPECT_EQ(e->comYhzh->currentText(), "现金");
            e->tgsj->setValue(100);
            e->tmlje->setValue(0.5);
            e->btnOK->click();
        });
        w.btn_Add->click();
    };
    add(); // the list shows this month: the receipt dated today is posted
    ASSERT_EQ(w.cxGrid1View->rowCount(), 1);
    EXPECT_EQ(w.cxGrid1View->text(0, "k_check"), "True");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "-100.5");
    EXPECT_DOUBLE_EQ(kav::getXjyhLjje(set.session(), "现金"), 100);

    // A list that shows another month does not hold the new receipt: it stays
    // pending.
    w.bar->dateFrom->setDate(QDate(2001, 1, 1));
    w.bar->dateTo->setDate(QDate(2001, 1, 31));
    add();
    EXPECT_EQ(w.cxGrid1View->rowCount(), 0);
    EXPECT_EQ(value("select count(*) from qmv_ysyfk_dj where k_djlx='SK' and k_check=0"), "1");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "-100.5");
}

// The registration, receipt and statement lists export what they hold, an
// empty list too.
TEST_F(AccountDocsFormTest, EmptyListsAreExportedToo)
{
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::payableKind(), &kav::receiptKind(), &kav::paymentKind() }) {
        kav::AccountDocList w(set.session(), *k, nullptr, &prompt);
        w.show();
        ASSERT_EQ(w.cxGrid1View->rowCount(), 0);
        EXPECT_TRUE(kavtest::opensFileDialog([&] { w.btn_Export->click(); })) << k->caption.toStdString();
    }
    for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
        kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
        w.show();
        for (QRadioButton* view : { w.rDjb, w.rHzb, w.rMxb }) {
            view->click();
            EXPECT_TRUE(kavtest::opensFileDialog([&] { w.btn_Export->click(); }))
                << k->caption.toStdString() << view->text().toStdString();
        }
    }
}

// The party picker below the party box of the lists and statements finds a
// customer by name or short code, a supplier also by code; it has no search
// box of its own.
TEST_F(AccountDocsFormTest, ThePartyPickerFindsByNameShortCodeAndASuppliersCode)
{
    set.db().exec("update qmv_khxx set kh_tele='5550001',kh_jm='PTKH' where kh_sn='100001'");
    set.db().exec("update qmv_ghsxx set ghs_tele='5550002',ghs_jm='PTGHS' where ghs_sn='100001'");
    const struct {
        const char* typed;
        int customers, suppliers; // rows the picker shows
    } cases[] = {
        { "普通", 1, 1 },
        { "pt", 1, 1 },
        { "100001", 0, 1 },
        { "555000", 0, 0 },
    };
    auto check = [&](QLineEdit* box, kav::PartyPanel* picker, bool customer, const std::string& window) {
        EXPECT_FALSE(picker->tkey->isVisibleTo(picker)) << window;
        for (const auto& c : cases) {
            // Typed: the box's text and its edit signal (key clicks take ASCII only).
            box->setText(QString::fromUtf8(c.typed));
            emit box->textEdited(box->text());
            ASSERT_TRUE(picker->isVisible()) << window;
            EXPECT_EQ(picker->grid->rowCount(), customer ? c.customers : c.suppliers) << window << " " << c.typed;
        }
    };
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::payableKind(), &kav::receiptKind(), &kav::paymentKind() }) {
        kav::AccountDocList w(set.session(), *k, nullptr, &prompt);
        w.show();
        check(w.tParty, w.picker, k->party == kav::PartyKind::Customer, k->caption.toStdString());
    }
    for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
        kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
        w.show();
        check(w.tParty, w.picker, k->party == kav::PartyKind::Customer, k->caption.toStdString());
    }
}

// The registration, receipt and payment lists query on 查询(F2), F2, the date
// menu and the picker: Enter in the party and key boxes moves on.
TEST_F(AccountDocsFormTest, EnterInAListsBoxesDoesNotQuery)
{
    for (const kav::AccountDocKind* k :
        { &kav::receivableKind(), &kav::payableKind(), &kav::receiptKind(), &kav::paymentKind() }) {
        SCOPED_TRACE(k->code.toStdString());
        kav::AccountDocList w(set.session(), *k, nullptr, &prompt);
        w.show();
        ASSERT_EQ(w.cxGrid1View->rowCount(), 0);
        set.db().exec("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_flag,k_type,k_djlx,k_djtxt,k_note,"
                      "k_check,u_sn,a_name,k_ghskh) values (?,?,'',10,1,?,?,'','',0,'100001','op','100001')",
            { k->code + "1", QDate::currentDate().toString("yyyy-MM-dd") + " 09:00", k->type, k->code });
        w.tKey->setFocus();
        QTest::keyClick(w.tKey, Qt::Key_Return);
        EXPECT_EQ(w.cxGrid1View->rowCount(), 0);
        w.tParty->setFocus();
        QTest::keyClick(w.tParty, Qt::Key_Return);
        EXPECT_EQ(w.cxGrid1View->rowCount(), 0);
        QTest::keyClick(&w, Qt::Key_Escape); // the picker the key showed
        ASSERT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_EQ(w.cxGrid1View->rowCount(), 1);
        set.db().exec("delete from qmv_ysyfk_dj");
    }
}

// Any key released in the party box of a statement shows the party picker,
// an arrow key as much as a letter, filtered by the box's text.
TEST_F(AccountDocsFormTest, AnyKeyReleasedInAStatementsPartyBoxShowsThePicker)
{
    set.db().exec("update qmv_khxx set kh_jm='PTKH' where kh_sn='100001'");
    set.db().exec("update qmv_ghsxx set ghs_jm='PTGHS' where ghs_sn='100001'");
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,ck_sn,kt_sn) "
                  "select '100002','QQ','QQ',0,'-1',kt_sn from qmv_khxx where kh_sn='100001'");
    set.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) values ('100002','QQ','QQ',0,'-1')");
    for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
        SCOPED_TRACE(k->caption.toStdString());
        kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
        w.show();
        w.tParty->setFocus();
        ASSERT_FALSE(w.picker->isVisible());
        QTest::keyClick(w.tParty, Qt::Key_Home);
        EXPECT_TRUE(w.picker->isVisible());
        EXPECT_EQ(w.picker->grid->rowCount(), 2);
        w.picker->hide();
        QTest::keyClicks(w.tParty, "pt");
        w.picker->hide();
        QTest::keyClick(w.tParty, Qt::Key_Left);
        ASSERT_TRUE(w.picker->isVisible());
        EXPECT_EQ(w.picker->grid->rowCount(), 1);
    }
}

// The statement queries on 查询(F2), F2, the views and the check boxes; the
// handler list and Enter in the boxes do not query.
TEST_F(AccountDocsFormTest, TheStatementQueriesOnlyWhenAskedTo)
{
    kav::PartyStatementForm w(set.session(), kav::receivableStatement(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.gridDoc->rowCount(), 0);
    set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                  "k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values ('YS1',?,'应收款',80,0,0,0,80,1,'kh','YS',"
                  "'增加应收款','','','100001','admin','100001')",
        { QDate::currentDate().toString("yyyy-MM-dd") + " 09:00" });
    ASSERT_GE(w.comUser->count(), 2);
    w.comUser->setCurrentIndex(1);
    emit w.comUser->activated(1);
    QTest::keyClick(w.tKey, Qt::Key_Return);
    QTest::keyClick(w.tParty, Qt::Key_Return);
    EXPECT_EQ(w.gridDoc->rowCount(), 0);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(w.gridDoc->rowCount(), 1);
}

// F2 queries the statement also while the party picker shows; the picker
// stays as it is.
TEST_F(AccountDocsFormTest, F2QueriesTheStatementWhileThePartyPickerShows)
{
    for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
        SCOPED_TRACE(k->caption.toStdString());
        const bool customer = k->party == kav::PartyKind::Customer;
        kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
        w.show();
        ASSERT_EQ(w.gridDoc->rowCount(), 0);
        set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,"
                      "k_djlx,k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values (?,?,'',80,0,0,0,80,1,?,?,'','','',"
                      "'100001','admin','100001')",
            { customer ? "YS1" : "YF1", QDate::currentDate().toString("yyyy-MM-dd") + " 09:00", customer ? "kh" : "ghs",
                customer ? "YS" : "YF" });
        w.btnGhsSele->click();
        ASSERT_TRUE(w.picker->isVisible());
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_GE(w.gridDoc->rowCount(), 1);
        EXPECT_TRUE(w.picker->isVisible());
        set.db().exec("delete from qmv_ysyfk where gl_djh in ('YS1','YF1')");
    }
}

// An operator bound to warehouses that hold no staff finds no handler to
// choose: both statements show no one's rows in any view (the goods detail
// keeps only the closing balance of a party that moved) and print nothing;
// once staff of his warehouse is listed the first of them is chosen and his
// rows show.
TEST_F(AccountDocsFormTest, NoHandlerListedShowsNoOnesRowsInTheStatements)
{
    const QString date = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
    for (const char* kind : { "XS", "CJ" }) {
        const bool customer = QLatin1String(kind) == QLatin1String("XS");
        set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,"
                      "k_djlx,k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values (?,?,'',80,0,0,0,80,1,?,?,'','','',"
                      "'100001','admin','100001')",
            { QString::fromLatin1(kind) + "1", date, customer ? "kh" : "ghs", QString::fromLatin1(kind) });
        set.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_dj,gl_je,gl_zje,u_name,"
                      "ghs_sn,ghs_name,a_name) values (?,?,?,'G1','商品一',1,30,30,30,'默认员工','100001','往来单位',"
                      "'admin')",
            { customer ? "xs" : "cj", QString::fromLatin1(kind) + "1", date });
    }
    set.session().settings.values.insert(QStringLiteral("cs_shtc"), QStringLiteral("1"));
    set.session().login = { "100002", "clerk", "100002", "qmv.mdb", QString::fromUtf8("默认帐套") };
    set.db().exec("update qmv_ckxx set ck_asn='100002,' where ck_sn='100001'");
    for (const bool staffed : { false, true }) {
        SCOPED_TRACE(staffed ? "staffed" : "no staff");
        set.db().exec("update qmv_user set ck_sn=?", { QString(staffed ? "100001" : "100009") });
        for (const kav::StatementKind* k : { &kav::receivableStatement(), &kav::payableStatement() }) {
            SCOPED_TRACE(k->caption.toStdString());
            kav::PartyStatementForm w(set.session(), *k, nullptr, &prompt);
            w.show();
            ASSERT_EQ(w.comUser->count(), staffed ? 1 : 0);
            EXPECT_EQ(w.gridDoc->rowCount(), staffed ? 1 : 0);
            w.rHzb->click();
            EXPECT_EQ(w.gridSum->rowCount(), staffed ? 1 : 0);
            w.rMxb->click();
            QStringList detail;
            for (int i = 0; i < w.gridDetail->rowCount(); ++i)
                detail << w.gridDetail->text(i, "djlx");
            const QStringList expected
                = staffed ? QStringList { k->saleText, k->closingText } : QStringList { k->closingText };
            EXPECT_EQ(detail, expected);
            if (!staffed) {
                w.rDjb->click();
                bool previewed = false;
                QTimer::singleShot(0, [&previewed] {
                    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                        previewed = true;
                        d->reject();
                    }
                });
                w.btn_PrinClick();
                QApplication::processEvents();
                EXPECT_FALSE(previewed);
            }
        }
    }
}

TEST_F(AccountDocsFormTest, AStatementPrintsToPdf)
{
    set.db().exec("update qmv_khxx set kh_name='北京鑫达科技' where kh_sn='100001'");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                  "k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values ('YS1',?,'应收款',260,0,0,0,260,1,'kh','YS',"
                  "'增加应收款','','旧欠','100001','admin','100001')",
        { today + " 09:00" });
    kav::PartyStatementForm w(set.session(), kav::receivableStatement(), nullptr, &prompt);
    w.show();
    EXPECT_TRUE(w.rDjb->isChecked());
    ASSERT_EQ(w.gridDoc->rowCount(), 1);
    w.rHzb->click();
    ASSERT_EQ(w.gridSum->rowCount(), 1);
    EXPECT_EQ(w.gridSum->text(0, "wfje"), "260");

    QTemporaryDir out;
    const QString pdf = out.filePath("yskglhzb.pdf");
    QTimer::singleShot(0, [pdf] {
        auto* pv = dynamic_cast<kav::ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(pv, nullptr);
        pv->report().exportPdf(pdf);
        pv->reject();
    });
    w.btn_PrinClick();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("应收款汇总表")) << text.toStdString();
    EXPECT_TRUE(text.contains("北京鑫达科技")) << text.toStdString();
    EXPECT_TRUE(text.contains("260")) << text.toStdString();
}

TEST_F(AccountDocsFormTest, TheStatementRecomputesThroughItsDialog)
{
    set.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                  "k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values ('YS1','2024-01-02 09:00','应收款',80,0,0,0,0,1,"
                  "'kh','YS','增加应收款','','','100001','admin','100001')");
    kav::PartyStatementForm w(set.session(), kav::receivableStatement(), nullptr, &prompt);
    w.show();
    w.bar->dateFrom->setDate(QDate(2024, 1, 1));
    onModal<kav::StatementRecompute>([](kav::StatementRecompute* d) {
        EXPECT_EQ(d->windowTitle(), "重新计算应收款");
        EXPECT_EQ(d->ghsname->text(), "所有客户");
        EXPECT_EQ(d->ksrq->text(), "2024-01-01");
        d->btnSave->click();
    });
    w.btn_Cxjs->click();
    EXPECT_EQ(prompt.last(), "重新计算完成！");
    EXPECT_EQ(value("select k_ljje from qmv_ysyfk where gl_djh='YS1'"), "80");
    EXPECT_TRUE(set.session().dlg.openMode.isEmpty());
}

TEST_F(AccountDocsFormTest, TheStatementCollectsOneSalesBillAndTheReceiptIsListed)
{
    approvedSaleOwing60();
    kav::PartyStatementForm w(set.session(), kav::receivableStatement(), nullptr, &prompt);
    w.show();
    ASSERT_TRUE(w.btn_Fukuan->isVisible());
    ASSERT_TRUE(w.gridDoc->locate("gl_djh", "XS24030110001"));
    onModal<kav::TF_Yfkgl_Fk>([](kav::TF_Yfkgl_Fk* d) {
        EXPECT_EQ(d->tje->text(), "60");
        d->btnSaveClick();
    });
    w.btn_FukuanClick();
    EXPECT_EQ(value("select ls_hkje from qmv_lsxsd"), "60");
    EXPECT_EQ(set.session().dlg.dlgResultText, "60");
    // Owing nothing now.
    ASSERT_TRUE(w.gridDoc->locate("gl_djh", "XS24030110001"));
    w.btn_FukuanClick();
    EXPECT_EQ(prompt.last(), "该单据不欠款，不需要收款！");
    w.rHzb->click();
    w.btn_FukuanClick();
    EXPECT_EQ(prompt.last(), "收款只能在“单据表”进行！");

    // The receipt the dialog saved is in the receipt list; deleting it takes
    // the amount back from the bill.
    kav::AccountDocList list(set.session(), kav::receiptKind(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.cxGrid1View->rowCount(), 1);
    EXPECT_EQ(list.cxGrid1View->text(0, "gl_djh2"), "XS24030110001");
    EXPECT_EQ(list.cxGrid1View->text(0, "k_sfje"), "60");
    list.btn_Dele->click();
    EXPECT_EQ(prompt.last(), "您确定要删除该收款信息吗！");
    EXPECT_EQ(list.cxGrid1View->rowCount(), 0);
    EXPECT_EQ(value("select ls_hkje from qmv_lsxsd"), "0");
}

// Another PC collects the whole bill while this statement's 收款 dialog is
// open: the dialog refuses its own amount and closes, and the statement lists
// the bill as it stands now (it was read again only after a saved payment, so
// the settled bill stayed listed as owing, without the other PC's receipt).
TEST_F(AccountDocsFormTest, TheStatementIsReadAgainAfterACollectionRefusedAsSettledMeanwhile)
{
    set.session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("1"));
    approvedSaleOwing60();
    kav::PartyStatementForm w(set.session(), kav::receivableStatement(), nullptr, &prompt);
    w.show();
    const int rowsBefore = w.gridDoc->rowCount();
    ASSERT_TRUE(w.gridDoc->locate("gl_djh", "XS24030110001"));
    onModal<kav::TF_Yfkgl_Fk>([&](kav::TF_Yfkgl_Fk* d) {
        auto other = kavtest::otherCopy(set.dir(), set.session());
        other->settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("1"));
        kav::ScriptedPrompt quiet;
        kav::DocPayment first(*other, quiet, "XS24030110001");
        kav::DocPayment::Input all;
        all.amount = 60;
        all.handler = "100001";
        ASSERT_TRUE(first.save(all).saved) << quiet.texts().join('|').toStdString();
        d->tje->clear();
        QTest::keyClicks(d->tje, "10");
        d->btnSaveClick();
    });
    w.btn_FukuanClick();
    EXPECT_EQ(prompt.last(), kav::DocPayment::kSettledMeanwhile.arg("XS24030110001", "收款"));
    EXPECT_EQ(value("select ls_hkje from qmv_lsxsd"), "60");
    EXPECT_EQ(w.gridDoc->rowCount(), rowsBefore + 1); // the other PC's receipt is listed
}

// The pop-up's approval item does what it reads, and it reads the receipt
// as the list shows it. Another PC approved a receipt the list shows
// pending: 审核(&Z) says so and leaves that approval (it used to ask the
// un-approval question and take it back: money out of the customer's
// account and the cash journal). Another PC took back one the list shows
// approved: 取消审核(&Z) says so and approves nothing.
TEST_F(AccountDocsFormTest, ThePopupsApprovalItemDoesWhatItReadsWhateverAnotherPCDidMeanwhile)
{
    kav::AccountDocs docs(set.session(), prompt, kav::receiptKind());
    const QString n = docs.save({ {}, "100001", "普通客户", QDate::currentDate(), "100001", 30, 0, "现金", "" })
                          .value_or(QString());
    kav::AccountDocList w(set.session(), kav::receiptKind(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.cxGrid1View->rowCount(), 1);
    ASSERT_EQ(w.cxGrid1View->text(0, "k_check"), "False"); // the list shows it pending
    auto other = kavtest::otherCopy(set.dir(), set.session());
    kav::ScriptedPrompt yes;
    ASSERT_EQ(kav::checkYsksk(*other, yes, n), kav::ApproveResult::Posted);
    emit w.popup->aboutToShow();
    EXPECT_EQ(w.btnRCheck->text(), "审核(&Z)");
    prompt.clear();
    w.btnRCheckClick();
    EXPECT_EQ(prompt.texts(), QStringList { "该单据已审核，不能重复审核！" });
    EXPECT_EQ(value("select k_check from qmv_ysyfk_dj where gl_djh=?", { n }), "True");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "-30");
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=?", { n }), "1");

    // The list read again shows it approved; the other PC takes it back.
    ASSERT_EQ(w.cxGrid1View->text(0, "k_check"), "True");
    ASSERT_EQ(kav::unCheckYsyfkDj(*other, n, "取消"), kav::UnapproveResult::Done);
    emit w.popup->aboutToShow();
    EXPECT_EQ(w.btnRCheck->text(), "取消审核(&Z)");
    prompt.clear();
    w.btnRCheckClick();
    EXPECT_EQ(prompt.texts(), QStringList { "该单据已被取消审核！" });
    EXPECT_EQ(value("select k_check from qmv_ysyfk_dj where gl_djh=?", { n }), "False");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "0");
    EXPECT_EQ(value("select count(*) from qmv_xjyh where gl_djh=?", { n }), "0");
}

#ifdef KAV_SCREENSHOTS
// Pictures of the receipt list, its editor and the statement for the screenshot tool.
TEST_F(AccountDocsFormTest, AccountWindowsScreenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::AccountDocList w(set.session(), kav::receiptKind(), nullptr, &prompt);
    w.show();
    pickFirstParty(w);
    for (double amount : { 1200.0, 350.5 }) {
        onModal<kav::AccountDocEditor>([amount, dir](kav::AccountDocEditor* e) {
            e->tgsj->setValue(amount);
            e->tmlje->setValue(0.5);
            e->tnote->setText("货款");
            e->resize(420, e->height());
            QApplication::processEvents();
            e->grab().save(dir + "/ysksk_sele.png");
            e->btnOK->click();
        });
        w.btn_Add->click();
    }
    w.cxGrid1View->setCurrentRow(0);
    w.btnRCheckClick();
    w.resize(1100, 420);
    w.btnGhsSele->click();
    QApplication::processEvents();
    w.grab().save(dir + "/ysksk.png");
    w.picker->hide();

    kav::PartyStatementForm st(set.session(), kav::receivableStatement(), nullptr, &prompt);
    st.show();
    st.resize(1200, 480);
    QApplication::processEvents();
    st.grab().save(dir + "/yskgl_djb.png");
    st.rHzb->click();
    QApplication::processEvents();
    st.grab().save(dir + "/yskgl_hzb.png");
}
#endif

} // namespace
