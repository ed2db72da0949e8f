#pragma once

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kav {

class Prompt;
class Session;

// What every window of the goods catalogue shares: the session, the prompt
// its messages go through (message boxes, or the one its opener passes on, so
// a test can script a whole chain of dialogs), the font size of the settings
// and the keys every dialog knows (Esc closes, Enter moves on).
class MasterForm : public QDialog {
    Q_OBJECT
public:
    MasterForm(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~MasterForm() override;

    Session& session() { return session_; }
    Prompt& prompt() { return *prompt_; }

    // Runs a dialog made by `make` modally with this window's prompt, frees
    // it and returns its result.
    template <class D, class... Args>
    int runDialog(Args&&... args)
    {
        D dlg(session_, this, prompt_, std::forward<Args>(args)...);
        return dlg.exec();
    }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Called each time the window shows (the original's activation).
    virtual void FormActivate() {}
    // F5 in dialogs that save.
    virtual void saveKey() {}

    static QLabel* label(const QString& text);
    // Buttons in a row at the right; none of them takes Enter as the default.
    static QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

    Session& session_;
    Prompt* prompt_;

private:
    std::unique_ptr<Prompt> ownPrompt_;
};

}  // namespace kav
