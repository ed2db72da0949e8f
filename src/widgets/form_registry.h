#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace kav {

class Prompt;
class Session;

// What a window's factory is given: the session, the window it opens over,
// and the prompt its messages go through. The prompt is the one the opener
// hands on (a test's scripted prompt); nullptr: the window shows its own
// message boxes.
struct FormContext {
    Session& session;
    QWidget* parent;
    Prompt* prompt;
    QString formName; // the name the window was opened by
};

// The module forms the main window can open, by their class name ("TF_Cgjh").
// Each module's forms library registers its windows at start-up with
// registerForm (below); a name that nobody registered is a module not yet
// provided.
class FormRegistry {
public:
    using Factory = std::function<QDialog*(const FormContext&)>;

    static FormRegistry& instance();
    void add(const QString& formName, Factory factory);
    void remove(const QString& formName);
    bool has(const QString& formName) const;
    // Every registered name, sorted.
    QStringList names() const;
    // nullptr when the form is not registered (or its factory declines the
    // opener). Without a prompt the window gets the one the parent hands on.
    QDialog* create(const QString& formName, Session& session, QWidget* parent) const;
    QDialog* create(const QString& formName, Session& session, QWidget* parent, Prompt* prompt) const;

private:
    QHash<QString, Factory> factories_;
};

// The prompt a window hands on to the windows it opens: the one it was given
// itself (by its opener or a test), nullptr when it shows its own message boxes.
Prompt* handedOnPrompt(QWidget* opener);

// Registers a window whose constructor is F(Session&, QWidget* parent, Prompt*).
template <class F> void registerForm(const QString& formName)
{
    FormRegistry::instance().add(
        formName, [](const FormContext& c) -> QDialog* { return new F(c.session, c.parent, c.prompt); });
}

// Registers a window that needs more than the context gives (its opener, a
// selection, a number from the session's slots).
inline void registerForm(const QString& formName, FormRegistry::Factory factory)
{
    FormRegistry::instance().add(formName, std::move(factory));
}

} // namespace kav
