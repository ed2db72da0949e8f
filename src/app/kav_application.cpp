/*
 * Turns exceptions that escape event handlers into a message for the operator, and ends the
 * process when describeException asks for it. The result of a background set check takes the same
 * way out through afterSetCheck.
 */
#include "app/kav_application.h"

#include "core/db/checked_writes.h"
#include "core/db/db.h"
#include "core/db/set_check.h"
#include "core/session.h"
#include "core/exception_text.h"
#include "widgets/qt_prompt.h"

#include <QFileInfo>

#include <cstdlib>
#include <exception>

namespace kav {

void KavApplication::handleException(const QString& message)
{
    const ExceptionOutcome out = describeException(message);
    QtPrompt().warn(out.text);
    if (out.quit)
        std::exit(1);
}

void afterSetCheck(Session& session, const QString& path, bool sound)
{
    Db& db = session.db();
    if (!db.isOpen() || db.isServer()
        || QFileInfo(db.path()).canonicalFilePath() != QFileInfo(path).canonicalFilePath())
        return;
    try {
        // Thrown only to reach the catch below, so damage and failed deferred writes are reported
        // alike.
        if (!sound)
            throw DbError(unusableSetText(path, SetFault::Damaged, true));
        runDeferredWrites(db);
    } catch (const DbError& e) {
        KavApplication::handleException(e.message());
    }
}

bool KavApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt does not support exceptions passing through its event loop, so they stop here and the
    // event counts as unhandled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError& e) {
        handleException(e.message());
    } catch (const std::exception& e) {
        handleException(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace kav
