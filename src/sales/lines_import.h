#pragma once

#include "posting/documents/doc_lines_import.h"

namespace kav {

// The Excel import of sales lines ("销售单数据导入"). Columns by position
// under a caption row: 0 goods code, 1 goods name, 2 unit price, 3 discount
// rate, 4 quantity, 5 note. Only goods with a stock row in the document's
// warehouse count; a price of 0 takes the customer's price (the customer
// slot), an empty or unreadable discount is none; lines carry the default
// tax rate and the cost price of the document's date.
LineImportRules salesLineImport();

// The same sheet into sales-order lines ("销售订单数据导入"): a price must be
// given and above 0, and the lines carry no tax.
LineImportRules salesOrderLineImport();

inline const QString kSalesImportPriceEmpty = QStringLiteral("单价不能为空");
inline const QString kSalesImportPriceNotPositive = QStringLiteral("单价不能为零或负数");
inline const QString kSalesImportTemplate = QStringLiteral("商品销售单模板");
inline const QString kSalesImportPriceNegative = QStringLiteral("单价不能为负数");

} // namespace kav
