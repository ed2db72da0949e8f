#include "core/db/server_copy.h"

#include "core/db/db.h"
#include "core/db/db_faults.h"
#include "core/db/server_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace kav {

namespace {

QString& releasesFolder()
{
    static QString folder = QStringLiteral("/usr/lib/postgresql");
    return folder;
}

// The client tool `name`: from PATH, else from the newest server release installed.
QString tool(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QDir lib(releasesFolder());
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString p = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFile::exists(p))
            return p;
    }
    throw DbError(kServerToolMissing.arg(name));
}

// Data left unacknowledged this long ends a connection (TCP_USER_TIMEOUT),
// as long as the keepalives take to find a silent peer dead.
int unacknowledgedMilliseconds(const DbTimeouts& t)
{
    return 1000 * (t.keepaliveIdleSeconds + t.keepaliveIntervalSeconds * t.keepaliveCount);
}

// The location as the tools are given it: with the client options of the
// program's own connection (its connect timeout, TCP keepalives and bound on
// data left unacknowledged), which take the place of any the location names
// (the client library keeps the last value of a parameter). Without them a
// tool waits on a pulled cable for as long as the system's TCP timeouts.
QString toolLocation(const QString& location)
{
    const DbTimeouts t = dbTimeouts();
    const QString options = QStringLiteral("connect_timeout=%1&keepalives=1&keepalives_idle=%2&keepalives_interval=%3&"
                                           "keepalives_count=%4&tcp_user_timeout=%5")
                                .arg(std::max(2, t.connectSeconds))
                                .arg(t.keepaliveIdleSeconds)
                                .arg(t.keepaliveIntervalSeconds)
                                .arg(t.keepaliveCount)
                                .arg(unacknowledgedMilliseconds(t));
    return location + (location.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + options;
}

// The environment of a tool that connects to the server: the server side of
// the session finds a silent tool dead as it finds a silent PC (keepalives,
// data left unacknowledged), so that a tool cut off holds no lock for long;
// `sessionTimeouts` adds the program's lock and idle timeouts (a tool that
// sets its own, as the dump tool does, has them overridden anyway).
QProcessEnvironment toolEnvironment(const QString& appName, bool sessionTimeouts)
{
    const DbTimeouts t = dbTimeouts();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString options = QStringLiteral("-c tcp_keepalives_idle=%1 -c tcp_keepalives_interval=%2 "
                                     "-c tcp_keepalives_count=%3 -c tcp_user_timeout=%4")
                          .arg(t.keepaliveIdleSeconds)
                          .arg(t.keepaliveIntervalSeconds)
                          .arg(t.keepaliveCount)
                          .arg(unacknowledgedMilliseconds(t));
    if (sessionTimeouts)
        options += QStringLiteral(" -c idle_in_transaction_session_timeout=%1 -c lock_timeout=%2")
                       .arg(1000 * t.idleInTransactionSeconds)
                       .arg(t.lockMilliseconds);
    env.insert(QStringLiteral("PGOPTIONS"), (env.value(QStringLiteral("PGOPTIONS")) + QLatin1Char(' ') + options).trimmed());
    env.insert(QStringLiteral("PGAPPNAME"), appName);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(std::max(2, t.connectSeconds)));
    return env;
}

// Watches a tool that talks to the server as the program's own connection
// watches a statement under way: a link that swallows everything (a cable
// pulled behind a switch) leaves the tool waiting without a word, and
// neither the keepalives nor the bound on unacknowledged data fire while
// something on the way still acknowledges. A tool that shows no sign of work
// for the program's answer time has the server asked, on a connection of
// its own, whether it is still there; one that answers is at work (a long
// statement, a wait for a lock) and is asked again after a while.
class LinkWatch {
public:
    explicit LinkWatch(QString location)
        : location_(std::move(location))
    {
        quiet_.start();
    }
    // The tool showed work.
    void worked()
    {
        quiet_.restart();
        askAt_ = answerMilliseconds();
    }
    // False when the server no longer answers: the tool is cut off from it.
    bool holds()
    {
        if (quiet_.elapsed() < askAt_)
            return true;
        if (!serverAnswersAt(location_))
            return false;
        askAt_ = quiet_.elapsed() + 5000;
        return true;
    }

private:
    static qint64 answerMilliseconds() { return 1000LL * std::max(1, dbTimeouts().answerSeconds); }

