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

// The message as the handler shows it. A text too long for its column is
// told in Chinese, naming the column and what it holds, never in the
// engine's English (the message itself goes to the log).
ExceptionOutcome describeException(const QString& message);

// %1 the column, %2 its table, %3 the characters it holds.
inline const QString kTextTooLong = QStringLiteral("输入的内容太长：字段“%1”（%2）最多只能保存%3个字符，本次操作没有保存！");
// %1 the characters the column holds.
inline const QString kTextTooLongNoColumn = QStringLiteral("输入的内容太长：最多只能保存%1个字符，本次操作没有保存！");

}  // namespace kav
