#include "account_set.h"
#include "test_server.h"
#include "app/login_form.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "app/skin.h"
#include "core/db/data_module.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/system_settings.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/forms/xtcs.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class MainFormTest : public ::testing::Test {
protected:
    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
    void loginAdmin()
    {
        acc.session().login = { "100001", "admin", "100001", acc.accountSetName(), QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
    }
};

TEST_F(MainFormTest, LoginWindowLogsTheOperatorIn)
{
    kav::TF_Login login(acc.session(), prompt);
    login.show();
    EXPECT_EQ(login.comZt->currentText(), QString::fromUtf8("默认帐套"));
    EXPECT_EQ(login.comAdmin->currentText(), "admin");
    EXPECT_EQ(login.lMsg->text(), QString::fromUtf8("初始密码为空"));
    login.tpwd2->setText("wrong");
    login.btnOK->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("用户密码不正确，请重新输入！"));
    EXPECT_TRUE(login.tpwd2->text().isEmpty());
    login.btnOK->click();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(acc.session().login.a_name, "admin");
}

// An account set that cannot be opened when the window shows does not leave
// the list of account sets dead: choosing another one lists its operators.
TEST_F(MainFormTest, AnAccountSetThatCannotBeOpenedLeavesTheListWorking)
{
    {
        kav::Db zt;
        zt.open(acc.path("data/codeinfo.dll"));
        zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) "
                "values ('100000',?,1,0,'qmv_100000.mdb')",
            { QString::fromUtf8("缺失帐套") });
    }
    kav::TF_Login login(acc.session(), prompt);
    EXPECT_THROW(login.FormActivate(), kav::DbError);
    ASSERT_EQ(login.comZt->count(), 2);
    EXPECT_EQ(login.comZt->currentText(), QString::fromUtf8("缺失帐套"));
    login.comZt->setCurrentIndex(1);
    EXPECT_EQ(login.comAdmin->currentText(), "admin");
}

// Once the password is accepted the confirm button stays off, also when a
// later step of the login fails; a wrong password leaves it on.
TEST_F(MainFormTest, TheConfirmButtonIsOffOnceThePasswordIsAccepted)
{
    kav::TF_Login login(acc.session(), prompt);
    login.show();
    acc.db().exec("drop table qmv_log"); // the login's log row cannot be written
    login.tpwd2->setText("wrong");
    login.btnOKClick();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("用户密码不正确，请重新输入！"));
    EXPECT_TRUE(login.btnOK->isEnabled());
    EXPECT_THROW(login.btnOKClick(), kav::DbError);
    EXPECT_FALSE(login.btnOK->isEnabled());
    EXPECT_TRUE(login.isVisible());
    login.hide();
}

// The window registry is one for the whole test program: a module is "not
// provided" only through a name nobody registers (the real windows are there
// once an earlier test registered them all, and would wait for the operator),
// and the test's own window goes again before its counter does.
TEST_F(MainFormTest, ModuleWithoutAWindowSaysSoAndKeptFormsAreReused)
{
    loginAdmin();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    kav::ModuleGate gate = *kav::findGate("btn_Menu3_Btn1");
    gate.form = "TF_Test_NotProvided";
    ASSERT_FALSE(kav::FormRegistry::instance().has(gate.form));
    main.openModule(gate);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("此功能尚未提供"));

    int created = 0;
    kav::registerForm("TF_Test_Kept", [&](const kav::FormContext& c) -> QDialog* {
        ++created;
        return new QDialog(c.parent);
    });
    struct Unregister {
        ~Unregister() { kav::FormRegistry::instance().remove("TF_Test_Kept"); }
    } unregister;
    gate.form = "TF_Test_Kept";
    auto openAndClose = [&] {
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->accept();
        });
        main.openModule(gate);
    };
    openAndClose();
    openAndClose();
    EXPECT_EQ(created, 1);
    gate.kept = false;
    openAndClose();
    openAndClose();
    EXPECT_EQ(created, 3);
}

TEST_F(MainFormTest, PurchaseOrdersSwitchTheFirstPanelsButtons)
{
    loginAdmin();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.show();
    main.FormActivate();
    EXPECT_EQ(main.panels->currentIndex(), 0);
    EXPECT_TRUE(main.moduleButton("btn_Menu1_Btn1")->isVisible());
    EXPECT_FALSE(main.moduleButton("btn_Menu1_Btn7")->isVisible());
    acc.db().exec("update qmv_xtcs set cs_cs007=1");
    kav::loadSystemSettings(acc.session());
    main.menuBtnClick(0);
    EXPECT_FALSE(main.moduleButton("btn_Menu1_Btn1")->isVisible());
    EXPECT_TRUE(main.moduleButton("btn_Menu1_Btn7")->isVisible());
    EXPECT_TRUE(main.moduleButton("btn_Menu1_Btn9")->isVisible());
    main.hide();
}

