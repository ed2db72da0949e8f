#pragma once

#include "widgets/docframe.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

class DocPickerDialog;
class SupplierPanel;
struct PurchaseColumnRules;

// "采购进货": the purchase receipt window on the document frame. Beside the
// frame's tabs it has the supplier panel, the amounts paid and payable with
// settlement, account, invoice, freight and packing fee, and the
// whole-document return and requisition of the query tab.
class TF_Cgjh : public DocFrameForm {
    Q_OBJECT
public:
    TF_Cgjh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgjh() override;

    // Header and amounts.
    QLineEdit* tghs = nullptr;
    QToolButton* btnSeleGhs = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QComboBox* comYhzh = nullptr;
    QFrame* accountPanel = nullptr;
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    QLineEdit* tyf = nullptr;
    QLineEdit* tbzf = nullptr;
    QCheckBox* chkYf = nullptr;
    QLabel* lfpno = nullptr;
    QLabel* lyf = nullptr;
    QLabel* lbzf = nullptr;
    // Supplier panel.
    SupplierPanel* RzPanelGhs = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr;
    DataGrid* gridGhs = nullptr;
    QPushButton* btnGhsAdd = nullptr;
    QPushButton* btnGhsModi = nullptr;
    QPushButton* btnGhsOK = nullptr;
    QPushButton* btnGhsExit = nullptr;
    // Query tab.
    QPushButton* btn_Zdth = nullptr;
    QPushButton* btn_Zdly = nullptr;

    void updateBottomJe() override;
    void showSupplierPanel(const QString& filter);
    void chooseSupplier();
    void btnGhsAddClick();
    void btnGhsModiClick();
    void btn_ZdthClick();
    void btn_ZdlyClick();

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
    DocPickerDialog* picker() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    bool chooseTemplate() override;
    void bindSaved(Report& report, const QString& number) override;
    void openDateChange(const QString& number) override;
    bool hasKitMaterials() const override { return true; }
    QString kitPickerMode() const override { return QStringLiteral("spxs"); }
    QString kitRemark(const QString& productName, const QString& kits) const override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reloadSuppliers();
    void handOver(QString& slot, const QString& onlyDocView);
    std::vector<GridColumn> lineColumns(bool pending) const;
    PurchaseColumnRules columnRules() const;

    DocPickerDialog* picker_ = nullptr;
};

} // namespace kav
