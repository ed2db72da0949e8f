/*
 * Builds a two-tab window over the backup logic and runs the action of the tab in front when the
 * operator confirms. Showing the window loads the stored options into the first tab; confirming
 * there hands the values of the controls to the logic, while the second tab hands it the file to
 * restore from. Each tab has its own progress ticker, started before the work and reset when the
 * work yields nothing. Once settings are saved, the automatic-backup timer of an enclosing window
 * may be restarted from here.
 */
#include "masterdata/sets/forms/backup.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/forms/progress_ticker.h"
#include "widgets/column_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {

// logic_ takes prompt_ from the base, which is constructed first, because the prompt argument may
// be null. The values set below (1 hour, 7 days) only stand until FormActivate loads the stored
// options.
TF_Backup::TF_Backup(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    pages = new QTabWidget(this);

    auto* backupPage = new QWidget;
    // The folder is kept in the backup settings.
    tPath = new QLineEdit;
    holdColumn(tPath, { QStringLiteral("qmv_backup.back_path") });
    btnPath = button(QStringLiteral("..."), [this] {
        const QString dir
            = QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"), backupChooserFolder());
        // A cancelled chooser returns an empty string; the folder already typed then stays.
        if (!dir.isEmpty())
            tPath->setText(QDir::toNativeSeparators(dir));
    });
    chkAuto = new QCheckBox(QStringLiteral("自动备份"));
    tsj = new QSpinBox;
    tsj->setRange(1, 24);
    tsj->setValue(1);
    comDays = new QComboBox;
    comDays->addItems(BackupRestore::dayItems());
    comDays->setCurrentText(QStringLiteral("7"));
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"));
    progressBar = new QProgressBar;
    ticker_ = new ProgressTicker(progressBar, this);
    btnMsg = button(QStringLiteral("?"), [this] { RzPanel_Msg->show(); });
    RzPanel_Msg = new QFrame;
    RzPanel_Msg->setFrameShape(QFrame::StyledPanel);
    auto* msgLayout = new QVBoxLayout(RzPanel_Msg);
    auto* msg = new QLabel(QStringLiteral("自动备份的间隔时间从本次启动程序开始计算，"
                                          "重新启动程序后将重新开始计时。"));
    msg->setWordWrap(true);
    msgLayout->addWidget(msg);
    msgLayout->addLayout(buttonRow({ button(QStringLiteral("关闭(Esc)"), [this] { RzPanel_Msg->hide(); }) }));
    // Hidden explicitly, since Qt would otherwise show the panel together with the window.
    RzPanel_Msg->hide();
    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(tPath, 1);
    pathRow->addWidget(btnPath);
    auto* every = new QHBoxLayout;
    every->addWidget(chkAuto);
    every->addWidget(new QLabel(QStringLiteral("每隔")));
    every->addWidget(tsj);
    every->addWidget(new QLabel(QStringLiteral("小时备份一次")));
    every->addWidget(btnMsg);
    every->addStretch();
    auto* keep = new QHBoxLayout;
    keep->addWidget(new QLabel(QStringLiteral("保留最近：")));
    keep->addWidget(comDays);
    keep->addWidget(new QLabel(QStringLiteral("天的备份")));
    keep->addStretch();
    auto* bf = new QFormLayout(backupPage);
    bf->addRow(QStringLiteral("备份路径："), pathRow);
    bf->addRow(every);
    bf->addRow(keep);
    bf->addRow(chkExit);
    bf->addRow(QStringLiteral("备份进度："), progressBar);
    bf->addRow(RzPanel_Msg);
    pages->addTab(backupPage, QStringLiteral("备份数据"));

    auto* restorePage = new QWidget;
    tPath1 = new QLineEdit;
    btnPath1 = button(QStringLiteral("..."), [this] {
        const QString file
            = QFileDialog::getOpenFileName(this, QString(), restoreChooserFolder(), BackupRestore::restoreFileFilter());
        if (!file.isEmpty())
            tPath1->setText(QDir::toNativeSeparators(file));
    });
    progressBar1 = new QProgressBar;
    ticker1_ = new ProgressTicker(progressBar1, this);
    auto* path1Row = new QHBoxLayout;
    path1Row->addWidget(tPath1, 1);
    path1Row->addWidget(btnPath1);
    auto* rf = new QFormLayout(restorePage);
    rf->addRow(QStringLiteral("恢复文件："), path1Row);
    rf->addRow(QStringLiteral("恢复进度："), progressBar1);
    pages->addTab(restorePage, QStringLiteral("恢复数据"));
    // Each switch to the restore tab drops the file named before, so an earlier choice cannot be
    // restored by a mere return to the tab. Page 0 is left alone, which keeps options typed but
    // not yet saved.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1) {
            ticker1_->reset();
            tPath1->clear();
        }
    });

    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    resize(520, 320);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the folder and options typed and not yet saved.
