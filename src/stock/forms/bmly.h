#pragma once

#include "stock/forms/ly_doc_form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// "部门领用": goods a department draws from a warehouse, on the department
// document window: picker, line editor, barcode entry, kit materials and
// the Excel import on the entry tab; the whole issue of a purchase receipt
// handed over by the receipt window (slot zdlyRequested); the pending tab;
// the query tab and the combined query of every approved line (综合查询).
class TF_Bmly : public LyDocForm {
    Q_OBJECT
public:
    TF_Bmly(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Bmly() override;

    QPushButton* btnImport = nullptr; // "导入商品"
    // 综合查询: the selected line's document and the print of the list.
    QPushButton* btn_ChaKan4 = nullptr; // "查看单据"
    QPushButton* btn_Prin4 = nullptr; // "打印"
    void btn_ChaKan4Click();
    void btn_Prin4Click();
    void FormActivate() override;
    // Issues the whole receipt `receipt` into the entry tab.
    void issueReceipt(const QString& receipt);
    void btnSearch4Click() override;

protected:
    bool openLineEditor(const LineEditorTarget& target) override;
    void kindLayout() override;
    bool hasKitMaterials() const override { return true; }
    std::vector<GridColumn> partyViewColumns() const override;
    QString kitRemark(const QString& productName, const QString& kits) const override;
    void configurePicker(DocPickerDialog* picker) override;

private:
    void buildCombinedTab();
    // The shared line editor as a requisition line's: cost price, quantity,
    // unit, note and the serial numbers in stock.
    void configureLineEditor(DocLineEditorDialog& d) const;
};

} // namespace kav
