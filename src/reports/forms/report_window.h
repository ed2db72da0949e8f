#pragma once

#include "core/lookups.h"
#include "report/report_variables.h"
#include "reports/report_scope.h"
#include "widgets/grid_column.h"
#include "widgets/grid_export.h"
#include "widgets/modal_dialog.h"

#include <QStringList>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace kav {

class CategoryTree;
class DataGrid;

// What the stock report windows share: the period with its presets, the
// category picker, the warehouse box, number formats, list printing through
// a template, the document preview of a row and the grid export. A window
// builds its own bar from these pieces and runs its query in runQuery().
class ReportWindow : public ModalDialog {
    Q_OBJECT
public:
    ReportWindow(Session& session, QWidget* parent, Prompt* prompt);

    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QToolButton* btnMenu;
    QMenu* PopupMenu_Date;
    QLineEdit* tsplb = nullptr; // category box (a click opens the tree)
    QWidget* RzPanel_GClass = nullptr;
    CategoryTree* DBTreeView = nullptr;
    QPushButton* btnOk2 = nullptr;
    QPushButton* btnExit2 = nullptr;
    QComboBox* comCk = nullptr;

    // Writes the grid to a workbook (.xls by the path's suffix, else .xlsx);
    // false, told to the operator, when it cannot be written.
    bool exportTo(const DataGrid& grid, const QString& path);

    virtual void runQuery() = 0;

protected:
    bool extraKey(QKeyEvent* e) override;

    // "查询日期：" from "至" to, and the preset button.
    void addPeriod(QHBoxLayout* row, const QString& caption = QStringLiteral("查询日期："));
    ReportPeriod period() const;
    void resetPeriod();

    // The category box and its hidden tree panel (added below `row`'s owner).
    QWidget* makeCategoryPicker(QHBoxLayout* row, const QString& caption = QStringLiteral("商品类别："));
    // Re-reads the tree, moves to the first leaf and then to the root.
    void resetCategory();
    QString categoryCode() const;
    virtual void categoryChosen();

    // "所有仓库" and every warehouse, or under binding only the operator's.
    void fillWarehouses(bool allItemUnderBinding = true);
    QString warehouseCode() const;

    CellFormat amountFormat() const;
    CellFormat amountSumFormat() const;
    CellFormat quantityFormat() const;
    CellFormat quantitySumFormat() const;
    // The same for a banded grid: its amount footers take the amount
    // decimals, and with 0 quantity decimals its quantities show nothing for 0.
    CellFormat bandAmountFormat() const;
    CellFormat bandAmountSumFormat() const;
    CellFormat bandQuantityFormat() const;
    CellFormat bandQuantitySumFormat() const;

    // Previews a list template over the rows the grid shows (its order and
    // filters included; with `dataSet`, every row of the grid's last query)
    // under the data sets the template reads (bindPrintRows), with the
    // company variables and `vars`.
    // `companyLeftOut`: company variables the list does not set.
    void previewList(const QString& file, const DataGrid& grid, const ReportVariables& vars, bool dataSet = false,
        const QStringList& companyLeftOut = {});
    // Previews a stored document; with `choice` the template choice of sales
    // bills and purchase receipts is offered when the settings ask for it.
    void previewDocument(const ReportDocument& doc, bool choice = true);
    void exportGridCommand(const DataGrid& grid, bool xlsOnly = false, EmptyGrid empty = EmptyGrid::Nothing);

    bool activating_ = false;
};

} // namespace kav
