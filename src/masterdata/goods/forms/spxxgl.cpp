/*
 * Shows a category tree beside a goods list and passes commands on the focused or selected goods
 * to the Spxxgl logic object or to a dialog. sqlMode() splits the listing in two: in SQL mode a
 * search or a category click runs a new query, otherwise the grid's filter narrows rows already
 * listed. FormActivate resets the search, the copied goods and the tree, and runs again through
 * dialogClosed, so whatever a command needs from the selection must be read before its dialog
 * closes. Dialogs get their context from session_.dlg slots, filled before exec and cleared
 * afterwards.
 */
#include "masterdata/goods/forms/spxxgl.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/forms/list_print.h"
#include "masterdata/goods/forms/class_tree_panel.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_photos.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/gridmsg.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Fields the filter-mode search looks in. They are plain grid fields, without the qmv_goods prefix
// used for the search box in the constructor, and they include color_name, which that list does
// not.
const QStringList kFilterFields { QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
    QStringLiteral("gg_name"), QStringLiteral("g_sptm"), QStringLiteral("color_name") };

// A dialog's auto-default button is pressed by Enter, which here has to reach the search box
// instead. The button starts without a parent and gets one from the layout it is put in.
QPushButton* toolButton(const QString& text)
{
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The base class has to be set up first: logic_ takes its *prompt_, not the prompt argument, which
// may be null. Further down the order matters too, as the category menu needs tvClass and
// buildGrid needs grid.
TF_Spxxgl::TF_Spxxgl(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("商品信息管理"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // Left: the category tree and its search.
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(new QLabel(QStringLiteral("商品类别")));
    auto* classSearch = new QHBoxLayout;
    classSearch->addWidget(new QLabel(QStringLiteral("类别名称：")));
    tname = new QLineEdit;
    holdSearch(tname, QStringList { QStringLiteral("qmv_goodsclass.gc_name") });
    classSearch->addWidget(tname, 1);
    btnClassSearch = toolButton(QStringLiteral("查找"));
    classSearch->addWidget(btnClassSearch);
    lv->addLayout(classSearch);
    tvClass = new CategoryTree;
    lv->addWidget(tvClass, 1);
    classMenu_ = new ClassTreeMenu(session_, *prompt_, tvClass,
        { QStringLiteral("创建类别(&W)"), QStringLiteral("重命名(&X)"), QStringLiteral("删除类别(&Y)"),
            QStringLiteral("移到上级栏目(&D)"), QStringLiteral("移到下级栏目(&D)"), QStringLiteral("拖动栏目(&M)") });
    {
        // "类别移动" belongs to the bulk tools; it sits after "删除类别".
        QAction* move = new QAction(QStringLiteral("类别移动(&Z)"), classMenu_->menu());
        // The registry is asked once, while the window is built. A form registered later leaves
        // its entry disabled until another window is made; this holds for the other has() checks
        // in this constructor too.
        move->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Spxxgl_Move")));
        classMenu_->insertNodeAction(3, move);
        connect(move, &QAction::triggered, this, [this] {
            // There are two ways to have no category code. With no current key in the tree the
            // operator is told to choose; with a current node that has no code the click ends
            // silently.
            if (currentClassCode().isEmpty()) {
                if (tvClass->currentKey().isEmpty())
                    prompt_->info(QStringLiteral("请选择类别！"));
                return;
            }
            openTool(QStringLiteral("TF_Spxxgl_Move"));
        });
    }

    // Right: tool bar, search and the list.
    auto* right = new QWidget;
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    btnAdd = toolButton(QStringLiteral("增加"));
    btnModi = toolButton(QStringLiteral("修改"));
    btnDele = toolButton(QStringLiteral("删除"));
    btnImport = toolButton(QStringLiteral("导入"));
    btnOtherImport = new QToolButton;
    btnOtherImport->setText(QStringLiteral("其他导入操作"));
    btnOtherImport->setPopupMode(QToolButton::InstantPopup);
    auto* importMenu = new QMenu(btnOtherImport);
    // The form name serves twice: openTool creates the dialog by it, and it becomes the action's
    // object name, by which FormActivate finds the entries to show or hide.
    const std::pair<QString, QString> imports[]
        = { { QStringLiteral("导入辅助单位(&X)"), QStringLiteral("TF_Spxxgl_ImportFzdw") },
              { QStringLiteral("导入商品单价(&Y)"), QStringLiteral("TF_Spxxgl_ImportDj") },
              { QStringLiteral("导入商品库位(&Z)"), QStringLiteral("TF_Spxxgl_ImportKw") } };
    for (const auto& [caption, form] : imports) {
        QAction* a = importMenu->addAction(caption);
        a->setObjectName(form);
        a->setEnabled(FormRegistry::instance().has(form));
        // Each import changes goods the list shows: nothing to do while it
        // shows none.
        connect(a, &QAction::triggered, this, [this, form = form] {
            // The lambda holds its own copy of the name (form = form), as the imports array is
            // gone once the constructor returns. The grid is made further down, but before a click
            // can arrive.
            if (grid->rowCount() > 0)
                openTool(form);
        });
    }
    btnOtherImport->setMenu(importMenu);
    btnExport = toolButton(QStringLiteral("导出"));
    btnCppl = toolButton(QStringLiteral("产品配料"));
    btnExit = toolButton(QStringLiteral("退出"));
    for (QWidget* w : std::initializer_list<QWidget*> {
             btnAdd, btnModi, btnDele, btnImport, btnOtherImport, btnExport, btnCppl, btnExit })
        tools->addWidget(w);
    tools->addStretch();
    rv->addLayout(tools);
    auto* search = new QHBoxLayout;
    lblSearch = new QLabel;
    tkey = new QLineEdit;
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_goods.g_sptm") });
    btnSearch = toolButton(QStringLiteral("查询"));
    cbShowJy = new QCheckBox(QStringLiteral("显示禁用商品"));
    cbShowPic = new QCheckBox(QStringLiteral("单击显示图片"));
    search->addWidget(lblSearch);
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch);
    search->addWidget(cbShowJy);
    search->addWidget(cbShowPic);
    rv->addLayout(search);
    rv->addWidget(new QLabel(QStringLiteral("商品列表")));
    grid = new DataGrid(session_.db(), right);
    rv->addWidget(grid, 1);
    // Needs the grid made just above. Its stock footer also asks for the current category, so the
    // tree has to exist before the footer is worked out.
    buildGrid();

    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Index 1 is the list side: extra width goes to it when the window grows, while the tree keeps
    // its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, 780 });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // The photo box is a child of the window but in no layout, so it floats over the list;
    // placePhotoBox sets its position and showPhotoBox raises it above the splitter.
    imgPhoto = new QLabel(this);
    imgPhoto->setFixedSize(240, 180);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setAutoFillBackground(true);
    imgPhoto->hide();
    // QLabel has no clicked signal, so the window watches its events to catch the click that
    // closes the photo.
    imgPhoto->installEventFilter(this);

    // The grid's pop-up menu.
    gridMenu = new QMenu(this);
    // Takes a member function or a lambda as handler and returns the action, so that a caller can
    // keep it or switch it off in the same statement.
    auto add = [this](const QString& caption, auto handler) {
        QAction* a = gridMenu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add(QStringLiteral("增加(&I)"), &TF_Spxxgl::btnAddClick);
    add(QStringLiteral("修改(&L)"), &TF_Spxxgl::btnModiClick);
    add(QStringLiteral("删除(&M)"), &TF_Spxxgl::btnDeleClick);
    gridMenu->addSeparator();
    add(QStringLiteral("复制(&N)"), &TF_Spxxgl::copyGoods);
    actPaste_ = add(QStringLiteral("粘贴(&O)"), &TF_Spxxgl::pasteGoods);
    gridMenu->addSeparator();
    add(QStringLiteral("修改类别(&P)"), &TF_Spxxgl::changeClass)
        ->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Spxxgl_Class")));
    const std::pair<QString, QString> bulk[] = { { QStringLiteral("批量删除(&Q)"), QStringLiteral("TF_Spxxgl_Dele") },
        { QStringLiteral("修改最低库存(&R)"), QStringLiteral("TF_Spxxgl_Zdkc") } };
    for (const auto& [caption, form] : bulk)
        add(caption, [this, form = form] {
            if (hasRows())
                openTool(form);
        })->setEnabled(FormRegistry::instance().has(form));
    gridMenu->addSeparator();
    actDisable_ = add(QStringLiteral("禁用(&S)"), &TF_Spxxgl::disableGoods);
    // updateMenu sets the mark from the focused row just before the menu opens; triggering then
    // flips it, and disableGoods reads the flipped mark as the wanted state.
    actDisable_->setCheckable(true);
    add(QStringLiteral("批量禁用(&T)"), &TF_Spxxgl::batchDisable);
    gridMenu->addSeparator();
    add(QStringLiteral("修改简码(&U)"), [this] {
        if (hasRows())
            openTool(QStringLiteral("TF_Spxxgl_JmModi"));
    })->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Spxxgl_JmModi")));
    add(QStringLiteral("显示该类别商品(&V)"), &TF_Spxxgl::showClassGoods);
    add(QStringLiteral("批量定义批发价(&W)"), [this] {
        if (hasRows())
            openTool(QStringLiteral("TF_Spxxgl_Pfj"));
    })->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Spxxgl_Pfj")));
    add(QStringLiteral("预设进价作为销售成本价(&G)"), [this] { setFixedCost(true); });
    add(QStringLiteral("取消预设进价作为销售成本价(&H)"), [this] { setFixedCost(false); });
    gridMenu->addSeparator();
    add(QStringLiteral("打印被选择商品的标价签(&X)"), [this] { printLabels(true); });
    add(QStringLiteral("打印所有商品的标价签(&Y)"), [this] { printLabels(false); });
    add(QStringLiteral("打印商品信息(&Z)"), &TF_Spxxgl::printGoods);
    add(QStringLiteral("查看图片(&D)"), &TF_Spxxgl::viewPhoto);
    actLayout_ = add(QStringLiteral("定义列表布局(&B)"), &TF_Spxxgl::layoutCommand);
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in the coordinates of its viewport, so the viewport has to
    // map it to the screen; mapping by the view itself would be off by the header.
    connect(grid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        updateMenu();
        gridMenu->popup(grid->view()->viewport()->mapToGlobal(p));
    });

    connect(btnAdd, &QPushButton::clicked, this, &TF_Spxxgl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Spxxgl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Spxxgl::btnDeleClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Spxxgl::btnExportClick);
    // Unlike the entries of the other import menu, this one also works while the list is empty.
    connect(btnImport, &QPushButton::clicked, this, [this] { openTool(QStringLiteral("TF_Spxxgl_Import")); });
    btnImport->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Spxxgl_Import")));
    connect(btnCppl, &QPushButton::clicked, this, [this] {
        if (grid->rowCount() > 0)
            openTool(QStringLiteral("TF_Cppl"));
    });
    btnCppl->setEnabled(FormRegistry::instance().has(QStringLiteral("TF_Cppl")));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxxgl::tkeyEnter);
    // textEdited comes from the operator's typing only. Clearing the box in code, as listCategory
    // and FormActivate do, therefore starts no search.
    connect(tkey, &QLineEdit::textEdited, this, &TF_Spxxgl::tkeyChange);
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        if (!sqlMode())
            tkeyEnter();
    });
    // clicked does not fire on setChecked, so disableGoods and batchDisable call cbShowJyClick
    // themselves after ticking the box.
    connect(cbShowJy, &QCheckBox::clicked, this, &TF_Spxxgl::cbShowJyClick);
    connect(cbShowPic, &QCheckBox::clicked, this, [this] { imgPhoto->hide(); });
    connect(tvClass, &CategoryTree::currentKeyChanged, this, &TF_Spxxgl::tvClassChange);
    connect(tname, &QLineEdit::textEdited, this, &TF_Spxxgl::tnameChange);
    connect(btnClassSearch, &QPushButton::clicked, this, &TF_Spxxgl::btnClassSearchClick);
    connect(classMenu_, &ClassTreeMenu::changed, this, [this] { reloadGoods(); });
    // A new category name lists the goods again, the whole list, as when
    // disabled goods are shown or hidden: by the search text in SQL mode; in
    // filter mode the search is the grid's filter over the whole listing, so
    // a later click on a category still finds every goods item of it.
    connect(classMenu_, &ClassTreeMenu::renamed, this, [this] { cbShowJyClick(); });
    connect(grid, &DataGrid::activated, this, [this](int) { btnModiClick(); });
    // A click on a goods cell shows its photo (moving by keys does not).
    connect(grid->view(), &QAbstractItemView::clicked, this, [this] {
        if (cbShowPic->isChecked())
            showPhotoBox();
    });
    // A photo shown is that of the goods the list stands on: moved by a key,
    // a sort or a search the box shows the new row's photo (or goes away
    // when it has none), never another goods item's beside the current row.
    connect(grid, &DataGrid::currentRowChanged, this, [this] {
        if (!imgPhoto->isHidden())
            showPhotoBox();
    });
    resize(1100, 680);
}

