#include "core/db/server_copy.h"

#include "core/db/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace kav {

namespace {

// The client tool `name`: from PATH, else from the newest server release installed.
QString tool(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString p = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFile::exists(p))
            return p;
    }
    throw DbError(QStringLiteral("%1 not found (install the package postgresql-client)").arg(name));
}

struct ToolRun {
    bool ok = false;
    QString output;
};

ToolRun run(const QString& name, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(tool(name), args);
    ToolRun r;
    if (!p.waitForStarted(30000)) {
        r.output = name + QStringLiteral(" cannot be started");
        return r;
    }
    p.waitForFinished(-1);
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.output = err.isEmpty() ? name + QStringLiteral(" failed") : err;
    return r;
}

} // namespace

bool isServerDump(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

void dumpServerDatabase(const QString& location, const QString& target)
{
    QFile::remove(target);
    const ToolRun r = run(QStringLiteral("pg_dump"),
        { QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
            QStringLiteral("--file=") + target, QStringLiteral("--dbname=") + location });
    if (!r.ok) {
        QFile::remove(target);
        throw DbError(QStringLiteral("the backup of %1 failed: %2").arg(QFileInfo(target).fileName(), r.output));
    }
}

QString checkServerDump(const QString& path)
{
    if (!isServerDump(path))
        return QStringLiteral("not an archive of the server's dump tool");
    // Writing the restore script reads every block of the archive, data included.
    const ToolRun r = run(QStringLiteral("pg_restore"), { QStringLiteral("--file=/dev/null"), path });
    return r.ok ? QStringLiteral("ok") : r.output;
}

QStringList serverDumpTables(const QString& path)
{
    const ToolRun r = run(QStringLiteral("pg_restore"), { QStringLiteral("--list"), path });
    QStringList out;
    if (!r.ok)
        return out;
    static const QRegularExpression re(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "));
    for (const QString& line : r.output.split(QLatin1Char('\n'))) {
        const auto m = re.match(line);
        if (m.hasMatch())
            out << m.captured(1).toLower();
    }
    return out;
}

void restoreServerDatabase(const QString& location, const QString& source, const std::function<void()>& whileHeld)
{
    Db live;
    live.open(location);
    // The write lock is held on purpose while the server's tool works, however
    // long that takes: the server must not end this session as a frozen one.
    live.exec(QStringLiteral("set idle_in_transaction_session_timeout = 0"));
    Transaction lock(live);
    whileHeld();
    const ToolRun r = run(QStringLiteral("pg_restore"),
        { QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
            QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
            QStringLiteral("--dbname=") + location, source });
    if (!r.ok)
        throw DbError(QStringLiteral("the restore of %1 failed: %2").arg(live.fileName(), r.output));
    lock.commit();
}

} // namespace kav
