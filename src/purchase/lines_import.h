#pragma once

#include "posting/doc_lines_import.h"

namespace kav {

// The Excel import of purchase lines ("采购单据导入"), for receipts and
// orders alike. Columns by position under a caption row: 0 goods code,
// 1 goods name, 2 unit price, 3 quantity, 4 remark. Goods are found by code,
// then by name; every line is in the goods' base unit (base quantity =
// quantity) at the price of the sheet, without tax or discount.
// `newGoodsHint`: the receipt's hint about adding new goods first.
LineImportRules purchaseLineImport(bool newGoodsHint);

namespace purchase_import {
inline const QString templateName = QStringLiteral("采购进货单模板");
inline const QString notFound = QStringLiteral("商品不存在");
inline const QString qtyEmpty = QStringLiteral("数量不能为空");
inline const QString qtyNotPositive = QStringLiteral("数量不能为零或负数");
inline const QString qtyNotNumber = QStringLiteral("数量必须为数字");
inline const QString priceNotNumber = QStringLiteral("单价必须为数字");
} // namespace purchase_import

} // namespace kav
