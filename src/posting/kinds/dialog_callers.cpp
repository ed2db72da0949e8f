/*
 * Resolves a caller name by linear search over the registered kinds; the first match wins.
 */
#include "posting/kinds/dialog_callers.h"

#include "posting/kinds/posting_kind.h"

namespace kav {

const DocKind* dialogCaller(const QString& name)
{
    // Kinds without these dialogs keep an empty caller, which an empty name would otherwise match.
    if (name.isEmpty())
        return nullptr;
    for (const PostingKind* k : postingKinds()) {
        if (k->window && k->window().caller == name)
            return &k->window();
    }
    return nullptr;
}

} // namespace kav