// A closed module window hands the focus straight back to the main window:
// its activation steps do not run again, so the caption keeps the company
// short name it was given at activation even after the settings window saved
// a new one, and settings another copy changed are not read.
TEST_F(MainFormTest, ClosingAModuleWindowRunsNoActivationStepAgain)
{
    kav::registerForms();
    loginAdmin();
    acc.db().exec("update qmv_company set c_jc=?", { QString::fromUtf8("旧简称") });
    kav::loadSystemSettings(acc.session());
    kav::TF_MainForm main(acc.session(), &prompt);
    main.show();
    main.FormActivate();
    const QString caption = main.windowTitle();
    EXPECT_TRUE(caption.contains(QString::fromUtf8("[旧简称]"))) << caption.toStdString();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<kav::TF_Xtcs*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->tjc->setText(QString::fromUtf8("华信电脑"));
        d->btnOKClick();
    });
    main.openModule(*kav::findGate("btn_Menu6_Btn5"));
    EXPECT_EQ(acc.db().value("select c_jc from qmv_company"), QString::fromUtf8("华信电脑"));
    EXPECT_EQ(main.windowTitle(), caption);
    acc.db().exec("update qmv_company set c_jc=?", { QString::fromUtf8("华信数码") });
    acc.db().exec("update qmv_xtcs set cs_cs007=1");
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    main.openModule(*kav::findGate("btn_Menu6_Btn5"));
    EXPECT_EQ(main.windowTitle(), caption);
    EXPECT_FALSE(acc.session().settings.cs_cs007());
    main.hide();
}

TEST_F(MainFormTest, ButtonsOfARoleWithoutRightsShowTheRefusals)
{
    acc.db().exec("insert into qmv_role (r_sn, r_name, cggl) values ('100002','店员','000')");
    acc.session().login = { "100002", "clerk", "100002", "qmv.mdb", QString::fromUtf8("默认帐套") };
    kav::loadSystemSettings(acc.session());
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    main.moduleButton("btn_Menu1_Btn1")->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
    main.moduleButton("btn_Menu6_Btn7")->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("只有系统管理员才能使用此功能！"));
    main.moduleButton("img_Menu1_Cangku")->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("您没有权限进行库存商品变动查询！\r\n\r\n或者没有可用的仓库。"));
}