TF_Spxxgl::~TF_Spxxgl() = default;

// Defines the columns, their formats and footers once per window. Which of them may show is
// decided later by applyColumnRules, which finds them by field name, so a field renamed here has
// to be renamed there too.
void TF_Spxxgl::buildGrid()
{
    // Kept for the run: the figures show in the formats of each showing.
    const auto nf = [this] { return session_.settings.numberFormat(); };
    const CellFormat je = cellFormat(nf, setJeColFormat);
    const CellFormat sl = cellFormat(nf, setSlColFormat);
    const CellFormat slSum = cellFormat(nf, setSlSumFormat);
    std::vector<GridColumn> c;
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编码"), 90).label(QStringLiteral("商品合计:")));
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()));
    c.push_back(GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90));
    c.push_back(GridColumn(QStringLiteral("g_jy"), QStringLiteral("禁用"), 45).formatted(flagCellFormat()));
    c.push_back(GridColumn(QStringLiteral("g_iszp"), QStringLiteral("赠品"), 45).formatted(flagCellFormat()));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60));
    c.push_back(GridColumn(QStringLiteral("hj_name"), QStringLiteral("所在货架"), 80));
    c.push_back(GridColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 70));
    GridColumn kc(QStringLiteral("g_kc"), QStringLiteral("当前库存"), 80);
    // The footer total is asked of logic_ for the filter text and the current category, not added
    // up from the rows here. That is why tkeyEnter and listCategory bring filterKey_ up to date
    // before they set the grid's filter.
    kc.formatted(sl).footerBy(
        [this, slSum] { return slSum(logic_.stockTotal(filterKey_, currentClassCode()).toDouble()); });
    c.push_back(kc);
    c.push_back(GridColumn(QStringLiteral("dw_name2"), QStringLiteral("单位2"), 50));
    c.push_back(GridColumn(QStringLiteral("fzkc"), QStringLiteral("单位2库存"), 80).formatted(sl));
    c.push_back(GridColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 70));
    c.push_back(GridColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).formatted(je));
    c.push_back(GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).formatted(je));
    c.push_back(GridColumn(QStringLiteral("g_lsj"), QStringLiteral("零售价"), 80).formatted(je));
    const QString levels[5] = { QStringLiteral("一级价格"), QStringLiteral("二级价格"), QStringLiteral("三级价格"),
        QStringLiteral("四级价格"), QStringLiteral("五级价格") };
    // i counts from 0 while the fields count from 1: i = 0 gives g_sj1 with the first caption, i =
    // 4 gives g_sj5 with the last. The plain g_sj above is a separate column.
    for (int i = 0; i < 5; ++i)
        c.push_back(GridColumn(QStringLiteral("g_sj%1").arg(i + 1), levels[i], 80).formatted(je));
    c.push_back(GridColumn(QStringLiteral("g_gdcbj"), QStringLiteral("销售成本价"), 70).formatted(flagCellFormat()));
    // Four fixed decimals, whatever number formats the session settings hold: 0.05 shows as
    // 0.0500.
    c.push_back(GridColumn(QStringLiteral("g_tc"), QStringLiteral("提成"), 70).formatted([](const QVariant& v) {
        return formatNumber(v.toDouble(), QStringLiteral("0.0000;-0.0000"));
    }));
    c.push_back(GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 110));
    c.push_back(GridColumn(QStringLiteral("g_jm"), QStringLiteral("名称简码"), 80));
    c.push_back(GridColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100));
    c.push_back(GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120));
    grid->setColumns(c);
    // The current stock stands out in red.
    grid->setCellColor([](const GridRowView&, const QString& field) {
        // An invalid QColor stands for no special colour, so the other cells keep their usual
        // look.
        return field == QLatin1String("g_kc") ? QColor(Qt::red) : QColor();
    });
    // Several whole rows can be selected, which selectedGoods and selectedGoodsIds count on; the
    // focused row is tracked apart from them and serves the commands for a single goods item.
    grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Runs at each FormActivate, after the saved layout is loaded, so a setting changed between two
