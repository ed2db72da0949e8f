#pragma once

#include "stock/forms/dept_doc_form.h"

class QPushButton;

namespace kav {

// "生产入库": finished goods a production department delivers into a
// warehouse at a unit cost, on the department document window: barcode
// entry, picker, line editor and the Excel import on the entry tab.
class TF_Scrk : public DeptDocForm {
    Q_OBJECT
public:
    TF_Scrk(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Scrk() override;

    QPushButton* btnImport = nullptr; // "单据导入"; none on a return

protected:
    // The production return's window on the same tables.
    TF_Scrk(Session& session, const DocKind& kind, const Captions& captions, const Options& options, QWidget* parent,
        Prompt* prompt);

    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    bool openLineEditor(const LineEditorTarget& target) override;
    void configureLineEditor(DocLineEditorDialog& d) const;
    void configurePicker(DocPickerDialog* picker) override;
    bool extraKey(QKeyEvent* e) override;

    bool isReturn() const;
    QString word(const char* receipt, const char* ret) const;

private:
    void build();
};

// "生产退库": goods that leave a warehouse back to production (rework); no
// barcode entry and no import, the picker lists only goods that approved
// production receipts brought into the warehouse.
class TF_Sctk : public TF_Scrk {
    Q_OBJECT
public:
    TF_Sctk(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

protected:
    bool hasBarcodePanel() const override { return false; }
    void applyKindRights() override;
};

} // namespace kav
