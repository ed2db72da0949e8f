#pragma once

#include <QDir>
#include <QString>

// Screenshot cases of the window tests are built only into the screenshot
// tool (target kav_screenshots, built and run on request), never into the
// ctest programs: a picture is for a person to look at, not an assertion.
//
//     cmake --build build --target kav_screenshots
//     KAV_SCREENSHOT_DIR=/tmp/shots build/tests/kav_screenshots --gtest_filter='*Screenshots*'
namespace kavtest {

// The folder the pictures go to: KAV_SCREENSHOT_DIR, else ./screenshots.
inline QString screenshotDir()
{
    QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace kavtest
