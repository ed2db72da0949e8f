#pragma once

#include "purchase/cgjh_import_dd.h"
#include "purchase/forms/purchase_doc_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

class DocPickerDialog;
struct PurchaseColumnRules;

// "采购进货": the purchase receipt window on the document frame. Beside the
// purchase windows' supplier and amounts it has invoice, freight and packing
// fee, kit materials, the import of purchase-order lines, and the
// whole-document return and requisition of the query tab.
class TF_Cgjh : public PurchaseDocForm {
    Q_OBJECT
public:
    TF_Cgjh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgjh() override;

    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    QLineEdit* tyf = nullptr;
    QLineEdit* tbzf = nullptr;
    QCheckBox* chkYf = nullptr;
    QLabel* lfpno = nullptr;
    QLabel* lyf = nullptr;
    QLabel* lbzf = nullptr;
    QPushButton* btnImportDD = nullptr; // "导入订单"
    // Query tab.
    QPushButton* btn_Zdth = nullptr;
    QPushButton* btn_Zdly = nullptr;

    void btn_ZdthClick();
    void btn_ZdlyClick();
    void btnImportDDClick();
    // What the order import leaves on the receipt: the number the lines are
    // under and the order's header data (`whole`: also the source number,
    // invoice and fees of a whole-order import).
    void takeOrderHeader(const QString& number, const OrderImport::OrderHeader& order, bool whole) override;

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    bool openLineEditor(const LineEditorTarget& target) override;
    bool hasKitMaterials() const override { return true; }
    QString kitRemark(const QString& productName, const QString& kits) const override;

private:
    void handOver(QString& slot, const QString& onlyDocView);
    PurchaseColumnRules columnRules() const;
};

} // namespace kav
