#pragma once

#include "purchase/forms/purchase_doc_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

// "采购进货": the purchase receipt window on the document frame. Beside the
// frame's tabs it has the supplier panel, the amounts paid and payable with
// settlement, account, invoice, freight and packing fee, and the
// whole-document return and requisition of the query tab.
class TF_Cgjh : public PurchaseDocForm {
    Q_OBJECT
public:
    TF_Cgjh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgjh() override;

    // Header and amounts beside the shared purchase ones.
    QComboBox* comJsfs = nullptr;
    QLineEdit* tyf = nullptr;
    QLineEdit* tbzf = nullptr;
    QCheckBox* chkYf = nullptr;
    QLabel* lyf = nullptr;
    QLabel* lbzf = nullptr;
    // Query tab.
    QPushButton* btn_Zdth = nullptr;
    QPushButton* btn_Zdly = nullptr;

    void updateBottomJe() override;
    void btn_ZdthClick();
    void btn_ZdlyClick();

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> lineColumns(bool pending) const override;
    PurchaseColumnRules columnRules() const override;
    bool openLineEditor(const LineEditorTarget& target) override;
    bool chooseTemplate() override;
    bool hasKitMaterials() const override { return true; }
    QString kitPickerMode() const override { return QStringLiteral("spxs"); }
    QString kitRemark(const QString& productName, const QString& kits) const override;

private:
    void handOver(QString& slot, const QString& onlyDocView);
};

} // namespace kav
