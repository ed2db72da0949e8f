#pragma once

namespace kav {

struct PostingKind;

// Goods lent to a customer (JH) and the settlement of such a loan (HH, goods
// returned or sold), both in qmv_khjh / qmv_khjhsp; they have no entry window here.
namespace khjh {

// What un-approval, the date change and printing need to know of them.
PostingKind loanPosting();
PostingKind settlementPosting();

} // namespace khjh
} // namespace kav
