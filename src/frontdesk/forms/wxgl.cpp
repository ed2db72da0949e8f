/*
 * Drives the repair workbench dialog, whose two tabs list open and archived orders. A search
 * collects its tab's boxes into a RepairFilter, has logic_ turn that into a statement with
 * parameters, and hands both to a grid; a grid of orders then feeds the grid of lines below it.
 * Actions work on the grid's current row, through a modal dialog or logic_ directly, and after a
 * change the list is searched again so it shows what the database holds. The constructor builds
 * the widgets without running a search; FormActivate() resets the filters, runs the first search
 * and enables buttons according to the user's rights.
 */
#include "frontdesk/forms/wxgl.h"

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "frontdesk/forms/wxgl_add.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/forms/wxgl_cs.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "frontdesk/forms/wxgl_selefw.h"
#include "frontdesk/forms/wxgl_set.h"
#include "frontdesk/wxgl_lines.h"
#include "masterdata/forms/list_print.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/grid_export.h"
#include "widgets/grid_shown.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace kav {

namespace {

// Today is just a starting value: FormActivate() later sets the first day of the month in the from
// boxes and today in the to boxes.
QDateEdit* dateBox(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// The entries carry no data of their own. The filters read the chosen entry's text, so the
// captions double as filter values.
QComboBox* fixedCombo(const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

// Index 0 has to stay the entry for all states, because FormActivate() resets the box to it.
// openFilter() hands on the chosen text itself, so rewording an entry changes the filter value and
// not just the caption.
const QStringList kRepairStates { QStringLiteral("所有状态"), QStringLiteral("维修中"), QStringLiteral("已维修"),
    QStringLiteral("未派单"), QStringLiteral("已取消") };
// Both tabs build their settlement box from this list, so an edit reaches openFilter() and
// archivedFilter() alike. Index 0 is the reset entry here too.
const QStringList kSettleStates { QStringLiteral("所有状态"), QStringLiteral("己结算"), QStringLiteral("未结算"),
    QStringLiteral("无") };

// The order columns both tabs show; the archived one names the intake mode
// differently and adds the pickup time. The workbench's grids show fees and
// prices as stored, in no money format.
std::vector<GridColumn> orderColumns(bool archived)
{
    // Narrow enough that the fees up to 合计费用 are in sight without
    // scrolling on the smallest screen (1024 x 768).
    std::vector<GridColumn> c {
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("维修单编号"), 100).count(),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 90),
        GridColumn(QStringLiteral("wx_spmc"), QStringLiteral("维修产品名称"), 88),
        GridColumn(QStringLiteral("wx_ggxh"), QStringLiteral("品牌型号"), 65),
        GridColumn(QStringLiteral("wx_lxr"), QStringLiteral("联系人"), 60),
        GridColumn(QStringLiteral("wx_tele"), QStringLiteral("联系电话"), 85),
        GridColumn(QStringLiteral("wx_wxrq"), QStringLiteral("维修日期"), 110),
    };
    // Pushed at this point, the pickup date comes right after the repair date and before the fees.
    if (archived)
        c.push_back(GridColumn(QStringLiteral("wx_qjrq"), QStringLiteral("取机日期"), 130));
    // All fee columns carry a sum. In the open list the seven columns before them take 598 in
    // width and the fees up to wx_hjfy take 70 + 70 + 88 + 65 + 70 = 363, together 961, which is
    // what keeps them inside 1024. Widening a column here uses up that margin.
    for (const auto& [field, caption, width] : std::initializer_list<std::tuple<const char*, const char*, int>> {
             { "wx_wxfy", "维修费用", 70 }, { "wx_pjfy", "配件费用", 70 }, { "wx_clje", "自购材料金额", 88 },
             { "wx_gsje", "工时费", 65 }, { "wx_hjfy", "合计费用", 70 }, { "wx_sfje", "实收金额", 70 } })
        c.push_back(GridColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width).sum());
    // Both tabs share these fields; just the caption of wx_wxlx depends on the tab. The literals
    // are plain char pointers holding Chinese text, so they have to go through fromUtf8() below.
    const std::initializer_list<std::pair<const char*, const char*>> rest { { "wx_clmc", "自购材料名称" },
        { "wx_address", "联系地址" }, { "wx_bxlx", "保修类型" }, { "wx_wxlx", archived ? "接修方式" : "维修类型" },
        { "wx_gdlx", "工单类型" }, { "wx_bxqx", "保修期限" }, { "wx_wxcs", "维修次数" }, { "wx_cppz", "产品配置" },
        { "wx_sjfj", "随机附件" }, { "wx_gzms", "故障描述" }, { "wx_wxqk", "维修情况" }, { "wx_zt", "维修状态" },
        { "wx_qz", "是否取走" }, { "ck_name", "仓库" }, { "wx_gmrq", "购买日期" }, { "wx_wxry", "维修人员" },
        { "wx_wxrdh", "维修员代号" }, { "wx_bxdh", "报修单号" }, { "wx_jszt", "结算状态" }, { "wx_jsrq", "结算日期" },
        { "u_name", "接件员" }, { "a_name", "录入员" }, { "wx_note", "备注" } };
    for (const auto& [field, caption] : rest) {
        GridColumn col(QString::fromUtf8(field), QString::fromUtf8(caption), 80);
        // The repair count is the one column of this group with a sum. It has to be set before the
        // push_back, which stores a copy of col.
        if (QString::fromUtf8(field) == QLatin1String("wx_wxcs"))
            col.sum();
        c.push_back(col);
    }
    return c;
}

