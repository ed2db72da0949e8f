#pragma once

#include <QString>

namespace kav {

class Session;

// The few settings the posting core reads, taken from the loaded settings
// record in one place so that every routine rounds and decides alike.
struct PostingSettings {
    int qtyDecimals = 2;     // quantities (cs_cbjs)
    int amountDecimals = 2;  // prices and line amounts (cs_xsws)
    int totalDecimals = 2;   // totals: cs_jews when cs_zjews is on, else the amount decimals
    bool negativeStockAllowed = true;  // cs_kc: stock shortages ask instead of refusing
    QString discountBalancing = QStringLiteral("1");  // cs_xsjgts: "0" spread over lines, "1" pseudo goods line
    bool costFromStockRow = false;     // cs_cs009: dated cost lookups use the stock row

    static PostingSettings from(const Session& session);
};

}  // namespace kav
