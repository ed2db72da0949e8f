/*
 * Builds the list window and the editor for bills of materials and turns clicks, keys and drags
 * into calls on each window's logic_ object. In the list window the upper grid's current row
 * decides which components the lower grid shows and which product a command acts on. Deletes,
 * clears and pastes hand over the row as the grid read it, and the grids are read again whatever
 * the answer. Dialogs run modally, and the product travels in session_.dlg.seleSn: the opener sets
 * it before the editor or the one-product import and clears or restores it afterwards. Changes to
 * a bill are written at once, so closing a window has nothing left to save.
 */
#include "masterdata/kits/forms/bom_forms.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/kits/forms/bom_import_form.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/grid_shown.h"
#include "widgets/lower_panel.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// The drag between the editor's two lists.
const QString kBomDragFormat = QStringLiteral("application/x-kavrend-bom-row");

// The box is made without a parent; the layout it is put into gives it one, and with that its
// owner.
QLineEdit* searchEdit()
{
    auto* e = new QLineEdit;
    PartnerForm::refuseSearchChars(e);
    // Every search box of the kits looks for goods items.
    holdSearch(e, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    return e;
}

// Text and parameters stay apart on the way to the grid, so a typed search key reaches the
// database as a bound value and never as part of the SQL.
void setQuery(DataGrid* grid, const SqlQuery& q)
{
    grid->setQuery(q.sql, q.params);
}

// The goods columns of the product, picker and candidate lists; the footer
// of each list is its own.
std::vector<GridColumn> goodsColumns()
{
    // The order counts: callers reach into the result by position, [0] for the code and [1] for
    // the name, to hang their footers on. Each call returns a fresh vector, so one list's footer
    // does not show up in another.
    std::vector<GridColumn> c;
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100));
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70));
    return c;
}

// Runs a dialog of this module modally with the opener's prompt.
template <class D, class... Args> void runModal(Session& session, QWidget* owner, Prompt* prompt, Args&&... args)
{
    // The dialog is gone when this returns, so a result has to be left in the session or the
    // database. exec() blocks until the dialog closes, which is why callers can reload their grids
    // on the very next line.
    D dlg(session, owner, prompt, std::forward<Args>(args)...);
    dlg.exec();
}

