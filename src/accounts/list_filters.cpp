#include "accounts/list_filters.h"

#include "core/codes.h"
#include "core/text_clean.h"

#include <QDate>

namespace kav {

QString periodFrom(const QDate& from)
{
    return from.toString(QStringLiteral("yyyy-MM-dd"));
}

QString periodTo(const QDate& to)
{
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:00");
}

QString listKey(const QString& typed)
{
    return toSafeText(typed.trimmed());
}

QString keyCondition(const QStringList& columns, const QString& key, Params& params)
{
    if (key.isEmpty())
        return {};
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + QStringLiteral(" like ? escape '\\'");
        params.push_back(QStringLiteral("%") + codes_detail::likePrefix(key));
    }
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

} // namespace kav
