#pragma once

#include "reports/forms/report_window.h"
#include "reports/ledger_stats.h"

class QMenu;
class QRadioButton;

namespace kav {

// One of the eight statistics windows on the stock ledger, configured by its
// descriptor (TF_Fhcb, TF_Xsmltj, TF_Fhdzd, TF_Shdzd, TF_Rktj, TF_Rkthtj,
// TF_Cktj, TF_Cktktj).
class LedgerStatsForm : public ReportWindow {
    Q_OBJECT
public:
    LedgerStatsForm(Session& session, const LedgerStatsKind& kind, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    const LedgerStatsKind& kind() const { return logic_.kind(); }

    QPushButton* btn_ChaKan;
    QPushButton* btn_GuoLv;
    QMenu* PopupMenu_Filter;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    QLineEdit* tGhsName;
    QPushButton* btnGhsSele;
    QWidget* partyPanel;
    DataGrid* partyGrid;
    QPushButton* btnPartyOk;
    QPushButton* btnPartyExit;
    QComboBox* comUser = nullptr;
    QLineEdit* tKey;
    QPushButton* btnSearch2;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    DataGrid* grid; // the document table
    DataGrid* summaryGrid = nullptr;
    QMenu* barPopupMenu;

    void runQuery() override { btnSearch2Click(); }
    void btnSearch2Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // The kind filter of the document table (entry index of "数据过滤").
    void filterKind(int entry);
    // Takes the picker's current party and runs the query.
    void pickParty();
    void copyNumber();
    void showSerials();

    // The grid of the view shown.
    DataGrid* shownGrid() const;
    bool summaryShown() const;
    StatsFilter filter() const;
    // The party slot of the window's side (curKhSn or curGhsSn).
    QString& partySlot();

protected:
    void FormActivate() override;

private:
    void setGridColumns(DataGrid* g, const StatsView& view);

    LedgerStats logic_;
    SqlQuery last_;
};

// Registers the eight windows under their form names.
void registerLedgerStatsForms();

} // namespace kav
