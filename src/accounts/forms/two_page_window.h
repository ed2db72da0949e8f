#pragma once

#include "core/lookups.h"
#include "widgets/grid_column.h"
#include "widgets/modal_dialog.h"

class QHBoxLayout;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace kav {

class DataGrid;
class PeriodBar;

// Money columns of the accounts lists: the amount display format, and (for
// moneyColumn) the footer sum in the total format.
GridColumn moneyColumn(const Session& session, const char* field, const char* caption, int width = 90);
GridColumn balanceColumn(const Session& session, const char* field, const char* caption, int width = 90);

// A pop-up opened by a right button over a non-empty grid.
void attachPopup(DataGrid* grid, QMenu* menu);
// The grid has rows and one of them is current.
bool hasRow(const DataGrid* grid);

// The shape of the accounts windows: a first page of pending entries and a
// second page of approved ones, shown row by row (明细表) or summed (汇总表).
// Each page has its filter bar with the period, its row of buttons and its
// grids; F2, the date menu, a change of page and of view run the search of
// the page shown. The window supplies the three statements.
class TwoPageWindow : public ModalDialog {
    Q_OBJECT
public:
    QTabWidget* tabs = nullptr;
    PeriodBar* bar1 = nullptr;
    PeriodBar* bar2 = nullptr;
    QRadioButton* rMxb = nullptr;
    QRadioButton* rHzb = nullptr;
    QStackedWidget* views = nullptr;

    void btnSearch1Click();
    void btnSearch2Click();
    // Re-read a page's list with the statement it was last searched with:
    // the filter boxes may have been changed since without a search.
    void reloadPending();
    void reloadStats();

protected:
    TwoPageWindow(Session& session, QWidget* parent, Prompt* prompt);

    virtual SqlQuery pendingQuery() const = 0;
    virtual SqlQuery detailQuery() const = 0;
    virtual SqlQuery summaryQuery() const = 0;

    // Lays out both pages with these captions, grids and buttons.
    void buildPages(const QString& caption1, const QString& caption2, DataGrid* pending, DataGrid* detail,
        DataGrid* summary, const QList<QWidget*>& buttons1, const QList<QWidget*>& buttons2);
    // The activation both windows share: periods of this month, the second
    // page with 明细表, and its search.
    void resetPages();
    // The approval items are enabled by one right.
    void enableApproval(bool on, const QList<QWidget*>& buttons, const QList<QMenu*>& menus);
    bool extraKey(QKeyEvent* e) override;
    // The grids' columns in the formats of the settings of the moment: at the
    // build (the window calls it) and at every showing.
    virtual void layOutGrids() = 0;
    void activationLayout() override;

    GridColumn moneyColumn(const char* field, const char* caption) const;
    GridColumn balanceColumn(const char* field, const char* caption) const;
    bool detailShown() const;

    DataGrid* pending_ = nullptr;
    DataGrid* detail_ = nullptr;
    DataGrid* summary_ = nullptr;
    SqlQuery pendingQuery_;
    SqlQuery statsQuery_;
};

} // namespace kav
