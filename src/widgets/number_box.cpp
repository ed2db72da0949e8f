#include "widgets/number_box.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariant>

#include <algorithm>

namespace kav {

namespace {

const char* const kDecimalsProperty = "kavNumberDecimals";

int decimalsOf(const QString& text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

// Refuses a keystroke or paste that would make the text longer than `chars_`
// or give it more than `decimals_` decimals, unless the text already was so
// (a value the program filled in): the operator can always shorten it. A
// filter on the typed keys, not a validator, so that a value the program
// sets is never judged.
class TypedLimit : public QObject {
public:
    TypedLimit(QLineEdit* box, int chars, int decimals)
        : QObject(box)
        , chars_(chars)
        , decimals_(decimals)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = key->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text() : key->text();
        if (typed.isEmpty() || !typed.front().isPrint())
            return false;
        auto* box = static_cast<QLineEdit*>(watched);
        const QString before = box->text();
        QString next = before;
        int at = box->cursorPosition();
        if (box->hasSelectedText()) {
            at = box->selectionStart();
            next.remove(at, box->selectedText().size());
        }
        next.insert(at, typed);
        if (next.size() > chars_ && next.size() > before.size())
            return true;
        return decimals_ >= 0 && decimalsOf(next) > decimals_ && decimalsOf(next) > decimalsOf(before);
    }

private:
    int chars_;
    int decimals_;
};

} // namespace

int numberBoxLength(int decimals)
{
    decimals = std::clamp(decimals, 0, 8);
    const int separators = (kNumberIntegerDigits - 1) / 3;
    return 1 + kNumberIntegerDigits + separators + (decimals > 0 ? 1 + decimals : 0);
}

void makeNumberBox(QLineEdit* box, int decimals)
{
    decimals = std::clamp(decimals, 0, 8);
    if (!qobject_cast<const QDoubleValidator*>(box->validator()))
        box->setValidator(new QDoubleValidator(box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaxLength(numberBoxLength(decimals));
    box->setProperty(kDecimalsProperty, decimals);
}

QLineEdit* newNumberBox(int decimals, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    makeNumberBox(box, decimals);
    return box;
}

void limitTyping(QLineEdit* box, int chars, int decimals)
{
    new TypedLimit(box, chars, decimals);
}

int numberBoxDecimals(const QLineEdit* box)
{
    const QVariant v = box->property(kDecimalsProperty);
    return v.isValid() ? v.toInt() : -1;
}

} // namespace kav
