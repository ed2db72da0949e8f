/*
 * Finds and drives the PostgreSQL servers of the tests: the suite's shared one, and private ones
 * run through the kav_pg_server program beside the test binary. In both cases the port comes from
 * the first line of a state file, read anew on each call. Databases are created over a connection
 * to the postgres database, with names made from the process id and a counter so that test
 * programs running side by side do not collide.
 */
#include "test_server.h"

#include "core/db/db.h"
#include "core/db/db_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <atomic>
#include <stdexcept>

namespace kavtest {

bool onServer()
{
    return qEnvironmentVariable("KAV_TEST_ENGINE") == QLatin1String("pgsql");
}

QString serverStateFile()
{
    // KAV_TEST_SERVER takes precedence over the path fixed at compile time.
    const QString set = qEnvironmentVariable("KAV_TEST_SERVER");
    return set.isEmpty() ? QStringLiteral(KAV_PG_STATE_FILE) : set;
}

QString serverLocation(const QString& database)
{
    QFile f(serverStateFile());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("the PostgreSQL test server is not running (no " + serverStateFile()
            + "): the ctest fixture pg_server_start starts it; run the tests through ctest or start it with "
              "kav_pg_server start")
                                     .toStdString());
    const QString port = QString::fromUtf8(f.readLine()).trimmed();
    return QStringLiteral("postgresql://kav@127.0.0.1:%1/%2").arg(port, database);
}

namespace {

QString newDatabase(const QString& kind, const QString& options)
{
    static std::atomic<int> counter { 0 };
    const QString name = QStringLiteral("kav_%1%2_%3").arg(kind).arg(QCoreApplication::applicationPid()).arg(++counter);
    kav::Db admin;
    admin.open(serverLocation(QStringLiteral("postgres")));
    // An earlier run with the same process id may have left this name behind, which would make the
    // create fail. The force option ends sessions still connected to it.
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    admin.exec(QStringLiteral("create database %1 %2").arg(name, options));
    return serverLocation(name);
}

} // namespace

PrivateServer::PrivateServer()
{
    // The counter gives each private server of this process its own state file.
    static std::atomic<int> counter { 0 };
    state_ = QDir::temp().filePath(
        QStringLiteral("kav-private-%1-%2.txt").arg(QCoreApplication::applicationPid()).arg(++counter));
    started_ = run(QStringLiteral("start"));
}

PrivateServer::~PrivateServer()
{
    run(QStringLiteral("stop"));
}

bool PrivateServer::run(const QString& command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kav_pg_server"), { command, state_ });
    // Waits up to five minutes. A program that cannot be started, runs out of time, crashes or
    // exits with a code other than 0 counts as failed.
    const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A later success does not clear error_, so go by the returned bool and not by whether the
    // text is empty.
    if (!ok)
        error_ = command + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
    return ok;
}

QString PrivateServer::location(const QString& database) const
{
    QFile f(state_);
    // Unlike serverLocation, a missing state file gives an empty location here and no exception.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString port = QString::fromUtf8(f.readLine()).trimmed();
    return QStringLiteral("postgresql://kav@127.0.0.1:%1/%2").arg(port, database);
}

QString PrivateServer::newAccountSet()
{
    static std::atomic<int> counter { 0 };
    const QString name = QStringLiteral("kav_p%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    kav::Db admin;
    admin.open(location(QStringLiteral("postgres")));
    // PostgreSQL refuses to copy a template while another session is connected to it, so no
    // connection to kav_template may be open here.
    admin.exec(QStringLiteral("create database %1 template kav_template").arg(name));
    return location(name);
}

bool PrivateServer::halt()
{
    return run(QStringLiteral("halt"));
}

bool PrivateServer::resume()
{
    return run(QStringLiteral("resume"));
}

QString newServerAccountSet()
{
    return newDatabase(QStringLiteral("t"), QStringLiteral("template kav_template"));
}

QString readableBackup(const QString& path)
{
    if (!onServer())
        return path;
    // PostgreSQL lets a new database differ in encoding and locale when it is copied from
    // template0. With the C locale, text sorts by byte value.
    const QString location = newDatabase(
        QStringLiteral("r"), QStringLiteral("template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'"));
    kav::restoreInto(location, path, [] {});
    return location;
}

void dropServerDatabase(const QString& location)
{
    // The URL's path is "/name", so the first character is cut off.
    const QString name = QUrl(location).path().mid(1);
    try {
        // A session cannot drop the database it is connected to, hence the connection to postgres.
        kav::Db admin;
        admin.open(serverLocation(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    } catch (const std::exception&) {
        // The server goes with the fixture anyway.
    }
}

} // namespace kavtest
