/*
 * Lets an operator look into stock on three tabs: current stock, stock as of a date, and stock by
 * serial number. Each tab's search reads its own boxes, gets a query from logic_ and sets it on
 * its own grid. One floating category panel serves all three tabs and remembers which box opened
 * it. Each activation refills the lists, applies the operator's rights to columns and buttons, and
 * ends with the first tab's query. While the form changes its own controls, guard_ holds "1" so
 * that their signals start no query.
 */
#include "stock/forms/kccx.h"

#include "core/db/db.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/forms/list_print.h"
#include "stock/forms/kccx_ch.h"
#include "stock/forms/kccx_cx.h"
#include "stock/forms/kccx_hd.h"
#include "stock/forms/kccx_jj.h"
#include "stock/stock_scope.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/gridmsg.h"
#include "widgets/screen_fit.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace kav {

namespace {

// Both the text shown and the mark for "no category chosen": classCode() compares the box with it,
// so every reset of a category box has to use this constant.
const QString kAllClasses = QStringLiteral("所有类别");
const QColor kBelowMinimum(245, 143, 152);

// Read-only, since the text must come from the category panel or from a reset: a name typed by
// hand would have no matching entry in classCodes_.
QLineEdit* categoryBox()
{
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setText(kAllClasses);
    box->setMaximumWidth(140);
    return box;
}

} // namespace

TF_Kccx::TF_Kccx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    pcMain = new QTabWidget(this);
    // The order of these calls fixes the tab numbers 0, 1 and 2 that tabChanged(),
    // chooseCategory() and extraKey() test. A tab put in between would send them to the wrong
    // search.
    pcMain->addTab(buildStockTab(), QStringLiteral("库存变动情况"));
    pcMain->addTab(buildAsOfTab(), QStringLiteral("历史库存查询"));
    pcMain->addTab(buildSerialTab(), QStringLiteral("库存批次查询"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pcMain);
    buildCategoryPanel();
    // A click on a category box opens the category panel below it.
    for (QLineEdit* box : { tsplb, tsplb2, tsplb3 })
        box->installEventFilter(this);
    // Connected after the tabs and the panel exist: adding the first tab to an empty QTabWidget
    // already emits currentChanged, and tabChanged() uses the panel straight away.
    connect(pcMain, &QTabWidget::currentChanged, this, &TF_Kccx::tabChanged);
    layOutGrids();
    resize(1180, 680);
}

