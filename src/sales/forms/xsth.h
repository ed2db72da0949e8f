#pragma once

#include "sales/forms/sales_doc_form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

class DocPickerDialog;
class PartyPanel;

// "销售退货": the sales return window on the trade document window: the
// customer, the amounts due and paid back with the payment account, the
// invoice, and the whole-document return of an approved sales bill (F7, or
// handed over by the sales bill window in zdthRequested).
class TF_Xsth : public SalesDocForm {
    Q_OBJECT
public:
    TF_Xsth(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Xsth() override;

    void FormActivate() override;
    void reject() override;
    void updateBottomJe() override;
    // "整单退货(F7)": the sales-document query chooses an approved bill.
    void btnZdthClick();
    // Fills the draft from the approved sales bill `sale` (whole-document return).
    // The invoice number and amount are taken too when `invoice` is set (the
    // bill chosen with F7); a bill handed over at activation leaves them as a
    // new draft has them.
    void fillFromSale(const QString& sale, bool invoice);

protected:
    double payableAmount() const override;
    void configurePicker(DocPickerDialog* picker) override;
    bool beforePicker() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    bool extraKey(QKeyEvent* e) override;

    SalesColumnRules columnRules() const override;
    // The query tab's lists as the return window has them: no retail price
    // under its documents and summary lines, the rows under a summary line by
    // customer, number and date.
    std::vector<GridColumn> docViewColumns() const override;
    // The draft's lines, read-only: the picker, the line editor and deletion
    // change them.
    std::vector<GridColumn> entryColumns() const override;
    // The pending return's lines, read-only, in the window's order.
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;

private:
    // The header row of the bill in zdthRequested as read when its lines were copied.
    qint64 saleId_ = 0;
};

} // namespace kav
