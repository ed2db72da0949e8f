/*
 * Specialises the shared trade query window for sales and adds a daily chart as an extra view.
 * config() and state() feed the base class, the column overrides describe its grids, and
 * runChart() is the hook that loads the chart data. Loaded rows stay in chartRows_, from which
 * setChartValue() derives values_ and a fresh chart, so changing the content or the drawing style
 * needs no new query. Picking an item in the goods list queries again and replaces those rows.
 */
#include "sales/forms/xsdjcx.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace kav {

namespace {

TradeQueryForm::Config config()
{
    // The brace lists fill their structs by position, so entries must follow the member order in
    // TradeQueryForm::Config; neighbours of the same type would swap without a compile error.
    TradeQueryForm::Config c;
    c.texts = { QStringLiteral("销售退货查询"), QStringLiteral("按客户/单据号/单据备注查询："),
        QStringLiteral("销售单(&X)"), QStringLiteral("销售收款"), QStringLiteral("单据收款(&Y)") };
    c.list = { QStringLiteral("客户名称"), QStringLiteral("应收金额"), QStringLiteral("实收金额"),
        QStringLiteral("回款金额"), QStringLiteral("备注 ") };
    c.rights = { QStringLiteral("xsgl"), { 3, 6, 16 }, 2, QStringLiteral("cs_zerocost"), 2 };
    // Unlike the purchase query: the sale-price right also guards the list
    // prints, and the window keeps its kind filter but not the advanced ones.
    c.printNeedsSalePrices = true;
    c.keepKindFilter = true;
    c.enterSearches = false;
    c.linesReturnItem = false;
    c.originalNumberAlways = false;
    c.makerShown = true;
    c.dialogs = { QStringLiteral("TF_Xsth_Search"), QStringLiteral("xsdjcx"), QStringLiteral("TF_ModiDateXs"),
        QStringLiteral("TF_Yskgl_Sk") };
    c.templates = { QStringLiteral("xsdjcxdjb.fr3"), QStringLiteral("xsdjcxhzb.fr3"), QStringLiteral("xsthmxb.fr3") };
    c.exportDocItems = { QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)") };
    c.exportSumItems = { QStringLiteral("汇总表(&Y)"), QStringLiteral("单据明细表(&Z)") };
    return c;
}

TradeQueryForm::State& state()
{
    // One object for the whole process: each window of this class is constructed with the same
    // state, which outlives the window.
    static TradeQueryForm::State s;
    return s;
}

// Colours the bars take in turn, each day its own.
const QList<QColor>& barColours()
{
    static const QList<QColor> c { QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d), QColor(0x9b, 0xbb, 0x59),
        QColor(0x80, 0x64, 0xa2), QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46), QColor(0x2c, 0x4d, 0x75),
        QColor(0x77, 0x2c, 0x2a) };
    return c;
}

} // namespace

