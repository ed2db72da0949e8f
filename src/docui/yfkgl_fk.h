#pragma once

#include "posting/documents/doc_payment.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace kav {

// "单据付款" of a purchase receipt or return (registered as TF_Yfkgl_Fk) and
// "单据收款" of a sales bill or return (TF_Yskgl_Sk): one dialog, the kind is
// the number's prefix. The opener puts the document number into
// session.dlg.seleSn and clears dlgResultText; after a save dlgResultText
// holds the amount as text and the dialog is accepted, and the opener reloads
// its list. Whether the document is approved and owes anything is the
// opener's check.
class TF_Yfkgl_Fk : public ModalDialog {
    Q_OBJECT
public:
    TF_Yfkgl_Fk(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Yfkgl_Fk() override;

    void btnSaveClick();
    DocPayment& logic() const { return *logic_; }

    QLabel* ldjh = nullptr;
    QLabel* lparty = nullptr;
    QLabel* lbalance = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QLineEdit* thkje = nullptr;
    QLineEdit* tje = nullptr; // the payment
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr;
    QDateEdit* dateFk = nullptr;
    QLineEdit* tnote = nullptr;

protected:
    void FormActivate() override;
    void saveKey() override { btnSaveClick(); }

private:
    std::unique_ptr<DocPayment> logic_;
};

} // namespace kav
