#pragma once

namespace kav {

struct PostingKind;

// The goods exchange (XH): shown by the header change, printed, and taken
// back by un-approval; it has no entry window here.
namespace xshh {

// What un-approval, the duplicate-number repair and printing need to know of it.
PostingKind posting();

} // namespace xshh
} // namespace kav
