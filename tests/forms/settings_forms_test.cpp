#include "app/register_forms.h"
#include "core/password.h"
#include "forms_test.h"
#include "masterdata/sets/forms/view_log.h"
#include "masterdata/sets/forms/xtcs.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/role.h"
#include "screenshots.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class SettingsFormsTest : public kavtest::FormsTest {
protected:
    QString value(const QString& sql) { return set.db().value(sql); }
};

TEST_F(SettingsFormsTest, ARoleAddedThroughTheTreeLacksTheUntickedGroup)
{
    kav::TF_Role list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->footerText("r_sn"), "记录数：1");

    onModal<kav::TF_Role_Add>([](kav::TF_Role_Add* dlg) {
        EXPECT_TRUE(dlg->chkSele->isChecked());
        // The six groups, no daily-business one.
        ASSERT_EQ(dlg->chkTree->topLevelItemCount(), 6);
        EXPECT_EQ(dlg->chkTree->topLevelItem(5)->text(0), "其它操作");
        QTreeWidgetItem* out = dlg->chkTree->topLevelItem(1);
        EXPECT_EQ(out->text(0), "出库管理");
        ASSERT_EQ(out->childCount(), 21);
        out->setCheckState(0, Qt::Unchecked); // the whole group
        dlg->tname->setText("收银员");
        dlg->btnOK->click();
    });
    list.btn_AddClick();
    EXPECT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(value("select xsgl from qmv_role where r_name='收银员'"), QString(21, QLatin1Char('0')));
    EXPECT_EQ(value("select cggl from qmv_role where r_name='收银员'"), QString(20, QLatin1Char('1')));
    EXPECT_EQ(value("select rcgl from qmv_role where r_name='收银员'"), "");

    // The administrator role does not open for modification.
    list.grid->setCurrentRow(0);
    list.btn_ModiClick();
    EXPECT_EQ(prompt.last(), "系统管理员不能修改！");
}

TEST_F(SettingsFormsTest, TheParametersWindowClampsTheDecimalsAndCouplesTheBindings)
{
    kav::TF_Xtcs form(set.session(), nullptr, &prompt);
    form.show();
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_FALSE(form.tname->text().isEmpty());
    auto* xsws = qobject_cast<QLineEdit*>(form.controls.value("cs_xsws"));
    auto* shtc = qobject_cast<QCheckBox*>(form.controls.value("cs_shtc"));
    auto* cgyh = qobject_cast<QCheckBox*>(form.controls.value("cs_cgyh"));
    auto* cgdj = qobject_cast<QComboBox*>(form.controls.value("cs_cgdj"));
    ASSERT_TRUE(xsws && shtc && cgyh && cgdj);
    EXPECT_EQ(cgdj->currentText(), "预设进价");
    EXPECT_FALSE(form.controls.value("cs_dbdj")->isVisible());

    shtc->click();
    EXPECT_TRUE(cgyh->isChecked());
    cgyh->click();
    EXPECT_FALSE(shtc->isChecked());

    xsws->setText("9");
    cgdj->setCurrentIndex(0);
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(xsws->text(), "8");
    EXPECT_EQ(value("select cs_xsws||'/'||cs_cgdj from qmv_xtcs"), "8/0");
    EXPECT_EQ(set.session().settings.amountDecimals, 8);
}

// The tax rate box takes more than six digits: the page tests no range.
TEST_F(SettingsFormsTest, TheTaxRateTakesAnyTypedValue)
{
    kav::TF_Xtcs form(set.session(), nullptr, &prompt);
    form.show();
    auto* hs = qobject_cast<QCheckBox*>(form.controls.value("cs_hs"));
    auto* tax = qobject_cast<QDoubleSpinBox*>(form.controls.value("cs_tax"));
    ASSERT_TRUE(hs && tax);
    if (!hs->isChecked())
        hs->click();
    tax->setFocus();
    tax->selectAll();
    QTest::keyClicks(tax, "12345679");
    QTest::keyClick(tax, Qt::Key_Backspace);
    QTest::keyClicks(tax, "8.5");
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(value("select cs_tax from qmv_xtcs"), "12345678.5");
}

// Records the window's page and company name at the moment it is told.
struct WatchingPrompt : kav::ScriptedPrompt {
    std::function<void()> onInfo;
    void info(const QString& text) override
    {
        if (onInfo)
            onInfo();
        ScriptedPrompt::info(text);
    }
};

