#include "stock/cfkb.h"

#include "posting/posting_kind.h"

namespace kav::cfkb {

PostingKind splitPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("CF"), QStringLiteral("qmv_cfd"), QStringLiteral("qmv_cfsp"),
        QStringLiteral("cf_"), QStringLiteral("cf_cfrq"));
    k.dateChange = DateChange::Numbered;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品拆分单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::splitRow, true);
    return k;
}

PostingKind bundlePosting()
{
    PostingKind k = basePostingKind(QStringLiteral("KB"), QStringLiteral("qmv_kbd"), QStringLiteral("qmv_kbsp"),
        QStringLiteral("kb_"), QStringLiteral("kb_kbrq"));
    k.dateChange = DateChange::Numbered;
    k.unapprove = unapproval::stockRules(k, QStringLiteral("kcgl"), 15, QStringLiteral("商品捆绑单"));
    k.unapprove.reverse = unapproval::perRow(k.prefix, unapproval::bundleRow, true);
    return k;
}

} // namespace kav::cfkb
