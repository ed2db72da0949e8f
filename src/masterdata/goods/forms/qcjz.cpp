/*
 * Lets an operator set up, change and remove the opening stock of one warehouse at a time, through
 * a main window and three dialogs opened from it. Activation fills the warehouse box and the class
 * tree. After that, openGoods and openStock ask OpeningStock for a query and hand it to a grid,
 * again after each change of warehouse. The handlers take the goods code from a grid row, run a
 * dialog for it and then read the lists again. The single-entry dialog is filled through its
 * public fields between construction and exec, while the batch dialog finds its goods in
 * session_.dlg.seleSn, which must hold the code until that dialog has closed.
 */
#include "masterdata/goods/forms/qcjz.h"

#include "core/figure_rights.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/goods/forms/ckgl.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"
#include "widgets/search_text_validator.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

namespace {

const QColor kSetUp(255, 105, 180); // goods set up already, on the full list
const QColor kBusiness(0, 139, 139); // goods with business, on the stock grid

// A value filled in is shown whole, even beyond what may be typed.
void fillNumber(QDoubleSpinBox* e, double v)
{
    // The range must be widened before the value is set, because a spin box clamps to its range.
    // With a maximum of 100 and a value of 150, the maximum becomes 150 first and 150 is kept; the
    // other way round, 100 would be shown. A value already inside the range leaves both limits as
    // they are.
    e->setRange(std::min(e->minimum(), v), std::max(e->maximum(), v));
    e->setValue(v);
}

// Both goods grids take their columns from here. The handlers also read fields by name that have
// no column, such as g_jj and gsn, so the goods query has to deliver more than is listed here.
std::vector<GridColumn> goodsColumns()
{
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).label(QStringLiteral("商品合计：")),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QString()),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 70),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50) };
}

// A note in blue, as the window's hints are drawn.
QLabel* note(const QString& text)
{
    QLabel* l = ModalDialog::label(text);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

} // namespace

// ------------------------------------------------------------ main window

