#pragma once

#include "stock/forms/dept_doc_form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kav {

// The requisition and department return windows' common part: the columns
// of their lines and lists on the shared tables, with the captions of
// each kind (领用 / 退回).
class LyDocForm : public DeptDocForm {
    Q_OBJECT
public:
    using DeptDocForm::DeptDocForm;

    // The fourth tab: a period, a department name and a key text above the
    // kind's own list (综合查询 / 待退回单据查询).
    QWidget* cxTab4 = nullptr;
    QDateEdit* tdate41 = nullptr;
    QDateEdit* tdate42 = nullptr;
    QLineEdit* tBmmc4 = nullptr;
    QLineEdit* tKey4 = nullptr;
    QPushButton* btnSearch4 = nullptr;
    QPushButton* btn_Export4 = nullptr;
    DataGrid* cxGrid41 = nullptr;
    QToolButton* btnMenu4 = nullptr; // quick date ranges of the fourth tab
    // The department list for the name filter of the fourth tab; the
    // draft's department stays.
    QToolButton* btnBm3 = nullptr;

    void FormActivate() override;
    // The search of the fourth tab.
    virtual void btnSearch4Click() { }

protected:
    // Builds the fourth tab with `more` buttons after the search and its list
    // cxGrid41; returns the layout the kind adds the rest of the tab to.
    QVBoxLayout* buildFourthTab(const QString& caption, const QString& keyLabel, const QList<QPushButton*>& more);
    QueryFilter fourthFilter() const;
    // After buildPartyPanel() and buildFourthTab(): the department buttons
    // beside the department boxes of the query tabs.
    void buildDepartmentButtons();
    bool extraKey(QKeyEvent* e) override;

    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> summaryLineColumns() const override;
    std::vector<GridColumn> detailColumns() const override;

    bool isReturn() const;
    // The caption of the kind: `requisition` or `ret`.
    QString word(const char* requisition, const char* ret) const;
};

} // namespace kav
