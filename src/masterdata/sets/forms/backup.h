#pragma once

#include "masterdata/sets/backup_restore.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace kav {

class ProgressTicker;

// "备份/恢复数据库": the backup settings of the logged-in account set, a
// backup on request, and the restore of the set from a backup file.
class TF_Backup : public ModalDialog {
    Q_OBJECT
public:
    TF_Backup(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTabWidget* pages = nullptr;
    // 备份数据
    QLineEdit* tPath = nullptr;
    QPushButton* btnPath = nullptr;
    QCheckBox* chkAuto = nullptr;
    QSpinBox* tsj = nullptr;
    QComboBox* comDays = nullptr;
    QCheckBox* chkExit = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* btnMsg = nullptr;
    QFrame* RzPanel_Msg = nullptr;
    // 恢复数据
    QLineEdit* tPath1 = nullptr;
    QPushButton* btnPath1 = nullptr;
    QProgressBar* progressBar1 = nullptr;

    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    // Where the folder chooser of 备份路径 and the file chooser of 恢复文件
    // open: the folder typed, else the set's backup folder (数据备份).
    QString backupChooserFolder();
    QString restoreChooserFolder();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    void escapeKey() override;

private:
    // The main window's automatic-backup timer, when this window was opened from it.
    QTimer* mainBackupTimer() const;

    BackupRestore logic_;
    ProgressTicker* ticker_ = nullptr;
    ProgressTicker* ticker1_ = nullptr;
};

} // namespace kav