// showings takes effect without building the window again.
void TF_Spxxgl::applyColumnRules()
{
    const auto& s = session_.settings;
    grid->setColumnAllowed(QStringLiteral("color_name"), s.cs_cs026());
    grid->setColumnAllowed(QStringLiteral("hj_name"), s.cs_cs012());
    // The second unit's name, its stock and the conversion factor depend on one setting and so
    // appear or disappear together.
    for (const char* f : { "dw_name2", "fzkc", "g_zhxs" })
        grid->setColumnAllowed(QString::fromUtf8(f), s.cs_cs003());
    grid->setColumnAllowed(QStringLiteral("g_lsj"), s.cs_lsj());
    for (int i = 1; i <= 5; ++i)
        grid->setColumnAllowed(QStringLiteral("g_sj%1").arg(i), s.cs_cs013());
    // The prices, the stock of every warehouse and the sales-cost flag show
    // as the rights over figures let the operator see them (the grid asks
    // core/figure_rights.h by each column's field).
}

// Read from the settings at each call and not kept, so a handler follows the setting as it stands
// at that moment. The pairs of branches that ask it have to agree on where the search text goes:
// into the query or into the grid's filter.
bool TF_Spxxgl::sqlMode() const
{
    return session_.settings.cs_hcj();
}

// The commands that act on the focused or the selected goods do nothing
// while the list shows none.
bool TF_Spxxgl::hasRows() const
{
    // Rows alone are not enough: the grid may hold some while none is current, and the
    // focused-goods commands need a current one.
    return grid->rowCount() > 0 && grid->currentRow() >= 0;
}

