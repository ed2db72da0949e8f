#include "stock/cfkb.h"

#include "posting/posting_kind.h"

namespace kav::cfkb {

namespace {

// A split's rows (the goods taken apart stored negative, the parts positive)
// re-average only where stock comes in; rows flagged "bh" move the same way.
// Revalued, they move at the average before them.
std::vector<LedgerRowKind> splitLedgerRows()
{
    StockKindRule r = StockKindRule::adjusting();
    r.averageFromSums = r.averageFromPrice = StockKindRule::When::PositiveQty;
    std::vector<LedgerRowKind> rows { ledgerRowKind(QStringLiteral("cf"), r), ledgerRowKind(QStringLiteral("bh"), r) };
    for (LedgerRowKind& k : rows)
        k.rewrites = LedgerRowKind::CostColumns::LineValue;
    return rows;
}

// A bundle's rows move stock at their price and re-average; revalued, they
// move at the average before them.
std::vector<LedgerRowKind> bundleLedgerRows()
{
    LedgerRowKind k = ledgerRowKind(QStringLiteral("kb"), StockKindRule::inbound());
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    return { k };
}

} // namespace

PostingKind splitPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("CF"), QStringLiteral("qmv_cfd"), QStringLiteral("qmv_cfsp"),
        QStringLiteral("cf_"), QStringLiteral("cf_cfrq"));
    k.dateChange = DateChange::Numbered;
    k.ledgerRows = splitLedgerRows();
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品拆分单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::splitRow, true);
    return k;
}

PostingKind bundlePosting()
{
    PostingKind k = basePostingKind(QStringLiteral("KB"), QStringLiteral("qmv_kbd"), QStringLiteral("qmv_kbsp"),
        QStringLiteral("kb_"), QStringLiteral("kb_kbrq"));
    k.dateChange = DateChange::Numbered;
    k.ledgerRows = bundleLedgerRows();
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品捆绑单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::bundleRow, true);
    return k;
}

} // namespace kav::cfkb
