#pragma once

#include <QValidator>

namespace kav {

// Refuses, as they are typed, the characters the search boxes never take:
// ! " % & ' , = ? @ [ \ ] ^
class RefusedCharsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace kav
