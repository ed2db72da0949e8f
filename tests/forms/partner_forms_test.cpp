/*
 * Drives the customer and supplier windows through their own widgets and click handlers, then
 * checks both the grids and the rows left in the database. The tests work on the fixture's
 * database, session and scripted prompt, so what one window stores is what the next window or
 * query reads. A handler for a modal dialog is handed to onModal before the call that opens the
 * dialog, because that call does not return until the handler has closed it. Rows inserted by SQL
 * go in before a window is built, or are followed by a reload.
 */
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "forms_test.h"
#include "masterdata/partners/forms/area_picker.h"
#include "masterdata/partners/forms/ghsgl.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "masterdata/partners/forms/ghsgl_jm.h"
#include "masterdata/partners/forms/khgl.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "masterdata/partners/forms/khgl_type.h"
#include "masterdata/partners/forms/partner_search.h"
#include "masterdata/partners/forms/register_partner_forms.h"
#include "masterdata/partners/partner_list.h"
#include "qt_print.h"
#include "report/report.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Adds no set-up of its own, so the tests that open windows by registry name or from the main
// window call a register function first.
class PartnerFormsTest : public kavtest::FormsTest {
protected:
    // Results come back as text, so amounts are compared in written form, such as "1500".
    QString value(const QString& sql) { return set.db().value(sql); }
};

TEST_F(PartnerFormsTest, CustomerAddedThroughTheListIsFoundByItsShortCode)
{
    kav::TF_Khgl list(set.session(), nullptr, &prompt);
    list.show();
    // The database starts with one customer; the row counts further down build on that, 1 + 1 = 2
    // after the add.
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "kh_name"), "普通客户");
    EXPECT_EQ(list.grid->footerText("kh_name"), "1");
    EXPECT_FALSE(list.grid->isColumnShown("ck_name"));

    onModal<kav::TF_Khgl_Add>([](kav::TF_Khgl_Add* add) {
        EXPECT_EQ(add->windowTitle(), "增加客户");
        EXPECT_EQ(add->comType->currentText(), "零售客户");
        EXPECT_FALSE(add->comCk->isVisible());
        add->tname->setText("张三");
        add->tZone->setText("华东");
        add->tje->setValue(1500);
        // The salesmen are children of a heading item, so the tick goes on a child and not on the
        // top-level row. The modify dialog below must show the same tick again.
        QTreeWidgetItem* root = add->tvUser->topLevelItem(0);
        ASSERT_EQ(root->text(0), "选择业务员");
        ASSERT_GE(root->childCount(), 1);
        root->child(0)->setCheckState(0, Qt::Checked);
        add->btnOK->click();
    });
    list.btnAddClick();
    EXPECT_EQ(list.grid->rowCount(), 2);
    // Adding a customer leaves this mark in the session; the supplier test checks that its own add
    // leaves the slot empty.
    EXPECT_EQ(set.session().dlg.callerMode, "xs9");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_name='张三'"), "1500");

    // No short code was typed in the add dialog. It comes from the name: 张三 (Zhang San) gives ZS,
    // and the lower-case "zs" must still find it.
    list.tkey->setText("zs");
    list.btnQueryClick();
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "kh_name"), "张三");
    EXPECT_EQ(list.grid->text(0, "kh_jm"), "ZS");
    EXPECT_EQ(list.grid->text(0, "ktname"), "零售客户");
    // displayText gives the formatted cell: the stored 1500 appears with currency sign, thousands
    // comma and two decimals.
    EXPECT_EQ(list.grid->model()->displayText(0, list.grid->model()->columnOf("kh_lwje")), "￥1,500.00");

    // Modify on the found row: the amount box is open while only the opening row exists.
    onModal<kav::TF_Khgl_Modi>([](kav::TF_Khgl_Modi* modi) {
        EXPECT_EQ(modi->windowTitle(), "修改客户");
        EXPECT_EQ(modi->tname->text(), "张三");
        EXPECT_TRUE(modi->tje->isEnabled());
        EXPECT_EQ(modi->tvUser->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
        modi->tje->setValue(1200);
        modi->btnOK->click();
    });
    list.btnModiClick();
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_name='张三'"), "1200");
    // The new amount must reach the balance table as well as the customer row, so both go from
    // 1500 to 1200.
    EXPECT_EQ(value("select k_ljje from qmv_ysyfk where k_type='kh'"), "1200");

    // Showing everything drops the search for "zs", which brings the first customer back.
    list.btnAllClick();
    EXPECT_EQ(list.grid->rowCount(), 2);
}

