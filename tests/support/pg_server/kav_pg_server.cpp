// Starts and stops the throwaway PostgreSQL server of the "pgsql" tests:
//   kav_pg_server start <state file>   initdb + pg_ctl on a new temporary folder
//                                      and a free port, then the template
//                                      account set kav_template
//   kav_pg_server stop <state file>    stops the server and removes its folder
//   kav_pg_server halt <state file>    stops the server, keeping its folder
//   kav_pg_server resume <state file>  starts a halted server again on its port
// (halt and resume are a server restart as the operators' PCs see it). The
// role kav_pw logs in over TCP with the password "kav-right" only, for the
// tests of a refused login; every other role is trusted.
// The state file holds the port and the folder. initdb and postgres refuse
// to run as root, so as root they run as the unprivileged user "nobody" on a
// folder it owns. Every failure says what failed and exits non-zero, so the
// tests that need the server fail instead of being skipped.

#include "core/db/db.h"
#include "core/schema/schema_ops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kUser = "nobody";

[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "kav_pg_server: %s\n", qPrintable(why));
    std::exit(1);
}

QString binDir()
{
    const QString set = qEnvironmentVariable("KAV_PG_BIN");
    if (!set.isEmpty())
        return set;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString d = lib.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(d + QStringLiteral("/initdb")))
            return d;
    }
    die(QStringLiteral("initdb not found (install the package postgresql, or set KAV_PG_BIN)"));
}

bool asRoot()
{
    return geteuid() == 0;
}

// Runs a server program, as "nobody" when we are root. Returns its output.
bool runServerTool(const QString& tool, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QString program = binDir() + QLatin1Char('/') + tool;
    QStringList all = args;
    if (asRoot()) {
        all = QStringList { QStringLiteral("-u"), QString::fromLatin1(kUser), QStringLiteral("--"), program } + args;
        program = QStringLiteral("runuser");
    }
    p.start(program, all);
    if (!p.waitForStarted(30000)) {
        *output = program + QStringLiteral(": cannot be started");
        return false;
    }
    p.waitForFinished(120000);
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void handTo(const QString& path)
{
    if (!asRoot())
        return;
    const passwd* pw = getpwnam(kUser);
    if (!pw || chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
        die(QStringLiteral("cannot give %1 to the user %2").arg(path, QString::fromLatin1(kUser)));
}

int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        die(QStringLiteral("no free port on 127.0.0.1"));
    close(fd);
    return ntohs(a.sin_port);
}

struct State {
    int port = 0;
    QString dir;
};

State readState(const QString& file)
{
    State s;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        s.port = QString::fromUtf8(f.readLine()).trimmed().toInt();
        s.dir = QString::fromUtf8(f.readLine()).trimmed();
    }
    return s;
}

void stop(const QString& stateFile)
{
    const State s = readState(stateFile);
    QFile::remove(stateFile);
    if (s.dir.isEmpty() || !s.dir.startsWith(QDir::tempPath() + QStringLiteral("/kavpg-")))
        return;
    QString out;
    if (QFile::exists(s.dir + QStringLiteral("/data/postmaster.pid")))
        runServerTool(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), s.dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
                QStringLiteral("-w"), QStringLiteral("stop") },
            &out);
    QDir(s.dir).removeRecursively();
}

bool startServer(const QString& dir, int port, QString* out)
{
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off "
                                           "-c max_connections=300 -c shared_buffers=64MB")
                                .arg(port)
                                .arg(dir);
    return runServerTool(QStringLiteral("pg_ctl"),
        { QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-l"),
            dir + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
            QStringLiteral("-o"), options, QStringLiteral("start") },
        out);
}

int halt(const QString& stateFile)
{
    const State s = readState(stateFile);
    QString out;
    if (s.dir.isEmpty()
        || !runServerTool(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), s.dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-w"), QStringLiteral("stop") },
            &out))
        die(QStringLiteral("the server did not stop:\n") + out);
    return 0;
}

int resume(const QString& stateFile)
{
    const State s = readState(stateFile);
    QString out;
    if (s.dir.isEmpty() || !startServer(s.dir, s.port, &out))
        die(QStringLiteral("the server did not start again:\n") + out);
    return 0;
}

int start(const QString& stateFile)
{
    // A server left by an interrupted run goes first.
    stop(stateFile);
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/kavpg-XXXXXX"));
    if (!tmp.isValid())
        die(QStringLiteral("cannot make a temporary folder"));
    tmp.setAutoRemove(false);
    const QString dir = tmp.path();
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    handTo(dir);
    const QString data = dir + QStringLiteral("/data");
    QString out;
    if (!runServerTool(QStringLiteral("initdb"),
            { QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("kav"), QStringLiteral("-A"),
                QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                QStringLiteral("-N") },
            &out)) {
        QDir(dir).removeRecursively();
        die(QStringLiteral("initdb failed:\n") + out);
    }
    // The password role first: the first matching line of the file counts.
    {
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::ReadOnly))
            die(QStringLiteral("cannot read pg_hba.conf"));
        const QByteArray rest = hba.readAll();
        hba.close();
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            die(QStringLiteral("cannot write pg_hba.conf"));
        hba.write("host all kav_pw 127.0.0.1/32 scram-sha-256\n" + rest);
    }
    // Another run may take the port between our look and the server's start: try again.
    int port = 0;
    for (int attempt = 0; attempt < 8 && port == 0; ++attempt) {
        const int p = freePort();
        if (startServer(dir, p, &out))
            port = p;
    }
    if (port == 0) {
        QFile log(dir + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        const QString tail = QString::fromUtf8(log.readAll()).right(2000);
        QDir(dir).removeRecursively();
        die(QStringLiteral("the server did not start:\n") + out + QLatin1Char('\n') + tail);
    }
    QDir().mkpath(QFileInfo(stateFile).absolutePath());
    QFile f(stateFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        die(QStringLiteral("cannot write ") + stateFile);
    f.write(QByteArray::number(port) + '\n' + dir.toUtf8() + '\n');
    f.close();
    try {
        const QString base = QStringLiteral("postgresql://kav@127.0.0.1:%1/").arg(port);
        kav::Db admin;
        admin.open(base + QStringLiteral("postgres"));
        admin.exec(QStringLiteral("create database kav_template template template0 encoding 'UTF8' "
                                  "lc_collate 'C' lc_ctype 'C'"));
        admin.exec(QStringLiteral("create role kav_pw login password 'kav-right'"));
        admin.close();
        kav::Db tpl;
        tpl.open(base + QStringLiteral("kav_template"));
        kav::buildAccountSet(tpl, kav::MissingDefinitions::SkipMissing);
        tpl.close();
    } catch (const std::exception& e) {
        stop(stateFile);
        die(QStringLiteral("the template account set cannot be made: ") + QString::fromUtf8(e.what()));
    }
    std::printf("PostgreSQL test server on port %d in %s\n", port, qPrintable(dir));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList commands { QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("halt"),
        QStringLiteral("resume") };
    if (args.size() != 3 || !commands.contains(args[1]))
        die(QStringLiteral("usage: kav_pg_server start|stop|halt|resume <state file>"));
    if (args[1] == QLatin1String("stop")) {
        stop(args[2]);
        return 0;
    }
    if (args[1] == QLatin1String("halt"))
        return halt(args[2]);
    if (args[1] == QLatin1String("resume"))
        return resume(args[2]);
    return start(args[2]);
}
