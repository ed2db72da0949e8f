/*
 * Tests the small dialogs that documents and staff upkeep open, by running them against an account
 * set with a scripted prompt. A test inserts its rows, sets the session fields the dialog reads,
 * builds and shows the dialog, works its widgets by setters, key events or direct handler calls,
 * and then compares widgets, the dialog result and the stored rows. Session state, above all
 * s().dlg and the settings, is how an opener tells a dialog what it is opened for, so it is filled
 * before construction. Answers to questions are likewise given to the prompt before the step that
 * asks.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/ckxlh.h"
#include "docui/djbz.h"
#include "docui/djbz_add.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date.h"
#include "docui/modi_date_ly.h"
#include "docui/prin_sele.h"
#include "docui/user2.h"
#include "masterdata/staff/forms/staff_dialogs.h"
#include "masterdata/staff/forms/user.h"
#include "posting/approval/date_change.h"
#include "stock/bsby_doc.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// gtest builds a new fixture object for every test, so the account set and the prompt's log start
// anew. The dialogs are locals of the test bodies and are destroyed before these members, whose
// references and pointers they were given.
class DocumentDialogsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Positional initialisation: the order of the values must follow the member order of the
        // login structure. The first value, 100001, is also the code of the built-in staff member
        // the tests below rely on.
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        // The second warehouse lets tests switch away from the main one, 100001, and tell the two
        // apart in the combos.
        db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','二号仓')");
    }
    // Results come back as text, which is why counts are compared with strings such as "2" and
    // several columns are joined with '/' in the SQL to be checked at once.
    QString value(const char* sql, const kav::Params& p = {}) { return db().value(QLatin1String(sql), p); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
};

TEST_F(DocumentDialogsFormTest, ModiDateProposesTheNewDaysNumberAndTheOpenerMovesTheDocument)
{
    db().exec("insert into qmv_kcdbd (gl_djh,db_dbrq,db_note) values ('DB23010510001','2023-01-05 08:00','旧')");
    db().exec("insert into qmv_dbsp (gl_djh,g_sn) values ('DB23010510001','G1'),('DB23010510001','G2')");
    // Takes number 10001 for 10 February by a line row alone, without a document row, so the
    // proposal of 10002 below shows that lines are looked at too.
    db().exec("insert into qmv_dbsp (gl_djh,g_sn) values ('DB23021010001','G9')");

    // Emptied first, so that the "1" found after F5 must come from this dialog.
    s().dlg.dlgFlag.clear();
    kav::TF_ModiDate dlg(s(), nullptr, &prompt);
    dlg.setDocument(QStringLiteral("DB23010510001"), QStringLiteral("2023-01-05 08:00"), QStringLiteral("旧"));
    dlg.show();
    dlg.dateCg->setDate(QDate(2023, 2, 10));
    // The number is the prefix, the day as yymmdd and a running number: DB + 230210 + 10002, since
    // 10001 is taken on that day.
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("DB23021010002"));
    // Back on its own day the document gets its own number again, not the next free one, which
    // would be 10002.
    dlg.dateCg->setDate(QDate(2023, 1, 5));
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("DB23010510001"));
    // A day after today, refused after another day was picked: the picker
    // and the number label both go back to the document's own.
    dlg.dateCg->setDate(QDate(2023, 2, 10));
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("DB23021010002"));
    // The answer has to be waiting before setDate, because the question about a later day is asked
    // while the date change is being handled. The day is counted from today, so the case holds
    // whenever the test runs.
    prompt.no();
    dlg.dateCg->setDate(QDate::currentDate().addDays(3));
    EXPECT_EQ(dlg.dateCg->date(), QDate(2023, 1, 5));
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("DB23010510001"));
    // The refusal put the picker back to 5 January, so the wanted day is chosen again before
    // saving.
    dlg.dateCg->setDate(QDate(2023, 2, 10));
    dlg.tnote->setText(QStringLiteral("改期"));
    QTest::keyClick(&dlg, Qt::Key_F5);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Stops here if the dialog did not report a save, since the move below takes its number, day
    // and note from it.
    ASSERT_EQ(s().dlg.dlgFlag, QStringLiteral("1"));

    // The dialog collects the choice; the stock document itself is moved by this call, made here
    // in the opener's place.
    const QString moved
        = kav::moveStockDocument(s(), QStringLiteral("DB23010510001"), dlg.number(), dlg.day(), dlg.note());
    EXPECT_EQ(moved, QStringLiteral("DB23021010002"));
    EXPECT_EQ(value("select gl_djh||'/'||db_note from qmv_kcdbd"), QStringLiteral("DB23021010002/改期"));
    // The stored value carries a time after the day, so the comparison ends at the blank that
    // follows the date.
    EXPECT_TRUE(value("select db_dbrq from qmv_kcdbd").startsWith(QLatin1String("2023-02-10 ")));
    // Both lines must follow the document: two under the new number and none left under the old
    // one. The G9 row keeps 10001 and does not disturb the count.
    EXPECT_EQ(value("select count(*) from qmv_dbsp where gl_djh='DB23021010002'"), QStringLiteral("2"));
    EXPECT_EQ(value("select count(*) from qmv_dbsp where gl_djh='DB23010510001'"), QStringLiteral("0"));
}

TEST_F(DocumentDialogsFormTest, ModiDateLyMovesARequisitionWithItsLines)
{
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_note) values "
              "('LY23010510001','100001','100001','100001','2023-01-05 09:15','领料')");
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_zsl) values ('LY23010510001','G1',2),('LY23010510001','G2',1)");
    // The stock lies in the warehouse the requisition is moved to, 5 of each goods against 2 and 1
    // on the lines, so there is enough there for both.
    db().exec("insert into qmv_kcsp (ck_sn,g_sn,kc_sl) values ('100002','G1',5),('100002','G2',5)");

    // Unlike the dialog of the test above, this one is given just the number, fills its boxes from
    // the stored document and writes the move itself on saving.
    kav::TF_ModiDateLy dlg(s(), nullptr, &prompt, QStringLiteral("LY23010510001"));
    dlg.show();
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("LY23010510001"));
    EXPECT_EQ(dlg.comCk2->currentText(), QStringLiteral("主仓库"));
    EXPECT_EQ(dlg.comDept->currentText(), QStringLiteral("默认部门"));
    EXPECT_EQ(dlg.comUser->currentText(), QStringLiteral("默认员工"));
    EXPECT_EQ(dlg.tnote->text(), QStringLiteral("领料"));
    dlg.comCk2->setCurrentIndex(dlg.comCk2->findText(QStringLiteral("二号仓")));
    dlg.dateCg->setDate(QDate(2023, 1, 20));
    // No requisition exists on 20 January, so the running number starts at 10001.
    EXPECT_EQ(dlg.gldjh->text(), QStringLiteral("LY23012010001"));
    dlg.btnSaveClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.savedNumber(), QStringLiteral("LY23012010001"));
    EXPECT_EQ(value("select gl_djh||'/'||ck_sn from qmv_bmlyd"), QStringLiteral("LY23012010001/100002"));
    EXPECT_TRUE(value("select ly_rq from qmv_bmlyd").startsWith(QLatin1String("2023-01-20 ")));
    EXPECT_EQ(value("select count(*) from qmv_bmlysp where gl_djh='LY23012010001'"), QStringLiteral("2"));
    // An empty log means that the whole move went through without a message or a question.
    EXPECT_TRUE(prompt.log.empty());
}

// A handler of the document who is no longer listed (not flagged for
// sales) leaves the handler box without a choice: the save keeps the
// document's own handler.
TEST_F(DocumentDialogsFormTest, ModiDateLyKeepsAHandlerNoLongerListed)
{
    // u_jy is 0, so this handler is not disabled; the 0 in u_xs is what keeps him out of the box.
    db().exec("insert into qmv_user (u_sn,u_name,u_jy,u_xs,ck_sn) values ('100009','老王',0,0,'-1')");
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_note) values "
              "('LY23010510001','100001','100001','100009','2023-01-05 09:15','')");
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_zsl) values ('LY23010510001','G1',1)");
    db().exec("insert into qmv_kcsp (ck_sn,g_sn,kc_sl) values ('100001','G1',5)");
    kav::TF_ModiDateLy dlg(s(), nullptr, &prompt, QStringLiteral("LY23010510001"));
    dlg.show();
    EXPECT_EQ(dlg.comUser->currentIndex(), -1);
    dlg.btnSaveClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(value("select u_sn from qmv_bmlyd"), QStringLiteral("100009"));
}

TEST_F(DocumentDialogsFormTest, StaffAddAndRenameCarryThrough)
{
    kav::TF_User_Add add(s(), nullptr, &prompt);
    add.show();
    EXPECT_TRUE(add.cbCg->isChecked());
    EXPECT_FALSE(add.tzdlr->isEnabled());
    // isVisible() is true just for a widget that is really on screen, so this check and those like
    // it need the dialog shown first.
    EXPECT_FALSE(add.comCk->isVisible()); // warehouse scope off
    add.tname->setText(QStringLiteral("张三"));
    add.ttc->setValue(3.5);
    add.btnOKClick();
    ASSERT_EQ(add.result(), QDialog::Accepted);
    // A typed rate is stored as it stands, also above 100 %.
    {
        kav::TF_User_Add big(s(), nullptr, &prompt);
        big.show();
        QTest::keyClicks(big.tname, "B");
        // Selecting the old text first makes the typed digits replace it instead of being added to
        // it.
        big.ttc->selectAll();
        QTest::keyClicks(big.ttc, "150.25");
        big.btnOKClick();
        ASSERT_EQ(big.result(), QDialog::Accepted);
        EXPECT_EQ(value("select u_tc from qmv_user where u_name='B'"), QStringLiteral("150.25"));
        // Takes the extra member away again, so the rest of the test has the built-in member and
        // 张三 to deal with.
        db().exec("delete from qmv_user where u_name='B'");
    }
    // The new code is the next one after the built-in 100001. It can still be read from the dialog
    // after it has closed.
    EXPECT_EQ(add.addedCode(), QStringLiteral("100002"));
    // With the warehouse scope off, a new member is stored with -1 and 所有仓库, that is, for all
    // warehouses.
    EXPECT_EQ(value("select u_name||'/'||ck_sn||'/'||ck_name from qmv_user where u_sn='100002'"),
        QStringLiteral("张三/-1/所有仓库"));

    // Documents and customers hold the staff name itself, not the code, so a rename has to rewrite
    // them. The customer field is a list with a comma after each name: of "张三,默认员工," just the
    // first entry may change.
    db().exec("insert into qmv_goodslist (gl_djh,u_name) values ('XS1','张三')");
    db().exec("update qmv_khxx set kh_uname='张三,默认员工,'");
    // The dialog is opened by the row's id, which is not the staff code in u_sn.
    const qint64 id = value("select id from qmv_user where u_sn='100002'").toLongLong();
    kav::TF_User_Modi modi(s(), nullptr, &prompt, id);
    modi.show();
    EXPECT_EQ(modi.tname->text(), QStringLiteral("张三"));
    EXPECT_DOUBLE_EQ(modi.ttc->value(), 3.5);
    // A name already held by another member is refused and the dialog stays open, so the same
    // dialog can go on with a free name below.
    modi.tname->setText(QStringLiteral("默认员工"));
    modi.btnOKClick();
    EXPECT_EQ(prompt.last(), QStringLiteral("员工姓名不能重复！"));
    EXPECT_TRUE(modi.isVisible());
    modi.tname->setText(QStringLiteral("张小三"));
    modi.btnOKClick();
    EXPECT_EQ(modi.result(), QDialog::Accepted);
    EXPECT_EQ(value("select u_name from qmv_goodslist where gl_djh='XS1'"), QStringLiteral("张小三"));
    EXPECT_EQ(value("select kh_uname from qmv_khxx"), QStringLiteral("张小三,默认员工,"));
}

// The staff list after 修改 is not opened anew: it stays on the member
// modified (reached by the keys, no click), so the 禁用 and 删除 that follow
// act on that member and not on the built-in 默认员工 of the first row.
TEST_F(DocumentDialogsFormTest, TheStaffListStaysOnTheMemberModified)
{
    db().exec("insert into qmv_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn) values "
              "('100002','张三',1,1,1,0,'-1'),('100003','李四',1,1,1,0,'-1')");
    kav::TF_User list(s(), nullptr, &prompt);
    list.show();
    QApplication::processEvents();
    ASSERT_EQ(list.grid->rowCount(), 3);
    // Two steps down from the first row reach the third, 李四. Moving by keys changes the current
    // row without any click handler running.
    QTest::keyClick(list.grid->view(), Qt::Key_Down);
    QTest::keyClick(list.grid->view(), Qt::Key_Down);
    ASSERT_EQ(list.grid->currentText("u_name"), QStringLiteral("李四"));
    // The click below opens a modal dialog and returns only once that is closed. The timer
    // therefore has to be set beforehand: it fires inside the modal dialog's event loop, fills in
    // the duty and presses OK.
    QTimer::singleShot(0, [] {
        auto* modi = qobject_cast<kav::TF_User_Modi*>(QApplication::activeModalWidget());
        ASSERT_NE(modi, nullptr);
        QTest::keyClicks(modi->tduty, QStringLiteral("cg"));
        modi->btnOKClick();
    });
    list.btn_Modi->click();
    EXPECT_EQ(value("select u_duty from qmv_user where u_sn='100003'"), QStringLiteral("cg"));
    // The list must show the new duty and still stand on 李四, because the next two actions take
    // their member from the current row.
    EXPECT_EQ(list.grid->currentText("u_name"), QStringLiteral("李四"));
    EXPECT_EQ(list.grid->currentText("u_duty"), QStringLiteral("cg"));
    list.actForbid->setChecked(true);
    list.actForbidClick();
    // Joining the codes of all disabled members proves both that 100003 was disabled and that
    // nobody else was.
    EXPECT_EQ(value("select group_concat(u_sn) from qmv_user where u_jy=1"), QStringLiteral("100003"));
    prompt.clear();
    // The confirmation is asked during the click, so the yes is given before it.
    prompt.yes();
    list.btn_Dele->click();
    EXPECT_EQ(prompt.last(), QStringLiteral("您确定要删除当前员工吗！"));
    // The inner query sorts the rows so that the joined text has a fixed order; 100003 alone is
    // missing from it.
    EXPECT_EQ(value("select group_concat(u_sn) from (select u_sn from qmv_user order by u_sn)"),
        QStringLiteral("100001,100002"));
}

TEST_F(DocumentDialogsFormTest, BuiltInStaffKeepsItsWarehouseScope)
{
    // cs_shtc set to "1" turns the warehouse scope on and makes the box visible. For the built-in
    // member it is shown but locked at all warehouses.
    s().settings.values.insert(QStringLiteral("cs_shtc"), QStringLiteral("1"));
    kav::TF_User_Modi modi(s(), nullptr, &prompt, value("select id from qmv_user where u_sn='100001'").toLongLong());
    modi.show();
    EXPECT_TRUE(modi.comCk->isVisible());
    EXPECT_FALSE(modi.comCk->isEnabled());
    EXPECT_EQ(modi.comCk->currentText(), QStringLiteral("所有仓库"));
}

TEST_F(DocumentDialogsFormTest, StaffScopeNotOfferedToTheOperatorIsKept)
{
    s().settings.values.insert(QStringLiteral("cs_shtc"), QStringLiteral("1"));
    s().settings.values.insert(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
    // Only warehouse 100002 names the operator 100009, while the member edited is bound to 100001.
    // The box therefore cannot offer the member's own warehouse and stands at no choice.
    db().exec("update qmv_ckxx set ck_asn='100009,' where ck_sn='100002'");
    db().exec("insert into qmv_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn,ck_name) values "
              "('100002','Li',1,1,1,0,'100001','主仓库')");
    s().login = { QStringLiteral("100009"), QStringLiteral("clerk"), QStringLiteral("100002"), {}, {} };
    kav::TF_User_Modi modi(s(), nullptr, &prompt, value("select id from qmv_user where u_sn='100002'").toLongLong());
    modi.show();
    EXPECT_EQ(modi.comCk->currentIndex(), -1);
    // Changes a field that has nothing to do with the warehouse. The save must then keep both the
    // stored code and the name of the warehouse instead of writing the empty choice over them.
    QTest::keyClicks(modi.tduty, "x");
    modi.btnOKClick();
    ASSERT_EQ(modi.result(), QDialog::Accepted);
    EXPECT_EQ(value("select u_duty||'/'||ck_sn||'/'||ck_name from qmv_user where u_sn='100002'"),
        QStringLiteral("x/100001/主仓库"));
}

TEST_F(DocumentDialogsFormTest, HandlerPickerRefillsTheOpenersCombo)
{
    db().exec("insert into qmv_user (u_sn,u_name,u_cg,u_xs,u_kc,u_jy,ck_sn) values "
              "('100002','采购员',1,0,0,0,'-1'),('100003','销售员',0,1,0,0,'-1')");
    QWidget opener;
    auto* comUser = new QComboBox(&opener);
    // The opener is a plain widget without a comUser member, so the dialog has to find the combo
    // by this object name.
    comUser->setObjectName(QStringLiteral("comUser"));
    s().dlg.callerForm = QStringLiteral("jh");
    kav::TF_User2 dlg(s(), &opener, &prompt);
    dlg.show();
    // The grid lists all three members whatever their flags; the choice by purchase or sales is
    // made when the opener's combo is refilled.
    EXPECT_EQ(dlg.grid->rowCount(), 3);
    dlg.tKey->setText(QStringLiteral("采购"));
    QTest::keyClick(dlg.tKey, '\''); // refused
    EXPECT_EQ(dlg.tKey->text(), QStringLiteral("采购"));
    ASSERT_EQ(dlg.grid->rowCount(), 1);
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // With the caller "jh", the combo gets the members flagged in u_cg. 销售员 has 0 there and is
    // left out, although the grid had listed him.
    EXPECT_EQ(comUser->count(), 2); // 默认员工, 采购员
    EXPECT_EQ(comUser->currentText(), QStringLiteral("采购员"));

    // Nobody found: OK refills the opener's list and selects nobody.
    comUser->clear();
    // Starts the combo with a single entry, so a count of 2 afterwards proves that it was refilled
    // and not just left alone.
    comUser->addItem(QStringLiteral("采购员"));
    kav::TF_User2 none(s(), &opener, &prompt);
    none.show();
    none.tKey->setText(QStringLiteral("无此人"));
    ASSERT_EQ(none.grid->rowCount(), 0);
    none.btnOKClick();
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(comUser->count(), 2);
    EXPECT_EQ(comUser->currentIndex(), -1);
}

TEST_F(DocumentDialogsFormTest, RemarkDialogWritesTheChosenPresetIntoTheNote)
{
    db().exec("insert into qmv_djbz (dj_sn,dj_name) values ('100001','送货上门'),('100002','自提')");
    QWidget opener;
    auto* tnote = new QLineEdit(&opener);
    tnote->setObjectName(QStringLiteral("tnote"));
    s().dlg.callerForm = QStringLiteral("xs");
    kav::TF_Djbz dlg(s(), &opener, &prompt);
    dlg.show();
    // Rows count from 0, so row 1 is the second preset, 自提.
    dlg.gridPresets->setCurrentRow(1);
    dlg.btnOKClick();
    EXPECT_EQ(tnote->text(), QStringLiteral("自提"));
    // Other openers get nothing written.
    s().dlg.callerForm = QStringLiteral("spdd");
    kav::TF_Djbz other(s(), &opener, &prompt);
    other.show();
    other.btnOKClick();
    // The dialog still reports a choice, the first preset, though no row was picked here; what
    // depends on the caller is the writing into tnote.
    EXPECT_EQ(other.chosenText(), QStringLiteral("送货上门"));
    EXPECT_EQ(tnote->text(), QStringLiteral("自提"));
}

// The remark history numbers its rows beside them and draws the header of
// the current cell's column bold in red; the preset list does neither.
TEST_F(DocumentDialogsFormTest, RemarkHistoryNumbersItsRowsAndMarksTheCurrentColumn)
{
    db().exec("insert into qmv_jhd (gl_djh,j_note) values ('CJ1','送货上门'),('CJ2','自提')");
    kav::TF_Djbz dlg(s(), nullptr, &prompt);
    dlg.show();
    // Brings the history page to the front; the row header of a grid on a hidden page would not
    // count as visible.
    dlg.tabs->setCurrentIndex(1);
    QTableView* view = dlg.gridHistory->view();
    EXPECT_TRUE(view->verticalHeader()->isVisible());
    // Section 1 is the second row, shown as "2": the numbers start at 1.
    EXPECT_EQ(view->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    ASSERT_TRUE(view->currentIndex().isValid());
    const QString marked = view->horizontalHeader()->styleSheet();
    EXPECT_TRUE(marked.contains(QLatin1String("color: red")) && marked.contains(QLatin1String("bold")))
        << marked.toStdString();
    QTableView* presets = dlg.gridPresets->view();
    EXPECT_FALSE(presets->verticalHeader()->isVisible());
    EXPECT_TRUE(presets->horizontalHeader()->styleSheet().isEmpty());
}

// Enter is no key of the shared document dialogs: it neither chooses the
// row of a list nor moves the focus to the next box.
TEST_F(DocumentDialogsFormTest, EnterIsNoKeyOfTheSharedDialogs)
{
    db().exec("insert into qmv_djbz (dj_sn,dj_name) values ('100001','送货上门')");
    {
        kav::TF_User2 dlg(s(), nullptr, &prompt);
        dlg.show();
        dlg.activateWindow();
        ASSERT_GT(dlg.grid->rowCount(), 0);
        dlg.grid->view()->setFocus();
        QTest::keyClick(dlg.grid->view(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        // 0 is also the code of a rejected dialog, so the visibility check before it is what shows
        // that Enter did not close the dialog.
        EXPECT_EQ(dlg.result(), 0);
        dlg.tKey->setFocus();
        QTest::keyClick(dlg.tKey, Qt::Key_Return);
        // focusWidget() gives the dialog's own focus child, which does not depend on the test
        // window being the active one.
        EXPECT_EQ(dlg.focusWidget(), dlg.tKey);
    }
    {
        kav::TF_Djbz dlg(s(), nullptr, &prompt);
        dlg.show();
        dlg.activateWindow();
        dlg.gridPresets->view()->setFocus();
        QTest::keyClick(dlg.gridPresets->view(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.chosenText(), QString());
    }
    {
        kav::TF_Djbz_Add dlg(s(), nullptr, &prompt, QStringLiteral("1"));
        dlg.show();
        dlg.activateWindow();
        dlg.tname->setFocus();
        QTest::keyClick(dlg.tname, Qt::Key_Return);
        EXPECT_EQ(dlg.focusWidget(), dlg.tname);
        EXPECT_TRUE(dlg.isVisible());
    }
    {
        kav::TF_ModiDate dlg(s(), nullptr, &prompt);
        dlg.setDocument(QStringLiteral("BS23010510001"), QStringLiteral("2023-01-05 09:00"), QString());
        dlg.show();
        dlg.activateWindow();
        dlg.tnote->setFocus();
        QTest::keyClick(dlg.tnote, Qt::Key_Return);
        EXPECT_EQ(dlg.focusWidget(), dlg.tnote);
        EXPECT_TRUE(dlg.isVisible());
    }
}

TEST_F(DocumentDialogsFormTest, TemplateChoiceStaysAfterEsc)
{
    s().dlg.prinSeleKind = QStringLiteral("spxs");
    kav::TF_PrinSele sales(s(), nullptr, &prompt);
    sales.show();
    EXPECT_TRUE(sales.rb[0]->isChecked());
    // A click on a template goes into the settings at once, so closing with Esc does not take the
    // choice back.
    sales.rb[1]->click();
    QTest::keyClick(&sales, Qt::Key_Escape);
    EXPECT_EQ(s().settings.reportFiles.spxs, QStringLiteral("spxs4.fr3"));

    s().dlg.prinSeleKind = QStringLiteral("cgjh");
    kav::TF_PrinSele purchase(s(), nullptr, &prompt);
    purchase.show();
    // The same dialog serves several kinds of document: for "cgjh" the third button stays hidden
    // and the captions are those of that kind.
    EXPECT_FALSE(purchase.rb[2]->isVisible());
    EXPECT_EQ(purchase.rb[1]->text(), QStringLiteral("采购进货单(无进价)"));
}

TEST_F(DocumentDialogsFormTest, SerialViewShowsTheGoodsAndItsSerials)
{
    db().exec("insert into qmv_goods (g_sn,g_name,gg_name,color_name) values ('G1','硬盘','1T','黑')");
    // The dialog has no parameters for its content: the goods code and the serials, one per line,
    // reach it through these two session fields.
    s().dlg.seleSn = QStringLiteral("G1");
    s().dlg.callerMode = QStringLiteral("SN001\r\nSN002");
    kav::TF_Ckxlh dlg(s(), nullptr, &prompt);
    dlg.show();
    EXPECT_EQ(dlg.lName->text() + "/" + dlg.lGg->text() + "/" + dlg.lColor->text(), QStringLiteral("硬盘/1T/黑"));
    EXPECT_TRUE(dlg.mXlh->toPlainText().contains(QLatin1String("SN002")));
}

// The kit picker's two hints and its number of kits: one at each opening,
// with two decimals, nine characters at most.
TEST_F(DocumentDialogsFormTest, TheKitPickerShowsItsHintsAndItsKitsBox)
{
    kav::TF_Spxs_Clsele d(s());
    d.show();
    // The hints are not members of the dialog, so the texts of all labels at any depth are
    // gathered and searched.
    QStringList texts;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("单击商品即可选中")));
    EXPECT_TRUE(texts.contains(QStringLiteral("双击确定选择")));
    EXPECT_EQ(d.tsl->text(), QStringLiteral("1.00"));
    // Typed, it takes nine characters and shows as "0.00" once left; the
    // number read is the one typed.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(d.tsl, &in);
    d.tsl->selectAll();
    // Eleven digits are typed and the last two, "01", are dropped.
    QTest::keyClicks(d.tsl, "12345678901");
    EXPECT_EQ(kav::numberBoxText(d.tsl), QStringLiteral("123456789"));
    d.tsl->selectAll();
    QTest::keyClicks(d.tsl, "2.4");
    // Backspace leaves "2." and the 5 then makes "2.5". After the focus is gone the box shows
    // 2.50, while numberBoxText still gives the typed 2.5.
    QTest::keyClick(d.tsl, Qt::Key_Backspace);
    QTest::keyClicks(d.tsl, "5");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d.tsl, &out);
    EXPECT_EQ(d.tsl->text(), QStringLiteral("2.50"));
    EXPECT_EQ(kav::numberBoxText(d.tsl), QStringLiteral("2.5"));
}

// The goods picker titles its lists "查询商品列表" and its staged rows "所选商品".
TEST_F(DocumentDialogsFormTest, ThePickerTitlesItsTwoGroups)
{
    // Opened for the loss document kind; the two titles are looked for among the label texts as
    // above.
    kav::DocPickerDialog d(s(), kav::lossKind(), QStringLiteral("x"), nullptr, &prompt);
    QStringList texts;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("查询商品列表")));
    EXPECT_TRUE(texts.contains(QStringLiteral("所选商品")));
}

} // namespace
