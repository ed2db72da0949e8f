#pragma once

#include "posting/documents/doc_lines_import.h"

namespace kav {

// The Excel import of purchase lines ("采购单据导入"), for receipts and
// orders alike. Columns by position under a caption row: 0 goods code,
// 1 goods name, 2 unit price, 3 quantity, 4 remark. Goods are found by code,
// then by name; every line is in the goods' base unit (base quantity =
// quantity) at the price of the sheet, without tax or discount.
// `newGoodsHint`: the receipt's hint about adding new goods first.
LineImportRules purchaseLineImport(bool newGoodsHint, bool emptyBarcodeRemark = false);

inline const QString kPurchaseImportTemplate = QStringLiteral("采购进货单模板");

} // namespace kav
