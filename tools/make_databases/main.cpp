// Writes the delivered databases into a program's data folder: the registry
// codeinfo.dll with the first account set, and that account set qmv.mdb with
// every table and its default rows.

#include "core/db/db.h"
#include "core/schema/registry.h"
#include "core/schema/schema_ops.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Each file is written beside its final name and renamed when complete, so a
// failed run never leaves a half-made database behind.
static void writeFile(const QDir& dir, const QString& name, void (*make)(const QString&))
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_databases <data folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        if (!QDir().mkpath(dir.path()))
            throw kav::DbError(QStringLiteral("cannot make %1").arg(dir.path()));
        // A tree whose definitions are still being written builds all the same,
        // with the tables it has.
        const QStringList missing = kav::missingTableDefinitions();
        if (!missing.isEmpty())
            std::fprintf(stderr, "make_databases: warning: no definition of %s\n",
                         missing.join(QStringLiteral(", ")).toLocal8Bit().constData());
        writeFile(dir, QStringLiteral("qmv.mdb"),
                  [](const QString& path) { kav::makeAccountSetFile(path, kav::MissingDefinitions::SkipMissing); });
        writeFile(dir, QStringLiteral("codeinfo.dll"), kav::makeRegistryFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_databases: %s\n", e.what());
        return 1;
    }
    return 0;
}