TEST_F(MainFormTest, MissingSkinFallsBackToTheProgramsOwn)
{
    QDir(acc.dir()).mkpath("skinfiles");
    QFile f(acc.path("skinfiles/iMaginary.skinres"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("QPushButton { color: #123456; }");
    f.close();
    acc.db().exec("update qmv_skin set skin_name='Other'");
    EXPECT_TRUE(kav::changeSkin(acc.session(), "Other").endsWith("iMaginary.skinres"));
    EXPECT_EQ(acc.db().value("select skin_name from qmv_skin"), "iMaginary");
    EXPECT_TRUE(qApp->styleSheet().contains("#123456"));
    qApp->setStyleSheet(QString());
}

// The status bar's panes: the account set, the operator and the login time
// on the left, an empty pane taking the free width and an empty one at the
// right edge.
TEST_F(MainFormTest, TheStatusBarHasItsFivePanes)
{
    loginAdmin();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.resize(1000, 600);
    main.show();
    main.FormActivate();
    QApplication::processEvents();
    QList<QLabel*> panes;
    for (const char* name : { "RzStatusPane_Rj", "RzStatusPane_Admin", "RzStatusPane_LoginTime",
             "RzStatusPane_Others", "RzStatusPane_Btns" }) {
        auto* pane = main.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_TRUE(pane->isVisible()) << name;
        panes.append(pane);
    }
    for (int i = 1; i < panes.size(); ++i)
        EXPECT_GT(panes[i]->x(), panes[i - 1]->x()) << i;
    QLabel* others = panes[3];
    QLabel* btns = panes[4];
    EXPECT_TRUE(others->text().isEmpty());
    EXPECT_TRUE(btns->text().isEmpty());
    // The filling pane reaches the right-hand one, which ends at the bar's edge.
    const QWidget* bar = btns->parentWidget();
    EXPECT_GT(others->width(), bar->width() / 3);
    EXPECT_GE(btns->geometry().right(), bar->width() - 30);
    main.hide();
}

// An error in the steps after the first login is shown in lower case and
// the program goes on: panel 1 is already showing, the steps after the
// failing one do not run.
TEST_F(MainFormTest, AnErrorOfTheFirstActivationIsShownAndTheProgramGoesOn)
{
    loginAdmin();
    acc.db().exec("drop table qmv_company");
    kav::TF_MainForm main(acc.session(), &prompt);
    main.show();
    main.panels->setCurrentIndex(3);
    const QString caption = main.windowTitle();
    EXPECT_TRUE(main.firstActivation());
    ASSERT_FALSE(prompt.log.empty());
    EXPECT_EQ(prompt.log.back().kind, "warn");
    const QString shown = prompt.log.back().text;
    EXPECT_EQ(shown, shown.toLower());
    EXPECT_TRUE(shown.contains("qmv_company")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8("数据库格式不可识别")));
    EXPECT_EQ(main.panels->currentIndex(), 0);
    EXPECT_EQ(main.windowTitle(), caption);
    EXPECT_FALSE(main.TimerBackUp->isActive());
    main.hide();
}

// The automatic backup fires while 重新登录 stands on a set it refused (the
// connection to the set before is closed then): there is no set to copy,
// and the operator is not shown the engine's "database not open". Once a
// set is open again, the next firing backs it up.
TEST_F(MainFormTest, TheAutomaticBackupPassesOverTheTimeNoSetIsOpen)
{
    loginAdmin();
    QTemporaryDir folder;
    acc.db().exec("delete from qmv_backup");
    acc.db().exec("insert into qmv_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 1, 15, ?, 0)",
        { folder.path() });
    kav::loadSystemSettings(acc.session());
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    ASSERT_TRUE(main.TimerBackUp->isActive());
    EXPECT_THROW(acc.session().dm().connectDb("qmv_100009.mdb"), kav::DbError); // no such file
    ASSERT_FALSE(acc.db().isOpen());
    prompt.log.clear();
    EXPECT_NO_THROW(main.TimerBackUpTimer());
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList({ "*.DAT" }, QDir::Files).isEmpty());

    acc.session().dm().connectDb("qmv.mdb");
    EXPECT_NO_THROW(main.TimerBackUpTimer());
    EXPECT_EQ(QDir(folder.path()).entryList({ "*.DAT" }, QDir::Files).size(), 1) << prompt.last().toStdString();
}

// A further account set registered as `sn` named `name`, on the engine of
// the test (a file under data/, or a database of the test server), with
// the goods item `marker`, its backups into `folder` kept 15 days, and one
// backup of this program 40 days old there. Answers its location.
QString furtherSet(kavtest::AccountSet& acc, const QString& sn, const QString& name, const QString& marker,
    const QString& folder, QStringList& made)
{
    QString location;
    if (kavtest::onServer()) {
        location = kavtest::newServerAccountSet();
        made << location;
    } else {
        location = QStringLiteral("qmv_%1.mdb").arg(sn);
        const QString file = acc.path(QStringLiteral("data/") + location);
        kav::makeAccountSetFile(file);
        kav::DataModule dm(acc.dir());
        dm.conn().open(file);
        kav::upgradeDatabase(dm);
    }
    {
        kav::Db set;
        set.open(kavtest::onServer() ? location : acc.path(QStringLiteral("data/") + location));
        set.exec("insert into qmv_goods (g_sn, g_name) values (?, ?)", { marker, name + QString::fromUtf8("的商品") });
        set.exec("delete from qmv_backup");
        set.exec("insert into qmv_backup (back_auto, back_sj, back_days, back_path, back_exit) values (0, 12, 15, ?, 1)",
            { folder });
    }
    kav::Db zt;
    zt.open(acc.path("data/codeinfo.dll"));
    zt.exec("insert into qmv_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_dbname) values (?,?,1,0,?)",
        { sn, name, location });
    QFile old(QDir(folder).filePath(kav::BackupService::backupFileName(name, QDateTime(QDate(2024, 1, 2), QTime(9, 0, 0)))));
    EXPECT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    old.open(QIODevice::ReadWrite);
    old.setFileTime(QDateTime::currentDateTime().addDays(-40), QFileDevice::FileModificationTime);
    return location;
}

