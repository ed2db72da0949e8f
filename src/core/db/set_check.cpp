#include "core/db/set_check.h"

#include "core/db/db.h"
#include "core/db/db_faults.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kav {

namespace {

const QString kUnrecognised = QStringLiteral("数据库格式不可识别！\r\n\r\n");
const QString kStoppedHead = QStringLiteral("帐套文件已损坏，系统已停止写入：");

std::atomic<int>& budget()
{
    static std::atomic<int> ms { kLoginSetCheckMs };
    return ms;
}

// Runs SQLite's integrity check on its own read-only connection: nothing is
// written, not even the journal mode, and a journal left beside the file is
// not rolled into it. The whole check, not the quick one: only it compares
// every index with its table, and a damaged index read by a posting (the
// average cost of a goods item, a card's rows) gives wrong figures that are
// then written as if sound. `stop` is asked now and then; when it answers
// true the check ends without a verdict.
struct SetScan {
    enum Outcome { Sound, Damaged, Empty, Foreign, Stopped };
    Outcome outcome = Stopped;
    QString detail;
};

SetScan scanSet(const QString& path, const std::function<bool()>& stop, int busyMilliseconds)
{
    SetScan out;
    // Waits for a lock in short steps, so that a stop is heard meanwhile.
    struct Waiting {
        const std::function<bool()>* stop;
        int steps;
    } waiting { &stop, busyMilliseconds / 10 };
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_handler(
            h,
            [](void* p, int count) -> int {
                auto* w = static_cast<Waiting*>(p);
                if (count >= w->steps || (*w->stop)())
                    return 0;
                sqlite3_sleep(10);
                return 1;
            },
            &waiting);
        // Read through SQLite, never through a descriptor of our own: closing
        // that would drop the locks SQLite holds on the file in this process.
        sqlite3_stmt* pages = nullptr;
        rc = sqlite3_prepare_v2(h, "pragma page_count", -1, &pages, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(pages);
            if (rc == SQLITE_ROW)
                rc = sqlite3_column_int(pages, 0) == 0 ? SQLITE_EMPTY : SQLITE_OK;
        }
        sqlite3_finalize(pages);
        if (rc == SQLITE_EMPTY || (rc & 0xff) == SQLITE_NOTADB) {
            out.outcome = rc == SQLITE_EMPTY ? SetScan::Empty : SetScan::Foreign;
            sqlite3_close_v2(h);
            return out;
        }
    }
    if (rc == SQLITE_OK) {
        // The walk through the pages is one step of SQLite's program, which a
        // progress handler does not see: a watcher interrupts it instead.
        std::atomic<bool> checked { false };
        bool interrupted = false;
        std::mutex m;
        std::condition_variable wake;
        std::thread watcher([&] {
            std::unique_lock g(m);
            while (!checked) {
                if (stop()) {
                    interrupted = true;
                    sqlite3_interrupt(h);
                    return;
                }
                wake.wait_for(g, std::chrono::milliseconds(5));
            }
        });
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(h, "pragma integrity_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                out.detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                out.outcome = out.detail == QLatin1String("ok") ? SetScan::Sound : SetScan::Damaged;
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        {
            std::lock_guard g(m);
            checked = true;
        }
        wake.notify_all();
        watcher.join();
        // An interrupted walk reports the pages it did not reach as never
        // used: no verdict, whatever the step answered.
        if (interrupted) {
            out = SetScan {};
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        out.detail = QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
        // What SQLite says of the file's pages is a verdict, and so is a
        // check that cannot run at all: our own statements need nothing but
        // the file, so a plain error compiling or running them comes from
        // the schema text the file holds (a flipped bit made "COLLATE
        // NOCASE" into "COLLATE NOCASE0null": no such collation). Read as
        // "no verdict yet", such a set was let in and every write then
        // refused as busy, for ever, the damage never told. A file that
        // cannot be opened or read now (busy, locked, no rights) is reported
        // by the opening that follows.
        const int primary = rc & 0xff;
        out.outcome = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR
            ? SetScan::Damaged
            : SetScan::Stopped;
    }
    sqlite3_close_v2(h);
    return out;
}

struct StopRegistry {
    std::mutex lock;
    QHash<QString, std::shared_ptr<std::atomic<bool>>> flags;
    QHash<QString, std::shared_ptr<std::atomic<bool>>> running;
};

StopRegistry& stopRegistry()
{
    static StopRegistry r;
    return r;
}

QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

} // namespace

QString unusableSetText(const QString& path, SetFault fault, bool whileInUse)
{
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (fault) {
    case SetFault::Empty:
        return kUnrecognised + QStringLiteral("帐套文件是空的（0 字节），其中没有帐套数据：\r\n\r\n") + file;
    case SetFault::Foreign:
        return kUnrecognised + QStringLiteral("这个文件不是本系统的帐套数据文件：\r\n\r\n") + file;
    case SetFault::Damaged:
    case SetFault::NoFault:
        break;
    }
    if (whileInUse)
        return kStoppedHead + QStringLiteral("\r\n\r\n") + file
            + QStringLiteral("\r\n\r\n本次操作没有保存。请用备份恢复该帐套。");
    return damagedSetText(path, {});
}

QString damagedSetText(const QString& location, const QStringList& details)
{
    const bool server = Db::isServerLocation(location);
    const QString named = server ? shownLocation(location)
                                 : QDir::toNativeSeparators(QFileInfo(location).absoluteFilePath());
    QString text = kUnrecognised + (server ? QStringLiteral("帐套数据库已损坏：") : QStringLiteral("帐套文件已损坏："))
        + QStringLiteral("\r\n\r\n") + named;
    if (!details.isEmpty())
        text += QStringLiteral("\r\n\r\n") + details.join(QStringLiteral("\r\n"));
    return text + QStringLiteral("\r\n\r\n系统没有写入它。请用备份恢复该帐套。");
}

void setSetCheckBudget(int milliseconds)
{
    budget() = milliseconds;
}

namespace {

std::function<void(const QString&)>& checkHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void setSetCheckHook(std::function<void(const QString& path)> hook)
{
    checkHook() = std::move(hook);
}

bool checkSetBeforeWriting(const QString& path)
{
    const int ms = budget();
    if (ms <= 0)
        return false;
    if (const auto& hook = checkHook())
        hook(path);
    QElapsedTimer clock;
    clock.start();
    const std::function<bool()> overBudget = [&] { return clock.elapsed() >= ms; };
    // A set another copy holds locked is not waited for: the background
    // check tries again.
    const SetScan c = scanSet(path, overBudget, 0);
    if (c.outcome == SetScan::Empty)
        throw DbError(unusableSetText(path, SetFault::Empty));
    if (c.outcome == SetScan::Foreign)
        throw DbError(unusableSetText(path, SetFault::Foreign));
    if (c.outcome == SetScan::Damaged)
        throw DbError(unusableSetText(path, SetFault::Damaged));
    return c.outcome == SetScan::Sound;
}

namespace {

struct CheckCallbacks {
    std::mutex lock;
    std::function<void(const QString&, bool)> done;
    std::function<void(const QString&)> hold;
};

CheckCallbacks& checkCallbacks()
{
    static CheckCallbacks c;
    return c;
}

// One whole check on its thread; stopped (without a verdict) when destroyed.
class BackgroundCheck {
public:
    explicit BackgroundCheck(const QString& path)
        : path_(path)
        , running_(raised(setCheckRunningFlag(path)))
        , thread_([this] { run(); })
    { }
    ~BackgroundCheck()
    {
        cancel_ = true;
        thread_.join();
    }
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    bool wait()
    {
        std::unique_lock g(lock_);
        done_.wait(g, [&] { return finished_; });
        return sound_;
    }

private:
    static std::shared_ptr<std::atomic<bool>> raised(std::shared_ptr<std::atomic<bool>> flag)
    {
        *flag = true;
        return flag;
    }

