/*
 * Builds the number boxes of the repair dialogs and converts between their text and doubles.
 */
#include "frontdesk/forms/wxgl_fields.h"

#include "core/db/db.h"
#include "core/session.h"
#include "widgets/number_box.h"

#include <QLineEdit>

namespace kav::wxgl_fields {

QLineEdit* amountEdit(QWidget* parent, int chars, int decimals)
{
    QLineEdit* box = newNumberBox(kNumberBoxDecimals, parent);
    limitTyping(box, chars, decimals);
    return box;
}

QLineEdit* currencyEdit(QWidget* parent, int chars)
{
    // The display "￥,0.00" gives the decimals: 3.333 typed was stored so.
    return newCurrencyBox(chars, 2, parent);
}

double amount(const QLineEdit* edit)
{
    return numberBoxValue(edit);
}

QString amountText(const Session& session, double v)
{
    const int decimals = session.settings.totalDecimals();
    const QString full = numberText(v);
    const int dot = full.indexOf(QLatin1Char('.'));
    // With 2 decimals set, a full text of "3.5" has one decimal and is padded to "3.50", while
    // "3.333" has three and is returned whole.
    return dot < 0 || full.size() - dot - 1 <= decimals ? QString::number(v, 'f', decimals) : full;
}

} // namespace kav::wxgl_fields
