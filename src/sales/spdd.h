#pragma once

#include "posting/kinds/doc_kind.h"

#include <QString>

namespace kav {

struct OrderTables;

// The sales order (销售订单, prefix XD, qmv_xsd / qmv_xssp) as a kind of the
// document frame: what a customer ordered before anything is delivered. It
// moves no stock and no money; approval only marks it approved, sales bills
// import its open quantities and their approval counts them back on its
// lines. The header input reads the order keys (order_keys: paid, jsfs, kmmc).
const DocKind& salesOrderKind();
// The order's void flag, the sales bills that draw from it and what they took.
const OrderTables& salesOrderTables();

struct PostingKind;

namespace spdd {

// What printing needs to know of a sales order (registered with the other
// kinds; an order posts nothing).
PostingKind posting();

inline const QString kAskVoid = QStringLiteral("单据作废后不能继续导入到商品销售单，确认吗？");

} // namespace spdd
} // namespace kav