// The automatic backup while 重新登录 stands on another set than the one
// logged into: one chosen in its list and left, and one chosen and refused
// at 确定 (a column renamed in it: damage). Its timer, shortened, fires
// several times meanwhile: no copy goes into any set's backup folder, none
// is aged, nothing is said. Once logged into the other set, the backup
// copies that set under its own name into its own folder.
TEST_F(MainFormTest, TheAutomaticBackupWaitsWhileTheLoginWindowStandsOnAnotherSet)
{
    QTemporaryDir folders;
    const QString fa = folders.filePath("a"), fb = folders.filePath("b"), fc = folders.filePath("c");
    for (const QString& f : { fa, fb, fc })
        QDir().mkpath(f);
    QStringList made;
    struct Drop {
        QStringList& made;
        ~Drop()
        {
            for (const QString& l : made)
                kavtest::dropServerDatabase(l);
        }
    } drop { made };
    {
        kav::Db zt;
        zt.open(acc.path("data/codeinfo.dll"));
        zt.exec("update qmv_xtzt set zt_dbname=? where zt_dbname='qmv.mdb'", { acc.accountSetName() });
    }
    const QString second = furtherSet(acc, "100002", QString::fromUtf8("第二帐套"), "B1", fb, made);
    const QString damaged = furtherSet(acc, "100003", QString::fromUtf8("第三帐套"), "C1", fc, made);
    {
        kav::Db set;
        set.open(kavtest::onServer() ? damaged : acc.path(QStringLiteral("data/") + damaged));
        set.exec("alter table qmv_goods rename column g_name to g_namu");
    }
    loginAdmin();
    acc.db().exec("delete from qmv_backup");
    acc.db().exec("insert into qmv_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 1, 15, ?, 0)",
        { fa });
    QFile oldA(QDir(fa).filePath(kav::BackupService::backupFileName(QString::fromUtf8("默认帐套"),
        QDateTime(QDate(2024, 1, 2), QTime(9, 0, 0)))));
    ASSERT_TRUE(oldA.open(QIODevice::WriteOnly));
    oldA.close();
    oldA.open(QIODevice::ReadWrite);
    oldA.setFileTime(QDateTime::currentDateTime().addDays(-40), QFileDevice::FileModificationTime);
    oldA.close();
    kav::loadSystemSettings(acc.session());

    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    ASSERT_TRUE(main.TimerBackUp->isActive());
    main.TimerBackUp->setInterval(20);
    int firings = 0;
    QObject::connect(main.TimerBackUp, &QTimer::timeout, [&firings] { ++firings; });
    // Runs the event loop until the timer has fired `n` more times.
    auto fire = [&](int n) {
        QEventLoop loop;
        const int until = firings + n;
        const auto c = QObject::connect(main.TimerBackUp, &QTimer::timeout, [&] {
            if (firings >= until)
                loop.quit();
        });
        loop.exec();
        QObject::disconnect(c);
    };
    auto files = [](const QString& f) { return QDir(f).entryList({ "*.DAT" }, QDir::Files, QDir::Name); };
    const QStringList beforeA = files(fa), beforeB = files(fb), beforeC = files(fc);
    ASSERT_EQ(beforeA.size(), 1);
    ASSERT_EQ(beforeB.size(), 1);
    ASSERT_EQ(beforeC.size(), 1);

    // In the window: `chosen` picked in the list, then `then` (the window is
    // left open by it, or closed).
    auto relogin = [&](const QString& chosen, const std::function<void(kav::TF_Login&)>& then) {
        QTimer::singleShot(0, [&] {
            auto* login = main.findChild<kav::TF_Login*>();
            ASSERT_NE(login, nullptr);
            login->comZt->setCurrentIndex(login->comZt->findData(chosen));
            ASSERT_EQ(login->comZt->currentData().toString(), chosen);
            fire(3);
            then(*login);
            if (login->isVisible())
                login->btnCancel->click();
        });
        main.btn_LoginClick();
    };

    prompt.log.clear();
    // Chosen and left.
    relogin(second, [](kav::TF_Login&) { });
    // Chosen and refused at 确定 as damaged; the window stays.
    QString refusal;
    relogin(damaged, [&](kav::TF_Login& login) {
        try {
            login.btnOKClick();
        } catch (const kav::DbError& e) {
            refusal = e.message();
        }
        EXPECT_TRUE(login.isVisible());
        fire(3);
    });
    EXPECT_TRUE(refusal.contains("qmv_goods")) << refusal.toStdString();
    EXPECT_EQ(acc.session().login.zt_name, QString::fromUtf8("默认帐套"));
    EXPECT_EQ(files(fa), beforeA);
    EXPECT_EQ(files(fb), beforeB);
    EXPECT_EQ(files(fc), beforeC);
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();

    // Logged into the second set: the backup copies it, under its name.
    relogin(second, [](kav::TF_Login& login) { login.btnOKClick(); });
    ASSERT_EQ(acc.session().login.zt_name, QString::fromUtf8("第二帐套"));
    fire(1);
    EXPECT_EQ(files(fa), beforeA);
    EXPECT_EQ(files(fc), beforeC);
    // Its own 40-day-old copy goes by its own 15 days.
    const QStringList copies = files(fb);
    ASSERT_EQ(copies.size(), 1) << copies.join(",").toStdString();
    EXPECT_TRUE(copies[0].startsWith(QString::fromUtf8("第二帐套"))) << copies[0].toStdString();
    EXPECT_NE(copies, beforeB);
    const QString readable = kavtest::readableBackup(QDir(fb).filePath(copies[0]));
    if (kavtest::onServer())
        made << readable;
    kav::Db copy;
    copy.open(readable);
    EXPECT_EQ(copy.value("select g_name from qmv_goods where g_sn='B1'"), QString::fromUtf8("第二帐套的商品"));
    copy.close();
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    main.TimerBackUp->stop();
}

