#pragma once

#include <QValidator>

namespace kav {

// Refuses, as they are typed, the characters that search boxes and preset
// texts never take: ! " % & ' , = ? @ [ \ ] ^
class SearchTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // Is `c` one of the refused characters?
    static bool refused(QChar c);
};

// Makes the memo `box` (a multi-line box, which takes no validator) swallow
// the same characters as they are typed.
void refuseSearchCharsInMemo(QWidget* box);

} // namespace kav
