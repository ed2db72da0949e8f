#pragma once

#include <QObject>

class QProgressBar;
class QTimer;

namespace kav {

// The activity bar of the backup and restore dialogs: every 100 ms it moves
// by 20 until it is full. It only shows activity; the copy itself runs at
// once.
class ProgressTicker : public QObject {
    Q_OBJECT
public:
    ProgressTicker(QProgressBar* bar, QObject* parent);

    void start();
    void reset();

private:
    void tick();

    QProgressBar* bar_;
    QTimer* timer_;
};

} // namespace kav
