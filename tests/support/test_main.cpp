#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSaveFile>

#include "app/register_kinds.h"
#include "child_process.h"
#include "widgets/app_setup.h"

int main(int argc, char** argv)
{
    // Test discovery does not get ctest's environment, so set it here. The
    // screen is the smallest one the program is made for, 1024 x 768, so that
    // window tests see the sizes an operator sees. The screenshot tool may be
    // run on a real display instead (KAV_SCREENSHOT_PLATFORM=xcb under Xvfb).
    const QByteArray platform = qgetenv("KAV_SCREENSHOT_PLATFORM");
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    } else {
        const QString screen = QDir::tempPath() + QStringLiteral("/kavrend-offscreen-1024x768.json");
        const QByteArray config = R"({"screens":[{"name":"kav","x":0,"y":0,"width":1024,"height":768,)"
                                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        // Test programs run side by side read it: written only when it is
        // missing or differs, aside and renamed, so a reader never finds it
        // gone or half written.
        QFile current(screen);
        if (!current.open(QIODevice::ReadOnly) || current.readAll() != config) {
            current.close();
            QSaveFile f(screen);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(config);
                f.commit();
            }
        }
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toUtf8());
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/kavrend-runtime");
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toUtf8());
    }
    ::testing::InitGoogleTest(&argc, argv);
    kav::prepareLocaleEnvironment();
    QApplication app(argc, argv);
    kav::setupApplication(app);
    kav::registerDocumentKinds();
    // A test may run part of itself in a second process of this program.
    if (const auto code = kavtest::runChildIfAsked())
        return *code;
    return RUN_ALL_TESTS();
}
