#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kav {

// A database error. The text names the file for open errors, so the
// application's handler can tell an unreadable account set from other faults.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString())
        , msg_(message)
        , code_(code)
    { }
    const QString& message() const { return msg_; }
    int code() const { return code_; }
    // True when the statement failed because a table or column does not exist,
    // as opposed to a busy, locked or broken database.
    bool isMissingObject() const;
    // True when another connection held the database longer than the busy
    // timeout: the work may succeed when tried again.
    bool isBusy() const;

private:
    QString msg_;
    int code_;
};

// Does an error text say that the database was busy (locked by another
// connection)? For handlers that only see the text.
bool isBusyText(const QString& message);

using Params = std::vector<QVariant>;

// One materialised result. Values keep their storage type; text() renders them
// the way the program shows stored values ("" for NULL, numbers in shortest
// plain decimal form, yes/no columns as "True"/"False").
class Rows {
public:
    int size() const { return int(data_.size()); }
    bool empty() const { return data_.empty(); }
    int columnCount() const { return int(columns_.size()); }
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent (case-insensitive)

    QVariant raw(int row, int col) const;
    QVariant raw(int row, const QString& col) const;
    QString text(int row, int col) const;
    QString text(int row, const QString& col) const;
    double number(int row, const QString& col) const; // 0 for NULL or non-numbers
    qint64 integer(int row, const QString& col) const;

    // Filled by Db.
    QStringList columns_;
    std::vector<bool> bitColumn_;
    std::vector<std::vector<QVariant>> data_;
    QHash<QString, int> index_;
};

// The current row of a result being stepped through by Db::each: values are
// read straight from the statement and are valid only inside the callback.
class RowView {
public:
    explicit RowView(const Rows* rows, int row)
        : rows_(rows)
        , row_(row)
    { }
    bool isNull(int col) const;
    double number(int col) const; // 0 for NULL
    qint64 integer(int col) const; // 0 for NULL
    QString text(int col) const; // "" for NULL; numbers in shortest plain form
    QByteArrayView bytes(int col) const; // the stored text as UTF-8, valid until the next row

private:
    friend class Db;
    explicit RowView(sqlite3_stmt* st)
        : st_(st)
    { }
    sqlite3_stmt* st_ = nullptr;
    // A row of a materialised result (server account sets).
    const Rows* rows_ = nullptr;
    int row_ = 0;
    mutable QByteArray bytes_;
};

// Renders a stored value as text: the program's single conversion.
QString valueText(const QVariant& v, bool bitColumn = false);
// Shortest plain decimal form of a double: 1, 12.5, 1000000, -0.125.
QString numberText(double v);

class Db {
public:
    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens (creating when missing unless mustExist). Throws DbError whose text
    // names the file when the file cannot be opened as a database.
    //
    // A path that is a server location (isServerLocation) opens the account
    // set on a PostgreSQL server instead: "postgresql://user@host:port/database".
    // The password never stands in the location; the server's client library
    // takes it from PGPASSWORD or the password file (~/.pgpass, PGPASSFILE).
    // The database must exist; mustExist is not used.
    void open(const QString& path, bool mustExist = true);
    void close();
    bool isOpen() const { return db_ != nullptr || server_ != nullptr; }
    const QString& path() const { return path_; }
    // The file name, or the database name of a server account set.
    QString fileName() const;

    // Is `path` the location of a server account set rather than a file?
    static bool isServerLocation(const QString& path);
    // True when the open account set lives on a server.
    bool isServer() const { return server_ != nullptr; }

    void exec(const QString& sql, const Params& params = {});
    // Runs several statements without parameters (schema scripts).
    void execScript(const QString& sql);
    // First column of the first row as text; "" when there is no row or NULL.
    QString value(const QString& sql, const Params& params = {});
    Rows rows(const QString& sql, const Params& params = {});
    // Several reads at once: on a server inside a transaction undone as a
    // whole, in one round trip (with the work queued before them); otherwise
    // one after the other.
    std::vector<Rows> rowsTogether(const std::vector<std::pair<QString, Params>>& reads);
    // Steps through a result without materialising it, for long reads such as
    // a stock card. `fn` sees one row at a time and must not use the database.
    template <typename Fn> void each(const QString& sql, const Params& params, Fn&& fn)
    {
        if (server_) {
            const Rows r = rows(sql, params);
            for (int i = 0; i < r.size(); ++i)
                fn(RowView(&r, i));
            return;
        }
        sqlite3_stmt* st = start(sql, params);
        try {
            while (next(st, sql))
                fn(RowView(st));
        } catch (...) {
            stop(st);
            throw;
        }
    }
    qint64 insertId() const;
    int changes() const;
    // Round trips to the server since the account set was opened (0 on a
    // file): for the benchmarks.
    qint64 roundTrips() const;

    bool tableExists(const QString& table);
    // The names of the account set's tables, in lower case and in order.
    QStringList tableNames();
    QStringList columnNames(const QString& table);
    // Every index of the account set as (index name, table name), both in
    // lower case.
    QList<QPair<QString, QString>> indexNames();
    bool inTransaction() const { return depth_ > 0; }

    sqlite3* handle() const { return db_; }

    struct Server;

private:
    friend class Transaction;
    struct Stmt;
    Stmt* prepare(const QString& sql, const Params& params);
    sqlite3_stmt* start(const QString& sql, const Params& params);
    bool next(sqlite3_stmt* st, const QString& sql); // false (and reset) after the last row
    static void stop(sqlite3_stmt* st);
    [[noreturn]] void fail(const QString& sql) const;
    // Transaction statements (begin, savepoints, commit, rollback).
    void control(const QString& sql);
    void beginWrite();
    void setWhole(bool on);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Server> server_;
    QString path_;
    int depth_ = 0;
    bool whole_ = false;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Rolls back in its destructor unless committed. Nested guards use savepoints,
// so an inner failure can be undone without losing the outer work.
class Transaction {
public:
    // What a failed statement inside it undoes.
    enum class Undo {
        // The statement alone: the transaction may go on after it, as on the
        // embedded engine.
        Statement,
        // The whole transaction: nothing inside goes on after a failed
        // statement (a posting, whose every failure rolls it all back). On a
        // server its statements then need no savepoint each, and those that
        // return nothing go together with the next one whose answer is
        // needed; a failure is thrown there, or at the commit.
        Whole,
    };
    explicit Transaction(Db& db, Undo undo = Undo::Statement);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    QString savepoint_;
    bool done_ = false;
    bool startsWhole_ = false; // it turned the whole-transaction mode on
};

} // namespace kav