TF_Xsdjcx::TF_Xsdjcx(Session& session, QWidget* parent, Prompt* prompt)
    : TradeQueryForm(session, salesQueryKind(), config(), state(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsdjcx"));
    buildChartPanel();
    // Runs here rather than in the base constructor, where virtual calls would not yet reach this
    // class's column overrides.
    setupGrids();
}

TF_Xsdjcx::~TF_Xsdjcx() = default;

void TF_Xsdjcx::buildChartPanel()
{
    rChart = new QRadioButton(QStringLiteral("日销售统计图"), this);
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计内容："), panel));
    comContent = new QComboBox(panel);
    // The item position doubles as the enum value: setChartValue() casts the index back to
    // ChartContent and FormActivate() selects by int(Quantity). A new content must keep both in
    // step.
    for (xsdjcx::ChartContent c :
        { xsdjcx::ChartContent::Amount, xsdjcx::ChartContent::Quantity, xsdjcx::ChartContent::Profit })
        comContent->addItem(xsdjcx::chartContentText(c));
    bar->addWidget(comContent);
    rBar = new QRadioButton(QStringLiteral("以柱形图显示"), panel);
    rLine = new QRadioButton(QStringLiteral("以曲线图显示"), panel);
    rBar->setChecked(true);
    bar->addWidget(rBar);
    bar->addWidget(rLine);
    bar->addWidget(new QLabel(QStringLiteral("统计商品："), panel));
    tGoods = new QLineEdit(panel);
    holdSearch(tGoods, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    refuseSearchChars(tGoods);
    bar->addWidget(tGoods);
    btnGoods = new QToolButton(panel);
    btnGoods->setText(QStringLiteral("…"));
    bar->addWidget(btnGoods);
    bar->addStretch();
    v->addLayout(bar);

    panelGoods = new QFrame(panel);
    panelGoods->setFrameShape(QFrame::StyledPanel);
    auto* gl = new QVBoxLayout(panelGoods);
    gridGoodsCx = new DataGrid(session_.db(), panelGoods);
    gridGoodsCx->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90) });
    gl->addWidget(gridGoodsCx, 1);
    btnGoodsOK = new QPushButton(QStringLiteral("确定(F5)"), panelGoods);
    btnGoodsExit = new QPushButton(QStringLiteral("退出(Esc)"), panelGoods);
    gl->addLayout(buttonRow({ btnGoodsOK, btnGoodsExit }));
    panelGoods->hide();
    v->addWidget(panelGoods, 1);

    // The view starts with an empty chart, which the first setChartValue() replaces and deletes.
    chartView = new QChartView(new QChart, panel);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumHeight(320);
    v->addWidget(chartView, 3);
    addExtraView(rChart, panel);

    // Connected only after the controls are filled: the first addItem() moves the index from -1 to
    // 0 and would otherwise call setChartValue() before chartView exists.
    connect(comContent, &QComboBox::currentIndexChanged, this, [this] { setChartValue(); });
    // One connection covers both styles. The two buttons share a parent and exclude each other, so
    // choosing rLine also toggles rBar.
    connect(rBar, &QRadioButton::toggled, this, [this] { setChartValue(); });
    // textEdited fires for typing only, so the clear() in runChart() and the setText() in
    // chooseGoods() do not open the goods list.
    connect(tGoods, &QLineEdit::textEdited, this, &TF_Xsdjcx::filterGoods);
    connect(btnGoods, &QToolButton::clicked, this, &TF_Xsdjcx::showGoodsPanel);
    connect(btnGoodsOK, &QPushButton::clicked, this, &TF_Xsdjcx::chooseGoods);
    connect(btnGoodsExit, &QPushButton::clicked, panelGoods, &QWidget::hide);
    connect(gridGoodsCx, &DataGrid::activated, this, &TF_Xsdjcx::chooseGoods);
}

void TF_Xsdjcx::FormActivate()
{
    // These setters can trigger setChartValue() before any chart query has run; chartRows_ is then
    // null and an empty chart is drawn.
    comContent->setCurrentIndex(int(xsdjcx::ChartContent::Quantity));
    rBar->setChecked(true);
    TradeQueryForm::FormActivate();
}

QString TF_Xsdjcx::refuseInExtraView(const QString& command) const
{
    // Only "zdth" gets a message; other commands get an empty string.
    return command == QLatin1String("zdth") ? QStringLiteral("整单退货不能在统计图界面完成！") : QString();
}

// ------------------------------------------------------------- the chart

void TF_Xsdjcx::runChart()
{
    // A new query starts over all goods. The box and goods_ are cleared together, so the text
    // cannot name an item to which the values are not narrowed.
    tGoods->clear();
    goods_.clear();
    const SqlQuery q = xsdjcx::dailySales(session_, filter());
    chartRows_ = std::make_unique<Rows>(session_.db().rows(q.sql, q.params));
    setChartValue();
    const SqlQuery g = xsdjcx::chartGoods(QString());
    gridGoodsCx->setQuery(g.sql, g.params);
}

