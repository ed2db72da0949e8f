/*
 * Rejects an edit whose text holds a refused character anywhere; empty text is acceptable.
 */
#include "masterdata/forms/refused_chars.h"

#include "masterdata/spxxgl.h"

namespace kav {

QValidator::State RefusedCharsValidator::validate(QString& input, int&) const
{
    for (QChar c : input)
        if (Spxxgl::isRefusedSearchChar(c))
            return Invalid;
    return Acceptable;
}

}  // namespace kav