// Brings the window to its opening state. The tick for disabled goods is deliberately not part of
// the reset: it stays as it was and still counts in the final selectGoods, which is how disabled
// goods remain listed after a dialog closes.
void TF_Spxxgl::FormActivate()
{
    // Selecting the root below fires currentKeyChanged. While this flag is set tvClassChange
    // ignores it; otherwise the goods would be listed there and then again by selectGoods at the
    // end.
    activating_ = true;
    copiedId_.clear();
    filterKey_.clear();
    tkey->clear();
    imgPhoto->hide();
    cbShowPic->setChecked(false);
    loadGridLayout(session_, QStringLiteral("spxxgl"), *grid);
    lblSearch->setText(sqlMode() ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                 : QStringLiteral("输入商品相关信息查询商品(F6)："));
    // The auxiliary-unit entry follows its setting and the location entry is hidden at every
    // showing; the price entry is left as the constructor made it.
    for (QAction* a : btnOtherImport->menu()->actions()) {
        if (a->objectName() == QLatin1String("TF_Spxxgl_ImportFzdw"))
            a->setVisible(session_.settings.cs_fzdw());
        else if (a->objectName() == QLatin1String("TF_Spxxgl_ImportKw"))
            a->setVisible(false);
    }
    // Done before the new listing is loaded, so that a filter from an earlier search or category
    // cannot narrow it.
    grid->clearFilter();
    reloadTree();
    tvClass->setCurrentItem(tvClass->topLevelItem(0));
    applyColumnRules();
    selectGoods(QString());
    activating_ = false;
}