    QString location_;
    QElapsedTimer quiet_;
    qint64 askAt_ = answerMilliseconds();
};

// Called now and then while a tool runs: a restore that holds the write lock
// meanwhile keeps its session alive through it.
std::function<void()>* whileToolRuns = nullptr;

struct ToolRun {
    bool ok = false;
    bool lost = false; // cut off from the server: ended by the program
    QString output;
};

// What a tool that connects to the server works with: the server's location,
// and the file it writes, whose growth shows that it is at work.
struct ToolLink {
    QString location;
    QString written;
};

ToolRun run(const QString& name, const QStringList& args, const ToolLink& link = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    if (!link.location.isEmpty())
        p.setProcessEnvironment(toolEnvironment(QStringLiteral("kavrend-") + name, false));
    p.start(tool(name), args);
    ToolRun r;
    if (!p.waitForStarted(30000)) {
        r.output = kServerToolNotStarted.arg(name);
        return r;
    }
    LinkWatch watch(link.location);
    qint64 written = 0;
    QByteArray said;
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(250)) {
        if (whileToolRuns)
            (*whileToolRuns)();
        if (link.location.isEmpty())
            continue;
        const qint64 now = link.written.isEmpty() ? 0 : QFileInfo(link.written).size();
        const QByteArray more = p.readAllStandardError();
        said += more;
        if (now != written || !more.isEmpty()) {
            written = now;
            watch.worked();
        } else if (!watch.holds()) {
            p.kill();
            p.waitForFinished(5000);
            r.lost = true;
            return r;
        }
    }
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(said + p.readAllStandardError()).trimmed();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        r.output = err.isEmpty() ? kServerToolFailed.arg(name) : err;
    return r;
}

