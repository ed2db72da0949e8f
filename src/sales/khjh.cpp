#include "sales/khjh.h"

#include "posting/posting_kind.h"

namespace kav::khjh {

namespace {

// A loan's rows take the goods out of stock and keep the average; the rows
// of a settlement move stock by their amount. Neither is revalued.
LedgerRowKind loanLedgerRow()
{
    StockKindRule r;
    r.qty = StockKindRule::Qty::Subtract;
    return ledgerRowKind(QStringLiteral("jh"), r);
}

LedgerRowKind settlementLedgerRow()
{
    return ledgerRowKind(QStringLiteral("hh"), StockKindRule::adjusting());
}

PostingKind loanTables(const QString& code)
{
    return basePostingKind(
        code, QStringLiteral("qmv_khjh"), QStringLiteral("qmv_khjhsp"), QStringLiteral("jh_"), QStringLiteral("jh_rq"));
}

} // namespace

PostingKind loanPosting()
{
    PostingKind k = loanTables(QStringLiteral("JH"));
    k.dateChange = DateChange::Numbered;
    k.docName = QStringLiteral("借货");
    k.ledgerRows = { loanLedgerRow() };
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户借货单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::loanRow, false);
    return k;
}

PostingKind settlementPosting()
{
    PostingKind k = loanTables(QStringLiteral("HH"));
    k.docName = QStringLiteral("还货");
    k.ledgerRows = { settlementLedgerRow() };
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户还货单"));
    // Goods returned ("hh") count in the loan line's returned quantity, goods
    // sold ("xs") in its sold quantity.
    k.unapprove.reverse = unapproval::loanSettlementReversal(
        { { QStringLiteral("hh"), QStringLiteral("jh_hhsl") }, { QStringLiteral("xs"), QStringLiteral("jh_xssl") } });
    return k;
}

} // namespace kav::khjh
