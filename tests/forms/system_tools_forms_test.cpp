#include "forms_test.h"
#include "masterdata/sets/account_sets.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/forms/backup.h"
#include "masterdata/sets/forms/bqjl.h"
#include "masterdata/sets/forms/nzjs.h"
#include "masterdata/sets/year_end.h"
#include "masterdata/sets/forms/register_settings_forms.h"
#include "masterdata/sets/forms/xtwh.h"
#include "masterdata/sets/forms/ztgl.h"
#include "qt_print.h"
#include "screenshots.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

class SystemToolsFormsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.session().login.zt_dbname = "qmv.mdb";
        set.session().login.zt_name = "默认帐套";
    }
    QString value(const QString& sql) { return set.db().value(sql); }
};

TEST_F(SystemToolsFormsTest, AccountSetAddedThroughTheWindowIsListedWithItsFile)
{
    kav::TF_Ztgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "zt_name"), "默认帐套");
    EXPECT_EQ(list.grid->footerText("zt_sn"), "记录数:1");

    onModal<kav::TF_Ztgl_Add>([](kav::TF_Ztgl_Add* add) {
        EXPECT_EQ(add->windowTitle(), "建立新帐套");
        add->tname->setText("分店帐套");
        add->chkDefault->setChecked(true);
        add->chkForbid->setChecked(true); // one of the two at most
        EXPECT_FALSE(add->chkDefault->isChecked());
        add->chkDefault->setChecked(true);
        add->btnOK->click();
    });
    list.btn_AddClick();
    ASSERT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(list.grid->text(1, "zt_name"), "分店帐套");
    EXPECT_EQ(list.grid->text(1, "zt_dbname"), "qmv_100002.mdb");
    EXPECT_TRUE(QFileInfo::exists(set.path("data/qmv_100002.mdb")));

    // The built-in set's disabled flag stays out of reach.
    list.grid->setCurrentRow(0);
    onModal<kav::TF_Ztgl_Modi>([](kav::TF_Ztgl_Modi* modi) {
        EXPECT_EQ(modi->tname->text(), "默认帐套");
        EXPECT_FALSE(modi->chkForbid->isEnabled());
        modi->reject();
    });
    list.btn_ModiClick();

    // The logged-in set is restored in the backup window.
    list.btnRestoreClick();
    EXPECT_EQ(prompt.last(), kav::kZtRestoreCurrent);
    list.reject();
    EXPECT_FALSE(set.session().dm().connZt().isOpen());
    EXPECT_EQ(value("select count(*) from qmv_admin"), "1");
}

TEST_F(SystemToolsFormsTest, AServerLocationWithAPasswordIsRefusedAndNothingIsRegistered)
{
    kav::TF_Ztgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    onModal<kav::TF_Ztgl_Add>([this](kav::TF_Ztgl_Add* add) {
        ASSERT_NE(add->tserver, nullptr);
        EXPECT_TRUE(add->tserver->isVisible());
        add->tname->setText("总店帐套");
        add->tserver->setText("postgresql://kav:secret@127.0.0.1:5432/shop");
        add->btnOK->click();
        EXPECT_EQ(prompt.last(), kav::kZtServerLocationInvalid);
        // The window stays open with what was typed.
        EXPECT_TRUE(add->isVisible());
        EXPECT_EQ(add->tname->text(), "总店帐套");
        add->reject();
    });
    list.btn_AddClick();
    EXPECT_EQ(list.grid->rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(set.path("data/qmv_100002.mdb")));
}

TEST_F(SystemToolsFormsTest, BackupWindowStoresTheSettingsAndRestartsTheMainTimer)
{
    QWidget mainWindow;
    auto* timer = new QTimer(&mainWindow);
    timer->setObjectName("TimerBackUp");
    const QString folder = set.path("bk");
    QDir().mkpath(folder);

    kav::TF_Backup form(set.session(), &mainWindow, &prompt);
    form.show();
    // The window shows the stored row as it stands, not the program's defaults.
    EXPECT_EQ(form.tPath->text(), value("select back_path from qmv_backup"));
    EXPECT_FALSE(form.tsj->isEnabled());
    form.tPath->setText(folder);
    form.chkAuto->setChecked(true);
    EXPECT_TRUE(form.tsj->isEnabled());
    form.tsj->setValue(3);
    form.btnOK->click();
    EXPECT_EQ(prompt.last(), kav::kBackupDone);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10800000);
    EXPECT_EQ(QDir(folder).entryList({ "*.DAT" }).size(), 1);

    form.pages->setCurrentIndex(1);
    form.tPath1->setText(QDir(folder).filePath(QDir(folder).entryList({ "*.DAT" }).first()));
    form.btnOK->click();
    // Done, naming the safety copy of the replaced data beside the backup.
    EXPECT_TRUE(prompt.last().startsWith(kav::kRestoreDone)) << qPrintable(prompt.last());
    EXPECT_TRUE(prompt.last().contains(QDir::toNativeSeparators(folder)));
    EXPECT_EQ(QDir(folder).entryList({ "*.DAT" }).size(), 2);
    EXPECT_EQ(value("select back_sj from qmv_backup"), "3");
    form.reject();
}

