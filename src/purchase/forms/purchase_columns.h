#pragma once

#include "widgets/grid_column.h"

#include <QString>

#include <vector>

namespace kav {

// What the stock-ledger grids of the purchase windows show: formats from the
// settings and the visibility of cost, tax, discount and colour columns.
struct PurchaseColumnRules {
    CellFormat amount, qty;
    CellFormat amountSum, qtySum; // the footer sums of amount and quantity columns
    bool cost = false, tax = false, discount = false, colour = false;
    // The column of gl_djh2 ("订单编号" on receipts, "原始单号" on returns).
    QString sourceCaption;
    bool sourceInLedger = false; // shown below the document view
    bool sourceInDetail = false; // shown in the detail view
};

// Ledger rows of one document or one goods item (qmv_goodslist).
std::vector<GridColumn> purchaseLedgerColumns(const PurchaseColumnRules& r);
// The summary per goods item (sl, je, taxje, zje).
std::vector<GridColumn> purchaseSummaryColumns(const PurchaseColumnRules& r);
// The detail view: ledger rows of the period with the document's data.
std::vector<GridColumn> purchaseDetailColumns(const PurchaseColumnRules& r);

} // namespace kav
