#pragma once

#include <QDateEdit>

#include <functional>

namespace kav {

// A date box of the program: the date as yyyy-MM-dd with its drop-down
// calendar. It never gets narrower than its whole date: the least width of a
// spin box leaves out the calendar's drop-down button, so a crowded bar used
// to cut the date ("2026-12-1…").
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A new date box (empty parent: placed by a layout later).
inline QDateEdit* dateBox(QWidget* parent = nullptr)
{
    return new DateBox(parent);
}

// Calls `closed` each time the drop-down calendar of `box` closes up.
void whenCalendarClosed(QDateEdit* box, std::function<void()> closed);

} // namespace kav