void TF_Spxxgl::reloadTree()
{
    classMenu_->reload();
}

// Puts a new query in the grid without a category, so a search in SQL mode covers all categories.
// The key is normalised here, which lets cbShowJyClick hand over the raw text; the key from
// tkeyEnter has been through searchKey once already.
void TF_Spxxgl::selectGoods(const QString& key)
{
    const SqlQuery q = logic_.selectGoods(Spxxgl::searchKey(key), cbShowJy->isChecked());
    grid->setQuery(q.sql, q.params);
}

// Repeats the query the grid already has, so the search or category in force is kept. That query
// was built with the old tick for disabled goods; after changing the tick, selectGoods is needed
// instead.
void TF_Spxxgl::reloadGoods()
{
    grid->reload();
}

bool TF_Spxxgl::extraKey(QKeyEvent* e)
{
    // F6 selects the old text as well, so that typing replaces it. The label beside the box names
    // this key.
    if (e->key() == Qt::Key_F6) {
        tkey->setFocus();
        tkey->selectAll();
        return true;
    }
    // Enter belongs to the search box here.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void TF_Spxxgl::tkeyEnter()
{
    const QString key = Spxxgl::searchKey(tkey->text());
    if (sqlMode()) {
        // showClassGoods can leave a filter on the grid in SQL mode too; if it stayed, it would
        // hide rows the new query finds.
        grid->clearFilter();
        selectGoods(key);
        return;
    }
    filterKey_ = key;
    // Takes the place of the category filter, so the search runs over the whole loaded listing and
    // not just the category last clicked.
    grid->setFilter(FilterGroup::search(kFilterFields, key));
}

// In filter mode the list follows each keystroke, as only the grid's filter changes. In SQL mode
// it waits for Enter, which spares a new search query per letter.
void TF_Spxxgl::tkeyChange()
{
    if (!sqlMode())
        tkeyEnter();
}

void TF_Spxxgl::cbShowJyClick()
{
    selectGoods(sqlMode() ? tkey->text() : QString());
}

// Empty when the current node carries no code or there is none; listCategory takes that as no
// limit by category.
QString TF_Spxxgl::currentClassCode() const
{
    return tvClass->currentValue(QStringLiteral("gc_sn")).toString();
}

ShownRow TF_Spxxgl::currentClassNode() const
{
    return classMenu_->currentNode();
}

QString TF_Spxxgl::currentClassName() const
{
    return tvClass->currentValue(QStringLiteral("gc_name")).toString();
}

void TF_Spxxgl::tvClassChange()
{
    if (activating_)
        return;
    listCategory();
}

// A category click drops the search text, then lists by category alone: through the query in SQL
// mode, through the filter otherwise.
void TF_Spxxgl::listCategory()
{
    tkey->clear();
    filterKey_.clear();
    const QString c = currentClassCode();
    if (sqlMode()) {
        grid->clearFilter();
        const SqlQuery q = logic_.selectGoods(QString(), cbShowJy->isChecked(), c);
        grid->setQuery(q.sql, q.params);
        return;
    }
    FilterGroup f;
    // Matching the start of the code brings in longer codes beneath it: 01 finds goods with gc_sn
    // 01 and 0102, but not 0201. With an empty code the group stays empty and nothing is filtered
    // out.
    if (!c.isEmpty())
        f.items.push_back({ QStringLiteral("gc_sn"), FilterItem::Op::StartsWith, c });
    grid->setFilter(f);
}

// Follows the typing in the tree. A node chosen this way lists its goods as a click does, through
// currentKeyChanged; an empty search name leaves the tree where it is.
void TF_Spxxgl::tnameChange()
{
    const QString name = GoodsClassTree(session_, *prompt_).searchName(tname->text());
    if (!name.isEmpty())
        tvClass->selectText(name);
}

// When the name is empty, is 0 or matches no node, the first category under the root is selected
// and expanded instead. A root without children leaves the tree as it is.
void TF_Spxxgl::btnClassSearchClick()
{
    const QString name = GoodsClassTree(session_, *prompt_).searchName(tname->text());
    if (!name.isEmpty() && name != QLatin1String("0") && tvClass->selectText(name))
        return;
    if (QTreeWidgetItem* root = tvClass->topLevelItem(0); root && root->childCount() > 0) {
        tvClass->setCurrentItem(root->child(0));
        root->child(0)->setExpanded(true);
    }
}

// Follows the grid's selected rows, not the focused one. With nothing selected the list is empty,
// a case printLabels passes on as it is.
QList<qint64> TF_Spxxgl::selectedGoodsIds() const
{
    QList<qint64> ids;
    for (int r : grid->selectedRows())
        ids << grid->text(r, QStringLiteral("id")).toLongLong();
    return ids;
}

QList<ShownRow> TF_Spxxgl::selectedGoods() const
{
    QList<ShownRow> goods;
    for (int r : grid->selectedRows())
        goods << grid->shownRow(r, QStringLiteral("qmv_goods"), Spxxgl::shownColumns());
    return goods;
}

// Row -1 stands for no row. The commands here that use the result check hasRows() first.
ShownRow TF_Spxxgl::focusedGoods() const
{
    return grid->shownRow(hasRows() ? grid->currentRow() : -1, QStringLiteral("qmv_goods"), Spxxgl::shownColumns());
}

qint64 TF_Spxxgl::focusedGoodsId() const
{
    return hasRows() ? grid->currentText(QStringLiteral("id")).toLongLong() : 0;
}

// An empty code stands for no goods, and showPhotoBox hides the photo on it; focusedGoodsId uses 0
// for the same case.
QString TF_Spxxgl::focusedGoodsCode() const
{
    return hasRows() ? grid->currentText(QStringLiteral("g_sn")) : QString();
}

// Blocks until the dialog closes, then resets the window, so the selection the dialog worked on is
// gone on return. True means only that the form existed and was shown, not that the operator
// confirmed; a caller that needs to know must look at what the dialog left in the session, as
// changeClass does.
bool TF_Spxxgl::openTool(const QString& formName)
{
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(formName, session_, this));
    if (!dlg)
        return false;
    dlg->exec();
    dialogClosed();
    return true;
}

