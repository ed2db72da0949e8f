#include "app/kav_application.h"

#include "core/db/db.h"
#include "core/exception_text.h"
#include "widgets/qt_prompt.h"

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

bool KavApplication::notify(QObject* receiver, QEvent* event)
{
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