// What the server's tools say of a link that broke while they worked.
bool saysLinkBroke(const QString& output)
{
    static const char* const marks[] = { "server closed the connection unexpectedly", "Connection reset by peer",
        "could not receive data from server", "could not send data to server", "PQgetCopyData() failed",
        "SSL SYSCALL error", "no connection to the server", "connection to server was lost", "Broken pipe",
        "terminating connection" };
    for (const char* m : marks)
        if (output.contains(QString::fromUtf8(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// ...and of a connection they could not make.
bool saysNotConnected(const QString& output)
{
    return (output.contains(QLatin1String("connection to server"), Qt::CaseInsensitive)
               && output.contains(QLatin1String(" failed: ")))
        || !locationFaultText(output, {}).isEmpty();
}

} // namespace

void setServerReleasesFolder(const QString& folder)
{
    releasesFolder() = folder;
}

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
            QStringLiteral("--file=") + target, QStringLiteral("--dbname=") + toolLocation(location) },
        { location, target });
    // A link that broke under the tool (reset, the server gone) is told as a
    // link that froze is: in the operator's words, nothing saved. The dump
    // tool would only say "PQgetCopyData() failed" or "Connection reset by
    // peer".
    if (r.lost || (!r.ok && saysLinkBroke(r.output))) {
        QFile::remove(target);
        throw DbError(kServerLostNotSaved.arg(shownLocation(location)), kServerConnectionLost);
    }
    if (!r.ok) {
        QFile::remove(target);
        // A server the tool could not reach at all is said as the program's
        // own connection says it.
        if (saysNotConnected(r.output))
            throw DbError(connectFaultText(r.output, shownLocation(location)), kServerUnreachable);
        // A full disk under the archive is said as the embedded engine says
        // it, so the operator is told the backup folder's disk is full rather
        // than shown the dump tool's words.
        const bool full = r.output.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
            || r.output.contains(QStringLiteral("设备上没有空间"));
        // The caller names the copy in the operator's words; the tool's own
        // words follow for the administrator.
        throw DbError(r.output, full ? SQLITE_FULL : 0);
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

namespace {

// An identifier as the restore script writes it: bare (folded to lower
// case by the server) or in double quotes, a doubled quote standing for one.
QString scriptIdentifier(const QString& text)
{
    if (!text.startsWith(QLatin1Char('"')))
        return text.toLower();
    QString out = text.mid(1, text.size() - 2);
    return out.replace(QStringLiteral("\"\""), QStringLiteral("\"")).toLower();
}

} // namespace

QHash<QString, QSet<QString>> serverDumpColumns(const QString& path)
{
    // The tables' definitions as the restore script makes them: one column
    // a line, indented, up to the line that closes the statement.
    const ToolRun r = run(QStringLiteral("pg_restore"),
        { QStringLiteral("--schema-only"), QStringLiteral("--section=pre-data"), QStringLiteral("--file=-"), path });
    QHash<QString, QSet<QString>> out;
    if (!r.ok)
        return out;
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE public\\.(\"(?:[^\"]|\"\")*\"|\\S+) \\($"));
    static const QRegularExpression column(QStringLiteral("^    (\"(?:[^\"]|\"\")*\"|\\S+) "));
    QSet<QString>* current = nullptr;
    for (const QString& line : r.output.split(QLatin1Char('\n'))) {
        if (!current) {
            const auto m = table.match(line);
            if (m.hasMatch())
                current = &out[scriptIdentifier(m.captured(1))];
            continue;
        }
        if (line.startsWith(QLatin1Char(')'))) {
            current = nullptr;
            continue;
        }
        const auto m = column.match(line);
        if (m.hasMatch() && m.captured(1) != QLatin1String("CONSTRAINT"))
            current->insert(scriptIdentifier(m.captured(1)));
    }
    return out;
}

namespace {

// What the session of a restore says on its error channel when a step is
// done (its own errors come there as well).
const QByteArray kBegun = "kav-begun";
const QByteArray kRestored = "kav-restored";

// The one server session of a restore: the server's interactive tool, fed
// by the program. It runs the restore script and commits; every table
// dropped and made anew belongs to one transaction. The write lock is held
// by the program's own connection to the set (the writer), from before the
// safety copy until the writer commits what follows the restore (the
// upgrade of a backup of an earlier build): no other PC writes into the
// restored set before that. The statement before the session's commit checks
// that the writer's session still holds the lock: once the server ended it
// (its PC frozen past the idle timeout) another PC may have written, and
// the restore then commits nothing. A PC frozen at any point of it keeps
// the others waiting no longer than the server's timeouts, and the server
// then rolls all of it back: the others find the set as it was, whole, and
// nothing they write afterwards is replaced by a restore that goes on once
// the PC thaws.
class RestoreSession {
public:
    explicit RestoreSession(const QString& location)
        : location_(location)
        , every_(std::chrono::milliseconds(250 * dbTimeouts().idleInTransactionSeconds))
        , watch_(location)
    {
        // The program's own session settings: the idle timeout, the wait for
        // the write lock, and the bounds on a silent peer.
        psql_.setProcessEnvironment(toolEnvironment(QStringLiteral("kavrend-restore"), true));
        psql_.setStandardOutputFile(QProcess::nullDevice());
        psql_.setReadChannel(QProcess::StandardError);
        psql_.start(tool(QStringLiteral("psql")),
            { QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                QStringLiteral("--output=/dev/null"), QStringLiteral("--dbname=") + toolLocation(location) });
        if (!psql_.waitForStarted(30000))
            throw DbError(kServerToolNotStarted.arg(QStringLiteral("psql")));
    }
    ~RestoreSession()
    {
        // Ended before its commit: the server rolls everything back.
        if (psql_.state() == QProcess::NotRunning)
            return;
        psql_.closeWriteChannel();
        if (!psql_.waitForFinished(5000)) {
            psql_.kill();
            psql_.waitForFinished(5000);
        }
    }
    RestoreSession(const RestoreSession&) = delete;
    RestoreSession& operator=(const RestoreSession&) = delete;

    // Begins the restore's transaction (the writer holds the write lock).
    // The tables' locks the restore needs wait for other PCs' readers as
    // long as the server lets a silent transaction live: a frozen reader (a
    // backup's tool has no idle timeout of its own) fails the restore
    // instead of holding every PC's writes.
    void begin()
    {
        send("\\set ON_ERROR_STOP on\n\\set VERBOSITY verbose\nbegin;\nset lock_timeout = "
            + QByteArray::number(1000 * dbTimeouts().idleInTransactionSeconds) + ";\n\\warn " + kBegun + "\n");
        while (!said_.contains(kBegun + '\n')) {
            if (psql_.state() == QProcess::NotRunning)
                failed(false);
            heard(false);
        }
        said_.clear();
        lastSaid_ = std::chrono::steady_clock::now();
    }

    // Tells the server at most every quarter of its idle timeout that the
    // restoring PC is still at work, so that the timeout ends only a frozen
    // PC's restore.
    void stillWorking()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastSaid_ < every_ || psql_.state() == QProcess::NotRunning)
            return;
        psql_.write("select 1;\n");
        psql_.waitForBytesWritten(1000);
        lastSaid_ = now;
    }

    // Feeds the session; waits until the bytes are on their way to it (the
    // pipe holds little). Throws when the session has ended.
    void send(const QByteArray& bytes)
    {
        if (psql_.state() == QProcess::NotRunning)
            failed(false);
        psql_.write(bytes);
        while (psql_.bytesToWrite() > 0) {
            if (psql_.state() == QProcess::NotRunning)
                failed(false);
            const qint64 left = psql_.bytesToWrite();
            psql_.waitForBytesWritten(250);
            // The session takes the script only as fast as the server runs it.
            if (psql_.bytesToWrite() < left)
                watch_.worked();
            else if (!watch_.holds())
                lostLink(false);
        }
        lastSaid_ = std::chrono::steady_clock::now();
    }

    // Commits, once `guard` (a statement that fails when the commit must not
    // be made) has passed, and says so; throws when the restore did not commit.
    void commit(const QByteArray& guard)
    {
        send(guard + "\ncommit;\n\\warn " + kRestored + "\n");
        psql_.closeWriteChannel();
        // The server may still be running what the session was given.
        while (psql_.state() != QProcess::NotRunning)
            heard(true);
        said_ += psql_.readAll();
        if (psql_.exitStatus() != QProcess::NormalExit || psql_.exitCode() != 0 || !said_.contains(kRestored + '\n'))
            failed(true);
    }

    // Ends the session: nothing of the restore stays.
    void abandon()
    {
        psql_.kill();
        psql_.waitForFinished(5000);
    }

private:
    // Waits a moment for what the session says; a session silent for too
    // long while the server no longer answers is cut off from it.
    void heard(bool committing)
    {
        psql_.waitForReadyRead(250);
        const QByteArray more = psql_.readAll();
        said_ += more;
        if (!more.isEmpty())
            watch_.worked();
        else if (psql_.state() != QProcess::NotRunning && !watch_.holds())
            lostLink(committing);
    }

    // Ends a session cut off from the server: before the commit the server
    // rolls all of it back once it finds the session gone (its keepalives,
    // its idle timeout); during it, whether the server committed is unknown.
    [[noreturn]] void lostLink(bool committing)
    {
        psql_.kill();
        psql_.waitForFinished(5000);
        throw DbError((committing ? kServerLostUnknown : kServerLostNotSaved).arg(shownLocation(location_)),
            kServerConnectionLost);
    }

    [[noreturn]] void failed(bool committing)
    {
        psql_.waitForFinished(5000);
        said_ += psql_.readAll();
        const QString why = QString::fromLocal8Bit(said_).trimmed();
        const QString first = why.section(QLatin1Char('\n'), 0, 0);
        // Its errors say their state after the severity.
        auto said = [this](const char* state) { return said_.contains(QByteArray(":  ") + state + ": "); };
        if (said("55P03"))
            throw DbError(QStringLiteral("database is locked (%1)").arg(first), 5);
        // The server ended the session of a PC that stayed silent too long
        // in the restore's transaction (this one, frozen): all of it was
        // rolled back.
        if (said("25P03"))
            throw DbError(kServerLostNotSaved.arg(shownLocation(location_)), kServerConnectionLost);
        // The link broke: before the commit nothing stays; during it the
        // server may have committed.
        if (psql_.exitStatus() == QProcess::NormalExit && psql_.exitCode() == 2)
            throw DbError((committing ? kServerLostUnknown : kServerLostNotSaved).arg(shownLocation(location_)),
                kServerConnectionLost);
        throw DbError(first.isEmpty() ? kServerToolFailed.arg(QStringLiteral("psql")) : why, kServerRestoreRefused);
    }

    QString location_;
    QProcess psql_;
    QByteArray said_;
    std::chrono::milliseconds every_;
    std::chrono::steady_clock::time_point lastSaid_ = std::chrono::steady_clock::now();
    LinkWatch watch_;
};

