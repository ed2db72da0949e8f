#pragma once

#include "accounts/expenses.h"
#include "accounts/forms/two_page_window.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace kav {

class DataGrid;
class PeriodBar;

// "费用及收入": pending expense and income entries (added, changed, deleted,
// approved) on page "费用及收入", and the approved ones row by row or summed
// per type and department on page "费用及收入统计".
class TF_Fyjsr : public TwoPageWindow {
    Q_OBJECT
public:
    TF_Fyjsr(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comFylx = nullptr;
    QComboBox* comDept = nullptr;
    DataGrid* gridPending = nullptr; // Q_Fysr2
    QPushButton* btn_Zjsr = nullptr;
    QPushButton* btn_Zjfy = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Export0 = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Exit = nullptr;
    QMenu* popupPending = nullptr;

    QComboBox* comFylx2 = nullptr;
    QComboBox* comDept2 = nullptr;
    QLineEdit* tkey = nullptr;
    DataGrid* gridDetail = nullptr; // Q_Fysr1
    DataGrid* gridSummary = nullptr; // Q_DhxsHZ
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_ChaKan2 = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* cxButton2 = nullptr;
    QPushButton* btn_Exit2 = nullptr;
    QMenu* popupDetail = nullptr;

    void btn_ZjfyClick();
    void btn_ZjsrClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_CheckClick();
    void btnRChkClick();
    void btn_UnChkClick();
    void btn_ChaKanClick();
    void btn_ChaKan2Click();
    void btn_PrinClick();
    void cxButton2Click();

protected:
    void layOutGrids() override;
    void FormActivate() override;
    SqlQuery pendingQuery() const override;
    SqlQuery detailQuery() const override;
    SqlQuery summaryQuery() const override;

private:
    void addEntry(Expenses::Kind kind);
    // After the entry editor: the list searched again (standing on the entry
    // `modified` when the editor changed one), then the voucher it asked to print.
    void afterEditor(qint64 printId, const QString& modified = QString());
    Expenses::Filter filter2() const;
    // Row `row` of `grid` (the current one: -1) as the list shows the entry.
    ShownRow listed(DataGrid* grid, int row = -1) const;

    Expenses logic_;
};

} // namespace kav
