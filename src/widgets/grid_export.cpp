#include "widgets/grid_export.h"

#include "core/prompt.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_writer.h"
#include "widgets/data_grid.h"
#include "widgets/export_folder.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kav {

namespace {

const QString kXlsxFilter = QStringLiteral("(*.xlsx)");
const QString kXlsFilter = QStringLiteral("(*.xls)");

QString suffixOf(const QString& filter)
{
    return filter == kXlsFilter ? QStringLiteral("xls") : QStringLiteral("xlsx");
}

} // namespace

QString chooseWorkbookToSave(QWidget* parent, WorkbookKinds kinds)
{
    const QString filters = kinds == WorkbookKinds::Both ? kXlsxFilter + QStringLiteral(";;") + kXlsFilter : kXlsFilter;
    // The folder alone: the file name box stays empty.
    QFileDialog dialog(parent, QStringLiteral("导出"), exportStartFolder(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog gives a name typed without a suffix the chosen kind's, so
    // the file it asks about before replacing it is the file written: added
    // after the dialog, the suffix wrote over a workbook of that name unasked.
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return path;
    rememberExportFolder(path);
    const QString ext = suffixOf(dialog.selectedNameFilter());
    if (QFileInfo(path).suffix().compare(ext, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + ext;
    return path;
}

QString chooseWorkbookToOpen(QWidget* parent)
{
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("打开"), QString(), kXlsxFilter + QStringLiteral(";;") + kXlsFilter);
}

void exportGrid(const DataGrid& grid, const QString& path)
{
    writeWorkbook(path, grid.sheetData());
}

bool exportSheet(const SheetData& sheet, const QString& path, Prompt& prompt)
{
    try {
        writeWorkbook(path, sheet);
        return true;
    } catch (const ExcelError& e) {
        prompt.warn(QStringLiteral("导出失败：") + e.detail());
        return false;
    }
}

bool exportGridDialog(const DataGrid& grid, Prompt& prompt, QWidget* parent, WorkbookKinds kinds, EmptyGrid empty)
{
    if (grid.rowCount() == 0 && empty == EmptyGrid::Nothing)
        return false;
    const QString path = chooseWorkbookToSave(parent, kinds);
    if (path.isEmpty())
        return false;
    return exportSheet(grid.sheetData(), path, prompt);
}

} // namespace kav
