#pragma once

#include "masterdata/sets/account_sets.h"
#include "widgets/modal_dialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kav {

class DataGrid;
class ProgressTicker;

// "帐套管理": the account-set registry.
class TF_Ztgl : public ModalDialog {
    Q_OBJECT
public:
    TF_Ztgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Ztgl() override;

    DataGrid* grid = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QToolButton* btn_Backup = nullptr; // 备份恢复, with its two items
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Exit = nullptr;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnBackupClick(); // 备份帐套数据到文件(&Y)
    void btnRestoreClick(); // 从帐套备份文件恢复数据(&Z)
    void openData();

protected:
    void FormActivate() override;
    void done(int r) override;

private:
    QString currentId() const;

    AccountSets logic_;
    bool registryOpened_ = false;
};

// "建立新帐套" and "修改帐套": one dialog, with or without a registry row.
class ZtglEditForm : public ModalDialog {
    Q_OBJECT
public:
    ZtglEditForm(Session& session, QWidget* parent, Prompt* prompt, const QString& id);

    QLineEdit* tname = nullptr;
    QLineEdit* tnote = nullptr;
    // New sets only: the location of an existing server database; empty for a file.
    QLineEdit* tserver = nullptr;
    QRadioButton* chkDefault = nullptr;
    QRadioButton* chkForbid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void saveValue();

protected:
    void FormActivate() override;
    void saveKey() override { saveValue(); }

private:
    AccountSets logic_;
    QString id_;
    ShownRow shown_; // the set as the dialog read it
};

class TF_Ztgl_Add : public ZtglEditForm {
public:
    TF_Ztgl_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : ZtglEditForm(session, parent, prompt, QString())
    { }
};

class TF_Ztgl_Modi : public ZtglEditForm {
public:
    TF_Ztgl_Modi(Session& session, QWidget* parent, Prompt* prompt, const QString& id)
        : ZtglEditForm(session, parent, prompt, id)
    { }
};

// "帐套数据备份到文件" and "从备份文件恢复帐套数据": one dialog in two modes.
class ZtglFileForm : public ModalDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };
    ZtglFileForm(Session& session, QWidget* parent, Prompt* prompt, const QString& id, Mode mode);

    QLabel* lInfo = nullptr;
    QLineEdit* tPath = nullptr;
    QPushButton* btnPath = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    void btnPathClick();
    // Where the chooser opens: the folder typed, else the set's backup folder.
    QString chooserFolder();

protected:
    void saveKey() override { btnOKClick(); }

private:
    AccountSets logic_;
    QString id_;
    Mode mode_;
    ProgressTicker* ticker_ = nullptr;
};

class TF_Ztgl_BackUp : public ZtglFileForm {
public:
    TF_Ztgl_BackUp(Session& session, QWidget* parent, Prompt* prompt, const QString& id)
        : ZtglFileForm(session, parent, prompt, id, Mode::Backup)
    { }
};

class TF_Ztgl_Restore : public ZtglFileForm {
public:
    TF_Ztgl_Restore(Session& session, QWidget* parent, Prompt* prompt, const QString& id)
        : ZtglFileForm(session, parent, prompt, id, Mode::Restore)
    { }
};

} // namespace kav