TEST_F(PartnerFormsTest, CustomerListOpensFromTheMainWindow)
{
    kav::registerForms();
    set.session().login = { "100001", "admin", "100001", "qmv.mdb", "默认帐套" };
    kav::TF_MainForm main(set.session(), &prompt);
    main.show();
    main.FormActivate();
    // The checks sit inside the handler and would be skipped silently if the button opened
    // nothing; this flag turns that case into a failure.
    bool ran = false;
    onModal<kav::TF_Khgl>([this, &ran](kav::TF_Khgl* list) {
        EXPECT_EQ(list->windowTitle(), "客户信息");
        // Registered from within the list's handler, since the add dialog opens on top of the list
        // while that one is still running.
        onModal<kav::TF_Khgl_Add>([](kav::TF_Khgl_Add* add) {
            add->tname->setText("李四商贸");
            add->btnOK->click();
        });
        list->btnAddClick();
        // Initials of the name just added: Li Si Shang Mao gives lssm.
        list->tkey->setText("lssm");
        list->btnQueryClick();
        EXPECT_EQ(list->grid->rowCount(), 1);
        EXPECT_EQ(list->grid->currentText("kh_name"), "李四商贸");
        // KAV_SHOT names a file for a picture of the screen (a check by eye under Xvfb).
        const QString shot = qEnvironmentVariable("KAV_SHOT");
        if (!shot.isEmpty()) {
            // Lets pending paint events run first, so the picture shows the list as it now stands.
            QApplication::processEvents();
            QApplication::primaryScreen()->grabWindow(0).save(shot);
        }
        ran = true;
        // Closes the list, which lets the click on the main window's button return.
        list->btnExit->click();
    });
    main.moduleButton("btn_Menu6_Btn3")->click();
    EXPECT_TRUE(ran);
    main.hide();
}

TEST_F(PartnerFormsTest, SearchDialogJmDialogAndTypeChoice)
{
    kav::TF_Khgl list(set.session(), nullptr, &prompt);
    list.show();
    set.db().exec(
        "insert into qmv_khxx (kh_sn,kh_name,kt_sn,kt_name,z_name) values ('100002','甲','1001','一级','华东')");
    // The row was inserted behind the window's back, so the list has to be read again before the
    // search.
    list.btnAllClick();
    onModal<kav::TF_Khgl_Search>([](kav::TF_Khgl_Search* d) {
        d->comType->setCurrentText("一级");
        d->btnOK->click();
    });
    list.btnSearchClick();
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "kh_name"), "甲");

    onModal<kav::TF_Ghsgl_Jm>([](kav::TF_Ghsgl_Jm* d) {
        EXPECT_EQ(d->lName->text(), "甲");
        // The spaces and lower case are deliberate: the code must be stored trimmed and in
        // capitals, " jia " becoming "JIA".
        d->tjm->setText(" jia ");
        d->btnSave->click();
    });
    list.actJmClick();
    EXPECT_EQ(value("select kh_jm from qmv_khxx where kh_sn='100002'"), "JIA");
    EXPECT_TRUE(set.session().dlg.seleSn.isEmpty());

    // In the modify dialog of a retail customer a chosen type is not applied.
    onModal<kav::TF_Khgl_Modi>([this](kav::TF_Khgl_Modi* modi) {
        onModal<kav::TF_Khgl_Type>([](kav::TF_Khgl_Type* t) {
            t->grid->setCurrentRow(3);
            t->btnOKClick();
        });
        modi->btnTypeClick();
        EXPECT_EQ(modi->comType->currentText(), "零售客户");
        modi->reject();
    });
    // The customer must exist before the dialog is built with its code. Type 1000 is the retail
    // type, the case in which the choice is ignored.
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn) values ('100003','乙','1000')");
    kav::TF_Khgl_Modi modi(set.session(), "100003", nullptr, &prompt);
    modi.exec();
}

