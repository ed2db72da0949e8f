#pragma once

namespace kav {

// Registers the posting descriptor of every document kind (posting/posting_kind.h),
// one line per kind. The program and the test programs call it once at start.
void registerDocumentKinds();

} // namespace kav
