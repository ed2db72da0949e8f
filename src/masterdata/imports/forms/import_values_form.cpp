/*
 * Builds the three windows that import prices, shelves or units for existing goods. The shared
 * constructor turns the kind into a Setup and hands it to build() with callbacks that read and
 * import through logic_. The derived windows add a title, and the price window also a drop-down
 * whose choice goes to logic_ as the price column.
 */
#include "masterdata/imports/forms/import_values_form.h"

#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kav {

namespace {

// Step 1 is the same for the three kinds apart from the note that logic_ supplies; `steps` follows
// on a new line with its own number.
QString instructions(const GoodsValueImport& logic, const QString& steps)
{
    return QStringLiteral("1、导入的Excel文件格式必须与“软件提供的Excel模板”一致，") + logic.existingGoodsNote()
        + QStringLiteral("\n") + steps;
}

} // namespace

// logic_ takes the base's prompt_, not the `prompt` argument, which is null by default in the
// derived windows. It is constructed after the base, so build() can only be given its callbacks
// here in the body.
GoodsValueImportForm::GoodsValueImportForm(
    Session& session, QWidget* parent, Prompt* prompt, GoodsValueImport::Kind kind)
    : FixedImportForm(session, parent, prompt)
    , logic_(session, *prompt_, kind)
{
    using Kind = GoodsValueImport::Kind;
    Setup setup;
    setup.templateName = logic_.templateName();
    // Price and shelf files are read and imported in one step ("打开并导入"); unit files are opened
    // first, looked through and then imported. The texts below describe these steps and must
    // change together with this flag.
    setup.readOnImport = kind != Kind::Unit;
    setup.closeAfterImport = kind != Kind::Price;
    // Common to the three kinds and pushed before the switch, so the goods code stays the first
    // column.
    setup.columns.push_back(StagingColumn::value(QStringLiteral("g_sn"), QStringLiteral("商品编号")));
    switch (kind) {
    case Kind::Price:
        setup.instructions
            = instructions(logic_, QStringLiteral("2、选择导入的单价，点击“下一步”，再点击“打开并导入”。"));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("g_name"), QStringLiteral("商品名称")));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("price"), QStringLiteral("单价")));
        break;
    case Kind::Shelf:
        setup.instructions = instructions(logic_, QStringLiteral("2、点击“下一步”，再点击“打开并导入”。"));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("shelf"), QStringLiteral("库位名称")));
        break;
    case Kind::Unit:
        setup.instructions
            = instructions(logic_, QStringLiteral("2、点击“打开文件”，然后点击“下一步”查看数据，再点击“导入”。"));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("g_name"), QStringLiteral("商品名称")));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("unit"), QStringLiteral("单位")));
        setup.columns.push_back(StagingColumn::value(QStringLiteral("factor"), QStringLiteral("转换系数")));
        break;
    }
    // The callbacks capture `this` and work on logic_, so they may be called only while the window
    // exists.
    build(setup,
        { &logic_.staging(), [this](const QString& path, Progress* p) { return logic_.read(path, p); },
            [this](Progress* p) { return logic_.import(p); } });
    // Their keys are the letters of the steps, F5, F2 and Esc: Enter moves
    // no focus here.
    setEnterMovesFocus(false);
}

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj(Session& session, QWidget* parent, Prompt* prompt)
    : GoodsValueImportForm(session, parent, prompt, GoodsValueImport::Kind::Price)
{
    setWindowTitle(QStringLiteral("商品单价信息导入"));
    comDj = new QComboBox;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择导入的单价：")));
    row->addWidget(comDj);
    row->addStretch();
    // Goes in before the layout's last item: with three items the row takes index 2 and the last
    // one moves to 3.
    introLayout->insertLayout(introLayout->count() - 1, row);
    // currentIndexChanged also reports changes made by code, so filling the list can reach
    // setPriceColumn() as well.
    connect(comDj, &QComboBox::currentIndexChanged, this, [this](int i) { logic_.setPriceColumn(getComSn(comDj, i)); });
}

void TF_Spxxgl_ImportDj::FormActivate()
{
    GoodsValueImportForm::FormActivate();
    fillCombo(comDj, logic_.priceKinds(), 0);
    // Set outright, because no signal comes when refilling leaves the index unchanged.
    logic_.setPriceColumn(currentComSn(comDj));
}

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw(Session& session, QWidget* parent, Prompt* prompt)
    : GoodsValueImportForm(session, parent, prompt, GoodsValueImport::Kind::Shelf)
{
    setWindowTitle(QStringLiteral("商品库位信息导入"));
}

// The one kind with readOnImport off, so its rows can be looked at before they are imported.
TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw(Session& session, QWidget* parent, Prompt* prompt)
    : GoodsValueImportForm(session, parent, prompt, GoodsValueImport::Kind::Unit)
{
    setWindowTitle(QStringLiteral("商品辅助单位数据导入"));
}

} // namespace kav
