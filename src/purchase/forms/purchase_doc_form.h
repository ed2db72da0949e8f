#pragma once

#include "widgets/docframe.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

class DocPickerDialog;
class SupplierPanel;
struct PurchaseColumnRules;

// What the purchase windows (receipts, returns) add to the document frame:
// the supplier box with its floating supplier panel, the payable and paid
// amounts, the invoice, the cash or bank account panel beside the paid
// amount, the picker and line editor of the kind, the stock-ledger grids,
// the draft print and the date change of a pending document.
class PurchaseDocForm : public DocFrameForm {
    Q_OBJECT
public:
    struct Names {
        QString picker, pickerCaption; // "TF_Cgjh_Add", "增加商品(采购进货)"
        QString accountCaption; // "同时选择付款账户："
        bool supplierAdd = false; // the panel offers "添加(F8)"
    };

    PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions, const Names& names,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~PurchaseDocForm() override;

    QLineEdit* tghs = nullptr;
    QToolButton* btnSeleGhs = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comYhzh = nullptr;
    QFrame* accountPanel = nullptr;
    QLabel* lfpno = nullptr;
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    SupplierPanel* RzPanelGhs = nullptr;

    void showSupplierPanel(const QString& filter);

protected:
    // Row 0 of the entry header: supplier box, warehouse, date, source number.
    void buildPartyRow(QGridLayout* g, const QString& warehouseCaption, const QString& dateCaption);
    // The amount and invoice boxes, and the account panel (placed by the caller).
    void buildMoneyBoxes();
    // After buildFrame(): the supplier panel, the refused characters, the grids.
    void finishPurchaseForm();
    // Controls whose focus hides the account panel.
    void hideAccountPanelOnFocus(std::initializer_list<QWidget*> widgets);

    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    // The lines of the entry tab and of a pending document (with its number and operator).
    virtual std::vector<GridColumn> lineColumns(bool pending) const = 0;
    std::vector<GridColumn> entryColumns() const override { return lineColumns(false); }
    std::vector<GridColumn> pendingLineColumns() const override { return lineColumns(true); }
    // An amount column with its footer sum, shown when costs are visible and `shown`.
    GridColumn moneyColumn(const QString& field, const QString& caption, bool shown = true) const;
    // The ledger grids' rules; a kind sets its source-number column.
    virtual PurchaseColumnRules columnRules() const;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    DocPickerDialog* picker() override;
    ReportVariables draftVariables() const override;
    void bindSaved(Report& report, const QString& number) override;
    void openDateChange(const QString& number) override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    static QLineEdit* amountBox(QWidget* parent);

private:
    Names names_;
    DocPickerDialog* picker_ = nullptr;
    QList<QWidget*> accountHiders_;
};

} // namespace kav
