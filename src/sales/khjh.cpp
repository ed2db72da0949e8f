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
    return k;
}

PostingKind settlementPosting()
{
    return loanTables(QStringLiteral("HH"));
}

} // namespace kav::khjh
