#pragma once

#include "posting/kinds/doc_kind.h"

#include <QString>

namespace kav {

class Session;

// The loss report (商品报损, prefix BS, qmv_bsd / qmv_bssp) and the overflow
// report (商品报溢, prefix BY, qmv_byd / qmv_bysp): two kinds of the document
// frame that differ only by their tables, texts and posting direction. One
// window serves both, switching between them by its kind selector.
const DocKind& lossKind();
const DocKind& overflowKind();

namespace bsby {

// The kind of a loss or overflow number by its prefix ("BS" / "BY"); nullptr
// for any other number.
const DocKind* kindOf(const QString& djh);

// The note of the loss documents a stocktake writes: they stay out of the
// loss totals.
inline const QString kStocktakeLossNote = QStringLiteral("盘点库存报损");

// The pending documents of both kinds, losses and overflows together, as
// gl_djh, rq, dnote, a_name, ck_name, u_name, djlx, ck_sn.
SqlQuery pendingBoth(Session& session, const QString& key);

} // namespace bsby
} // namespace kav

namespace kav {
struct PostingKind;
namespace bsby {

// What approval, un-approval, the date change, the stock checks and printing
// need to know of a loss and of an overflow report.
PostingKind lossPosting();
PostingKind overflowPosting();

} // namespace bsby
} // namespace kav
