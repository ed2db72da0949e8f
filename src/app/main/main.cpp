#include "app/kav_application.h"
#include "app/loading.h"
#include "app/main_form.h"
#include "app/register_forms.h"
#include "app/register_kinds.h"
#include "core/db/db.h"
#include "core/db/set_check.h"
#include "core/session.h"
#include "platform/instance_guard.h"
#include "widgets/app_setup.h"

int main(int argc, char** argv)
{
    kav::prepareLocaleEnvironment();
    kav::KavApplication app(argc, argv);
    const QString programDir = QCoreApplication::applicationDirPath();

    // A second copy on this machine ends at once, without a window.
    kav::InstanceGuard guard(QStringLiteral("kavrend"));
    if (!guard.acquired())
        return 0;

    kav::setupApplication(app);
    {
        kav::TF_Loading splash;
        splash.exec();
    }

    kav::registerForms();
    kav::registerDocumentKinds();
    kav::Session session(programDir);
    // The verdict of a set's check that ran in the background: what waited
    // for it is written now, or the operator is told the set is damaged.
    kav::setSetCheckDoneHandler([&app, &session](const QString& path, bool sound) {
        QMetaObject::invokeMethod(
            &app, [&session, path, sound] { kav::afterSetCheck(session, path, sound); }, Qt::QueuedConnection);
    });
    struct Unhook {
        ~Unhook() { kav::setSetCheckDoneHandler({}); }
    } unhook;
    kav::TF_MainForm mainForm(session);
    try {
        session.dm().create();
        // Closing the first login ends the program.
        if (!mainForm.FormShow())
            return 0;
    } catch (const std::exception& e) {
        const auto* dbe = dynamic_cast<const kav::DbError*>(&e);
        kav::KavApplication::handleException(dbe ? dbe->message() : QString::fromUtf8(e.what()));
        return 1;
    }
    // An activation step that fails is told; the window opens all the same
    // unless the error is one that ends the program.
    if (!mainForm.firstActivation())
        return 1;
    mainForm.showMaximized();
    return app.exec();
}
