/*
 * Searches the whole text for code 0; empty texts pass.
 */
#include "core/db/text_params.h"

#include "core/db/db.h"

namespace kav {

void refuseTextWithNul(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        throw DbError(kTextWithNul);
}

} // namespace kav
