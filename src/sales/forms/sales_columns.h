#pragma once

#include "widgets/grid_column.h"

#include <QString>

#include <vector>

namespace kav {

// What the grids of the customer document windows (sales bill, sales return)
// show: the line prefix of the kind, formats from the settings and the
// visibility of cost, sale price, tax, discount, retail and colour columns.
struct SalesColumnRules {
    QString p; // line and header column prefix ("ls_", "th_")
    QString dateCol; // header date ("ls_xsrq")
    CellFormat amount, qty, amountSum, qtySum;
    bool cost = false, sale = false, tax = false, discount = false, retail = false, colour = false;
    bool queryDiscount = false; // 打折率 of the query's ledger rows (the price-column rule)
    bool stagedTax = false; // 含税单价 of the pickers' staged rows (cs_hs as it stands)
    bool bill = false; // the sales bill: discounts, freight, orders and profits of its own
    bool orders = false; // order numbers shown (sales orders on)
    bool fees = false; // freight and packing shown
    bool negatedDetail = false; // the detail view shows stored negative figures positive (returns)
    bool external = true; // source numbers shown (cs_ysdh)
    bool contract = false; // contract numbers shown (cs_ht)
    bool profits = true; // profits and margins shown (all prices may be seen)
    bool priceEdit = true; // the entry grid's price columns take the focus (cs_xgdj)
    bool serials = true; // the lines show their serial numbers
    // The entry lines name the discount "折扣" and show the price after it
    // (折后价) beside it, as the bill's do (a sales order).
    bool entryDiscountedPrice = false;
};

// Lines of the draft (entry tab) or of a pending document.
std::vector<GridColumn> salesLineColumns(const SalesColumnRules& r, bool pending);
// The pending documents and the approved documents of the query tab.
std::vector<GridColumn> salesPendingColumns(const SalesColumnRules& r);
std::vector<GridColumn> salesDocViewColumns(const SalesColumnRules& r);
// Ledger rows of one document or one goods item, the summary per goods item
// and the detail view.
std::vector<GridColumn> salesLedgerColumns(const SalesColumnRules& r);
std::vector<GridColumn> salesSummaryColumns(const SalesColumnRules& r);
// The ledger rows of one goods item below the bill's summary.
std::vector<GridColumn> salesGoodsRowColumns(const SalesColumnRules& r);
std::vector<GridColumn> salesDetailColumns(const SalesColumnRules& r);

class DocLineEditorDialog;
class DocPickerDialog;
// The goods picker as the customer documents show it: the goods lists with
// the preset sale price, the staged rows with price, quantity, price with
// tax, discount, price after discount, total and serials, sale prices by the
// right. Quantity and discount take changes in place unless the staged rows
// are read-only (`editable`); the two prices only when also `pricesEditable`.
void configureSalesPicker(DocPickerDialog& p, const SalesColumnRules& r, bool pricesEditable, bool editable = true);
// The sales order's picker: the same goods lists; staged rows with price,
// discount, price after discount, price with tax, quantity and total (no
// serial numbers), price, discount, price with tax and quantity editable.
void configureSalesOrderPicker(DocPickerDialog& p, const SalesColumnRules& r);
// The sales bill's pickers (goods and gifts) word their help and the quantity
// box as a sale does, not with the purchase picker's steps; the add button
// has no hint and F8 adds nothing.
void salesPickerTexts(DocPickerDialog& p);
// The sales order's picker: its two help texts, no steps, no new goods
// button, no hint on the add button and no F8.
void salesOrderPickerTexts(DocPickerDialog& p);
// The sales return's picker: goods lists with the preset sale price, staged
// rows with 价格, 打折率, 含税单价, 数量 and 总金额 (sale prices by the right),
// its help texts and the add button's hint; no default quantity.
void configureSalesReturnPicker(DocPickerDialog& p, const SalesColumnRules& r);
// What the serial page of a customer document's line editor holds.
enum class SalesSerialPage {
    Memo, // the serial memo alone
    Choice, // the memo and the serials in stock to tick ("可选串号：")
    Returned, // the memo and the serials gone out of the warehouse to tick (a return)
    None, // no serial page: the kind's editor has none (orders carry no serial numbers)
};
// The shared line editor as the customer documents show it (the captions are
// the kind's): the customer's sales history
// (columns <p>xsrq, gl_djh, <p>dj, <p>sl, <p>zje), sale prices by the right
// and the price fixed unless cs_xgdj lets it change. The serial page shows
// first; without one the quotes do when the customer has any, else the history.
void configureSalesEditor(DocLineEditorDialog& d, const SalesColumnRules& r, bool priceFixed,
    SalesSerialPage serials = SalesSerialPage::Memo);

} // namespace kav
