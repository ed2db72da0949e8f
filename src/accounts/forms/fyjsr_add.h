#pragma once

#include "accounts/expenses.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

// The expense editor "费用信息" (TF_Fyjsr_Add) and the income editor "收入信息"
// (TF_Fyjsr_Add1). With openMode "fy_add" they add a pending entry, with
// "fy_modi" they change the pending entry they were given (the list's row
// `rowId`; 0: the entry of that number now); after a save
// openMode holds the entry's number and callerMode "ok". 打印(F4) saves and
// leaves the entry's id for the opener to preview its voucher.
class ExpenseEditor : public ModalDialog {
    Q_OBJECT
public:
    ExpenseEditor(Session& session, Expenses::Kind kind, const QString& number, QWidget* parent, Prompt* prompt,
        qint64 rowId = 0);

    QComboBox* comFy = nullptr;
    QToolButton* btnFylx = nullptr;
    QLineEdit* tfyje = nullptr; // shown "￥,0.00;-￥,0.00"
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tnote = nullptr;
    QDateEdit* dateCg = nullptr;
    QComboBox* comDept = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrin = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    void btnPrinClick();
    void btnFylxClick();
    // The id of the entry saved for printing (0 when none).
    qint64 printId() const { return printId_; }
    // The row of the entry saved (0 when none).
    qint64 savedId() const { return savedId_; }

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;

private:
    bool save();
    void fillTypes();
    void fillDepartments(const QString& choose);
    void comDeptChange();

    Expenses logic_;
    Expenses::Kind kind_;
    QString number_;
    qint64 rowId_ = 0;
    qint64 printId_ = 0;
    qint64 savedId_ = 0;
    // The entry as the editor read it; a change is saved only while it is so.
    ShownRow shown_;
};

class TF_Fyjsr_Add : public ExpenseEditor {
public:
    TF_Fyjsr_Add(Session& session, const QString& number = {}, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : ExpenseEditor(session, Expenses::Kind::Expense, number, parent, prompt)
    { }
};

class TF_Fyjsr_Add1 : public ExpenseEditor {
public:
    TF_Fyjsr_Add1(Session& session, const QString& number = {}, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : ExpenseEditor(session, Expenses::Kind::Income, number, parent, prompt)
    { }
};

} // namespace kav
