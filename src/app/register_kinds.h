#pragma once

namespace kav {

// Registers the posting descriptor of every document kind (posting/kinds/posting_kind.h),
// one line per kind, and the kinds of stock-ledger row no document kind
// writes. The program and the test programs call it once at start.
void registerDocumentKinds();

} // namespace kav
