#pragma once

#include "accounts/cash_accounts.h"
#include "masterdata/forms/record_list_form.h"

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace kav {

// "现金银行期初建账": the cash and bank accounts with their opening amounts.
class TF_Yhzh : public RecordListForm {
    Q_OBJECT
public:
    TF_Yhzh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QPushButton* btnQcje = nullptr;

    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;
    void btnQcjeClick();

protected:
    void FormActivate() override;

private:
    void reload();

    CashAccounts logic_;
};

// "增加银行账户" (no account id) and "修改银行账户": one dialog; the modify
// dialog has no date and shows the opening amount only while the account has
// no business.
class YhzhEditForm : public ModalDialog {
    Q_OBJECT
public:
    YhzhEditForm(Session& session, qint64 id, QWidget* parent, Prompt* prompt);

    QLineEdit* ttype = nullptr;
    QLineEdit* tname = nullptr;
    QDoubleSpinBox* tzje = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOkClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOkClick(); }

private:
    CashAccounts logic_;
    qint64 id_;
    ShownRow shown_; // the account as the dialog read it
    bool amountShown_ = true;
    QLabel* lzje_ = nullptr;
    QLabel* ldate_ = nullptr;
};

class TF_Yhzh_Add : public YhzhEditForm {
public:
    TF_Yhzh_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : YhzhEditForm(session, 0, parent, prompt)
    { }
};

class TF_Yhzh_Modi : public YhzhEditForm {
public:
    TF_Yhzh_Modi(Session& session, qint64 id, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : YhzhEditForm(session, id, parent, prompt)
    { }
};

// "期初金额" of one account.
class TF_Yhzh_Qcjz : public ModalDialog {
    Q_OBJECT
public:
    // `asked`: the list asked the question of an account with business.
    TF_Yhzh_Qcjz(Session& session, qint64 id, QWidget* parent = nullptr, Prompt* prompt = nullptr, bool asked = true);

    QLabel* yhzh = nullptr;
    QDoubleSpinBox* tfyje = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOkClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOkClick(); }

private:
    CashAccounts logic_;
    qint64 id_;
    ShownRow shown_; // the account as the dialog read it
    bool asked_ = true;
};

} // namespace kav
