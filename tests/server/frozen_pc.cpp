/*
 * Stops a process, optionally with its descendants, by signal and later resumes it, and measures
 * how long a database write is held up meanwhile. The process list is gathered once at
 * construction and kept, so thawing signals exactly the processes that were stopped. The write
 * helper knows nothing of the frozen process; the caller freezes first and thaws after it returns.
 */
#include "frozen_pc.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <utility>

using namespace kav;

namespace kavtest {

namespace {

// The processes `root` started, and those they started, from /proc.
std::vector<pid_t> descendants(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> parentOf; // (process, its parent)
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...", where the name may hold anything.
        const QByteArray line = stat.readAll();
        // Cutting after the last ')' keeps spaces in the name from shifting fields: "7 (a b) S 3
        // ..." leaves "S 3 ...", so rest[1] is parent 3.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            parentOf.push_back({ pid, pid_t(rest[1].toInt()) });
    }
    std::vector<pid_t> out;
    std::vector<pid_t> parents { root };
    // Walks down from root, which itself is not in the result; each process found is searched for
    // children in turn.
    while (!parents.empty()) {
        const pid_t p = parents.back();
        parents.pop_back();
        for (const auto& [pid, parent] : parentOf)
            if (parent == p) {
                out.push_back(pid);
                parents.push_back(pid);
            }
    }
    return out;
}

} // namespace

FrozenPc::FrozenPc(pid_t program, bool withTools)
    : program_(program)
{
    ::kill(program_, SIGSTOP);
    // Stopped, the program starts nothing more.
    if (withTools)
        tools_ = descendants(program_);
    for (pid_t t : tools_)
        ::kill(t, SIGSTOP);
}

FrozenPc::~FrozenPc()
{
    thaw();
}

void FrozenPc::thaw()
{
    // Makes a second call, such as the destructor's after an explicit thaw, send no signals.
    if (!frozen_)
        return;
    frozen_ = false;
    for (pid_t t : tools_)
        ::kill(t, SIGCONT);
    ::kill(program_, SIGCONT);
}

WriteBehind writeBehindFrozenPc(Db& db, const QString& sql, int deadlineMs)
{
    WriteBehind w;
    QElapsedTimer waited;
    waited.start();
    QDeadlineTimer deadline(deadlineMs);
    // The deadline is checked only between attempts, so one blocked attempt can push waitedMs past
    // deadlineMs.
    while (!w.written && !deadline.hasExpired()) {
        try {
            Transaction tx(db);
            db.exec(sql);
            tx.commit();
            w.written = true;
        } catch (const DbError& e) {
            // Kept even if a later attempt succeeds, so written decides the outcome, not an empty
            // lastError.
            w.lastError = e.message();
            if (!e.isBusy())
                break;
        }
    }
    w.waitedMs = waited.elapsed();
    return w;
}

} // namespace kavtest
