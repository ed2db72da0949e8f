#pragma once

#include "core/db/db.h"

#include <QString>

namespace kav {

// DbError codes of a server account set's connection faults.
constexpr int kServerUnreachable = 0x10002; // no connection could be made
constexpr int kServerConnectionLost = 0x10003; // the connection broke during an action
// The server refused the restore script of an archive (damaged SQL text, a
// statement the server cannot run): nothing was replaced. The message is the
// server's or the tool's own words; the caller names the archive.
constexpr int kServerRestoreRefused = 0x10004;
// An account set refused as damaged by what its tables hold
// (refuseDamagedTables), on either engine.
constexpr int kSetTablesDamaged = 0x10005;

// True when the server could not be reached or the connection to it was
// lost; the error's message says so in the operator's words.
inline bool isConnectionFault(const DbError& e)
{
    return e.code() == kServerUnreachable || e.code() == kServerConnectionLost;
}

// The operator's texts of those faults. %1 is the server location as the
// registry holds it (shownLocation: it never holds a password).
inline const QString kServerLostNotSaved
    = QStringLiteral("与数据库服务器 %1 的连接已断开，本次操作没有保存。\r\n\r\n请检查网络和服务器后重试。");
inline const QString kServerLostUnknown
    = QStringLiteral("与数据库服务器 %1 的连接在提交时断开，无法确认本次操作是否已保存。\r\n\r\n请检查网络和服务器，"
                     "查看单据后再操作。");
// Whether the fault is the link lost during a commit, after which the
// server may or may not have committed.
inline bool isCommitUnknown(const DbError& e)
{
    return e.code() == kServerConnectionLost && e.message().contains(kServerLostUnknown.section(QLatin1String("%1"), 1).section(QChar(0xFF0C), 0, 0));
}
inline const QString kServerRefused = QStringLiteral(
    "无法连接数据库服务器 %1：服务器没有接受连接。\r\n\r\n请检查服务器地址和端口，以及服务器是否已启动。");
inline const QString kServerTimedOut
    = QStringLiteral("无法连接数据库服务器 %1：%2 秒内没有应答。\r\n\r\n请检查网络和服务器。");
inline const QString kServerUnknownHost = QStringLiteral("无法连接数据库服务器 %1：找不到这个服务器地址。");
inline const QString kServerBadLogin
    = QStringLiteral("无法连接数据库服务器 %1：用户名或密码不正确。\r\n\r\n密码在 PGPASSWORD 或密码文件中设置。");
// A location written into the registry by hand with its password: the
// password is not shown again, only the database it names.
inline const QString kServerPasswordInLocation = QStringLiteral(
    "无法连接数据库服务器上的帐套 %1：帐套位置中不能写密码。\r\n\r\n请把密码放在环境变量 PGPASSWORD 或密码文件 ~/.pgpass 中。");
inline const QString kServerNoDatabase = QStringLiteral("无法连接数据库服务器 %1：服务器上没有这个数据库。");
inline const QString kServerStartingUp
    = QStringLiteral("无法连接数据库服务器 %1：服务器正在启动，还不能连接。\r\n\r\n请稍等片刻后重试。");
inline const QString kServerShuttingDown
    = QStringLiteral("无法连接数据库服务器 %1：服务器正在关闭，不再接受连接。\r\n\r\n请等服务器重新启动后重试。");
inline const QString kServerNoRoute
    = QStringLiteral("无法连接数据库服务器 %1：网络无法到达服务器。\r\n\r\n请检查网线、网络连接和服务器地址。");
inline const QString kServerClosed
    = QStringLiteral("无法连接数据库服务器 %1：服务器中断了连接。\r\n\r\n请检查服务器是否正常运行后重试。");
// Something answers at the address and port, but not a database server (a
// web server, another program's port).
inline const QString kServerNotADatabase = QStringLiteral(
    "无法连接数据库服务器 %1：该地址和端口上运行的不是数据库服务器。\r\n\r\n请检查服务器地址和端口。");
// Every session the server or the location's user may have is in use.
inline const QString kServerFull = QStringLiteral(
    "无法连接数据库服务器 %1：服务器的连接数已满，不能再连接。\r\n\r\n请关闭其他电脑上不用的本程序后重试，"
    "或请系统管理员提高连接数的上限。");
// The location asks for an encrypted connection (sslmode=require and
// stricter) from a server that offers none.
inline const QString kServerNoSsl = QStringLiteral(
    "无法连接数据库服务器 %1：帐套位置要求加密连接（sslmode），但服务器没有开启加密连接。\r\n\r\n"
    "请在服务器上开启加密连接，或去掉帐套位置中的 sslmode 参数。");
// A location the client library cannot read: a port out of range or not a
// number, an option it does not know (%2), or another mistake in the way
// the location is written.
inline const QString kServerBadPort = QStringLiteral(
    "无法连接数据库服务器 %1：帐套位置中的端口号不正确。\r\n\r\n端口号是 1 到 65535 之间的数字，如 5432。");
inline const QString kServerUnknownOption = QStringLiteral(
    "无法连接数据库服务器 %1：帐套位置中的参数“%2”不是数据库服务器的参数。\r\n\r\n请检查帐套位置中“?”后面的写法。");
inline const QString kServerBadLocation = QStringLiteral(
    "无法连接数据库服务器 %1：帐套位置的写法不正确。\r\n\r\n正确的写法如 postgresql://kav@192.168.1.5:5432/shop");
// The server's client tools (pg_dump, pg_restore, psql), which the backups
// and restores of a server account set run: %1 is the tool's name. The
// first line says all, for the texts that show only it.
inline const QString kServerToolMissing = QStringLiteral(
    "本机没有安装数据库服务器的工具程序 %1（软件包 postgresql-client），无法备份或恢复服务器上的帐套。\r\n\r\n"
    "请安装该软件包后重试。");
inline const QString kServerToolNotStarted
    = QStringLiteral("数据库服务器的工具程序 %1 无法启动。\r\n\r\n请检查本机的 postgresql-client 软件包是否完好。");
inline const QString kServerToolFailed = QStringLiteral("数据库服务器的工具程序 %1 运行失败，没有说明原因。");
inline const QString kServerOtherFault = QStringLiteral("无法连接数据库服务器 %1：%2");

// Two conditions a shared account set meets in everyday use, not faults of
// the program: the engines' own words ("database is locked", "cache lookup
// failed for type ...", with the statement) are replaced by these wherever
// an action meets them. Both keep the busy code: tried again later, the
// action may succeed.
// Another copy holds the write lock longer than the program waits for it
// (an approval, a backup, a restore: which one cannot be known here).
inline const QString kAccountSetBusy = QStringLiteral("帐套数据正被其他电脑写入（如审核、备份或恢复），请稍后再试！");
// Another PC restored the account set under this connection's prepared
// statements; what the action did is undone, and the next try runs on the
// restored data.
inline const QString kAccountSetRestored
    = QStringLiteral("帐套数据刚被其他电脑恢复，本次操作没有完成，请重新打开窗口后再试！");

// A server location as the operator's texts name it: no password, no options.
QString shownLocation(const QString& location);

// How long the program waits: for a server to answer a connection, and for
// another copy's write lock (both engines); how soon a server ends a session
// that keeps a transaction open without a word (a frozen or dead PC), and how
// soon either side finds a silent peer dead (TCP keepalives, and data left
// unacknowledged: a pulled cable is told within a few seconds, not after the
// system's minutes). Process-wide, read when a connection opens; tests
// shorten them.
struct DbTimeouts {
    int connectSeconds = 4; // the whole attempt, however many addresses the name has
    int lockMilliseconds = 5000;
    int idleInTransactionSeconds = 45;
    int keepaliveIdleSeconds = 2;
    int keepaliveIntervalSeconds = 1;
    int keepaliveCount = 2;
    // A server silent this long while a statement is under way is asked, on
    // a connection of its own, whether it is still there; it has as long
    // again to answer. A statement that works long is not ended by it.
    int answerSeconds = 2;
};
DbTimeouts dbTimeouts();
void setDbTimeouts(const DbTimeouts& timeouts);

} // namespace kav
