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

// The message as the handler shows it. A refusal of either engine an
// operator can meet (a text too long for its column, a duplicate, a value
// missing, a linked row, a number out of range, a busy or lost database, a
// full disk, a read-only set) is told in Chinese, a text too long naming the
// column and what it holds, never in the engine's English (the engine's
// message itself goes to the log).
ExceptionOutcome describeException(const QString& message);

// The engines' refusals an operator can meet, said in the operator's words
// (both engines word them in English; the engine's text goes to the log).
inline const QString kDuplicateRefused = QStringLiteral("要保存的内容与已有的记录重复（编号或名称已经存在），本次操作没有保存！");
inline const QString kMissingValueRefused = QStringLiteral("有必须填写的内容没有填写，本次操作没有保存！");
inline const QString kLinkedRowRefused = QStringLiteral("该记录与其他数据相关联，本次操作没有保存！");
inline const QString kRuleRefused = QStringLiteral("要保存的内容不符合数据库的规定，本次操作没有保存！");
inline const QString kNumberRefused = QStringLiteral("输入的数值超出范围，本次操作没有保存！");
inline const QString kDatabaseBusy = QStringLiteral("数据库正忙，请稍后再试！");
inline const QString kConnectionLost = QStringLiteral("与数据库服务器的连接已断开，本次操作没有保存。\r\n\r\n请检查网络和服务器后重试。");
inline const QString kDiskFull = QStringLiteral("数据库所在的磁盘已满，本次操作没有保存！\r\n\r\n请清理磁盘空间后重试。");
inline const QString kReadOnly = QStringLiteral("帐套数据库现在只能读取、不能写入，本次操作没有保存！");

// %1 the column, %2 its table, %3 the characters it holds.
inline const QString kTextTooLong = QStringLiteral("输入的内容太长：字段“%1”（%2）最多只能保存%3个字符，本次操作没有保存！");
// %1 the characters the column holds.
inline const QString kTextTooLongNoColumn = QStringLiteral("输入的内容太长：最多只能保存%1个字符，本次操作没有保存！");

}  // namespace kav
