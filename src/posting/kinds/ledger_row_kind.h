#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace kav {

class Db;
struct PostingSettings;

// How the stock-card replay treats one kind of ledger row (gl_flag).
struct StockKindRule {
    // One byte each: the replays keep a rule with every ledger row they hold.
    enum class Qty : unsigned char { Add, Subtract, Keep };
    enum class When : unsigned char { Never, Always, PositiveQty }; // when an average rule applies
    Qty qty = Qty::Keep;
    bool valueByCost = false; // the value leaves stock at gl_zcb instead of moving by gl_je
    When averageFromSums = When::Never; // R1: average recomputed from the working sums
    When averageFromPrice = When::Never; // R2: stock reaching exactly 0 takes the row's price

    // The rule of a registered kind of row; any other: quantity kept, value
    // moves by gl_je.
    static StockKindRule of(const QString& flag);

    // The rules the kinds choose from.
    static StockKindRule inbound(); // adds, re-averages, takes its price at zero stock
    static StockKindRule issued(); // subtracts, leaves at its stored cost
    static StockKindRule adjusting(); // adds (signed), keeps the average
};

// A source-document line whose cost figures the revaluing replay rewrites:
// the goods and document of the ledger row, the average in force before the
// row, the row's quantity at that average (rounded to the totals) and the
// row's quantity.
struct RevaluedLine {
    QString goods, djh;
    double average = 0, cost = 0, qty = 0;
};

// One kind of stock-ledger row (a gl_flag): how the replays treat it and what
// the revaluing replay rewrites of the row and of its source document. The
// kind of document that writes such rows defines it (PostingKind::ledgerRows);
// rows written by other code register it with registerLedgerRowKind.
struct LedgerRowKind {
    QString flag; // gl_flag, as stored
    StockKindRule rule; // the moving-average replay

    // The revaluing replay (recalcGoodsListCbj).
    // The row's quantity counts against stock (issues stored positive, their
    // returns negative).
    bool revalueNegatesQty = false;
    // Its value is its quantity at the average before it, not gl_je.
    bool revalueAtAverage = false;
    // A goods item with a fixed cost leaves stock at the row's stored cost
    // (gl_zcb), and neither the row nor its document is rewritten.
    bool fixedCostKeepsStoredCost = false;
    enum class CostColumns {
        None,
        SalesCost, // gl_cbj, gl_zcb and gl_lr (a sale's cost and profit)
        LineValue, // gl_dj, gl_je and gl_zje (the row moves at its cost)
    };
    CostColumns rewrites = CostColumns::None;
    // With the documents rewritten: the source lines' cost figures, then the
    // header figure the lines carry (both optional).
    std::function<void(Db&, const PostingSettings&, const RevaluedLine&)> rewriteLineCost;
    std::function<void(Db&, const QString& djh)> refreshTotals;

    // Builders of the usual rewrites: the price and amount column of the
    // document's lines (goods in `goodsCol`) set to the average and the cost;
    // the header column set to sum(`sumExpr`) over the document's lines.
    static std::function<void(Db&, const PostingSettings&, const RevaluedLine&)> lineCostAt(const QString& lineTable,
        const QString& priceCol, const QString& amountCol, const QString& goodsCol = QStringLiteral("g_sn"));
    // A sales bill's or sales return's lines: the cost per line unit (the
    // average times the unit factor; `baseCostCol`, when given, also gets the
    // average per base unit) and the total cost, kept positive, line by line:
    // the average times the line's base quantity (the row's when a line has
    // none), at the price and total decimals.
    static std::function<void(Db&, const PostingSettings&, const RevaluedLine&)> salesLineCost(
        const QString& lineTable, const QString& prefix, const QString& baseCostCol = QString());
    static std::function<void(Db&, const QString&)> headerSum(
        const QString& lineTable, const QString& sumExpr, const QString& headerTable, const QString& headerCol);

    // The outbound cost synchronisation of the stock tools: rows of the kind
    // take the cost in force before them (in the sales cost columns when
    // `rewrites` is SalesCost, else in gl_dj, gl_zje and gl_je), and, with
    // the documents rewritten, so do the source lines in `syncLine` (price
    // set, amount = quantity x price; no table: none) and the header figure
    // (refreshTotals).
    bool syncsOutboundCost = false;
    struct SyncLine {
        QString table, price, amount, quantity;
        QString goods = QStringLiteral("g_sn");
    } syncLine;
    // syncsOutboundCost with the source lines of `table`.
    LedgerRowKind& syncedAt(const QString& table, const QString& price, const QString& amount, const QString& quantity,
        const QString& goods = QStringLiteral("g_sn"))
    {
        syncsOutboundCost = true;
        syncLine = { table, price, amount, quantity, goods };
        return *this;
    }
};

// Every registered kind of row, document kinds' first.
std::vector<const LedgerRowKind*> ledgerRowKinds();

LedgerRowKind ledgerRowKind(const QString& flag, const StockKindRule& rule);
// An issue at the moving average (stored positive, its returns negative): the
// replay takes it out at its stored cost, the revaluing replay at the average
// in force before it.
LedgerRowKind issueAtAverage(const QString& flag);

// Registers a kind of row that no document kind writes (a kind registered
// again replaces its former description).
void registerLedgerRowKind(const LedgerRowKind& kind);

// The kind of row of a flag (exact text), from the registered document kinds
// first, then from registerLedgerRowKind; nullptr when none has it.
const LedgerRowKind* findLedgerRowKind(const QString& flag);

// The replay rules of every two-letter lower-case flag, 26 x 26 by letter
// ('a' = 0): read once per replay, so a row's rule is an index away. Valid
// until the next registration.
const StockKindRule* ledgerRuleTable();

// Builds the lookups above again; every registration (of a document kind or
// a kind of row) calls it.
void rebuildLedgerRowKinds();

} // namespace kav
