#pragma once

#include <QString>

namespace kav {

// A text holding the character of code 0 (pasted or imported): the server
// takes every text as a C string and would keep only what stands before it,
// while the save reports success. Both engines refuse such a text as a
// parameter, so nothing is stored cut (nor looked up as a shorter text), and
// the action's transaction is undone.
inline const QString kTextWithNul = QStringLiteral(
    "输入的文字中含有空字符（代码为 0 的控制字符），系统不能保存或查找这样的文字。\r\n\r\n请删除该字符后重试！");

// Throws DbError(kTextWithNul) when `text` holds that character.
void refuseTextWithNul(const QString& text);

} // namespace kav
