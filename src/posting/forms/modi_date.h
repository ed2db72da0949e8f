#pragma once

#include "posting/date_change.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace kav {

// "修改开单日期" of a pending transfer, loss, overflow or stocktake. The opener
// clears dlgFlag, puts the document's number, date and note into gldjh,
// dateCg and tnote (setDocument), shows the dialog and, when dlgFlag is "1"
// afterwards, applies number, day and note with moveStockDocument.
class TF_ModiDate : public ModalDialog {
    Q_OBJECT
public:
    TF_ModiDate(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~TF_ModiDate() override;

    // `date` begins with yyyy-MM-dd (a stored date-time is fine).
    void setDocument(const QString& number, const QString& date, const QString& note);
    void btnSaveClick();
    void dateCgChange();

    QString number() const;
    QString day() const;
    QString note() const;

    QLabel* gldjh;
    QDateEdit* dateCg;
    QLineEdit* tnote;

protected:
    void FormActivate() override;
    void saveKey() override { btnSaveClick(); }

private:
    std::unique_ptr<DocumentDateStep> step_;
};

// The date picker of both date-change dialogs.
QDateEdit* newDocumentDateEdit(QWidget* parent);
// A change of that picker: the step proposes the number of the picked day,
// which `number` shows; a day refused by the operator puts the picker back.
void followDateChange(QDateEdit* picker, QLabel* number, DocumentDateStep& step);

} // namespace kav
