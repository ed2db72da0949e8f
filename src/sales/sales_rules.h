#pragma once

#include "posting/doc_kind.h"

#include <QString>

#include <optional>

namespace kav {

class Session;

// What the customer documents (sales bills and sales returns) share: the
// customer's price in a unit, the retail price of a unit, the cost of a
// line in its unit and the header checks.
namespace sales {

// The customer's price in a unit: the base unit's customer price (price list,
// last sale, grade price, preset price), else the unit's own.
double partyPrice(Session& session, const QString& customer, const QString& goods, const QString& unit);
// The retail price of a goods item in a unit (the base unit's when the unit
// has no row of its own).
double retailPrice(Session& session, const QString& goods, const QString& unit);
// The cost of one line unit at `place`: the base unit's cost at the date in
// the warehouse times the unit's factor, rounded to the amount decimals. The
// line's total cost is this times its quantity in the same unit, whichever
// way the line was written (editor, picker, scan, kit).
double lineUnitCost(Session& session, const LinePlace& place);
// Customer, handler and warehouse must be chosen, in that order.
QString headerCheck(Session& session, const DocHeaderInput& in);
// The amount due of a customer document: its lines' totals (`totalCol` of
// `lineTable`) without the pseudo goods, rounded as totals are.
double dueAmount(Session& session, const QString& lineTable, const QString& totalCol, const QString& djh);
// Does the amount paid or received follow the amount due (cs_xsje "0")?
bool paidFollowsDue(const Session& session);
// A total rounded to the total decimals when totals keep their own.
double roundedTotal(const Session& session, double v);

inline const QString kNoCustomer = QStringLiteral("请选择客户！");

} // namespace sales
} // namespace kav
