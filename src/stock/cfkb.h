#pragma once

namespace kav {

struct PostingKind;

// Splits (CF: one goods item taken apart into others) and bundles (KB: goods
// put together into one), one goods item per header row; they have no entry
// window here.
namespace cfkb {

// What un-approval, the date change and printing need to know of them.
PostingKind splitPosting();
PostingKind bundlePosting();

} // namespace cfkb
} // namespace kav
