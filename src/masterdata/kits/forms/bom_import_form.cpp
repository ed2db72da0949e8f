/*
 * Turns the import of product components into a step-by-step import dialog. The constructor only
 * describes the dialog in a Setup (texts, columns, switches) and hands it to build() with the
 * staging data and two callbacks, so reading the sheet and importing the rows both run in logic_.
 */
#include "masterdata/kits/forms/bom_import_form.h"

#include "core/session.h"

namespace kav {

// The base class is constructed before logic_, which therefore uses prompt_ and not the argument,
// null by default in the derived dialogs. seleSn is read here once and only for OneProduct, so the
// opener must set it before creating the dialog.
BomImportForm::BomImportForm(Session& session, QWidget* parent, Prompt* prompt, BomImport::Mode mode)
    : FixedImportForm(session, parent, prompt)
    , logic_(session, *prompt_, mode, mode == BomImport::Mode::OneProduct ? session.dlg.seleSn : QString())
{
    setWindowTitle(QStringLiteral("产品配料导入"));
    const bool many = mode == BomImport::Mode::ManyProducts;
    Setup setup;
    setup.templateName = logic_.templateName();
    setup.instructions
        = QStringLiteral("1、导入的Excel文件格式必须与“软件提供的Excel模板”一致。\n"
                         "2、点击“打开文件”打开Excel文件，然后点击“下一步”。\n"
                         "3、第一列的符号表示该行数据能否导入。\n"
                         "4、点击“上一步”重新选择文件，或点击“导入”完成导入。\n"
                         "5、本操作将导入的是已选中成品或半成品的配料，请确保已选的产品信息准确。数据以模"
                         "板中的“配料编号”信息为准，“配料名称”可以不填。");
    // ManyProducts lists six columns, OneProduct only the last four, its product being fixed
    // already.
    if (many) {
        setup.columns.push_back(StagingColumn::value(QStringLiteral("product"), QStringLiteral("产品编号")));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("productName"), QStringLiteral("产品名称")));
    }
    setup.columns.push_back(StagingColumn::value(QStringLiteral("component"), QStringLiteral("配料编号")));
    setup.columns.push_back(StagingColumn::value(QStringLiteral("componentName"), QStringLiteral("配料名称")));
    setup.columns.push_back(StagingColumn::value(QStringLiteral("qty"), QStringLiteral("配料数量")));
    setup.columns.push_back(StagingColumn::value(QStringLiteral("warehouseName"), QStringLiteral("配料仓库")));
    setup.listTitle = QStringLiteral("选择要导入的配料");
    setup.rowNumbers = true;
    // F2, F5 and Esc are its keys: N and P alone do nothing (the buttons'
    // Alt keys still move between the steps).
    setup.noStepKeys = true;
    // The callbacks capture this and use logic_, so they must not outlive the dialog.
    build(setup,
        { &logic_.staging(), [this](const QString& path, Progress* p) { return logic_.read(path, p); },
            [this](Progress* p) { return logic_.import(p); } });
}

} // namespace kav
