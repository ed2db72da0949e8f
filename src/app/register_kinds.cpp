/*
 * Fills the registries of posting kinds and of stock-ledger row kinds at start. The document
 * sources supply the descriptors, and registerDocumentKinds() passes them on one by one, documents
 * first and then the ledger rows that belong to no document.
 */
#include "app/register_kinds.h"

#include "masterdata/goods/opening_stock.h"
#include "posting/approval/member_gifts.h"
#include "posting/kinds/posting_kind.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/khjh.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xshh.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/cfkb.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/processing_docs.h"
#include "stock/scrk_doc.h"

namespace kav {

void registerDocumentKinds()
{
    registerPostingKind(cgjh::posting());
    registerPostingKind(cgth::posting());
    registerPostingKind(spxs::posting());
    registerPostingKind(xsth::posting());
    registerPostingKind(xshh::posting());
    registerPostingKind(kcdb::posting());
    // A source that covers two directions supplies two descriptors, here loss and overflow; each
    // needs its own line, as registering one does not bring in the other.
    registerPostingKind(bsby::lossPosting());
    registerPostingKind(bsby::overflowPosting());
    registerPostingKind(kcpd::posting());
    registerPostingKind(bmly::requisitionPosting());
    registerPostingKind(bmly::returnPosting());
    registerPostingKind(scrk::receiptPosting());
    registerPostingKind(scrk::returnPosting());
    registerPostingKind(cfkb::splitPosting());
    registerPostingKind(cfkb::bundlePosting());
    registerPostingKind(khjh::loanPosting());
    registerPostingKind(khjh::settlementPosting());
    // The processing documents come as a list, so a kind added to that list is registered without
    // a change here.
    for (const PostingKind& k : processing::postings())
        registerPostingKind(k);
    registerPostingKind(cgd::posting());
    registerPostingKind(spdd::posting());
    // Ledger rows no document kind writes.
    registerLedgerRowKind(openingLedgerRow());
    registerLedgerRowKind(pointsGiftLedgerRow());
}

} // namespace kav