// The key box searches on F2 (and the button) only: Enter runs no search.
TEST_F(PartnerFormsTest, EnterInTheKeyBoxRunsNoSearch)
{
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn) values ('100002','AB','AB','1000')");
    kav::TF_Khgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 2);
    list.tkey->setFocus();
    // Real key events are sent instead of setText, so the box sees what an operator's typing would
    // cause. Removing the X leaves "AB", which matches one of the two customers.
    QTest::keyClicks(list.tkey, "ABX");
    QTest::keyClick(list.tkey, Qt::Key_Backspace);
    QTest::keyClick(list.tkey, Qt::Key_Return);
    EXPECT_EQ(list.grid->rowCount(), 2);
    QTest::keyClick(list.tkey, Qt::Key_F2);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "kh_name"), "AB");
}

// With no customer listed the short-code command opens nothing: there is
// no row its statement could name.
TEST_F(PartnerFormsTest, ShortCodeCommandNeedsAListedCustomer)
{
    kav::TF_Khgl list(set.session(), nullptr, &prompt);
    list.show();
    list.tkey->setText("nobody");
    list.btnQueryClick();
    ASSERT_EQ(list.grid->rowCount(), 0);
    bool opened = false;
    // If the command did open a dialog, its event loop would fire this timer, which notes the
    // dialog and closes it so the test cannot hang. Otherwise processEvents below fires it while
    // the captured flag is still in scope.
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            d->reject();
        }
    });
    list.actJmClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

// Two customer types may come to share a name (the rename checks none): the
// modify dialog shows a customer's own type, found by its code, and saving
// leaves the customer in it.
TEST_F(PartnerFormsTest, TypeOfAModifiedCustomerIsFoundByItsCode)
{
    // Types 1001 and 1003 now both read 一级, so a lookup by name could land on 1001. The code
    // behind the selected entry is what tells them apart.
    set.db().exec("update qmv_khtype set kt_name='一级' where kt_sn='1003'");
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,ck_sn,ck_name) values ('100002','丙','1003','-1','所有仓库')");
    kav::TF_Khgl_Modi modi(set.session(), "100002", nullptr, &prompt);
    modi.show();
    EXPECT_EQ(kav::currentComSn(modi.comType), "1003");
    EXPECT_EQ(modi.comType->currentText(), "一级");
    modi.btnOK->click();
    EXPECT_EQ(value("select kt_sn from qmv_khxx where kh_sn='100002'"), "1003");
}

// Two warehouses may share a name: the modify dialog shows the one the
// customer is bound to, and saving leaves the customer bound to it.
TEST_F(PartnerFormsTest, WarehouseOfAModifiedCustomerIsItsOwnWhenTwoShareAName)
{
    set.db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100002','东库'),('100003','东库')");
    // Both codes are tried because a lookup by name that takes the first match, or the last, would
    // still be right for one of them.
    for (const char* ck : { "100002", "100003" }) {
        // The same customer code is used in both passes, so the row of the previous pass has to go
        // first.
        set.db().exec("delete from qmv_khxx where kh_sn='100002'");
        set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,ck_sn,ck_name) values ('100002','丙','1001',?,'东库')",
            { QString::fromUtf8(ck) });
        kav::TF_Khgl_Modi modi(set.session(), "100002", nullptr, &prompt);
        modi.show();
        EXPECT_EQ(kav::currentComSn(modi.comCk), QString::fromUtf8(ck));
        modi.btnOK->click();
        EXPECT_EQ(value("select ck_sn from qmv_khxx where kh_sn='100002'"), QString::fromUtf8(ck));
    }
}

TEST_F(PartnerFormsTest, SupplierListAddsThroughTheAreaPicker)
{
    kav::registerPartnerForms();
    ASSERT_TRUE(kav::FormRegistry::instance().has("TF_Khgl"));
    // The registry returns a plain QDialog. This pointer owns the window, and the typed pointer
    // below is just a view of it.
    std::unique_ptr<QDialog> dlg(kav::FormRegistry::instance().create("TF_Ghsgl", set.session(), nullptr));
    auto* list = dynamic_cast<kav::TF_Ghsgl*>(dlg.get());
    ASSERT_NE(list, nullptr);
    list->show();
    onModal<kav::TF_Ghsgl_Add>([](kav::TF_Ghsgl_Add* add) {
        EXPECT_EQ(add->windowTitle(), "添加供货商");
        EXPECT_EQ(add->comType->currentText(), "");
        add->tname->setText("华联");
        add->btnZone->click();
        // setText does not emit textEdited, so the signal is sent by hand to make the picker
        // filter as it would on typing. One area is left, and confirming it replaces "dsdq" in the
        // box with the area's name.
        add->tZone->setText("dsdq");
        emit add->tZone->textEdited(add->tZone->text());
        ASSERT_EQ(add->zonePicker->grid->rowCount(), 1);
        add->zonePicker->btnOKClick();
        EXPECT_EQ(add->tZone->text(), "地市区域");
        add->btnOK->click();
    });
    list->btnAddClick();
    EXPECT_EQ(value("select z_name from qmv_ghsxx where ghs_name='华联'"), "地市区域");
    EXPECT_EQ(list->grid->rowCount(), 2);
    EXPECT_TRUE(set.session().dlg.callerMode.isEmpty()); // suppliers leave the sales windows' slot alone
}

