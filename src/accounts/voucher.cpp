/*
 * Turns a voucher into the named values its printed form is filled with. The amount is formatted
 * once with two decimals and cut from the right into one cell per digit; variables puts the text
 * fields first and appends those cells.
 */
#include "accounts/voucher.h"

#include "core/capitals.h"
#include "core/number_format.h"
#include "core/number_text.h"

namespace kav {

QString voucherAmountText(double amount)
{
    // The "#.00" display format: an amount on the half of a fen rounds up
    // (2.675 to 2.68), and a negative one that rounds to zero shows no sign.
    return formatNumber(amount, QStringLiteral("#.00"));
}

VoucherVariables voucherDigitCells(double amount, const QString& symbol)
{
    QString s = voucherAmountText(amount);
    VoucherVariables cells;
    cells.emplace_back(QStringLiteral("fen"), s.right(1));
    s.chop(1);
    cells.emplace_back(QStringLiteral("jiao"), s.right(1));
    s.chop(2); // the digit and the decimal point
    static const char* const places[]
        = { "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi" };
    std::vector<QString> values(10);
    // The symbol goes one place above each digit and is overwritten if another digit follows. For
    // 12.30, yuan gets 2, shi gets 1 and bai keeps the symbol.
    for (int i = 0; i < 9; ++i) {
        if (s.isEmpty())
            break;
        values[i] = s.right(1);
        s.chop(1);
        values[i + 1] = symbol;
    }
    // A tenth whole digit replaces the symbol in the last cell, so such an amount prints without
    // one.
    if (!s.isEmpty())
        values[9] = s.right(1);
    for (int i = 0; i < 10; ++i)
        cells.emplace_back(QString::fromUtf8(places[i]), values[i]);
    return cells;
}

VoucherVariables Voucher::variables(const QString& symbol) const
{
    VoucherVariables v = {
        { QStringLiteral("bTitle"), title },
        { QStringLiteral("aname"), operatorName },
        { QStringLiteral("uname"), handler },
        { QStringLiteral("fymc"), item },
        { QStringLiteral("fkfs"), account },
        { QStringLiteral("pnote"), note },
        { QStringLiteral("rq"), date },
        { QStringLiteral("gldjh"), number },
        { QStringLiteral("sf"), getJeDx(sheetNumberText(amount)) },
    };
    for (auto& cell : voucherDigitCells(amount, symbol))
        v.push_back(std::move(cell));
    return v;
}

} // namespace kav
