#pragma once

#include "docui/docframe.h"

#include <map>

class QComboBox;

namespace kav {

class DocPickerDialog;

// "商品报损/报溢": one window for the loss and the overflow report. The entry
// tab's kind selector comDjlx switches the frame between the two kinds (a
// draft keeps its kind once it has lines); the pending tab lists both kinds
// together and acts on each document by its number's prefix; the query tab
// shows one kind at a time, chosen by comType, filtered by TF_Bsby_Cx.
class TF_Bsby : public DocFrameForm {
    Q_OBJECT
public:
    TF_Bsby(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Bsby() override;

    QComboBox* comDjlx = nullptr; // 商品报损 (0) / 商品报溢 (1); no item when the window opens
    QLabel* lDate = nullptr; // 报损日期： / 报溢日期：
    QComboBox* comType = nullptr; // the query tab's kind
    QPushButton* btnCx = nullptr; // 高级查询

    // The advanced query's filters (codes; empty: no filter).
    QString bsbyFilterCkSn, bsbyFilterUSn;

    void comDjlxChange();
    void comTypeChange();
    void btnCxClick();

    // The kind of the entry tab's selector (loss while nothing is chosen).
    static const DocKind& kindAt(int index);

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void applyKindRights() override;
    void updateBottomJe() override;
    QueryFilter queryFilter() const override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    DocPickerDialog* picker() override;
    DocPickerDialog* pickerFor(const DocKind& kind) override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    void entryAfterPendingDateChange() override;
    bool hasBarcodePanel() const override { return false; }
    // The kind is chosen first, before the warehouses are asked about.
    bool beforeWarehouseCheck() override;
    bool dateRenumbers() const override;
    void resetEntryHeader() override;
    SqlQuery pendingListQuery(const PendingFilter& f) const override;
    SqlQuery pendingLinesQuery(const QString& number) const override;
    QString pendingDateColumn() const override { return QStringLiteral("rq"); }

private:
    // The captions of the entry tab for its kind.
    void showKindCaptions();
    // "报损" or "报溢" of the query tab's kind.
    QString queryWord() const;
    std::vector<GridColumn> lineColumns() const;
    // The picker's lists and staged rows.
    void setPickerColumns(DocPickerDialog& picker) const;
    bool openEditorOf(const DocKind& kind, const LineEditorTarget& target, const QString& kindCaption);

    std::map<const DocKind*, DocPickerDialog*> pickers_;
};

// "库存报损查询" / "库存报溢查询": the warehouse and the handler of the query.
class TF_Bsby_Cx : public ModalDialog {
    Q_OBJECT
public:
    TF_Bsby_Cx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* lCk = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    // Caption and warehouse label of the query's kind (true: overflow).
    void setOverflow(bool overflow);
    // The chosen codes; "" for every one.
    QString warehouse() const;
    QString handler() const;

protected:
    void saveKey() override { accept(); }
};

} // namespace kav