QPushButton* toolButton(const QString& text)
{
    auto* b = new QPushButton(text);
    // Qt makes push buttons in a dialog auto-default, so Enter in a search box would press one of
    // them, perhaps a delete.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---------------------------------------------------------------- TF_Cppl

TF_Cppl::TF_Cppl(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("产品配料"));
    resize(900, 650);
    // The list's keys are F2 (search) and Esc: Enter neither searches nor
    // moves on.
    setEnterMovesFocus(false);
    // The formats are worked out once, as the window is built. Cells and footer totals have
    // separate ones, sl and slSum, used for both the quantity and the stock column.
    const NumberFormatSettings nf = session.settings.numberFormat();
    const CellFormat sl = cellFormat(setSlColFormat(nf));
    const CellFormat slSum = cellFormat(setSlSumFormat(nf));

    auto* top = new QHBoxLayout;
    btnAdd2 = toolButton(QStringLiteral("增加"));
    btn_Dele = toolButton(QStringLiteral("删除"));
    btn_Import = toolButton(QStringLiteral("导入"));
    btnExport = toolButton(QStringLiteral("导出"));
    btnExportAll = toolButton(QStringLiteral("导出全部"));
    auto* btnExit = toolButton(QStringLiteral("退出"));
    for (QPushButton* b : { btnAdd2, btn_Dele, btn_Import, btnExport, btnExportAll, btnExit })
        top->addWidget(b);
    top->addWidget(new QLabel(QStringLiteral("点击鼠标右键可以复制、粘贴现有成品或半成品的配料")));
    top->addStretch();

    auto* search = new QHBoxLayout;
    tkey = searchEdit();
    auto* btnSearch = toolButton(QStringLiteral("查询(F2)"));
    search->addWidget(new QLabel(QStringLiteral("商品编号或名称：")));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch);

    gridProducts = new DataGrid(session.db());

    std::vector<GridColumn> products = goodsColumns();
    products[0].count(QStringLiteral("商品合计:"));
    gridProducts->setColumns(products);

    auto* lower = new QWidget;
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    LMsg = new QLabel;
    // The caption line holds the product's name and the commands, so that
    // the grid takes the lower half less 36 pixels.
    auto* lowerButtons = new QHBoxLayout;
    lowerButtons->setContentsMargins(0, 0, 0, 0);
    lowerButtons->addWidget(LMsg);
    lv->setSpacing(0);
    lv->addLayout(lowerButtons);
    gridComponents = new DataGrid(session.db());
    std::vector<GridColumn> c;
    c.push_back(
        GridColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100).count(QStringLiteral("品种合计:")));
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 160));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    GridColumn qty(QStringLiteral("pl_sl"), QStringLiteral("数量"), 70);
    qty.formatted(sl).sum().footerFormat = slSum;
    c.push_back(qty);
    GridColumn stock(QStringLiteral("kc_sl"), QStringLiteral("当前库存"), 70);
    stock.formatted(sl).sum().footerFormat = slSum;
    c.push_back(stock);
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90));
    // The query fetches hj_name in either case; the setting decides whether this grid may show it.
    c.push_back(GridColumn(QStringLiteral("hj_name"), QStringLiteral("库位"), 70).allow(session.settings.cs_cs012()));
    c.push_back(GridColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90));
    c.push_back(GridColumn(QStringLiteral("pl_note"), QStringLiteral("备注"), 120));
    gridComponents->setColumns(c);
    lv->addWidget(gridComponents, 1);
    btnAdd = toolButton(QStringLiteral("添加配料"));
    btnTab2Modi = toolButton(QStringLiteral("修改配料"));
    btnTab2Dele = toolButton(QStringLiteral("删除配料"));
    btnClear = toolButton(QStringLiteral("全部清除"));
    btnImpExp = new QToolButton;
    btnImpExp->setText(QStringLiteral("导入、导出"));
    btnImpExp->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    btnImpExp->setPopupMode(QToolButton::InstantPopup);
    auto* impExp = new QMenu(btnImpExp);
    connect(
        impExp->addAction(QStringLiteral("从Excel导入配料(&E)")), &QAction::triggered, this, &TF_Cppl::importOneClick);
    connect(impExp->addAction(QStringLiteral("导出到Excel(&X)")), &QAction::triggered, this,
        &TF_Cppl::exportComponentsClick);
    btnImpExp->setMenu(impExp);
    for (QWidget* w : std::initializer_list<QWidget*> { btnAdd, btnTab2Modi, btnTab2Dele, btnClear, btnImpExp })
        lowerButtons->addWidget(w);
    lowerButtons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(search);
    layout->addWidget(gridProducts, 1);
    layout->addWidget(lower);
    fitLowerPanel(this, lower, gridComponents, { 245, 260, 0 });

    // Pop-up menus.
    auto* productsMenu = new QMenu(this);
    connect(productsMenu->addAction(QStringLiteral("添加配料(&V)")), &QAction::triggered, this, &TF_Cppl::btnAddClick);
    connect(productsMenu->addAction(QStringLiteral("复制该商品的配料(&W)")), &QAction::triggered, this,
        &TF_Cppl::copyClick);
    // Without this policy Qt does not emit customContextMenuRequested. For a scroll area such as
    // the table view the position comes in viewport coordinates, hence the mapping through
    // viewport() below; mapping from the view would be off by its headers.
    gridProducts->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridProducts->view(), &QWidget::customContextMenuRequested, this, [this, productsMenu](const QPoint& p) {
        productsMenu->popup(gridProducts->view()->viewport()->mapToGlobal(p));
    });
    componentsMenu_ = new QMenu(this);
    connect(
        componentsMenu_->addAction(QStringLiteral("修改(&Y)")), &QAction::triggered, this, &TF_Cppl::btnTab2ModiClick);
    actPaste_ = componentsMenu_->addAction(QStringLiteral("粘贴商品配料(&Z)"));
    connect(actPaste_, &QAction::triggered, this, &TF_Cppl::pasteClick);
    gridComponents->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridComponents->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Decided each time the menu opens, because a copy is good for one paste: BomList::paste
        // drops it as soon as it starts, even when the paste is then refused.
        actPaste_->setEnabled(logic_.hasCopy());
        componentsMenu_->popup(gridComponents->view()->viewport()->mapToGlobal(p));
    });

    connect(btnSearch, &QPushButton::clicked, this, &TF_Cppl::btnSearchClick);
    // The lower list follows the upper one here. Code that moves the current product gets its
    // components loaded through this signal or calls loadComponents itself.
    connect(gridProducts, &DataGrid::currentRowChanged, this, [this] { loadComponents(); });
    connect(gridProducts, &DataGrid::activated, this, [this] { btnAddClick(); });
    connect(gridComponents, &DataGrid::activated, this, [this] { btnTab2ModiClick(); });
    connect(btnAdd2, &QPushButton::clicked, this, &TF_Cppl::btnAdd2Click);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Cppl::btn_DeleClick);
    connect(btn_Import, &QPushButton::clicked, this, &TF_Cppl::btn_ImportClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Cppl::btnExportClick);
    connect(btnExportAll, &QPushButton::clicked, this, &TF_Cppl::btnExportAllClick);
    // reject() ends in done(), so leaving by this button also runs the clean-up there.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Cppl::btnAddClick);
    connect(btnTab2Modi, &QPushButton::clicked, this, &TF_Cppl::btnTab2ModiClick);
    connect(btnTab2Dele, &QPushButton::clicked, this, &TF_Cppl::btnTab2DeleClick);
    connect(btnClear, &QPushButton::clicked, this, &TF_Cppl::btnClearClick);
}

