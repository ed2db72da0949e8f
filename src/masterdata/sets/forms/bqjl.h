/*
 * Declares a modal notepad window that pairs a text editor with font, colour and search controls
 * and keeps a Notepad behind them.
 */
#pragma once

#include "masterdata/sets/notepad.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace kav {

// "便签记录": the shared notepad.
class TF_Bqjl : public ModalDialog {
    Q_OBJECT
public:
    TF_Bqjl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTextEdit* bqNote = nullptr;
    QPushButton* btnClock = nullptr;
    QFontComboBox* fontName = nullptr;
    QSpinBox* fontSize = nullptr;
    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnUnderline = nullptr;
    QComboBox* fontColor = nullptr;
    QLineEdit* tword = nullptr;
    QPushButton* btnFind = nullptr;

    void btnClockClick();
    void btnFindClick();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

protected:
    void FormActivate() override;
    // The key that the base class treats as "save" starts the search in this window.
    void saveKey() override { btnFindClick(); }
    // In Qt both accept() and reject() end in done(), so this override sees either way of closing.
    void done(int r) override;

private:
    Notepad logic_;
    bool loaded_ = false;
};

} // namespace kav
