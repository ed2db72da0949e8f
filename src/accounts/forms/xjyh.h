#pragma once

#include "accounts/cash_journal.h"
#include "accounts/forms/two_page_window.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kav {

class DataGrid;

// "现金银行": the cash and bank journal. Page "现金银行" holds the pending
// entries (added through the editors 出款, 进款 and 银行转账, modified,
// deleted, approved, printed as vouchers); page "现金银行统计" the approved
// rows, row by row with running balances or summed per account, where
// entries are un-approved and balances recomputed. 期初建账 opens the
// account list.
class TF_Xjyh : public TwoPageWindow {
    Q_OBJECT
public:
    TF_Xjyh(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comYhzh = nullptr;
    QLineEdit* tKey1 = nullptr;
    DataGrid* cxGrid2View = nullptr; // pending
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Chuk = nullptr;
    QPushButton* btn_Rukuan = nullptr;
    QPushButton* btn_Yhzz = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_Qcjz = nullptr;
    QPushButton* btn_Export0 = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Exit = nullptr;
    QMenu* barPopupMenu1 = nullptr;

    QComboBox* comYhzh2 = nullptr;
    QLineEdit* tKey2 = nullptr;
    DataGrid* cxGrid3View = nullptr; // detail
    DataGrid* cxGrid1View = nullptr; // summary
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_Cxjs = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Prin2 = nullptr;
    QPushButton* btn_Exit2 = nullptr;
    QMenu* barPopupMenu2 = nullptr;

    void btn_ChaKanClick();
    void btn_ChukClick();
    void btn_RukuanClick();
    void btn_YhzzClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_CheckClick();
    void btn_QcjzClick();
    void btn_UnChkClick();
    void btn_CxjsClick();
    void btn_PrinClick();
    void btn_Prin2Click();

protected:
    void layOutGrids() override;
    void FormActivate() override;
    SqlQuery pendingQuery() const override;
    SqlQuery detailQuery() const override;
    SqlQuery summaryQuery() const override;

private:
    void addEntry(int kind);
    QString selectedPending(const QString& field) const;
    // The current row of `grid` as the list shows it (null on an empty list).
    ShownRow listed(DataGrid* grid) const;
    CashJournal::Filter filter2() const;
    void fillAccounts();
    QMenu* popup(DataGrid* grid, const QString& item, std::function<void()> run, const QString& layoutName);

    CashJournal logic_;
};

} // namespace kav