void TF_Cppl::FormActivate()
{
    // A product copied before this activation can no longer be pasted; the operator has to copy
    // again.
    logic_.forgetCopy();
    btnSearchClick();
    gridProducts->view()->setFocus();
}

bool TF_Cppl::extraKey(QKeyEvent* e)
{
    // F2 counts only without Shift, Ctrl or Alt. False tells the caller that the key was not used
    // here.
    if (e->key() != Qt::Key_F2 || e->modifiers() != Qt::NoModifier)
        return false;
    btnSearchClick();
    return true;
}

QString TF_Cppl::currentProduct() const
{
    // An empty string stands for "no product listed". The commands test for it before they act,
    // and BomList::components returns no rows for it.
    return gridProducts->rowCount() > 0 ? gridProducts->currentText(QStringLiteral("g_sn")) : QString();
}

bool TF_Cppl::hasComponent() const
{
    return gridComponents->rowCount() > 0;
}

void TF_Cppl::btnSearchClick()
{
    // The components are loaded explicitly, so the lower list is right whether or not the grid
    // reports a change of row for the new result, for instance when nothing was found.
    setQuery(gridProducts, logic_.products(tkey->text()));
    loadComponents();
}

void TF_Cppl::loadComponents()
{
    // Cleared first, so that no caption of an earlier product stays above an empty list. The query
    // still runs with an empty code: it then finds nothing and empties the grid.
    LMsg->clear();
    const QString product = currentProduct();
    if (!product.isEmpty())
        LMsg->setText(BomList::componentsCaption(gridProducts->currentText(QStringLiteral("g_name"))));
    setQuery(gridComponents, BomList::components(product));
}

void TF_Cppl::btnAdd2Click()
{
    // "new" asks the editor to leave the product it ends with in seleSn, which TF_Cppl_Add2::done
    // does. seleSn starts empty, so the editor opens without a product and an empty value
    // afterwards means none was chosen.
    session_.dlg.djContext = QStringLiteral("new");
    session_.dlg.seleSn.clear();
    runModal<TF_Cppl_Add2>(session_, this, prompt_);
    // Taken before the two fields are cleared; left filled, they would look like a request to the
    // next dialog that reads them.
    const QString chosen = session_.dlg.seleSn;
    session_.dlg.djContext.clear();
    session_.dlg.seleSn.clear();
    // Goods become products in the editor, so the list itself has to be read again, not just the
    // components. The text in the search box still applies: with "螺丝" typed there, a new product
    // without it in code, short code or name is not listed.
    setQuery(gridProducts, logic_.products(tkey->text()));
    if (!chosen.isEmpty())
        gridProducts->locate(QStringLiteral("g_sn"), chosen);
    loadComponents();
}

void TF_Cppl::btnAddClick()
{
    const QString product = currentProduct();
    if (product.isEmpty()) {
        // With no product the click only brings the caption and the lower list in line with the
        // empty upper one.
        loadComponents();
        return;
    }
    // Any context but "new" leaves seleSn alone when the editor closes; here it carries the
    // product in and nothing is read back.
    session_.dlg.djContext = QStringLiteral("1");
    session_.dlg.seleSn = product;
    runModal<TF_Cppl_Add2>(session_, this, prompt_);
    session_.dlg.djContext.clear();
    session_.dlg.seleSn.clear();
    gridComponents->reload();
}

void TF_Cppl::btnTab2ModiClick()
{
    if (!hasComponent())
        return;
    // Kept before the dialog opens, since the reload below may move the current row. The id is not
    // a column on screen; it comes with the a.* of BomList::components, and locate uses it to
    // return to the same row.
    const QVariant id = gridComponents->currentValue(QStringLiteral("id"));
    runModal<TF_Cppl_Sele>(session_, this, prompt_, BomQuantity::Mode::List,
        gridComponents->currentText(QStringLiteral("pl_gsn")), id.toLongLong());
    gridComponents->reload();
    gridComponents->locate(QStringLiteral("id"), id);
}