// The exit question as the operator sees it: "是否要退出系统？" captioned
// "信息提醒" with the information icon and the buttons Yes and No.
TEST_F(MainFormTest, TheExitQuestionShowsItsCaptionIconAndButtons)
{
    loginAdmin();
    kav::TF_MainForm main(acc.session());
    main.show();
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(main.close());
    EXPECT_EQ(text, QString::fromUtf8("是否要退出系统？"));
    EXPECT_EQ(title, QString::fromUtf8("信息提醒"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(main.isVisible());
    main.hide();
}

// The window's background is the picture "bg", drawn from the top-left corner
// row by row in steps of its width and height until the window is covered:
// every pixel where no control sits is the picture's pixel at the same place
// within its tile, at any window size, under the program's skin. Once the
// exit is confirmed the picture is no longer drawn.
TEST_F(MainFormTest, TheBackgroundIsThePictureTiledFromTheTopLeft)
{
    QFile skin(QStringLiteral(KAV_SOURCE_DIR "/resources/program/skinfiles/iMaginary.skinres"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
    const QImage tile = QImage(QStringLiteral(":/app/bg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tile.isNull());
    loginAdmin();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.show();
    main.FormActivate();

    struct Count {
        int checked = 0, same = 0, right = 0, bottom = 0;
    };
    auto background = [&main] {
        const QImage shot = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.size(), main.size());
        return shot;
    };
    auto compare = [&](const QImage& shot) {
        Count c;
        const QWidget* central = main.centralWidget();
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3) {
                const QWidget* at = main.childAt(x, y);
                if (at && at != central && at != main.panels && at != main.panels->currentWidget())
                    continue;
                ++c.checked;
                if (shot.pixel(x, y) == tile.pixel(x % tile.width(), y % tile.height()))
                    ++c.same;
                c.right = std::max(c.right, x);
                c.bottom = std::max(c.bottom, y);
            }
        return c;
    };
    QList<QSize> sizes;
    for (const QSize want : { QSize(1000, 700), QSize(873, 571) }) {
        main.resize(want);
        QApplication::processEvents();
        sizes << main.size();
        const Count c = compare(background());
        EXPECT_GT(c.checked, 5000) << main.width() << "x" << main.height();
        EXPECT_EQ(c.same, c.checked) << main.width() << "x" << main.height();
        // Up to the right edge and down to the status bar.
        EXPECT_GE(c.right, main.width() - 4);
        EXPECT_GE(c.bottom, main.statusBar()->y() - 4);
    }
    EXPECT_NE(sizes[0], sizes[1]);

    kav::TF_MainForm::mainClosing = "1";
    const Count closing = compare(background());
    EXPECT_GT(closing.checked, 5000);
    EXPECT_EQ(closing.same, 0);
    kav::TF_MainForm::mainClosing.clear();
    main.hide();
    qApp->setStyleSheet(QString());
}

TEST_F(MainFormTest, DecliningTheExitKeepsTheWindow)
{
    loginAdmin();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.show();
    prompt.no();
    EXPECT_FALSE(main.close());
    EXPECT_EQ(prompt.last(), QString::fromUtf8("是否要退出系统？"));
    EXPECT_EQ(acc.db().value("select count(*) from qmv_log"), "0");
    EXPECT_EQ(kav::TF_MainForm::mainClosing, "");
    prompt.yes();
    EXPECT_TRUE(main.close());
    EXPECT_EQ(kav::TF_MainForm::mainClosing, "1");
    kav::TF_MainForm::mainClosing.clear();
    EXPECT_EQ(acc.db().value("select log_note from qmv_log"), QString::fromUtf8("退出系统"));
}

} // namespace
