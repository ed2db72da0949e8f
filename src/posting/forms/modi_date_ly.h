#pragma once

#include "posting/date_change.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace kav {

// "修改开单日期" of a pending requisition, department return, production
// receipt or production return: date, warehouse, department, handler and
// note, written by the dialog itself. After OK the document's number is
// savedNumber(); the opener refreshes its pending list and entry tab.
class TF_ModiDateLy : public ModalDialog {
    Q_OBJECT
public:
    TF_ModiDateLy(Session& session, QWidget* parent, Prompt* prompt, const QString& number);

    void btnSaveClick();
    void dateCgChange();
    const QString& savedNumber() const { return saved_; }

    QLabel* gldjh;
    QDateEdit* dateCg;
    QComboBox* comCk2;
    QComboBox* comUser;
    QComboBox* comDept;
    QLineEdit* tnote;

protected:
    void FormActivate() override;
    void saveKey() override { btnSaveClick(); }

private:
    ModiDateLy logic_;
    QString saved_;
};

} // namespace kav