void TF_Spxxgl::dialogClosed()
{
    // The window shows again once a dialog it opened closes, and every
    // showing runs the opening steps: the search and the copied goods are
    // dropped, the root category is selected and the whole list loaded.
    FormActivate();
}

void TF_Spxxgl::btnAddClick()
{
    if (!logic_.canAdd())
        return;
    session_.dlg.djContext = QStringLiteral("spxxgl");
    {
        TF_Spxxgl_Add dlg(session_, this, prompt_);
        // Refreshes the list behind the dialog while it is still open, at each save it reports.
        connect(&dlg, &TF_Spxxgl_Add::goodsSaved, this, [this] { reloadGoods(); });
        dlg.exec();
    }
    // Cleared once the dialog is destroyed, so that the next window does not start with this one's
    // context.
    session_.dlg.djContext.clear();
    dialogClosed();
}

// Opens the focused goods for editing, then finds them again in the reloaded list.
void TF_Spxxgl::btnModiClick()
{
    if (!hasRows())
        return;
    session_.dlg.djContext = QStringLiteral("spxxgl");
    session_.dlg.openMode = focusedGoodsCode();
    {
        TF_Spxxgl_Modi dlg(session_, this, prompt_, focusedGoodsId());
        dlg.exec();
    }
    dialogClosed();
    // Has to come after dialogClosed, whose reload loses the current row, and before openMode is
    // cleared. The code is read back from the slot and not from a local copy, so a code the dialog
    // has put there is the one located.
    grid->locate(QStringLiteral("g_sn"), session_.dlg.openMode);
    session_.dlg.djContext.clear();
    session_.dlg.openMode.clear();
}

