#pragma once

#include <QString>

namespace kav {

// What the application's handler does with an uncaught error: the text to
// show under "系统提示", and whether the program must end afterwards (the
// account set cannot be read).
struct ExceptionOutcome {
    QString text;
    bool quit = false;
};

ExceptionOutcome describeException(const QString& message);

}  // namespace kav