// Quantity and amount are summed; unit price and discount are not, since adding them up over
// different lines gives no meaningful figure. The row's id and wx_pj, which btnTab2ModiClick()
// reads, are not shown as columns.
std::vector<GridColumn> lineColumns()
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("维修单编号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("配件编号"), 90),
        GridColumn(QStringLiteral("wx_xmmc"), QStringLiteral("名称"), 140),
        GridColumn(QStringLiteral("wx_pjtxt"), QStringLiteral("项目类型"), 70),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("wx_dj"), QStringLiteral("单价"), 70),
        GridColumn(QStringLiteral("wx_dzl"), QStringLiteral("折扣"), 50),
        GridColumn(QStringLiteral("wx_sl"), QStringLiteral("数量"), 50).sum(),
        GridColumn(QStringLiteral("wx_zje"), QStringLiteral("总金额"), 80).sum(),
        GridColumn(QStringLiteral("wx_bz"), QStringLiteral("备注"), 120) };
}

} // namespace

// The base class is initialised before logic_, so prompt_ is already set when it is dereferenced
// here. Swapping that dependency, for instance by moving logic_ into a base, would break it.
TF_Wxgl::TF_Wxgl(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Wxgl"));
    setWindowTitle(QStringLiteral("维修管理"));
    tabs = new QTabWidget(this);
    tabs->addTab(buildOpenTab(), QStringLiteral("维修单管理"));
    tabs->addTab(buildArchivedTab(), QStringLiteral("维修记录查询"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
    // Connected after both addTab() calls, because adding the first tab already changes the
    // current index and would otherwise start a search during construction.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // FormActivate() switches to the first tab while it resets the boxes and runs its own
        // search afterwards, so a tab change during that time must not search with half-reset
        // filters.
        if (opening_)
            return;
        if (tab == 0) {
            tdjh1->clear();
            btnSearch1Click();
        } else {
            // Entering a tab clears its order number box but keeps its dates, customer, report
            // number and drop-down choices, so those still narrow the search.
            tdjh2->clear();
            // setChecked() emits nothing when the order view is already chosen, so the search
            // below cannot be left to the toggled handler.
            rDjb->setChecked(true);
            btnSearch2Click();
        }
    });
    resize(1200, 700);
}

