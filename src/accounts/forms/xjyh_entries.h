#pragma once

#include "accounts/cash_entries.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace kav {

// The payment editors of the journal: "出款" (TF_Xjyh_Ck) and "进款"
// (TF_Xjyh_Jk). With openMode "add" they save a new pending entry and leave
// its number in openMode; with "modi" they change the pending row they were
// given and leave openMode empty. 打印(F4) previews the voucher of what the
// editor shows, saved or not.
class CashPaymentEditor : public ModalDialog {
    Q_OBJECT
public:
    CashPaymentEditor(
        Session& session, CashEntries::Direction direction, qint64 rowId, QWidget* parent, Prompt* prompt);

    QComboBox* comYhzh = nullptr;
    QDoubleSpinBox* tfyje = nullptr;
    QComboBox* comUser = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrin = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    void btnPrinClick();
    // The row saved (0 when none).
    qint64 savedId() const { return savedId_; }

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;

private:
    CashEntries::Payment typed() const;

    CashEntries logic_;
    CashEntries::Direction direction_;
    qint64 rowId_;
    qint64 savedId_ = 0;
    // The row as the editor read it; a change is saved only while it is so.
    ShownRow shown_;
};

class TF_Xjyh_Ck : public CashPaymentEditor {
public:
    TF_Xjyh_Ck(Session& session, qint64 rowId = -1, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : CashPaymentEditor(session, CashEntries::Direction::Out, rowId, parent, prompt)
    { }
};

class TF_Xjyh_Jk : public CashPaymentEditor {
public:
    TF_Xjyh_Jk(Session& session, qint64 rowId = -1, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : CashPaymentEditor(session, CashEntries::Direction::In, rowId, parent, prompt)
    { }
};

// "转账": a transfer between two accounts, saved pending under one number.
class TF_Xjyh_Zz : public ModalDialog {
    Q_OBJECT
public:
    TF_Xjyh_Zz(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comYhzh = nullptr; // 转出账户
    QComboBox* comYhzh1 = nullptr; // 转入账户
    QDoubleSpinBox* tfyje = nullptr;
    QComboBox* comUser = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    // The first row of the transfer saved (0 when none).
    qint64 savedId() const { return logic_.addedId(); }

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    CashEntries logic_;
};

} // namespace kav
