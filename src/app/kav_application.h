#pragma once

#include <QApplication>

namespace kav {

// Routes every error that no code caught to the application's handler: the
// text in lower case under "系统提示", or, when the account set cannot be
// read, "数据库格式不可识别！" and the end of the program.
class KavApplication : public QApplication {
public:
    KavApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
    static void handleException(const QString& message);
};

}  // namespace kav
