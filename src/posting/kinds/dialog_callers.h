#pragma once

#include "posting/kinds/doc_kind.h"

#include <QString>

namespace kav {

// The document windows that open the shared handler and remark dialogs, by
// the name they open them under (the caller name, DocKind::caller):
// what a dialog's choice does to its opener is read from the opener's kind,
// found among the registered kinds' windows (PostingKind::window).
// The kind whose window opens the dialogs as `name`; nullptr for none.
const DocKind* dialogCaller(const QString& name);

} // namespace kav
