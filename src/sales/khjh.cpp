#include "sales/khjh.h"

#include "posting/posting_kind.h"

namespace kav::khjh {

namespace {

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
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户借货单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::loanRow, false);
    return k;
}

PostingKind settlementPosting()
{
    PostingKind k = loanTables(QStringLiteral("HH"));
    k.docName = QStringLiteral("还货");
    k.unapprove = unapproval::stockRules(k, QStringLiteral("rcgl"), 4, QStringLiteral("客户还货单"));
    k.unapprove.reverse = unapproval::reverseLoanSettlement;
    return k;
}

} // namespace kav::khjh
