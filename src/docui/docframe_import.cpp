#include "docui/docframe_import.h"

#include "docui/docframe.h"
#include "posting/print/print_binding.h"
#include "widgets/form_registry.h"

#include <QHeaderView>
#include <QTableView>

namespace kav {

DocLinesImportForm::DocLinesImportForm(Session& session, DocFrameForm& opener, LineImportRules rules,
    const QString& formName, Prompt* prompt, bool stepKeysAlways)
    : FixedImportForm(session, &opener, prompt)
    , opener_(opener)
    , logic_(session, *prompt_, opener.kind(), std::move(rules))
{
    setObjectName(formName);
    const LineImportRules& r = logic_.rules();
    setWindowTitle(r.caption);
    setPriceBasis(documentPrices(session, opener.kind()));
    namespace key = doc_import_keys;
    Setup setup;
    setup.templateName = r.templateName;
    setup.instructions = docImportInstructions().join(QLatin1Char('\n'));
    setup.listTitle = r.listTitle;
    setup.hints = r.hints;
    setup.stepKeysAlways = stepKeysAlways;
    setup.noStepKeys = !r.stepKeys;
    setup.linkHover = r.linkHover;
    setup.backKeepsRows = r.keepsRows;
    setup.columns = { StagingColumn::value(key::goods, QStringLiteral("商品编号")),
        StagingColumn::value(key::name, QStringLiteral("商品名称")),
        StagingColumn::value(key::unit, QStringLiteral("单位")),
        StagingColumn::value(key::model, QStringLiteral("规格型号")),
        // The price is the kind's: a cost (a requisition's, looked up) or a
        // sale price (a sales bill's, from the price list when the sheet
        // gives none).
        StagingColumn::value(key::price, QStringLiteral("单价")).showing(QStringLiteral("ts_dj")),
        StagingColumn::value(key::qty, QStringLiteral("数量")) };
    Logic logic;
    logic.staging = &logic_.staging();
    // Choosing another workbook starts by emptying what was read, its counts
    // with its rows, whether or not a workbook is chosen: counts kept beside
    // emptied rows would have the import report rows imported while it
    // writes none.
    logic.beforeOpen = [this] { logic_.reset(); };
    logic.read = [this](const QString& path, Progress* p) { return logic_.read(path, target(), p); };
    logic.import = [this](Progress* progress) {
        auto summary = logic_.import(target(), progress);
        if (summary) {
            opener_.jsn->setText(logic_.djh());
            opener_.openGridViewData(logic_.djh());
        }
        return summary;
    };
    setup.rowNumbers = r.rowNumbers;
    build(setup, logic);
    if (r.activatedOnReturn)
        activatedOnEveryReturn();
}

// Runs when the window is shown and, where the rules say so, again each time
// it comes back from another program or from a window it did not open
// modally: the operator reads the workbook afresh.
void DocLinesImportForm::FormActivate()
{
    FixedImportForm::FormActivate();
    if (!logic_.rules().keepsRows)
        logic_.reset();
}

void DocLinesImportForm::done(int result)
{
    if (!logic_.rules().keepsRows)
        logic_.reset();
    FixedImportForm::done(result);
}

DocImportTarget DocLinesImportForm::target() const
{
    return { opener_.djh(), opener_.docDate(), opener_.warehouseCode(), opener_.partyCode() };
}

FormRegistry::Factory DocLinesImportForm::factory(std::function<LineImportRules()> rules, bool stepKeysAlways)
{
    return [rules, stepKeysAlways](const FormContext& c) -> QDialog* {
        auto* opener = qobject_cast<DocFrameForm*>(c.parent);
        if (!opener)
            return nullptr;
        return new DocLinesImportForm(c.session, *opener, rules(), c.formName, &opener->prompt(), stepKeysAlways);
    };
}

} // namespace kav
