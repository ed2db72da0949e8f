#pragma once

class QPlainTextEdit;

namespace kav {

// Lets the operator type or paste at most `chars` characters into the memo
// `box`: a keystroke past the limit is refused and a paste keeps only what
// fits, as a one-line box with a length does.
void limitMemo(QPlainTextEdit* box, int chars);

} // namespace kav
