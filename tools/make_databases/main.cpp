// Writes the delivered databases into a program's data folder: the registry
// codeinfo.dll with the first account set, and that account set qmv.mdb with
// every table and its default rows.
//
// The build runs it every time. It writes a file only where none exists: the
// program folder of a build is where ./run.sh works, and the files there are a
// shop's account set and its registry of further sets once it is used. A set
// made by an earlier build reaches later table definitions through the
// upgrade at login, as a set of an older release does.

#include "core/db/db.h"
#include "core/schema/registry.h"
#include "core/schema/schema_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void writeStamp(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content + '\n') < 0)
        throw kav::DbError(QStringLiteral("cannot write %1").arg(path));
}

// Each file is written beside its final name and renamed when complete, so a
// failed run never leaves a half-made database behind.
void writeFile(const QDir& dir, const QString& name, void (*make)(const QString&))
{
    const QString tmp = dir.filePath(name + QStringLiteral(".new"));
    try {
        make(tmp);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    const QString target = dir.filePath(name);
    kav::removeDatabaseFile(target);
    if (!QFile::rename(tmp, target))
        throw kav::DbError(QStringLiteral("cannot write %1").arg(target));
}

void makeAccountSet(const QString& path)
{
    kav::makeAccountSetFile(path, kav::MissingDefinitions::SkipMissing);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_databases <data folder> <stamp file>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString stamp = QString::fromLocal8Bit(argv[2]);
    try {
        // A tree whose definitions are still being written builds all the same,
        // with the tables it has.
        const QStringList missing = kav::missingTableDefinitions();
        if (!missing.isEmpty())
            std::fprintf(stderr, "make_databases: warning: no definition of %s\n",
                missing.join(QStringLiteral(", ")).toLocal8Bit().constData());
        if (!QDir().mkpath(dir.path()))
            throw kav::DbError(QStringLiteral("cannot make %1").arg(dir.path()));
        QStringList written;
        if (!QFileInfo::exists(dir.filePath(QStringLiteral("qmv.mdb")))) {
            writeFile(dir, QStringLiteral("qmv.mdb"), makeAccountSet);
            written << QStringLiteral("qmv.mdb");
        }
        if (!QFileInfo::exists(dir.filePath(QStringLiteral("codeinfo.dll")))) {
            writeFile(dir, QStringLiteral("codeinfo.dll"), kav::makeRegistryFile);
            written << QStringLiteral("codeinfo.dll");
        }
        if (!written.isEmpty())
            std::printf("make_databases: wrote %s in %s\n", written.join(QStringLiteral(" and ")).toLocal8Bit().constData(),
                dir.path().toLocal8Bit().constData());
        writeStamp(stamp, QByteArrayLiteral("delivered databases present"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_databases: %s\n", e.what());
        return 1;
    }
    return 0;
}
