#pragma once

#include <QString>

namespace kav {

class Db;

// Shared lookups the posting core needs from the common services. Kept in one
// place so that they can give way to the services' own routines.
namespace posting_lookups {

// Next document number of `prefix` for the date (yyyy-MM-dd...) among the
// numbers of `table`.`column` (and of the tables the prefix also counts).
QString newDjhByDate(Db& db, const QString& table, const QString& column, const QString& prefix,
                     const QString& date);

// Code of the first enabled default supplier, else of the first enabled one.
QString defaultGhsSn(Db& db);

}  // namespace posting_lookups
}  // namespace kav
