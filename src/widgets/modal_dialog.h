#pragma once

#include "core/figure_rights.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QFont;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace kav {

class Prompt;
class Session;

// What the program's dialogs share: the session, the prompt their messages
// go through (message boxes, or the one the opener passes on, so a test can
// script a chain of dialogs), the font size of the settings, and the keys:
// F5 runs saveKey, Esc runs escapeKey (closing by default), Enter moves to the
// next control (buttons act on it, multi-line texts take it as a line break)
// unless the dialog turns that move off.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    ModalDialog(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~ModalDialog() override;

    Session& session() { return session_; }
    // How the rows of the window's lists are priced, for the rights over
    // figures (core/figure_rights.h): a document window's by its kind.
    PriceBasis priceBasis() const { return priceBasis_; }
    void setPriceBasis(PriceBasis basis) { priceBasis_ = basis; }
    Prompt& prompt() { return *prompt_; }
    // The prompt this dialog was given (by its opener or a test), which the
    // windows it opens use too; nullptr when it shows its own message boxes.
    Prompt* handedOnPrompt() const { return ownPrompt_ ? nullptr : prompt_; }

    // The characters search boxes and short codes never take:
    // ! " % & ' , = ? @ [ \ ] ^
    static void refuseSearchChars(QLineEdit* edit);
    static QLineEdit* lineEdit(int maxLength);
    // A box whose text is stored in `column` ("table.column"), holding what
    // the column holds or the window's shorter `stated` length (holdColumn).
    static QLineEdit* columnEdit(const QString& column, int stated = 0);
    static QLabel* label(const QString& text, QWidget* parent = nullptr);
    // A row of dialog buttons on the right; none is an auto-default button.
    static QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
    // The fields of a query dialog above its buttons "确定(F5)" (accepts) and
    // "退出(Esc)" (closes), made into `ok` and `exit`.
    void layOutQueryDialog(QLayout* fields, QPushButton*& ok, QPushButton*& exit);
    // A push button of this dialog running `onClick`.
    QPushButton* button(const QString& text, std::function<void()> onClick);
    // Enter moves the focus to the next control (the default); off, Enter
    // does nothing but press the push button that has the focus, as a
    // button does by itself.
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool enterMovesFocus() const { return enterMovesFocus_; }
    // The dialog sees the keys typed into `box` before the box does
    // (extraKey first), as it sees those its controls leave alone: a Del
    // that deletes a row of the dialog rather than a character of the box.
    void previewKeys(QWidget* box);

    // The dialog keeps `font` whatever font size the settings name (a window
    // shown in the application's font).
    void keepFont(const QFont& font);

    // A dialog closed by its own activation closes once its loop runs: closed
    // while it is still being shown, exec() would wait on a hidden window.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Each time the dialog shows, before its activation: what the rights and
    // the settings of the moment lay out (the font size here; a window adds
    // its grids' columns, their formats and the captions and boxes the rights
    // or settings show or hide). A window kept for the run thus shows after a
    // new login or a change of the settings what one built fresh would.
    virtual void activationLayout();
    // The operator's rights over figures, given to every list of the window
    // (core/figure_rights.h) with how the window's rows are priced; run with
    // each activation.
    void guardFigures();
    // Each time the dialog shows (the activation).
    virtual void FormActivate() { }
    // Each time the dialog becomes the active window again after a window it
    // did not open modally (another program, or a window of this program that
    // is not modal); closing a dialog or message box it opened modally is no
    // such return. Nothing by default: a window whose activation is to run
    // again on that return says so with activatedOnEveryReturn(), a window
    // with other steps for it overrides this.
    virtual void FormReactivate() { }
    // The window's activation (activationLayout, then FormActivate) runs
    // again each time the window comes back as FormReactivate describes.
    void activatedOnEveryReturn() { activatedOnReturn_ = true; }
    bool event(QEvent* e) override;
    virtual void saveKey() { }
    virtual void escapeKey() { reject(); }
    // Keys a dialog handles itself before the shared ones; true when handled.
    virtual bool extraKey(QKeyEvent*) { return false; }

    Session& session_;
    Prompt* prompt_;

private:
    // activationLayout, then FormActivate, then the captions' follow-up.
    void runActivation();

    std::unique_ptr<Prompt> ownPrompt_;
    bool activating_ = false;
    bool enterMovesFocus_ = true;
    bool fontFollowsSettings_ = true;
    bool leftForOtherWindow_ = false;
    bool activatedOnReturn_ = false;
    std::optional<int> closedWhileActivating_;
    PriceBasis priceBasis_ = PriceBasis::Mixed;
};

} // namespace kav
