#pragma once

#include <QString>

namespace kav {

// Shortest plain decimal form of a double: 1, 12.5, 1000000, -0.125; never an
// exponent. Workbook cells and stored values are shown the same way.
QString plainNumberText(double v);

// A number cell of a workbook as a spreadsheet shows it: rounded to 15
// significant digits, then in the plain form above. 0.1+0.2 reads "0.3"
// whichever format and whichever program wrote it.
QString sheetNumberText(double v);

// A number read back from the database as text, in the form the program
// writes numbers into SQL: at most 15 significant digits. A sum over doubles
// comes back with its binary remainder ("0.8699999999999999" for 3 × 0.29),
// whose capitals would lose a fen; its figure is 0.87. An empty or
// non-numeric text is returned as it stands.
QString storedNumberText(const QString& text);

} // namespace kav