// Builds the first tab from top to bottom: filter rows, tool buttons, then a splitter with the
// orders above and the selected order's lines below. Each widget gets a Qt parent, directly or
// through a layout, so none is deleted by hand. The context menu is made here as well, since it
// belongs to the order grid.
QWidget* TF_Wxgl::buildOpenTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* f1 = new QHBoxLayout;
    f1->addWidget(label(QStringLiteral("查询时间："), page));
    tdate11 = dateBox(page);
    tdate12 = dateBox(page);
    f1->addWidget(tdate11);
    f1->addWidget(label(QStringLiteral("至"), page));
    f1->addWidget(tdate12);
    btnMenu1 = new QToolButton(page);
    btnMenu1->setText(QStringLiteral("▼"));
    btnMenu1->setPopupMode(QToolButton::InstantPopup);
    // A preset sets both dates and searches at once. Dates edited by hand start no search, as the
    // date boxes have no handler of their own; the user then presses F2, the search button or
    // Enter in a text box.
    btnMenu1->setMenu(datePresetMenu(btnMenu1, [this](const QDate& from, const QDate& to) {
        tdate11->setDate(from);
        tdate12->setDate(to);
        btnSearch1Click();
    }));
    f1->addWidget(btnMenu1);
    // Makes one captioned text box, adds it to the given row and returns it for the member that
    // openFilter() reads. The three boxes differ in caption alone; what each one filters is
    // decided by its position in the RepairFilter.
    auto searchBox = [this, page](QHBoxLayout* row, const QString& caption) {
        row->addWidget(label(caption, page));
        auto* e = new QLineEdit(page);
        e->setToolTip(QStringLiteral("回车键开始查询"));
        refuseSearchChars(e);
        // An order's number, plate and model, its customer, its report number.
        holdSearch(e, QStringList { QStringLiteral("qmv_wxd.gl_djh"), QStringLiteral("qmv_wxd.wx_cph"), QStringLiteral("qmv_wxd.wx_cx"), QStringLiteral("qmv_wxd.wx_khmc"), QStringLiteral("qmv_wxd.wx_lxr"), QStringLiteral("qmv_wxd.wx_tele"), QStringLiteral("qmv_wxd.wx_address"), QStringLiteral("qmv_wxd.wx_bxdh") });
        connect(e, &QLineEdit::returnPressed, this, &TF_Wxgl::btnSearch1Click);
        row->addWidget(e);
        return e;
    };
    tdjh1 = searchBox(f1, QStringLiteral("维修单号/车牌车型："));
    tkh = searchBox(f1, QStringLiteral("客户信息："));
    tbxdh = searchBox(f1, QStringLiteral("报修单号："));
    auto* f2 = new QHBoxLayout;
    f2->addWidget(label(QStringLiteral("维修状态："), page));
    comZt = fixedCombo(kRepairStates, page);
    f2->addWidget(comZt);
    f2->addWidget(label(QStringLiteral("结算状态："), page));
    comJszt = fixedCombo(kSettleStates, page);
    f2->addWidget(comJszt);
    f2->addWidget(label(QStringLiteral("维修人员："), page));
    // Stays empty until fillTechnicians() runs, since its entries come from the database.
    comWxry = new QComboBox(page);
    comWxry->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "所有人员" whole
    f2->addWidget(comWxry);
    btnSearch1 = button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    f2->addWidget(btnSearch1);
    f2->addStretch();
    v->addLayout(f1);
    v->addLayout(f2);

    auto* tools = new QHBoxLayout;
    btn_Add = button(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Zt = button(QStringLiteral("维修状态"), [this] { btn_ZtClick(); });
    btn_QuJian = button(QStringLiteral("客户取件"), [this] { btn_QuJianClick(); });
    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Cs = button(QStringLiteral("维修参数"), [this] { btn_CsClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    for (QPushButton* b :
        { btn_Add, btn_Modi, btn_Dele, btn_Zt, btn_QuJian, btn_ChaKan, btn_Prin, btn_Export, btn_Cs, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();
    v->addLayout(tools);

    auto* split = new QSplitter(Qt::Vertical, page);
    cxGrid11View = new DataGrid(session_.db(), split);
    // Passing false leaves out the pickup date and captions wx_wxlx as the repair type.
    cxGrid11View->setColumns(orderColumns(false));
    auto* lines = new QWidget(split);
    auto* lv = new QVBoxLayout(lines);
    auto* lineBar = new QHBoxLayout;
    // The selected order's product has a line of its own above the buttons:
    // beside them its name would push them aside as the selection changes.
    // The line keeps its height while no order is selected.
    khname = label(QString(), lines);
    khname->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    khname->setMinimumHeight(khname->fontMetrics().height());
    lv->addWidget(khname);
    btnAdd = button(QStringLiteral("添加配件"), [this] { btnAddClick(); });
    btnAddFw = button(QStringLiteral("添加服务"), [this] { btnAddFwClick(); });
    btnTab2Modi = button(QStringLiteral("修改"), [this] { btnTab2ModiClick(); });
    btnDele = button(QStringLiteral("删除"), [this] { btnDeleClick(); });
    for (QPushButton* b : { btnAdd, btnAddFw, btnTab2Modi, btnDele })
        lineBar->addWidget(b);
    auto* note = label(QStringLiteral("说明：维修配件放在配件仓库，请检查配件仓库是否有配件\n"
                                      "如果本次维修无需添加维修配件信息，可直接填写“维修费用”，然后保存。"),
        lines);
    note->setStyleSheet(QStringLiteral("color: red"));
    lineBar->addWidget(note, 1);
    lv->addLayout(lineBar);
    cxGrid12View = new DataGrid(session_.db(), lines);
    cxGrid12View->setColumns(lineColumns());
    lv->addWidget(cxGrid12View);
    // Adding the two widgets explicitly fixes their order, orders at index 0 and lines at index 1,
    // which the stretch factors below refer to. The orders get 3 parts of the height to the lines'
    // 2.
    split->addWidget(cxGrid11View);
    split->addWidget(lines);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);

    // Moving to another order reloads the lines grid and the product name, so the buttons on the
    // lower half act on lines of the order selected above.
    connect(cxGrid11View, &DataGrid::currentRowChanged, this, [this] { setWxd2(); });
    connect(cxGrid11View, &DataGrid::activated, this, [this] { btn_ChaKanClick(); });

    popup = new QMenu(this);
    // Ties a menu entry to the same handler as its tool button, so both follow one path. The
    // action is returned because FormActivate() has to enable or disable two of them along with
    // their buttons.
    auto item = [this](const QString& caption, void (TF_Wxgl::*handler)()) {
        QAction* a = popup->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(QStringLiteral("修改(&V)"), &TF_Wxgl::btn_ModiClick);
    btnRDele = item(QStringLiteral("删除(&W)"), &TF_Wxgl::btn_DeleClick);
    item(QStringLiteral("维修状态(&X)"), &TF_Wxgl::btn_ZtClick);
    btnRQj = item(QStringLiteral("客户取件(&Y)"), &TF_Wxgl::btn_QuJianClick);
    item(QStringLiteral("查看单据(&Z)"), &TF_Wxgl::btn_ChaKanClick);
    // The menu is requested by the table view inside the DataGrid. For a scroll area Qt gives the
    // position in viewport coordinates, hence the mapping through viewport(); mapping through the
    // view itself would shift the menu by the header's size.
    cxGrid11View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid11View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // On an empty list no menu opens, as there is no order its entries could act on.
        if (cxGrid11View->rowCount() > 0)
            popup->popup(cxGrid11View->view()->viewport()->mapToGlobal(pos));
    });
    return page;
}

// Builds the second tab, which shows one search in three forms: orders with their lines, parts
// lines, or purchased material. The three sit in a stacked widget and the radio buttons choose
// among them, while the filter boxes above serve all of them.
QWidget* TF_Wxgl::buildArchivedTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* f1 = new QHBoxLayout;
    f1->addWidget(label(QStringLiteral("查询时间："), page));
    tdate21 = dateBox(page);
    tdate22 = dateBox(page);
    f1->addWidget(tdate21);
    f1->addWidget(label(QStringLiteral("至"), page));
    f1->addWidget(tdate22);
    btnMenu2 = new QToolButton(page);
    btnMenu2->setText(QStringLiteral("▼"));
    btnMenu2->setPopupMode(QToolButton::InstantPopup);
    btnMenu2->setMenu(datePresetMenu(btnMenu2, [this](const QDate& from, const QDate& to) {
        tdate21->setDate(from);
        tdate22->setDate(to);
        btnSearch2Click();
    }));
    f1->addWidget(btnMenu2);
    // Unlike the first tab's, these boxes carry no hint and take no Enter of
    // their own: Enter moves on, F2 and 查询(F2) search.
    auto searchBox = [page](QHBoxLayout* row, const QString& caption) {
        row->addWidget(label(caption, page));
        auto* e = new QLineEdit(page);
        refuseSearchChars(e);
        // An order's number, plate and model, its customer, its report number.
        holdSearch(e, QStringList { QStringLiteral("qmv_wxd.gl_djh"), QStringLiteral("qmv_wxd.wx_cph"), QStringLiteral("qmv_wxd.wx_cx"), QStringLiteral("qmv_wxd.wx_khmc"), QStringLiteral("qmv_wxd.wx_lxr"), QStringLiteral("qmv_wxd.wx_tele"), QStringLiteral("qmv_wxd.wx_address"), QStringLiteral("qmv_wxd.wx_bxdh") });
        row->addWidget(e);
        return e;
    };
    tdjh2 = searchBox(f1, QStringLiteral("维修单号/车牌车型："));
    btnSearch2 = button(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    f1->addWidget(btnSearch2);
    auto* f2 = new QHBoxLayout;
    tkh2 = searchBox(f2, QStringLiteral("客户信息："));
    tbxdh2 = searchBox(f2, QStringLiteral("报修单号："));
    // There is no box for the repair state on this tab, so archivedFilter() leaves that field
    // empty.
    f2->addWidget(label(QStringLiteral("结算状态："), page));
    comJszt2 = fixedCombo(kSettleStates, page);
    f2->addWidget(comJszt2);
    f2->addWidget(label(QStringLiteral("维修人员："), page));
    comWxry2 = new QComboBox(page);
    comWxry2->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "所有人员" whole
    f2->addWidget(comWxry2);
    rDjb = new QRadioButton(QStringLiteral("单据表"), page);
    rMxb = new QRadioButton(QStringLiteral("配件明细表"), page);
    rZgb = new QRadioButton(QStringLiteral("自购材料表"), page);
    auto* group = new QButtonGroup(page);
    for (QRadioButton* r : { rDjb, rMxb, rZgb }) {
        group->addButton(r);
        f2->addWidget(r);
    }
    // Checked before the toggled signals are connected below, so building the page starts no
    // search.
    rDjb->setChecked(true);
    f2->addStretch();
    v->addLayout(f1);
    v->addLayout(f2);

    auto* tools = new QHBoxLayout;
    btn_ChaKan2 = button(QStringLiteral("查看单据"), [this] { btn_ChaKan2Click(); });
    btn_UnChk = button(QStringLiteral("撤回"), [this] { btn_UnChkClick(); });
    btn_Zt2 = button(QStringLiteral("修改状态"), [this] { btn_Zt2Click(); });
    btn_Prin2 = button(QStringLiteral("打印"), [this] { btn_Prin2Click(); });
    btn_Export2 = button(QStringLiteral("导出"), [this] { btn_Export2Click(); });
    btn_Exit2 = button(QStringLiteral("退出"), [this] { reject(); });
    for (QPushButton* b : { btn_ChaKan2, btn_UnChk, btn_Zt2, btn_Prin2, btn_Export2, btn_Exit2 })
        tools->addWidget(b);
    tools->addStretch();
    v->addLayout(tools);

    // The page at index 0 is the splitter and not a grid, because the order view needs two grids.
    // btnSearch2Click() relies on that index, so the splitter must stay the first widget added.
    views = new QStackedWidget(page);
    auto* orders = new QSplitter(Qt::Vertical, views);
    cxGrid21View = new DataGrid(session_.db(), orders);
    cxGrid21View->setColumns(orderColumns(true));
    auto* lines = new QWidget(orders);
    auto* lv = new QVBoxLayout(lines);
    wxdbh = label(QString(), lines);
    lv->addWidget(wxdbh);
    cxGrid22View = new DataGrid(session_.db(), lines);
    cxGrid22View->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("编号"), 90),
        GridColumn(QStringLiteral("wx_xmmc"), QStringLiteral("名称"), 140),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("wx_pjtxt"), QStringLiteral("项目类型"), 70),
        GridColumn(QStringLiteral("wx_dj"), QStringLiteral("单价"), 70),
        GridColumn(QStringLiteral("wx_sl"), QStringLiteral("数量"), 50).sum(),
        GridColumn(QStringLiteral("wx_zje"), QStringLiteral("总金额"), 80).sum(),
        GridColumn(QStringLiteral("wx_bz"), QStringLiteral("备注"), 120) });
    lv->addWidget(cxGrid22View);
    orders->addWidget(cxGrid21View);
    orders->addWidget(lines);
    views->addWidget(orders);
    cxGrid5View = new DataGrid(session_.db(), views);
    cxGrid5View->setColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("维修单编号"), 120).count(),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 120),
        GridColumn(QStringLiteral("wx_spmc"), QStringLiteral("维修产品名称"), 110),
        GridColumn(QStringLiteral("wx_wxrq"), QStringLiteral("维修日期"), 110),
        GridColumn(QStringLiteral("wx_qjrq"), QStringLiteral("取机日期"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("配件编号"), 90),
        GridColumn(QStringLiteral("wx_xmmc"), QStringLiteral("名称"), 140),
        GridColumn(QStringLiteral("wx_pjtxt"), QStringLiteral("项目类型"), 70),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("wx_dj"), QStringLiteral("单价"), 70),
        GridColumn(QStringLiteral("wx_sl"), QStringLiteral("数量"), 50).sum(),
        GridColumn(QStringLiteral("wx_zje"), QStringLiteral("总金额"), 80).sum(),
        GridColumn(QStringLiteral("wx_wxry"), QStringLiteral("维修人员"), 70),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("接件员"), 70) });
    views->addWidget(cxGrid5View);
    cxGrid23View = new DataGrid(session_.db(), views);
    cxGrid23View->setColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("维修单编号"), 120).count(),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 120),
        GridColumn(QStringLiteral("wx_spmc"), QStringLiteral("维修产品名称"), 110),
        GridColumn(QStringLiteral("wx_wxrq"), QStringLiteral("维修日期"), 110),
        GridColumn(QStringLiteral("wx_clmc"), QStringLiteral("自购材料名称"), 140),
        GridColumn(QStringLiteral("wx_clje"), QStringLiteral("自购材料金额"), 90).sum(),
        GridColumn(QStringLiteral("wx_wxry"), QStringLiteral("维修人员"), 70),
        GridColumn(QStringLiteral("wx_note"), QStringLiteral("备注"), 120) });
    views->addWidget(cxGrid23View);
    v->addWidget(views, 1);

    // Only the order grid drives a lines grid and opens a sheet on activation; the other two views
    // are plain lists.
    connect(cxGrid21View, &DataGrid::currentRowChanged, this, [this] { setWxd4(); });
    connect(cxGrid21View, &DataGrid::activated, this, [this] { btn_ChaKan2Click(); });
    for (QRadioButton* r : { rDjb, rMxb, rZgb })
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the view toggles two buttons, the old one off and the new one on. Acting
            // just on the one switched on gives a single search for each change.
            if (on && !opening_)
                btnSearch2Click();
        });
    return page;
}

