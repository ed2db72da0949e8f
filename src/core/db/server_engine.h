#pragma once

#include "core/db/db.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace kav {

// DbError code of a server error about a table or column that does not exist.
constexpr int kServerMissingObject = 0x10001;

// The connection of an account set on a PostgreSQL server. Only the database
// layer sees it: Db forwards to it when its location names a server.
struct Db::Server {
    pg_conn* conn = nullptr;
    QString location;
    // The connection broke: the next action makes it anew (ready).
    bool lost = false;
    // The error state of the server's last words when it ended the session
    // while no statement was under way (heard through the notice receiver).
    QByteArray endState;
    int changes = 0;
    // Translated statement texts by the program's text.
    QHash<QString, QPair<QByteArray, int>> texts;
    // Statements sent again and again are prepared once per connection: the
    // names of those prepared (by text and parameter types), and how often
    // the others were sent.
    QHash<QByteArray, QByteArray> prepared;
    QHash<QByteArray, int> sentUnnamed;
    int lastName = 0;
    // Inside a transaction that is undone as a whole on any failure (the
    // postings): statements that return nothing are not sent one by one but
    // together with the next one whose answer is needed, and none gets a
    // savepoint of its own.
    bool whole = false;
    // Work waiting to go with the next round trip: savepoints of nested
    // transactions and, in a whole transaction, the statements above.
    struct Step;
    std::vector<Step> queued;
    // The failure of queued work that a rollback had to pass over; thrown by
    // the next statement, so that it is not lost.
    std::optional<DbError> queuedFailure;
    // Round trips to the server since the connection was made (answers
    // waited for): what a server account set pays most for.
    qint64 roundTrips = 0;
    // The yes/no columns of the tables read so far, by table id.
    QHash<unsigned, QSet<int>> bitColumns;

    static std::unique_ptr<Server> connect(const QString& location);
    ~Server();

    // Outside a transaction, before a statement: a connection that broke, or
    // that the server ended while the program was idle, is made anew. Throws
    // DbError (kServerUnreachable) when the server cannot be reached.
    void ready();

    // Runs one statement. Inside a transaction a failed statement is undone
    // alone (a savepoint around it), so the transaction can go on as it does
    // on the embedded engine. Outside one the connection is made ready first
    // unless `mayReconnect` is false (the statements that end or begin a
    // transaction). Throws DbError.
    Rows run(const QString& sql, const Params& params, bool inTransaction, bool wantRows, bool mayReconnect = true);
    // Sends what is queued and waits for its answers; the first failure is
    // thrown.
    void flush();
    // Several reads in one round trip, inside a whole transaction.
    std::vector<Rows> reads(const std::vector<std::pair<QString, Params>>& statements);
    // Transactions. begin() takes the write lock with it (one round trip);
    // commit() sends the queued work before the commit, in the same round
    // trip. Savepoints of nested transactions wait for the next statement,
    // and a nested transaction that ran none sends none.
    void begin(const QString& lockSql);
    void commit();
    void rollback();
    void savepoint(const QString& name);
    void release(const QString& name);
    void rollbackTo(const QString& name);
    // Runs a text of several statements without parameters.
    void script(const QString& sql);
    qint64 lastInsertId(bool inTransaction);

private:
    // Connects (again) and sets up the session; throws kServerUnreachable.
    void start();
    // Sends `steps` in one pipeline (prepared where they were sent before)
    // and reads every answer into them; the index of the first that failed,
    // or -1.
    int roundTrip(std::vector<Step>& steps, bool mayHaveCommitted);
    // The prepared statement `s` runs as (its text and the parameters'
    // `types`), prepared in this round trip the second time it is sent.
    void choosePrepared(Step& s, const QByteArray& types);
    // Forgets what the answer to `s` shows the server no longer holds.
    void forgetPrepared(const Step& s);
    Rows rowsOf(const pg_result* res, const QString& sql);
    // The statement in the server's words; throws when the parameters do not
    // fit it.
    QByteArray translated(const QString& sql, const Params& params);
    void throwQueuedFailure();
    // Is the connection still open, as far as can be told without a round
    // trip?
    bool stillOpen();
    // Waits until what was sent has been answered, and asks a server that
    // stays silent whether it is still there (serverAnswersAt). Answers false
    // when it is not: the connection is to be taken as lost.
    bool awaitAnswer();
    // The answer to what was sent, as PQexec gives it (the last result, or
    // the first that failed); a server that stopped answering fails as a
    // lost connection.
    pg_result* answer(const QString& sql, bool mayHaveCommitted);
    // A failed statement: a lost connection is said in the operator's words
    // (saved or not: `mayHaveCommitted` when the statement could have
    // committed work), anything else as the server said it.
    [[noreturn]] void fail(const pg_result* res, const QString& sql, bool mayHaveCommitted);
};

// The operator's words for the client library's text of a failed
// connection attempt to the server at `shown`: a Chinese head and reason
// (the library's own text stays only for reasons it has no words for).
QString connectFaultText(const QString& why, const QString& shown);
// The same for a location the client library could not read (a mistyped
// port, an unknown option); "" when the text tells of no such mistake.
QString locationFaultText(const QString& why, const QString& shown);

// Does the server at `location` answer a connection of its own within the
// program's answer time? Whatever it says counts (a session, a refusal);
// only silence, or no way to it, does not.
bool serverAnswersAt(const QString& location);

// The database name of a server location ("" when it names none).
QString serverDatabaseName(const QString& location);

} // namespace kav
