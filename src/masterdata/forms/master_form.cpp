/*
 * Base dialog that settles on a prompt when constructed, then on each show applies the settings'
 * font size before running the activation hook. Key presses are filtered here before QDialog sees
 * them.
 */
#include "masterdata/forms/master_form.h"

#include "core/session.h"
#include "widgets/qt_prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kav {

MasterForm::MasterForm(Session& session, QWidget* parent, Prompt* prompt)
    : QDialog(parent), session_(session), prompt_(prompt)
{
    if (!prompt_) {
        // Owned only when the opener passed none; a passed prompt must outlive the dialog.
        ownPrompt_ = std::make_unique<QtPrompt>(this);
        prompt_ = ownPrompt_.get();
    }
}

// Defined here because the header only forward-declares Prompt, and unique_ptr needs the complete
// type to delete it.
MasterForm::~MasterForm() = default;

void MasterForm::showEvent(QShowEvent* e)
{
    QFont f = font();
    f.setPointSize(session_.settings.formFontSize);
    setFont(f);
    QDialog::showEvent(e);
    FormActivate();
}

void MasterForm::keyPressEvent(QKeyEvent* e)
{
    // F5 with Shift, Ctrl or Alt is not a save and falls through.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        saveKey();
        return;
    }
    // Enter moves to the next control, as the dialogs always did; buttons
    // still take it as a click.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

QHBoxLayout* MasterForm::buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

QLabel* MasterForm::label(const QString& text)
{
    return new QLabel(text);
}

}  // namespace kav
