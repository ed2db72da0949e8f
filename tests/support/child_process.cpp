/*
 * Runs named routines in further processes of the same test program and exchanges signals with
 * them. The parent starts its own executable again with the routine's name in an environment
 * variable; in the new process runChildIfAsked reads that name and looks it up in the map
 * registerChild filled, so registration has to come first. Children report by lines on standard
 * output, and the parent answers by making a file they poll for.
 */
#include "child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kavtest {

namespace {

const char* const kChildVariable = "KAV_TEST_CHILD";

QMap<QString, ChildMain>& children()
{
    // Built on first use, so namespace-scope initializers of other source files can register
    // whatever order they run in.
    static QMap<QString, ChildMain> map;
    return map;
}

} // namespace

bool registerChild(const QString& name, ChildMain fn)
{
    // A second registration under the same name replaces the first.
    children().insert(name, std::move(fn));
    return true;
}

std::unique_ptr<QProcess> startChild(const QString& name, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), name);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Returns without waiting for the program to come up; a failed start shows later as the state
    // NotRunning.
    p->start(QCoreApplication::applicationFilePath(), args);
    return p;
}

QStringList runAtOnce(
    const QString& name, const QList<QStringList>& args, const QString& go, const std::function<void()>& beforeGo)
{
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const QStringList& a : args)
        procs.push_back(startChild(name, a));
    // One limit shared by all children, not one each. When it runs out the loop ends and the go
    // file is made anyway, so a stuck child cannot hold the others for ever.
    QDeadlineTimer deadline(60000);
    QStringList out(args.size());
    std::vector<bool> ready(args.size(), false);
    auto allReady = [&] { return std::all_of(ready.begin(), ready.end(), [](bool b) { return b; }); };
    while (!allReady() && !deadline.hasExpired()) {
        for (size_t i = 0; i < procs.size(); ++i) {
            if (ready[i])
                continue;
            procs[i]->waitForReadyRead(20);
            while (procs[i]->canReadLine())
                if (QString::fromUtf8(procs[i]->readLine()).trimmed() == QLatin1String("ready"))
                    ready[i] = true;
            if (procs[i]->state() == QProcess::NotRunning)
                ready[i] = true; // failed before getting ready: its output tells
        }
    }
    if (beforeGo)
        beforeGo();
    // The file stays empty, as its mere existence is the signal. It must not exist before the
    // call, or the children would start without waiting for each other.
    QFile f(go);
    f.open(QIODevice::WriteOnly);
    f.close();
    for (size_t i = 0; i < procs.size(); ++i) {
        procs[i]->waitForFinished(60000);
        // The "ready" line was already read above, so what remains is the child's result; index i
        // keeps the order of `args`.
        out[qsizetype(i)] = QString::fromUtf8(procs[i]->readAll()).trimmed();
    }
    return out;
}

bool readyAndWait(const QString& go)
{
    std::fputs("ready\n", stdout);
    // Standard output into a pipe is buffered in full; without the flush the parent would not see
    // "ready" while this process waits.
    std::fflush(stdout);
    return waitForFile(go, 60000);
}

bool waitForFile(const QString& path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        // A pause of 200 microseconds keeps the starts of several waiting children close together.
        QThread::usleep(200);
    }
    return true;
}

bool waitForLine(QProcess& child, const QString& line, int timeoutMs, QStringList* seen)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Takes the lines already buffered before looking at the clock. A match returns at once
        // and leaves later lines in the process for the next waitForLine or finishChild.
        while (child.canReadLine()) {
            const QString got = QString::fromUtf8(child.readLine()).trimmed();
            if (seen)
                seen->append(got);
            if (got == line)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        if (child.state() == QProcess::NotRunning) {
            // What it wrote last may not have been read yet.
            if (!child.waitForReadyRead(0) && !child.canReadLine())
                return false;
            continue;
        }
        child.waitForReadyRead(50);
    }
}

QStringList finishChild(QProcess& child, int timeoutMs)
{
    // The result is not looked at: after a timeout the lines that have come so far are returned.
    child.waitForFinished(timeoutMs);
    QStringList out;
    for (const QByteArray& l : child.readAll().split('\n')) {
        const QString t = QString::fromUtf8(l).trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

std::optional<int> runChildIfAsked()
{
    const QString name = qEnvironmentVariable(kChildVariable);
    if (name.isEmpty())
        return std::nullopt;
    const auto it = children().constFind(name);
    // An unknown name ends the child with code 2; answering nothing would tell the caller that
    // this is an ordinary test run.
    if (it == children().constEnd())
        return 2;
    return (*it)(QCoreApplication::arguments().mid(1));
}

} // namespace kavtest