// Reads the technicians once and fills the boxes of both tabs from that list, so the two always
// offer the same names. The filters pass on the displayed name, not the id. Called on opening and
// again after the parameter dialog.
void TF_Wxgl::fillTechnicians()
{
    const ComboList techs = setComListWhere(session_, QStringLiteral("qmv_wxcs"), QStringLiteral("cs_name"),
        QStringLiteral("cs_sn"), QStringLiteral("id"), QStringLiteral("where cs_flag='5'"), QStringLiteral("所有人员"));
    fillCombo(comWxry, techs, 0);
    fillCombo(comWxry2, techs, 0);
    // Their rows give them no less than their longest name ("所有人员").
    for (QComboBox* c : { comWxry, comWxry2 })
        c->setMinimumWidth(c->sizeHint().width());
}

// Brings the dialog to its starting state: first tab, order view, empty boxes, current month. Only
// the first tab is searched; the second one searches when the user switches to it.
void TF_Wxgl::FormActivate()
{
    // Mutes the tab and radio button handlers, which the next two calls may trigger before the
    // other filters have been reset.
    opening_ = true;
    tabs->setCurrentIndex(0);
    rDjb->setChecked(true);
    fillTechnicians();
    for (QLineEdit* e : { tdjh1, tkh, tbxdh, tdjh2, tkh2, tbxdh2 })
        e->clear();
    for (QComboBox* c : { comZt, comJszt, comJszt2 })
        c->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    // The range runs from the first of the month to today: opened on the 17th it covers the 1st to
    // the 17th, opened on the 1st it covers that one day.
    for (QDateEdit* d : { tdate11, tdate21 })
        d->setDate(QDate(today.year(), today.month(), 1));
    for (QDateEdit* d : { tdate12, tdate22 })
        d->setDate(today);
    // Must be cleared again before the user can act, or switching tabs and views would no longer
    // search.
    opening_ = false;
    btnSearch1Click();
    btn_UnChk->setEnabled(hasRight(session_, RightModule::tjgl, 10));
    // Pickup and deletion can each be reached by a button and a menu entry, so both have to be set
    // from the same right. Setting just the button would leave the menu as a way round it.
    const bool pickup = hasRight(session_, RightModule::tjgl, 11);
    btn_QuJian->setEnabled(pickup);
    btnRQj->setEnabled(pickup);
    const bool del = hasRight(session_, RightModule::rcgl, 18);
    btn_Dele->setEnabled(del);
    btnRDele->setEnabled(del);
}

