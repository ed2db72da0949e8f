#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace kav {

class Prompt;
class Session;

// What the small modal dialogs share: the session, the prompt their messages
// go through (the opener's, so a test can script a chain of dialogs, or
// message boxes of their own), the font size of the settings, and the keys:
// Esc closes, F5 saves, Enter moves to the next control.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~ModalDialog() override;

    Session& session() { return session_; }
    Prompt& prompt() { return *prompt_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Each time the dialog shows.
    virtual void FormActivate() { }
    // F5.
    virtual void saveKey() { }
    // Other function keys (F8, F9, ...): true when handled.
    virtual bool functionKey(int /*key*/) { return false; }

    static QLabel* label(const QString& text, QWidget* parent = nullptr);
    // A push button that does not act on Enter (Enter moves on).
    QPushButton* button(const QString& text, std::function<void()> onClick);

    Session& session_;
    Prompt* prompt_;

private:
    std::unique_ptr<Prompt> ownPrompt_;
};

} // namespace kav