// Unticked, 自动备份 leaves the main window's timer as it is: the window
// only ever starts it.
TEST_F(SystemToolsFormsTest, UntickedAutomaticBackupLeavesTheMainTimerRunning)
{
    QWidget mainWindow;
    auto* timer = new QTimer(&mainWindow);
    timer->setObjectName("TimerBackUp");
    timer->start(7200000);
    const QString folder = set.path("bk");
    QDir().mkpath(folder);
    kav::TF_Backup form(set.session(), &mainWindow, &prompt);
    form.show();
    form.tPath->setText(folder);
    form.chkAuto->setChecked(false);
    form.btnOK->click();
    EXPECT_EQ(prompt.last(), kav::kBackupDone);
    EXPECT_EQ(set.session().settings.backup.back_auto, "0");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 7200000);
    form.reject();
}

// The folder chooser of 备份路径, the file chooser of 恢复文件 and the
// choosers of the account-set list's backup and restore open in the set's
// backup folder while nothing is typed: 数据备份 beside the program on a set
// never configured, the stored folder once there is one.
TEST_F(SystemToolsFormsTest, TheBackupAndRestoreChoosersOpenInTheBackupFolder)
{
    const QString backups = QDir(set.path(QString::fromUtf8("数据备份"))).absolutePath();
    const QString bk = QDir(set.path("bk")).absolutePath();
    QDir().mkpath(backups);
    QDir().mkpath(bk);
    // Clicks `button` and answers the folder its file dialog opened in.
    auto opened = [](QAbstractButton* button) {
        QString dir;
        QTimer::singleShot(0, [&dir] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (fd) {
                dir = fd->directory().absolutePath();
                fd->reject();
            }
        });
        button->click();
        return dir;
    };
    for (const QString& stored : { QString(), bk }) {
        set.db().exec("delete from qmv_backup");
        if (!stored.isEmpty())
            set.db().exec("insert into qmv_backup (back_auto,back_exit,back_sj,back_days,back_path) "
                          "values (0,1,12,15,?)",
                { QDir::toNativeSeparators(stored) + QDir::separator() });
        const QString expected = stored.isEmpty() ? backups : stored;
        kav::TF_Backup form(set.session(), nullptr, &prompt);
        form.show();
        form.tPath->clear();
        EXPECT_EQ(form.backupChooserFolder(), expected);
        EXPECT_EQ(opened(form.btnPath), expected);
        form.pages->setCurrentIndex(1);
        EXPECT_EQ(form.restoreChooserFolder(), expected);
        EXPECT_EQ(opened(form.btnPath1), expected);
        form.reject();
        QString id;
        for (const kav::AccountSetRow& r : kav::AccountSets(set.session(), prompt).list())
            if (r.zt_dbname == QLatin1String("qmv.mdb"))
                id = r.id;
        ASSERT_FALSE(id.isEmpty());
        for (auto mode : { kav::ZtglFileForm::Mode::Backup, kav::ZtglFileForm::Mode::Restore }) {
            kav::ZtglFileForm file(set.session(), nullptr, &prompt, id, mode);
            file.show();
            EXPECT_EQ(file.chooserFolder(), expected);
            EXPECT_EQ(opened(file.btnPath), expected);
            file.reject();
        }
    }
}

