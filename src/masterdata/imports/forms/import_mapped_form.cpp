/*
 * Carries the steps shared by imports that map sheet columns: open a workbook, stage its rows,
 * tick them, import and export them. The logic object holds the mapping and the staged rows; the
 * two grids are built on these, so each handler that changes them refreshes the grid afterwards. A
 * derived form lays out the widgets and supplies the panel numbers, the rows title and
 * beforeImport.
 */
#include "masterdata/imports/forms/import_mapped_form.h"

#include "core/prompt.h"
#include "masterdata/imports/forms/import_mapping_view.h"
#include "platform/excel/sheet_data.h"
#include "widgets/excel_staging_view.h"
#include "widgets/grid_export.h"
#include "widgets/progress_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kav {

// The logic is made after PartnerForm, because the factory needs prompt_, and before the body,
// where the grids take its mapping and staging.
MappedImportForm::MappedImportForm(
    Session& session, QWidget* parent, Prompt* prompt, const LogicFactory& makeLogic, const QString& rowCaption)
    : PartnerForm(session, parent, prompt)
    , logic_(makeLogic(session, *prompt_))
{
    // The widgets made from here on get no parent; the derived form has to put them into its
    // layouts, which gives them an owner.
    pages = new QStackedWidget;
    grpFields = new QGroupBox(QStringLiteral("请选择要导入的字段"));
    gridFields = new ImportMappingView(logic_->mapping());
    (new QVBoxLayout(grpFields))->addWidget(gridFields);
    btnOpen = new QPushButton(QStringLiteral("打开文件"));
    btnFieldsNext = new QPushButton(QStringLiteral("下一步"));
    grpRows = new QGroupBox;
    gridRows = new ExcelStagingView(logic_->staging(), { StagingColumn::value(QStringLiteral("row"), rowCaption) });
    gridRows->model()->setTickable(true);
    gridRows->useMappedLayout();
    (new QVBoxLayout(grpRows))->addWidget(gridRows);
    cbAll = new QCheckBox(QStringLiteral("全选"));
    cbAll->setChecked(true);
    btnImport = new QPushButton(QStringLiteral("导入"));
    btnExportRows = new QPushButton(QStringLiteral("导出Excel"));

    connect(btnOpen, &QPushButton::clicked, this, &MappedImportForm::btnOpenClick);
    connect(btnFieldsNext, &QPushButton::clicked, this, &MappedImportForm::btnFieldsNextClick);
    // clicked, unlike toggled, is not emitted by setChecked, so only the operator's own click
    // changes the ticks of all rows.
    connect(cbAll, &QCheckBox::clicked, this, &MappedImportForm::cbAllClick);
    connect(btnImport, &QPushButton::clicked, this, &MappedImportForm::btnImportClick);
    connect(btnExportRows, &QPushButton::clicked, this, &MappedImportForm::btnExportRowsClick);
}

MappedImportForm::~MappedImportForm() = default;

// Empties the logic first and then refreshes, so that the grids show the cleared state. The next
// button stays off until a workbook has been read.
void MappedImportForm::resetFields()
{
    logic_->mapping().clear();
    logic_->staging().clear();
    gridFields->refresh();
    gridRows->refresh();
    grpFields->setTitle(QStringLiteral("请选择要导入的字段"));
    btnFieldsNext->setEnabled(false);
}

void MappedImportForm::btnOpenClick()
{
    const QString path = chooseWorkbookToOpen(this);
    if (!path.isEmpty())
        openWorkbook(path);
}

bool MappedImportForm::openWorkbook(const QString& path)
{
    const bool ok = logic_->openFile(path);
    gridFields->refresh();
    // A workbook read enables "下一步"; one that cannot be read leaves it as it was.
    if (ok) {
        grpFields->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(logic_->columnCount()));
        btnFieldsNext->setEnabled(true);
    }
    return ok;
}

// Stages with the present state of the select-all box and lets the import button follow it. The
// count returned goes into the title: 12 staged rows give rowsTitle(12).
void MappedImportForm::btnFieldsNextClick()
{
    const int n = logic_->stage(cbAll->isChecked());
    gridRows->refresh();
    grpRows->setTitle(rowsTitle(n));
    btnImport->setEnabled(cbAll->isChecked());
    pages->setCurrentIndex(rowsPage());
}

void MappedImportForm::cbAllClick()
{
    logic_->staging().tickAll(cbAll->isChecked());
    gridRows->refresh();
    btnImport->setEnabled(cbAll->isChecked());
}

void MappedImportForm::btnImportClick()
{
    // Has to precede import(), since the derived form may still hold options only in its widgets.
    beforeImport();
    ProgressDialog progress(this);
    logic_->import(&progress);
    // Shows what the import left in the staged rows.
    gridRows->refresh();
}

void MappedImportForm::btnExportRowsClick()
{
    const QString path = chooseWorkbookToSave(this);
    if (!path.isEmpty())
        exportSheet(gridRows->model()->sheetData(), path, *prompt_);
}

} // namespace kav
