#pragma once

#include "purchase/forms/purchase_doc_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class DocPickerDialog;
struct PurchaseColumnRules;

// "采购退货": the purchase return window on the document frame. Goods go back
// to a supplier out of a warehouse, one by one through the picker and the
// line editor or as a copy of a whole approved receipt ("整单退货", or handed
// over by the receipt window through the slot zdthRequested).
class TF_Cgth : public PurchaseDocForm {
    Q_OBJECT
public:
    TF_Cgth(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgth() override;

    QPushButton* btnZdth = nullptr; // "整单退货"
    QLabel* lfpno = nullptr;
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;

    void updateBottomJe() override;
    void btnZdthClick();
    // Fills the entry tab with a copy of approved receipt `receipt`; false
    // when it cannot be returned whole (the refusal has been shown).
    // `serials`: the receipt was handed over by the receipt window at the
    // activation: its serial numbers come along and the date box keeps its
    // date; a receipt chosen by "整单退货" here comes without them, dated
    // today.
    bool buildWholeReturn(const QString& receipt, bool serials);
    // The receipt the draft was copied from ("" for a return entered by hand).
    QString sourceReceipt() const { return zdthDjh_; }

protected:
    double payableAmount() const override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void activateEntry() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    // The draft's print: the supplier as the supplier list has it, and no
    // receipt-only variables.
    ReportVariables draftVariables() const override;
    void applyKindRights() override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    bool openLineEditor(const LineEditorTarget& target) override;
    bool hasBarcodePanel() const override { return false; }
    bool beforeWarehouseCheck() override;
    void configurePicker(DocPickerDialog* picker) override;

private:
    std::vector<GridColumn> lineColumns(bool pending) const;
    PurchaseColumnRules columnRules() const;
    void setPartyEditable(bool on);

    QString zdthDjh_;
    qint64 zdthId_ = 0; // its header row as read when the lines were copied
};

} // namespace kav