// The message boxes are modal and the bar ticks on under them: a backup or
// restore that fails is told over an empty bar that has stopped, one that
// succeeds over a full bar.
TEST_F(SystemToolsFormsTest, AFailedBackupIsNeverToldOverAFullProgressBar)
{
    struct BarPrompt : kav::ScriptedPrompt {
        kav::TF_Backup* form = nullptr;
        QStringList seen; // text, the bar's value, whether it still ticks
        void note(const QString& text)
        {
            QProgressBar* bar = form->pages->currentIndex() == 0 ? form->progressBar : form->progressBar1;
            bool ticking = false;
            for (QTimer* t : form->findChildren<QTimer*>())
                ticking = ticking || (t->isActive() && t->interval() == 100);
            seen << QStringLiteral("%1 %2 %3").arg(text).arg(bar->value()).arg(ticking ? "ticking" : "still");
        }
        void info(const QString& text) override
        {
            note(text);
            ScriptedPrompt::info(text);
        }
        void warn(const QString& text) override
        {
            note(text);
            ScriptedPrompt::warn(text);
        }
    } told;
    kav::TF_Backup form(set.session(), nullptr, &told);
    told.form = &form;
    form.show();
    form.tPath->setText(set.path("missing"));
    form.btnOK->click();
    form.tPath->setText(set.path("bk"));
    QDir().mkpath(set.path("bk"));
    form.btnOK->click();
    form.pages->setCurrentIndex(1);
    form.tPath1->setText(set.path("bk/none.DAT"));
    form.btnOK->click();
    EXPECT_EQ(told.seen,
        (QStringList { kav::kBackupNoFolder + " 0 still", kav::kBackupDone + " 100 still",
            kav::kRestoreMissingFile + " 0 still" }));
    form.reject();
}

TEST_F(SystemToolsFormsTest, MaintenancePanelTipAndNotepad)
{
    kav::registerSettingsForms();
    for (const char* name :
        { "TF_Ztgl", "TF_Backup", "TF_Sjql", "TF_Nzjs", "TF_Xtwh", "TF_Mryt", "TF_Lxwm", "TF_Bqjl" })
        EXPECT_TRUE(kav::FormRegistry::instance().has(name)) << name;
    set.session().login.r_sn = "100002";
    kav::TF_Xtwh panel(set.session(), nullptr, &prompt);
    panel.buttons.value("btn_Menu6_BtnD")->click();
    EXPECT_EQ(prompt.last(), "只有系统管理员才能使用此功能！");

    kav::TF_Mryt tip(set.session(), nullptr, &prompt);
    tip.show();
    EXPECT_TRUE(tip.chkDisp->isChecked());
    const QString second = tip.lMsg->text();
    EXPECT_EQ(second, value("select mr_ts from qmv_mryt where id=2"));
    tip.btnPrevClick();
    EXPECT_EQ(tip.lMsg->text(), value("select mr_ts from qmv_mryt where id=1"));
    tip.chkDisp->setChecked(false);
    tip.btnExit->click();
    EXPECT_EQ(value("select t_mryt from qmv_txdisp"), "0");

    {
        kav::TF_Bqjl note(set.session(), nullptr, &prompt);
        note.show();
        QTest::keyClicks(note.bqNote, "abc abc");
        note.tword->setText("abc");
        note.btnFindClick();
        EXPECT_EQ(note.bqNote->textCursor().selectionStart(), 4);
        note.reject();
    }
    EXPECT_TRUE(value("select bq_txt from qmv_bqjl").contains("abc abc"));
    {
        kav::TF_Bqjl note(set.session(), nullptr, &prompt);
        note.show();
        EXPECT_EQ(note.bqNote->toPlainText(), "abc abc");
        note.reject(); // unchanged: nothing written
    }
    EXPECT_EQ(value("select count(*) from qmv_bqjl"), "1");
    // A memo of blanks is kept; only one without any character becomes "无内容".
    struct Case {
        const char* typed;
        bool empty;
    } cases[] = { { "  ", false }, { "", true } };
    for (const Case& c : cases) {
        kav::TF_Bqjl note(set.session(), nullptr, &prompt);
        note.show();
        note.bqNote->selectAll();
        QTest::keyClick(note.bqNote, Qt::Key_Delete);
        QTest::keyClicks(note.bqNote, c.typed);
        note.reject();
        EXPECT_EQ(value("select bq_txt from qmv_bqjl") == QStringLiteral("无内容"), c.empty) << c.typed;
    }
}

// "结算完成！" is shown over the list that already holds the new settlement.
// The share of a picture's pixels that are painted (not transparent).
double paintedShare(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    qsizetype painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
    return img.isNull() ? 0 : double(painted) / double(img.width() * img.height());
}

