#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "child_process.h"
#include "widgets/app_setup.h"

int main(int argc, char** argv)
{
    // Test discovery does not get ctest's environment, so set it here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // A test may run part of itself in a second process of this program.
    if (const auto code = kavtest::runChildIfAsked())
        return *code;
    return RUN_ALL_TESTS();
}
