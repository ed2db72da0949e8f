#pragma once

#include "goods_fixture.h"
#include "test_data.h"

#include <QDir>
#include <QFile>

namespace kavtest {

// A fresh account set with the administrator logged in to the built-in set
// (默认帐套: qmv.mdb, or its database on a server) as the login would leave it.
class SystemToolsTest : public GoodsTest {
protected:
    void SetUp() override
    {
        GoodsTest::SetUp();
        session().login.zt_dbname = set.accountSetName();
        session().login.zt_name = QStringLiteral("默认帐套");
    }

    QString programFile(const QString& name) const { return QDir(set.dir()).filePath(name); }
    QString dataFile(const QString& name) const { return QDir(set.dir()).filePath(QStringLiteral("data/") + name); }

    // A folder under the program folder, made when missing.
    QString folder(const QString& name) const
    {
        const QString f = programFile(name);
        QDir().mkpath(f);
        return f;
    }

    // Runs `sql` on another database file and answers the first value.
    static QString valueIn(const QString& path, const QString& sql)
    {
        kav::Db other;
        other.open(path, true);
        return other.value(sql);
    }
};

} // namespace kavtest
