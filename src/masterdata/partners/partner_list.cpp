#include "masterdata/partners/partner_list.h"

#include "core/combo_lists.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/partners/partner_kind.h"
#include "masterdata/partners/partner_ledger.h"
#include "posting/print/print_binding.h"

namespace kav {

PartnerList::PartnerList(Session& session, Prompt& prompt, const PartnerKind& kind)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
{ }

SqlQuery PartnerList::listQuery() const
{
    SqlQuery q;
    const QString scope = warehouseScope(session_, QStringLiteral("a.ck_sn"), q.params);
    const QString and_ = scope.isEmpty() ? QString() : QStringLiteral("and ") + scope;
    if (kind_.isCustomer())
        q.sql = QStringLiteral("select a.*,b.kt_name as ktname from qmv_khxx a,qmv_khtype b "
                               "where a.kt_sn=b.kt_sn %1order by a.id")
                    .arg(and_);
    else
        q.sql = QStringLiteral("select a.* from qmv_ghsxx a %1order by a.id")
                    .arg(scope.isEmpty() ? QString() : QStringLiteral("where ") + scope);
    return q;
}

FilterGroup PartnerList::quickSearch(const QString& key) const
{
    QStringList fields;
    for (const char* c : { "sn", "name", "jm", "lxr", "tele", "address" })
        fields << kind_.col(c);
    return FilterGroup::search(fields, toSafeText(key.trimmed()));
}

FilterGroup PartnerList::criteriaFilter(const PartnerCriteria& c) const
{
    FilterGroup g;
    const std::pair<QString, QString> items[] = { { kind_.col("name"), c.name }, { kind_.col("lxr"), c.contact },
        { kind_.col("tele"), c.phone }, { kind_.col("address"), c.address },
        { kind_.isCustomer() ? QStringLiteral("kt_name") : QStringLiteral("gt_name"), c.type },
        { QStringLiteral("z_name"), c.zone } };
    for (const auto& [field, value] : items)
        if (!value.isEmpty())
            g.items.push_back({ field, FilterItem::Op::Contains, value });
    return g;
}

bool PartnerList::deletePartner(const QString& code)
{
    if (partnerHasBusiness(session_, kind_, code)) {
        prompt_.info(kind_.hasBusiness);
        return false;
    }
    if (code == kind_.builtinCode) {
        prompt_.info(kind_.builtinRefused);
        return false;
    }
    if (!prompt_.ask(kind_.askDelete))
        return false;
    if (!removePartner(session_, kind_, code)) {
        prompt_.info(kind_.hasBusiness);
        return false;
    }
    return true;
}

void PartnerList::setForbid(qint64 id, bool forbid)
{
    session_.db().exec(
        QStringLiteral("update %1 set %2=? where id=?").arg(kind_.table, kind_.col("forbid")), { forbid ? 1 : 0, id });
}

void PartnerList::saveJm(qint64 id, const QString& text)
{
    session_.db().exec(QStringLiteral("update %1 set %2=? where id=?").arg(kind_.table, kind_.col("jm")),
        { toSafeName(text.trimmed().toUpper()), id });
}

ReportVariables PartnerList::printVariables() const
{
    return companyVariables(session_.settings.company);
}

QString PartnerList::reportFile() const
{
    return kind_.isCustomer() ? QStringLiteral("khgl.fr3") : QStringLiteral("ghsgl.fr3");
}

} // namespace kav