// Runs from the constructor and again at each activation, so it replaces whole column sets and
// must not assume empty grids. The field names have to match the query results, and also the names
// FormActivate() passes to setColumnAllowed().
void TF_Kccx::layOutGrids()
{
    {
        const NumberFormatSettings nf = session_.settings.numberFormat();
        const CellFormat je = cellFormat(setJeColFormat(nf));
        const CellFormat sl = cellFormat(setSlColFormat(nf));
        const CellFormat slSum = cellFormat(setSlSumFormat(nf));
        const CellFormat jeSum = cellFormat(setHjjeSumFormat(nf));
        // Every quantity column built here gets a footer sum, with the sum's own format beside the
        // cell format.
        auto qty = [&](const char* f, const char* c) {
            GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 70);
            col.format = sl;
            col.footerFormat = slSum;
            return col.sum();
        };
        // The caller decides on the sum, because adding unit prices gives no usable figure. With
        // two goods of average cost 10 and 20 a footer of 30 would mean nothing, while their stock
        // values of 50 and 40 rightly add up to 90.
        auto money = [&](const char* f, const char* c, bool summed) {
            GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 80);
            col.format = je;
            if (summed) {
                col.footerFormat = jeSum;
                col.sum();
            }
            return col;
        };
        // The maker is listed only when the operator shows it.
        GridColumn maker(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 80);
        maker.visible = false;
        grid1->refreshColumns(
            { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).label(QStringLiteral("合计：")),
                GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QString()),
                GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 80), qty("kcsl", "当前库存"),
                qty("kczsl", "帐面库存"), qty("xssl", "销售总数"), money("g_scjj", "上次进价", false),
                money("cbjj", "平均成本", false), money("kczje", "库存总值", true), money("g_sj", "预设售价", false),
                money("xszje", "售价总值", true), GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
                GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
                GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
                maker,
                GridColumn(QStringLiteral("g_jy"), QStringLiteral("禁用"), 45),
                GridColumn(QStringLiteral("dw_name2"), QStringLiteral("单位2"), 45), qty("fzkc", "单位2库存"),
                GridColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 60),
                GridColumn(QStringLiteral("hj_name"), QStringLiteral("所在货架"), 70),
                GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) });
    }
    {
        const NumberFormatSettings nf = session_.settings.numberFormat();
        // Built as named variables because cell and footer take different formats; formatted()
        // below serves the average price, which has no footer.
        GridColumn kc(QStringLiteral("gl_kc"), QStringLiteral("库存数量"), 80);
        kc.format = cellFormat(setSlColFormat(nf));
        kc.footerFormat = cellFormat(setSlSumFormat(nf));
        GridColumn kczje(QStringLiteral("gl_kczje"), QStringLiteral("库存总值"), 90);
        kczje.format = cellFormat(setJeColFormat(nf));
        kczje.footerFormat = cellFormat(setHjjeSumFormat(nf));
        grid2->refreshColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
            GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 80),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
            GridColumn(QStringLiteral("gl_pjjj"), QStringLiteral("商品均价"), 80).formatted(cellFormat(setJeColFormat(nf))),
            kc.sum(), kczje.sum() });
    }
    {
        const NumberFormatSettings nf = session_.settings.numberFormat();
        const CellFormat je = cellFormat(setJeColFormat(nf));
        const CellFormat sl = cellFormat(setSlColFormat(nf));
        // Only the goods number column asks for a footer value, a count. Quantities and prices get
        // a cell format but no sum.
        grid3->refreshColumns(
            { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("合计：")),
                GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
                GridColumn(QStringLiteral("t_xlh"), QStringLiteral("串号"), 130),
                GridColumn(QStringLiteral("t_sl"), QStringLiteral("数量"), 50).formatted(sl),
                GridColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存"), 70).formatted(sl),
                GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
                GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
                GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
                GridColumn(QStringLiteral("kc_cbj"), QStringLiteral("成本价"), 70).formatted(je),
                GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).formatted(je),
                GridColumn(QStringLiteral("ck_name"), QStringLiteral("所在仓库"), 80),
                GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 120),
                GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 100) });
    }
}

void TF_Kccx::activationLayout()
{
    ModalDialog::activationLayout();
    // Each showing formats the lists by the settings of the moment; the
    // activation then applies the rights and the settings' columns.
    layOutGrids();
}