// Each command acts on the product or component as the list shows it;
// done or refused because another PC changed it meanwhile, the lists are
// read again.
ShownRow TF_Cppl::productShown() const
{
    // Neither the id nor g_tssp is a column of the grid. Both come with the "select *" of
    // BomList::products, so that query cannot be narrowed to the visible columns.
    return currentShown(*gridProducts, QStringLiteral("qmv_goods"), BomList::kProductColumns);
}

void TF_Cppl::btnTab2DeleClick()
{
    if (!hasComponent())
        return;
    // The row carries quantity, warehouse and note as listed. If another PC has changed the
    // quantity from 2 to 3, the delete is refused and the reload shows the 3.
    logic_.deleteComponent(currentShown(*gridComponents, QStringLiteral("qmv_plxx"), BomList::kComponentColumns));
    gridComponents->reload();
}

void TF_Cppl::btnClearClick()
{
    // A listed component implies a current product, because the lower query returns nothing for an
    // empty code; no separate product test is needed.
    if (!hasComponent())
        return;
    logic_.clearComponents(productShown());
    gridComponents->reload();
}

void TF_Cppl::btn_DeleClick()
{
    if (currentProduct().isEmpty())
        return;
    // The goods row itself stays and merely loses its product mark, so it drops out of the upper
    // list, which is why the search is run again.
    logic_.deleteProduct(productShown());
    btnSearchClick();
}

void TF_Cppl::copyClick()
{
    // Just the product's row is remembered, not its components. They are read at the paste, so
    // changes made to the source bill in between are pasted too.
    if (!currentProduct().isEmpty())
        logic_.copy(productShown());
}

void TF_Cppl::pasteClick()
{
    if (currentProduct().isEmpty())
        return;
    // The target is the current product of the upper list, whichever component was clicked.
    // Components it already has are kept as they are: with A, B and C copied and B present, A and
    // C are added and B keeps its own quantity.
    logic_.paste(productShown());
    gridComponents->reload();
}

void TF_Cppl::importOneClick()
{
    const QString product = currentProduct();
    if (product.isEmpty())
        return;
    // The import window is given no product as an argument; it travels in seleSn, which is cleared
    // again so that a later dialog does not pick it up.
    session_.dlg.seleSn = product;
    runModal<TF_Cppl_Import>(session_, this, prompt_);
    session_.dlg.seleSn.clear();
    gridComponents->reload();
}

void TF_Cppl::btn_ImportClick()
{
    if (currentProduct().isEmpty())
        return;
    runModal<TF_Cppl_Import2>(session_, this, prompt_);
    session_.dlg.seleSn.clear();
    // The many-product import marks its products while the sheet is being read, so the upper list
    // can have grown even if the rows were not imported afterwards.
    btnSearchClick();
}

void TF_Cppl::exportComponentsClick()
{
    if (hasComponent())
        exportGridDialog(*gridComponents, *prompt_, this);
}

void TF_Cppl::btnExportClick()
{
    if (!currentProduct().isEmpty())
        exportGridDialog(*gridProducts, *prompt_, this);
}

void TF_Cppl::btnExportAllClick()
{
    if (!prompt_->ask(QStringLiteral("您的操作将导出全部产品的配料，确认吗？")))
        return;
    // This grid is never shown. It serves to run the query and to give the sheet its headings and
    // number formats.
    DataGrid all(session_.db());
    const NumberFormatSettings nf = session_.settings.numberFormat();
    const CellFormat sl = cellFormat(setSlColFormat(nf));
    // gname is the product's name and g_name the component's; the query joins the goods table
    // twice to get both.
    all.setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("产品编号")),
        GridColumn(QStringLiteral("gname"), QStringLiteral("产品名称")),
        GridColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号")),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("配料名称")),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral(" 单位")),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
        GridColumn(QStringLiteral("pl_sl"), QStringLiteral("配料数量")).formatted(sl),
        GridColumn(QStringLiteral("kc_sl"), QStringLiteral("当前库存")).formatted(sl),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称")),
        GridColumn(QStringLiteral("hj_name"), QStringLiteral("库位")),
        GridColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商")),
        GridColumn(QStringLiteral("pl_note"), QStringLiteral("备注")) });
    setQuery(&all, BomList::allComponents());
    const QString path = chooseWorkbookToSave(this);
    // An empty path means that the operator gave up choosing a file, and nothing is written.
    if (!path.isEmpty())
        exportSheet(all.sheetData(), path, *prompt_);
}

void TF_Cppl::done(int r)
{
    // Runs once per window object, however often done() is reached. The flag is set before the
    // call, so a clean-up that fails is not tried again on the next attempt to close. It removes
    // rows without a component code from the bills of every product, not just the current one.
    if (!cleaned_) {
        cleaned_ = true;
        logic_.cleanUp();
    }
    PartnerForm::done(r);
}