// Acts on the focused goods only, however many rows are selected; deleting in bulk is left to the
// TF_Spxxgl_Dele tool.
void TF_Spxxgl::btnDeleClick()
{
    if (!hasRows())
        return;
    // Done or refused, the list shows the goods as they now stand.
    logic_.deleteGoods(focusedGoods());
    reloadGoods();
}

void TF_Spxxgl::btnExportClick()
{
    // The grid is exported as it stands, with no goods listed too.
    exportGridDialog(*grid, *prompt_, this, WorkbookKinds::Both, EmptyGrid::Exported);
}

// Keeps just the id, not the goods' data. FormActivate empties it, so a copy lasts until the next
// dialog that ends in dialogClosed, the paste itself included.
void TF_Spxxgl::copyGoods()
{
    if (hasRows())
        copiedId_ = QString::number(focusedGoodsId());
}

void TF_Spxxgl::pasteGoods()
{
    if (copiedId_.isEmpty() || !logic_.canAdd())
        return;
    session_.dlg.djContext = QStringLiteral("spxxgl");
    // Hands the id of the copied goods to the add dialog. It is cleared again below, or a later
    // plain add would still carry it.
    session_.dlg.callerMode = copiedId_;
    {
        TF_Spxxgl_Add dlg(session_, this, prompt_);
        connect(&dlg, &TF_Spxxgl_Add::goodsSaved, this, [this] { reloadGoods(); });
        dlg.exec();
    }
    session_.dlg.callerMode.clear();
    session_.dlg.djContext.clear();
    dialogClosed();
}

void TF_Spxxgl::updateMenu()
{
    actPaste_->setEnabled(!copiedId_.isEmpty());
    // The grid gives the flag as text, so it is compared with the exact word True.
    actDisable_->setChecked(hasRows() && grid->currentText(QStringLiteral("g_jy")) == QLatin1String("True"));
    actLayout_->setText(gridLayoutCaption(session_));
}

// Ends with disabled goods on show in both branches; without that, a row just disabled would drop
// out of the list. If the box was ticked already, the same query is simply run again.
void TF_Spxxgl::disableGoods()
{
    if (!hasRows())
        return;
    // The menu flipped the mark already: checked now means disable.
    logic_.setDisabled({ focusedGoods() }, actDisable_->isChecked());
    if (cbShowJy->isChecked())
        selectGoods(sqlMode() ? tkey->text() : QString());
    else {
        cbShowJy->setChecked(true);
        cbShowJyClick();
    }
}

void TF_Spxxgl::batchDisable()
{
    if (!hasRows())
        return;
    // False means there is nothing new to show: the list is read again and the tick for disabled
    // goods stays as it is. On true the box is ticked, so that rows just disabled remain in view.
    if (!logic_.toggleDisabled(selectedGoods())) {
        reloadGoods();
        return;
    }
    if (!cbShowJy->isChecked())
        cbShowJy->setChecked(true);
    cbShowJyClick();
}

void TF_Spxxgl::setFixedCost(bool on)
{
    // With no rows an empty list is passed on instead of returning early, so the logic object
    // decides what happens then.
    logic_.setFixedCost(hasRows() ? selectedGoods() : QList<ShownRow> {}, on);
    reloadGoods();
}

