#include "widgets/number_box.h"

#include "core/number_format.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace kav {

namespace {

const char* const kDecimalsProperty = "kavNumberDecimals";

int decimalsOf(const QString& text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size()) - dot - 1;
}

// The integer digits of a typed figure: its sign, currency sign and
// thousands separators are none.
int integerDigitsOf(const QString& text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            break;
        n += c.isDigit() ? 1 : 0;
    }
    return n;
}

// The text a key press puts into a line edit, as the line edit itself takes
// it: a paste puts the clipboard's text; Ctrl or Ctrl+Shift with a key is a
// command (select all, copy, undo), which types nothing whatever text the
// key carries. Judged as typed, Ctrl+A over a filled-in "0.00" at two
// decimals was refused as a third decimal "a", so the operator's selection
// never came and the repair fee typed over it was refused too.
QString typedBy(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste))
        return QGuiApplication::clipboard()->text();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return QString();
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint() ? text : QString();
}

// The box's text as typed or filled in, kept while it shows another form.
const char* const kOwnTextProperty = "kavOwnText";
// The other form the box shows for it; none while the box shows the text
// itself.
const char* const kShownFormProperty = "kavShownForm";
// The display pattern of such a box.
const char* const kShownPatternProperty = "kavShownPattern";
// The characters the operator may type into such a box.
const char* const kTypedLengthProperty = "kavTypedLength";
// The decimals the operator may type into such a box; -1 any.
const char* const kTypedDecimalsProperty = "kavTypedDecimals";

// Refuses a keystroke or paste that would make the text longer than `chars_`
// or give it more than `decimals_` decimals, unless the text already was so
// (a value the program filled in): the operator can always shorten it. A
// filter on the typed keys, not a validator, so that a value the program
// sets is never judged. Made without limits, it takes the decimals from the
// box as showNumberFormatted last set them.
class TypedLimit : public QObject {
public:
    TypedLimit(QLineEdit* box, int chars, int decimals)
        : QObject(box)
        , chars_(chars)
        , decimals_(decimals)
    {
        box->installEventFilter(this);
    }
    explicit TypedLimit(QLineEdit* box)
        : TypedLimit(box, std::numeric_limits<int>::max(), -1)
    {
        fromBox_ = true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = typedBy(key);
        if (typed.isEmpty())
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
        const int decimals = fromBox_ ? typedDecimals(box) : decimals_;
        // A figure above what an amount, price or quantity column holds (20
        // integer digits) is refused as it is typed: the box's length, which
        // counts the separators it may show, took 34 digits.
        if (takesFigure(box, decimals) && integerDigitsOf(next) > kNumberIntegerDigits
            && integerDigitsOf(next) > integerDigitsOf(before))
            return true;
        return decimals >= 0 && decimalsOf(next) > decimals && decimalsOf(next) > decimalsOf(before);
    }

private:
    // Does the box take a figure (not a text whose typing is limited)?
    bool takesFigure(const QLineEdit* box, int decimals) const
    {
        return fromBox_ || decimals >= 0 || qobject_cast<const QDoubleValidator*>(box->validator())
            || qobject_cast<const QIntValidator*>(box->validator());
    }

    // The decimals showNumberFormatted last set, else those the box was made
    // with: a box of an amount column made with the set's amount decimals
    // took a third decimal that its column then stored (a collection of
    // 12.345 at two decimals).
    static int typedDecimals(const QLineEdit* box)
    {
        const QVariant own = box->property(kTypedDecimalsProperty);
        if (own.isValid() && own.toInt() >= 0)
            return own.toInt();
        const QVariant made = box->property(kDecimalsProperty);
        return made.isValid() ? made.toInt() : -1;
    }

    int chars_;
    int decimals_;
    bool fromBox_ = false;
};

// The one limit of a box that follows its own decimals, made once.
const char* const kBoxLimitProperty = "kavBoxLimit";

void limitByBox(QLineEdit* box)
{
    if (box->property(kBoxLimitProperty).toBool())
        return;
    box->setProperty(kBoxLimitProperty, true);
    new TypedLimit(box);
}

