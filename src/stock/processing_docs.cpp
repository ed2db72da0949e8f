#include "stock/processing_docs.h"

#include "posting/posting_kind.h"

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

} // namespace

std::vector<PostingKind> postings()
{
    // A production order's date dialog also shows its warehouse, department and handler.
    return { numbered("JG", "qmv_scjgdlb", DateChange::NumberedWithPlaces), numbered("WF", "qmv_wfjgd"),
        numbered("WS", "qmv_wfshd"), numbered("WT", "qmv_wftzd"), numbered("JR", "qmv_jgrksp") };
}

} // namespace kav::processing
