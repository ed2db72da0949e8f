#pragma once

#include "sales/forms/sales_doc_form.h"

namespace kav {

// "销售订单": the sales order window, an order window (Options::order) of
// the customer documents: the customer, the amounts with the settlement and
// the account, the source number, and the order query tab with the sold and
// open quantities. No gifts, kits, serial numbers, fees, invoice,
// whole-bill discount or list prints.
class TF_Spdd : public SalesDocForm {
    Q_OBJECT
public:
    TF_Spdd(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spdd() override;

protected:
    double payableAmount() const override;
    bool paidFollowsPayable() const override;
    void fillKindLists() override;
    void applyKindRights() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    void configurePicker(DocPickerDialog* picker) override;
    DocPickerDialog* picker() override;
    bool hasKitMaterials() const override { return false; }
    SalesColumnRules columnRules() const override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
};

} // namespace kav
