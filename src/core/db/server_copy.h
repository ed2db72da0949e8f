#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kav {

class Db;

// Backups of a server account set with the server's own tools (pg_dump and
// pg_restore of the package postgresql-client). The password is the one the
// tools find themselves (PGPASSWORD or the password file).

// Is `path` a file the server's dump tool wrote (its own archive format)?
bool isServerDump(const QString& path);
// Writes the database at `location` to `target` in the archive format.
// Throws DbError when the tool fails; the target is then removed.
void dumpServerDatabase(const QString& location, const QString& target);
// "ok" when the restore tool reads the whole archive (every table's data
// included), else what it reports.
QString checkServerDump(const QString& path);
// The tables an archive holds, in lower case.
QStringList serverDumpTables(const QString& path);
// Where the tools are looked for when PATH has none: the folder of the
// installed server releases (<folder>/<version>/bin). Tests point it elsewhere.
void setServerReleasesFolder(const QString& folder);

// The columns of every table of the archive as its restore would make
// them, by table, all in lower case (empty when the tool cannot read it).
QHash<QString, QSet<QString>> serverDumpColumns(const QString& path);
// Replaces every object of the database at `location` by those of the
// archive `source`, in one server transaction. The write lock every writing
// action of the program takes is held by `writer`, an open connection of
// the caller's to `location` inside its transaction (Transaction), from
// before `whileHeld` runs until the caller commits: what `whileHeld` reads
// is exactly what gets replaced, and what the caller does in that
// transaction after the restore (an upgrade) is done before any other PC
// writes. Without a writer the restore holds the lock in a connection of its
// own until it ends. The restore commits only while the writer's session
// still holds the lock. A PC that stops at any point of it (frozen) has its
// sessions ended by the server's idle timeout, lock and all. Throws DbError;
// nothing is replaced then (busy when the lock was not had in time, a
// connection fault when a session was ended or lost).
void restoreServerDatabase(
    const QString& location, const QString& source, const std::function<void()>& whileHeld, Db* writer = nullptr);

} // namespace kav
