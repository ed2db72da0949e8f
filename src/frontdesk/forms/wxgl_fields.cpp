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
    QLineEdit* box = amountEdit(parent, chars);
    showNumberFormatted(box, QStringLiteral("￥,0.00;-￥,0.00"), numberBoxLength(kNumberBoxDecimals));
    return box;
}

double amount(const QLineEdit* edit)
{
    // While typing the box shows the text itself; otherwise it may show it
    // formatted, and the value is the text it holds.
    const QString text = edit->hasFocus() ? edit->text() : numberBoxText(edit);
    return text.trimmed().remove(QLatin1Char(',')).toDouble();
}

QString amountText(const Session& session, double v)
{
    const int decimals = session.settings.totalDecimals();
    const QString full = numberText(v);
    const int dot = full.indexOf(QLatin1Char('.'));
    return dot < 0 || full.size() - dot - 1 <= decimals ? QString::number(v, 'f', decimals) : full;
}

} // namespace kav::wxgl_fields
