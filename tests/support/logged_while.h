#pragma once

// What the program logs (qWarning and the like) while a step runs.
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace kavtest {

inline QStringList loggedWhile(const std::function<void()>& fn)
{
    static QStringList* into = nullptr;
    QStringList lines;
    into = &lines;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { into->append(m); });
    fn();
    qInstallMessageHandler(before);
    into = nullptr;
    return lines;
}

} // namespace kavtest
