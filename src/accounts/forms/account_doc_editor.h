#pragma once

#include "core/db/shown_row.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace kav {

class AccountDocs;

// The editor of one account document: "增加应收款"/"修改应收款"
// (TF_Yskdj_Sele), the payable twin (TF_Yfkdj_Sele), and with an account and
// a rounding-off "增加收款"/"修改收款" (TF_Ysksk_Sele) and "增加付款"/"修改付款"
// (TF_Yfkfk_Sele). The list window sets openMode to "add" (the party is the one
// picked) or "modi" (the document `key`, the list's row `rowId`; 0: the
// document of that number now); after adding, openMode holds the new number.
class AccountDocEditor : public ModalDialog {
    Q_OBJECT
public:
    AccountDocEditor(Session& session, AccountDocs& logic, const QString& key, QWidget* parent = nullptr,
        Prompt* prompt = nullptr, qint64 rowId = 0);

    QLabel* gldjh = nullptr;
    QDateEdit* dateCg = nullptr;
    QLabel* lparty = nullptr;
    QLabel* lbalance = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comYhzh = nullptr; // receipts and payments
    QDoubleSpinBox* tgsj = nullptr;
    QDoubleSpinBox* tmlje = nullptr; // receipts and payments
    QLineEdit* tnote = nullptr;
    QCheckBox* chkDy = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    bool adding() const;

    AccountDocs& logic_;
    QString party_, partyName_, number_;
    qint64 rowId_ = 0;
    // The document as the editor read it; its save goes on only while it is so.
    ShownRow shown_;
};

} // namespace kav
