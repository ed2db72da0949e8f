#pragma once

#include "accounts/departments.h"
#include "widgets/modal_dialog.h"

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "部门管理": the department list. Opened from the main window, from the
// department list of the expense editors (callerForm "fyjsr_add" /
// "fyjsr_add1") and from the department pickers of the requisition and
// production windows ("bmly", "bmth", "scrk", "sctk"). Those openers refill
// their lists when `departmentsChanged` is emitted (after every save in the
// editor and on 确定) and read the department current at 确定 from
// chosenCode()/chosenName().
class TF_Dept : public ModalDialog {
    Q_OBJECT
public:
    TF_Dept(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch2 = nullptr;
    DataGrid* grid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnSearch2Click();
    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnOKClick();

    QString chosenCode() const { return chosenCode_; }
    QString chosenName() const { return chosenName_; }

signals:
    void departmentsChanged();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    void openEditor(const QString& mode);
    bool callerRefreshes() const;
    void markChanged();

    Departments logic_;
    QString chosenCode_;
    QString chosenName_;
};

// "部门信息": adds a department (openMode "add") or renames one ("modi").
class TF_Dept_Sele : public ModalDialog {
    Q_OBJECT
public:
    TF_Dept_Sele(Session& session, const QString& code, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLineEdit* tname = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void btnSaveClick();
    // The department added or renamed ("" before a save).
    QString savedCode() const { return savedCode_; }
    // Closed because another PC deleted or changed the department.
    bool reread() const { return reread_; }

protected:
    void FormActivate() override;
    void saveKey() override { btnSaveClick(); }

private:
    Departments logic_;
    QString code_;
    ShownRow shown_; // the department as the editor read it
    bool reread_ = false;
    QString savedCode_;
};

} // namespace kav