QWidget* TF_Kccx::buildStockTab()
{
    auto* page = new QWidget;
    grid1 = new DataGrid(session_.db(), page);
    // The comparison is strict: with a minimum of 5, a stock of 4 turns red and a stock of 5 does
    // not. With a minimum of 0 only a negative stock is marked. The minimum g_zdkc is not a column
    // of the grid, so the current stock query has to return it as well.
    grid1->setRedRows(
        [](const GridRowView& r) { return r.number(QStringLiteral("kcsl")) < r.number(QStringLiteral("g_zdkc")); },
        kBelowMinimum);
    grid1->setToolTip(QStringLiteral("红色代表当前库存小于最低库存"));

    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    comCk = new QComboBox;
    tsplb = categoryBox();
    chkJy = new QCheckBox(QStringLiteral("显示禁用商品"));
    chk0 = new QCheckBox(QStringLiteral("不显示库存为零的商品"));
    btnCx1 = button(QStringLiteral("查询(F2)"), [this] { btnCx1Click(); });
    btn_All = button(QStringLiteral("全部"), [this] { btn_AllClick(); });
    btn_Cz = button(QStringLiteral("查找"), [this] { btn_CzClick(); });
    btn_Ckmx = button(QStringLiteral("查看明细"), [this] { btn_CkmxClick(); });
    btnKchd = button(QStringLiteral("库存核对"), [this] { btnKchdClick(); });
    btn_Xgjj = button(QStringLiteral("修改均价"), [this] { btn_XgjjClick(); });
    btn_Xgjj->hide();
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    auto* btnExit = button(QStringLiteral("退出"), [this] { reject(); });

    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("商品信息：")));
    top->addWidget(tkey, 1);
    top->addWidget(label(QStringLiteral("仓库：")));
    top->addWidget(comCk);
    top->addWidget(label(QStringLiteral("类别：")));
    top->addWidget(tsplb);
    top->addWidget(chkJy);
    top->addWidget(chk0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { btnCx1, btn_All, btn_Cz, btn_Ckmx, btnKchd, btn_Xgjj, btn_Prin, btn_Export, btnExit })
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(grid1, 1);

    // Enter in this box searches too; the text boxes of the other two tabs get no such connection.
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Kccx::btnCx1Click);
    // An activation leaves these two boxes as the operator set them, unlike the texts, warehouses
    // and categories, which it resets.
    for (QCheckBox* box : { chkJy, chk0 })
        connect(box, &QCheckBox::toggled, this, [this] {
            if (guard_ != QLatin1String("1"))
                btnCx1Click();
        });
    // The signal also comes when code changes the index, as in FormActivate(), btn_AllClick() and
    // setFind(). Without the test each of them would run an extra query on half-set filters.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (guard_ != QLatin1String("1"))
            btnCx1Click();
    });
    // The row number is dropped because btn_CkmxClick() reads the grid's current row.
    connect(grid1, &DataGrid::activated, this, [this](int) { btn_CkmxClick(); });

    menu1 = new QMenu(this);
    QAction* xgjj = menu1->addAction(QStringLiteral("修改成本均价(&W)"));
    xgjj->setVisible(false);
    connect(xgjj, &QAction::triggered, this, &TF_Kccx::btn_XgjjClick);
    connect(
        menu1->addAction(QStringLiteral("查看该商品变动情况(&X)")), &QAction::triggered, this, &TF_Kccx::btn_CkmxClick);
    connect(menu1->addAction(QStringLiteral("复制商品名称(&Y)")), &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(grid1->currentText(QStringLiteral("g_name"))); });
    connect(menu1->addAction(QStringLiteral("复制商品编号(&Z)")), &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(grid1->currentText(QStringLiteral("g_sn"))); });
    connect(menu1->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, this, &TF_Kccx::btn_ExportClick);
    QAction* layout = menu1->addAction(QString());
    // One menu item with two actions: it saves the current layout when gridLayoutOk is "1" and
    // otherwise opens the layout dialog. The text set in the aboutToShow handler tests the same
    // value, so the two conditions have to change together.
    connect(layout, &QAction::triggered, this, [this] {
        if (session_.gridLayoutOk == QLatin1String("1"))
            saveGridLayout(session_, QStringLiteral("kccx"), *grid1, *prompt_);
        else
            showGridMsg(session_, *grid1, this);
    });
    // The caption is chosen at each opening of the menu, since the session value can differ from
    // one opening to the next.
    connect(menu1, &QMenu::aboutToShow, this, [this, layout] {
        layout->setText(session_.gridLayoutOk == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                                                    : QStringLiteral("定义列表布局(&B)"));
    });
    grid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // No menu on an empty list, so the copy actions have rows to read from. For a scroll area such
    // as this view the signal gives the point in viewport coordinates, hence the mapping through
    // the viewport and not the view.
    connect(grid1->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (grid1->rowCount() > 0)
            menu1->popup(grid1->view()->viewport()->mapToGlobal(p));
    });
    return page;
}

QWidget* TF_Kccx::buildAsOfTab()
{
    auto* page = new QWidget;
    grid2 = new DataGrid(session_.db(), page);
    comCk2 = new QComboBox;
    // Changing the date runs no query by itself; the new date counts at the next search, which a
    // change of warehouse or category also starts.
    tdate1 = new QDateEdit;
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    tsplb2 = categoryBox();
    tName = new QLineEdit;
    refuseSearchChars(tName);
    holdSearch(tName, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("仓库：")));
    top->addWidget(comCk2);
    top->addWidget(label(QStringLiteral("截止时间：")));
    top->addWidget(tdate1);
    top->addWidget(label(QStringLiteral("类别：")));
    top->addWidget(tsplb2);
    top->addWidget(label(QStringLiteral("商品名称或编号：")));
    top->addWidget(tName, 1);
    top->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); }));
    top->addWidget(button(QStringLiteral("导出"), [this] { btnExport1Click(); }));
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addWidget(grid2, 1);
    connect(comCk2, &QComboBox::currentIndexChanged, this, [this] {
        if (guard_ != QLatin1String("1"))
            btnSearch1Click();
    });
    return page;
}

