#pragma once

// Window tests run on the smallest screen the program is made for,
// 1024 x 768. A test that holds on a common laptop's screen too runs itself
// once more in a copy of its test program whose offscreen screen has that
// size:
//
//     if (QApplication::primaryScreen()->size().width() == 1024)
//         kavtest::expectPassesOnScreen(1366, 768);
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace kavtest {

inline void expectPassesOnScreen(int width, int height)
{
    const QString config
        = QDir::temp().filePath(QStringLiteral("kavrend-offscreen-%1x%2.json").arg(width).arg(height));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"screens":[{"name":"kav","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAV_SCREENSHOT_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=%1.%2")
                .arg(QString::fromLatin1(me->test_suite_name()), QString::fromLatin1(me->name())) });
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace kavtest