void TF_Backup::FormActivate()
{
    pages->setCurrentIndex(0);
    ticker_->reset();
    const BackupOptions o = logic_.load();
    tPath->setText(o.path);
    chkAuto->setChecked(o.autoBackup);
    chkExit->setChecked(o.exitBackup);
    // The spin box clamps to its range of 1 to 24: stored hours of 0 show as 1, and 30 as 24.
    tsj->setValue(o.hours);
    // The list is not editable, so a text it lacks leaves the selection unchanged.
    comDays->setCurrentText(o.days);
    // Needed when automatic backup is off: if the box is already unticked, setChecked(false) sends
    // no toggled signal and tsj would stay enabled.
    tsj->setEnabled(o.autoBackup);
}

QString TF_Backup::backupChooserFolder()
{
    return BackupService(session_).chooserFolder(session_.login.zt_dbname, tPath->text());
}

QString TF_Backup::restoreChooserFolder()
{
    return BackupService(session_).chooserFolder(session_.login.zt_dbname, tPath1->text());
}

void TF_Backup::escapeKey()
{
    // isVisible is also false while the panel's tab is behind the other one, so Esc on the restore
    // tab closes the window even if the hint was left open.
    if (RzPanel_Msg->isVisible())
        RzPanel_Msg->hide();
    else
        reject();
}

// Walks up from the parent and looks only at the direct children of each ancestor, so the nearest
// match wins and a timer nested deeper is not taken. The caller does not own the result; null
// means no ancestor has such a timer.
QTimer* TF_Backup::mainBackupTimer() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* t = w->findChild<QTimer*>(QStringLiteral("TimerBackUp"), Qt::FindDirectChildrenOnly))
            return t;
    return nullptr;
}

void TF_Backup::btnOKClick()
{
    if (pages->currentIndex() == 1) {
        if (!tPath1->text().trimmed().isEmpty())
            ticker1_->start();
        // A BackupRestore is built on this prompt instead of using logic_, whose messages go
        // straight to prompt_. told is declared first because it must outlive the object that
        // refers to it.
        TickerPrompt told(*ticker1_, *prompt_);
        if (!BackupRestore(session_, told).restore(tPath1->text()))
            ticker1_->reset();
        return;
    }
    BackupOptions o;
    o.path = tPath->text();
    o.autoBackup = chkAuto->isChecked();
    o.exitBackup = chkExit->isChecked();
    o.hours = tsj->value();
    o.days = comDays->currentText();
    if (!o.path.trimmed().isEmpty())
        ticker_->start();
    TickerPrompt told(*ticker_, *prompt_);
    const BackupRestore::BackupResult res = BackupRestore(session_, told).backup(o, QDateTime::currentDateTime());
    // Saving and copying are judged apart: saved settings reach the timer even when no file was
    // written.
    if (res.saved) {
        // Ticked, automatic backup starts the main window's timer at once with
        // the new interval; unticked, the timer is left as it is.
        if (QTimer* t = mainBackupTimer()) {
            const int ms = BackupRestore::timerIntervalMs(o);
            // Starting a running timer begins its countdown anew, so confirming again delays the
            // next automatic backup by a full interval.
            if (ms > 0)
                t->start(ms);
        }
    }
    if (res.written.isEmpty())
        ticker_->reset();
}

} // namespace kav
