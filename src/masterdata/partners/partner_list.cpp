/*
 * Builds the queries, filters and guarded writes behind one list that serves customers or
 * suppliers. The PartnerKind given at construction supplies the table, column names and messages,
 * so most methods are written once and branch only where the two kinds differ. A command starts
 * from a ShownRow read by shownParty, and each write checks that row again inside its transaction
 * before committing. A refused check returns before the commit.
 */
#include "masterdata/partners/partner_list.h"

#include "core/combo_lists.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/partners/partner_kind.h"
#include "masterdata/partners/partner_ledger.h"
#include "posting/print/print_binding.h"

namespace kav {

// All three arguments are kept as references, so they must outlive the list.
PartnerList::PartnerList(Session& session, Prompt& prompt, const PartnerKind& kind)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
{ }

SqlQuery PartnerList::listQuery() const
{
    SqlQuery q;
    // warehouseScope also receives q.params, so the values it binds travel with the SQL text built
    // below.
    const QString scope = warehouseScope(session_, QStringLiteral("a.ck_sn"), q.params);
    const QString and_ = scope.isEmpty() ? QString() : QStringLiteral("and ") + scope;
    // The %1 stands directly before "order by", so a scope that is not empty must end with a
    // space. With no scope the supplier text becomes "select a.* from qmv_ghsxx a order by a.id".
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
    // Only a truly empty criterion is skipped: a single space is not empty and becomes a filter.
    for (const auto& [field, value] : items)
        if (!value.isEmpty())
            g.items.push_back({ field, FilterItem::Op::Contains, value });
    return g;
}

QStringList PartnerList::listColumns() const
{
    // shownParty(code) fills a missing party by position in this order: the code, then three
    // blanks. A column added or moved here must be matched there.
    return { kind_.col("sn"), kind_.col("name"), kind_.col("forbid"), kind_.col("jm") };
}

ShownRow PartnerList::shownParty(const QString& code) const
{
    // Should several rows share the code, row 0 is the one with the lowest id.
    const Rows r = session_.db().rows(
        QStringLiteral("select * from %1 where %2=? order by id").arg(kind_.table, kind_.col("sn")), { code });
    ShownRow s = shownOf(r, 0, kind_.table, listColumns());
    if (s.isNull()) // no such party: the checks speak for the code
        s.values = QStringList { code, QString(), QString(), QString() };
    return s;
}

ShownRow PartnerList::shownParty(qint64 id) const
{
    return readShown(session_.db(), kind_.table, id, listColumns());
}

bool PartnerList::deletePartner(const ShownRow& party)
{
    const QString code = party.value(kind_.col("sn"));
    // Both refusals come before the question, so the operator is not asked to confirm a deletion
    // already ruled out.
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
    Db& db = session_.db();
    Transaction tx(db);
    // The party the list showed: another PC may have deleted it and put a
    // new one under its code while the question was open.
    const ShownRow same = onlyColumns(party, { kind_.col("sn") });
    // Only the code is compared, so a new name or flag does not stop the deletion.
    if (!rowStillShown(db, same, &prompt_))
        return false;
    if (!removePartner(session_, kind_, code)) {
        prompt_.info(kind_.hasBusiness);
        return false;
    }
    tx.commit();
    return true;
}

bool PartnerList::setForbid(const ShownRow& party, bool forbid)
{
    Db& db = session_.db();
    Transaction tx(db);
    // The check below gets the whole row, where deletePartner narrows it to the code.
    const ColumnValues values { { kind_.col("forbid"), forbid ? 1 : 0 } };
    // The menu's mark showed the flag as read.
    if (!rowStillShown(db, party, &prompt_))
        return false;
    updateChanged(db, party, values);
    tx.commit();
    return true;
}

bool PartnerList::saveJm(const ShownRow& party, const QString& text)
{
    Db& db = session_.db();
    Transaction tx(db);
    // Typing " abc " hands "ABC" to toSafeName.
    const ColumnValues values { { kind_.col("jm"), toSafeName(text.trimmed().toUpper()) } };
    if (!mayWrite(db, party, values, &prompt_))
        return false;
    updateChanged(db, party, values);
    tx.commit();
    return true;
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
