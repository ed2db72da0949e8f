#include "sales/xshh.h"

#include "posting/posting_kind.h"

namespace kav::xshh {

PostingKind posting()
{
    PostingKind k = basePostingKind(QStringLiteral("XH"), QStringLiteral("qmv_xshhd"), QStringLiteral("qmv_xshhsp"),
        QStringLiteral("ls_"), QStringLiteral("ls_xsrq"));
    k.repairsDupNumbers = true;
    return k;
}

} // namespace kav::xshh
