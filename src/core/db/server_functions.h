#pragma once

#include <QString>

namespace kav {

// The version of the functions below; a server database whose
// kav_functions_version() is older gets them again when it is opened.
constexpr int kServerFunctionsVersion = 3;

// The script that makes a server database speak the program's SQL: the
// citext extension (text compared without case), the yes/no domain, and the
// functions the embedded engine has registered in code (roundto, round,
// numeric8, the Access functions, datediff, dateadd, total, iif, instr),
// written so that they give the same results. One text of several
// statements, run as one transaction.
QString serverFunctionsScript();

} // namespace kav
