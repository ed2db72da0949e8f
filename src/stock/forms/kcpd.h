#pragma once

#include "docui/docframe.h"

class QLineEdit;

namespace kav {

class DocPickerDialog;

// "库存盘点": the stocktake window on the document frame. The entry tab counts
// goods of one warehouse (counted beside booked, with both totals), the
// pending tab keeps the header totals in step with its lines, and the query
// tab shows documents and lines, un-approves one stocktake or, with the
// cascade, every document after the latest approved stocktake.
class TF_Kcpd : public DocFrameForm {
    Q_OBJECT
public:
    TF_Kcpd(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Kcpd() override;

    QLineEdit* tkcsl = nullptr; // 库存数量
    QLineEdit* tpdsl = nullptr; // 盘点数量
    QPushButton* btnUnChkAfter = nullptr; // 取消盘点之后的全部单据

    void btnUnChkAfterClick();

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void applyKindRights() override;
    void resetEntryHeader() override;
    void updateBottomJe() override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    SqlQuery pendingListQuery(const PendingFilter& f) const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    DocPickerDialog* picker() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    bool hasBarcodePanel() const override { return false; }
    void detailViewMenu(QMenu& menu) override;
    bool extraKey(QKeyEvent* e) override;
    SqlQuery pendingLinesQuery(const QString& number) const override;

private:
    // 核算单价 and 盈亏金额.
    std::vector<GridColumn> valueColumns() const;

    DocPickerDialog* picker_ = nullptr;
};

} // namespace kav