// Answers true for F2 alone, after searching whichever tab is visible; for other keys it returns
// false and does nothing.
bool TF_Wxgl::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    if (tabs->currentIndex() == 0)
        btnSearch1Click();
    else
        btnSearch2Click();
    return true;
}

// The values are matched to the fields of RepairFilter by position. Several neighbours are plain
// strings, so two swapped entries would still compile and filter by the wrong field.
RepairFilter TF_Wxgl::openFilter() const
{
    return { tdate11->date(), tdate12->date(), tdjh1->text(), tkh->text(), tbxdh->text(), comZt->currentText(),
        comJszt->currentText(), comWxry->currentText() };
}

// Same positions as in openFilter(); the empty braces hold the place of the repair state and keep
// the settlement state and technician in their own fields.
RepairFilter TF_Wxgl::archivedFilter() const
{
    return { tdate21->date(), tdate22->date(), tdjh2->text(), tkh2->text(), tbxdh2->text(), {}, comJszt2->currentText(),
        comWxry2->currentText() };
}

// The order view is the fallback, so it is also the answer should no button be checked.
RepairOrders::View TF_Wxgl::archivedView() const
{
    if (rMxb->isChecked())
        return RepairOrders::View::Lines;
    if (rZgb->isChecked())
        return RepairOrders::View::Material;
    return RepairOrders::View::Orders;
}

