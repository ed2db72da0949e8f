#include "stock/cfkb.h"

#include "posting/posting_kind.h"

namespace kav::cfkb {

PostingKind splitPosting()
{
    PostingKind k = basePostingKind(QStringLiteral("CF"), QStringLiteral("qmv_cfd"), QStringLiteral("qmv_cfsp"),
        QStringLiteral("cf_"), QStringLiteral("cf_cfrq"));
    k.dateChange = DateChange::Numbered;
    return k;
}

PostingKind bundlePosting()
{
    PostingKind k = basePostingKind(QStringLiteral("KB"), QStringLiteral("qmv_kbd"), QStringLiteral("qmv_kbsp"),
        QStringLiteral("kb_"), QStringLiteral("kb_kbrq"));
    k.dateChange = DateChange::Numbered;
    return k;
}

} // namespace kav::cfkb
