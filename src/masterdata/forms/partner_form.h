#pragma once

#include <QDialog>

#include <initializer_list>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kav {
class DataGrid;
}

namespace kav {

class Prompt;
class Session;

// What the partner windows share: the session, the prompt their messages go
// through (message boxes, or the one the opener passes on, so a test can
// script a chain of dialogs), the font size of the settings, and the keys:
// F5 runs saveKey, Esc runs escapeKey (closing by default), Enter moves on.
class PartnerForm : public QDialog {
    Q_OBJECT
public:
    PartnerForm(Session& session, QWidget* parent, Prompt* prompt);
    ~PartnerForm() override;

    Session& session() { return session_; }
    Prompt& prompt() { return *prompt_; }

    // The characters the search and short-code boxes never take:
    // ! " % & ' , = ? @ [ \ ] ^
    static void refuseSearchChars(QLineEdit* edit);
    // Keeps a current row on a grid that has rows, so that the commands on
    // "the current party" act on the first row after a search or reload.
    static void keepCurrentRow(DataGrid* grid);
    static QLineEdit* lineEdit(int maxLength);
    // A row of dialog buttons on the right; none is an auto-default button.
    static QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Each time the window shows (the activation).
    virtual void FormActivate() { }
    virtual void saveKey() { }
    virtual void escapeKey() { reject(); }
    // Keys a window handles itself before the shared ones; true when handled.
    virtual bool extraKey(QKeyEvent*) { return false; }

    Session& session_;
    Prompt* prompt_;

private:
    std::unique_ptr<Prompt> ownPrompt_;
};

} // namespace kav