// The restore script's lines, passed on as they come, but for two changes.
// The script turns off the idle timeout and the lock timeout for its
// session; they stay on (see RestoreSession). And a table's data comes as
// INSERTs of kRows rows instead of one COPY: while a COPY waits for its data
// the server ends nothing (neither the idle nor the statement timeout), so a
// PC frozen in the middle of one would hold every lock of the restore for as
// long as it stays frozen; a statement the server is still receiving falls
// under the idle timeout. The values are the COPY's texts, read by the
// columns' own input routines as COPY reads them.
class ScriptFilter {
public:
    static constexpr int kRows = 1000;

    // Appends what becomes of the script line `line` (with its line end) to `out`.
    void pass(const QByteArray& line, QByteArray& out)
    {
        if (insert_.isEmpty()) {
            if (line == "SET idle_in_transaction_session_timeout = 0;\n" || line == "SET lock_timeout = 0;\n")
                return;
            static const QByteArray copyEnd = " FROM stdin;\n";
            if (line.startsWith("COPY ") && line.endsWith(copyEnd)) {
                insert_ = "INSERT INTO " + line.mid(5, line.size() - 5 - copyEnd.size())
                    + " OVERRIDING SYSTEM VALUE VALUES\n";
                rows_ = 0;
                return;
            }
            out += line;
            return;
        }
        if (line == "\\.\n") {
            if (rows_ > 0)
                out += ";\n";
            insert_.clear();
            return;
        }
        if (rows_ == kRows) {
            out += ";\n";
            rows_ = 0;
        }
        out += rows_ == 0 ? insert_ : QByteArray(",\n");
        ++rows_;
        row(line, out);
    }

private:
    // One data line (fields between tabs, \N for NULL, backslash escapes) as
    // a row of literals in the escape string syntax, which knows the same
    // escapes but for \v.
    static void row(const QByteArray& line, QByteArray& out)
    {
        out += '(';
        const qsizetype end = line.endsWith('\n') ? line.size() - 1 : line.size();
        qsizetype start = 0;
        for (;;) {
            qsizetype stop = line.indexOf('\t', start);
            if (stop < 0 || stop > end)
                stop = end;
            if (start > 0)
                out += ',';
            const QByteArrayView field(line.constData() + start, stop - start);
            if (field == "\\N") {
                out += "NULL";
            } else {
                out += "E'";
                for (qsizetype i = 0; i < field.size(); ++i) {
                    const char c = field[i];
                    if (c == '\'') {
                        out += "''";
                    } else if (c == '\\' && i + 1 < field.size()) {
                        const char next = field[++i];
                        if (next == 'v')
                            out += "\\013";
                        else if (next == 'u' || next == 'U')
                            out += next; // not an escape of COPY's: the letter itself
                        else {
                            out += c;
                            out += next;
                        }
                    } else if (c == '\\') {
                        // A lone backslash at the end of a field would escape
                        // the closing quote and run the row into the next.
                        out += "\\\\";
                    } else {
                        out += c;
                    }
                }
                out += '\'';
            }
            if (stop >= end)
                break;
            start = stop + 1;
        }
        out += ')';
    }

