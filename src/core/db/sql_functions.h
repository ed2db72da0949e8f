#pragma once

struct sqlite3;

namespace kav {

// The functions the program's SQL relies on, beyond SQLite's own: roundto()
// and round() (the program's rounding), and the Access functions len, left,
// right (called quoted: "left"(...), as both are SQLite keywords), mid, isnumeric, val, nz, format, cstr, cdbl, ccur, clng, cint, int,
// fix, ucase, lcase, year, month, day, now, datediff, dateadd and the three-argument instr.
void registerSqlFunctions(sqlite3* db);

}  // namespace kav
