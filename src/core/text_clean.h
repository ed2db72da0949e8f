#pragma once

#include <QString>

namespace kav {

// Free text typed by an operator is stored with the characters that would end
// a quoted literal or act as wildcards replaced by their full-width forms.
// Stored data depends on these exact tables, so every writer of such texts
// uses them even though SQL values are bound parameters.

// General free text: quote, wildcards, punctuation and arithmetic signs.
QString toSafeText(const QString& text);
// Names, addresses, remarks and passwords: as toSafeText, but parentheses,
// plus, minus and slash survive.
QString toSafeName(const QString& text);
// Goods names and model numbers: only the quote, the question mark, the
// percent sign and the backquote are touched.
QString toSafeTextLite(const QString& text);

// The LIKE pattern of a text contained anywhere ("%text%").
inline QString containing(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

} // namespace kav
