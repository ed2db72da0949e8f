#pragma once

#include "docui/date_change_dialog.h"

class QComboBox;

namespace kav {

// "修改开单日期" of a pending requisition, department return, production
// receipt or production return: date, warehouse, department, handler and
// note, written by the dialog itself. After OK the document's number is
// savedNumber(); the opener refreshes its pending list and entry tab.
class TF_ModiDateLy : public DateChangeDialog {
    Q_OBJECT
public:
    TF_ModiDateLy(Session& session, QWidget* parent, Prompt* prompt, const QString& number);

    void btnSaveClick() override;
    const QString& savedNumber() const { return saved_; }

    QComboBox* comCk2;
    QComboBox* comUser;
    QComboBox* comDept;

protected:
    void FormActivate() override;
    DocumentDateStep* dateStep() override { return &logic_.dateStep(); }

private:
    ModiDateLy logic_;
    QString saved_;
};

} // namespace kav
