#pragma once

#include "core/db/db.h"

#include <QHash>
#include <QSet>

struct pg_conn;
struct pg_result;

namespace kav {

// DbError code of a server error about a table or column that does not exist.
constexpr int kServerMissingObject = 0x10001;

// The connection of an account set on a PostgreSQL server. Only the database
// layer sees it: Db forwards to it when its location names a server.
struct Db::Server {
    pg_conn* conn = nullptr;
    int changes = 0;
    // Translated statement texts by the program's text.
    QHash<QString, QPair<QString, int>> texts;
    // The yes/no columns of the tables read so far, by table id.
    QHash<unsigned, QSet<int>> bitColumns;

    static std::unique_ptr<Server> connect(const QString& location);
    ~Server();

    // Runs one statement. Inside a transaction a failed statement is undone
    // alone (a savepoint around it), so the transaction can go on as it does
    // on the embedded engine. Throws DbError.
    Rows run(const QString& sql, const Params& params, bool inTransaction, bool wantRows);
    // Runs a text of several statements without parameters.
    void script(const QString& sql);
    qint64 lastInsertId(bool inTransaction);
};

// The database name of a server location ("" when it names none).
QString serverDatabaseName(const QString& location);

} // namespace kav
