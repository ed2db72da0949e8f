#pragma once

#include "core/db/db.h"
#include "core/figure_rights.h"
#include "posting/kinds/doc_kind.h"
#include "posting/documents/doc_lines_import.h"

#include <QString>

namespace kav {

class Session;

// The production receipt (生产入库, prefix SC) and the production return
// (生产退库, prefix ST): two kinds of the document frame on the same tables
// qmv_scrkd / qmv_scrksp, told apart by sc_flag (1 / -1) in the header and
// every line. The party is the producing department. Line quantities and
// costs are positive for both; a return's header totals are stored negative.
const DocKind& productionReceiptKind();
const DocKind& productionReturnKind();

namespace scrk {

inline const QString kNoDepartment = QStringLiteral("请选择生产部门！");
inline const QString kReturnStockRefused = QStringLiteral("库存数量小于退货数量，不能退货！");
inline const QString kReturnStockAsk = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");

// The cost price proposed for a goods item: its average cost, or with the
// purchase-price setting "1" its last purchase price, "2" its preset one;
// rounded to the amount decimals.
double proposedCost(Session& session, const QString& goods);

// The goods a production return can take out of `warehouse`: those an
// approved production receipt brought into it, with the warehouse's stock
// as kc_sl and its cost as kc_cbj; `category` limits them to one category.
SqlQuery returnGoodsQuery(Session& session, const QString& warehouse, const QString& category = {});

// The goods a production receipt can take in: every enabled goods item with
// its stock over all warehouses as kc_sl (as far as `rights` show it) and its
// preset purchase price as kc_cbj, the most often bought first; `category`
// limits them to one category.
SqlQuery receiptGoodsQuery(const FigureRights& rights, const QString& category = {});

// The Excel import of production receipt lines: goods code, goods name,
// unit cost, quantity and batch number by position (the purchase receipt's
// layout). Any goods item counts; a cost or quantity that is no number stops
// the reading at its row; a quantity that is empty or not above 0 refuses
// the row.
LineImportRules receiptLineImport();

} // namespace scrk
} // namespace kav

namespace kav {
struct PostingKind;
namespace scrk {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a production receipt and of a production return.
PostingKind receiptPosting();
PostingKind returnPosting();

} // namespace scrk
} // namespace kav
