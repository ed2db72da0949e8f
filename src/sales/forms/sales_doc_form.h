#pragma once

#include "docui/trade_doc_form.h"
#include "sales/forms/sales_columns.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class DataGrid;
class PartyPanel;

// The customer documents (sales bill, sales return) on the trade document
// window: the customer box and list under their sales names, the salesmen of
// the customer, the invoice, the default customer, the grids by the kind's
// line prefix and the line editor as sales show it.
class SalesDocForm : public TradeDocForm {
    Q_OBJECT
public:
    // The trade window's options with the customer, its change dialog, the
    // sale-price right and the sales date change; a kind's window sets the rest.
    static Options salesOptions();

    SalesDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~SalesDocForm() override;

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

    void showCustomerPanel(const QString& filter) { showPartyPanel(filter); }
    void chooseCustomer() { chooseParty(); }
    void btnKhModiClick() { modifyPartyClick(); }

protected:
    // After buildFrame(): the customer panel and its sales names.
    void buildCustomerPanel();
    // The grids' rules; a kind adds its own (fees, orders...).
    virtual SalesColumnRules columnRules() const;
    // Salesmen bound to customers: the customer's own first.
    void fillHandlers();

    void partyChosen() override { fillHandlers(); }
    // The amount received or paid back follows the amount due unless cs_xsje says otherwise.
    bool paidFollowsPayable() const override;
    void buildBottomExtras(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
};

} // namespace kav
