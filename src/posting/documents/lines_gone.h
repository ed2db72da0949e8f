#pragma once

#include <QString>

namespace kav {

// A save whose lines were gone once it held the write lock: the data under
// it were replaced while it waited (a restore on another PC).
inline const QString kLinesGone
    = QStringLiteral("单据中的商品已不存在（帐套数据可能刚被恢复或被其他电脑改动），单据没有保存！");

} // namespace kav
