#include "platform/instance_guard.h"

#include <gtest/gtest.h>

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
    kav::InstanceGuard again(dir.path(), "kavrend");
    EXPECT_TRUE(again.acquired());
}

TEST(InstanceGuard, StaleLockOfADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("kavrend.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("999999\nkavrend\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    kav::InstanceGuard g(dir.path(), "kavrend");
    EXPECT_TRUE(g.acquired());
}
