/*
 * Lets the operator pick goods from the warehouse of a repair order, gathers them in a staging
 * list and copies that list into the order on confirmation. Opening the window reads the
 * warehouse, fills the goods list and empties the staging list. Picking or modifying goes through
 * a TF_Wxgl_Sele dialog, and the staging grid is queried again once that dialog is accepted.
 * Accepting and rejecting both end in done(), which asks about staged lines unless confirmed_ says
 * the matter is settled.
 */
#include "frontdesk/forms/wxgl_add.h"

#include "core/db/db.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/text_room.h"
#include "widgets/search_length.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kav {

namespace {

// Shared by both goods grids, so btnSeleClick can read the same fields from whichever grid is in
// view. The price format is taken from the session's settings when the window is built.
std::vector<GridColumn> goodsColumns(const Session& s)
{
    const CellFormat money = cellFormat(setJeColFormat(s.settings.numberFormat()));
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 80),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_tym"), QStringLiteral("OEM号"), 80),
        GridColumn(QStringLiteral("g_yjlx"), QStringLiteral("适用车型"), 80),
        GridColumn(QStringLiteral("g_cx"), QStringLiteral("车系"), 60),
        GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).formatted(money),
        GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 60) };
}

} // namespace

TF_Wxgl_Add::TF_Wxgl_Add(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , order_(order)
    , number_(order.value(QStringLiteral("gl_djh")))
{
    setObjectName(QStringLiteral("TF_Wxgl_Add"));
    setWindowTitle(QStringLiteral("选择维修配件"));
    // Parts go out at sale prices.
    setPriceBasis(PriceBasis::Sale);
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* lv = new QVBoxLayout(left);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(label(QStringLiteral("输入商品编号或名称查询："), left));
    tkey = new QLineEdit(left);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    keepRoomFor(tkey, tkey->placeholderText());
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    keyRow->addStretch();
    btnSele = button(QStringLiteral("加入所选商品"), [this] { btnSeleClick(); });
    keyRow->addWidget(btnSele);
    lv->addLayout(keyRow);
    // The box on a line of its own, as wide as its whole hint.
    lv->addWidget(tkey);
    lv->addWidget(label(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"), left));
    tabs = new QTabWidget(left);
    cxGridView = new DataGrid(session.db(), tabs);
    cxGridView->setColumns(goodsColumns(session));
    auto* byClass = new QSplitter(Qt::Horizontal, tabs);
    DBTreeView = new CategoryTree(byClass);
    cxGridGoods2View = new DataGrid(session.db(), byClass);
    cxGridGoods2View->setColumns(goodsColumns(session));
    byClass->addWidget(DBTreeView);
    byClass->addWidget(cxGridGoods2View);
    byClass->setStretchFactor(1, 3);
    // The order of the tabs matters: goodsGrid() and loadGoods() take index 0 for the plain list
    // and any other index for the list by category.
    tabs->addTab(cxGridView, QStringLiteral("商品清单"));
    tabs->addTab(byClass, QStringLiteral("商品列表"));
    lv->addWidget(tabs, 1);

    auto* right = groupSelected = new QGroupBox(QStringLiteral("所选商品"), this);
    auto* rv = new QVBoxLayout(right);
    cxGrid1View = new DataGrid(session.db(), right);
    const CellFormat money = cellFormat(setJeColFormat(session.settings.numberFormat()));
    cxGrid1View->setColumns({ GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120).count(),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 60).formatted(money),
        GridColumn(QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 50),
        GridColumn(QStringLiteral("g_sj"), QStringLiteral("折后价"), 60).formatted(money),
        GridColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50),
        GridColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).formatted(money) });
    rv->addWidget(cxGrid1View, 1);
    btnModi = button(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    btnDel = button(QStringLiteral("删除(Del)"), [this] { btnDelClick(); });
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("取消(Esc)"), [this] { reject(); });
    rv->addLayout(buttonRow({ btnModi, btnDel, btnOK, btnCancel }));

    auto* lay = new QHBoxLayout(this);
    // The collected lines' width follows the window, not the other way round:
    // a width taken in a wide window must not keep the window from narrowing.
    lay->setSizeConstraint(QLayout::SetNoConstraint);
    lay->addWidget(left, 1);
    lay->addWidget(right);
    resize(1100, 600);
    // A hidden widget gets its resize event only when shown, so the width is set here once by
    // hand. With the 1100 just given, the group gets 474.
    fitSelected();

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged, and loadGoods() would then run before warehouse_ is known.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { loadGoods(); });
    connect(DBTreeView, &CategoryTree::currentKeyChanged, this, [this] { loadGoods(); });
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Wxgl_Add::searchGoods);
    // With cs_hcj set, the list is searched only on Enter; otherwise it is searched on every
    // change of the text as well.
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!session_.settings.cs_hcj())
            searchGoods();
    });
    connect(cxGridView, &DataGrid::activated, this, [this] { btnSeleClick(); });
    connect(cxGridGoods2View, &DataGrid::activated, this, [this] { btnSeleClick(); });
    connect(cxGrid1View, &DataGrid::activated, this, [this] { btnOKClick(); });
}

