#include "widgets/number_box.h"

#include "core/number_format.h"

#include <QClipboard>
#include <QDoubleValidator>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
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

// The box's text as typed or filled in, kept while it shows another form.
const char* const kOwnTextProperty = "kavOwnText";
// The other form the box shows for it; none while the box shows the text
// itself.
const char* const kShownFormProperty = "kavShownForm";
// The display pattern of such a box.
const char* const kShownPatternProperty = "kavShownPattern";
// The characters the operator may type into such a box.
const char* const kTypedLengthProperty = "kavTypedLength";

// Refuses typed text longer than a limit; what is shorter is the inner
// validator's (when there is one) to judge.
class TypedLength : public QValidator {
public:
    TypedLength(int max, const QValidator* inner, QObject* parent)
        : QValidator(parent)
        , max_(max)
        , inner_(inner)
    { }
    State validate(QString& input, int& pos) const override
    {
        if (input.size() > max_)
            return Invalid;
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

private:
    int max_;
    const QValidator* inner_; // the box's own, a child of the box as this is
};

// Shows the box's own text formatted while the box has no focus.
class FormattedShow : public QObject {
public:
    explicit FormattedShow(QLineEdit* box)
        : QObject(box)
        , box_(box)
        , focused_(box->hasFocus())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (showing_)
                return;
            // Typed, or filled in while another control has the focus.
            if (focused_)
                box_->setProperty(kOwnTextProperty, text);
            else
                keep(text);
        });
        keep(box->text());
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == box_ && e->type() == QEvent::FocusIn) {
            focused_ = true;
            box_->setProperty(kShownFormProperty, QVariant());
            put(box_->property(kOwnTextProperty).toString());
        } else if (o == box_ && e->type() == QEvent::FocusOut) {
            focused_ = false;
            keep(box_->property(kOwnTextProperty).toString());
        }
        return false;
    }

private:
    void keep(const QString& text)
    {
        box_->setProperty(kOwnTextProperty, text);
        bool number = false;
        const double v = text.trimmed().toDouble(&number);
        const QString shown = number ? formatNumber(v, box_->property(kShownPatternProperty).toString()) : text;
        // Set before it shows, so that a handler of the change it makes
        // already reads the text behind it.
        box_->setProperty(kShownFormProperty, shown);
        put(shown);
    }
    void put(const QString& text)
    {
        if (box_->text() == text)
            return;
        showing_ = true;
        box_->setText(text);
        showing_ = false;
    }

    QLineEdit* box_;
    bool focused_;
    bool showing_ = false;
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

void showNumberFormatted(QLineEdit* box, const QString& pattern, int maxTyped)
{
    const bool first = !box->property(kShownPatternProperty).isValid();
    box->setProperty(kShownPatternProperty, pattern);
    box->setProperty(kTypedLengthProperty, maxTyped);
    if (!first) {
        // The pattern may have changed with the set's decimals: shown anew.
        if (!box->hasFocus())
            box->setText(numberBoxText(box));
        return;
    }
    // The shown form may be longer than what is typed: the length is the
    // validator's to keep, not the box's, which would cut what is shown.
    box->setMaxLength(32767);
    box->setValidator(new TypedLength(maxTyped, box->validator(), box));
    new FormattedShow(box);
}

QString numberBoxText(const QLineEdit* box)
{
    // The kept text stands for the box only while the box shows the form
    // made of it. A box emits textEdited before textChanged, from which the
    // kept text follows: a handler of textEdited (or of a textChanged
    // connected before the box was made to show another form) that took the
    // kept text computed from the text before the keystroke: a repair fee of
    // 80 typed gave a total of 8.
    const QVariant own = box->property(kOwnTextProperty);
    const QVariant shown = box->property(kShownFormProperty);
    return own.isValid() && shown.isValid() && box->text() == shown.toString() ? own.toString() : box->text();
}

double numberBoxValue(const QLineEdit* box)
{
    return numberBoxText(box).trimmed().remove(QLatin1Char(',')).toDouble();
}

QLineEdit* newCurrencyBox(int chars, int decimals, QWidget* parent)
{
    QLineEdit* box = newNumberBox(kNumberBoxDecimals, parent);
    limitTyping(box, chars, decimals);
    showNumberFormatted(box, QStringLiteral("￥,0.00;-￥,0.00"), numberBoxLength(kNumberBoxDecimals));
    return box;
}

int numberBoxTypedLength(const QLineEdit* box)
{
    const QVariant v = box->property(kTypedLengthProperty);
    return v.isValid() ? v.toInt() : -1;
}

} // namespace kav