// The order case leaves the switch and returns below it, so there is a result on each path. With
// no default label, a compiler can warn when a new view is added to the enumeration but not here.
DataGrid* TF_Wxgl::archivedGrid() const
{
    switch (archivedView()) {
    case RepairOrders::View::Lines:
        return cxGrid5View;
    case RepairOrders::View::Material:
        return cxGrid23View;
    case RepairOrders::View::Orders:
        break;
    }
    return cxGrid21View;
}

// Handlers test this for an empty string before they act. Both checks are needed: a list can have
// no rows, or have rows and no current one.
QString TF_Wxgl::currentOpen() const
{
    return cxGrid11View->rowCount() > 0 && cxGrid11View->currentRow() >= 0
        ? cxGrid11View->currentText(QStringLiteral("gl_djh"))
        : QString();
}

// Takes the row as displayed rather than just its number, so that logic_ and the dialogs can tell
// whether the order has changed since the list was read. Callers first make sure through
// currentOpen() that a row is selected.
ShownRow TF_Wxgl::openShown() const
{
    return currentShown(*cxGrid11View, QStringLiteral("qmv_wxd"), RepairOrders::kShownColumns);
}

ShownRow TF_Wxgl::archivedShown() const
{
    return currentShown(*cxGrid21View, QStringLiteral("qmv_wxd"), RepairOrders::kShownColumns);
}

QString TF_Wxgl::currentArchived() const
{
    return cxGrid21View->rowCount() > 0 && cxGrid21View->currentRow() >= 0
        ? cxGrid21View->currentText(QStringLiteral("gl_djh"))
        : QString();
}

// The lines are refreshed explicitly, so they match the new result even when the grid reports no
// change of row, for instance because the search found nothing.
void TF_Wxgl::btnSearch1Click()
{
    const SqlQuery q = logic_.openQuery(openFilter());
    cxGrid11View->setQuery(q.sql, q.params);
    setWxd2();
}

// Without a selected order the label is blanked and the lines query still runs, with an empty
// number, so the lines of the previously selected order do not stay on screen.
void TF_Wxgl::setWxd2()
{
    const QString n = currentOpen();
    khname->setText(n.isEmpty() ? QString() : cxGrid11View->currentText(QStringLiteral("wx_spmc")));
    const SqlQuery q = RepairOrders::linesQuery(n);
    cxGrid12View->setQuery(q.sql, q.params);
}

