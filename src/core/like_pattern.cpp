#include "core/like_pattern.h"

namespace kav {

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeWildcards(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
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
