/*
 * Shows what salespeople sold and what commission they earn, on two pages with separate periods
 * and salesperson boxes. The sales page has three tabs (documents, goods summary, goods detail); a
 * search builds a filter from the boxes, asks stats_ for the SQL of the current tab and hands it
 * to that tab's grid, and the first two tabs then load a lower grid for the current row. A small
 * dialog adds warehouse, document type and customer, the customer travelling through
 * session_.dlg.curKhSn. The commission page swaps a summary and a detail grid. FormActivate()
 * resets the boxes and runs the first search, with activating_ holding back the searches that tab
 * changes would start.
 */
#include "reports/forms/ywyxstj.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/lower_panel.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

// Builds the filter dialog: two boxes, the customer field and a customer list that stays hidden
// until a search. The lists are filled in FormActivate(), not here.
TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Ywyxstj_Cx"));
    setWindowTitle(QStringLiteral("查询"));
    comCk = new QComboBox;
    comDj = new QComboBox;
    comDj->addItems({ QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单") });
    tKh = new QLineEdit;
    refuseSearchChars(tKh);
    holdSearch(tKh, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm") });
    RzPanel_Kh = new QWidget(this);
    khGrid = new DataGrid(session.db(), RzPanel_Kh);
    khGrid->setColumns({ GridColumn(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 80),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180) });
    connect(khGrid, &DataGrid::activated, this, [this] { btnOk2Click(); });
    auto* pl = new QVBoxLayout(RzPanel_Kh);
    pl->addWidget(khGrid, 1);
    pl->addLayout(buttonRow({ button(QStringLiteral("确定"), [this] { btnOk2Click(); }),
        button(QStringLiteral("退出"), [this] { RzPanel_Kh->hide(); }) }));
    RzPanel_Kh->hide();
    // textEdited fires for typing only, not for setText() or clear(), so taking a customer in
    // btnOk2Click() or clearing the field does not open the list again.
    connect(tKh, &QLineEdit::textEdited, this, &TF_Ywyxstj_Cx::btnSearchClick);
    btnSearch = button(QStringLiteral("..."), [this] { btnSearchClick(); });
    btnOk = button(QStringLiteral("确定(F5)"), [this] { btnOkClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    auto row = [&](const QString& caption, QWidget* w, QWidget* after = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(label(caption));
        h->addWidget(w, 1);
        if (after)
            h->addWidget(after);
        lay->addLayout(h);
    };
    row(QStringLiteral("仓库名称："), comCk);
    row(QStringLiteral("单据类型："), comDj);
    row(QStringLiteral("客户名称："), tKh, btnSearch);
    lay->addWidget(RzPanel_Kh, 1);
    lay->addLayout(buttonRow({ btnOk, btnExit }));
    resize(420, 360);
}

// Starts with no customer, clearing the code in the session together with the text so that the two
// agree. The warehouse box follows the same binding rule as the report windows: every warehouse,
// or those whose ck_asn contains the operator's a_sn. The document type box is not touched.
void TF_Ywyxstj_Cx::FormActivate()
{
    session_.dlg.curKhSn.clear();
    tKh->clear();
    tKh->setFocus();
    if (!reportsBindWarehouses(session_))
        fillCombo(comCk,
            setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                QStringLiteral("id"), QStringLiteral("所有仓库")),
            0);
    else
        fillCombo(comCk,
            setComListWhereExtraLast(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"),
                QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), QString(),
                { QStringLiteral("%") + session_.login.a_sn + QStringLiteral("%") }),
            0);
    const SqlQuery kh = khListQuery(session_, QString());
    khGrid->setQuery(kh.sql, kh.params);
}

// The customer list, narrowed to the customers whose name, short code or
// code holds the typed text.
void TF_Ywyxstj_Cx::btnSearchClick()
{
    RzPanel_Kh->show();
    khGrid->setFilter(FilterGroup::search({ "kh_name", "kh_jm", "kh_sn" }, tKh->text().trimmed()));
    // The first customer found is the one "确定" takes until another is clicked.
    if (khGrid->rowCount() > 0 && khGrid->currentRow() < 0)
        khGrid->setCurrentRow(0);
}

// Copies the name to the field for display and the code to session_.dlg.curKhSn, which is what
// TF_Ywyxstj::filter() reads. Text typed without taking a customer here therefore does not narrow
// the sales. An empty list changes nothing and leaves the panel open.
void TF_Ywyxstj_Cx::btnOk2Click()
{
    if (khGrid->rowCount() == 0)
        return;
    tKh->setText(khGrid->currentText(QStringLiteral("kh_name")));
    session_.dlg.curKhSn = khGrid->currentText(QStringLiteral("kh_sn"));
    RzPanel_Kh->hide();
}

// Only closes the dialog as accepted; the caller reads comCk and comDj from it afterwards.
void TF_Ywyxstj_Cx::btnOkClick()
{
    accept();
}

namespace {

DataGrid* makeGrid(Session& s, QWidget* parent, std::vector<GridColumn> cols)
{
    auto* g = new DataGrid(s.db(), parent);
    g->setColumns(std::move(cols));
    return g;
}

} // namespace

// Builds both pages and all grids without loading any sales; the data comes with FormActivate().
// Many button lambdas name widgets that are created further down, which works because they run
// only on a click, after the constructor has finished.
TF_Ywyxstj::TF_Ywyxstj(Session& session, QWidget* parent, Prompt* prompt)
    : ReportWindow(session, parent, prompt)
    , stats_(session)
    , commission_(session)
{
    setObjectName(QStringLiteral("TF_Ywyxstj"));
    setWindowTitle(QStringLiteral("业务员销售统计"));
    // Sales and their returns.
    setPriceBasis(PriceBasis::Sale);
    const CellFormat je = amountFormat(), jeSum = amountSumFormat(), sl = quantityFormat(), slSum = quantitySumFormat();
    // Amount column. With summed it also gets a footer total in the sum format; unit prices such
    // as cbj or dj are left without one, since adding prices gives no useful figure. The lambda
    // refers to the local formats, so it must not outlive the constructor.
    auto money = [&](const char* f, const char* c, bool summed = false) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 80);
        col.formatted(je);
        if (summed) {
            col.sum();
            col.footerFormat = jeSum;
        }
        return col;
    };
    // Quantity column, always with a footer total.
    auto qty = [&](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 70);
        col.formatted(sl).sum();
        col.footerFormat = slSum;
        return col;
    };
    auto text = [](const char* f, const char* c, int w = 90) {
        return GridColumn(QString::fromUtf8(f), QString::fromUtf8(c), w);
    };
    // Rates show with four decimals.
    auto rate = [](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 60);
        col.formatted(cellFormat(DisplayFormat { QStringLiteral("0.0000"), {}, {} }));
        return col;
    };

    // Page 1: the sales in three views.
    auto* page1 = new QWidget;
    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] {
        // On the commission page the export takes the grid shown there instead of a sales grid.
        if (cxPage->currentIndex() == 1) {
            btn_Export2Click();
            return;
        }
        // The documents are exported as the grid stands, empty too.
        DataGrid* grid = activeGrid();
        exportGridCommand(*grid, false, grid == cxGrid1View ? EmptyGrid::Exported : EmptyGrid::Nothing);
    });
    btn_Search1 = button(QStringLiteral("查询"), [this] { btn_Search1Click(); });
    comUser = new QComboBox;
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.gl_djh2"), QStringLiteral("qmv_goodslist.g_sn"), QStringLiteral("qmv_goodslist.g_name"), QStringLiteral("qmv_goodslist.g_jm"), QStringLiteral("qmv_goodslist.gg_name"), QStringLiteral("qmv_goodslist.ghs_sn"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.gl_bz"), QStringLiteral("qmv_goodslist.u_name"), QStringLiteral("qmv_goodslist.ck_name") });
    labKey = label(QStringLiteral("商品相关信息："));
    auto* tools1 = new QHBoxLayout;
    for (QPushButton* b :
        { btn_ChaKan, btn_Prin, btn_Export, btn_Search1, button(QStringLiteral("退出"), [this] { reject(); }) })
        tools1->addWidget(b);
    tools1->addStretch();
    auto* bar1 = new QHBoxLayout;
    addPeriod(bar1);
    bar1->addWidget(label(QStringLiteral("业务员名称：")));
    bar1->addWidget(comUser);
    bar1->addWidget(labKey);
    bar1->addWidget(tkey);
    bar1->addWidget(button(QStringLiteral("统计(F2)"), [this] { btnSearch1Click(); }));
    bar1->addStretch();

    // Aliased columns do not carry the name of the stored field, so figureOf() gives it, for
    // example ls_yfje for yfje: the rights over figures go by the field. cxGrid21View and
    // cxGrid3View use the gl_ names themselves and need no such mapping.
    cxGrid1View = makeGrid(session, this,
        { text("djh", "单据号", 120).count(), text("rq", "开单日期", 110), text("uname", "业务员", 70),
            text("ckname", "仓库名称", 70), text("fktype", "单据说明", 70), money("yfje", "应付金额", true).figureOf(QStringLiteral("ls_yfje")),
            money("sfje", "实付金额", true).figureOf(QStringLiteral("ls_sfje")), money("lr", "毛利", true), text("aname", "操作员", 60),
            text("khname", "客户名称", 110), text("dnote", "备注", 110) });
    cxGrid11View = makeGrid(session, this,
        { text("g_sn", "商品编号").count(), text("g_name", "商品名称", 120), text("dw_name", "单位", 40),
            money("cbj", "成本价"), money("dj", "单价").figureOf(QStringLiteral("gl_dj")), qty("sl", "数量"),
            money("zcb", "总成本", true), money("je", "金额", true).figureOf(QStringLiteral("gl_je")),
            rate("tax", "税率"), money("taxdj", "含税单价").figureOf(QStringLiteral("gl_taxdj")),
            money("taxje", "税额", true).figureOf(QStringLiteral("gl_taxje")),
            money("zje", "总金额", true).figureOf(QStringLiteral("gl_zje")), text("gg_name", "规格型号"),
            text("color_name", "颜色", 50) });
    cxGrid2View = makeGrid(session, this,
        { text("g_sn", "商品编号").count(), text("g_name", "商品名称", 120), text("u_name", "业务员", 70),
            text("dw_name", "单位", 40), qty("sl", "销售数量"), money("je", "金额", true).figureOf(QStringLiteral("gl_je")),
            money("taxje", "税额", true).figureOf(QStringLiteral("gl_taxje")),
            money("zje", "销售总金额", true).figureOf(QStringLiteral("gl_zje")), money("lr", "毛利", true),
            qty("g_kc", "库存数量"),
            text("gg_name", "规格型号"), text("color_name", "颜色", 50), text("g_bz", "备注") });
    // Columns shared by the rows under a goods item and by the detail tab. Only the first takes
    // the customer from here; the detail asks for the list without it and appends the customer
    // after the salesperson.
    auto lineCols = [&](bool customerLast) {
        std::vector<GridColumn> v = { text("gl_djh", "单据号", 120).count(), text("gl_kdrq", "开单日期", 110),
            text("dw_name", "单位", 40), money("gl_cbj", "成本价"), money("gl_dj", "单价"), qty("gl_sl", "数量"),
            money("gl_zcb", "总成本", true), money("gl_je", "金额", true), text("gl_tax", "税率", 50),
            money("gl_taxdj", "含税单价"), money("gl_taxje", "税额", true), money("gl_zje", "总金额", true),
            money("gl_lr", "毛利", true), text("gg_name", "规格型号"), text("color_name", "颜色", 50) };
        if (customerLast)
            v.push_back(text("ghs_name", "客户名称", 110));
        return v;
    };
    cxGrid21View = makeGrid(session, this, lineCols(true));
    std::vector<GridColumn> detail = lineCols(false);
    // These two steps depend on the positions in lineCols(): index 1 is gl_kdrq, and inserting at
    // 2 gives gl_djh, gl_kdrq, g_sn, g_name, dw_name. A column added at the front of lineCols()
    // would shift both.
    detail[1].caption = QStringLiteral("销售日期");
    detail.insert(detail.begin() + 2, { text("g_sn", "商品编号"), text("g_name", "商品名称", 120) });
    // Searches afresh on each call, because an insert invalidates earlier iterators. An unknown
    // name gives end(), which must not be dereferenced, so the fields asked for below have to stay
    // in lineCols().
    const auto field = [&detail](const char* f) {
        return std::find_if(
            detail.begin(), detail.end(), [f](const GridColumn& c) { return c.field == QString::fromUtf8(f); });
    };
    // The margin rate stands right after the profit. It has no footer, as a sum of percentages
    // means nothing.
    detail.insert(field("gl_lr") + 1, GridColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 60));
    field("color_name")->visible = false; // the detail keeps its colour hidden
    detail.push_back(text("u_name", "业务员", 70));
    detail.push_back(text("ghs_name", "客户名称", 110));
    // The columns are moved out, so detail must not be used after this.
    cxGrid3View = makeGrid(session, this, std::move(detail));
    // Moving to another row reloads the lower grid: the lines of the document here, the sales of
    // the goods item for cxGrid2View below.
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] { setYwyDetailList(); });
    connect(cxGrid1View, &DataGrid::activated, this, [this] { btn_ChaKanClick(); });
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { setYwyDetailList2(); });
    auto* rowsMenu = new QMenu(this);
    connect(
        rowsMenu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, this, &TF_Ywyxstj::btnRExcelClick);
    cxGrid21View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid21View->view(), &QWidget::customContextMenuRequested, this,
        [this, rowsMenu](const QPoint& p) {
            // No menu over an empty grid. A scroll area reports the position in viewport
            // coordinates, hence the mapping through viewport().
            if (cxGrid21View->rowCount() > 0)
                rowsMenu->popup(cxGrid21View->view()->viewport()->mapToGlobal(p));
        });

    labDetail = label(QString());
    labGoods = label(QString());
    cxPage2 = new QTabWidget;
    // A view: its grid above, and below a panel with a caption, the current
    // row's label and the grid of its rows, sized by the window's height.
    auto masterDetail = [this](DataGrid* top, const QString& caption, QLabel* current, DataGrid* lower) {
        auto* view = new QWidget;
        auto* l = new QVBoxLayout(view);
        l->addWidget(top, 1);
        auto* panel = new QWidget;
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        auto* captions = new QHBoxLayout;
        captions->addWidget(label(caption));
        captions->addWidget(current, 1);
        pl->addLayout(captions);
        pl->addWidget(lower);
        l->addWidget(panel);
        fitLowerPanel(this, panel, lower, { 245, 260, 30 });
        return view;
    };
    QWidget* v1 = masterDetail(cxGrid1View, QStringLiteral("单据的详细信息："), labDetail, cxGrid11View);
    QWidget* v2 = masterDetail(cxGrid2View, QStringLiteral("商品销售明细："), labGoods, cxGrid21View);
    cxPage2->addTab(v1, QStringLiteral("销售单据表"));
    cxPage2->addTab(v2, QStringLiteral("销售商品汇总"));
    cxPage2->addTab(cxGrid3View, QStringLiteral("销售商品明细"));
    // Connected after the tabs are added: adding the first tab already changes the current index,
    // which would start a search in the middle of construction. The keyword box shows on the
    // detail tab only, and each later tab change searches anew for the tab it opens.
    connect(cxPage2, &QTabWidget::currentChanged, this, [this] {
        const bool third = cxPage2->currentIndex() == 2;
        tkey->setVisible(third);
        labKey->setVisible(third);
        if (!activating_)
            btnSearch1Click();
    });
    auto* p1 = new QVBoxLayout(page1);
    p1->addLayout(tools1);
    p1->addLayout(bar1);
    p1->addWidget(cxPage2, 1);

    // Page 2: the commission.
    auto* page2 = new QWidget;
    // The commission page keeps its own period, so changing it leaves the sales page alone.
    // FormActivate() starts both with the same month.
    tdate3 = new QDateEdit;
    tdate4 = new QDateEdit;
    for (QDateEdit* d : { tdate3, tdate4 }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto* btnMenu1 = new QToolButton(this);
    btnMenu1->setText(QStringLiteral("▼"));
    QMenu* dates = datePresetMenu(this, [this](const QDate& from, const QDate& to) {
        tdate3->setDate(from);
        tdate4->setDate(to);
        btnSearch2Click();
    });
    connect(btnMenu1, &QToolButton::clicked, this,
        [btnMenu1, dates] { dates->popup(btnMenu1->mapToGlobal(QPoint(0, 26))); });
    comUser1 = new QComboBox;
    comTcfs = new QComboBox;
    // The position of an entry is cast to CommissionKind in btnSearch2Click(), so the order here
    // has to match that enum.
    comTcfs->addItems(
        { QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
            QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"), QStringLiteral("商品按毛利提成") });
    chkZp = new QCheckBox(QStringLiteral("赠品不参与提成"));
    rBg = new QRadioButton(QStringLiteral("汇总表"));
    rLr = new QRadioButton(QStringLiteral("明细表"));
    rBg->setChecked(true);
    // clicked comes from the operator alone, unlike toggled, which would also fire on
    // setChecked(). cxPageChange() can thus reset the choice without causing a second query.
    connect(rBg, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    connect(rLr, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    connect(chkZp, &QCheckBox::clicked, this, [this] { btnSearch2Click(); });
    btn_Prin2 = button(QStringLiteral("打印"), [this] { btn_Prin2Click(); });
    btn_Export2 = button(QStringLiteral("导出"), [this] { btn_Export2Click(); });
    auto* tools2 = new QHBoxLayout;
    // Leads back to the documents tab of the sales page instead of opening a document. The
    // documents are searched again only if another tab was current there.
    tools2->addWidget(button(QStringLiteral("查看单据"), [this] {
        cxPage->setCurrentIndex(0);
        cxPage2->setCurrentIndex(0);
    }));
    tools2->addWidget(btn_Prin2);
    tools2->addWidget(btn_Export2);
    tools2->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    tools2->addWidget(chkZp);
    tools2->addStretch();
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(label(QStringLiteral("查询日期：")));
    bar2->addWidget(tdate3);
    bar2->addWidget(label(QStringLiteral("至")));
    bar2->addWidget(tdate4);
    bar2->addWidget(btnMenu1);
    bar2->addWidget(label(QStringLiteral("业务员名称：")));
    bar2->addWidget(comUser1);
    bar2->addWidget(comTcfs);
    bar2->addWidget(rBg);
    bar2->addWidget(rLr);
    bar2->addWidget(button(QStringLiteral("统计(F2)"), [this] { btnSearch2Click(); }));
    bar2->addStretch();
    // The hz_ field names do not tell what a column holds: hz_kc carries the sales amount and
    // hz_rksl the sales profit. Go by the caption and figureOf() when changing them.
    cxGrid4View = makeGrid(session, this,
        { text("g_sn", "业务员编号").count(QStringLiteral("记录数:")), text("hz_txt1", "业务员姓名", 80),
            text("hz_txt2", "统计类别", 140), money("hz_kc", "销售金额", true).figureOf(QStringLiteral("gl_zje")),
            money("hz_kczje", "可提成金额", true).figureOf(QStringLiteral("gl_zje")),
            money("hz_rksl", "销售毛利", true).figureOf(QStringLiteral("gl_lr")),
            money("hz_rkzje", "可提成毛利", true).figureOf(QStringLiteral("gl_lr")), qty("hz_cksl", "提成数量"),
            rate("hz_glkczje", "提成比例"), money("hz_glkc", "最低提成毛利"),
            money("hz_ckzje", "提成金额", true) });
    cxGrid41View = makeGrid(session, this,
        { text("u_sn", "业务员编号").count(), text("u_name", "业务员姓名", 80), text("tcfs", "提成方式", 140),
            text("gl_kdrq", "开单日期", 110), text("gl_djh", "单据号", 120), qty("gl_sl", "销售数量"),
            money("gl_zje", "销售金额", true), money("gl_lr", "提成毛利", true), rate("u_tc", "提成比例"),
            money("u_zdlr", "最低提成毛利"), money("tcje", "提成金额", true), text("g_sn", "商品编号"),
            text("g_name", "商品名称", 120), text("dw_name", "单位", 40), text("gg_name", "规格型号"),
            text("ghs_name", "客户名称", 110) });
    // The summary is the checked choice, so the detail grid starts hidden; btnSearch2Click() swaps
    // the two in the same place.
    cxGrid41View->hide();
    auto* p2 = new QVBoxLayout(page2);
    p2->addLayout(tools2);
    p2->addLayout(bar2);
    p2->addWidget(cxGrid4View, 1);
    p2->addWidget(cxGrid41View, 1);

    cxPage = new QTabWidget;
    cxPage->addTab(page1, QStringLiteral("业务员销售明细"));
    cxPage->addTab(page2, QStringLiteral("业务员业绩统计"));
    // Also connected after its tabs are added, so building the window does not call
    // cxPageChange().
    connect(cxPage, &QTabWidget::currentChanged, this, [this] { cxPageChange(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cxPage);
    resize(1100, 680);
}

// Called at each activation, so a window shown again follows the settings as they are then.
void TF_Ywyxstj::applyRights()
{
    // The rights over figures decide the cost, sale and profit columns by
    // the field each shows (the grids ask the table); the settings decide
    // the tax and colour columns. The tax option alone once decided the tax
    // amounts and tax prices too, and showed an operator without the
    // sale-price right the sales at sale prices: they are sale figures, and
    // the table hides them as it hides every other.
    const SystemSettings& st = session_.settings;
    const bool tax = st.flag(QStringLiteral("cs_hs"));
    const bool colour = st.cs_cs026();
    for (DataGrid* g : { cxGrid11View, cxGrid21View, cxGrid3View }) {
        // One list serves both naming styles: cxGrid11View has tax, taxdj, je and taxje, the other
        // two grids have the gl_ forms. Without the tax option these go and the total amount (zje,
        // gl_zje) stays as far as this setting is concerned.
        for (const char* f : { "tax", "taxdj", "je", "taxje", "gl_tax", "gl_taxdj", "gl_je", "gl_taxje" })
            g->setColumnAllowed(QString::fromUtf8(f), tax);
        // The detail tab hides its colour column for good, so the colour setting must not bring it
        // back.
        if (g != cxGrid3View)
            g->setColumnAllowed(QStringLiteral("color_name"), colour);
    }
    cxGrid2View->setColumnAllowed(QStringLiteral("je"), tax);
    cxGrid2View->setColumnAllowed(QStringLiteral("taxje"), tax);
    cxGrid2View->setColumnAllowed(QStringLiteral("color_name"), colour);
    // Printing on the sales page needs both the cost and the sale price right; btn_Prin2 is not
    // affected.
    btn_Prin->setEnabled(st.canSeeCbj && st.canSeeXsj);
}

// Resets the window for a new showing. The tabs are set back while activating_ is true, so their
// change signals start no search, and a single search runs at the end with all boxes in place. The
// flag must be false again before that call, or btnSearch1Click() returns at once.
void TF_Ywyxstj::FormActivate()
{
    activating_ = true;
    session_.dlg.curKhSn.clear();
    labDetail->clear();
    resetPeriod();
    // Has to follow resetPeriod(), which sets the month copied here.
    tdate3->setDate(tdate1->date());
    tdate4->setDate(tdate2->date());
    fillCombo(comUser, setUserList(session_, QStringLiteral("u_xs"), QStringLiteral("所有员工")), 0);
    cxPage->setCurrentIndex(0);
    cxPage2->setCurrentIndex(0);
    tkey->clear();
    // Hidden by hand, because going to a tab that is already current sends no signal and the tab
    // handler would not run.
    tkey->hide();
    labKey->hide();
    applyRights();
    activating_ = false;
    btnSearch1Click();
}

// Collects the conditions for the sales queries. The salesperson is passed by name and stays empty
// for the all entry, whose code is -1; the commission query takes the code instead. Warehouse and
// document type come from the last accepted filter dialog, the customer from the session.
SalespersonFilter TF_Ywyxstj::filter() const
{
    SalespersonFilter f;
    f.period = period();
    if (currentComSn(comUser) != QLatin1String("-1"))
        f.salesperson = comUser->currentText();
    f.customer = session_.dlg.curKhSn;
    f.warehouseName = warehouseFilter;
    f.docType = docTypeFilter;
    f.key = tkey->text();
    return f;
}

// The default branch covers the documents tab.
DataGrid* TF_Ywyxstj::activeGrid() const
{
    switch (cxPage2->currentIndex()) {
    case 1:
        return cxGrid2View;
    case 2:
        return cxGrid3View;
    default:
        return cxGrid1View;
    }
}

// Runs the query of the current tab and keeps it in last_ under the tab's index, 0 to 2, which
// also picks the statement. Adding a tab means extending last_, this choice and activeGrid()
// together.
void TF_Ywyxstj::btnSearch1Click()
{
    if (activating_)
        return;
    const int view = cxPage2->currentIndex();
    const SalespersonFilter f = filter();
    last_[view] = view == 0 ? stats_.documents(f) : view == 1 ? stats_.goodsSummary(f) : stats_.detail(f);
    activeGrid()->setQuery(last_[view].sql, last_[view].params);
    if (view == 0) {
        // Called directly, so the lower grid is also brought up to date when the result is empty
        // and there is no row to move to.
        setYwyDetailList();
        cxGrid1View->view()->setFocus(); // the documents take the focus
    } else if (view == 1) {
        setYwyDetailList2();
    }
}

// Loads the lines of the current document and shows its number, salesperson and customer above
// them, separated by two spaces.
void TF_Ywyxstj::setYwyDetailList()
{
    if (cxGrid1View->rowCount() == 0) {
        // With no document, the lines of an empty number are asked for, so those of the document
        // shown before do not stay.
        const SqlQuery none = stats_.documentLines(QString());
        cxGrid11View->setQuery(none.sql, none.params);
        return;
    }
    labDetail->setText(cxGrid1View->currentText(QStringLiteral("djh")) + QStringLiteral("  ")
        + cxGrid1View->currentText(QStringLiteral("uname")) + QStringLiteral("  ")
        + cxGrid1View->currentText(QStringLiteral("khname")));
    const SqlQuery q = stats_.documentLines(cxGrid1View->currentText(QStringLiteral("djh")));
    cxGrid11View->setQuery(q.sql, q.params);
}

// Loads the sales behind the current goods row by its g_sn. filter() reads the boxes at the moment
// of the call and limits these rows by the same conditions as the summary.
void TF_Ywyxstj::setYwyDetailList2()
{
    if (cxGrid2View->rowCount() == 0) {
        const SqlQuery none = stats_.goodsRows(filter(), QString());
        cxGrid21View->setQuery(none.sql, none.params);
        return;
    }
    labGoods->setText(cxGrid2View->currentText(QStringLiteral("g_name")));
    const SqlQuery q = stats_.goodsRows(filter(), cxGrid2View->currentText(QStringLiteral("g_sn")));
    cxGrid21View->setQuery(q.sql, q.params);
}

// Asks for further conditions and searches again if they are accepted. The goods summary tab has
// no such dialog, so the button does nothing there.
void TF_Ywyxstj::btn_Search1Click()
{
    if (cxPage2->currentIndex() == 1)
        return;
    // A cancelled dialog is kept and shown again next time; an accepted one is dropped below, and
    // the next opening builds a new one.
    if (!filterDialog_)
        filterDialog_ = std::make_unique<TF_Ywyxstj_Cx>(session_, this, &prompt());
    TF_Ywyxstj_Cx& dlg = *filterDialog_;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The all entries become empty strings: the warehouse is recognised by its caption, the
    // document type by index 0. Otherwise the shown text itself is the condition.
    warehouseFilter = dlg.comCk->currentText() == QStringLiteral("所有仓库") ? QString() : dlg.comCk->currentText();
    docTypeFilter = dlg.comDj->currentIndex() == 0 ? QString() : dlg.comDj->currentText();
    // dlg refers to the object destroyed here, so its boxes must be read before this line. The
    // customer survives, being held in the session.
    filterDialog_.reset();
    btnSearch1Click();
}

// Previews the document of the current row. A row of the goods summary stands for many sales, so
// on that tab the document comes from the lower grid. The number is in djh on the documents tab
// and in gl_djh on the others. If documentFor() finds nothing, no preview opens.
void TF_Ywyxstj::btn_ChaKanClick()
{
    const int view = cxPage2->currentIndex();
    DataGrid* g = view == 0 ? cxGrid1View : view == 1 ? cxGrid21View : cxGrid3View;
    if (g->rowCount() == 0)
        return;
    ReportDocument doc;
    if (stats_.documentFor(g->currentText(view == 0 ? QStringLiteral("djh") : QStringLiteral("gl_djh")), doc))
        previewDocument(doc, false);
}

// Prints the current sales tab, or the commission when that page is open. Nothing is printed from
// an empty grid.
void TF_Ywyxstj::btn_PrinClick()
{
    if (cxPage->currentIndex() == 1) {
        btn_Prin2Click();
        return;
    }
    const int view = cxPage2->currentIndex();
    if (activeGrid()->rowCount() == 0)
        return;
    // Templates and titles are indexed by the tab number, so both lists must keep the order of the
    // tabs.
    static const char* const files[] = { "ywyxsdjb.fr3", "ywyxshzb.fr3", "ywyxsmxb.fr3" };
    static const char* const titles[] = { "销售明细单据表", "商品销售汇总表", "商品销售明细表" };
    // The document table prints by salesperson, and the list shows that order too.
    if (view == 0)
        activeGrid()->sortBy(QStringLiteral("uname"));
    ReportVariables v;
    // The salesperson box text goes in front: with 所有员工 chosen on the first tab the title reads
    // 所有员工销售明细单据表.
    v.set(QStringLiteral("title"), comUser->currentText() + QString::fromUtf8(titles[view]));
    v.set(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    v.set(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    previewList(QString::fromUtf8(files[view]), *activeGrid(), v);
}

// The commission export writes the shown table whatever it holds.
void TF_Ywyxstj::btn_Export2Click()
{
    exportGridCommand(rBg->isChecked() ? *cxGrid4View : *cxGrid41View, false, EmptyGrid::Exported);
}

// Exports the sales under the current goods row. The count is checked again although the menu does
// not open over an empty grid.
void TF_Ywyxstj::btnRExcelClick()
{
    if (cxGrid21View->rowCount() > 0)
        exportGridCommand(*cxGrid21View);
}

// Runs on every page change but acts only when the commission page opens: it refills the
// salespeople, returns to the summary and queries at once. Going back to the sales page keeps the
// results there.
void TF_Ywyxstj::cxPageChange()
{
    if (cxPage->currentIndex() != 1)
        return;
    fillCombo(comUser1, setUserList(session_, QStringLiteral("u_xs"), QStringLiteral("所有员工")), 0);
    rBg->setChecked(true);
    btnSearch2Click();
}

// Shows the grid of the chosen form, summary or detail, and queries for that one only; switching
// the form therefore always comes through here.
void TF_Ywyxstj::btnSearch2Click()
{
    cxGrid4View->setVisible(rBg->isChecked());
    cxGrid41View->setVisible(!rBg->isChecked());
    CommissionFilter f;
    f.period = { tdate3->date(), tdate4->date() };
    f.salesperson = currentComSn(comUser1);
    // A box without a current entry has index -1, which qMax turns into 0, the entry for all
    // kinds.
    f.kind = CommissionKind(qMax(0, comTcfs->currentIndex()));
    f.giftsExcluded = chkZp->isChecked();
    lastCommission_ = rBg->isChecked() ? commission_.summary(f) : commission_.detail(f);
    DataGrid* g = rBg->isChecked() ? cxGrid4View : cxGrid41View;
    // Without a statement to run, the grid gets a query whose condition is never true, so it turns
    // empty instead of keeping the rows of the last search.
    if (lastCommission_.sql.isEmpty())
        g->setQuery(QStringLiteral("select * from qmv_qmvhz where 1>2"));
    else
        g->setQuery(lastCommission_.sql, lastCommission_.params);
}

// Prints the shown commission grid for the period of this page. The choice of rBg picks both the
// grid and its template, so the two tests have to stay alike. An empty grid prints nothing.
void TF_Ywyxstj::btn_Prin2Click()
{
    DataGrid* g = rBg->isChecked() ? cxGrid4View : cxGrid41View;
    if (g->rowCount() == 0)
        return;
    ReportVariables v;
    v.set(QStringLiteral("date1"), tdate3->date().toString(QStringLiteral("yyyy-MM-dd")));
    v.set(QStringLiteral("date2"), tdate4->date().toString(QStringLiteral("yyyy-MM-dd")));
    previewList(rBg->isChecked() ? QStringLiteral("ywyxstc.fr3") : QStringLiteral("ywylrtc.fr3"), *g, v);
}

} // namespace kav
