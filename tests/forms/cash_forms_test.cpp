/*
 * Operates the cash journal, account, department, type and expense windows as a user would and
 * checks the lists, messages, printed texts and database rows that follow. An entry is made in a
 * modal editor, waits on a pending page, and counts towards an account's balance only once
 * approved; undoing the approval takes it out again. Editor handlers are registered with onModal
 * before the click that opens the editor, because that click returns only after the editor has
 * closed. The tests share a fixture with a data set, its session and a scripted prompt whose
 * collected messages are cleared between steps.
 */
#include "forms_test.h"
#include "screenshots.h"

#include "accounts/cash_entries.h"
#include "accounts/cash_journal.h"
#include "accounts/forms/dept.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/fylx.h"
#include "accounts/forms/period_bar.h"
#include "accounts/forms/xjyh.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/role.h"
#include "masterdata/staff/forms/user.h"
#include "posting/ledger/running_balances.h"
#include "report/report.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"
#include "widgets/report/report_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class CashFormsTest : public kavtest::FormsTest {
protected:
    // The base class goes first, since the insert needs the data set it prepares. The second
    // employee lets the tests make entries in another name than the default one the editors offer.
    void SetUp() override
    {
        FormsTest::SetUp();
        set.db().exec("insert into qmv_user (u_sn,u_name,u_jy,ck_sn) values ('100002','王五',0,'-1')");
    }
    QString value(const QString& sql, const kav::Params& p = {}) { return set.db().value(sql, p); }
    // Asks the ledger routine for the running balance instead of reading a grid, so a list that
    // shows old rows cannot hide a wrong balance.
    double balance(const QString& account) { return kav::getXjyhLjje(set.session(), account); }
};

