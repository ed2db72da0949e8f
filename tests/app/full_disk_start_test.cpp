// A start whose first account set lies on a full disk: the set is sound, so
// the operator is told that the disk is full and where, and the program is
// not ended as if the set could not be read. The disk is a small tmpfs
// mount (root only; the test skips elsewhere).
#include "account_set.h"
#include "small_disk.h"

#include "core/db/disk_full.h"
#include "core/exception_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kavtest {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

TEST(FullDiskStart, TheFirstSetOnAFullDiskIsToldAsAFullDiskNotAsUnreadable)
{
    AccountSet acc;
    const QString file = acc.path("data/qmv.mdb");
    acc.db().exec("insert into qmv_goods (g_sn, g_name) values ('K1', '键盘')");
    acc.db().close();
    SmallDisk disk(acc.path("data"), 4);
    if (!disk.mounted())
        GTEST_SKIP() << disk.error().toStdString();
    // A set left as a closed program leaves it: no log or index beside it.
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
    const QByteArray before = bytesOf(file);
    disk.fill();

    QString said;
    try {
        acc.session().dm().create();
    } catch (const kav::DbError& e) {
        said = e.message();
    }
    ASSERT_FALSE(said.isEmpty()) << "opened on a full disk";
    const kav::ExceptionOutcome out = kav::describeException(said);
    EXPECT_FALSE(out.quit);
    EXPECT_EQ(out.text, kav::diskFullText(file));
    EXPECT_TRUE(out.text.contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(bytesOf(file), before);
}

} // namespace
} // namespace kavtest
