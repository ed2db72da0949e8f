#include "stock/processing_docs.h"

#include "posting/kinds/posting_kind.h"

#include <utility>

namespace kav::processing {

namespace {

PostingKind numbered(const char* code, const char* lineTable, DateChange how = DateChange::Numbered)
{
    PostingKind k;
    k.code = QString::fromUtf8(code);
    k.lineTable = QString::fromUtf8(lineTable);
    k.dateChange = how;
    return k;
}

PostingKind withLedgerRows(PostingKind k, std::vector<LedgerRowKind> rows)
{
    k.ledgerRows = std::move(rows);
    return k;
}

// Processed goods received into stock re-average at their price.
LedgerRowKind receivedRow(const char* flag)
{
    return ledgerRowKind(QString::fromUtf8(flag), StockKindRule::inbound());
}

// Ingredients consumed (stored negative) move stock by their amount and keep
// the average; revalued, the row moves at the average before it, and so do
// the ingredient lines of `lineTable` when given. The outbound cost
// synchronisation rewrites the ingredient lines of `syncTable`.
LedgerRowKind ingredientRow(const char* flag, const char* syncTable, const char* lineTable = nullptr)
{
    LedgerRowKind k = ledgerRowKind(QString::fromUtf8(flag), StockKindRule::adjusting());
    k.rewrites = LedgerRowKind::CostColumns::LineValue;
    k.syncedAt(QString::fromUtf8(syncTable), QStringLiteral("pl_dj"), QStringLiteral("pl_zcb"),
        QStringLiteral("pl_zsl"), QStringLiteral("pl_gsn"));
    if (lineTable)
        k.rewriteLineCost = LedgerRowKind::lineCostAt(
            QString::fromUtf8(lineTable), QStringLiteral("pl_dj"), QStringLiteral("pl_zcb"), QStringLiteral("pl_gsn"));
    return k;
}

} // namespace

std::vector<PostingKind> postings()
{
    // A production order's date dialog also shows its warehouse, department and handler.
    return { withLedgerRows(numbered("JG", "qmv_scjgdlb", DateChange::NumberedWithPlaces),
                 { ingredientRow("pl", "qmv_scjgdpl", "qmv_scjgdpl") }),
        withLedgerRows(numbered("WF", "qmv_wfjgd"), { ingredientRow("wp", "qmv_wfjgdpl", "qmv_wfjgdpl") }),
        withLedgerRows(numbered("WS", "qmv_wfshd"), { receivedRow("ws") }),
        withLedgerRows(numbered("WT", "qmv_wftzd"), { ingredientRow("wt", "qmv_wftzdpl") }),
        withLedgerRows(numbered("JR", "qmv_jgrksp"), { receivedRow("jg") }) };
}

} // namespace kav::processing