// The panel's five buttons each show a picture of their own above their
// caption, and the tip window its picture beside the tip.
TEST_F(SystemToolsFormsTest, TheMaintenanceButtonsAndTheTipShowTheirPictures)
{
    kav::TF_Xtwh panel(set.session(), nullptr, &prompt);
    panel.show();
    ASSERT_EQ(panel.buttons.size(), 5);
    QList<QImage> pictures;
    for (const QString name : { "btn_Menu6_Btn9", "btn_Menu6_BtnB", "btn_Menu6_BtnG", "btn_Menu6_BtnD",
             "btn_Menu6_BtnF" }) {
        SCOPED_TRACE(name.toStdString());
        QToolButton* b = panel.buttons.value(name);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const QImage picture = b->icon().pixmap(b->iconSize()).toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_GT(paintedShare(picture), 0.25);
        EXPECT_FALSE(pictures.contains(picture)) << "the same picture as another button";
        pictures << picture;
        // The picture and the caption both fit in the button as laid out.
        EXPECT_GE(b->width(), b->sizeHint().width());
        EXPECT_GE(b->height(), b->sizeHint().height());
    }

    kav::TF_Mryt tip(set.session(), nullptr, &prompt);
    tip.show();
    const auto* picture = tip.findChild<QLabel*>("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->size(), QSize(64, 64));
    EXPECT_EQ(picture->pixmap().size(), QSize(64, 64));
    EXPECT_GT(paintedShare(picture->pixmap().toImage()), 0.25);
    // Beside the tip, inside the window.
    const auto* group = tip.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_LE(picture->geometry().right(), group->geometry().left());
    EXPECT_TRUE(tip.rect().contains(picture->geometry()));
    EXPECT_FALSE(tip.lMsg->text().isEmpty());
    tip.btnExit->click();
}

#ifdef KAV_SCREENSHOTS
// The maintenance panel and the tip window with their pictures, skinned.
TEST_F(SystemToolsFormsTest, MaintenancePicturesScreenshots)
{
    const QString dir = kavtest::screenshotDir();
    kavtest::SkinApplied skin;
    kav::TF_Xtwh panel(set.session(), nullptr, &prompt);
    panel.show();
    QApplication::processEvents();
    panel.grab().save(dir + "/xtwh.png");
    kav::TF_Mryt tip(set.session(), nullptr, &prompt);
    tip.show();
    QApplication::processEvents();
    tip.grab().save(dir + "/mryt.png");
}
#endif

TEST_F(SystemToolsFormsTest, TheYearEndListShowsTheSettlementUnderItsMessage)
{
    set.db().exec("insert into qmv_lsxsd (gl_djh,ls_xsrq,ls_status) values ('XS24123110001','2024-12-31 18:00',1)");
    set.db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_sl) values ('XS24123110001','G1',3)");
    struct Watching : kav::ScriptedPrompt {
        std::function<int()> rows;
        int rowsAtDone = -1;
        void info(const QString& text) override
        {
            if (text == kav::kNzjsDone)
                rowsAtDone = rows();
            ScriptedPrompt::info(text);
        }
    } watching;
    kav::TF_Nzjs form(set.session(), nullptr, &watching);
    form.show();
    ASSERT_EQ(form.grid->rowCount(), 0);
    watching.rows = [&form] { return form.grid->rowCount(); };
    form.dateCg->setDate(QDate(2024, 12, 31));
    form.chkBackup->setChecked(false);
    form.btn_OKClick();
    EXPECT_EQ(watching.last(), kav::kNzjsDone);
    EXPECT_GT(watching.rowsAtDone, 0);
    EXPECT_TRUE(form.btn_OK->isEnabled());
}

// 确定结算 goes off once both questions are answered yes and on again at the
// end: a "no" leaves it on, a settlement that fails on the way leaves it off.
TEST_F(SystemToolsFormsTest, TheSettleButtonStaysOffAfterAFailedSettlement)
{
    set.db().exec("insert into qmv_lsxsd (gl_djh,ls_xsrq,ls_status) values ('XS24123110001','2024-12-31 18:00',1)");
    kav::TF_Nzjs form(set.session(), nullptr, &prompt);
    form.show();
    form.dateCg->setDate(QDate(2024, 12, 31));
    form.chkBackup->setChecked(false);
    prompt.no();
    form.btn_OKClick();
    EXPECT_TRUE(form.btn_OK->isEnabled());
    set.db().exec("create temp trigger nj_fails before insert on qmv_nj begin select raise(abort,'nj'); end");
    prompt.yes();
    EXPECT_ANY_THROW(form.btn_OKClick());
    EXPECT_FALSE(form.btn_OK->isEnabled());
    // Opened again, the window offers it again.
    form.hide();
    form.show();
    EXPECT_TRUE(form.btn_OK->isEnabled());
}

// The settlement list's export has no condition: an empty list is exported too.
TEST_F(SystemToolsFormsTest, EmptySettlementListIsExportedToo)
{
    kav::TF_Nzjs form(set.session(), nullptr, &prompt);
    form.show();
    ASSERT_EQ(form.grid->rowCount(), 0);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            fd->reject();
        }
    });
    form.btnExport->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
}

} // namespace
