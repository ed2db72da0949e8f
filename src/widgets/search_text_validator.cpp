/*
 * Keeps the refused characters out of line edits with a validator and out of multi-line boxes with
 * an event filter, both of which ask refused().
 */
#include "widgets/search_text_validator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kav {

bool SearchTextValidator::refused(QChar c)
{
    const char16_t u = c.unicode();
    return u == 33 || u == 34 || (u >= 37 && u <= 39) || u == 44 || u == 61 || u == 63 || u == 64
        || (u >= 91 && u <= 94);
}

QValidator::State SearchTextValidator::validate(QString& input, int& /*pos*/) const
{
    // One refused character anywhere makes the whole text Invalid; an empty text passes.
    for (QChar c : input) {
        if (refused(c))
            return Invalid;
    }
    return Acceptable;
}

namespace {

class MemoCharFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(e)->text();
            // A key without text, such as an arrow, has size 0 and goes on to the box.
            if (typed.size() == 1 && SearchTextValidator::refused(typed.at(0)))
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void refuseSearchCharsInMemo(QWidget* box)
{
    // The box is the filter's parent, so the filter is deleted with it.
    box->installEventFilter(new MemoCharFilter(box));
}

} // namespace kav
