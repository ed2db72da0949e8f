#pragma once

#include "posting/kinds/doc_kind.h"

#include <QString>

#include <optional>

namespace kav {

class Session;

// What the purchase documents with a supplier, an amount paid and a
// settlement (receipts and orders) share: prices, barcodes, header checks and
// the amounts of a saved document.
namespace purchase {

// What the purchase kinds share: the header and line columns (qmv_jhd and
// qmv_cgd, qmv_jhsp and qmv_cgsp are alike), the supplier, the module of
// their rights, the header checks, the proposed price and the barcodes, the
// pending amounts and the columns of a new line. Tables and prefix are the
// kind's own.
DocKind baseKind(const QString& code, const QString& headerTable, const QString& lineTable);

// The purchase price a new line proposes, by cs_cgdj: 1 last purchase price,
// 2 preset purchase price, anything else the average purchase price; an
// auxiliary unit's own price when it has a row.
double proposedPrice(Session& session, const QString& goods, const QString& unit);
// The goods of a scanned barcode (goods, then unit and extra barcodes when
// auxiliary units are on) with the unit, factor and proposed price.
std::optional<BarcodeHit> barcodeLookup(Session& session, const DocContext& doc, const QString& code);
// Supplier, handler and warehouse must be chosen, in that order.
QString headerCheck(Session& session, const DocHeaderInput& in);

// 应付金额 of a document (updateBottomJe): its lines' totals without the
// pseudo goods, rounded to the total decimals when totals keep their own.
double payable(Session& session, const QString& lineTable, const QString& djh);
// The amounts of a pending document after its lines changed
// (updateCheckShdjYfje): payable without the pseudo goods, paid with it; a
// document with the rest on account (j_jsfs 1) keeps its paid amount while
// cs_cgje is on.
void pendingTotals(Session& session, const QString& headerTable, const QString& lineTable, const QString& djh);

} // namespace purchase
} // namespace kav
