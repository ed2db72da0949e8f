#pragma once

#include "posting/kinds/doc_kind.h"

#include <optional>

namespace kav {

class Session;

// The goods a scanned barcode stands for among the goods with a stock row in
// `warehouse` (in stock there, unless negative stock is allowed): the goods'
// own barcode, and with auxiliary units on also the units' and the extra
// barcodes; the first goods code wins. The hit carries the unit and factor of
// the barcode's unit (the base unit, factor 1, for the goods' own barcode);
// its price and stock answers are the caller's.
std::optional<BarcodeHit> stockedBarcodeGoods(Session& session, const QString& warehouse, const QString& code);

} // namespace kav
