#pragma once

#include "docui/date_change_dialog.h"

#include <memory>

namespace kav {

// "修改开单日期" of a pending transfer, loss, overflow or stocktake. The opener
// clears dlgFlag, puts the document's number, date and note into gldjh,
// dateCg and tnote (setDocument), shows the dialog and, when dlgFlag is "1"
// afterwards, applies number, day and note with moveStockDocument.
class TF_ModiDate : public DateChangeDialog {
    Q_OBJECT
public:
    TF_ModiDate(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~TF_ModiDate() override;

    // `date` begins with yyyy-MM-dd (a stored date-time is fine).
    void setDocument(const QString& number, const QString& date, const QString& note);
    void btnSaveClick() override;

    QString number() const;
    QString note() const;

protected:
    void FormActivate() override;
    DocumentDateStep* dateStep() override { return step_.get(); }

private:
    std::unique_ptr<DocumentDateStep> step_;
};

} // namespace kav