// ---------------------------------------------------------------- TF_Cppl_Add2

TF_Cppl_Add2::TF_Cppl_Add2(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("配料内容"));
    resize(1000, 620);

    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"));
    auto* gl = new QHBoxLayout(goodsBox);
    tspbh = searchEdit();
    auto* btnPick = toolButton(QStringLiteral("..."));
    // The product's and the candidate's lines wrap: a long name or remark
    // would otherwise widen the window beyond the screen.
    lblProduct = new QLabel;
    lblProduct->setWordWrap(true);
    gl->addWidget(new QLabel(QStringLiteral("商品编号：")));
    gl->addWidget(tspbh);
    gl->addWidget(btnPick);
    gl->addWidget(lblProduct, 1);

    // The product picker is a panel inside the editor, not a dialog. It appears through the "..."
    // button, by typing a code, or when something is to be added while no product is set.
    pickerPanel = new QWidget;
    auto* pv = new QVBoxLayout(pickerPanel);
    gridPicker = new DataGrid(session.db());
    gridPicker->setColumns(goodsColumns());
    pv->addWidget(gridPicker, 1);
    auto* pickOk = toolButton(QStringLiteral("确定(F5)"));
    auto* pickExit = toolButton(QStringLiteral("退出(Esc)"));
    pv->addLayout(buttonRow({ pickOk, pickExit }));
    pickerPanel->hide();

    auto* candBox = grpCandidates = new QGroupBox;
    auto* cv = new QVBoxLayout(candBox);
    tkey = searchEdit();
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    cv->addWidget(tkey);
    gridCandidates = new DataGrid(session.db());
    std::vector<GridColumn> candidates = goodsColumns();
    // The footer is spread over two columns: the caption under the code, the number under the
    // name. That is why the count has an empty caption of its own.
    candidates[0].label(QStringLiteral("记录数："));
    candidates[1].count(QString());
    gridCandidates->setColumns(candidates);
    cv->addWidget(gridCandidates, 1);
    lblCandidate = new QLabel;
    lblCandidate->setWordWrap(true);
    cv->addWidget(lblCandidate);
    btnAddSele = toolButton(QStringLiteral("加入所选商品(F8)"));
    auto* impExp = new QToolButton;
    impExp->setText(QStringLiteral("配料导入、导出"));
    impExp->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(impExp);
    connect(
        menu->addAction(QStringLiteral("从Excel导入配料(&E)")), &QAction::triggered, this, &TF_Cppl_Add2::importClick);
    connect(menu->addAction(QStringLiteral("导出到Excel(&X)")), &QAction::triggered, this, &TF_Cppl_Add2::exportClick);
    impExp->setMenu(menu);
    auto* cb = new QHBoxLayout;
    cb->addWidget(btnAddSele);
    cb->addWidget(impExp);
    cb->addStretch();
    cv->addLayout(cb);

    auto* compBox = grpComponents = new QGroupBox;
    compBox->setFixedWidth(484);
    auto* kv = new QVBoxLayout(compBox);
    gridComponents = new DataGrid(session.db());
    const CellFormat sl = cellFormat(setSlColFormat(session.settings.numberFormat()));
    std::vector<GridColumn> c;
    c.push_back(GridColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 90).label(QStringLiteral("记录数：")));
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 140).count(QString()));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50));
    c.push_back(GridColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 60).formatted(sl).sum());
    c.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80));
    gridComponents->setColumns(c);
    kv->addWidget(gridComponents, 1);
    btnModi = toolButton(QStringLiteral("修改(F9)"));
    btnDele = toolButton(QStringLiteral("删除(Del)"));
    btnClose = toolButton(QStringLiteral("确定退出(F5)"));
    kv->addLayout(buttonRow({ btnModi, btnDele, btnClose }));

    auto* lists = new QHBoxLayout;
    lists->addWidget(candBox, 1);
    lists->addWidget(compBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(goodsBox);
    layout->addWidget(pickerPanel, 1);
    layout->addLayout(lists, 2);

    connect(btnPick, &QPushButton::clicked, this, [this] { pickerPanel->show(); });
    // textEdited, unlike textChanged, is not emitted by setText. So showProduct can fill the box
    // without opening the picker and filtering it.
    connect(tspbh, &QLineEdit::textEdited, this, &TF_Cppl_Add2::tspbhChange);
    connect(pickOk, &QPushButton::clicked, this, &TF_Cppl_Add2::pickerOkClick);
    connect(gridPicker, &DataGrid::activated, this, &TF_Cppl_Add2::pickerOkClick);
    connect(pickExit, &QPushButton::clicked, this, [this] { pickerPanel->hide(); });
    connect(tkey, &QLineEdit::textEdited, this, &TF_Cppl_Add2::tkeyChange);
    connect(gridCandidates, &DataGrid::currentRowChanged, this, [this] {
        if (gridCandidates->rowCount() == 0) {
            lblCandidate->clear();
            return;
        }
        auto t = [this](const char* f) { return gridCandidates->currentText(QString::fromUtf8(f)); };
        lblCandidate->setText(t("g_sn") + QStringLiteral("  ") + t("g_name") + QStringLiteral("  ") + t("dw_name")
            + QStringLiteral("  ") + t("gg_name"));
    });
    connect(gridCandidates, &DataGrid::activated, this, &TF_Cppl_Add2::candidateActivated);
    connect(btnAddSele, &QPushButton::clicked, this, &TF_Cppl_Add2::btnAddSeleClick);
    connect(gridComponents, &DataGrid::activated, this, &TF_Cppl_Add2::btnModiClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Cppl_Add2::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Cppl_Add2::btnDeleClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The form itself receives the drops, so dropAt can judge them by their place in the whole
    // window.
    setAcceptDrops(true);
    // Mouse events of a table view go to its viewport, so the filter that detects a drag has to
    // sit there and not on the view.
    for (DataGrid* g : { gridCandidates, gridComponents })
        g->view()->viewport()->installEventFilter(this);
}

void TF_Cppl_Add2::FormActivate()
{
    dragKey_.clear();
    lblProduct->clear();
    lblCandidate->clear();
    setQuery(gridPicker, BomEditor::productCandidates());
    // Has to come before reloadLists: the queries of both lists are asked of logic_, which learns
    // its product here.
    showProduct(session_.dlg.seleSn);
    reloadLists();
}

// Sets the product and its texts but leaves the two lists alone; the caller follows with
// reloadLists when they should change. If no goods row is found, the titles show empty brackets
// and the goods line stays blank.
void TF_Cppl_Add2::showProduct(const QString& code)
{
    logic_.setProduct(code);
    tspbh->setText(code);
    lblProduct->clear();
    const Rows r = logic_.productRow(code);
    const QString name = r.empty() ? QString() : r.text(0, QStringLiteral("g_name"));
    grpCandidates->setTitle(QLatin1Char('(') + name + QStringLiteral(")的详细配料信息"));
    grpComponents->setTitle(QLatin1Char('(') + name + QStringLiteral(")的已有配料"));
    if (r.empty())
        return;
    auto t = [&r](const char* f) { return r.text(0, QString::fromUtf8(f)); };
    lblProduct->setText(QStringLiteral("商品名称：") + t("g_name") + QStringLiteral("  单位：") + t("dw_name")
        + QStringLiteral("  规格型号：") + t("gg_name") + QStringLiteral("  备注：") + t("g_bz"));
}

void TF_Cppl_Add2::reloadLists()
{
    // The queries are fetched from logic_ again instead of calling reload(), because its product
    // may have changed since they were last set.
    setQuery(gridCandidates, logic_.candidates());
    setQuery(gridComponents, logic_.components());
}

bool TF_Cppl_Add2::extraKey(QKeyEvent* e)
{
    // Keys with a modifier are left to others, so Shift+Delete, for example, does not delete a
    // component.
    if (e->modifiers() != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Delete:
        btnDeleClick();
        return true;
    case Qt::Key_F9:
        btnModiClick();
        return true;
    case Qt::Key_F8:
        btnAddSeleClick();
        return true;
    case Qt::Key_F5:
        // F5 closes the editor ("确定退出") also while the product list
        // shows; a product is taken from that list by its 确定 button or a
        // double click only.
        accept();
        return true;
    default:
        return false;
    }
}

void TF_Cppl_Add2::tspbhChange()
{
    // Typing only narrows the goods already loaded in the picker, by name, short code or code.
    // Even a complete code does not change the product; that takes pickerOkClick.
    pickerPanel->show();
    gridPicker->setFilter(FilterGroup::search(
        { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn") }, tspbh->text().trimmed()));
}

void TF_Cppl_Add2::pickerOkClick()
{
    if (gridPicker->rowCount() == 0) {
        // Nothing in the picker matches the typed text: the editor is left without a product and
        // the picker stays open for another try.
        showProduct(QString());
        return;
    }
    const QString code = gridPicker->currentText(QStringLiteral("g_sn"));
    // The goods are passed as the picker shows them. The title, the texts and the lists change
    // only after logic_ has accepted the choice, so a refusal leaves the former product on
    // display.
    if (!logic_.chooseProduct(currentShown(*gridPicker, QStringLiteral("qmv_goods"), BomList::kProductColumns))) {
        // Deleted on another PC meanwhile: the picker reads its goods again.
        setQuery(gridPicker, BomEditor::productCandidates());
        return;
    }
    showProduct(code);
    pickerPanel->hide();
    reloadLists(); // the picker's own list stays as it was loaded
}

void TF_Cppl_Add2::tkeyChange()
{
    gridCandidates->setFilter(FilterGroup::search(
        { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name") },
        tkey->text().trimmed()));
}

void TF_Cppl_Add2::btnAddSeleClick()
{
    // Without a product there is no bill to add to, so the operator is taken to the picker with
    // the cursor in the code box.
    if (!logic_.checkProduct()) {
        pickerPanel->show();
        tspbh->setFocus();
        return;
    }
    // A dragged candidate takes precedence over the current row; the button and F8 normally find
    // none and use the current row.
    QString goods = dragged(DragSource::Candidate);
    if (goods.isEmpty()) {
        if (gridCandidates->rowCount() == 0)
            return;
        goods = gridCandidates->currentText(QStringLiteral("g_sn"));
    }
    // The id is 0 because the component has no row yet, and the product is passed along for the
    // same reason. In Modify mode the id identifies the row and no product is given.
    runModal<TF_Cppl_Sele>(session_, this, prompt_, BomQuantity::Mode::Add, goods, 0, logic_.product());
    // If the key stayed, the next F8 would offer the goods dragged last instead of the current
    // row.
    dragKey_.clear();
    reloadLists();
}

void TF_Cppl_Add2::candidateActivated()
{
    // Reached by double click and by a drop. With the setting off, the candidate goes through the
    // quantity dialog; with it on, the current row is added without one.
    if (!session_.settings.cs_tmzdsc()) {
        btnAddSeleClick();
        return;
    }
    // Added at once: without a product only the message shows.
    if (!logic_.checkProduct())
        return;
    if (gridCandidates->rowCount() == 0)
        return;
    // Added, or refused because another PC changed the bill or its goods
    // meanwhile: the lists are read again.
    logic_.addAtOnce(currentShown(*gridCandidates, QStringLiteral("qmv_goods"), BomList::kProductColumns));
    dragKey_.clear();
    reloadLists();
}

void TF_Cppl_Add2::btnModiClick()
{
    if (gridComponents->rowCount() == 0)
        return;
    runModal<TF_Cppl_Sele>(session_, this, prompt_, BomQuantity::Mode::Modify,
        gridComponents->currentText(QStringLiteral("pl_gsn")),
        gridComponents->currentValue(QStringLiteral("id")).toLongLong());
    gridComponents->reload();
}

void TF_Cppl_Add2::btnDeleClick()
{
    if (gridComponents->rowCount() == 0)
        return;
    // The row dragged is read as the drop happens; otherwise the row as the
    // list shows it. Deleted or refused, the lists are read again.
    const QString id = dragged(DragSource::Component);
    if (id.isEmpty())
        logic_.deleteComponent(currentShown(*gridComponents, QStringLiteral("qmv_plxx"), BomList::kComponentColumns));
    else
        logic_.deleteComponent(id.toLongLong());
    // Cleared whether the row was deleted or not. With row 57 still remembered, the next Delete
    // would aim at 57 instead of the current component.
    dragKey_.clear();
    reloadLists();
}

// dragKey_ holds a goods code or a component id, depending on where the drag began. Asking by
// source keeps them apart: a dragged candidate with code "1005" is never taken for the component
// row with id 1005.
QString TF_Cppl_Add2::dragged(DragSource source) const
{
    return dragSource_ == source ? dragKey_ : QString();
}

void TF_Cppl_Add2::beginDrag(DragSource source, int row)
{
    // Source and key belong together and are always set as a pair. The row is the one the mouse
    // was pressed on, which need not be the current one.
    dragSource_ = source;
    dragKey_ = source == DragSource::Candidate ? gridCandidates->text(row, QStringLiteral("g_sn"))
                                               : gridComponents->text(row, QStringLiteral("id"));
}

void TF_Cppl_Add2::dropAt(const QPoint& pos)
{
    // Without a key this form has no dragged row to act on, even if the data had the right format.
    if (dragKey_.isEmpty())
        return;
    // The list's rectangle is converted to the form's coordinates, in which pos is given. A
    // candidate counts as added anywhere to the right of its list, while a component must land on
    // that list to be deleted. With the list at x 10 and 500 wide, right() is 509: a candidate
    // dropped at 510 is added, at 509 nothing happens.
    const QRect candidates(gridCandidates->mapTo(this, QPoint(0, 0)), gridCandidates->size());
    if (dragSource_ == DragSource::Candidate && pos.x() > candidates.right())
        candidateActivated();
    else if (dragSource_ == DragSource::Component && candidates.contains(pos))
        btnDeleClick();
}

bool TF_Cppl_Add2::eventFilter(QObject* o, QEvent* e)
{
    const bool fromCandidates = o == gridCandidates->view()->viewport();
    if (!fromCandidates && o != gridComponents->view()->viewport())
        return PartnerForm::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press of another button clears the mark, so only a left press can start a drag. The
        // event still goes on to the base class below, and selecting rows works as usual.
        pressedIn_ = m->button() == Qt::LeftButton ? o : nullptr;
        pressPos_ = m->position().toPoint();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        pressedIn_ = nullptr;
    } else if (e->type() == QEvent::MouseMove && pressedIn_ == o) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A small movement during a click is not yet a drag. With a start distance of 10, moving 6
        // right and 3 down (9) does nothing, while 6 and 4 (10) starts it.
        if ((m->buttons() & Qt::LeftButton)
            && (m->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before exec(), which runs its own event loop, so one press starts at most
            // one drag. A press on the empty area below the rows is used up here too.
            pressedIn_ = nullptr;
            DataGrid* grid = fromCandidates ? gridCandidates : gridComponents;
            // Looks up the position of the press, not of the pointer now, which may already be
            // over the next row.
            const int row = grid->view()->indexAt(pressPos_).row();
            if (row >= 0) {
                beginDrag(fromCandidates ? DragSource::Candidate : DragSource::Component, row);
                auto* mime = new QMimeData;
                // The data is empty because the format alone identifies the drag; the row itself
                // waits in dragKey_.
                mime->setData(kBomDragFormat, QByteArray());
                auto* drag = new QDrag(this);
                // The QDrag takes over the mime data, and Qt deletes the QDrag once the drag is
                // finished, so neither is deleted here.
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                // The move is kept from the view, which would otherwise go on treating it as a
                // selection with the mouse.
                return true;
            }
        }
    }
    return PartnerForm::eventFilter(o, e);
}

void TF_Cppl_Add2::dragEnterEvent(QDragEnterEvent* e)
{
    // Unless the enter event is accepted, Qt sends this form neither the moves nor the drop.
    if (e->mimeData()->hasFormat(kBomDragFormat))
        e->acceptProposedAction();
}

void TF_Cppl_Add2::dragMoveEvent(QDragMoveEvent* e)
{
    // Accepted over the whole window, so the pointer shows no difference between useful and
    // useless places; dropAt decides that.
    if (e->mimeData()->hasFormat(kBomDragFormat))
        e->acceptProposedAction();
}

void TF_Cppl_Add2::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasFormat(kBomDragFormat))
        return;
    e->acceptProposedAction();
    // Acted on once the drag has ended: the add and the delete ask first.
    const QPoint pos = e->position().toPoint();
    // The position is copied because the event does not outlive this handler. With this as the
    // timer's context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this, pos] { dropAt(pos); });
}

void TF_Cppl_Add2::importClick()
{
    if (logic_.product().isEmpty())
        return;
    // seleSn belongs to whoever opened this editor. It is lent to the import window and put back
    // afterwards, so the import leaves no trace in it.
    const QString context = session_.dlg.seleSn;
    session_.dlg.seleSn = logic_.product();
    runModal<TF_Cppl_Import>(session_, this, prompt_);
    session_.dlg.seleSn = context;
    reloadLists();
}

void TF_Cppl_Add2::exportClick()
{
    if (gridComponents->rowCount() > 0)
        exportGridDialog(*gridComponents, *prompt_, this);
}

void TF_Cppl_Add2::resizeEvent(QResizeEvent* e)
{
    PartnerForm::resizeEvent(e);
    // Up to a width of 1300 the component box stays at 484; beyond that it gets half the window
    // less 100, so 1400 gives 600. The candidates take the rest.
    grpComponents->setFixedWidth(width() <= 1300 ? 484 : width() / 2 - 100);
}

// The result r is not looked at: components are already written, so the product counts even when
// the editor is left with Esc. If none was chosen, seleSn becomes empty and the list window
// locates nothing.
void TF_Cppl_Add2::done(int r)
{
    // The list window locates the product a new bill was made for.
    if (session_.dlg.djContext == QLatin1String("new"))
        session_.dlg.seleSn = logic_.product();
    PartnerForm::done(r);
}

} // namespace kav