TF_Qcjz::TF_Qcjz(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the warehouses, the classes, the goods and the
    // stock are read again from the first page.
    activatedOnEveryReturn();
    setObjectName(QStringLiteral("TF_Qcjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    const NumberFormatSettings nf = session.settings.numberFormat();

    // The stock of the warehouse.
    gbStock = new QGroupBox(QStringLiteral("库存商品"));
    gridStock = new DataGrid(session.db(), this);
    gridStock->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
                                .label(QStringLiteral("合计：")),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count(QString()),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("类别"), 70),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 45),
        GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 70).formatted(cellFormat(setSlColFormat(nf))),
        // The stored cost shows as the rights over figures let the operator see it.
        GridColumn(QStringLiteral("kc_cbj"), QStringLiteral("成本价"), 70).formatted(cellFormat(setJeColFormat(nf))) });
    // A row counts as having business when its ggsn field is not null. The second argument
    // replaces the grid's own marking colour, and the note under the grid explains that colour to
    // the operator.
    gridStock->setRedRows([](const GridRowView& r) { return !r.raw(QStringLiteral("ggsn")).isNull(); }, kBusiness);
    auto* stockLay = new QVBoxLayout(gbStock);
    stockLay->addWidget(gridStock, 1);
    stockLay->addWidget(note(QStringLiteral("文字为绿色的商品，表示已经发生过业务。")));

    stockMenu = new QMenu(this);
    // Each caption is paired with the member function it triggers, so a further entry needs only a
    // line here; the loop below adds and connects it.
    const std::pair<QString, void (TF_Qcjz::*)()> items[]
        = { { QStringLiteral("修改数量或成本价(&W)"), &TF_Qcjz::btnModiClick },
              { QStringLiteral("显示该类别商品(&X)"), &TF_Qcjz::actClassClick },
              { QStringLiteral("显示所有商品(&Z)"), &TF_Qcjz::actAllClick },
              { QStringLiteral("删除所选商品(&Y)"), &TF_Qcjz::actDeleClick } };
    for (const auto& [caption, handler] : items)
        connect(stockMenu->addAction(caption), &QAction::triggered, this, handler);
    gridStock->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position of this signal in viewport coordinates, so it is mapped
    // from the viewport and not from the view. Mapping from the view would shift the menu by the
    // size of the headers.
    connect(gridStock->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { stockMenu->popup(gridStock->view()->viewport()->mapToGlobal(p)); });
    connect(gridStock, &DataGrid::activated, this, [this](int) { btnModiClick(); });

    // The warehouse and the stock search.
    comCkxx = new QComboBox;
    tkey2 = new QLineEdit;
    refuseSearchChars(tkey2);
    holdSearch(tkey2, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("选择仓库："), comCkxx);
    top->addRow(QStringLiteral("商品相关信息："), tkey2);
    auto* topButtons = new QHBoxLayout;
    topButtons->addWidget(button(QStringLiteral("商品查询(F4)"), [this] { btnSearchClick(); }));
    topButtons->addWidget(button(QStringLiteral("修改数量或成本价(F3)"), [this] { btnModiClick(); }));
    topButtons->addWidget(button(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    top->addRow(topButtons);

    // The goods that can still be set up.
    auto* gbGoods = new QGroupBox(QStringLiteral("未建账商品信息"));
    // The order of the two addTab calls matters: goodsGrid takes index 0 for the full list and any
    // other index for the class page.
    pcGoods = new QTabWidget;
    gridGoods = new DataGrid(session.db(), this);
    gridGoods->setColumns(goodsColumns());
    gridGoods->setRedRows([](const GridRowView& r) { return !r.raw(QStringLiteral("gsn")).isNull(); }, kSetUp);
    pcGoods->addTab(gridGoods, QStringLiteral("商品信息清单"));
    auto* classPage = new QSplitter;
    tvClass = new CategoryTree;
    gridClass = new DataGrid(session.db(), this);
    gridClass->setColumns(goodsColumns());
    // No colour is passed here, so rows already set up get the grid's default marking colour, not
    // the kSetUp colour of the full list.
    gridClass->setRedRows([](const GridRowView& r) { return !r.raw(QStringLiteral("gsn")).isNull(); });
    classPage->addWidget(tvClass);
    classPage->addWidget(gridClass);
    classPage->setStretchFactor(1, 1);
    pcGoods->addTab(classPage, QStringLiteral("商品分类表"));
    for (DataGrid* g : { gridGoods, gridClass })
        connect(g, &DataGrid::activated, this, [this](int) { btnAddClick(); });
    tKey = new QLineEdit;
    refuseSearchChars(tKey);
    holdSearch(tKey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    auto* goodsTools = new QHBoxLayout;
    goodsTools->addWidget(label(QStringLiteral("商品编号或名称：")));
    goodsTools->addWidget(tKey, 1);
    goodsTools->addWidget(button(QStringLiteral("增加到仓库(F2)"), [this] { btnAddClick(); }));
    goodsTools->addWidget(button(QStringLiteral("批量建账"), [this] { btnPlClick(); }));
    auto* goodsLay = new QVBoxLayout(gbGoods);
    goodsLay->addLayout(goodsTools);
    goodsLay->addWidget(pcGoods, 1);
    // This filter follows each keystroke, but only on the page shown. The other page catches up
    // when it is opened, because openGoods applies the text again. The stock search in tkey2 has
    // no such connection here and is applied by btnSearchClick.
    connect(
        tKey, &QLineEdit::textChanged, this, [this] { goodsGrid()->setFilter(OpeningStock::search(tKey->text())); });

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(gbGoods, 1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(gbStock);
    lay->addLayout(right, 1);

    // Both lists depend on the warehouse: the stock grid shows its content, and the goods query
    // takes it as a parameter. While FormActivate fills the box, loading_ holds this back, so that
    // no query runs on a half-filled window.
    connect(comCkxx, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        openGoods();
        openStock();
    });
    // A page is read when it is turned to, so the grid that is not shown may still hold the rows
    // of an earlier warehouse until then.
    connect(pcGoods, &QTabWidget::currentChanged, this, [this] {
        if (!loading_)
            openGoods();
    });
    connect(tvClass, &CategoryTree::currentKeyChanged, this, [this] {
        if (!loading_)
            openGoods();
    });
    // The window's keys are F2, F3, F4 and Esc, its rows act on a double
    // click: Enter adds nothing, modifies nothing and moves no focus.
    for (DataGrid* g : { gridStock, gridGoods, gridClass })
        g->setEnterActivates(false);
    setEnterMovesFocus(false);
    resize(1200, 640);
}

// Read from the box at each call and stored nowhere, so the queries, checks and dialogs follow the
// current choice.
QString TF_Qcjz::warehouse() const
{
    return currentComSn(comCkxx);
}

DataGrid* TF_Qcjz::goodsGrid() const
{
    return pcGoods->currentIndex() == 0 ? gridGoods : gridClass;
}

void TF_Qcjz::FormActivate()
{
    // Filling the box, loading the tree and switching the page emit the signals connected in the
    // constructor. The flag silences them, and the two lists are then read once at the end. Each
    // way out of this method has to lower it again, or later choices of the operator would be
    // ignored.
    loading_ = true;
    fillCombo(comCkxx, logic_.warehouses(), 0);
    if (comCkxx->count() == 0) {
        loading_ = false;
        prompt_->info(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        // Closed once the window's own loop runs: a dialog closed while it
        // is still being shown would leave that loop waiting.
        QTimer::singleShot(0, this, [this] {
            reject();
            // The warehouse list gets this window's parent, since this window has just been closed
            // and should not own a dialog that is still to be shown.
            TF_Ckgl list(session_, parentWidget(), prompt_);
            list.exec();
        });
        return;
    }
    tvClass->load(logic_.classes());
    tvClass->expandAll();
    // A class is chosen here although the full list is shown first, so that openGoods finds a
    // current class as soon as the operator turns to the class page.
    tvClass->selectFirstLeaf();
    pcGoods->setCurrentIndex(0);
    loading_ = false;
    openGoods();
    openStock();
}

void TF_Qcjz::openGoods()
{
    DataGrid* g = goodsGrid();
    // Left unset, cls means that the query is not limited to a class, as on the full list. On the
    // class page it holds the gc_sn of the current tree entry.
    std::optional<QString> cls;
    if (g == gridClass)
        cls = tvClass->currentValue(QStringLiteral("gc_sn")).toString();
    const SqlQuery q = logic_.goodsQuery(warehouse(), cls);
    g->setQuery(q.sql, q.params);
    // The search text may have been typed while the other page was shown, so it is applied again
    // to the grid just read.
    g->setFilter(OpeningStock::search(tKey->text()));
}

void TF_Qcjz::openStock()
{
    const SqlQuery q = logic_.stockQuery(warehouse());
    gridStock->setQuery(q.sql, q.params);
}

// Returning true marks the key as used. These keys do the same as the buttons that name them.
bool TF_Qcjz::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        btnAddClick();
        return true;
    case Qt::Key_F3:
        btnModiClick();
        return true;
    case Qt::Key_F4:
        btnSearchClick();
        return true;
    default:
        return false;
    }
}

void TF_Qcjz::resizeEvent(QResizeEvent* e)
{
    ModalDialog::resizeEvent(e);
    // Up to a window width of 1300 the stock side stays at 569 pixels; above that it takes half
    // the width plus 100. A width of 1200 gives 569, and 1400 gives 800. The right side gets the
    // rest. gbStock has to exist by the time a resize event arrives, which is why the constructor
    // calls resize last.
    gbStock->setFixedWidth(width() <= 1300 ? 569 : width() / 2 + 100);
}

void TF_Qcjz::btnSearchClick()
{
    gridStock->setFilter(OpeningStock::search(tkey2->text()));
}

void TF_Qcjz::actAllClick()
{
    // The text goes together with the filter, so the box does not show a search that is no longer
    // applied.
    tkey2->clear();
    gridStock->clearFilter();
}

void TF_Qcjz::actClassClick()
{
    if (gridStock->rowCount() == 0)
        return;
    FilterGroup f;
    // The class code comes from the current stock row. The test is for containment, not equality,
    // so with class 01 a row of class 0102 stays in the list too.
    f.items.push_back(
        { QStringLiteral("gc_sn"), FilterItem::Op::Contains, gridStock->currentText(QStringLiteral("gc_sn")) });
    gridStock->setFilter(f);
}

void TF_Qcjz::btnAddClick()
{
    // The grid is fetched once, so that the row is read from and found again in the same list,
    // whichever page is shown.
    DataGrid* g = goodsGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The code is copied before the dialog opens, because the lists are read again afterwards and
    // the row number may then belong to other goods.
    const QString code = g->currentText(QStringLiteral("g_sn"));
    // A refusal ends the action before any dialog is shown.
    if (!logic_.checkSetUp(code, warehouse()))
        return;
    TF_Qcjz_Add dlg(session_, this, prompt_, code, warehouse());
    dlg.btnFlag = QStringLiteral("1");
    // The preset purchase price is proposed as the cost only to an operator
    // who may see it; another types the cost of his new row himself.
    fillNumber(dlg.tcbj,
        figureRights(session_).maySee(QStringLiteral("g_jj")) ? g->currentValue(QStringLiteral("g_jj")).toDouble()
                                                             : 0.0);
    dlg.tsl->setValue(0);
    dlg.tch->clear();
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Both lists change after an entry is saved: the stock grid gains the row, and the goods list
    // has to show its new state. Finding the code again puts the operator back on the goods just
    // handled. After a cancel nothing is read again.
    openStock();
    openGoods();
    g->locate(QStringLiteral("g_sn"), code);
}

void TF_Qcjz::btnModiClick()
{
    if (gridStock->rowCount() == 0 || gridStock->currentRow() < 0)
        return;
    const QString code = gridStock->currentText(QStringLiteral("g_sn"));
    if (!logic_.checkModify(code, warehouse()))
        return;
    // The figures are read through OpeningStock and not taken from the grid row, which may be
    // older than what is stored now.
    const OpeningStock::Current cur = logic_.current(code, warehouse());
    TF_Qcjz_Add dlg(session_, this, prompt_, code, warehouse());
    // The flag has to be set before exec, since both the layout at activation and the saving
    // depend on it to tell a change from a new entry.
    dlg.btnFlag = QStringLiteral("2");
    dlg.oldSl = cur.qty;
    // The cost is kept apart from the box because saveValue writes this value back when the
    // operator may not see the cost.
    dlg.OldCbj = cur.cost;
    // The row as read travels with the dialog and is handed to save, which gets it together with
    // the new figures.
    dlg.shownStock = cur.row;
    fillNumber(dlg.tsl, cur.qty);
    fillNumber(dlg.tcbj, cur.cost);
    dlg.tch->setPlainText(cur.serials);
    // Saved or refused because another PC changed the stock meanwhile, the
    // list shows it as it now stands.
    dlg.exec();
    openStock();
    gridStock->locate(QStringLiteral("g_sn"), code);
}

void TF_Qcjz::btnPlClick()
{
    DataGrid* g = goodsGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The batch dialog receives its goods through this session field and reads it twice, on
    // activation and when confirmed. It is therefore set before the dialog exists and emptied only
    // after exec returns.
    session_.dlg.seleSn = g->currentText(QStringLiteral("g_sn"));
    TF_Qcjz_Pl dlg(session_, this, prompt_, warehouse());
    dlg.exec();
    session_.dlg.seleSn.clear();
    // The count stays 0 when the dialog is cancelled, so the result of exec need not be looked at,
    // and the lists are read again only if something was set up.
    if (dlg.setUpCount() > 0) {
        openGoods();
        openStock();
    }
}

void TF_Qcjz::actDeleClick()
{
    if (gridStock->rowCount() == 0)
        return;
    QStringList goods;
    // The codes are collected before the dialog opens, because the dialog reloads this grid while
    // still open, and the row numbers would no longer hold.
    for (int row : gridStock->selectedRows())
        goods << gridStock->text(row, QStringLiteral("g_sn"));
    // The callback lets the stock grid show the outcome behind the open dialog, so nothing is read
    // again after exec.
    TF_Qcjz_Dele dlg(session_, this, prompt_, warehouse(), goods, [this] { openStock(); });
    dlg.exec();
}

// ------------------------------------------------------- one goods' entry

TF_Qcjz_Add::TF_Qcjz_Add(
    Session& session, QWidget* parent, Prompt* prompt, const QString& goods, const QString& warehouse)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , goods_(goods)
    , warehouse_(warehouse)
{
    setObjectName(QStringLiteral("TF_Qcjz_Add"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    Db& db = session.db();
    // Goods not found in the view leave the name and unit labels empty instead of reading a row
    // that is not there.
    const Rows g
        = db.rows(QStringLiteral("select g_name,dw_name from qmv_goods where g_sn=? order by id limit 1"), { goods });
    gsn = label(goods);
    gname = label(g.empty() ? QString() : g.text(0, QStringLiteral("g_name")));
    dwname = label(g.empty() ? QString() : g.text(0, QStringLiteral("dw_name")));
    ckname = label(db.value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { warehouse }));
    // Numbers with two decimals, typed in at most 9 characters: the length
    // limits what is typed (123456789 is taken), not a range of values.
    tsl = makeNumberEdit(2, this);
    tcbj = makeNumberEdit(2, this);
    for (QDoubleSpinBox* e : { tsl, tcbj })
        limitTyping(e, 9);
    tch = new QPlainTextEdit;
    // The serial numbers are free text: they swallow the characters that
    // upset a search.
    refuseSearchCharsInMemo(tch);
    // The box and its unit share one widget, so a single call hides both. The caption belongs to
    // the form layout and is fetched separately below, to be hidden along with them.
    costRow_ = new QWidget(this);
    auto* cost = new QHBoxLayout(costRow_);
    cost->setContentsMargins(0, 0, 0, 0);
    cost->addWidget(tcbj, 1);
    cost->addWidget(label(QStringLiteral("(元)")));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("单位："), dwname);
    form->addRow(QStringLiteral("仓库："), ckname);
    form->addRow(QStringLiteral("期初数量："), tsl);
    form->addRow(QStringLiteral("成本单价："), costRow_);
    lcbj_ = qobject_cast<QLabel*>(form->labelForField(costRow_));
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(label(QStringLiteral("串号(每行一个串号)：")));
    lay->addWidget(tch, 1);
    lay->addWidget(note(QStringLiteral("说明：成本单价在计算毛利时会用到，建议您正确填写！")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { saveValue(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) }));
    // F5 saves and Esc closes; Enter moves no focus (in the serial memo it
    // still starts a new line).
    setEnterMovesFocus(false);
    resize(400, 420);
}

bool TF_Qcjz_Add::storedCostHidden() const
{
    // For a new entry this is false whatever the rights are. The layout and the saving both ask
    // here, so a hidden box and the kept cost go together.
    return btnFlag == QLatin1String("2") && !figureRights(session_).maySee(QStringLiteral("kc_cbj"));
}

void TF_Qcjz_Add::activationLayout()
{
    // Visibility is settled at activation and not in the constructor, because the caller sets
    // btnFlag only after the dialog has been constructed.
    ModalDialog::activationLayout();
    // The right to set up opening stock lets an operator type the cost of
    // his own new opening row; the cost an opening row already holds is a
    // stored cost, which the cost right hides (shown to him, the box told
    // what goods cost).
    const bool shown = !storedCostHidden();
    costRow_->setVisible(shown);
    if (lcbj_)
        lcbj_->setVisible(shown);
}

void TF_Qcjz_Add::saveValue()
{
    // Any flag other than "2" is taken as a new entry.
    const auto mode = btnFlag == QLatin1String("2") ? OpeningStock::Mode::Modify : OpeningStock::Mode::SetUp;
    // With the cost hidden, the stored value is passed on untouched and not read from the box,
    // which rounds to two decimals: a stored 12.346 stays 12.346, where the box would return
    // 12.35.
    const double cost = storedCostHidden() ? OldCbj : tcbj->value();
    // The dialog closes only when save reports success. Otherwise it stays open with what was
    // typed, so the operator can correct it or cancel.
    if (logic_.save(mode, goods_, warehouse_, tsl->value(), cost, tch->toPlainText(), shownStock))
        accept();
}

// ---------------------------------------------------------------- batch

TF_Qcjz_Pl::TF_Qcjz_Pl(Session& session, QWidget* parent, Prompt* prompt, const QString& warehouse)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , warehouse_(warehouse)
{
    setObjectName(QStringLiteral("TF_Qcjz_Pl"));
    setWindowTitle(QStringLiteral("批量建账"));
    // Empty at first; FormActivate puts in the class name of the goods in seleSn.
    lClass = label(QString());
    lCk = label(session.db().value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { warehouse }));
    comFw = new QComboBox;
    // btnOKClick tells the two scopes apart by index, so the current class has to stay the first
    // entry.
    comFw->addItems({ QStringLiteral("当前类别"), QStringLiteral("全部商品") });
    tsl = makeQtyEdit(session.settings.numberFormat(), this);
    tsl->setValue(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前类别："), lClass);
    form->addRow(QStringLiteral("存入仓库："), lCk);
    form->addRow(QStringLiteral("建账范围："), comFw);
    form->addRow(QStringLiteral("期初数量："), tsl);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(note(QStringLiteral("成本价=预设进价")));
    lay->addWidget(note(QStringLiteral("批量建账时间较长，请耐心等待！")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) }));
    // F5 sets up and Esc closes; Enter moves no focus.
    setEnterMovesFocus(false);
    resize(340, 220);
}