    QByteArray insert_; // the head of the INSERTs of the COPY under way
    int rows_ = 0;
};

} // namespace

namespace {

// The statement the restore's session runs before its commit: it fails, as
// a session the server ended for its idle timeout, unless the writer's
// session (by its process number and start) still holds the write lock.
QByteArray writerStillHoldsTheLock(Db& writer)
{
    const Rows me = writer.rows(QStringLiteral(
        "select pid, to_char(backend_start at time zone 'UTC', 'YYYY-MM-DD HH24:MI:SS.US') as started "
        "from pg_catalog.pg_stat_activity where pid = pg_backend_pid()"));
    // psql's script takes no bound parameters: the two values go in as a
    // number and as a time in a fixed form whose characters are checked.
    static const QRegularExpression timeText(QStringLiteral("^[0-9 :.-]+$"));
    const QString started = me.size() == 1 ? me.text(0, "started") : QString();
    if (me.size() != 1 || !timeText.match(started).hasMatch())
        throw DbError(kServerLostNotSaved.arg(shownLocation(writer.path())), kServerConnectionLost);
    return "do $kav$ begin if not exists (select 1 from pg_catalog.pg_locks l join pg_catalog.pg_stat_activity a "
           "on a.pid = l.pid where l.locktype = 'advisory' and l.classid = 0 and l.objid = 7351 and l.granted "
           "and l.database = (select oid from pg_catalog.pg_database where datname = current_database()) "
           "and l.pid = "
        + QByteArray::number(me.integer(0, "pid"))
        + " and to_char(a.backend_start at time zone 'UTC', 'YYYY-MM-DD HH24:MI:SS.US') = '" + started.toUtf8()
        + "') then raise exception 'the write lock of the restore ended' using errcode = '25P03'; "
          "end if; end $kav$;";
}

} // namespace

