#pragma once

#include "masterdata/partners/forms/partner_form.h"
#include "masterdata/partners/partner_list.h"
#include "widgets/grid_column.h"

#include <vector>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kav {

class DataGrid;

// The customer list and the supplier list: the grid of parties, the quick
// search, the search dialog, add, modify, delete, disable, short codes,
// print, export and import. Each kind supplies its captions, columns and
// dialogs.
class PartnerListForm : public PartnerForm {
    Q_OBJECT
public:
    PartnerListForm(Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind);

    DataGrid* grid;
    QLineEdit* tkey;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnExport;
    QPushButton* btnImport;
    QPushButton* btnExit;
    QPushButton* btnQuery;
    QMenu* gridMenu;
    QAction* actForbid;

    // The six criteria of the search dialog.
    PartnerCriteria criteria;
    void filterData();

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnQueryClick();
    void btnAllClick();
    void btnPrintClick();
    void btnExportClick();
    void btnImportClick();
    void actForbidClick();
    void actJmClick();

    // The code of the current row ("" for an empty list).
    QString currentCode() const;
    // The focused party as the list read it.
    ShownRow currentParty() const;

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    // Toolbar buttons a kind adds after "查找".
    QHBoxLayout* tools;

    virtual std::vector<GridColumn> columns() const = 0;
    virtual void openAdd() = 0;
    virtual void openModi(const QString& code) = 0;
    virtual void openSearch() = 0;
    virtual QString importForm() const = 0;

    PartnerList logic_;

private:
    void showMenu(const QPoint& pos);
};

} // namespace kav
