#pragma once

#include "core/db/db.h"
#include "posting/kinds/doc_kind.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kav {

// Pieces of the accounts windows' list statements: a period, a typed key
// searched in several columns. Every value goes in as a bound parameter.

// A from-date as "yyyy-MM-dd" and a to-date as "yyyy-MM-dd 23:59:00", so that
// the stored "yyyy-MM-dd HH:mm" texts of both days fall inside.
QString periodFrom(const QDate& from);
QString periodTo(const QDate& to);

class Session;

// The parties (customers or suppliers) the accounts lists join: every party;
// with `enabledOnly` only those not disabled; under warehouse binding, for an
// operator outside the administrator role, the enabled parties of all
// warehouses or of a warehouse whose operator list holds the operator, and
// none at all for an operator listed in no warehouse. One row per party.
QString boundPartySource(Session& session, PartyKind party, Params& params, bool enabledOnly);

// The party picker below the party box of the accounts lists and statements:
// the typed box filters it on the name and short code (of a supplier also on
// the code); it has no search box of its own.
QStringList partyPickerFields(PartyKind party);

// The key as the lists search it: trimmed and cleaned ("" when nothing is left).
QString listKey(const QString& typed);

// " and (c1 like ? or c2 like ? ...) " for a non-empty key, adding one
// "%key%" parameter per column (wildcards typed in the key count as plain
// characters); "" for an empty key.
QString keyCondition(const QStringList& columns, const QString& key, Params& params);

// Parameters appended in the order the statement text uses them.
inline Params& operator<<(Params& params, const QVariant& value)
{
    params.push_back(value);
    return params;
}
inline Params& operator<<(Params& params, const Params& more)
{
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

} // namespace kav
