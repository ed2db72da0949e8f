#pragma once

#include "docui/date_change_dialog.h"
#include "purchase/cgd_modi.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kav {

// "修改开单日期" of a pending purchase order: date (and with it the number),
// warehouse, supplier, handler, remark, settlement, account, amounts and
// source number. After OK the order's number is savedNumber().
class TF_Cgd_Modi : public DateChangeDialog {
    Q_OBJECT
public:
    TF_Cgd_Modi(Session& session, const QString& number, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    void btnSaveClick() override;
    const QString& savedNumber() const { return saved_; }

    QComboBox* comCk2 = nullptr; // "进货仓库："
    QComboBox* comGhs = nullptr; // "供货商名称："
    QComboBox* comUser = nullptr; // "经办人："
    QComboBox* comJsfs = nullptr; // "结算方式："
    QComboBox* comYhzh = nullptr; // "付款账户："
    QLabel* lYhzh = nullptr;
    QLineEdit* tyfje = nullptr; // "应付金额："
    QLineEdit* tsfje = nullptr; // "实付金额："
    QLabel* lyfje = nullptr;
    QLabel* lsfje = nullptr;
    QLineEdit* tsn2 = nullptr; // "原始单号："

protected:
    void FormActivate() override;
    DocumentDateStep* dateStep() override { return &logic_.dateStep(); }

private:
    CgdModi logic_;
    QString saved_;
};

} // namespace kav
