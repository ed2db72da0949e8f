#include "widgets/modal_dialog.h"

#include "core/session.h"
#include "widgets/qt_prompt.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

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
    setAttribute(Qt::WA_DeleteOnClose, false);
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::showEvent(QShowEvent* e)
{
    QFont f = font();
    f.setPointSize(session_.settings.formFontSize);
    setFont(f);
    QDialog::showEvent(e);
    FormActivate();
}

void ModalDialog::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F5) {
        saveKey();
        return;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && functionKey(key))
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        QWidget* w = focusWidget();
        // Buttons act on Enter; multi-line texts take it as a line break.
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

QLabel* ModalDialog::label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QPushButton* ModalDialog::button(const QString& text, std::function<void()> onClick)
{
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

} // namespace kav
