#pragma once

#include <QString>

namespace kav {

// Typed text as a LIKE pattern that matches just that text: the wildcards
// "%" and "_" and the escape character "\" are escaped. Every LIKE a pattern
// of typed text is bound into says so: "like ? escape '\'" (on both engines;
// the server layer's "ilike" takes the same clause).
QString likeLiteral(const QString& text);

// The LIKE pattern of a typed text contained anywhere ("%text%"), its own
// wildcards escaped: for "like ? escape '\'".
inline QString likeContaining(const QString& text)
{
    return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%');
}

} // namespace kav