void TF_Xsdjcx::setChartValue()
{
    // With nothing selected the index is -1, which qMax turns into the first content.
    const auto content = xsdjcx::ChartContent(qMax(0, comContent->currentIndex()));
    values_ = chartRows_ ? xsdjcx::chartValues(*chartRows_, content) : std::vector<xsdjcx::DayValue> {};
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("日销售统计图"));
    QStringList days;
    // Both limits start at zero, so the axis includes the zero line even when all values are
    // positive or all negative.
    double top = 0, bottom = 0;
    for (const xsdjcx::DayValue& d : values_) {
        days << d.day;
        top = qMax(top, d.value);
        bottom = qMin(bottom, d.value);
    }
    auto* x = new QBarCategoryAxis;
    x->append(days);
    x->setTitleText(QStringLiteral("日期"));
    auto* y = new QValueAxis;
    y->setTitleText(comContent->currentText());
    // Leaves a tenth of headroom above the tallest value: 120 and -30 give a range of -30 to 132.
    // With no days or only zeros both limits are 0, and the range becomes 0 to 1 instead of
    // collapsing.
    y->setRange(bottom, top > bottom ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    if (rBar->isChecked()) {
        // One set per day, each holding only its own day: every bar its own colour.
        auto* series = new QStackedBarSeries;
        // Values 5, 8 and 3 become the sets (5,0,0), (0,8,0) and (0,0,3). Stacked, the zeros add
        // no height, so each day shows one full-width bar. The work grows with the square of the
        // days: 31 days mean 961 entries.
        for (std::size_t i = 0; i < values_.size(); ++i) {
            auto* set = new QBarSet(values_[i].day);
            for (std::size_t j = 0; j < values_.size(); ++j)
                *set << (i == j ? values_[i].value : 0.0);
            // Colours repeat after the list ends: with eight of them, the ninth day (i = 8) takes
            // the first again.
            set->setColor(barColours().at(int(i) % barColours().size()));
            series->append(set);
        }
        series->setLabelsVisible(true);
        series->setLabelsFormat(QStringLiteral("@value"));
        // The series must be in the chart before attachAxis(), which works only for a series and
        // an axis of the same chart.
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    } else {
        auto* series = new QLineSeries;
        // The category axis centres its entries on 0, 1, 2 and so on, so using the index as x puts
        // each point over its day's label.
        for (std::size_t i = 0; i < values_.size(); ++i)
            series->append(double(i), values_[i].value);
        series->setPointsVisible(true);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // setChart() hands the previous chart back to the caller, so it is deleted here, and only
    // after the view has let go of it. Its axes and series go with it.
    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}

void TF_Xsdjcx::filterGoods(const QString& text)
{
    // Typing only narrows the list; the chart and goods_ stay as they are until chooseGoods().
    panelGoods->show();
    const SqlQuery g = xsdjcx::chartGoods(text);
    gridGoodsCx->setQuery(g.sql, g.params);
}

void TF_Xsdjcx::showGoodsPanel()
{
    // Opens the list for the text already in the box, then moves the focus to the grid so a row
    // can be picked by keyboard.
    filterGoods(tGoods->text());
    gridGoodsCx->view()->setFocus();
}

void TF_Xsdjcx::chooseGoods()
{
    // With no match nothing is chosen: the list stays open and the chart keeps its item.
    if (gridGoodsCx->rowCount() == 0)
        return;
    // The query is narrowed by the goods number, while the box shows the name. Both are read from
    // the current row before the panel is hidden.
    goods_ = gridGoodsCx->currentText(QStringLiteral("g_sn"));
    tGoods->setText(gridGoodsCx->currentText(QStringLiteral("g_name")));
    panelGoods->hide();
    const SqlQuery q = xsdjcx::dailySales(session_, filter(), goods_);
    chartRows_ = std::make_unique<Rows>(session_.db().rows(q.sql, q.params));
    setChartValue();
}

void TF_Xsdjcx::escapeKey()
{
    // The first Esc closes just the goods list; the next one reaches the base class. isVisible()
    // is also false while a parent is hidden, so a list left open in a hidden chart panel does not
    // swallow the key.
    if (panelGoods->isVisible()) {
        panelGoods->hide();
        return;
    }
    TradeQueryForm::escapeKey();
}

bool TF_Xsdjcx::extraKey(QKeyEvent* e)
{
    // F5 confirms the goods choice only while the list is showing; otherwise the key keeps its
    // base class meaning.
    if (panelGoods->isVisible() && e->key() == Qt::Key_F5) {
        chooseGoods();
        return true;
    }
    return TradeQueryForm::extraKey(e);
}

// ------------------------------------------------------------- columns

std::vector<GridColumn> TF_Xsdjcx::lineColumns() const
{
    // Code, name, model, colour and unit; the discount after the price and
    // the cost total after the quantity.
    const std::vector<GridColumn> f = figureColumns(saleShown(), taxShown());
    // Relies on the order figureColumns() returns: price first, quantity second, amounts after.
    // The list is cut at those places to slip in the discount and the cost total, so it needs at
    // least two entries, and a reordering there would misplace columns here.
    std::vector<GridColumn> c = joined({ { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                                             GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) },
        goodsTraitColumns(false),
        { GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45), costPrice(), retailPrice(), f[0],
            GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60)
                .allow(priceColumnsVisible(QStringLiteral("cs_jhzk"))),
            f[1], money("gl_zcb", "总成本", costShown()) },
        { f.begin() + 2, f.end() },
        { GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120),
            GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70) } });
    c.front().count();
    return c;
}