TEST_F(PartnerFormsTest, TheDefaultAndDisabledColumnsShowTicks)
{
    // Has no where clause, so the supplier already there gets known flags. The inserted one has
    // the opposite flags, which tests both columns with 1 and with 0.
    set.db().exec("update qmv_ghsxx set ghs_default=1, ghs_forbid=0");
    set.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid,ck_sn) values "
                  "('100002','停用的供货商',0,1,'-1')");
    kav::TF_Ghsgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 2);
    const auto* m = list.grid->model();
    // Yes/no columns show a tick, not the stored number.
    EXPECT_EQ(m->displayText(0, m->columnOf("ghs_default")), "√");
    EXPECT_EQ(m->displayText(0, m->columnOf("ghs_forbid")), "");
    EXPECT_EQ(m->displayText(1, m->columnOf("ghs_default")), "");
    EXPECT_EQ(m->displayText(1, m->columnOf("ghs_forbid")), "√");
}

TEST_F(PartnerFormsTest, ListReportPrintsTheListedCustomers)
{
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,kh_lwje) values ('100002','张三','1000',1500)");
    // Set before printVariables is called, since the report is expected to print this name.
    set.session().settings.company.c_name = "星河商贸";
    kav::ScriptedPrompt p;
    kav::PartnerList logic(set.session(), p, kav::customerKind());
    const kav::SqlQuery q = logic.listQuery();
    // Both templates are fed the same customer rows. The supplier template is checked just for its
    // single page and the company name.
    for (const char* file : { "khgl.fr3", "ghsgl.fr3" }) {
        kav::Report rep;
        rep.loadFromFile(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + file);
        rep.applyVariables(logic.printVariables());
        rep.setDataSet(kav::Report::kLineDataSet, set.db().rows(q.sql, q.params));
        ASSERT_EQ(rep.prepare(), 1) << file;
        const QString page = rep.pageTexts(0).join('|');
        EXPECT_TRUE(page.contains("星河商贸")) << file;
        if (QString(file) == "khgl.fr3") {
            EXPECT_TRUE(page.contains("张三"));
            // The printed amount has no thousands comma, unlike the grid's ￥1,500.00.
            EXPECT_TRUE(page.contains("1500.00"));
        }
    }
}

// The pop-up menus of both lists in their order: the customer list has the
// short code after 禁用, the supplier list last.
TEST_F(PartnerFormsTest, TheListMenusStandInTheirOrder)
{
    kav::registerPartnerForms();
    const struct {
        const char* form;
        const char* items;
    } cases[] = {
        { "TF_Khgl", "增加(&S)|修改(&T)|删除(&U)|禁用(&V)|-|修改简码(&W)|-|查找(&X)|全部(&Y)|打印(&Z)" },
        { "TF_Ghsgl", "增加(&S)|修改(&T)|删除(&U)|禁用(&V)|-|查找(&X)|全部(&Y)|打印(&Z)|-|修改简码(&W)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<QDialog> dlg(kav::FormRegistry::instance().create(c.form, set.session(), nullptr));
        // Both lists derive from this class, so one loop can read either menu.
        auto* list = dynamic_cast<kav::PartnerListForm*>(dlg.get());
        ASSERT_NE(list, nullptr);
        QStringList items;
        // Flattens the menu into one string, with "-" for a separator, so that a moved entry, a
        // changed access key or a misplaced separator all show up in a single comparison.
        for (QAction* a : list->gridMenu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items.join('|'), QString::fromUtf8(c.items));
    }
}

} // namespace
