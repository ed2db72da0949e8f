#pragma once

#include "docui/trade_doc_form.h"
#include "sales/forms/sales_columns.h"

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
class TF_Xsth : public TradeDocForm {
    Q_OBJECT
public:
    TF_Xsth(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Xsth() override;

    // The invoice.
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    QLabel* lfpno = nullptr;
    // The customer box and list under their sales names.
    QLineEdit* tkh = nullptr;
    QToolButton* btnSeleKh = nullptr;
    PartyPanel* RzPanelKh = nullptr;
    QLineEdit* tkey = nullptr;
    DataGrid* gridKh = nullptr;
    QPushButton* btnKhModi = nullptr;
    QPushButton* btnKhOK = nullptr;
    QPushButton* btnKhExit = nullptr;

    void FormActivate() override;
    void reject() override;
    void updateBottomJe() override;
    void showCustomerPanel(const QString& filter) { showPartyPanel(filter); }
    void chooseCustomer() { chooseParty(); }
    void btnKhModiClick() { modifyPartyClick(); }
    // "整单退货(F7)": the sales-document query chooses an approved bill.
    void btnZdthClick();
    // Fills the draft from the approved sales bill `sale` (whole-document return).
    void fillFromSale(const QString& sale);

protected:
    double payableAmount() const override;
    bool paidFollowsPayable() const override;
    void partyChosen() override { fillHandlers(); }
    void buildBottomExtras(QGridLayout* grid) override;
    void configurePicker(DocPickerDialog* picker) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    bool beforePicker() override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    bool extraKey(QKeyEvent* e) override;

private:
    void fillHandlers();
    SalesColumnRules columnRules() const;
};

} // namespace kav