void restoreServerDatabase(
    const QString& location, const QString& source, const std::function<void()>& whileHeld, Db* writer)
{
    // Without a writer of the caller's, the restore holds the lock in one of
    // its own and commits it at the end.
    Db own;
    std::optional<Transaction> ownLock;
    if (!writer) {
        own.open(location);
        ownLock.emplace(own);
        writer = &own;
    }
    const QByteArray guard = writerStillHoldsTheLock(*writer);
    RestoreSession session(location);
    session.begin();
    // The writer is told now and then that the PC is still at work, as the
    // session is: the server ends neither while the PC works.
    const auto every = std::chrono::milliseconds(250 * dbTimeouts().idleInTransactionSeconds);
    auto lastToldWriter = std::chrono::steady_clock::now();
    auto writerAlive = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastToldWriter < every)
            return;
        lastToldWriter = now;
        try {
            writer->value(QStringLiteral("select 1"));
        } catch (const DbError&) {
            // Its session ended: the guard before the commit refuses it.
        }
    };
    {
        std::function<void()> alive = [&session, &writerAlive] {
            session.stillWorking();
            writerAlive();
        };
        whileToolRuns = &alive;
        struct Reset {
            ~Reset() { whileToolRuns = nullptr; }
        } reset;
        whileHeld();
    }
    // The script drops only the tables the backup holds: a table defined
    // after the backup's build would keep the replaced data (and its columns
    // of the extension would keep the script from making that anew). Every
    // table goes first, in the same transaction, and the set is the backup's.
    session.send("do $kav$ declare t text; begin for t in select quote_ident(tablename) from pg_catalog.pg_tables "
                 "where schemaname = 'public' loop execute 'drop table if exists public.' || t || ' cascade'; "
                 "end loop; end $kav$;\n");
    // The restore script, written by the restore tool without a connection of
    // its own, runs in the session that holds the lock.
    QProcess script;
    script.setReadChannel(QProcess::StandardOutput);
    script.start(tool(QStringLiteral("pg_restore")),
        { QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
            QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"), QStringLiteral("--file=-"), source });
    if (!script.waitForStarted(30000))
        throw DbError(kServerToolNotStarted.arg(QStringLiteral("pg_restore")));
    ScriptFilter filter;
    QByteArray out;
    try {
        for (;;) {
            const bool more = script.waitForReadyRead(250) || script.state() != QProcess::NotRunning;
            while (script.canReadLine())
                filter.pass(script.readLine(), out);
            // Nothing else goes in between: it could fall into a statement.
            // The script's statements keep the session at work.
            if (!out.isEmpty()) {
                session.send(out);
                out.clear();
            }
            writerAlive();
            if (!more)
                break;
        }
    } catch (...) {
        script.kill();
        script.waitForFinished(5000);
        throw;
    }
    const QByteArray rest = script.readAll();
    const QString err = QString::fromLocal8Bit(script.readAllStandardError()).trimmed();
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0 || !rest.isEmpty()) {
        session.abandon();
        throw DbError(err.isEmpty() ? kServerToolFailed.arg(QStringLiteral("pg_restore")) : err, kServerRestoreRefused);
    }
    // A writer whose session ended says so here, before anything is committed.
    writer->value(QStringLiteral("select 1"));
    session.commit(guard);
    if (ownLock)
        ownLock->commit();
}

} // namespace kav
