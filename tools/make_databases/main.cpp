// Writes the delivered databases into a program's data folder: the registry
// codeinfo.dll with the first account set, and that account set qmv.mdb with
// every table and its default rows.
//
// The build runs it whenever it is relinked; it rewrites the files only when
// what they would hold has changed (a fingerprint of the definitions as they
// would be written, kept in a stamp file), so data a developer put into the
// build's account set stays until the schema really changes.

#include "core/db/db.h"
#include "core/schema/registry.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"
#include "core/schema/table_builder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void addTable(QCryptographicHash& h, const kav::TableDef& t)
{
    h.addData(kav::createTableStatement(t).toUtf8());
    for (const kav::IndexDef& ix : t.indexes)
        h.addData(ix.columns.join(QLatin1Char(',')).toUtf8() + '\n');
    for (const kav::RowBlock& b : t.blocks) {
        h.addData(b.columns.join(QLatin1Char('\t')).toUtf8() + '\n');
        for (const auto& row : b.rows)
            for (const kav::DefaultValue& v : row)
                h.addData(v ? v->toUtf8() + '\t' : QByteArray("\\N\t"));
    }
}

// Placeholders stay unexpanded, so the date of the day does not count as a change.
QByteArray fingerprint()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : kav::accountSetTables())
        if (const kav::TableDef* t = kav::SchemaCatalog::accountSet().find(name))
            addTable(h, *t);
    const kav::SchemaCatalog& zt = kav::SchemaCatalog::registry();
    for (const QString& name : zt.tableNames())
        addTable(h, zt.table(name));
    return h.result().toHex();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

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
        const QByteArray print = fingerprint();
        const bool present = QFile::exists(dir.filePath(QStringLiteral("qmv.mdb")))
            && QFile::exists(dir.filePath(QStringLiteral("codeinfo.dll")));
        if (!present || readFile(stamp) != print) {
            if (!QDir().mkpath(dir.path()))
                throw kav::DbError(QStringLiteral("cannot make %1").arg(dir.path()));
            writeFile(dir, QStringLiteral("qmv.mdb"), makeAccountSet);
            writeFile(dir, QStringLiteral("codeinfo.dll"), kav::makeRegistryFile);
            std::printf("make_databases: wrote qmv.mdb and codeinfo.dll in %s\n", dir.path().toLocal8Bit().constData());
        }
        writeStamp(stamp, print);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_databases: %s\n", e.what());
        return 1;
    }
    return 0;
}
