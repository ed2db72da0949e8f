#pragma once

namespace kav {

class Session;

// The few settings the posting core reads, taken from the loaded settings
// record in one place so that every routine rounds and decides alike.
struct PostingSettings {
    enum class Balancing { None, Spread, PseudoGoods };

    int qtyDecimals = 2; // quantities (cs_cbjs)
    int amountDecimals = 2; // prices and line amounts (cs_xsws)
    int totalDecimals = 2; // totals: cs_jews, the amount decimals unless totals keep their own
    bool negativeStockAllowed = true; // cs_kc: stock shortages ask instead of refusing
    Balancing discountBalancing = Balancing::PseudoGoods; // cs_xsjgts: "0" spread, "1" pseudo goods line
    bool costFromStockRow = false; // cs_cs009: dated cost lookups use the stock row

    static PostingSettings from(const Session& session);
};

} // namespace kav
