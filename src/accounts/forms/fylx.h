#pragma once

#include "accounts/expense_types.h"
#include "masterdata/forms/record_list_form.h"

class QLineEdit;

namespace kav {

// "类型": the expense types (opened by the expense editor, callerForm "add")
// or the income types ("add1"). The opener refills its type list when the
// window closes.
class TF_Fylx : public RecordListForm {
    Q_OBJECT
public:
    TF_Fylx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_DeleClick() override;

protected:
    void FormActivate() override;

private:
    ExpenseTypes::Direction direction() const;
    void reload();

    ExpenseTypes logic_;
};

// "类型设置": adds a type (dlgValue "add") or renames the current one ("modi").
class TF_Fylx_Sele : public ModalDialog {
    Q_OBJECT
public:
    TF_Fylx_Sele(Session& session, ExpenseTypes::Direction direction, qint64 id, QWidget* parent = nullptr,
        Prompt* prompt = nullptr);

    QLineEdit* tname = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    ExpenseTypes logic_;
    ExpenseTypes::Direction direction_;
    qint64 id_;
    ShownRow shown_; // the type as the editor read it
};

} // namespace kav
