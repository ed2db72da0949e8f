#pragma once

#include <vector>

namespace kav {

struct PostingKind;

// The processing documents: production orders (JG), orders to outside
// processors (WF), goods received from them (WS) and returned to them (WT),
// and processed goods received into stock (JR). Nothing here enters or posts
// them; the date-change dialog numbers them by the day.
namespace processing {

std::vector<PostingKind> postings();

} // namespace processing
} // namespace kav
