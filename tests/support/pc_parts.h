#pragma once

#include <QString>

namespace kav {
class Session;
}

namespace kavtest {

// PC parts for the front-desk tests: the category "电脑配件" (1001) with the
// leaves CPU (1001100), 主板 (1001101) and 内存 (1001102), and the goods CPU1
// 酷睿i7, MB1 华硕B760, MEM1 金士顿16G in them (sale prices 2999, 1299, 405).
void addPcParts(kav::Session& session);

// An approved purchase receipt of `qty` pieces of `goods` at `price` into
// `warehouse`, from the default supplier; returns its number.
QString receiveStock(kav::Session& session, const QString& goods, double qty, double price,
    const QString& warehouse = QStringLiteral("100001"));

} // namespace kavtest