TEST_F(SettingsFormsTest, RestoringTheDefaultsLoadsTheWholeWindowAgain)
{
    WatchingPrompt watching;
    kav::TF_Xtcs form(set.session(), nullptr, &watching);
    kav::ScriptedPrompt& prompt = watching;
    form.show();
    const QString stored = form.tname->text();
    auto* cgdj = qobject_cast<QComboBox*>(form.controls.value("cs_cgdj"));
    ASSERT_TRUE(cgdj);
    // Typed but never saved: the window shows the stored data again, the
    // company page as well as the parameters.
    form.tname->setText("未保存的公司名");
    form.tjc->setText("未保存");
    cgdj->setCurrentIndex(0);
    // The window is loaded again and on its parameters page before it says so.
    QString seen;
    watching.onInfo = [&] { seen = QString::number(form.pages->currentIndex()) + form.tname->text(); };
    prompt.yes();
    form.btnDefaultClick();
    EXPECT_EQ(seen, "1" + stored);
    EXPECT_EQ(form.tname->text(), stored);
    EXPECT_EQ(form.tjc->text(), value("select c_jc from qmv_company"));
    EXPECT_EQ(cgdj->currentText(), "预设进价");
    EXPECT_EQ(form.pages->currentIndex(), 1);
    EXPECT_EQ(prompt.last(), "默认系统设置已恢复！");
    EXPECT_EQ(value("select c_name from qmv_company"), stored);
}

TEST_F(SettingsFormsTest, ThePasswordWindowOfTheMainWindowChangesThePassword)
{
    kav::registerForms();
    for (const char* name : { "TF_PwdModi", "TF_Xtcs", "TF_Role", "TF_Admin", "TF_ViewLog" })
        EXPECT_TRUE(kav::FormRegistry::instance().has(name)) << name;
    auto pwd = std::make_unique<kav::TF_PwdModi>(set.session(), nullptr, &prompt);
    pwd->show();
    EXPECT_EQ(pwd->lAdmin->text(), "admin");
    pwd->tnewpwd->setText("abc");
    pwd->tnewpwd2->setText("abc");
    pwd->btnOKClick(); // the built-in operator starts without a password
    EXPECT_EQ(prompt.last(), "密码修改成功！");
    EXPECT_TRUE(kav::checkPassword("abc", value("select a_pwd from qmv_admin where a_sn='100001'")));
}

// The operators' key box searches on F2 (and the button) only: Enter runs no search.
TEST_F(SettingsFormsTest, EnterInTheOperatorKeyBoxRunsNoSearch)
{
    set.db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100002','zhang','100001',0,0)");
    kav::TF_Admin admin(set.session(), nullptr, &prompt);
    admin.show();
    ASSERT_EQ(admin.grid->rowCount(), 2);
    admin.tkey->setFocus();
    QTest::keyClicks(admin.tkey, "zhx");
    QTest::keyClick(admin.tkey, Qt::Key_Backspace);
    QTest::keyClick(admin.tkey, Qt::Key_Return);
    EXPECT_EQ(admin.grid->rowCount(), 2);
    QTest::keyClick(admin.tkey, Qt::Key_F2);
    ASSERT_EQ(admin.grid->rowCount(), 1);
    EXPECT_EQ(admin.grid->text(0, "a_name"), "zhang");
}

// The copy of an operator lasts while the window stays the active one or
// comes back from a dialog it opened modally; back from another window (a
// program switched to) the window is activated again and the copy is gone.
TEST_F(SettingsFormsTest, TheOperatorCopyEndsWhenTheWindowIsActivatedAgain)
{
    kav::TF_Admin admin(set.session(), nullptr, &prompt);
    admin.show();
    ASSERT_GE(admin.grid->rowCount(), 1);
    admin.copyClick();
    ASSERT_TRUE(admin.actPaste->isEnabled());

    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    {
        // A modal dialog opened from the window is on top while it is left.
        QDialog child(&admin);
        child.setWindowModality(Qt::ApplicationModal);
        child.show();
        QCoreApplication::sendEvent(&admin, &deactivate);
        child.hide();
        QCoreApplication::sendEvent(&admin, &activate);
    }
    EXPECT_TRUE(admin.actPaste->isEnabled());

    QCoreApplication::sendEvent(&admin, &deactivate);
    QCoreApplication::sendEvent(&admin, &activate);
    EXPECT_FALSE(admin.actPaste->isEnabled());
}