// Narrows the list by the category of the focused row, not of the tree, whose selection and the
// search text stay untouched. In SQL mode too this filters only what the last query loaded.
void TF_Spxxgl::showClassGoods()
{
    if (!hasRows())
        return;
    FilterGroup f;
    f.items.push_back(
        { QStringLiteral("gc_sn"), FilterItem::Op::Contains, grid->currentText(QStringLiteral("gc_sn")) });
    grid->setFilter(f);
}

void TF_Spxxgl::changeClass()
{
    if (!hasRows())
        return;
    // Taken before the dialog opens, as openTool reloads the list when it closes and the selection
    // is lost.
    const QList<ShownRow> goods = selectedGoods();
    // Three selected rows put the text 3 in the slot. If the form is not registered that count is
    // still there afterwards, so openTool's result is tested first; otherwise 3 would be taken for
    // a category code.
    session_.dlg.seleSn = QString::number(goods.size());
    // The category dialog takes the count, clears the slot and leaves the
    // chosen category code there only when the operator confirms.
    if (openTool(QStringLiteral("TF_Spxxgl_Class")) && !session_.dlg.seleSn.isEmpty())
        logic_.changeCategory(goods, session_.dlg.seleSn);
    session_.dlg.seleSn.clear();
    // openTool's own reload came before changeCategory ran, so the list has to be read once more
    // to show the new category.
    reloadGoods();
}

void TF_Spxxgl::viewPhoto()
{
    if (!hasRows())
        return;
    showGoodsPhoto(session_, this, prompt_, focusedGoodsCode());
    dialogClosed();
}

// In a window taller than 650 the box hangs from the lower right corner: at the opening size of
// 1100 x 680 it lies at 497, 390. In a lower window it keeps one fixed place.
void TF_Spxxgl::placePhotoBox()
{
    if (height() > 650)
        imgPhoto->move(width() - 603, height() - 290);
    else
        imgPhoto->move(382, 309);
}

void TF_Spxxgl::resizeEvent(QResizeEvent* e)
{
    PartnerForm::resizeEvent(e);
    // No layout moves the box, so it is placed again at every resize; the base class handles the
    // event first.
    placePhotoBox();
}

void TF_Spxxgl::showPhotoBox()
{
    GoodsPhotos photos(session_);
    const QString code = focusedGoodsCode();
    if (code.isEmpty() || !photos.hasPhoto(code)) {
        // A photo left from the previous row must not stay beside goods that have none.
        imgPhoto->hide();
        return;
    }
    setLabelImage(imgPhoto, QImageReader(photos.photoPath(code)).read());
    placePhotoBox();
    imgPhoto->show();
    imgPhoto->raise();
}

bool TF_Spxxgl::eventFilter(QObject* watched, QEvent* e)
{
    // A click on the floating photo puts it away.
    if (watched == imgPhoto && e->type() == QEvent::MouseButtonPress) {
        imgPhoto->hide();
        // Ends the press here; passed on, it would go to the label and from there to the window.
        return true;
    }
    return PartnerForm::eventFilter(watched, e);
}

void TF_Spxxgl::printGoods()
{
    // The rows as the grid shows them, its filter included; an empty list
    // previews an empty report. Every figure the operator may not see prints
    // empty, whichever the template names (the print's binding asks the
    // rights over figures by field): the purchase and sale prices, the level
    // and retail prices, the average cost, the stock of every warehouse.
    const GridQuery& q = grid->model()->query();
    // The statement is run again, so the report holds the data as it stands at printing, not as it
    // was when the list was loaded.
    previewListReport(session_, *prompt_, this, QStringLiteral("spxxgl.fr3"),
        session_.db().rows(q.statement(), q.statementParams()),
        { { QStringLiteral("goodsclass"), currentClassName() } });
}

// The two cases draw on different things: the first on the ids of the selected rows, the second on
// the search box, the tree and the tick for disabled goods. A filter set by showClassGoods
// therefore has no part in the second.
void TF_Spxxgl::printLabels(bool selectedOnly)
{
    // No goods selected: the statement takes id 0 and the preview is empty.
    const SqlQuery q = selectedOnly ? logic_.selectedLabels(selectedGoodsIds())
                                    : logic_.allLabels(tkey->text(), currentClassCode(), cbShowJy->isChecked());
    previewListReport(session_, *prompt_, this, QStringLiteral("goodsprice.fr3"), session_.db().rows(q.sql, q.params));
}

void TF_Spxxgl::layoutCommand()
{
    // The layout name has to be the one FormActivate loads by, or a saved layout would not come
    // back at the next showing.
    runGridLayoutCommand(session_, QStringLiteral("spxxgl"), *grid, *prompt_, this);
}

} // namespace kav
