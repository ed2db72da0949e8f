// A registered account set whose file is missing, and a missing account-set
// registry: told in Chinese with the file's full path, never as
// "cannot open database qmv_100002.mdb: file not found" without a path.
#include "temp_program.h"

#include "core/db/data_module.h"
#include "core/db/db.h"
#include "core/db/not_writable.h"
#include "core/exception_text.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavtest {

TEST(MissingSetFiles, AreNamedWithTheirPathInChinese)
{
    TempProgram prog;
    QDir().mkpath(prog.path("data"));
    kav::DataModule dm(prog.dir());
    const struct {
        const char* file;
        std::function<void()> open;
        QString told;
    } cases[] = {
        { "data/qmv_100002.mdb", [&] { dm.connectDb(QStringLiteral("qmv_100002.mdb")); },
            QStringLiteral("帐套数据文件不存在：") },
        { "data/codeinfo.dll", [&] { dm.connectZtDb(); }, QStringLiteral("帐套列表文件不存在：") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString message;
        try {
            c.open();
        } catch (const kav::DbError& e) {
            message = e.message();
        }
        const QString path = QDir::toNativeSeparators(QDir(prog.dir()).absoluteFilePath(QString::fromUtf8(c.file)));
        EXPECT_TRUE(message.startsWith(c.told)) << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        // The operator reads it so, the path as it is.
        const kav::ExceptionOutcome shown = kav::describeException(message);
        EXPECT_EQ(shown.text, message);
        EXPECT_FALSE(shown.quit);
    }
}

// A file the engine cannot open as a database is named with its path in
// Chinese, the engine's words after it (it used to read "Cannot open database
// bad.mdb: file is not a database", no folder and in English).
TEST(MissingSetFiles, AFileTheEngineCannotOpenIsNamedWithItsPathInChinese)
{
    TempProgram prog;
    QDir().mkpath(prog.path("data"));
    const QString file = prog.path("data/bad.mdb");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    QString message;
    try {
        kav::Db db;
        db.open(file, false);
    } catch (const kav::DbError& e) {
        message = e.message();
    }
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(message.toStdString(),
        (QStringLiteral("无法打开数据库文件：\r\n\r\n") + path + QStringLiteral("\r\n\r\nfile is not a database"))
            .toStdString());
    const kav::ExceptionOutcome shown = kav::describeException(message);
    EXPECT_EQ(shown.text.toStdString(), message.toStdString());
    EXPECT_FALSE(shown.quit);
}

} // namespace kavtest
