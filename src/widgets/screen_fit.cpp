#include "widgets/screen_fit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kav {

void keepWithinScreen(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame as the window system reports it; before the window is
    // mapped some window systems do not know it yet (then none is assumed).
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    const QSize size = window->size();
    const QSize fitted = size.boundedTo(room).expandedTo(window->minimumSize());
    if (fitted != size)
        window->resize(fitted);
    // Then keep the frame on the screen, its top left corner first.
    QRect outer
        = QRect(window->pos(), window->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    if (outer.topLeft() != window->pos())
        window->move(outer.topLeft());
}

void placeBelow(QWidget* panel, QWidget* anchor)
{
    QWidget* parent = panel->parentWidget();
    if (!parent || !anchor)
        return;
    const QRect room = parent->rect();
    panel->resize(panel->size().boundedTo(room.size()));
    const QPoint below = anchor->mapTo(parent, QPoint(0, anchor->height()));
    const int aboveY = anchor->mapTo(parent, QPoint(0, 0)).y() - panel->height();
    int y = below.y();
    if (y + panel->height() > room.bottom() + 1)
        y = aboveY >= 0 ? aboveY : room.bottom() + 1 - panel->height();
    const int x = std::clamp(below.x(), 0, std::max(0, room.width() - panel->width()));
    panel->move(x, std::max(0, y));
}

} // namespace kav
