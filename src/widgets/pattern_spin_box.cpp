/*
 * Shows a number in its display pattern while the box is idle and as a bare number while it is
 * edited. Both forms come from textFromValue, which looks at the focus, and the focus handlers
 * call showAgain to swap one for the other. On the way back, validate and valueFromText both strip
 * the text through plain, so they judge and read the same digits.
 */
#include "widgets/pattern_spin_box.h"

#include "core/number_format.h"

#include <QLineEdit>

namespace kav {

PatternSpinBox::PatternSpinBox(const QString& pattern, int decimals, QWidget* parent)
    : QDoubleSpinBox(parent)
    , pattern_(pattern)
{
    // The decimals come first because QDoubleSpinBox rounds its range to them. The wide range
    // replaces Qt's default of 0 to 99.99, which would clamp larger amounts.
    setDecimals(decimals);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
    showAgain();
}

QString PatternSpinBox::textFromValue(double value) const
{
    if (hasFocus() || pattern_.isEmpty())
        return QString::number(value, 'f', decimals());
    return formatNumber(value, pattern_);
}

// The number in a text as shown or typed: without the currency symbol, the
// thousands separators and blanks.
QString PatternSpinBox::plain(const QString& text) const
{
    QString s;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            s.append(c);
    return s;
}

double PatternSpinBox::valueFromText(const QString& text) const
{
    // Text without a number, such as an empty field, reads as 0.
    return plain(text).toDouble();
}

QValidator::State PatternSpinBox::validate(QString& input, int&) const
{
    const QString s = plain(input);
    // Only what the pattern itself shows besides the number may stand there.
    for (const QChar c : input)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(',')
            && c != QLatin1Char(' ') && !pattern_.contains(c))
            return QValidator::Invalid;
    if (s.isEmpty() || s == QLatin1String("-") || s == QLatin1String(".") || s == QLatin1String("-."))
        return QValidator::Intermediate;
    // A minus counts at the front alone: "-5" passes, "5-" and "--5" do not.
    if (s.lastIndexOf(QLatin1Char('-')) > 0 || s.count(QLatin1Char('.')) > 1)
        return QValidator::Invalid;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    // With 2 decimals, "1,234.567" becomes "1234.567": 8 characters, the point at 4, so 8 - 4 - 1
    // = 3 places, and the key is refused.
    if (dot >= 0 && s.size() - dot - 1 > decimals())
        return QValidator::Invalid;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return QValidator::Invalid;
    if (v < minimum() || v > maximum())
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

void PatternSpinBox::showAgain()
{
    // A change of focus leaves the value as it is, so the text is written straight into the line
    // edit.
    lineEdit()->setText(textFromValue(value()));
}

void PatternSpinBox::focusInEvent(QFocusEvent* e)
{
    QDoubleSpinBox::focusInEvent(e);
    showAgain();
    // Comes after showAgain, since setting the text drops a selection.
    selectAll();
}

void PatternSpinBox::focusOutEvent(QFocusEvent* e)
{
    // The base class goes first so that typed text is taken into the value before it is formatted.
    QDoubleSpinBox::focusOutEvent(e);
    showAgain();
}

} // namespace kav