// Follows the cash account through one run: 300 in, a payment out that is deleted before it
// counts, 100 transferred away and the transfer undone. The balance goes 0, 300, 200 and back to
// 300.
TEST_F(CashFormsTest, JournalAddsApprovesAndUnapprovesEntries)
{
    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    // The journal opens on the statistics page, index 1, so the test has to switch to the pending
    // page, index 0, before it enters anything.
    EXPECT_EQ(w.tabs->currentIndex(), 1);
    EXPECT_TRUE(w.rMxb->isChecked());
    EXPECT_EQ(w.comYhzh->itemText(0), "全部账户");
    // The six accounts of the data set and the entry for all accounts in front of them.
    EXPECT_EQ(w.comYhzh->count(), 7);
    w.tabs->setCurrentIndex(0);
    EXPECT_EQ(w.cxGrid2View->rowCount(), 0);

    // A payment in of 300 through the editor.
    onModal<kav::CashPaymentEditor>([](kav::CashPaymentEditor* e) {
        EXPECT_EQ(e->windowTitle(), "进款");
        EXPECT_EQ(e->comYhzh->currentText(), "现金");
        EXPECT_EQ(e->comUser->currentText(), "默认员工");
        // A zero amount must be refused with the editor left open; the same editor then takes 300.
        // The handler covers both tries because the modal dialog is opened only once.
        e->tfyje->setValue(0);
        e->btnOK->click();
        EXPECT_TRUE(e->isVisible());
        e->tfyje->setValue(300);
        e->tnote->setText("借款归还");
        e->btnOK->click();
    });
    w.btn_Rukuan->click();
    EXPECT_EQ(prompt.texts(), QStringList { "金额必须填写！" });
    ASSERT_EQ(w.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_dlx"), "现金银行收款");
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_je"), "300");
    // The editor's mode in the session must be empty again after closing, or the next dialog that
    // reads it would start in the wrong mode.
    EXPECT_TRUE(set.session().dlg.openMode.isEmpty());

    // Approve from the pending page.
    prompt.clear();
    w.btn_Check->click();
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要审核当前信息吗！" });
    EXPECT_EQ(w.cxGrid2View->rowCount(), 0);
    EXPECT_DOUBLE_EQ(balance("现金"), 300);

    // A payment out larger than the balance is saved pending; deleted again.
    prompt.clear();
    onModal<kav::CashPaymentEditor>([](kav::CashPaymentEditor* e) {
        EXPECT_EQ(e->windowTitle(), "出款");
        // One more than the 300 the account holds. Saving is not refused, for a pending entry does
        // not touch the balance; the amount is stored with the sign reversed, as -301.
        e->tfyje->setValue(301);
        e->btnOK->click();
    });
    w.btn_Chuk->click();
    EXPECT_TRUE(prompt.texts().isEmpty());
    ASSERT_EQ(w.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_je"), "-301");
    prompt.yes();
    w.btn_Dele->click();
    EXPECT_EQ(w.cxGrid2View->rowCount(), 0);

    // A transfer to 微信, which cannot be modified.
    onModal<kav::TF_Xjyh_Zz>([](kav::TF_Xjyh_Zz* e) {
        // The account chosen here receives the money. The paying account is left as the editor
        // offers it, which is cash, as the balances below show.
        e->comYhzh1->setCurrentIndex(e->comYhzh1->findText("微信"));
        e->tfyje->setValue(100);
        e->btnOK->click();
    });
    w.btn_Yhzz->click();
    // A transfer is one document with two rows, one for each account.
    ASSERT_EQ(w.cxGrid2View->rowCount(), 2);
    prompt.clear();
    w.btn_Modi->click();
    EXPECT_EQ(prompt.texts(), QStringList { "只能修改出款和入款信息！" });
    w.btn_Check->click();
    // Approving from one of the two rows posts the whole transfer: cash falls from 300 to 200 and
    // the other account rises from 0 to 100.
    EXPECT_DOUBLE_EQ(balance("现金"), 200);
    EXPECT_DOUBLE_EQ(balance("微信"), 100);

    // The statistics page: detail with balances, then un-approval.
    w.tabs->setCurrentIndex(1);
    // The period starts far back so that nothing in the data set falls outside it.
    w.bar2->dateFrom->setDate(QDate(2000, 1, 1));
    w.btnSearch2Click();
    // Both rows of the transfer carry the same document number, so it does not matter which of
    // them the query returns or the grid finds.
    const QString transfer = value("select gl_djh from qmv_xjyh where xj_dlx='现金银行转账' limit 1");
    ASSERT_TRUE(w.cxGrid3View->locate("gl_djh", transfer));
    prompt.clear();
    w.btn_UnChk->click();
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要取消审核当前信息吗！" });
    // Undoing from one row takes back both sides, 200 + 100 = 300 for cash and 0 for the other
    // account.
    EXPECT_DOUBLE_EQ(balance("现金"), 300);
    EXPECT_DOUBLE_EQ(balance("微信"), 0);

    // The summary view; un-approval does nothing there.
    w.rHzb->click();
    EXPECT_EQ(w.views->currentWidget(), w.cxGrid1View);
    ASSERT_TRUE(w.cxGrid1View->locate("xj_kmmc", "现金"));
    EXPECT_EQ(w.cxGrid1View->currentText("ljje"), "300");
    prompt.clear();
    // A summary row stands for an account and not for a document, so the button has nothing to
    // undo and must not even ask.
    w.btn_UnChk->click();
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// After an approval or a recomputation the list is read again as it was last
// searched: a filter changed since without a search does not apply yet.
TEST_F(CashFormsTest, ListsAreReadAgainAsLastSearched)
{
    kav::CashEntries entries(set.session(), prompt);
    const QDate today = QDate::currentDate();
    // Adds a pending payment without any window and returns its document number. The result is
    // dereferenced unchecked, so the values passed must be ones the entry check accepts.
    const auto in = [&](const char* account, double amount) {
        return *entries.addPayment({ kav::CashEntries::Direction::In, account, amount, "王五", today, "" });
    };
    const QString a = in("现金", 10);
    in("现金", 20);
    in("微信", 30);
    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    w.tabs->setCurrentIndex(0);
    ASSERT_EQ(w.cxGrid2View->rowCount(), 3);
    // Only the selection changes here; no search follows. The filter last searched with is still
    // the one for all accounts.
    w.comYhzh->setCurrentIndex(w.comYhzh->findText("微信"));
    ASSERT_TRUE(w.cxGrid2View->locate("gl_djh", a));
    prompt.yes();
    w.btn_Check->click();
    // Three rows less the approved one. Had the new selection been applied, only the single
    // pending row of the chosen account would be left.
    EXPECT_EQ(w.cxGrid2View->rowCount(), 2);

    kav::CashJournal journal(set.session(), prompt);
    journal.checkDj(in("微信", 5));
    w.tabs->setCurrentIndex(1);
    const int rows = w.cxGrid3View->rowCount();
    // The chosen account has two rows, so a count above two is needed for the next check: if the
    // new filter applied, the count would drop and the comparison would fail.
    ASSERT_GT(rows, 2); // 微信 has two of them
    w.comYhzh2->setCurrentIndex(w.comYhzh2->findText("微信"));
    prompt.yes();
    w.btn_Cxjs->click();
    EXPECT_EQ(w.cxGrid3View->rowCount(), rows);
    // Only the approved 5 counts. The 30 entered for the same account is still pending and stays
    // out of the recomputed balance.
    EXPECT_DOUBLE_EQ(balance("微信"), 5);
}

TEST_F(CashFormsTest, PaymentEditorModifiesAPendingEntry)
{
    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    w.tabs->setCurrentIndex(0);
    onModal<kav::CashPaymentEditor>([](kav::CashPaymentEditor* e) {
        // A payment out stores the typed amount with its sign turned round, so -100 typed here
        // becomes 100 in the list.
        e->tfyje->setValue(-100);
        e->btnOK->click();
    });
    w.btn_Chuk->click();
    ASSERT_EQ(w.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_je"), "100");

    onModal<kav::CashPaymentEditor>([](kav::CashPaymentEditor* e) {
        // Opening the stored entry has to turn the sign back. If the editor showed 100, saving it
        // unchanged would make the entry -100.
        EXPECT_DOUBLE_EQ(e->tfyje->value(), -100);
        e->tfyje->setValue(-40);
        e->comYhzh->setCurrentIndex(e->comYhzh->findText("支付宝"));
        e->btnOK->click();
    });
    w.btn_Modi->click();
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_je"), "40");
    EXPECT_EQ(w.cxGrid2View->text(0, "xj_kmmc"), "支付宝");
}

TEST_F(CashFormsTest, AccountListAddsAnAccountWithItsOpeningAmount)
{
    kav::TF_Yhzh list(set.session(), nullptr, &prompt);
    list.show();
    EXPECT_EQ(list.grid->rowCount(), 6);
    onModal<kav::TF_Yhzh_Add>([](kav::TF_Yhzh_Add* d) {
        EXPECT_EQ(d->windowTitle(), "增加银行账户");
        d->ttype->setText("农行合计");
        d->tname->setText("农行");
        d->tzje->setValue(1000);
        d->dateCg->setDate(QDate(2024, 1, 1));
        d->btnOk->click();
    });
    list.btn_Add->click();
    ASSERT_EQ(list.grid->rowCount(), 7);
    // The opening amount is not only kept with the account but also written to the journal as an
    // entry of its own kind, whose running balance starts at 1000.
    EXPECT_EQ(value("select xj_ljje from qmv_xjyh where xj_kmmc='农行' and xj_dlx='期初金额'"), "1000");

    // The first row is the cash account, which the window protects. No handler for an editor is
    // registered, as the message is all that may come up.
    list.grid->setCurrentRow(0);
    list.btn_Modi->click();
    EXPECT_EQ(prompt.last(), "“现金”不能修改！");
}

// The voucher a payment editor prints of the typed entry sets the entry's
// variables only: the company's name and the rest are not filled in.
TEST_F(CashFormsTest, EditorVoucherSetsOnlyTheEntrysVariables)
{
    QDir().mkpath(set.path("report"));
    QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/xjyhd.fr3"), set.path("report/xjyhd.fr3"));
    // The full name and telephone are set to values that the checks can recognise; the short name
    // is the one that goes into the title.
    set.session().settings.company.c_name = "某某商贸";
    set.session().settings.company.c_tele = "0571-1234";
    set.session().settings.company.c_jc = "某某";
    kav::CashPaymentEditor e(set.session(), kav::CashEntries::Direction::Out, 0, nullptr, &prompt);
    e.show();
    e.tfyje->setValue(300);
    // Set inside the handler to prove that the preview came up, since the checks on the report run
    // nowhere else.
    bool shown = false;
    onModal<kav::ReportPreview>([&](kav::ReportPreview* pv) {
        shown = true;
        const kav::Report& r = pv->report();
        // The title is the short name followed by the word for a payment voucher, and the item is
        // the account with the direction in brackets.
        EXPECT_EQ(r.variable("bTitle"), "某某付款单");
        EXPECT_EQ(r.variable("fymc"), "现金(出款)");
        EXPECT_NE(r.variable("comName"), "某某商贸");
        EXPECT_NE(r.variable("comTele"), "0571-1234");
        pv->reject();
    });
    e.btnPrin->click();
    EXPECT_TRUE(shown);
    e.reject();
}

// Without a voucher template the payment editors preview their own design,
// out and in alike.
TEST_F(CashFormsTest, PaymentEditorsPreviewTheirOwnVoucherWithoutATemplate)
{
    // A precondition: with a template file in place the preview could show that file's design and
    // the test would check the wrong thing.
    ASSERT_FALSE(QFile::exists(set.path("report/xjyhd.fr3")));
    set.session().settings.company.c_jc = "某某";
    const struct {
        kav::CashEntries::Direction direction;
        const char* title;
        const char* item;
    } cases[] = { { kav::CashEntries::Direction::Out, "某某付款单", "现金(出款)" },
        { kav::CashEntries::Direction::In, "某某收款单", "现金(进款)" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        kav::CashPaymentEditor e(set.session(), c.direction, 0, nullptr, &prompt);
        e.show();
        e.tfyje->setValue(1234.5);
        e.tnote->setText("备用金");
        prompt.clear();
        QStringList texts;
        onModal<kav::ReportPreview>([&](kav::ReportPreview* pv) {
            // The texts are copied out while the preview is open, because the report is reached
            // through the dialog. Rejecting it then lets the print click return.
            texts = pv->report().pageTexts(0);
            pv->reject();
        });
        e.btnPrin->click();
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // Each text must match a whole printed item, not a part of one. The date caption with its
        // date, for example, has to be a single item on the page.
        for (const QString& t : { QString::fromUtf8(c.title), "开票日期：" + today, QStringLiteral("金额"),
                 QStringLiteral("费用名称"), QString::fromUtf8(c.item), QStringLiteral("付款账户"), QStringLiteral("现金"),
                 QStringLiteral("人民币"), QStringLiteral("(大写)"), QStringLiteral("分"), QStringLiteral("亿"),
                 QStringLiteral("附加说明"), QStringLiteral("备用金"), QStringLiteral("经办人：默认员工"),
                 QStringLiteral("操作员：admin") })
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
        e.reject();
    }
}

// Without their template files the journal's three lists print the designs
// the window carries: titles, columns and the footer "金额合计：".
TEST_F(CashFormsTest, JournalListsPrintTheirOwnDesignsWithoutATemplate)
{
    for (const char* f : { "xjyhdsh.fr3", "xjyhmxb.fr3", "xjyhhzb.fr3" })
        ASSERT_FALSE(QFile::exists(set.path(QStringLiteral("report/") + QString::fromUtf8(f))));
    kav::CashEntries entries(set.session(), prompt);
    kav::CashJournal journal(set.session(), prompt);
    const QDate today = QDate::currentDate();
    // This entry stays pending and the next one is approved. Each therefore shows up on its own
    // page, and its note or account name proves that the list printed real rows and not just
    // headings.
    ASSERT_TRUE(entries.addPayment({ kav::CashEntries::Direction::In, "现金", 120, "王五", today, "房租" }));
    const auto approved = entries.addPayment({ kav::CashEntries::Direction::In, "微信", 80, "王五", today, "" });
    ASSERT_TRUE(approved);
    journal.checkDj(*approved);

    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    // Presses a print button and returns the texts of the first page. It also requires that no
    // message came up, which a missing template could otherwise cause.
    const auto printed = [&](QPushButton* button) {
        QStringList texts;
        prompt.clear();
        onModal<kav::ReportPreview>([&](kav::ReportPreview* pv) {
            texts = pv->report().pageTexts(0);
            pv->reject();
        });
        button->click();
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.last().toStdString();
        return texts;
    };
    // The pending page has a single view, so the detail flag matters for page 1 only, where it
    // chooses between the detail list and the summary.
    const struct {
        int page;
        bool detail;
        QStringList shown;
    } cases[] = {
        { 0, true,
            { "待审核现金银行明细表", "日期", "单据号", "单据类型", "备注", "金额", "经办人", "往来单位", "账户名称",
                "房租", "金额合计：" } },
        { 1, true,
            { "现金银行明细表", "日期", "单据号", "单据类型", "备注", "发生金额", "往来单位", "账户名称", "累计余额",
                "微信", "金额合计：" } },
        { 1, false, { "现金及银行存款", "账户名称", "发生金额", "累计余额", "微信", "金额合计：" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.front().toStdString());
        w.tabs->setCurrentIndex(c.page);
        if (c.page == 1) {
            (c.detail ? w.rMxb : w.rHzb)->click();
        }
        const QStringList texts = printed(c.page == 0 ? w.btn_Prin : w.btn_Prin2);
        for (const QString& t : c.shown)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
        const bool period = std::any_of(
            texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(QStringLiteral("统计日期：")); });
        // The period line is expected on the pending list and the detail list but not on the
        // summary: true, true and false for the three cases.
        EXPECT_EQ(period, c.page == 0 || c.detail);
    }
}

TEST_F(CashFormsTest, DepartmentWindowAddsAndRenames)
{
    kav::TF_Dept w(set.session(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.grid->rowCount(), 1);
    onModal<kav::TF_Dept_Sele>([](kav::TF_Dept_Sele* e) {
        // The first save has no name and must only bring up the message. That the second save
        // still works shows that the editor stayed open.
        e->btnSave->click();
        e->tname->setText("销售部");
        e->btnSave->click();
    });
    w.btnAdd->click();
    EXPECT_EQ(prompt.texts(), QStringList { "部门名称必须填写！" });
    ASSERT_EQ(w.grid->rowCount(), 2);
    EXPECT_EQ(w.grid->currentText("de_name"), "销售部");
    onModal<kav::TF_Dept_Sele>([](kav::TF_Dept_Sele* e) {
        EXPECT_EQ(e->tname->text(), "销售部");
        e->tname->setText("市场部");
        e->btnSave->click();
    });
    w.btn_Modi->click();
    // The renamed department keeps its number, 100002, so the change updated the row and did not
    // add a second one.
    EXPECT_EQ(value("select de_name from qmv_dept where de_sn='100002'"), "市场部");
    w.tkey->setText("市场");
    w.btnSearch2Click();
    EXPECT_EQ(w.grid->rowCount(), 1);
}

// "添加新部门..." clears the editor's department list and opens the
// department window: 确定 there refills the list and takes the window's
// department; 退出 leaves the list as it is, a department added meanwhile
// not in it.
TEST_F(CashFormsTest, ExpenseEditorDepartmentListAfterTheDepartmentWindow)
{
    // The cases build on each other in the same data set. The department added in the first is
    // already in the list when the second editor is built, so the second gains one item and not
    // two.
    const struct {
        bool confirmed;
        int added; // items the list has afterwards beyond those it had
        const char* current;
    } cases[] = { { false, 0, "" }, { true, 1, "仓储部" } };
    for (const auto& c : cases) {
        kav::TF_Fyjsr_Add e(set.session(), {}, nullptr, &prompt);
        e.show();
        const int before = e.comDept->count();
        const QString added = c.confirmed ? "仓储部" : "后勤部";
        onModal<kav::TF_Dept>([&](kav::TF_Dept* w) {
            // Inserted directly into the table, so the editor behind can learn of the department
            // only by reading its list again.
            set.db().exec(
                "insert into qmv_dept (de_sn,de_name) values (?,?)", { c.confirmed ? "100003" : "100002", added });
            w->btnSearch2Click();
            ASSERT_TRUE(w->grid->locate("de_name", added));
            (c.confirmed ? w->btnOK : w->btnExit)->click();
        });
        // The last item is the one for adding a department. Selecting it from code does not send
        // the activated signal, so the signal is emitted by hand to open the window.
        e.comDept->setCurrentIndex(e.comDept->count() - 1);
        emit e.comDept->activated(e.comDept->count() - 1);
        EXPECT_EQ(e.comDept->count(), before + c.added) << c.confirmed;
        EXPECT_EQ(e.comDept->currentText(), QString::fromUtf8(c.current)) << c.confirmed;
        e.reject();
    }
}

// 打印(F4) of an expense or income editor whose input fails a check shows
// the check's message and closes the editor, nothing saved or printed.
TEST_F(CashFormsTest, EditorPrintWithInputThatFailsACheckClosesTheEditor)
{
    const struct {
        kav::Expenses::Kind kind;
        double amount;
        bool clearType;
        const char* message;
    } cases[] = {
        { kav::Expenses::Kind::Expense, 0, false, "金额必须填写！" },
        { kav::Expenses::Kind::Income, 0, false, "金额必须填写！" },
        { kav::Expenses::Kind::Expense, 10, true, "请选择费用类型！" },
        { kav::Expenses::Kind::Income, 10, true, "请选择收入类型！" },
    };
    for (const auto& c : cases) {
        // The editor is built here without the window that normally opens it, so the test sets the
        // session's mode itself and clears it at the end of the pass.
        set.session().dlg.openMode = QStringLiteral("fy_add");
        kav::ExpenseEditor e(set.session(), c.kind, QString(), nullptr, &prompt);
        e.show();
        e.tfyje->setText(QString::number(c.amount));
        if (c.clearType)
            e.comFy->setCurrentIndex(-1);
        prompt.clear();
        e.btnPrin->click();
        // One message exactly: the first check that fails ends the attempt. A print ID of 0 and an
        // empty expense table then show that nothing was stored on the way.
        EXPECT_EQ(prompt.texts(), QStringList { c.message });
        EXPECT_FALSE(e.isVisible()) << c.message;
        EXPECT_EQ(e.printId(), 0);
        EXPECT_EQ(value("select count(*) from qmv_yyfy"), "0");
        set.session().dlg.openMode.clear();
    }
}

// 期初建账 leaves the pending page's account choice as it was and re-reads
// the pending list with it.
TEST_F(CashFormsTest, TheAccountListKeepsThePendingPagesAccountChoice)
{
    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    w.tabs->setCurrentIndex(0);
    w.comYhzh->setCurrentIndex(w.comYhzh->findText("工行帐号"));
    // The account window is left at once. What is tested is only what the journal does with its
    // own selection after that window closes.
    onModal<kav::TF_Yhzh>([](kav::TF_Yhzh* d) { d->reject(); });
    w.btn_Qcjz->click();
    EXPECT_EQ(w.comYhzh->currentText(), "工行帐号");
}

TEST_F(CashFormsTest, ExpenseWindowAddsApprovesAndUnapproves)
{
    kav::TF_Fyjsr w(set.session(), nullptr, &prompt);
    w.show();
    EXPECT_EQ(w.tabs->currentIndex(), 1);
    EXPECT_EQ(w.comFylx->itemText(0), "全部项目");
    EXPECT_EQ(w.comDept->itemText(0), "所有部门");
    w.tabs->setCurrentIndex(0);

    onModal<kav::ExpenseEditor>([](kav::ExpenseEditor* e) {
        EXPECT_EQ(e->windowTitle(), "费用信息");
        EXPECT_EQ(e->comFy->currentText(), "费用");
        // Both lists end in an item that is no record: one keeps the expense off every account,
        // the other opens the department window.
        EXPECT_EQ(e->comYhzh->itemText(e->comYhzh->count() - 1), "不记入账户");
        EXPECT_EQ(e->comDept->itemText(e->comDept->count() - 1), "添加新部门...");
        e->tfyje->setText("100");
        e->tnote->setText("水电");
        e->btnOK->click();
    });
    w.btn_Zjfy->click();
    ASSERT_EQ(w.gridPending->rowCount(), 1);
    // An expense is typed as a positive amount and listed as a negative one, 100 as -100.
    EXPECT_EQ(w.gridPending->text(0, "fy_je"), "-100");
    EXPECT_EQ(w.gridPending->text(0, "u_name"), "默认员工");
    EXPECT_TRUE(set.session().dlg.openMode.isEmpty());

    prompt.clear();
    w.btnRChkClick();
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要审核当前信息吗！" });
    EXPECT_EQ(w.gridPending->rowCount(), 0);
    // Approval writes a journal entry under the expense's own number, found here by its prefix.
    // The account had nothing in it, so its balance falls to -100; paying more than the account
    // holds is not refused.
    EXPECT_EQ(value("select xj_dlx from qmv_xjyh where gl_djh like 'FY%'"), "费用付款");
    EXPECT_EQ(value("select xj_je from qmv_xjyh where gl_djh like 'FY%'"), "-100");
    EXPECT_DOUBLE_EQ(balance("现金"), -100);

    w.tabs->setCurrentIndex(1);
    ASSERT_EQ(w.gridDetail->rowCount(), 1);
    prompt.clear();
    w.btn_UnChk->click();
    EXPECT_EQ(prompt.texts(), QStringList { "您确定要取消审核当前信息吗！" });
    EXPECT_EQ(w.gridDetail->rowCount(), 0);
    EXPECT_DOUBLE_EQ(balance("现金"), 0);
}

// The amount of an expense or income shows as currency with thousands
// separators once the operator leaves it, and takes at most 10 characters.
TEST_F(CashFormsTest, ExpenseAmountShowsAsCurrencyAndTakesTenCharacters)
{
    // Each case gives the keys typed, the plain text the box holds and the text shown after
    // leaving. In the last one 11 digits are typed and the final 1 is dropped by the limit of 10.
    const struct {
        kav::Expenses::Kind kind;
        const char* typed;
        const char* held;
        const char* shown;
    } cases[] = {
        { kav::Expenses::Kind::Expense, "1234567.5", "1234567.5", "￥1,234,567.50" },
        { kav::Expenses::Kind::Income, "-1234.5", "-1234.5", "-￥1,234.50" },
        { kav::Expenses::Kind::Expense, "12345678901", "1234567890", "￥1,234,567,890.00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        set.session().dlg.openMode = QStringLiteral("fy_add");
        kav::ExpenseEditor e(set.session(), c.kind, QString(), nullptr, &prompt);
        e.show();
        e.activateWindow();
        // Focus changes reach the boxes only in an active window, and the currency format depends
        // on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        e.tnote->setFocus();
        EXPECT_EQ(e.tfyje->text(), "￥0.00");
        e.tfyje->setFocus();
        ASSERT_TRUE(e.tfyje->hasFocus());
        // Selecting everything makes the typed keys replace the zero instead of being added to it,
        // which would also use up some of the 10 characters.
        e.tfyje->selectAll();
        QTest::keyClicks(e.tfyje, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.tfyje->text(), c.held);
        e.tnote->setFocus();
        EXPECT_EQ(e.tfyje->text(), QString::fromUtf8(c.shown));
        // The formatted text is for display only; the value is still read back as the plain text
        // that was typed.
        EXPECT_EQ(kav::numberBoxText(e.tfyje), c.held);
        set.session().dlg.openMode.clear();
    }
}

// A double click on a row of a list window modifies the row where the
// window's own buttons say so; the types window only takes its buttons.
TEST_F(CashFormsTest, ADoubleClickModifiesOnlyWhereTheListWindowSaysSo)
{
    // The windows share a base class, so one loop can test them all. Each case builds its window
    // through a function because the types differ and the session exists only at run time.
    const struct {
        const char* name;
        std::function<kav::RecordListForm*(kav::Session&, kav::Prompt*)> make;
        bool modifies;
    } cases[] = {
        { "types", [](kav::Session& s, kav::Prompt* p) { return new kav::TF_Fylx(s, nullptr, p); }, false },
        { "accounts", [](kav::Session& s, kav::Prompt* p) { return new kav::TF_Yhzh(s, nullptr, p); }, true },
        { "roles", [](kav::Session& s, kav::Prompt* p) { return new kav::TF_Role(s, nullptr, p); }, true },
        { "operators", [](kav::Session& s, kav::Prompt* p) { return new kav::TF_Admin(s, nullptr, p); }, true },
        { "staff", [](kav::Session& s, kav::Prompt* p) { return new kav::TF_User(s, nullptr, p); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::RecordListForm> w(c.make(set.session(), &prompt));
        w->show();
        ASSERT_GT(w->grid->rowCount(), 0);
        prompt.clear();
        bool opened = false;
        // A double click that opens an editor does not return until the editor closes. The timer
        // fires inside that modal loop and rejects the dialog; when none opens, it fires in
        // processEvents further down and finds nothing to close.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        // A double click on the first row.
        QTableView* view = w->grid->view();
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        // A real double click begins with a single click, so the row is clicked first and becomes
        // the current one.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // A message counts as an attempt to modify, too: the first account is cash, which the
        // account window answers with a refusal instead of an editor.
        EXPECT_EQ(opened || !prompt.texts().isEmpty(), c.modifies);
        w->hide();
    }
}

TEST_F(CashFormsTest, TypeWindowAddsAnIncomeType)
{
    // The caller's name in the session tells the window which types to list; with this value they
    // are the income types. It is cleared at the end so that it does not affect a later window.
    set.session().dlg.callerForm = "add1";
    kav::TF_Fylx w(set.session(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.grid->rowCount(), 1);
    onModal<kav::TF_Fylx_Sele>([](kav::TF_Fylx_Sele* e) {
        // This name is already in the list, so the save is refused and the editor stays open for
        // the second name.
        e->tname->setText("收入");
        e->btnOK->click();
        EXPECT_TRUE(e->isVisible());
        e->tname->setText("利息");
        e->btnOK->click();
    });
    w.btn_Add->click();
    EXPECT_EQ(prompt.texts(), QStringList { "类型已经存在，不能加入！" });
    EXPECT_EQ(w.grid->rowCount(), 2);
    set.session().dlg.callerForm.clear();
}

#ifdef KAV_SCREENSHOTS
// A picture of the cash journal for the screenshot tool (run under Xvfb to see real windows).
TEST_F(CashFormsTest, JournalScreenshot)
{
    const QString dir = kavtest::screenshotDir();
    kav::Db& db = set.db();
    // The opening amount stands in two places, the account and its opening journal entry. Both are
    // set to 5000 so that the pictures show figures that agree.
    db.exec("update qmv_yhzh set yh_zje=5000 where yh_name='现金'");
    db.exec("update qmv_xjyh set xj_je=5000,xj_ljje=5000 where xj_kmmc='现金' and xj_dlx='期初金额'");
    kav::TF_Xjyh w(set.session(), nullptr, &prompt);
    w.show();
    w.tabs->setCurrentIndex(0);
    onModal<kav::CashPaymentEditor>([](kav::CashPaymentEditor* e) {
        e->tfyje->setValue(1234.56);
        e->tnote->setText("办公用品");
        e->btnOK->click();
    });
    w.btn_Chuk->click();
    // The payment is approved, leaving 5000 - 1234.56 = 3765.44, while the transfer that follows
    // stays pending. That gives both pictures something to show.
    w.btn_Check->click();
    onModal<kav::TF_Xjyh_Zz>([](kav::TF_Xjyh_Zz* e) {
        e->comYhzh1->setCurrentIndex(e->comYhzh1->findText("工行帐号"));
        e->tfyje->setValue(2000);
        e->tnote->setText("存入银行");
        e->btnOK->click();
    });
    w.btn_Yhzz->click();
    w.resize(1200, 560);
    w.grab().save(dir + "/xjyh_pending.png");
    w.tabs->setCurrentIndex(1);
    w.grab().save(dir + "/xjyh_detail.png");
}
#endif

} // namespace
