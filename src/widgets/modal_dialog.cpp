#include "widgets/modal_dialog.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/label_follower.h"
#include "widgets/qt_prompt.h"
#include "widgets/screen_fit.h"
#include "widgets/search_text_validator.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {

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

void ModalDialog::refuseSearchChars(QLineEdit* edit)
{
    edit->setValidator(new SearchTextValidator(edit));
}

void ModalDialog::keepCurrentRow(DataGrid* grid)
{
    // Connected once however often it is asked for, and applied at once: a
    // window that loads its grid first and asks afterwards has its first row
    // current right away (its detail list shows that row's lines).
    const auto keep = [grid] {
        if (grid->currentRow() < 0 && grid->rowCount() > 0)
            grid->setCurrentRow(0);
    };
    if (!grid->property("kavKeepsCurrentRow").toBool()) {
        grid->setProperty("kavKeepsCurrentRow", true);
        QObject::connect(grid, &DataGrid::reloaded, grid, keep);
    }
    keep();
}

QLineEdit* ModalDialog::lineEdit(int maxLength)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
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

void ModalDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    activating_ = true;
    FormActivate();
    activating_ = false;
    captionsFollowFields(this);
    keepWithinScreen(this);
    if (closedWhileActivating_) {
        const int r = *closedWhileActivating_;
        closedWhileActivating_.reset();
        QTimer::singleShot(0, this, [this, r] { done(r); });
    }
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
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            break;
        focusNextChild();
        return;
    }
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kav