    void run()
    {
        std::function<void(const QString&)> hold;
        {
            std::lock_guard g(checkCallbacks().lock);
            hold = checkCallbacks().hold;
        }
        if (hold)
            hold(path_);
        const SetScan c = scanSet(path_, [&] { return cancel_.load(); }, 30000);
        // A check that was stopped (the process ends, the file stayed
        // locked) gives no verdict and stops nothing. Writes held back for
        // it stay held back: without a verdict the set is not known sound.
        const bool damaged
            = c.outcome == SetScan::Damaged || c.outcome == SetScan::Empty || c.outcome == SetScan::Foreign;
        if (damaged)
            *writesStoppedFlag(path_) = true;
        if (c.outcome == SetScan::Sound)
            *running_ = false;
        {
            std::lock_guard g(lock_);
            finished_ = true;
            sound_ = c.outcome == SetScan::Sound;
            done_.notify_all();
        }
        if (damaged)
            *running_ = false;
        if (c.outcome != SetScan::Stopped) {
            std::lock_guard g(checkCallbacks().lock);
            if (checkCallbacks().done)
                checkCallbacks().done(path_, c.outcome == SetScan::Sound);
        }
    }

    const QString path_;
    const std::shared_ptr<std::atomic<bool>> running_;
    std::atomic<bool> cancel_ { false };
    std::mutex lock_;
    std::condition_variable done_;
    bool finished_ = false;
    bool sound_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

struct BackgroundChecks {
    std::mutex lock;
    std::map<QString, std::shared_ptr<BackgroundCheck>> byPath;
};

BackgroundChecks& backgroundChecks()
{
    static BackgroundChecks checks;
    return checks;
}

} // namespace

void checkSetInBackground(const QString& path)
{
    BackgroundChecks& all = backgroundChecks();
    std::shared_ptr<BackgroundCheck> previous;
    {
        std::lock_guard g(all.lock);
        previous = std::move(all.byPath[canonical(path)]);
    }
    previous.reset(); // stopped and joined outside the lock
    auto check = std::make_shared<BackgroundCheck>(path);
    std::lock_guard g(all.lock);
    all.byPath[canonical(path)] = std::move(check);
}

bool waitForSetCheck(const QString& path)
{
    std::shared_ptr<BackgroundCheck> check;
    {
        BackgroundChecks& all = backgroundChecks();
        std::lock_guard g(all.lock);
        const auto it = all.byPath.find(canonical(path));
        if (it != all.byPath.end())
            check = it->second;
    }
    return !check || check->wait();
}

std::shared_ptr<std::atomic<bool>> writesStoppedFlag(const QString& path)
{
    StopRegistry& r = stopRegistry();
    std::lock_guard g(r.lock);
    auto& flag = r.flags[canonical(path)];
    if (!flag)
        flag = std::make_shared<std::atomic<bool>>(false);
    return flag;
}

std::shared_ptr<std::atomic<bool>> setCheckRunningFlag(const QString& path)
{
    StopRegistry& r = stopRegistry();
    std::lock_guard g(r.lock);
    auto& flag = r.running[canonical(path)];
    if (!flag)
        flag = std::make_shared<std::atomic<bool>>(false);
    return flag;
}

void setSetCheckDoneHandler(std::function<void(const QString& path, bool sound)> handler)
{
    std::lock_guard g(checkCallbacks().lock);
    checkCallbacks().done = std::move(handler);
}

void setBackgroundCheckHook(std::function<void(const QString& path)> hook)
{
    std::lock_guard g(checkCallbacks().lock);
    checkCallbacks().hold = std::move(hook);
}

} // namespace kav