GridColumn TF_Xsdjcx::costPrice() const
{
    // Shared by the line and detail lists, so the cost right is applied alike in both.
    return GridColumn(QStringLiteral("gl_cbj"), QStringLiteral("成本价"), 80)
        .formatted(amountFormat())
        .allow(costShown());
}

GridColumn TF_Xsdjcx::retailPrice() const
{
    // Depends on cs_lsj alone, not on the sale price or cost rights.
    return GridColumn(QStringLiteral("gl_lsj"), QStringLiteral("零售价"), 75)
        .formatted(amountFormat())
        .allow(session_.settings.flag(QStringLiteral("cs_lsj")));
}

std::vector<GridColumn> TF_Xsdjcx::goodsColumns() const
{
    // No cost column is inserted here, so the figure columns go in uncut.
    return joined({ { GridColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 150).count(),
                        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
                        GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130), retailPrice() },
        figureColumns(saleShown(), taxShown()), goodsTraitColumns(true),
        { GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90) } });
}

std::vector<GridColumn> TF_Xsdjcx::detailColumns() const
{
    // Profit needs both rights, since it would reveal the hidden side: a sale of 100 with a profit
    // of 30 gives away a cost of 70.
    const bool margin = costShown() && saleShown();
    const std::vector<GridColumn> f = figureColumns(saleShown(), taxShown());
    // The value must already be a percentage, as nothing multiplies it by 100: 12.5 reads
    // "12.50%". Null stays blank rather than showing as 0.00%.
    const CellFormat two
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2) + '%'; };
    return joined({ { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130).count(),
                        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
                        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 150), costPrice(),
                        retailPrice() },
        // The cost total follows the quantity, before the amounts.
        { f[0], f[1], money("gl_zcb", "总成本", costShown()) }, { f.begin() + 2, f.end() },
        { money("lr", "毛利", margin),
            GridColumn(QStringLiteral("lrl"), QStringLiteral("毛利率"), 70).formatted(two).allow(margin) },
        goodsTraitColumns(true),
        { GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
            GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80),
            GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
            GridColumn(QStringLiteral("gl_bz"), QStringLiteral("商品备注"), 100),
            GridColumn(QStringLiteral("gl_note"), QStringLiteral("单据备注"), 120) },
        approvalColumns(),
        { GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("客户联系人"), 80),
            GridColumn(QStringLiteral("kh_address"), QStringLiteral("客户地址"), 150),
            GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100) } });
}

} // namespace kav