// Loads only the grid of the chosen view; the other two keep the rows of their last search. That
// is why handlers working on an order check the view first.
void TF_Wxgl::btnSearch2Click()
{
    const RepairOrders::View view = archivedView();
    const SqlQuery q = logic_.archivedQuery(archivedFilter(), view);
    DataGrid* grid = archivedGrid();
    // For the order view the page to show is the splitter around the grid, not the grid itself,
    // which is no direct page of the stack.
    views->setCurrentWidget(view == RepairOrders::View::Orders ? views->widget(0) : grid);
    grid->setQuery(q.sql, q.params);
    if (view == RepairOrders::View::Orders)
        setWxd4();
}

// Counterpart of setWxd2() for archived orders; its label shows the order number instead of the
// product name.
void TF_Wxgl::setWxd4()
{
    const QString n = currentArchived();
    wxdbh->setText(n);
    const SqlQuery q = RepairOrders::linesQuery(n);
    cxGrid22View->setQuery(q.sql, q.params);
}

// Searches again and then returns to the given order. If it was deleted or no longer matches the
// filters, locate() fails and the selection left by the search stands. The lines are loaded once
// more after a hit because the current row has moved. An empty number means just a new search.
void TF_Wxgl::reopenOpen(const QString& number)
{
    btnSearch1Click();
    if (!number.isEmpty() && cxGrid11View->locate(QStringLiteral("gl_djh"), number))
        setWxd2();
}

// The empty number opens the editor without an existing order. A new order that falls outside the
// current filters, such as a date beyond the range, is saved but not selected afterwards, as the
// list does not contain it.
void TF_Wxgl::btn_AddClick()
{
    TF_Wxgl_Add2 dlg(session_, this, prompt_, QString());
    dlg.exec();
    reopenOpen(dlg.savedNumber());
}

void TF_Wxgl::btn_ModiClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    TF_Wxgl_Add2 dlg(session_, this, prompt_, n);
    dlg.exec();
    // With nothing saved the number is empty, and the order that was selected before is selected
    // again.
    reopenOpen(dlg.savedNumber().isEmpty() ? n : dlg.savedNumber());
}

// The number is taken before the deletion, while the row is still there. After a successful
// deletion reopenOpen() does not find it and leaves the selection to the fresh list; after a
// refusal it selects the order again.
void TF_Wxgl::btn_DeleClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    // Deleted, or refused because another PC changed the order meanwhile:
    // the list shows the orders as they are now.
    logic_.deleteOrder(openShown());
    reopenOpen(n);
}

void TF_Wxgl::btn_ZtClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    TF_Wxgl_Set dlg(session_, this, prompt_, openShown(), TF_Wxgl_Set::Mode::State);
    dlg.exec();
    reopenOpen(n);
}

// Uses the same dialog as btn_ZtClick() in another mode. An order that leaves the open list
// through this step is no longer found by reopenOpen().
void TF_Wxgl::btn_QuJianClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    TF_Wxgl_Set dlg(session_, this, prompt_, openShown(), TF_Wxgl_Set::Mode::Pickup);
    dlg.exec();
    reopenOpen(n);
}

// Prints one order's sheet for either tab. Callers may pass the current number unchecked, since an
// empty one ends here.
void TF_Wxgl::previewSheet(const QString& number)
{
    if (number.isEmpty())
        return;
    RepairOrders::Sheet sheet = logic_.sheet(number);
    std::vector<std::pair<QString, Rows>> sets;
    // The parts and services are moved out of the sheet, so from here on only its variables may
    // still be used. The report receives each row set under the name given with it.
    sets.emplace_back(QStringLiteral("frxDBDataset1"), std::move(sheet.parts));
    sets.emplace_back(QStringLiteral("frxDBDataset6"), std::move(sheet.services));
    previewReport(session_, *prompt_, this, RepairOrders::sheetReport(), std::move(sets), sheet.variables);
}

void TF_Wxgl::btn_ChaKanClick()
{
    previewSheet(currentOpen());
}

void TF_Wxgl::btn_PrinClick()
{
    if (cxGrid11View->rowCount() == 0)
        return;
    // The rows are read afresh with the statement the grid holds, not with one built from the
    // boxes, so filters edited since the last search do not alter which orders are printed.
    const GridQuery& q = cxGrid11View->model()->query();
    previewListReport(session_, *prompt_, this, RepairOrders::openListReport(),
        session_.db().rows(q.statement(), q.statementParams()), logic_.listVariables(tdate11->date(), tdate12->date()),
        QStringLiteral("wxdyhxx"));
}

void TF_Wxgl::btn_ExportClick()
{
    exportGridDialog(*cxGrid11View, *prompt_, this);
}

void TF_Wxgl::btn_CsClick()
{
    TF_Wxgl_Cs dlg(session_, this, prompt_);
    dlg.exec();
    // The dialog may have changed the technicians, so both boxes are refilled however it was
    // closed. The grids are not searched again here.
    fillTechnicians();
}