void TF_Wxgl_Add::FormActivate()
{
    // Read before anything below, since selecting a category or a tab can emit a signal that runs
    // loadGoods() with this warehouse. Should the number have several rows, the one with the
    // lowest id counts.
    warehouse_ = session_.db().value(
        QStringLiteral("select ck_sn from qmv_wxd where gl_djh=? order by id limit 1"), { number_ });
    tkey->clear();
    DBTreeView->load(session_.db().rows(RepairLines::categoriesSql()));
    DBTreeView->selectFirstLeaf();
    tabs->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex(0) emits nothing when the first tab is already
    // current.
    loadGoods();
    // Cleared before the grid is read, so the window opens without lines left in the staging list.
    logic_.clearStaging();
    reloadStaging();
    tkey->setFocus();
}

DataGrid* TF_Wxgl_Add::goodsGrid() const
{
    return tabs->currentIndex() == 0 ? cxGridView : cxGridGoods2View;
}

// Queries only the grid in view; the other one is loaded when its tab is chosen, through
// currentChanged. The second tab also narrows the goods to the category selected in the tree.
void TF_Wxgl_Add::loadGoods()
{
    const SqlQuery q = tabs->currentIndex() == 0
        ? logic_.goodsQuery(warehouse_)
        : logic_.goodsQuery(warehouse_, DBTreeView->currentValue(QStringLiteral("gc_sn")).toString());
    goodsGrid()->setQuery(q.sql, q.params);
    // The text in the search box may have changed while this grid was hidden, so its filter is set
    // anew after each load.
    searchGoods();
}

void TF_Wxgl_Add::searchGoods()
{
    goodsGrid()->setFilter(RepairLines::search(tkey->text()));
}

void TF_Wxgl_Add::reloadStaging()
{
    const SqlQuery q = logic_.stagingQuery();
    cxGrid1View->setQuery(q.sql, q.params);
}

// Returning true reports the key as handled; false leaves it to the caller.
bool TF_Wxgl_Add::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9:
        btnModiClick();
        return true;
    case Qt::Key_Delete:
        btnDelClick();
        return true;
    default:
        return false;
    }
}

void TF_Wxgl_Add::btnSeleClick()
{
    DataGrid* grid = goodsGrid();
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // The stock is judged from the row as displayed, before the dialog opens. A text that is not a
    // number converts to 0.
    if (!logic_.mayPick(grid->currentText(QStringLiteral("kc_sl")).toDouble()))
        return;
    TF_Wxgl_Sele dlg(
        session_, this, prompt_, TF_Wxgl_Sele::Target::New, grid->currentText(QStringLiteral("g_sn")), number_);
    if (dlg.exec() == QDialog::Accepted)
        reloadStaging();
}

void TF_Wxgl_Add::btnModiClick()
{
    if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0)
        return;
    // The staging query must deliver id and g_sn although the grid has no column for them. The id
    // is kept in a variable because the reload below replaces the rows.
    const qint64 id = cxGrid1View->currentText(QStringLiteral("id")).toLongLong();
    TF_Wxgl_Sele dlg(
        session_, this, prompt_, TF_Wxgl_Sele::Target::Staged, cxGrid1View->currentText(QStringLiteral("g_sn")), number_, id);
    // The collected lines read again stay on the line modified.
    if (dlg.exec() == QDialog::Accepted) {
        reloadStaging();
        cxGrid1View->locate(QStringLiteral("id"), id);
    }
}

void TF_Wxgl_Add::btnDelClick()
{
    if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0)
        return;
    if (logic_.deleteStaged(cxGrid1View->currentText(QStringLiteral("id")).toLongLong()))
        reloadStaging();
}

// Any refusal other than a stale order leaves the window open with the staged lines, so the
// operator can correct them and confirm again.
void TF_Wxgl_Add::btnOKClick()
{
    if (!logic_.confirm(order_)) {
        // The order went, or was archived, on another PC: the collected
        // lines have no order to go to; the workbench reads it again.
        if (logic_.refusedAsStale()) {
            confirmed_ = true;
            reject();
        }
        return;
    }
    // Must be set before accept(), which runs done(); with lines still staged, the operator would
    // otherwise be asked to save what was just confirmed.
    confirmed_ = true;
    accept();
}

void TF_Wxgl_Add::fitSelected()
{
    // At 1300 the group is 474 wide, at 1301 it jumps to 650 - 100 = 550, and at 1600 it is 700.
    // The goods side takes the rest through its stretch factor.
    groupSelected->setFixedWidth(width() <= 1300 ? 474 : width() / 2 - 100);
}

void TF_Wxgl_Add::resizeEvent(QResizeEvent* e)
{
    ModalDialog::resizeEvent(e);
    fitSelected();
}

// Returning without calling the base keeps the window open. That happens on Cancel, and on Yes
// when the order refuses the lines.
void TF_Wxgl_Add::done(int r)
{
    if (!confirmed_ && logic_.stagedCount() > 0) {
        switch (prompt_->askYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
        case Prompt::Answer::Yes:
            // refusedAsStale() is asked only after confirm() has failed. A stale order lets the
            // window close, since staying could not save the lines; another refusal keeps it open.
            if (!logic_.confirm(order_) && !logic_.refusedAsStale())
                return;
            break;
        case Prompt::Answer::No:
            // No discards the staged lines before closing.
            logic_.clearStaging();
            break;
        case Prompt::Answer::Cancel:
            return;
        }
    }
    ModalDialog::done(r);
}

} // namespace kav
