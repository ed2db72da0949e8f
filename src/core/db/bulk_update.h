#pragma once

#include "core/large_array.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct sqlite3;

namespace kav {

class Db;

// The SQL functions the writes of a local account set use, registered once
// when the connection opens.
void registerBulkFunctions(sqlite3* h);

// Rewrites a few number columns of many rows of one table, the rows named by
// their id (the table's integer key). For the replays, which may rewrite a
// million ledger rows in one run: the cost of one statement per row, not the
// row itself, is what such a run pays most for.
//
// Values are stored as every bound number is (numeric8). Rows are written in
// id order, inside the caller's transaction. On a local account set, rows
// that lie close together are rewritten by one statement that walks their id
// range once; scattered rows by one statement that seeks each of them (a
// few by one prepared statement per row). On a server
// account set, one statement takes up to 50,000 rows, their ids and values
// as arrays.
class BulkUpdate {
public:
    BulkUpdate(Db& db, QString table, QStringList columns);
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

    // `values` holds one value per column, in the columns' order. An id added
    // twice keeps its last values.
    void add(qint64 id, const double* values);
    // The same for values already in the form the columns keep (numeric8),
    // as a replay has them from comparing them with what the row holds: they
    // are written as they are.
    void addStored(qint64 id, const double* values);
    // Room for so many rows, for a caller that knows roughly how many come.
    void reserve(qsizetype rows);
    qsizetype size() const { return qsizetype(ids_.size()); }

    // Writes what was added and starts empty again.
    void write();

private:
    void writeRange();
    void writeSparse();
    void writeEach();
    void writeBlocks();

    Db& db_;
    QString table_;
    QStringList columns_;
    LargeArray<qint64> ids_;
    LargeArray<double> values_;
};

} // namespace kav
