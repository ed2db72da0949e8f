/*
 * Tests a flag text for truth, and upper-cases the ASCII letters of a name while other characters
 * pass unchanged.
 */
#include "core/text_stopgap.h"

namespace kav {

bool isTrueValue(const QString& t)
{
    return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("False"));
}

QString getJm(const QString& name)
{
    QString out;
    for (QChar c : name)
        out += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : c;
    return out;
}

}  // namespace kav
