#pragma once

#include "docui/docframe.h"

class QComboBox;

namespace kav {

class DocPickerDialog;

// "库存调拨": the stock transfer window on the document frame. Two warehouse
// combos instead of a party (调出仓库 comCk, 调入仓库 comCk2), the shared
// picker and line editor at the sending warehouse, the pending tab with both
// warehouse names, and a query tab filtered by the advanced query TF_Kcdb_Cx.
class TF_Kcdb : public DocFrameForm {
    Q_OBJECT
public:
    TF_Kcdb(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Kcdb() override;

    QComboBox* comCk2 = nullptr; // 调入仓库
    QPushButton* btnCx = nullptr; // 高级查询

    // The advanced query's filters (codes; empty: no filter).
    QString kcdbFilterCkOut, kcdbFilterCkIn, kcdbFilterUSn;
    void btnCxClick();

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void applyKindRights() override;
    DocHeaderInput headerInput() const override;
    QueryFilter queryFilter() const override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;
    void queryViewChosen() override;
    bool beforeDraftPrint() override;
    DocPickerDialog* picker() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    SqlQuery pendingListQuery(const PendingFilter& f) const override;

private:
    // The price columns: 单价 or 售价 by the transfer price setting and the rights.
    bool costShown() const;
    bool saleShown() const;
    bool totalShown() const; // 总金额
    std::vector<GridColumn> lineColumns(bool withUnitFirst) const;
    // The picker's lists and staged rows with the price columns of the setting.
    void setPickerColumns(DocPickerDialog& picker) const;

    DocPickerDialog* picker_ = nullptr;
};

// "库存调拨高级查询": the sending and receiving warehouse and the handler.
class TF_Kcdb_Cx : public ModalDialog {
    Q_OBJECT
public:
    TF_Kcdb_Cx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comCkOut = nullptr;
    QComboBox* comCkIn = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    // The chosen codes; "" for every one.
    QString ckOut() const;
    QString ckIn() const;
    QString handler() const;

protected:
    void saveKey() override { accept(); }
};

} // namespace kav
