#pragma once

#include "posting/kinds/doc_kind.h"
#include "report/report_variables.h"

#include <QString>

namespace kav {

class Session;

// The stock transfer (库存调拨, prefix DB, qmv_kcdbd / qmv_dbsp) as a kind of
// the document frame: no party, two warehouses (DocHeaderInput::warehouse the
// sending one, warehouse2 the receiving one), posted by the stock posting.
const DocKind& stockTransferKind();

namespace kcdb {

// The transfer price setting cs_dbdj: "0" cost average, "1" cost average
// valued at the preset sale price, "2" the preset purchase price.
QString priceSetting(const Session& session);
// The proposed transfer price of one unit of `unit` (empty: the base unit):
// the cost in `warehouse` at `date` times the unit's factor, or the preset
// purchase price of the goods or of the auxiliary unit with "2".
double proposedPrice(
    Session& session, const QString& goods, const QString& unit, const QString& warehouse, const QString& date);
// The preset sale price of one unit of `unit`.
double salePrice(Session& session, const QString& goods, const QString& unit);
// The line amount: price (or the sale price with "1") times the quantity,
// rounded to the total decimals when totals keep their own.
double lineAmount(const Session& session, double price, double sale, double qty);

// Report variables of the entry document (the draft as the entry tab shows it).
ReportVariables draftPrintVariables(
    Session& session, const DocHeaderInput& in, const QString& outName, const QString& inName);
// The pending transfers with the names of both warehouses (dcck sending, drck
// receiving) and the handler; the key matches the number, the note and the
// code, short code and name of either warehouse. Operators bound to
// warehouses see the transfers that touch one of theirs.
SqlQuery pendingQuery(Session& session, const QString& key, bool descending = false);

// The price columns by the price setting and the rights. The picker's goods
// lists show the cost kc_cbj ("0"), the sale price g_sj ("1") or the preset
// purchase price g_jj ("2"), and its staged rows the transfer price with
// "0" and "2", the sale price with "1". The line editor shows the sale-price
// box with "1" and the transfer-price box otherwise, to those who see costs.
struct PriceColumns {
    bool cost = false, sale = false, purchase = false; // lists; staged 单价 = cost || purchase, 售价 = sale
    bool editorPrice = false, editorSale = false;
};
PriceColumns priceColumns(const Session& session);

// The document template: kcdbd2.fr3 when transfers are valued at the sale
// price, else kcdbd.fr3, or kcdbd3.fr3 (without prices) for an operator
// without the cost-price right.
QString documentTemplate(const Session& session);

inline const QString kSameWarehouse = QStringLiteral("调出仓库与调入仓库不能相同！");
// Refused when both sides carry one warehouse name (save, print, preview).

} // namespace kcdb
} // namespace kav

namespace kav {
struct PostingKind;
namespace kcdb {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a stock transfer.
PostingKind posting();

} // namespace kcdb
} // namespace kav
