#pragma once

#include <QString>

namespace kav {

// Truth of a flag read as text (yes/no columns read "True"/"False", integer
// and text flags "1"/"0"): false only for an empty text, "0" and "False",
// compared exactly, so "false" in lower case, "-1" and "2" count as true.
bool isTrueValue(const QString& text);

// A yes/no value as lists show, export and print it: "√" for yes, nothing for
// no, as the columns with a text mark show it; the one rule for every yes/no
// column.
QString yesNoText(const QString& stored);

// The operator's price rights that decide whether price columns show
// (canSeeCbj: may see cost prices; canSeeXsj: may see sale prices).
struct PriceRights {
    bool canSeeCbj = false;
    bool canSeeXsj = false;
};

// Whether a price, tax or discount column shows: the feature flag must be on
// (unlike isTrueValue an empty flag counts as on; only "0" and "False" are off)
// and, for kind "cj" / "xs" / "all", the operator must hold the cost-price /
// sale-price / both rights. Any other kind depends on the flag alone.
bool isPriceColVisible(const QString& flag, const QString& kind, const PriceRights& rights);

// 1-based position in `text` of the n-th occurrence of `sub` (case-sensitive;
// occurrences may overlap); the position of the last one found when there are
// fewer than n; 0 when there is none, `sub` is empty or n < 1.
int getPosN(const QString& sub, const QString& text, int n);

// Number of items in `text` read as a comma-delimited list with the double
// quote as quote character, where unquoted blanks also separate items:
// "100001,100002" has 2, "a b,c" has 3, an empty text 0.
int getListCount(const QString& text);

// A code as the engines compare codes (SQLite's NOCASE, the server's citext
// in the C locale): ASCII letters in lower case, every other character as it
// is.
QString asciiLower(QString text);

} // namespace kav
