#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>

namespace kavtest {

// True when `command` opens a file dialog (which is then left unchosen), as
// an export does before it writes.
inline bool opensFileDialog(const std::function<void()>& command)
{
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            fd->reject();
        }
    });
    command();
    QCoreApplication::processEvents();
    return opened;
}

} // namespace kavtest
