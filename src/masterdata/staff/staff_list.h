#pragma once

#include "core/db/shown_row.h"
#include "core/grid_query.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The four fields of the staff search dialog.
struct StaffCriteria {
    QString name; // name or short code
    QString duty;
    QString tele;
    QString address;
    bool empty() const { return name.isEmpty() && duty.isEmpty() && tele.isEmpty() && address.isEmpty(); }
};

// The logic of the staff list ("员工信息"): the rows, the searches, disabling
// and deleting a member, and the list report.
class StaffList {
public:
    StaffList(Session& session, Prompt& prompt);

    // Every member (disabled ones too) by id; under the warehouse binding of
    // partners an operator outside the administrator role sees the members of
    // all warehouses and of the warehouses that list him.
    SqlQuery listQuery() const;
    // Is the column of the owning warehouse shown?
    bool warehouseShown() const;
    // The quick search: name, short code, duty, phone or address contains the
    // trimmed key; every row for an empty key.
    static FilterGroup quickSearch(const QString& key);
    // The search dialog's fields, any of which may match: the name field on
    // name and short code, the others on duty, phone and address.
    static FilterGroup criteriaFilter(const StaffCriteria& c);

    // The commands on a listed member act on the row as the list read it
    // (by id: code, name, disabled flag), refused with the reason and
    // writing nothing when another PC deleted it or changed what the
    // command depends on meanwhile. By id: the row as it stands now.
    static const QStringList& listColumns();
    bool setDisabled(const ShownRow& member, bool disabled);
    bool setDisabled(qint64 id, bool disabled) { return setDisabled(shownMember(id), disabled); }
    // Deletes the member after the refusals and the question; true when
    // deleted. Its business is looked at again after the question.
    bool deleteStaff(const ShownRow& member);
    bool deleteStaff(qint64 id) { return deleteStaff(shownMember(id)); }
    ShownRow shownMember(qint64 id) const;

    // The list report's template file under report/.
    static QString reportFile() { return QStringLiteral("user.fr3"); }

private:
    // Rows of ledgers, accounts, assets, expenses or cash that name the member.
    bool hasBusiness(const QString& code, const QString& name) const;

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
