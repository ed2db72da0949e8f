/*
 * Fills a progress bar by timer: start() empties it and sets the timer going, tick() moves it on,
 * and reset() or finish() cut that short.
 */
#include "masterdata/sets/forms/progress_ticker.h"

#include <QProgressBar>
#include <QTimer>

namespace kav {

ProgressTicker::ProgressTicker(QProgressBar* bar, QObject* parent)
    : QObject(parent)
    , bar_(bar)
    , timer_(new QTimer(this))
{
    bar_->setRange(0, 100);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ProgressTicker::tick);
}

void ProgressTicker::start()
{
    bar_->setValue(0);
    timer_->start();
}

void ProgressTicker::reset()
{
    timer_->stop();
    bar_->setValue(0);
}

void ProgressTicker::finish()
{
    timer_->stop();
    bar_->setValue(100);
}

bool ProgressTicker::running() const
{
    return timer_->isActive();
}

void ProgressTicker::tick()
{
    // QProgressBar ignores values outside its range, so without the cap a step from 90 to 110
    // would leave the bar at 90.
    bar_->setValue(qMin(100, bar_->value() + 20));
    if (bar_->value() >= 100)
        timer_->stop();
}

} // namespace kav
