#pragma once

#include <QString>

namespace kavtest {

// The account-set tests run on the embedded engine, and the suites ctest
// labels "pgsql" run a second time with KAV_TEST_ENGINE=pgsql against a
// throwaway PostgreSQL server that the ctest fixture starts (kav_pg_server).
bool onServer();

// The state file of the test server: its port on the first line.
QString serverStateFile();

// The location of database `database` on the test server. Throws
// std::runtime_error with a message that says what to do when the server is
// not running.
QString serverLocation(const QString& database);

// Creates a fresh account set on the test server (a copy of the template
// database the fixture built with the real schema routines) and returns its
// location; dropServerDatabase removes it.
QString newServerAccountSet();
void dropServerDatabase(const QString& location);

// A throwaway server of one test's own beside the suite's, for a test that
// stops and starts it (kav_pg_server start, halt, resume, stop). Started by
// the constructor (started() tells, error() says why not), removed by the
// destructor.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    bool started() const { return started_; }
    const QString& error() const { return error_; }
    QString location(const QString& database) const;
    // A fresh account set on it (a copy of its template account set).
    QString newAccountSet();
    // A restart as the PCs see it: stopped (its sessions ended), then started
    // on the same port. Each answers false and fills error() on failure.
    bool halt();
    bool resume();

private:
    bool run(const QString& command);
    QString state_;
    bool started_ = false;
    QString error_;
};

// A backup read back for a test: a file of the embedded engine as it is, a
// server archive restored into a new database of the test server (whose
// location is answered).
QString readableBackup(const QString& path);

} // namespace kavtest
