/*
 * Gives a date field a fixed display format and a popup calendar, and lets a caller run a function
 * whenever that calendar's window hides.
 */
#include "widgets/date_box.h"

#include <QCalendarWidget>
#include <QEvent>

namespace kav {

DateBox::DateBox(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

namespace {

// Calls its function when the watched calendar window is hidden.
class CalendarClosed : public QObject {
public:
    CalendarClosed(QObject* parent, std::function<void()> fn)
        : QObject(parent)
        , fn_(std::move(fn))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            fn_();
        return false;
    }

private:
    std::function<void()> fn_;
};

} // namespace

void whenCalendarClosed(QDateEdit* box, std::function<void()> closed)
{
    // Qt returns null here when the box has no calendar popup; `closed` is then dropped and never
    // runs.
    if (QCalendarWidget* calendar = box->calendarWidget()) {
        QWidget* popup = calendar->window();
        // The popup owns the filter and deletes it; a second call adds another filter, so both
        // functions run.
        popup->installEventFilter(new CalendarClosed(popup, std::move(closed)));
    }
}

} // namespace kav
