#pragma once

#include "core/schema/table_list.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kav {

class DataModule;

// The tables of an account set in the order createAllTables makes them.
const QStringList& accountSetTables();
// The tables that keep their rows when data are cleared with basic data kept.
const QStringList& basicDataTables();
// Tables that createAllTables needs but no definition file holds.
QStringList missingTableDefinitions();

// Re-creates one table with its default rows, in one transaction (a savepoint
// inside the caller's).
void createTable(DataModule& dm, const QString& table);

// One creation operation per table: drops it, creates it, inserts its default rows.
#define KAV_DECLARE_CREATE(Part, table) void create##Part##Table(DataModule& dm);
KAV_ACCOUNT_SET_TABLES(KAV_DECLARE_CREATE)
#undef KAV_DECLARE_CREATE

// Re-creates every table with its default rows. One transaction: a failure
// leaves the database as it was. Throws DbError before changing anything when
// a table has no definition.
void createAllTables(DataModule& dm);

// Keeps the basic data (goods with stock 0 and supplier 100001, partners,
// staff, operators, settings, ...) and re-creates every other table; the
// stock rows go as well. One transaction.
void clearDjData(DataModule& dm);

// What an upgrade could not do: one line a failed step (what it was to do and
// the database's answer); empty when everything was done.
struct UpgradeResult {
    QStringList failures;
    // The operator's message of the failures; "" when there are none.
    QString message() const;
};

// Brings a database of an older release up to the current schema, by the
// stamp cs_employdate of the settings row. One transaction; only a missing
// table or column counts as missing, so a busy or locked database changes
// nothing (and throws). A step that fails is undone on its own, keeps its
// stamp and is reported; the rest of the upgrade is done.
//
// A table whose columns tell of damage to the set (refuseDamagedTables) is
// not upgraded over: the upgrade then throws before it changes anything.
UpgradeResult upgradeDatabase(DataModule& dm);

// Throws DbError with damagedSetText, naming the set and each table, when a
// table of the open set lacks a column of its definition while it holds a
// column the definitions do not know (a column renamed in the damaged schema
// text of the file, or by hand on a server): the rows' values for the
// defined column are then out of the program's reach, and adding it anew
// would lose them without a word. A set of an earlier build only lacks
// columns. Writes to such a file stop (see writesStoppedFlag).
void refuseDamagedTables(DataModule& dm);

class Db;
// Every column of every table of the database `db` has open, by table, all
// in lower case (what refuseDamagedTables judges).
QHash<QString, QSet<QString>> tableColumns(Db& db);

// The tables of `columns` (by table, in lower case, as tableColumns reads
// them) that refuseDamagedTables refuses, one line a table naming the
// columns missing and the ones the definitions do not know; empty when none.
// A table or column that is only missing is no damage: a set of an earlier
// build lacks it, and upgradeDatabase adds it.
QStringList damagedTables(const QHash<QString, QSet<QString>>& columns);

// The stamps of the upgrade steps, in order; the last is the current schema.
const QStringList& schemaStamps();

// Writes a new account-set file at `path` (replacing one that exists) holding
// every table with its default rows. With SkipMissing, tables without a
// definition are left out instead of refusing the whole file (a build whose
// definitions are still being written).
enum class MissingDefinitions { Refuse, SkipMissing };
// Removes a database file with its journal files, so that a new one starts empty.
void removeDatabaseFile(const QString& path);
void makeAccountSetFile(const QString& path, MissingDefinitions missing = MissingDefinitions::Refuse);
// Makes every table with its default rows in the open database `db` (an
// empty server database), in one transaction.
class Db;
void buildAccountSet(Db& db, MissingDefinitions missing = MissingDefinitions::Refuse);

} // namespace kav
