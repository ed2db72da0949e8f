#pragma once

#include <QString>

namespace kav {

// The posting core stores every computed figure as the program writes numbers
// into SQL text: the general decimal form with at most 15 significant digits.
// An unrounded average such as 200/17 is therefore kept as 11.7647058823529,
// and every later replay starts from exactly that stored figure.
double generalNumber(double value);

// The same figure as SQL text ("-2.7", "11.7647058823529", "0").
QString generalNumberText(double value);

} // namespace kav