QWidget* TF_Kccx::buildSerialTab()
{
    auto* page = new QWidget;
    grid3 = new DataGrid(session_.db(), page);
    // Choosing a warehouse here starts no query, unlike on the other two tabs, so filling this
    // list needs no guard.
    comCk3 = new QComboBox;
    tsplb3 = categoryBox();
    tName3 = new QLineEdit;
    refuseSearchChars(tName3);
    holdSearch(tName3, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    chkZero = new QCheckBox(QStringLiteral("显示数量为0的商品"));
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("仓库：")));
    top->addWidget(comCk3);
    top->addWidget(label(QStringLiteral("类别：")));
    top->addWidget(tsplb3);
    top->addWidget(label(QStringLiteral("商品信息：")));
    top->addWidget(tName3, 1);
    top->addWidget(chkZero);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); }));
    buttons->addWidget(button(QStringLiteral("删除库存为0 的数据"), [this] { btnDele0Click(); }));
    buttons->addWidget(button(QStringLiteral("串号跟踪"), [this] { btn_ChmxClick(); }));
    buttons->addWidget(button(QStringLiteral("串号核对"), [this] { btnDphdClick(); }));
    buttons->addWidget(button(QStringLiteral("导出"), [this] { btnExport3Click(); }));
    buttons->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    buttons->addStretch(1);
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(grid3, 1);
    // Uses clicked where the first tab's check boxes use toggled: setChecked() does not emit
    // clicked, so the reset in FormActivate() starts no query and needs no guard.
    connect(chkZero, &QCheckBox::clicked, this, &TF_Kccx::btnSearch3Click);
    return page;
}

void TF_Kccx::buildCategoryPanel()
{
    // A child of the window and not of a tab page, so that one panel can lie over whichever tab is
    // open.
    RzPanel_GClass = new QFrame(this);
    RzPanel_GClass->setObjectName(QStringLiteral("RzPanel_GClass"));
    RzPanel_GClass->setFrameShape(QFrame::Box);
    RzPanel_GClass->setAutoFillBackground(true);
    tvClass = new CategoryTree(RzPanel_GClass);
    auto* lay = new QVBoxLayout(RzPanel_GClass);
    lay->addWidget(tvClass, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), RzPanel_GClass);
    auto* exit = new QPushButton(QStringLiteral("退出"), RzPanel_GClass);
    lay->addLayout(buttonRow({ ok, exit }));
    connect(ok, &QPushButton::clicked, this, &TF_Kccx::chooseCategory);
    connect(exit, &QPushButton::clicked, RzPanel_GClass, &QWidget::hide);
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, &TF_Kccx::chooseCategory);
    RzPanel_GClass->resize(260, 360);
    // Hidden explicitly, because a child created before its window is shown would otherwise appear
    // together with it.
    RzPanel_GClass->hide();
}

// The box is remembered because chooseCategory() gets no argument telling where the choice
// belongs. The panel is raised last so that it lies above the tab widget.
void TF_Kccx::showCategoryPanel(QLineEdit* box)
{
    categoryTarget_ = box;
    placeBelow(RzPanel_GClass, box);
    RzPanel_GClass->show();
    RzPanel_GClass->raise();
}

bool TF_Kccx::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        for (QLineEdit* box : { tsplb, tsplb2, tsplb3 })
            if (watched == box) {
                showCategoryPanel(box);
                // The press ends here, so the box itself never handles it.
                return true;
            }
    return ModalDialog::eventFilter(watched, e);
}

