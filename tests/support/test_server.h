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

// A backup read back for a test: a file of the embedded engine as it is, a
// server archive restored into a new database of the test server (whose
// location is answered).
QString readableBackup(const QString& path);

} // namespace kavtest
