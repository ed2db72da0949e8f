#pragma once

#include <QString>

namespace kav {

// A save whose lines were gone once it held the write lock: the data under
// it were replaced while it waited (a restore on another PC).
inline const QString kLinesGone
    = QStringLiteral("单据中的商品已不存在（帐套数据可能刚被恢复或被其他电脑改动），单据没有保存！");

// A save that had to move the operator's lines off a number other
// operators' drafts share, after which they come to another payable than
// the one shown: the lines stay moved, nothing else is written.
inline const QString kTotalChanged
    = QStringLiteral("单据号已被其他操作员使用，单据已改用新单号，单据金额已变为%1，请核对后重新保存！");

} // namespace kav