// Takes the choice from the OK button and from a double click in the tree. The name goes into the
// box that opened the panel and the code into classCodes_ under that box; then the open tab is
// searched. Target and tab belong together because tabChanged() hides the panel on every change of
// tab.
void TF_Kccx::chooseCategory()
{
    RzPanel_GClass->hide();
    if (!categoryTarget_)
        return;
    categoryTarget_->setText(tvClass->currentValue(QStringLiteral("gc_name")).toString());
    classCodes_.insert(categoryTarget_, tvClass->currentValue(QStringLiteral("gc_sn")).toString());
    switch (pcMain->currentIndex()) {
    case 0:
        btnCx1Click();
        break;
    case 1:
        btnSearch1Click();
        break;
    default:
        btnSearch3Click();
    }
}

// The text is tested before the map, since a reset box may still have an old entry. After choosing
// code "0102" and then pressing the button for all, the box reads kAllClasses while "0102" stays
// in classCodes_; the result is still empty. A box without an entry gives an empty code too.
QString TF_Kccx::classCode(const QLineEdit* box) const
{
    return box->text() == kAllClasses ? QString() : classCodes_.value(box);
}

void TF_Kccx::FormActivate()
{
    // A find left over from an earlier showing must not narrow the first query of this one.
    find_.reset();
    // Has to come before the tab change and the list filling below, whose signals would otherwise
    // query with filters not yet reset.
    guard_ = QStringLiteral("1");
    pcMain->setCurrentIndex(0);
    fillCombo(comCk, logic_.warehouses(), 0);
    fillCombo(comCk2, logic_.asOfWarehouses(), 0);
    fillCombo(comCk3, logic_.serialWarehouses(), 0);
    btnKchd->setEnabled(hasRight(session_, RightModule::kcgl, 12));
    btn_Xgjj->setEnabled(hasRight(session_, RightModule::kcgl, 13));
    btn_Ckmx->setEnabled(hasRight(session_, RightModule::tjgl, 1));
    for (QLineEdit* box : { tsplb, tsplb2, tsplb3 })
        box->setText(kAllClasses);
    classCodes_.clear();
    for (QLineEdit* box : { tkey, tName, tName3 })
        box->clear();
    chkZero->setChecked(false);
    tdate1->setDate(QDate::currentDate());
    // Read again at each activation, so that changes to the categories show. The columns gc_name
    // and gc_sn are needed by chooseCategory().
    tvClass->load(session_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key")));
    tvClass->expandAll();
    // An empty category table gives a tree without a first item to select.
    if (tvClass->topLevelItemCount() > 0)
        tvClass->setCurrentItem(tvClass->topLevelItem(0));
    // Uses the same key "kccx" as the save in the grid's menu. The layout is loaded before the
    // calls below, which then set the rights on columns already arranged.
    loadGridLayout(session_, QStringLiteral("kccx"), *grid1);

    const SystemSettings& st = session_.settings;
    // The stock value goes with the unit costs, because it gives them away beside the quantity: a
    // value of 500 for a stock of 50 means a cost of 10. The sales total is tied to the sales
    // price below in the same way.
    for (const char* f : { "g_scjj", "cbjj", "kczje" })
        grid1->setColumnAllowed(QString::fromUtf8(f), st.canSeeCbj);
    for (const char* f : { "g_sj", "xszje" })
        grid1->setColumnAllowed(QString::fromUtf8(f), st.canSeeXsj);
    for (const char* f : { "gl_pjjj", "gl_kczje" })
        grid2->setColumnAllowed(QString::fromUtf8(f), st.canSeeCbj);
    grid3->setColumnAllowed(QStringLiteral("kc_cbj"), st.canSeeCbj);
    grid3->setColumnAllowed(QStringLiteral("g_sj"), st.canSeeXsj);
    // Either right alone is not enough to print.
    btn_Prin->setEnabled(st.canSeeCbj && st.canSeeXsj);
    grid1->setColumnAllowed(QStringLiteral("kczsl"), st.cs_sprk() || st.cs_spck());
    for (const char* f : { "dw_name2", "fzkc", "g_zhxs" })
        grid1->setColumnAllowed(QString::fromUtf8(f), st.cs_cs003());
    grid1->setColumnAllowed(QStringLiteral("hj_name"), st.cs_cs012());

    btnCx1Click();
    guard_ = QStringLiteral("0");
}

// Every query of the first tab passes through here: buttons, F2, Enter, category choice,
// activation and find. It gathers the whole filter afresh, so callers only need to set the
// controls, or find_, beforehand.
void TF_Kccx::btnCx1Click()
{
    CurrentStockFilter f;
    f.warehouse = currentComSn(comCk);
    f.classCode = classCode(tsplb);
    f.key = toSafeText(tkey->text().trimmed());
    f.hideZero = chk0->isChecked();
    f.showDisabled = chkJy->isChecked();
    f.find = find_;
    const SqlQuery q = logic_.currentStock(f);
    grid1->setQuery(q.sql, q.params);
    // A find counts for one query. The next search uses the boxes alone unless setFind() supplies
    // a new one.
    find_.reset();
    // Releases the guard for setFind() as well, which sets it to "1" and relies on this line to
    // end it.
    guard_ = QStringLiteral("0");
}

void TF_Kccx::btn_AllClick()
{
    // Without the guard, setting the warehouse would already query with the old category and text,
    // and the call below would query a second time.
    guard_ = QStringLiteral("1");
    comCk->setCurrentIndex(0);
    tsplb->setText(kAllClasses);
    tkey->clear();
    btnKchd->setEnabled(hasRight(session_, RightModule::kcgl, 12));
    btnCx1Click();
    guard_ = QStringLiteral("0");
}

void TF_Kccx::btn_CzClick()
{
    TF_Kccx_Cx dlg(session_, this, prompt_);
    if (dlg.exec() == QDialog::Accepted)
        setFind(dlg.find(), dlg.warehouse());
}

// Shows the find's warehouse in the list and hands its conditions to one query. The tab's
// category, text and check boxes are left alone and go into the same filter.
void TF_Kccx::setFind(const StockFind& find, const QString& warehouse)
{
    guard_ = QStringLiteral("1");
    // An empty warehouse selects the entry stored under kExtraItemCode. A code missing from the
    // list makes findData() return -1, and the first entry is taken instead.
    const int i = comCk->findData(warehouse.isEmpty() ? kExtraItemCode : warehouse);
    comCk->setCurrentIndex(i >= 0 ? i : 0);
    find_ = find;
    btnCx1Click();
}

void TF_Kccx::btn_CkmxClick()
{
    // The button's state is tested here because a double click on a row and the grid's menu also
    // lead here, and neither is disabled along with the button.
    if (!btn_Ckmx->isEnabled() || grid1->rowCount() == 0)
        return;
    // The goods number travels through the session, since create() takes only a name, the session
    // and a parent. It is set before the window is built and cleared at the end on both branches,
    // so that it does not linger for a later opening.
    session_.dlg.queryGoodsSn = grid1->currentText(QStringLiteral("g_sn"));
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(QStringLiteral("TF_Qmvmx"), session_, this));
    if (dlg) {
        dlg->setWindowTitle(
            QStringLiteral("商品库存明细表(") + grid1->currentText(QStringLiteral("g_name")) + QStringLiteral(")"));
        dlg->exec();
    } else {
        prompt_->info(QStringLiteral("此功能尚未提供"));
    }
    session_.dlg.queryGoodsSn.clear();
}

