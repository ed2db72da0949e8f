#include "core/like_pattern.h"

namespace kav {

namespace {

// Control characters are no part of what is looked for: a NUL ends the
// pattern where the embedded engine reads it ("a<NUL>b" would find every
// text ending in "a") and the server refuses it; a tab or a line break comes
// only from pasting. They are dropped before the text becomes a pattern.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isControl(c))
            continue;
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeWildcards(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isControl(c))
            continue;
        if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeAny(const QStringList& columns, const QString& key, std::vector<QVariant>& params)
{
    if (key.isEmpty() || columns.isEmpty())
        return {};
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + QStringLiteral(" like ? escape '\\'");
        params.push_back(likeContaining(key));
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

} // namespace kav
