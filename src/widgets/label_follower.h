#pragma once

class QWidget;

namespace kav {

// A caption follows its field: every label under `root` that has a buddy
// hides while its buddy is hidden and shows again with it, so that no
// caption (or unit after a box) is left standing beside nothing. Labels that
// follow already are left as they are; calling it again picks up new ones.
void captionsFollowFields(QWidget* root);

} // namespace kav
