#include "accounts/list_filters.h"

#include "core/codes.h"
#include "core/combo_lists.h"
#include "core/session.h"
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

QString boundPartySource(Session& session, PartyKind party, Params& params, bool enabledOnly)
{
    const PartyTable p = partyTable(party);
    const QString forbid = party == PartyKind::Customer ? QStringLiteral("kh_forbid") : QStringLiteral("ghs_forbid");
    const QString scope = warehouseScope(session, QStringLiteral("ck_sn"), params);
    if (!scope.isEmpty()) {
        // The parties come through the operator's warehouses: one listed in no
        // warehouse's operator list has none, not even those of all warehouses.
        // A party of all warehouses is listed once, not once per warehouse of
        // the operator, so that no row or sum of it counts twice.
        params.push_back(session.login.a_sn);
        return QStringLiteral("(select * from %1 where %2=0 and %3 and exists (select 1 from qmv_ckxx where "
                              "instr(ck_asn, ?) > 0))")
            .arg(p.table, forbid, scope);
    }
    if (enabledOnly)
        return QStringLiteral("(select * from %1 where %2=0)").arg(p.table, forbid);
    return p.table;
}

QStringList partyPickerFields(PartyKind party)
{
    if (party == PartyKind::Customer)
        return { QStringLiteral("kh_name"), QStringLiteral("kh_jm") };
    return { QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn") };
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
