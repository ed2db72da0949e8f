#pragma once

#include <QString>

namespace kav {

// What the application's handler does with an uncaught error: the text to
// show under "系统提示", and whether the program must end afterwards (the
// account set cannot be read).
struct ExceptionOutcome {
    QString text;
    bool quit = false;
};

ExceptionOutcome describeException(const QString& message);

// Another copy holds the account set's write lock. Which of its actions that
// is (an approval, a save, a backup or a restore) cannot be known here.
inline const QString kAccountSetBusy = QStringLiteral("帐套数据正被其他电脑写入（如审核、备份或恢复），请稍后再试！");

}  // namespace kav
