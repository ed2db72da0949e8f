#pragma once

#include <QString>

namespace kav {

// What the readers of both workbook formats share about cell values.

// Whether a number format code shows a date or a time (its part for positive
// numbers, quoted and escaped text left out).
bool isDateFormatCode(QString code);
// Whether a built-in number format (by id) shows a date or a time.
bool isBuiltinDateFormat(int id);
// A date serial as the imports read it: "yyyy-MM-dd", with " HH:mm:ss" when
// it has a time of day, "HH:mm:ss" alone for a time below one day.
QString serialDateText(double serial, bool date1904);
// The text of an error value by its code in an .xls file (#DIV/0!, #N/A...).
QString xlsErrorText(int code);
// "A", "B", ... "Z", "AA": the letters of a 0-based column.
QString columnLetters(int col);

} // namespace kav
