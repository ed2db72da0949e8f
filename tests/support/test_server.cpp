#include "test_server.h"

#include "core/db/db.h"

#include <QCoreApplication>
#include <QFile>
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

QString newServerAccountSet()
{
    static std::atomic<int> counter { 0 };
    const QString name = QStringLiteral("kav_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    kav::Db admin;
    admin.open(serverLocation(QStringLiteral("postgres")));
    admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    admin.exec(QStringLiteral("create database %1 template kav_template").arg(name));
    return serverLocation(name);
}

void dropServerDatabase(const QString& location)
{
    const QString name = QUrl(location).path().mid(1);
    try {
        kav::Db admin;
        admin.open(serverLocation(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    } catch (const std::exception&) {
        // The server goes with the fixture anyway.
    }
}

} // namespace kavtest
