#pragma once

#include "posting/documents/handler_picker.h"
#include "widgets/modal_dialog.h"

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "选择经办人": picks the handler of a document. The opener sets callerForm;
// OK refills the opener's handler combo (its child named "comUser") with the
// staff of its kind and selects the chosen person.
class TF_User2 : public ModalDialog {
    Q_OBJECT
public:
    TF_User2(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    void btnOKClick();
    void btnAddClick();
    void btnModiClick();
    void searchChanged();
    // The name chosen by the last OK (empty before).
    const QString& chosenName() const { return chosen_; }

    QLineEdit* tKey;
    DataGrid* grid;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;

private:
    HandlerPicker picker_;
    QString chosen_;
};

} // namespace kav
