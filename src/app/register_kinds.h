#pragma once

namespace kav {

// Registers the posting descriptor of every document kind (posting/posting_kind.h),
// one line per kind, and the kinds whose windows open the shared handler and
// remark dialogs (posting/dialog_callers.h). The program and the test programs
// call it once at start.
void registerDocumentKinds();

} // namespace kav
