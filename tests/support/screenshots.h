#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

// Screenshot cases of the window tests are built only into the screenshot
// tool (target kav_screenshots, built and run on request), never into the
// ctest programs: a picture is for a person to look at, not an assertion.
//
//     cmake --build build --target kav_screenshots
//     KAV_SCREENSHOT_DIR=/tmp/shots build/tests/kav_screenshots --gtest_filter='*Screenshots*'
//
// Like every test program it runs on an offscreen 1024 x 768 screen; to see
// real windows (Qt's own dialogs as the window system shows them), run it
// under Xvfb with KAV_SCREENSHOT_PLATFORM=xcb:
//
//     export KAV_SCREENSHOT_PLATFORM=xcb KAV_SCREENSHOT_DIR=/tmp/shots
//     xvfb-run -a -s "-screen 0 1024x768x24" build/tests/kav_screenshots --gtest_filter='*Screenshots*'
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

// The program's skin (a style sheet) while the object lives.
struct SkinApplied {
    SkinApplied()
    {
        QFile f(QStringLiteral(KAV_SOURCE_DIR "/resources/program/skinfiles/iMaginary.skinres"));
        if (f.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    }
    ~SkinApplied() { qApp->setStyleSheet(QString()); }
};

} // namespace kavtest
