/*
 * Lists the operators in a grid and edits them through modal dialogs, with a separate dialog for
 * changing one's own password. The list passes a row id to the modify dialog, which reads the
 * operator afresh when shown. Dialogs hand their input to the staff classes and close as accepted
 * only when these report success. The list then reloads its grid.
 */
#pragma once

#include "masterdata/forms/record_list_form.h"
#include "masterdata/staff/operators.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kav {

// "操作员设置": the operators, with search, add, modify, delete, copy and paste.
class TF_Admin : public RecordListForm {
    Q_OBJECT
public:
    TF_Admin(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch2 = nullptr;
    QMenu* gridMenu = nullptr;
    QAction* actCopy = nullptr;
    // Its enabled state is what marks copied_ as usable: copyClick turns it on, every FormActivate
    // turns it off, and pasteClick does nothing while it is off.
    QAction* actPaste = nullptr;

    void btnSearch2Click();
    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;
    void copyClick();
    void pasteClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void reopen();

    Operators ops_;
    OperatorCopy copied_;
};

// The fields both operator dialogs show.
class OperatorDialog : public ModalDialog {
    Q_OBJECT
public:
    OperatorDialog(Session& session, QWidget* parent, Prompt* prompt);

    QLineEdit* tname = nullptr;
    QComboBox* comRole = nullptr;
    QLineEdit* tpwd = nullptr;
    QLineEdit* tpwd1 = nullptr;
    QDoubleSpinBox* tzreoje = nullptr;
    // Still loaded and read back though never shown, so saving a modified operator passes on the
    // flag he already had.
    QCheckBox* chkPos = nullptr; // hidden
    QCheckBox* chkJy = nullptr; // the modify dialog only
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    virtual void btnOKClick() = 0;

protected:
    void saveKey() override { btnOKClick(); }
    // Must run before a role is selected, since the modify dialog finds the role by searching the
    // filled entries.
    void fillRoles();
    OperatorFields readFields() const;

    Operators ops_;
};

// "增加操作员".
class TF_Admin_Add : public OperatorDialog {
    Q_OBJECT
public:
    TF_Admin_Add(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    void btnOKClick() override;

protected:
    void FormActivate() override;
};

// "修改操作员": the operator with row id `id`.
class TF_Admin_Modi : public OperatorDialog {
    Q_OBJECT
public:
    TF_Admin_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 id);
    // Also closes, as rejected, when a failed save leaves ops_.reread() true; after other failures
    // the input stays open for correction.
    void btnOKClick() override;

protected:
    void FormActivate() override;

private:
    qint64 id_;
};

// "修改密码": the logged-in operator's own password.
class TF_PwdModi : public ModalDialog {
    Q_OBJECT
public:
    TF_PwdModi(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* lAdmin = nullptr;
    QLineEdit* tOldPwd = nullptr;
    QLineEdit* tnewpwd = nullptr;
    QLineEdit* tnewpwd2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
};

} // namespace kav
