#include "widgets/modal_dialog.h"

#include "core/figure_rights.h"
#include "core/session.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/label_follower.h"
#include "widgets/qt_prompt.h"
#include "widgets/screen_fit.h"
#include "widgets/search_text_validator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace kav {

namespace {

void addLaidOut(QWidget* w, QList<QWidget*>& out);

// The widgets of a layout in the order they were laid out in: the order of
// the dialog's fields (row by row, or a column after another), which the
// order they were made in need not be.
void addLaidOut(QLayout* layout, QList<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            addLaidOut(w, out);
        else if (QLayout* inner = item->layout())
            addLaidOut(inner, out);
    }
}

void addLaidOut(QWidget* w, QList<QWidget*>& out)
{
    // Of pages, the controls of the page shown.
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        if (QWidget* page = tabs->currentWidget())
            addLaidOut(page, out);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (scroll->widget())
            addLaidOut(scroll->widget(), out);
    } else if (w->layout() && w->focusPolicy() == Qt::NoFocus) {
        addLaidOut(w->layout(), out);
    } else {
        out.append(w);
    }
}

bool takesEnterWalk(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Enter's move: to the next control of the dialog's layout, from the last
// back to the first. False when the focus is on a control outside the
// layout (a panel floating over it).
bool focusNextControl(QDialog* dialog)
{
    QList<QWidget*> order;
    if (dialog->layout())
        addLaidOut(dialog->layout(), order);
    QWidget* at = dialog->focusWidget();
    qsizetype from = -1;
    // The box inside a combo or a number box stands for its control.
    for (QWidget* w = at; w && w != dialog && from < 0; w = w->parentWidget())
        from = order.indexOf(w);
    if (from < 0)
        return false;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget* next = order.at((from + i) % order.size());
        if (takesEnterWalk(next)) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace

ModalDialog::ModalDialog(Session& session, QWidget* parent, Prompt* prompt)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
{
    if (!prompt_) {
        ownPrompt_ = std::make_unique<QtPrompt>(this);
        prompt_ = ownPrompt_.get();
    }
    QFont f = font();
    f.setPointSize(session.settings.formFontSize);
    setFont(f);
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::activationLayout()
{
    // The font size of the settings applies when a form is made and each time
    // it is activated.
    if (!fontFollowsSettings_ || font().pointSize() == session_.settings.formFontSize)
        return;
    QFont f = font();
    f.setPointSize(session_.settings.formFontSize);
    setFont(f);
}

void ModalDialog::keepFont(const QFont& font)
{
    fontFollowsSettings_ = false;
    setFont(font);
}

void ModalDialog::refuseSearchChars(QLineEdit* edit)
{
    edit->setValidator(new SearchTextValidator(edit));
}

QLineEdit* ModalDialog::lineEdit(int maxLength)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit* ModalDialog::columnEdit(const QString& column, int stated)
{
    auto* e = new QLineEdit;
    holdColumn(e, { column }, stated);
    return e;
}

QLabel* ModalDialog::label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QHBoxLayout* ModalDialog::buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

void ModalDialog::layOutQueryDialog(QLayout* fields, QPushButton*& ok, QPushButton*& exit)
{
    ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* ModalDialog::button(const QString& text, std::function<void()> onClick)
{
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

void ModalDialog::previewKeys(QWidget* box)
{
    box->setProperty("kavKeysPreviewed", true);
    box->installEventFilter(this);
}

bool ModalDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o->property("kavKeysPreviewed").toBool()
        && extraKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

void ModalDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    activating_ = true;
    runActivation();
    activating_ = false;
    keepWithinScreen(this);
    if (closedWhileActivating_) {
        const int r = *closedWhileActivating_;
        closedWhileActivating_.reset();
        QTimer::singleShot(0, this, [this, r] { done(r); });
    }
}

void ModalDialog::runActivation()
{
    activationLayout();
    guardFigures();
    FormActivate();
    guardFigures();
    captionsFollowFields(this);
}

void ModalDialog::guardFigures()
{
    // Every list of the window, shown or on a page not yet shown, holds back
    // the figures the operator may not see (its export and prints follow it).
    // A dialog kept as a child of this one guards its own lists.
    const FigureRights rights = figureRights(session_);
    for (DataGrid* g : findChildren<DataGrid*>()) {
        QWidget* w = g->parentWidget();
        while (w && !qobject_cast<ModalDialog*>(w))
            w = w->parentWidget();
        if (w == this)
            g->setFigureRights(rights, priceBasis_);
    }
}

bool ModalDialog::event(QEvent* e)
{
    // A modal dialog on top of this one was opened from it (it became modal
    // while this one was the active window): its closing is no return.
    if (e->type() == QEvent::WindowDeactivate && isVisible()) {
        const QWidget* modal = QApplication::activeModalWidget();
        leftForOtherWindow_ = modal == nullptr || modal == this;
    }
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && std::exchange(leftForOtherWindow_, false) && isVisible()) {
        if (activatedOnReturn_)
            runActivation();
        FormReactivate();
    }
    return handled;
}

void ModalDialog::done(int r)
{
    if (activating_) {
        closedWhileActivating_ = r;
        return;
    }
    QDialog::done(r);
}

void ModalDialog::keyPressEvent(QKeyEvent* e)
{
    if (extraKey(e))
        return;
    switch (e->key()) {
    case Qt::Key_F5:
        saveKey();
        return;
    case Qt::Key_Escape:
        escapeKey();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* w = focusWidget();
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            break;
        // The button walked to is pressed, as a click would; only the one
        // that has the focus, which is the one the key came to.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->hasFocus() && b->isEnabled())
                b->click();
            return;
        }
        if (!enterMovesFocus_)
            return;
        if (!focusNextControl(this))
            focusNextChild();
        return;
    }
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kav
