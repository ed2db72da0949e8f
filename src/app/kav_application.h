#pragma once

#include <QApplication>

namespace kav {

// Routes every error that no code caught to the application's handler: the
// text in lower case under "系统提示", or, when the account set cannot be
// read, "数据库格式不可识别！" and the end of the program.
class Session;

// On the program's main thread, after the background check of the set
// `path`: when it is the open set, a sound one gets the writes that waited
// for the check, a damaged one is told to the operator (whose writes are
// refused from now on).
void afterSetCheck(Session& session, const QString& path, bool sound);

class KavApplication : public QApplication {
public:
    KavApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
    static void handleException(const QString& message);
};

}  // namespace kav
