#pragma once

#include "sales/forms/sales_doc_form.h"

#include <memory>

class QCheckBox;
class QComboBox;

namespace kav {

class OrderQueryTab;

// "销售订单": the sales order window on the trade document window: the
// customer, the amounts with the settlement and the account, the source
// number, and a query tab of approved orders and their lines (sold and open
// quantities) with the warehouse, the void flag and its menu item. No gifts,
// kits, serial numbers, fees, invoice, whole-bill discount or list prints.
class TF_Spdd : public SalesDocForm {
    Q_OBJECT
public:
    TF_Spdd(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spdd() override;

    QComboBox* comCk3 = nullptr; // "收货仓库："
    QCheckBox* chkZf = nullptr; // "显示作废单据"

    void FormActivate() override;
    void voidClick();

protected:
    double payableAmount() const override;
    bool paidFollowsPayable() const override;
    void fillKindLists() override;
    void applyKindRights() override;
    QueryFilter queryFilter() const override;
    void docViewMenu(QMenu& menu) override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    void configurePicker(DocPickerDialog* picker) override;
    bool hasKitMaterials() const override { return false; }
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;

private:
    std::unique_ptr<OrderQueryTab> orderTab_;
};

} // namespace kav