void TF_Kccx::btnKchdClick()
{
    if (!btnKchd->isEnabled())
        return;
    TF_kccx_Hd dlg(session_, this, prompt_);
    dlg.exec();
}

void TF_Kccx::btn_XgjjClick()
{
    if (!btn_Xgjj->isEnabled() || grid1->rowCount() == 0)
        return;
    // Kept before the dialog opens, because reload() fetches the rows anew and locate() then needs
    // the number to return to the same goods. The warehouse passed on is the one chosen in the
    // list above the grid, not a value of the row.
    const QString goods = grid1->currentText(QStringLiteral("g_sn"));
    TF_Kccx_Jj dlg(session_, this, prompt_, goods, grid1->currentText(QStringLiteral("g_name")), currentComSn(comCk),
        comCk->currentText(), grid1->currentValue(QStringLiteral("cbjj")).toDouble());
    dlg.exec();
    grid1->reload();
    grid1->locate(QStringLiteral("g_sn"), goods);
}

void TF_Kccx::btn_PrinClick()
{
    if (!btn_Prin->isEnabled() || grid1->rowCount() == 0)
        return;
    // The print lists what the grid shows, a find included.
    previewGridReport(session_, *prompt_, this, QStringLiteral("kccx.fr3"), *grid1,
        { { QStringLiteral("ckName"), comCk->currentText() } });
}

