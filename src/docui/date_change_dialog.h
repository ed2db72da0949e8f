#pragma once

#include "posting/approval/date_change.h"
#include "widgets/modal_dialog.h"

class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace kav {

// What both "修改开单日期" dialogs share: the number label gldjh, the date
// picker dateCg whose every change proposes the number of the picked day
// (asking first about a day after today), the note tnote, and "保存(F5)" and
// "退出(Esc)". A dialog adds its own rows before the note.
class DateChangeDialog : public ModalDialog {
    Q_OBJECT
public:
    DateChangeDialog(Session& session, QWidget* parent, Prompt* prompt);

    virtual void btnSaveClick() = 0;
    void dateCgChange();
    QString day() const;

    QLabel* gldjh;
    QDateEdit* dateCg;
    QLineEdit* tnote;

protected:
    void saveKey() override { btnSaveClick(); }
    // The step behind the picker; null while there is none.
    virtual DocumentDateStep* dateStep() = 0;
    // Rows between the date and the note.
    QFormLayout* form() const { return form_; }
    // The captions of the number and note rows, where a dialog names them otherwise.
    void setCaptions(const QString& numberCaption, const QString& noteCaption);
    // Puts the picker on a stored date (yyyy-MM-dd...) without proposing a number.
    void showDate(const QString& date);

private:
    QFormLayout* form_;
    QFormLayout* noteForm_;
};

} // namespace kav
