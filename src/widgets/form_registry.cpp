/*
 * Keeps a table from form names to factory functions and creates a window by looking its name up
 * there, passing on the parent window's prompt when the caller names none.
 */
#include "widgets/form_registry.h"

#include "widgets/modal_dialog.h"

#include <QDialog>

namespace kav {

FormRegistry& FormRegistry::instance()
{
    // Built on the first call, so a registration made during static initialisation finds the table
    // ready.
    static FormRegistry reg;
    return reg;
}

void FormRegistry::add(const QString& formName, Factory factory)
{
    // A second factory under the same name replaces the first.
    factories_.insert(formName, std::move(factory));
}

void FormRegistry::remove(const QString& formName)
{
    factories_.remove(formName);
}

bool FormRegistry::has(const QString& formName) const
{
    return factories_.contains(formName);
}

QStringList FormRegistry::names() const
{
    QStringList out = factories_.keys();
    out.sort();
    return out;
}

QDialog* FormRegistry::create(const QString& formName, Session& session, QWidget* parent) const
{
    return create(formName, session, parent, handedOnPrompt(parent));
}

QDialog* FormRegistry::create(const QString& formName, Session& session, QWidget* parent, Prompt* prompt) const
{
    const auto it = factories_.constFind(formName);
    return it == factories_.constEnd() ? nullptr : it.value()(FormContext { session, parent, prompt, formName });
}

Prompt* handedOnPrompt(QWidget* opener)
{
    // The cast gives nullptr both for a null opener and for a widget that is no ModalDialog.
    auto* dialog = qobject_cast<ModalDialog*>(opener);
    return dialog ? dialog->handedOnPrompt() : nullptr;
}

} // namespace kav
