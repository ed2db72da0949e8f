#pragma once

#include "purchase/forms/purchase_doc_form.h"

#include <memory>

class QCheckBox;
class QComboBox;

namespace kav {

class DocPickerDialog;
class OrderQueryTab;

// "采购订单": the purchase order window on the document frame. Beside the
// purchase windows' supplier and amounts: the source number below the
// lines, and a query tab of orders and their lines (received and open
// quantities) with the warehouse, the void flag and its menu item.
class TF_Cgd : public PurchaseDocForm {
    Q_OBJECT
public:
    TF_Cgd(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgd() override;

    // Query tab.
    QComboBox* comCk3 = nullptr; // "收货仓库："
    QCheckBox* chkZf = nullptr; // "显示作废单据"

    void FormActivate() override;
    // "单据作废(&Z)" / "取消作废(&Z)" of the focused approved order.
    void voidClick();

    // What the picker and the line editor opened through the form registry
    // read: the target of the context in djContext, and the line of openMode.
    PickerTarget currentPickerTarget() const;
    LineEditorTarget currentEditorTarget() const;
    bool editLine(const LineEditorTarget& target) { return openLineEditor(target); }

protected:
    void buildEntryBottom(QGridLayout* grid) override;
    void applyKindRights() override;
    QueryFilter queryFilter() const override;
    void docViewMenu(QMenu& menu) override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    DocPickerDialog* picker() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;

private:
    void setKeyCaption();

    DocPickerDialog* picker_ = nullptr;
    std::unique_ptr<OrderQueryTab> orderTab_;
};

} // namespace kav
