/*
 * Gives dates, errors and column numbers of Excel workbooks their text and tells which number
 * formats show a date, by plain functions that work on their arguments alone.
 */
#include "platform/excel/cell_values.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace kav {

bool isDateFormatCode(QString code)
{
    // Literal text goes first, since its letters would pass for date codes: [Red]0 becomes 0 and
    // is no date for all its d.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]|_.|\\*."));
    code.remove(quoted);
    // Only the part for positive numbers decides.
    code = code.section(QLatin1Char(';'), 0, 0).toLower();
    for (QChar ch : code)
        if (ch == QLatin1Char('y') || ch == QLatin1Char('m') || ch == QLatin1Char('d') || ch == QLatin1Char('h')
            || ch == QLatin1Char('s'))
            return true;
    return false;
}

bool isBuiltinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

QString serialDateText(double serial, bool date1904)
{
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double days = std::floor(serial);
    qint64 secs = qint64(std::llround((serial - days) * 86400.0));
    // Rounding can reach a full day: 2.999999 gives 86400 seconds, so it becomes midnight of day
    // 3, 1900-01-02.
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QDate d = base.addDays(qint64(days));
    const QTime t = QTime(0, 0).addSecs(int(secs));
    if (serial < 1.0 && !date1904)
        return t.toString(QStringLiteral("HH:mm:ss"));
    if (secs == 0)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

QString xlsErrorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

QString columnLetters(int col)
{
    QString out;
    // Letters have no zero digit, hence the - 1 in each step: column 27 starts as 28, gives B,
    // goes on with 1, gives A, and the result is AB.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        out.prepend(QChar(u'A' + (c - 1) % 26));
    return out;
}

} // namespace kav
