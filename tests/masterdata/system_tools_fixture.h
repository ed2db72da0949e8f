#pragma once

#include "goods_fixture.h"
#include "test_data.h"

#include "core/db/db_copy.h"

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

    // Spoils every copy the moment it is written (its first bytes zeroed, as
    // a failing disk would), while it lives: the copy fails its check, on
    // either engine.
    struct SpoiledCopies {
        SpoiledCopies()
        {
            kav::setCopyWrittenHook([](const QString& path) {
                QFile f(path);
                if (f.open(QIODevice::ReadWrite))
                    f.write(QByteArray(16, '\0'));
            });
        }
        ~SpoiledCopies() { kav::setCopyWrittenHook({}); }
        SpoiledCopies(const SpoiledCopies&) = delete;
        SpoiledCopies& operator=(const SpoiledCopies&) = delete;
    };

    // Runs `sql` on another database file and answers the first value.
    static QString valueIn(const QString& path, const QString& sql)
    {
        kav::Db other;
        other.open(path, true);
        return other.value(sql);
    }
};

} // namespace kavtest
