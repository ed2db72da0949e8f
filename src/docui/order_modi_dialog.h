#pragma once

#include "docui/date_change_dialog.h"
#include "posting/documents/order_modi.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kav {

// "修改开单日期" of a pending order: date (and with it the number), warehouse,
// party, handler, remark, settlement, account, amounts and source number.
// After OK the order's number is savedNumber(). Each order kind names its
// captions (TF_Cgd_Modi, TF_Spdd_Modi).
class OrderModiDialog : public DateChangeDialog {
    Q_OBJECT
public:
    struct Captions {
        QString warehouse; // "进货仓库："
        QString party; // "供货商名称："
        QString account; // "付款账户："
        QString due, paid; // "应付金额：", "实付金额："
        QString settlementKind; // setJsfsList kind ("cg", "xs")
        bool salePrices = false; // the amounts show with the sale-price right (else the cost right)
        bool paidEditFormat = false; // the paid box takes the amount edit format's length (else its column's)
        // The note and source-number boxes swallow the characters that upset
        // a search (else they take every character; the note is cleaned when
        // it is saved).
        bool textRefusesSearchChars = false;
    };
    OrderModiDialog(Session& session, const OrderTables& tables, const Captions& captions, const QString& number,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);

    void btnSaveClick() override;
    const QString& savedNumber() const { return saved_; }

    QComboBox* comCk2 = nullptr;
    QComboBox* comParty = nullptr;
    QComboBox* comUser = nullptr; // "经办人："
    QComboBox* comJsfs = nullptr; // "结算方式："
    QComboBox* comYhzh = nullptr;
    QLabel* lYhzh = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QLabel* lyfje = nullptr;
    QLabel* lsfje = nullptr;
    QLineEdit* tsn2 = nullptr; // "原始单号："

protected:
    void FormActivate() override;
    DocumentDateStep* dateStep() override { return &logic_.dateStep(); }

private:
    Captions captions_;
    OrderModi logic_;
    QString saved_;
    QString shownPaid_; // the received amount as the box showed it at opening
};

} // namespace kav
