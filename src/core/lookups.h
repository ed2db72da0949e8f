#pragma once

#include "core/db/db.h"

#include <QString>

namespace kav {

class Session;

// Small reads that forms and postings share. Each asks the database at the
// moment of the call and returns its stated empty value when nothing is found.

// Default staff member: the first staff row by id.
QString getDefaultUserSn(Session& session);
QString getDefaultUserName(Session& session);
// Default supplier / customer: the first enabled one marked default, else the
// first enabled one.
QString getDefaultGhsSn(Session& session);
QString getDefaultGhsName(Session& session);
QString getDefaultKhSn(Session& session);
QString getDefaultKhName(Session& session);
// Default warehouse: the first marked default, else the first.
QString getDefaultCkSn(Session& session);
QString getDefaultCkName(Session& session);

// Price grade of a customer ("1000" retail, "1001".."1005" levels 1 to 5);
// "1000" when grade prices are off or the customer has none.
QString getKhType(Session& session, const QString& customer);
// Default sale price of a goods item for a customer: the customer's price
// list, then (per setting) the last approved sale to the customer in the base
// unit, then the grade price, then the preset price; rounded to the amount
// decimals, as shortest decimal text ("0" when there is none).
QString getKhXsj(Session& session, const QString& customer, const QString& goods);
// The same per unit: the last approved sale in that unit (per setting), then
// the unit's grade price. The customer price list is not consulted.
QString getKhDwXsj(Session& session, const QString& customer, const QString& goods, const QString& unit);

// Conversion factor of an auxiliary unit to the base unit; 1 when the unit has
// no row (the base unit).
double getDwZhxs(Session& session, const QString& goods, const QString& unit);
// Barcode of a goods item in a unit.
QString getSpTm(Session& session, const QString& goods, const QString& unit);
// Stock quantity of a goods item in a warehouse as text, "0" when none.
QString getKcsl(Session& session, const QString& warehouse, const QString& goods);
// Column name of an importable field by its caption, "" when not catalogued.
QString getImportFieldId(Session& session, const QString& caption, const QString& table);

// Does a row of `table` hold exactly `text` in `column`, letter case included?
// The text columns of both engines compare without case (and the server has
// no collation that would undo that in a statement), so the rows are found by
// the column's own comparison and their texts matched here. `also` narrows
// the rows by a further condition ("id<>?") with its parameters.
bool holdsExactly(Db& db, const QString& table, const QString& column, const QString& text,
    const QString& also = QString(), const Params& alsoParams = {});

// Counters of purchases and sales a staff member handled.
void addUserCgpl(Session& session, const QString& staff);
void addUserXspl(Session& session, const QString& staff);

// The supplier and customer lists the document forms show (enabled rows,
// scoped to the operator's warehouses when that setting applies), by id,
// newest first when `direction` is "1". The customer list carries the type
// name in the column ktname.
struct SqlQuery {
    QString sql;
    Params params;
};
SqlQuery ghsListQuery(Session& session, const QString& direction);
SqlQuery khListQuery(Session& session, const QString& direction);
Rows openGhsList(Session& session, const QString& direction);
Rows openKhList(Session& session, const QString& direction);

} // namespace kav
