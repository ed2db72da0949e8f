#pragma once

#include "posting/kinds/doc_kind.h"
#include "posting/documents/line_editor.h"
#include "report/report_variables.h"

#include <QString>

#include <array>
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
// The preset sale price of a goods item in a unit: the goods' g_sj for the
// base unit, the unit row's for another, replaced by the customer's grade
// price (g_sj1..g_sj5 of the same row) when that is not 0. What an order
// proposes for a unit, whatever the customer was quoted or sold before.
double presetPrice(Session& session, const QString& customer, const QString& goods, const QString& unit);
// The retail price of a goods item in a unit (the base unit's when the unit
// has no row of its own).
double retailPrice(Session& session, const QString& goods, const QString& unit);
// The retail price the line editor shows at opening: the one stored on the
// line (`retailCol` of `lineTable`) or staged row being changed, else the
// goods' in `unit`.
double editorRetailPrice(Session& session, const LineEditorTarget& target, const QString& lineTable,
    const QString& retailCol, const QString& unit);
// The cost of one line unit at `place`: the base unit's cost at the date in
// the warehouse (getCbjAt, at the amount decimals) or as typed in the line
// editor's cost box, times the unit's factor, kept as it comes out. The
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

// The unit a scanned code stands for on a customer document: a unit's own
// barcode (with units on, cs_fzdw) gives that unit and its factor, the goods'
// barcode or one of its further barcodes (qmv_goodstm) the base unit. True
// for a unit's own barcode.
bool scannedUnit(Session& session, const QString& goods, const QString& code, BarcodeHit& hit);

// The draft print's variables of a customer document that name the company,
// the customer (name, contact, phone, address and, `withNote`, its remark),
// the warehouse and the customer's balance before the document (khqk).
ReportVariables customerDraftVariables(Session& session, const DocHeaderInput& in, bool withNote);

// The six sale prices of a goods item: the preset price g_sj and the
// wholesale prices of levels 1 to 5 (g_sj1..g_sj5); 0 for a missing one.
std::array<double, 6> priceLevels(Session& session, const QString& goods);

inline const QString kNoCustomer = QStringLiteral("请选择客户！");

} // namespace sales
} // namespace kav
