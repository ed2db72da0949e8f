#pragma once

#include "core/db/shown_row.h"
#include "core/grid_query.h"
#include "core/lookups.h"
#include "report/report_variables.h"

#include <QString>

namespace kav {

class Prompt;
class Session;
struct PartnerKind;

// The six criteria of the search dialog of a partner list.
struct PartnerCriteria {
    QString name;
    QString contact;
    QString phone;
    QString address;
    QString type;
    QString zone;
    bool empty() const
    {
        return name.isEmpty() && contact.isEmpty() && phone.isEmpty() && address.isEmpty() && type.isEmpty()
            && zone.isEmpty();
    }
};

// The logic of the customer list and the supplier list.
class PartnerList {
public:
    PartnerList(Session& session, Prompt& prompt, const PartnerKind& kind);

    const PartnerKind& kind() const { return kind_; }

    // Every party of the kind (disabled ones too); under the warehouse binding
    // of partners an operator outside the administrator role sees the parties
    // of all warehouses and of the warehouses that list him. Customers carry
    // their type's name in ktname.
    SqlQuery listQuery() const;
    // The quick search: code, name, short code, contact, phone or address
    // contains the key (trimmed and cleaned); every row for an empty key.
    FilterGroup quickSearch(const QString& key) const;
    // The search dialog's criteria, each a "contains" on its column, all of
    // which must hold; the criteria are used as typed.
    FilterGroup criteriaFilter(const PartnerCriteria& c) const;

    // The commands on a listed party act on the row as the list read it (by
    // id: code, name, disabled flag, short code); refused with the reason,
    // writing nothing, when another PC deleted it (or put a new party under
    // its code) or changed what the command depends on meanwhile.
    ShownRow shownParty(const QString& code) const;
    ShownRow shownParty(qint64 id) const;
    QStringList listColumns() const;

    // Deletes the party after the refusals and the question; true when
    // deleted. Its business is looked at again after the question.
    bool deletePartner(const ShownRow& party);
    bool deletePartner(const QString& code) { return deletePartner(shownParty(code)); }
    bool setForbid(const ShownRow& party, bool forbid);
    bool setForbid(qint64 id, bool forbid) { return setForbid(shownParty(id), forbid); }
    // Stores a short code typed by hand (trimmed, upper case, cleaned) over
    // the one shown.
    bool saveJm(const ShownRow& party, const QString& text);
    bool saveJm(qint64 id, const QString& text) { return saveJm(shownParty(id), text); }

    // The company's data for the list report.
    ReportVariables printVariables() const;
    // The list report's template file under report/.
    QString reportFile() const;

private:
    Session& session_;
    Prompt& prompt_;
    const PartnerKind& kind_;
};

} // namespace kav