// The rounding-off amount takes six typed characters, whatever value they make.
TEST_F(SettingsFormsTest, TheRoundingOffAmountTakesSixTypedCharacters)
{
    kav::TF_Admin_Add add(set.session(), nullptr, &prompt);
    add.show();
    add.tname->setText("li");
    add.tzreoje->setFocus();
    add.tzreoje->selectAll();
    QTest::keyClicks(add.tzreoje, "12345");
    QTest::keyClick(add.tzreoje, Qt::Key_Backspace);
    QTest::keyClicks(add.tzreoje, "567"); // the seventh character is not taken
    add.btnOKClick();
    EXPECT_EQ(add.result(), QDialog::Accepted);
    EXPECT_EQ(value("select a_zreoje from qmv_admin where a_name='li'"), "123456");
}

// The boxes without a typing filter of their own take every character as it
// is typed: the role's and the operator's name, the operator's two
// passwords and the current password; the names are stored cleaned, a
// straight quote as the full-width one. The new password and its
// repetition swallow the characters that upset a search.
TEST_F(SettingsFormsTest, NameAndPasswordBoxesTakeTheQuoteTheNewPasswordSwallowsIt)
{
    const QString cleaned = QString::fromUtf8("O\u2018Neil");
    kav::TF_Role_Add role(set.session(), nullptr, &prompt);
    role.show();
    role.tname->setFocus();
    QTest::keyClicks(role.tname, "O'Neil");
    EXPECT_EQ(role.tname->text(), "O'Neil");
    role.btnOKClick();
    EXPECT_EQ(value("select count(*) from qmv_role where r_name='" + cleaned + "'"), "1");

    kav::TF_Admin_Add add(set.session(), nullptr, &prompt);
    add.show();
    for (QLineEdit* e : { add.tname, add.tpwd, add.tpwd1 }) {
        e->setFocus();
        QTest::keyClicks(e, "O'Neil");
        EXPECT_EQ(e->text(), "O'Neil");
    }
    add.btnOKClick();
    EXPECT_EQ(add.result(), QDialog::Accepted) << prompt.last().toStdString();
    EXPECT_TRUE(kav::checkPassword(cleaned, value("select a_pwd from qmv_admin where a_name='" + cleaned + "'")));

    kav::TF_PwdModi pwd(set.session(), nullptr, &prompt);
    pwd.show();
    const std::pair<QLineEdit*, const char*> boxes[]
        = { { pwd.tOldPwd, "O'Neil" }, { pwd.tnewpwd, "ONeil" }, { pwd.tnewpwd2, "ONeil" } };
    for (const auto& [box, kept] : boxes) {
        box->setFocus();
        QTest::keyClicks(box, "O'Neil");
        EXPECT_EQ(box->text(), kept);
    }
}

} // namespace

namespace {

#ifdef KAV_SCREENSHOTS
// Pictures of the settings windows for the screenshot tool (run
// under Xvfb to see real windows).
TEST_F(SettingsFormsTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    set.db().exec("insert into qmv_log (log_time,a_name,log_note) values (?,?,?)",
        { QDate::currentDate().toString("yyyy-MM-dd") + " 09:30:00", "admin", "审核采购进货单CJ26031510001" });
    kav::TF_Xtcs xtcs(set.session(), nullptr, &prompt);
    xtcs.show();
    xtcs.pages->setCurrentIndex(1);
    QApplication::processEvents();
    xtcs.grab().save(dir + "/xtcs.png");
    kav::TF_Role_Add role(set.session(), nullptr, &prompt);
    role.show();
    QApplication::processEvents();
    role.grab().save(dir + "/role_add.png");
    kav::TF_Admin admin(set.session(), nullptr, &prompt);
    admin.show();
    QApplication::processEvents();
    admin.grab().save(dir + "/admin.png");
    kav::TF_ViewLog log(set.session(), nullptr, &prompt);
    log.show();
    QApplication::processEvents();
    log.grab().save(dir + "/view_log.png");
}
#endif

} // namespace
