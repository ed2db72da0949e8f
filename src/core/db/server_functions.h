#pragma once

#include <QString>
#include <QStringList>

namespace kav {

// The version of the functions below; a server database whose
// kav_functions_version() is older gets them again when it is opened.
constexpr int kServerFunctionsVersion = 4;

// The ledgers whose running figures a back-dated posting rewrites. On a
// server each rewrite is a new row version; with room left on the page
// (fillfactor 80) it stays there and the indexes are not touched.
const QStringList& rewrittenLedgerTables();

// The script that makes a server database speak the program's SQL: the
// citext extension (text compared without case), the yes/no domain, and the
// functions the embedded engine has registered in code (roundto, round,
// numeric8, the Access functions, datediff, dateadd, total, iif, instr),
// written so that they give the same results. One text of several
// statements, run as one transaction. A set whose functions are older than
// the version that brought the ledgers' room for rewritten rows gets it on
// its ledgers there, once.
QString serverFunctionsScript();

} // namespace kav