void TF_Kccx::btn_ExportClick()
{
    exportGridDialog(*grid1, *prompt_, this, WorkbookKinds::XlsOnly);
}

void TF_Kccx::btnSearch1Click()
{
    // Without a warehouse code there is no query and the grid keeps its earlier rows.
    const QString w = currentComSn(comCk2);
    if (w.isEmpty())
        return;
    const SqlQuery q = logic_.stockAsOf(w, tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), classCode(tsplb2),
        toSafeText(tName->text().trimmed()));
    grid2->setQuery(q.sql, q.params);
}

void TF_Kccx::btnExport1Click()
{
    // Unlike the first and third tabs' exports, this one needs no rows.
    exportGridDialog(*grid2, *prompt_, this, WorkbookKinds::Both, EmptyGrid::Exported);
}

SerialFilter TF_Kccx::serialFilter() const
{
    // The values are matched to the fields of SerialFilter by position. The first three are all
    // strings, so swapping two of them would still compile and filter by the wrong field.
    return { currentComSn(comCk3), classCode(tsplb3), toSafeText(tName3->text().trimmed()), chkZero->isChecked() };
}

void TF_Kccx::btnSearch3Click()
{
    const SqlQuery q = logic_.serials(serialFilter());
    grid3->setQuery(q.sql, q.params);
}

void TF_Kccx::btnDele0Click()
{
    if (grid3->rowCount() == 0)
        return;
    // None of the tab's filter is passed, so warehouse, category and text do not limit the
    // deletion. A negative result leaves the grid as it is; zero or more reloads it.
    if (logic_.deleteGoneSerials() >= 0)
        grid3->reload();
}

void TF_Kccx::btn_ChmxClick()
{
    if (grid3->rowCount() == 0)
        return;
    const QString serial = grid3->currentText(QStringLiteral("t_xlh"));
    // A row without a serial number has nothing to trace, so no dialog opens.
    if (serial.isEmpty())
        return;
    TF_Kccx_Chmx dlg(session_, this, prompt_, serial);
    dlg.exec();
}

void TF_Kccx::btnDphdClick()
{
    if (grid3->rowCount() == 0)
        return;
    const QString goods = grid3->currentText(QStringLiteral("g_sn"));
    // The id identifies the row, and the seven texts after it are matched by position, so their
    // order must stay. Only an accepted dialog reloads the grid, which then goes back to the goods
    // by number.
    TF_Kccx_Ch dlg(session_, this, prompt_, grid3->currentValue(QStringLiteral("id")).toLongLong(),
        { goods, grid3->currentText(QStringLiteral("g_name")), grid3->currentText(QStringLiteral("gg_name")),
            grid3->currentText(QStringLiteral("dw_name")), grid3->currentText(QStringLiteral("color_name")),
            grid3->currentText(QStringLiteral("g_bz")), grid3->currentText(QStringLiteral("t_xlh")) });
    if (dlg.exec() == QDialog::Accepted) {
        grid3->reload();
        grid3->locate(QStringLiteral("g_sn"), goods);
    }
}

void TF_Kccx::btnExport3Click()
{
    exportGridDialog(*grid3, *prompt_, this, WorkbookKinds::XlsOnly);
}

void TF_Kccx::tabChanged(int index)
{
    // The panel was placed under a box of the tab being left, so it is hidden even while the guard
    // is on.
    RzPanel_GClass->hide();
    if (guard_ == QLatin1String("1"))
        return;
    // The second and third tabs query again at each visit. The first is left out: going back to it
    // shows the rows of its last query, including those of a find.
    if (index == 1)
        btnSearch1Click();
    else if (index == 2)
        btnSearch3Click();
}

bool TF_Kccx::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 && pcMain->currentIndex() == 0) {
        btnCx1Click();
        return true;
    }
    if (e->key() == Qt::Key_F2 && pcMain->currentIndex() == 2) {
        btnSearch3Click();
        return true;
    }
    return false;
}

} // namespace kav
