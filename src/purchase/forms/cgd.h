#pragma once

#include "purchase/forms/purchase_doc_form.h"

namespace kav {

class DocPickerDialog;

// "采购订单": the purchase order window, an order window (Options::order)
// of the purchase windows: the supplier and amounts, the source number
// below the lines, the order query tab with the received and open
// quantities, and its own picker and line editor.
class TF_Cgd : public PurchaseDocForm {
    Q_OBJECT
public:
    TF_Cgd(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Cgd() override;

    // What the picker and the line editor opened through the form registry
    // read: the target of the context in djContext, and the line of openMode.
    PickerTarget currentPickerTarget() const;
    LineEditorTarget currentEditorTarget() const;
    bool editLine(const LineEditorTarget& target) { return openLineEditor(target); }

protected:
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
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
    // The pending lines' columns, which the query's lines also follow.
    static LineColumnSet pendingLineSet();

    DocPickerDialog* picker_ = nullptr;
};

} // namespace kav