// The same limit for a spin box, whose keys reach it before its line edit;
// the prefix and suffix it shows are not typed and do not count.
class SpinTypedLimit : public QObject {
public:
    SpinTypedLimit(QAbstractSpinBox* box, int chars)
        : QObject(box)
        , box_(box)
        , edit_(box->findChild<QLineEdit*>())
        , chars_(chars)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !edit_)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        const QString typed = typedBy(key);
        if (typed.isEmpty())
            return false;
        const QString before = edit_->text();
        QString next = before;
        int at = edit_->cursorPosition();
        if (edit_->hasSelectedText()) {
            at = edit_->selectionStart();
            next.remove(at, edit_->selectedText().size());
        }
        next.insert(at, typed);
        const int shown = typedLength(next);
        return shown > chars_ && shown > typedLength(before);
    }

private:
    int typedLength(const QString& text) const
    {
        qsizetype n = text.size();
        if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box_)) {
            if (text.startsWith(d->prefix()))
                n -= d->prefix().size();
            if (text.endsWith(d->suffix()))
                n -= d->suffix().size();
        } else if (const auto* i = qobject_cast<const QSpinBox*>(box_)) {
            if (text.startsWith(i->prefix()))
                n -= i->prefix().size();
            if (text.endsWith(i->suffix()))
                n -= i->suffix().size();
        }
        return int(n);
    }

    QAbstractSpinBox* box_;
    QLineEdit* edit_;
    int chars_;
};

// Refuses typed text longer than the box's typed length as
// showNumberFormatted last set it: a window kept between showings follows
// the set's decimals of the moment (kept at its first showing's, an amount
// box took 13 characters after the decimals went from 0 to 8). What is
// shorter is the inner validator's (when there is one) to judge.
class TypedLength : public QValidator {
public:
    TypedLength(QLineEdit* box, const QValidator* inner)
        : QValidator(box)
        , box_(box)
        , inner_(inner)
    { }
    State validate(QString& input, int& pos) const override
    {
        const int max = box_->property(kTypedLengthProperty).toInt();
        if (max >= 0 && input.size() > max)
            return Invalid;
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

private:
    const QLineEdit* box_;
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
        const double v = numberOf(text, &number);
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
    limitByBox(box);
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

void limitTyping(QAbstractSpinBox* box, int chars)
{
    new SpinTypedLimit(box, chars);
}

int numberBoxDecimals(const QLineEdit* box)
{
    const QVariant v = box->property(kDecimalsProperty);
    return v.isValid() ? v.toInt() : -1;
}

void showNumberFormatted(QLineEdit* box, const QString& pattern, int maxTyped, int typedDecimals)
{
    const bool first = !box->property(kShownPatternProperty).isValid();
    box->setProperty(kShownPatternProperty, pattern);
    box->setProperty(kTypedLengthProperty, maxTyped);
    box->setProperty(kTypedDecimalsProperty, typedDecimals);
    if (!first) {
        // The pattern may have changed with the set's decimals: shown anew.
        if (!box->hasFocus())
            box->setText(numberBoxText(box));
        return;
    }
    // The shown form may be longer than what is typed: the length is the
    // validator's to keep, not the box's, which would cut what is shown.
    box->setMaxLength(32767);
    box->setValidator(new TypedLength(box, box->validator()));
    limitByBox(box);
    new FormattedShow(box);
}

void showEditFormat(QLineEdit* box, const DisplayFormat& format, int maxTyped)
{
    showNumberFormatted(box, format.displayFormat.value_or(QString()),
        maxTyped >= 0 ? maxTyped : format.maxLength.value_or(-1), format.decimalPlaces.value_or(-1));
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

double numberOf(const QString& text, bool* ok)
{
    return text.trimmed().remove(QLatin1Char(',')).toDouble(ok);
}

double numberBoxValue(const QLineEdit* box)
{
    return numberOf(numberBoxText(box));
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