// Afterwards the whole order list is read again and not only the lines, so the order's own parts
// fee and total are up to date as well.
void TF_Wxgl::btnAddClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    TF_Wxgl_Add dlg(session_, this, prompt_, openShown());
    dlg.exec();
    reopenOpen(n);
}

void TF_Wxgl::btnAddFwClick()
{
    const QString n = currentOpen();
    if (n.isEmpty())
        return;
    TF_Wxgl_SeleFw dlg(session_, this, prompt_, openShown(), 0);
    dlg.exec();
    reopenOpen(n);
}

void TF_Wxgl::btnTab2ModiClick()
{
    const QString n = currentOpen();
    if (n.isEmpty() || cxGrid12View->rowCount() == 0 || cxGrid12View->currentRow() < 0)
        return;
    const qint64 line = cxGrid12View->currentText(QStringLiteral("id")).toLongLong();
    if (cxGrid12View->currentText(QStringLiteral("wx_pj")) != QLatin1String("0")) {
        TF_Wxgl_SeleFw dlg(session_, this, prompt_, openShown(), line);
        dlg.exec();
    } else {
        TF_Wxgl_Sele dlg(session_, this, prompt_, TF_Wxgl_Sele::Target::OrderLine,
            cxGrid12View->currentText(QStringLiteral("g_sn")), n, line);
        dlg.exec();
    }
    reopenOpen(n);
}

// Needs both a selected order and a selected line: the line is what gets deleted, the order number
// is what the list returns to.
void TF_Wxgl::btnDeleClick()
{
    const QString n = currentOpen();
    if (n.isEmpty() || cxGrid12View->rowCount() == 0 || cxGrid12View->currentRow() < 0)
        return;
    // Deleted, or refused because another PC changed the line or the order
    // meanwhile: the lines are read again.
    logic_.deleteLine(currentShown(*cxGrid12View, QStringLiteral("qmv_wxsp"), RepairLines::kLineColumns));
    reopenOpen(n);
}

// Does nothing in the two other views. The order grid keeps its current row while hidden, so
// without this check a sheet could open for an order the user does not see.
void TF_Wxgl::btn_ChaKan2Click()
{
    if (archivedView() == RepairOrders::View::Orders)
        previewSheet(currentArchived());
}

// Withdrawal is tied to the order view because the number and the shown row come from that grid.
// If withdraw() succeeds, the second test is skipped and the list is searched. If it fails,
// stillShown() decides: an order that still stands as displayed leaves the list alone, a changed
// one causes a new search.
void TF_Wxgl::btn_UnChkClick()
{
    if (archivedView() != RepairOrders::View::Orders) {
        prompt_->info(wxgl_texts::onlyOrderViewWithdraw);
        return;
    }
    const QString n = currentArchived();
    // Withdrawn, or refused because another PC withdrew, changed or deleted
    // it meanwhile: the list shows it as it is now.
    if (!n.isEmpty() && (logic_.withdraw(archivedShown()) || !logic_.stillShown(archivedShown(), false, true, nullptr)))
        btnSearch2Click();
}

void TF_Wxgl::btn_Zt2Click()
{
    if (archivedView() != RepairOrders::View::Orders) {
        prompt_->info(wxgl_texts::onlyOrderViewState);
        return;
    }
    const QString n = currentArchived();
    if (n.isEmpty())
        return;
    TF_Wxgl_Set dlg(session_, this, prompt_, archivedShown(), TF_Wxgl_Set::Mode::Settlement);
    dlg.exec();
    // Runs whether or not the dialog changed anything. With a settlement filter set, the order may
    // drop out of the result; locate() then fails and the lines loaded by the search remain.
    btnSearch2Click();
    if (cxGrid21View->locate(QStringLiteral("gl_djh"), n))
        setWxd4();
}

// Prints whichever view is chosen, with the report that belongs to it, again from the statement
// held by the grid.
void TF_Wxgl::btn_Prin2Click()
{
    const RepairOrders::View view = archivedView();
    DataGrid* grid = archivedGrid();
    if (grid->rowCount() == 0)
        return;
    const QString file = RepairOrders::archivedReport(view);
    const GridQuery& q = grid->model()->query();
    // The last argument is the report's file name up to the first dot, so a file called "list.abc"
    // would give "list". The first tab passes a fixed name instead.
    previewListReport(session_, *prompt_, this, file, session_.db().rows(q.statement(), q.statementParams()),
        logic_.listVariables(tdate21->date(), tdate22->date()), file.section(QLatin1Char('.'), 0, 0));
}

// Exports the grid of the chosen view and limits the file type to XLS, unlike btn_ExportClick(),
// which keeps the default choice.
void TF_Wxgl::btn_Export2Click()
{
    exportGridDialog(*archivedGrid(), *prompt_, this, WorkbookKinds::XlsOnly);
}

} // namespace kav
