#include "posting/dialog_callers.h"

#include <QHash>

namespace kav {

namespace {

// The kinds are the static descriptors of their kind files: they outlive
// every window.
QHash<QString, const DocKind*>& callers()
{
    static QHash<QString, const DocKind*> byName;
    return byName;
}

} // namespace

void registerDialogCaller(const DocKind& kind)
{
    if (!kind.caller.isEmpty())
        callers().insert(kind.caller, &kind);
}

const DocKind* dialogCaller(const QString& name)
{
    return name.isEmpty() ? nullptr : callers().value(name, nullptr);
}

} // namespace kav
