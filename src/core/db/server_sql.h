#pragma once

#include <QString>

namespace kav {

// The program's SQL is written once, in the embedded engine's dialect. For a
// server account set the layer rewrites each statement text (once, the result
// is cached with the statement):
//   - `?` placeholders become $1, $2, ..., and `?N` becomes $N;
//   - [name] identifiers become "name" in lower case (the server folds
//     unquoted names to lower case, so both spellings meet);
//   - `like` compares without case as the embedded engine does (ilike);
//   - ifnull() is coalesce();
//   - the column types of create table / alter table ... add: text columns
//     become citext (compared without case, no width enforced, as the
//     embedded engine keeps them), REAL becomes float8, the counter key an
//     identity column, yes/no columns the domain yesno, int bigint.
// String literals, quoted identifiers and comments are copied unchanged.
// `params` receives the number of parameters the statement takes.
QString serverSql(const QString& sql, int* params = nullptr);

} // namespace kav
