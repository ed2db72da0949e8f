#pragma once

class QAbstractSpinBox;
class QLineEdit;
class QString;
class QWidget;

namespace kav {

struct DisplayFormat;

// The integer digits and decimals of an amount, price or quantity column:
// numeric(28,8).
constexpr int kNumberIntegerDigits = 20;
constexpr int kNumberBoxDecimals = 8;

// Makes `box` a box that shows or takes an amount, price or quantity shown
// with `decimals` places (the set's decimals for its column): right aligned,
// taking numbers only, and long enough for the largest value its column
// holds at those decimals, with a sign and thousands separators, so that no
// value the program fills in or the operator types is cut. The decimals stay
// on the box (numberBoxDecimals): a key that would give the typed text more
// decimals is refused (showNumberFormatted's typed decimals, when it sets
// any, stand for them), while a value the program fills in is shown whole.
void makeNumberBox(QLineEdit* box, int decimals);
QLineEdit* newNumberBox(int decimals, QWidget* parent = nullptr);

// Limits what the operator types into a number box to `chars` characters and
// (when `decimals` >= 0) that many decimals, as an edit control limits typing:
// a keystroke or paste that would pass a limit is refused, while a value the
// program fills in is shown whole and may still be shortened by editing.
void limitTyping(QLineEdit* box, int chars, int decimals = -1);

// The same for a spin box: at most `chars` characters typed between its
// prefix and suffix. A value the program sets is shown whole.
void limitTyping(QAbstractSpinBox* box, int chars);

// The decimals a box was made with by makeNumberBox; -1 for any other box.
int numberBoxDecimals(const QLineEdit* box);

// The characters the largest value of a column holds at `decimals` places:
// sign, integer digits, their separators, the point and the decimals.
int numberBoxLength(int decimals);

// Makes `box` show its number in the display `pattern` (formatNumber) while
// it has no focus, and the text as typed or filled in while it has; the
// operator types at most `maxTyped` characters (-1: any) and, when
// `typedDecimals` >= 0, that many decimals, while a value the program fills
// in is kept whole. An empty or non-numeric text shows as it is.
// Called again, the box shows its text with the new pattern and takes the
// new limits.
void showNumberFormatted(QLineEdit* box, const QString& pattern, int maxTyped, int typedDecimals = -1);
// The same with what a format routine sets on an edit box: its pattern, its
// maximum length (or `maxTyped` characters when >= 0) and its decimal places.
void showEditFormat(QLineEdit* box, const DisplayFormat& format, int maxTyped = -1);

// The text of `box` as typed or filled in, whatever it shows.
QString numberBoxText(const QLineEdit* box);
// The value of a number box, with or without thousands separators, whatever
// it shows; 0 when empty.
double numberBoxValue(const QLineEdit* box);
// The figure of a number box's text: thousands separators, which the box
// shows and the operator may type, are no part of it (read as a plain
// number, an amount typed as 1,234 was taken as 0); 0 when none.
double numberOf(const QString& text, bool* ok = nullptr);

// An amount box that shows its value as "￥,0.00;-￥,0.00" while it has no
// focus and the value itself while the operator types: at most `chars`
// characters and, when `decimals` >= 0, that many decimals. It holds every
// value its column holds, so a value the program fills in is never cut.
QLineEdit* newCurrencyBox(int chars, int decimals = -1, QWidget* parent = nullptr);
// The characters showNumberFormatted lets the operator type into `box`; -1
// for any other box.
int numberBoxTypedLength(const QLineEdit* box);

} // namespace kav
