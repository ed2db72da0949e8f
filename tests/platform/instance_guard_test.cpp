/*
 * Checks with real lock files that one guard at a time holds a name in a folder, and that the name
 * can be taken again once its holder is gone.
 */
#include "platform/instance_guard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(InstanceGuard, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    {
        kav::InstanceGuard first(dir.path(), "kavrend");
        ASSERT_TRUE(first.acquired());
        kav::InstanceGuard second(dir.path(), "kavrend");
        EXPECT_FALSE(second.acquired());
    }
    // Leaving the inner block destroyed the first guard, which is what frees the name in the same
    // folder.
    kav::InstanceGuard again(dir.path(), "kavrend");
    EXPECT_TRUE(again.acquired());
}

TEST(InstanceGuard, StaleLockOfADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("kavrend.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("999999\nkavrend\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the buffered text, so the guard finds a complete lock file.
    f.close();
    kav::InstanceGuard g(dir.path(), "kavrend");
    EXPECT_TRUE(g.acquired());
}

// The lock is the machine's, not the program folder's: a copy started from
// another folder finds the first one's lock.
TEST(InstanceGuard, CopiesFromTwoProgramFoldersShareOneLock)
{
    EXPECT_EQ(QDir(kav::InstanceGuard::machineFolder()), QDir(QDir::tempPath()));
    // The temp folder is shared, so the process id in the name keeps test runs going on at once
    // from refusing each other.
    const QString name = QStringLiteral("kavrend_guard_test_%1").arg(QCoreApplication::applicationPid());
    kav::InstanceGuard first(name);
    ASSERT_TRUE(first.acquired());
    EXPECT_TRUE(QFile::exists(QDir(QDir::tempPath()).filePath(name + ".lock")));
    kav::InstanceGuard second(name);
    EXPECT_FALSE(second.acquired());
}
