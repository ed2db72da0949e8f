#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace kav {

class Session;

// Variables of a voucher template (name, value), set as plain texts.
using VoucherVariables = std::vector<std::pair<QString, QString>>;

// The payment or receipt voucher shared by the cash journal and the expense
// window: a title, the amount in words and in the twelve digit cells of a
// Chinese voucher, and the texts of the entry.
struct Voucher {
    QString title; // bTitle
    double amount = 0; // A: what the digit cells and the capitals show
    QString operatorName; // aname
    QString handler; // uname
    QString item; // fymc
    QString account; // fkfs
    QString note; // pnote
    QString date; // rq
    QString number; // gldjh

    // Every variable of the template: the texts above, `sf` (the amount in
    // capitals) and the digit cells with the currency symbol `symbol`.
    VoucherVariables variables(const QString& symbol) const;
};

// The amount as the digit cells read it: two decimals, no digit before the
// point below 1, a leading "-" when negative ("1234.50", ".50", "-500.00").
QString voucherAmountText(double amount);

// The cells fen, jiao, yuan, shi, bai, qian, wan, shiwan, baiwan, qianwan, yi
// and shiyi: the digits fill them from yuan upward and the cell just above
// the highest digit shows the currency symbol; a minus sign takes a cell of
// its own; digits beyond ten integer places are dropped.
VoucherVariables voucherDigitCells(double amount, const QString& symbol);

} // namespace kav
