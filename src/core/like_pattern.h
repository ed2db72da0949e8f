#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kav {

// Typed text as a LIKE pattern that matches just that text: the wildcards
// "%" and "_" and the escape character "\" are escaped, control characters
// (a NUL, a pasted tab or line break) dropped. Every LIKE a pattern of typed
// text is bound into says so: "like ? escape '\'" (on both engines; the
// server layer's "ilike" takes the same clause).
QString likeLiteral(const QString& text);

// The LIKE pattern of a typed text contained anywhere ("%text%"), its own
// wildcards escaped: for "like ? escape '\'".
inline QString likeContaining(const QString& text)
{
    return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%');
}

// Typed text as a LIKE pattern in which its own "%" and "_" stay wildcards;
// control characters are dropped as above, and only the escape character
// "\" is escaped, so that it is an ordinary character on both engines (the
// server takes "\" as its escape without the clause): for
// "like ? escape '\'".
QString likeWildcards(const QString& text);

// " and (c1 like ? escape '\' or c2 ...)" over the given columns, each bound
// to the typed text contained anywhere; empty without a text or a column.
// (The bound values go into the statement's parameters, a Params.)
QString likeAny(const QStringList& columns, const QString& key, std::vector<QVariant>& params);

} // namespace kav
