/*
 * Builds one template pair of data files per process, then hands each test a private copy that its
 * session is connected to, so no test sees rows another one wrote. In server mode just the
 * registry is copied, and the account set is a new database that the destructor removes.
 */
#include "account_set.h"

#include "core/schema/registry.h"
#include "core/schema/schema_ops.h"
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace kavtest {

namespace {

const QDir& templates()
{
    // Declared before `made`, whose initializer writes into this folder; as a static it outlives
    // each copy made from it and is deleted at process exit.
    static QTemporaryDir dir;
    static const bool made = [] {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        // While a definition is missing the template holds the tables that
        // are defined, so that tests of those still run.
        kav::makeAccountSetFile(dir.filePath(QStringLiteral("data/qmv.mdb")), kav::MissingDefinitions::SkipMissing);
        kav::makeRegistryFile(dir.filePath(QStringLiteral("data/codeinfo.dll")));
        return true;
    }();
    static const QDir d(dir.filePath(QStringLiteral("data")));
    (void)made;
    return d;
}

} // namespace

AccountSet::AccountSet()
{
    if (onServer()) {
        const QString target = path(QStringLiteral("data/codeinfo.dll"));
        if (!QFile::copy(templates().filePath(QStringLiteral("codeinfo.dll")), target))
            throw std::runtime_error("cannot copy the registry template");
        // The copy may take over the template's permissions, so the owner is given read and write
        // explicitly.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        name_ = newServerAccountSet();
        session().dm().connectDb(name_);
        return;
    }
    name_ = QStringLiteral("qmv.mdb");
    for (const QString& name : { QStringLiteral("qmv.mdb"), QStringLiteral("codeinfo.dll") }) {
        const QString target = path(QStringLiteral("data/") + name);
        if (!QFile::copy(templates().filePath(name), target))
            throw std::runtime_error("cannot copy the template " + name.toStdString());
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    session().dm().connectDb(QStringLiteral("qmv.mdb"));
}

AccountSet::~AccountSet()
{
    if (!onServer())
        return;
    // PostgreSQL refuses to drop a database that still has connections, so the session's own is
    // closed first.
    session().db().close();
    dropServerDatabase(name_);
}

} // namespace kavtest