void TF_Qcjz_Pl::FormActivate()
{
    lClass->setText(logic_.classNameOf(session_.dlg.seleSn));
    // Each activation puts the scope back to the current class, the narrower of the two.
    comFw->setCurrentIndex(0);
}

void TF_Qcjz_Pl::btnOKClick()
{
    // With the first entry chosen, cls gets the class code of the goods in seleSn. With the second
    // it stays unset, and the batch covers the whole catalogue.
    std::optional<QString> cls;
    if (comFw->currentIndex() == 0)
        cls = logic_.classCodeOf(session_.dlg.seleSn);
    // The count is stored before the dialog closes, since the main window asks for it afterwards.
    // The dialog is accepted even when the count is 0.
    count_ = logic_.setUpBatch(warehouse_, cls, tsl->value());
    accept();
}

// ---------------------------------------------------------------- delete

TF_Qcjz_Dele::TF_Qcjz_Dele(Session& session, QWidget* parent, Prompt* prompt, const QString& warehouse,
    const QStringList& goods, std::function<void()> reloadStock)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , warehouse_(warehouse)
    , goods_(goods)
    , reloadStock_(std::move(reloadStock))
{
    setObjectName(QStringLiteral("TF_Qcjz_Dele"));
    setWindowTitle(QStringLiteral("批量删除期初建账商品"));
    lCount = label(QString::number(goods.size()));
    mResult = new QPlainTextEdit;
    mResult->setReadOnly(true);
    auto* count = new QHBoxLayout;
    count->addWidget(label(QStringLiteral("选择商品个数：")));
    count->addWidget(lCount, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(count);
    lay->addWidget(note(QStringLiteral("已经发生业务的商品不会删除，")));
    lay->addWidget(note(QStringLiteral("请确认无误后点击“确认删除”按钮。")));
    lay->addWidget(label(QStringLiteral("删除结果提示")));
    lay->addWidget(mResult, 1);
    lay->addLayout(buttonRow({ button(QStringLiteral("确认删除(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { escapeKey(); }) }));
    // F5 deletes and Esc closes; Enter moves no focus.
    setEnterMovesFocus(false);
    resize(460, 360);
}

void TF_Qcjz_Dele::btnOKClick()
{
    // Without a result the method stops here: goods_ keeps its codes, nothing is reloaded, and the
    // operator can confirm again.
    const auto r = logic_.remove(warehouse_, goods_);
    if (!r)
        return;
    // Refusals are added below those of an earlier run, so the box keeps the whole course of the
    // dialog.
    for (const QString& line : r->refusals)
        mResult->appendPlainText(line);
    // The dialog stays open; a second run only meets the goods kept.
    goods_ = r->kept;
    // An empty std::function throws when called, so a dialog made without a callback skips this
    // step. The grid is reloaded before the message, and so already shows the outcome while the
    // message is read.
    if (reloadStock_)
        reloadStock_();
    prompt_->info(QStringLiteral("成功删除：") + QString::number(r->removed) + QStringLiteral("  个商品信息。"));
}

void TF_Qcjz_Dele::escapeKey()
{
    // Esc and the exit button both end here, so the shared goods code is emptied in either case
    // before the dialog closes.
    session_.dlg.seleSn.clear();
    reject();
}

} // namespace kav
