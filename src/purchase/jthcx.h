#pragma once

#include "posting/documents/trade_doc_query.h"

namespace kav {

// The query of approved purchase receipts (CJ, qmv_jhd) and purchase returns
// (CT, qmv_thd) with their stock-ledger rows (flags cj, ct); receipts are the
// documents returned whole.
const TradeQueryKind& purchaseQueryKind();

} // namespace kav
