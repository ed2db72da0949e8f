#include "widgets/search_text_validator.h"

namespace kav {

bool SearchTextValidator::refused(QChar c)
{
    const char16_t u = c.unicode();
    return u == 33 || u == 34 || (u >= 37 && u <= 39) || u == 44 || u == 61 || u == 63 || u == 64
        || (u >= 91 && u <= 94);
}

QValidator::State SearchTextValidator::validate(QString& input, int& /*pos*/) const
{
    for (QChar c : input) {
        if (refused(c))
            return Invalid;
    }
    return Acceptable;
}

} // namespace kav
