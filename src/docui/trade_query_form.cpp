/*
 * Runs a modal query window over two related kinds of trade documents, shown as a document list, a
 * summary by goods, detail rows or an added view. The radio buttons decide the view, and
 * runQuery() turns the boxes and the stored filters into one filter and loads the list that
 * belongs to that view. In the document and summary views the current row then fills a lower list.
 * The commands act on the selected document, hand its number and id to other dialogs through the
 * slots in session_.dlg, and clear those slots afterwards. FormActivate() sets the starting state
 * at each activation, so rights, columns and dates are renewed there and not in the constructor.
 */
#include "docui/trade_query_form.h"

#include "docui/docframe_parts.h"
#include "posting/print/print_data_sets.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/docframe_search.h"
#include "docui/document_print.h"
#include "docui/modi_date_jh.h"
#include "posting/documents/doc_service.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/data_grid.h"
#include "widgets/date_box.h"
#include "widgets/date_presets.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/lower_panel.h"
#include "widgets/report/report_windows.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Used in both directions: filter() writes the dates with it and advancedSearch() parses the
// dialog's answer with it, so both must keep the same pattern.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// The operator entry of the advanced search that means no restriction. advancedSearch() compares
// against this exact text and stores an empty name for it.
const QString kAllOperators = QStringLiteral("所有操作员");

} // namespace

// The layout must exist before the two build steps, which append to it, and their order is the
// order on screen: query bar, view row and buttons first, lists below. No query runs yet; that
// waits for FormActivate().
TradeQueryForm::TradeQueryForm(
    Session& session, const TradeQueryKind& kind, const Config& config, State& state, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , config_(config)
    , state_(state)
    , query_(session, kind)
{
    setWindowTitle(config.texts.caption);
    // Purchases and their returns at cost, sales and theirs at sale prices.
    setPriceBasis(kind.first.flag() == QLatin1String("xs") ? PriceBasis::Sale : PriceBasis::Cost);
    body_ = new QVBoxLayout(this);
    buildBar();
    buildLists();
    resize(1060, 680);
    // The operator comes back from a preview or another program to a fresh
    // query of this month: nothing typed here is stored, so nothing is lost.
    activatedOnEveryReturn();
}

// Destroying report_ needs the complete Report type, which this source includes.
TradeQueryForm::~TradeQueryForm() = default;

// Builds the three rows above the lists and connects their commands. The grids do not exist yet at
// this point, so nothing in here may start a query directly; the connected slots run later, on the
// operator's action.
void TradeQueryForm::buildBar()
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    tdate1 = dateBox(this);
    tdate2 = dateBox(this);
    bar->addWidget(tdate1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(tdate2);
    btnMenu = new QToolButton(this);
    btnMenu->setText(QStringLiteral("▼"));
    // A preset sets both ends of the period and then queries once. The date boxes themselves are
    // not connected to runQuery() here, so a date changed by hand takes effect with the next
    // search.
    PopupMenu_Date = datePresetMenu(this, [this](const QDate& from, const QDate& to) {
        tdate1->setDate(from);
        tdate2->setDate(to);
        runQuery();
    });
    // The presets drop down at the button's left edge, 26 pixels under its top.
    connect(btnMenu, &QToolButton::clicked, this,
        [this] { PopupMenu_Date->popup(btnMenu->mapToGlobal(QPoint(0, 26))); });
    bar->addWidget(btnMenu);
    bar->addWidget(new QLabel(config_.texts.searchLabel, this));
    tKey = new QLineEdit(this);
    tKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tKey);
    {
        // The party's name, code, short code and phone; the documents'
        // numbers and notes (the ledger's note of the goods views).
        const TradeQueryKind& k = query_.kind();
        // Collects the columns the typed key is searched in, so that holdSearch() can fit the box
        // to them. A change to the searched columns has to be repeated here.
        QStringList columns = docframe::partyListSearchColumns(k.party());
        // Both kinds contribute their own header columns. The note's name is built from the kind's
        // prefix h: a prefix "j_" gives "j_note".
        for (const TradeQueryBranch* b : { &k.first, &k.second })
            columns += docframe::definedColumns(b->kind().header,
                { QStringLiteral("gl_djh"), QStringLiteral("gl_djh2"), b->kind().h + QStringLiteral("note") });
        columns += docframe::definedColumns(QStringLiteral("qmv_goodslist"), { QStringLiteral("gl_note") });
        holdSearch(tKey, columns);
    }
    bar->addWidget(tKey, 1);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    bar->addWidget(btnSearch);
    body_->addLayout(bar);

    // The view and the order of the dates on a row of their own: with the
    // query bar above and the command buttons below they fit 1024 pixels.
    viewBar_ = new QHBoxLayout;
    // The radio buttons share a parent and so exclude one another. view() relies on that, since
    // the view is not stored anywhere else.
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rDjb->setChecked(true);
    for (QRadioButton* r : { rDjb, rHzb, rMxb })
        viewBar_->addWidget(r);
    viewBar_->addStretch();
    viewBar_->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    comDateKind = new QComboBox(this);
    // filter() reads this box by position: index 1 means the approval date. Reordering the entries
    // would swap the meaning without any error.
    comDateKind->addItems({ QStringLiteral("开单日期"), QStringLiteral("审核日期") });
    viewBar_->addWidget(comDateKind);
    viewBar_->addWidget(new QLabel(QStringLiteral("日期排列："), this));
    comSort = new QComboBox(this);
    // Read by position as well: index 1 is ascending, index 0 descending, which is the starting
    // choice.
    comSort->addItems({ QStringLiteral("倒序"), QStringLiteral("顺序") });
    viewBar_->addWidget(comSort);
    body_->addLayout(viewBar_);

    auto* buttons = new QHBoxLayout;
    btn_ChaKan = new QPushButton(QStringLiteral("查看单据"), this);
    btn_Search = new QPushButton(QStringLiteral("高级查询"), this);
    btn_Prin = new QPushButton(QStringLiteral("打印"), this);
    btn_Lxdy = new QPushButton(QStringLiteral("连续打印"), this);
    btn_Export = new QPushButton(QStringLiteral("导出"), this);
    btn_Filter = new QToolButton(this);
    btn_Filter->setText(QStringLiteral("数据过滤"));
    btn_Filter->setPopupMode(QToolButton::InstantPopup);
    auto* kinds = new QMenu(btn_Filter);
    const TradeQueryKind& k = query_.kind();
    // The four entries exclude one another: each writes one value to state_.filterKind and queries
    // at once. Empty stands for all documents, a branch's flag for that kind, and kOwing for
    // documents with an open amount.
    kinds->addAction(QStringLiteral("所有单据(&W)"), this, [this] { setKindFilter({}); });
    kinds->addAction(config_.texts.firstKindItem, this, [this, &k] { setKindFilter(k.first.flag()); });
    kinds->addAction(QStringLiteral("退货单(&Y)"), this, [this, &k] { setKindFilter(k.second.flag()); });
    kinds->addAction(QStringLiteral("欠款单据查询(&Z)"), this, [this] { setKindFilter(TradeQueryFilter::kOwing); });
    btn_Filter->setMenu(kinds);
    btn_UnChk = new QPushButton(QStringLiteral("取消审核"), this);
    btn_UnChkAll = new QPushButton(QStringLiteral("全部取消"), this);
    btn_Modi = new QPushButton(QStringLiteral("修改"), this);
    btn_Pay = new QPushButton(config_.texts.payButton, this);
    btn_Zdth = new QPushButton(QStringLiteral("整单退货"), this);
    btn_Exit = new QPushButton(QStringLiteral("退出"), this);
    for (QWidget* w : std::initializer_list<QWidget*> { btn_ChaKan, btn_Search, btn_Prin, btn_Lxdy, btn_Export,
             btn_Filter, btn_UnChk, btn_UnChkAll, btn_Modi, btn_Zdth, btn_Pay })
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(btn_Exit);
    body_->addLayout(buttons);

    connect(btnSearch, &QPushButton::clicked, this, &TradeQueryForm::runQuery);
    // Enter searches only in windows configured for it; the button and F2 search in either case.
    if (config_.enterSearches)
        connect(tKey, &QLineEdit::returnPressed, this, &TradeQueryForm::runQuery);
    // clicked comes from the operator and not from setChecked(), so FormActivate() can check a
    // radio button without starting a query of its own.
    connect(rDjb, &QRadioButton::clicked, this, [this] { setView(View::Documents); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { setView(View::Summary); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { setView(View::Detail); });
    connect(btn_ChaKan, &QPushButton::clicked, this, &TradeQueryForm::viewDocument);
    connect(btn_Search, &QPushButton::clicked, this, &TradeQueryForm::advancedSearch);
    connect(btn_Prin, &QPushButton::clicked, this, &TradeQueryForm::printList);
    connect(btn_Lxdy, &QPushButton::clicked, this, &TradeQueryForm::printAll);
    connect(btn_Export, &QPushButton::clicked, this, &TradeQueryForm::exportList);
    connect(btn_UnChk, &QPushButton::clicked, this, &TradeQueryForm::unapproveOne);
    connect(btn_UnChkAll, &QPushButton::clicked, this, &TradeQueryForm::unapproveAll);
    connect(btn_Modi, &QPushButton::clicked, this, &TradeQueryForm::changeDate);
    connect(btn_Pay, &QPushButton::clicked, this, &TradeQueryForm::payDocument);
    connect(btn_Zdth, &QPushButton::clicked, this, &TradeQueryForm::returnWhole);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // activated reports a choice by the operator, even of the entry already shown, so choosing the
    // same entry again repeats the query.
    connect(comDateKind, &QComboBox::activated, this, [this] { runQuery(); });
    connect(comSort, &QComboBox::activated, this, [this] { runQuery(); });
}

// Creates the lists of the built-in views together and leaves it to setView() which of them show.
// gridDocs drives gridLines and gridSum drives gridGoods, while gridDetail stands alone.
void TradeQueryForm::buildLists()
{
    Db& db = session_.db();
    gridDocs = new DataGrid(db, this);
    gridLines = new DataGrid(db, this);
    gridSum = new DataGrid(db, this);
    gridGoods = new DataGrid(db, this);
    gridDetail = new DataGrid(db, this);
    lDoc = new QLabel(this);
    lHint = new QLabel(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"), this);
    body_->addWidget(gridDocs, 1);
    body_->addWidget(gridSum, 1);
    body_->addWidget(gridDetail, 1);
    // The lower list with its caption takes a share of the window's height
    // that follows its resizes; the list above takes the rest.
    lowerPanel_ = new QWidget(this);
    lowerPanel_->setObjectName(QStringLiteral("lowerListPanel"));
    auto* lower = new QVBoxLayout(lowerPanel_);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(lDoc);
    lower->addWidget(gridLines);
    lower->addWidget(gridGoods);
    lower->addStretch();
    body_->addWidget(lowerPanel_);
    fitLowerPanel(this, lowerPanel_, QList<QWidget*> { gridLines, gridGoods }, { 245, 260, 0 });
    body_->addWidget(lHint);

    connect(gridDocs, &DataGrid::currentRowChanged, this, [this] { setDocLines(); });
    connect(gridSum, &DataGrid::currentRowChanged, this, [this] { setGoodsRows(); });
    // gridSum is left out because its rows are goods, not documents; in the summary view a
    // document is opened from gridGoods below it.
    for (DataGrid* g : { gridDocs, gridGoods, gridDetail })
        connect(g, &DataGrid::activated, this, &TradeQueryForm::viewDocument);
    // The type of a document whose first kind went back whole shows in red,
    // later payments in blue, open amounts in red.
    const QString returned = query_.kind().first.kind().h + QStringLiteral("th"), first = query_.kind().first.typeText;
    gridDocs->setCellColor([returned, first](const GridRowView& r, const QString& field) {
        if (field == QLatin1String("gtype"))
            return r.text(returned) == QLatin1String("1") && r.text(field) == first ? QColor(Qt::red) : QColor();
        if (field == QLatin1String("hkje"))
            return r.number(field) != 0 ? QColor(Qt::blue) : QColor();
        if (field == QLatin1String("wfje"))
            return r.number(field) != 0 ? QColor(Qt::red) : QColor();
        return QColor();
    });

    gridDocs->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridDocs->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (gridDocs->rowCount() == 0)
            return;
        QMenu m;
        // Un-approval and the whole return act only while their buttons are
        // enabled, so their items are enabled with those buttons: an item
        // left enabled for an operator without the right would do nothing
        // and say nothing, a refusal reported as nothing.
        m.addAction(QStringLiteral("取消审核(&W)"), this, &TradeQueryForm::unapproveOne)
            ->setEnabled(btn_UnChk->isEnabled());
        m.addAction(QStringLiteral("整单退货(&X)"), this, &TradeQueryForm::returnWhole)
            ->setEnabled(btn_Zdth->isEnabled());
        // The pay button is hidden rather than disabled when payment is not offered, so this item
        // follows payOffered_, the same flag payDocument() checks first.
        m.addAction(config_.texts.payItem, this, &TradeQueryForm::payDocument)->setEnabled(payOffered_);
        // A scroll area reports the menu position in the coordinates of its viewport, so the
        // viewport has to translate it to the screen.
        m.exec(gridDocs->view()->viewport()->mapToGlobal(p));
    });
    if (config_.linesReturnItem) {
        gridLines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(gridLines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            QMenu m;
            // Enabled by the lines, and with 整单退货 whose command it runs.
            m.addAction(QStringLiteral("退货(&Z)"), this, &TradeQueryForm::returnWhole)
                ->setEnabled(gridLines->rowCount() > 0 && btn_Zdth->isEnabled());
            m.exec(gridLines->view()->viewport()->mapToGlobal(p));
        });
    }
    // Sets the starting visibility. As the window is not shown yet, setView() leaves out the
    // query.
    setView(View::Documents);
}

// Adds one more view with its own radio button and panel. It needs the finished rows and lists, as
// it places both by their neighbours, and it keeps a single pair of pointers, so it is meant to be
// called once per window. runChart() fills the panel.
void TradeQueryForm::addExtraView(QRadioButton* radio, QWidget* panel)
{
    rExtra_ = radio;
    extraPanel_ = panel;
    // The three built-in radio buttons sit at 0, 1 and 2, so the new one lands at 3, before the
    // stretch. Joining this row also gives it the same parent and with it the mutual exclusion.
    viewBar_->insertWidget(viewBar_->indexOf(rMxb) + 1, radio);
    // Placed just before the lower panel, where the upper lists are, and with their stretch
    // factor, so it takes their space when they are hidden.
    body_->insertWidget(body_->indexOf(lowerPanel_), panel, 1);
    connect(radio, &QRadioButton::clicked, this, [this] { setView(View::Chart); });
    panel->hide();
}

// ------------------------------------------------------------ set-up

// Runs when the window is shown and again each time it comes back from
// another program or from a window it did not open modally; not while the
// documents of the list are printed one after another.
void TradeQueryForm::FormActivate()
{
    // printAll() walks gridDocs by index while it prints. A reset here would run a new query and
    // replace the rows under that loop.
    if (batchPrinting_ == QLatin1String("1"))
        return;
    // Only a document taken from this window is returned whole.
    session_.dlg.zdthRequested.clear();
    // A flag left at "1" would send the next opened document straight to the printer instead of to
    // the preview.
    printDirect_.clear();
    // Which filters outlast a return to the window depends on its configuration. With
    // keepKindFilter the document kind stays and warehouse, operator and category are dropped;
    // without it only the kind is dropped.
    if (config_.keepKindFilter) {
        state_.filterCkSn.clear();
        state_.filterAName.clear();
        state_.filterGcSn.clear();
    } else {
        state_.filterKind.clear();
    }
    const QDate today = QDate::currentDate();
    // From the first of the current month to today: on the 17th the period runs from the 1st to
    // the 17th.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    rDjb->setChecked(true);
    // Rights come before the columns, because setupGrids() uses payOffered_, which applyRights()
    // has just worked out.
    applyRights();
    setupGrids();
    // The window that opened this one may pass a search text in callerMode. It has to be in the
    // box before setView() below, which runs the query.
    if (!config_.keyCaller.isEmpty() && session_.dlg.callerForm == config_.keyCaller)
        tKey->setText(session_.dlg.callerMode);
    setView(View::Documents);
}

void TradeQueryForm::applyRights()
{
    // Un-approval is governed by a list of right positions. One held position is enough for the
    // single command, while the command for the whole list needs them all: with two positions and
    // one held, btn_UnChk is enabled and btn_UnChkAll is not.
    int held = 0;
    for (int position : config_.rights.unapprove)
        if (hasRight(session_, config_.rights.module, position))
            ++held;
    btn_UnChk->setEnabled(held > 0);
    btn_UnChkAll->setEnabled(held == int(config_.rights.unapprove.size()));
    btn_Zdth->setEnabled(hasRight(session_, config_.rights.module, config_.rights.wholeReturn));
    btn_Modi->setEnabled(session_.settings.canModiDjRq);
    // Payment needs both the setting and the right, and that right belongs to module "wlzk", not
    // to the window's own module. The result also governs the context menu item, the column hkje
    // and payDocument().
    payOffered_ = session_.settings.flag(config_.rights.paySetting)
        && hasRight(session_, QStringLiteral("wlzk"), config_.rights.pay);
    btn_Pay->setVisible(payOffered_);
}

void TradeQueryForm::setupGrids()
{
    // Columns are set again at each activation, so a change of rights or price settings made
    // meanwhile reaches the lists.
    gridDocs->setColumns(docColumns());
    gridLines->setColumns(lineColumns());
    gridSum->setColumns(summaryColumns());
    gridGoods->setColumns(goodsColumns());
    gridDetail->setColumns(detailColumns());
    // The later payments are shown only to those who are offered payment here.
    gridDocs->setColumnAllowed(QStringLiteral("hkje"), payOffered_);
    const Session& s = session_;
    // Printing needs canSeeCbj in any case, and canSeeXsj as well where the configuration asks for
    // it.
    btn_Prin->setEnabled(s.settings.canSeeCbj && (!config_.printNeedsSalePrices || s.settings.canSeeXsj));
}

// ------------------------------------------------------------- views

TradeQueryForm::View TradeQueryForm::view() const
{
    // The view is read from the radio buttons each time. The document view is the fallback when
    // none of the others is checked.
    if (rHzb->isChecked())
        return View::Summary;
    if (rMxb->isChecked())
        return View::Detail;
    // rExtra_ stays null in a window that adds no view of its own.
    if (rExtra_ && rExtra_->isChecked())
        return View::Chart;
    return View::Documents;
}

// Shows the widgets of v and queries again. It does not check the radio button, and runQuery()
// goes by view() and not by v, so a caller from code must check the matching button first, as
// FormActivate() does.
void TradeQueryForm::setView(View v)
{
    const bool docs = v == View::Documents, sum = v == View::Summary, det = v == View::Detail;
    gridDocs->setVisible(docs);
    gridLines->setVisible(docs);
    gridSum->setVisible(sum);
    gridGoods->setVisible(sum);
    gridDetail->setVisible(det);
    // One panel serves two views: it holds gridLines for the documents and gridGoods for the
    // summary, of which at most one is visible.
    lowerPanel_->setVisible(docs || sum);
    lHint->setVisible(docs);
    if (extraPanel_)
        extraPanel_->setVisible(v == View::Chart);
    // Before the window is shown this only arranges the widgets, which saves a query during
    // construction.
    if (isVisible())
        runQuery();
}

// Gathers the boxes and the stored filters into one value, so that the views and the lower goods
// list are all restricted in the same way. A new filter belongs here rather than in a single view.
TradeQueryFilter TradeQueryForm::filter() const
{
    TradeQueryFilter f;
    f.from = tdate1->date().toString(kDateFormat);
    f.to = tdate2->date().toString(kDateFormat);
    f.key = tKey->text();
    f.byApprovalDate = comDateKind->currentIndex() == 1;
    f.ascending = comSort->currentIndex() == 1;
    f.kind = state_.filterKind;
    f.warehouse = state_.filterCkSn;
    f.operatorName = state_.filterAName;
    f.category = state_.filterGcSn;
    return f;
}

// The one place that loads the current view; the other views keep their old rows until they are
// chosen, because setView() queries on each switch.
void TradeQueryForm::runQuery()
{
    const TradeQueryFilter f = filter();
    switch (view()) {
    case View::Documents: {
        const SqlQuery q = query_.documents(f);
        gridDocs->setQuery(q.sql, q.params);
        // Selecting the first row gives the lower list a document to show and the commands
        // something to act on.
        if (gridDocs->rowCount() > 0)
            gridDocs->setCurrentRow(0);
        // Called directly as well as through the row signal, so that an empty result also clears
        // the lines and caption of the document shown before.
        setDocLines();
        // With the focus in the list the operator can go on with the arrow keys after a search.
        gridDocs->view()->setFocus();
        break;
    }
    case View::Summary: {
        const SqlQuery q = query_.summary(f);
        gridSum->setQuery(q.sql, q.params);
        if (gridSum->rowCount() > 0)
            gridSum->setCurrentRow(0);
        // As with the documents, the explicit call covers a result without rows.
        setGoodsRows();
        gridSum->view()->setFocus();
        break;
    }
    case View::Detail: {
        const SqlQuery q = query_.detail(f);
        gridDetail->setQuery(q.sql, q.params);
        gridDetail->view()->setFocus();
        break;
    }
    case View::Chart:
        runChart();
        break;
    }
}

// Queries again and tries to keep the operator's place, first by document number, then by row
// index. Callers pass a number when the document should still be listed, and none after
// un-approval, when it is expected to be gone.
void TradeQueryForm::reloadDocuments(const QString& locate)
{
    // Has to be read before the query, which moves the selection to the first row.
    const int row = gridDocs->currentRow();
    runQuery();
    if (!locate.isEmpty() && gridDocs->locate(QStringLiteral("djh"), locate))
        return;
    // Example: in a list of 10, un-approving row 4 leaves 9 rows, and row 4 is now the document
    // that followed. Had it been row 9, the test 9 < 9 fails and the selection stays on the first
    // row, where runQuery() put it.
    if (row >= 0 && row < gridDocs->rowCount())
        gridDocs->setCurrentRow(row);
}

void TradeQueryForm::setDocLines()
{
    const QString n = gridDocs->rowCount() > 0 ? gridDocs->currentText(QStringLiteral("djh")) : QString();
    if (n.isEmpty()) {
        lDoc->clear();
        // The condition can never hold, so the grid is emptied through an ordinary query and keeps
        // no lines of an earlier document.
        gridLines->setQuery(QStringLiteral("select * from qmv_goodslist where 1=0"));
        return;
    }
    // The caption shows the number and the party's name; the name's column depends on the kind of
    // party, so it is looked up instead of written here.
    lDoc->setText(n + QStringLiteral("  ") + gridDocs->currentText(partyTable(query_.kind().party()).name));
    const SqlQuery q = query_.lines(n);
    gridLines->setQuery(q.sql, q.params);
}

// Fills the lower list of the summary with the rows behind the selected goods, under the same
// filter() as the list above. Without a selected row the caption is cleared and an empty code is
// passed on.
void TradeQueryForm::setGoodsRows()
{
    const QString g = gridSum->rowCount() > 0 ? gridSum->currentText(QStringLiteral("g_sn")) : QString();
    lDoc->setText(g.isEmpty() ? QString() : gridSum->currentText(QStringLiteral("g_name")));
    const SqlQuery q = query_.goodsRows(g, filter());
    gridGoods->setQuery(q.sql, q.params);
}

// The list whose rows each stand for a document: in the summary that is the lower one, as the
// upper one lists goods. The added view has none, so callers must expect null.
DataGrid* TradeQueryForm::currentList() const
{
    switch (view()) {
    case View::Documents:
        return gridDocs;
    case View::Summary:
        return gridGoods;
    case View::Detail:
        return gridDetail;
    case View::Chart:
        break;
    }
    return nullptr;
}

QString TradeQueryForm::currentNumber() const
{
    DataGrid* g = currentList();
    if (!g || g->rowCount() == 0)
        return {};
    // The document list calls its number column "djh", the two goods lists call it "gl_djh".
    return g->currentText(g == gridDocs ? QStringLiteral("djh") : QStringLiteral("gl_djh"));
}

// Like currentNumber(), but with the record's id where the document list supplies one. The other
// lists give a reference made from the number alone.
DocRef TradeQueryForm::currentDoc() const
{
    DataGrid* g = currentList();
    if (g == gridDocs && g->rowCount() > 0)
        return { g->currentText(QStringLiteral("djh")), g->currentValue(QStringLiteral("doc_id")).toLongLong() };
    return currentNumber();
}

// ------------------------------------------------------------ commands

void TradeQueryForm::showReport(Report& report)
{
    // A hook that is set takes the place of the preview window and receives the finished report.
    if (previewHook)
        previewHook(report);
    else
        previewReport(report, this);
}

// Opens a dialog by its registered name and waits until it is closed, so a caller can read the
// answer from session_.dlg right afterwards. False means that no such dialog could be made and
// nothing was shown.
bool TradeQueryForm::openDialog(const QString& formName)
{
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(formName, session_, this));
    if (!d)
        return false;
    d->exec();
    return true;
}

// Opens the selected document's print, as a preview or directly. The number comes from the list,
// but its kind and template are looked up by query_.doc(); if that finds nothing, nothing happens.
void TradeQueryForm::viewDocument()
{
    const QString n = currentNumber();
    const std::optional<TradeQueryDoc> d = n.isEmpty() ? std::nullopt : query_.doc(n);
    if (!d)
        return;
    // The direct flag holds for one document: it is read here and cleared after printing, which is
    // why printAll() sets it again for each row.
    const bool direct = printDirect_ == QLatin1String("1");
    printStoredDocument(session_, *prompt_, this, { n, d->headerKind, d->code, d->templateFile }, direct, previewHook);
    printDirect_.clear();
}

void TradeQueryForm::printList()
{
    DataGrid* g = nullptr;
    QString file;
    // Unlike currentList(), the summary prints its upper list, the goods totals, and not the rows
    // below them.
    switch (view()) {
    case View::Documents:
        g = gridDocs;
        file = config_.templates.docList;
        break;
    case View::Summary:
        g = gridSum;
        file = config_.templates.summary;
        break;
    case View::Detail:
        g = gridDetail;
        file = config_.templates.detail;
        break;
    case View::Chart:
        return;
    }
    // Kept in a member, so the report outlives this call; the next print replaces and frees it.
    report_ = std::make_unique<Report>();
    // The list prints what its grid shows of the figures.
    guardPrintFigures(*report_, session_, g->priceBasis(), g->heldBackFields());
    try {
        report_->loadFromFile(reportTemplatePath(session_.programDir(), file));
    } catch (const std::exception& e) {
        // A template that cannot be loaded is reported and the print is given up before any data
        // is read.
        prompt_->warn(QString::fromUtf8(e.what()));
        return;
    }
    // The report is bound to the list's data: every row of the last query,
    // in its order, whatever the grid's filter row or column sort shows.
    const GridQuery& gq = g->model()->query();
    // The statement is run again with the parameters of the last query, so the print holds the
    // data as it is now, which may differ from rows loaded earlier.
    bindPrintRows(*report_, session_.db().rows(gq.sql(), gq.sqlParams()));
    ReportVariables vars = companyVariables(session_.settings.company);
    vars.set(QStringLiteral("date1"), tdate1->date().toString(kDateFormat));
    vars.set(QStringLiteral("date2"), tdate2->date().toString(kDateFormat));
    report_->applyVariables(vars);
    showReport(*report_);
}

void TradeQueryForm::printAll()
{
    if (view() != View::Documents) {
        prompt_->warn(QStringLiteral("连续打印只能在“单据表”进行。"));
        return;
    }
    if (gridDocs->rowCount() == 0)
        return;
    if (!prompt_->ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    // Keeps FormActivate() from resetting the list while the loop runs. It must be cleared after
    // the loop, or the window would no longer refresh on later activations.
    batchPrinting_ = QStringLiteral("1");
    for (int i = 0; i < gridDocs->rowCount(); ++i) {
        // viewDocument() takes its document from the current row, so selecting the row is what
        // chooses the document to print.
        gridDocs->setCurrentRow(i);
        printDirect_ = QStringLiteral("1");
        viewDocument();
    }
    batchPrinting_.clear();
}

void TradeQueryForm::exportList()
{
    DataGrid* g = nullptr;
    if (view() == View::Detail) {
        g = gridDetail;
    } else if (view() == View::Documents || view() == View::Summary) {
        const bool docs = view() == View::Documents;
        const QStringList& items = docs ? config_.exportDocItems : config_.exportSumItems;
        QMenu m;
        // value() gives an empty text when the configured list is too short, where indexing would
        // go out of range.
        QAction* upper = m.addAction(items.value(0));
        QAction* lower = m.addAction(items.value(1));
        // Closing the menu without a choice gives null, which matches neither item; g then stays
        // null and nothing is exported.
        QAction* chosen = m.exec(btn_Export->mapToGlobal(QPoint(0, 57)));
        if (chosen == upper)
            g = docs ? gridDocs : gridSum;
        else if (chosen == lower)
            g = docs ? gridLines : gridGoods;
    }
    if (g && g->rowCount() > 0)
        exportGridDialog(*g, *prompt_, this);
}

void TradeQueryForm::unapproveOne()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    if (gridDocs->rowCount() == 0)
        return;
    const UnapproveResult r = query_.unapprove(*prompt_,
        DocRef(gridDocs->currentText(QStringLiteral("djh")),
            gridDocs->currentValue(QStringLiteral("doc_id")).toLongLong()));
    // NotApproved reloads too, because the list still showed as approved a document that no longer
    // is. With any other result the list and its selection are left alone.
    if (r == UnapproveResult::Done || r == UnapproveResult::NotApproved)
        reloadDocuments();
}

void TradeQueryForm::unapproveAll()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(DocumentService::kOnlyDocViewUnapproveAll);
        return;
    }
    if (gridDocs->rowCount() == 0)
        return;
    QList<DocRef> docs;
    // The references are gathered before the first un-approval, so the work does not depend on the
    // list while documents are leaving it.
    const Rows all = gridDocs->model()->allRows();
    for (int i = 0; i < all.size(); ++i)
        docs << DocRef(all.text(i, QStringLiteral("djh")), all.integer(i, QStringLiteral("doc_id")));
    // Set for the duration of the call only. FormActivate() may take callerMode as a search text,
    // so a value left behind could end up in the search box.
    session_.dlg.callerMode = QStringLiteral("kcpd");
    query_.unapproveAll(*prompt_, docs);
    session_.dlg.callerMode.clear();
    reloadDocuments();
}

void TradeQueryForm::changeDate()
{
    // Any view: the document is the document list's current one.
    if (gridDocs->rowCount() == 0)
        return;
    // The dialog un-approves under the old number, changes the document and
    // approves it again under its new one; payments follow the new number.
    session_.dlg.dateChgMode = date_change_opener::approved;
    // This slot works both ways: it carries the old number in and the new one out. If the dialog
    // leaves it alone, it still holds the old number, and the reload finds the same row again.
    session_.dlg.dateChgDjh = gridDocs->currentText(QStringLiteral("djh"));
    session_.dlg.docId = gridDocs->currentValue(QStringLiteral("doc_id")).toLongLong();
    openDialog(config_.dialogs.date);
    // The answer must be taken before the slots are cleared below.
    const QString number = session_.dlg.dateChgDjh;
    session_.dlg.dateChgMode.clear();
    session_.dlg.dateChgDjh.clear();
    session_.dlg.docId = 0;
    reloadDocuments(number);
}

void TradeQueryForm::payDocument()
{
    if (!payOffered_)
        return;
    if (view() != View::Documents) {
        prompt_->warn(query_.payOnlyDocView());
        return;
    }
    if (gridDocs->rowCount() == 0)
        return;
    const QString n = gridDocs->currentText(QStringLiteral("djh"));
    const DocRef shown(n, gridDocs->currentValue(QStringLiteral("doc_id")).toLongLong());
    bool skip = false;
    // Judged by the amounts the list shows. There are two ways to stop: skip ends the command
    // silently, a text is shown as a warning; the dialog opens only when neither applies.
    const QString refusal = query_.paymentRefusal(n, gridDocs->currentValue(QStringLiteral("yfje")).toDouble(),
        gridDocs->currentValue(QStringLiteral("sfje")).toDouble(),
        gridDocs->currentValue(QStringLiteral("yhje")).toDouble(),
        gridDocs->currentValue(QStringLiteral("hkje")).toDouble(), &skip);
    if (skip)
        return;
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        return;
    }
    // The payment dialog gets its document through these slots. The result text is emptied first,
    // so that an older result cannot pass for this dialog's.
    session_.dlg.seleSn = n;
    session_.dlg.docId = shown.id;
    session_.dlg.dlgResultText.clear();
    openDialog(config_.dialogs.pay);
    session_.dlg.seleSn.clear();
    session_.dlg.docId = 0;
    // Paid, or refused because another PC took the document back, changed,
    // settled or deleted it meanwhile: the list shows it as it is now (a
    // settled document still shown as owing would be offered again).
    reloadDocuments(n);
}

void TradeQueryForm::returnWhole()
{
    if (!btn_Zdth->isEnabled())
        return;
    if (view() == View::Chart) {
        // The added view has no document list to return from. Its window may supply a message for
        // this command, and an empty one means that nothing is said.
        const QString refusal = refuseInExtraView(QStringLiteral("zdth"));
        if (!refusal.isEmpty())
            prompt_->warn(refusal);
        return;
    }
    // This works in the document, summary and detail views alike, since each can name a document.
    const DocRef doc = currentDoc();
    const QString& n = doc.number;
    if (!query_.takeForReturn(*prompt_, doc)) {
        // Taken back or deleted by another PC meanwhile: the list shows it as it is.
        if (!n.isEmpty()
            && !DocumentService::numberStillShown(session_, doc, DocumentService::Shown::Approved, nullptr))
            reloadDocuments();
        return;
    }
    // The return window that opened this one builds the return from it.
    session_.dlg.zdthRequested = n;
    accept();
}

void TradeQueryForm::advancedSearch()
{
    if (view() == View::Chart)
        return;
    // Tells the search dialog which window calls it. The other two slots are emptied beforehand,
    // so an old "1" in callerMode is not mistaken for a confirmed search.
    session_.dlg.callerForm = config_.dialogs.searchCaller;
    session_.dlg.seleSn.clear();
    session_.dlg.callerMode.clear();
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(config_.dialogs.search, session_, this));
    // Both a dialog that could not be made and one of another type give null here; the search is
    // then skipped and only the slots are cleared.
    auto* search = qobject_cast<DocSearchDialog*>(d.get());
    if (search) {
        search->exec();
        // The dialog reports a confirmed search by "1" in callerMode. Otherwise dates, key and
        // filters stay as they were and no query runs.
        if (session_.dlg.callerMode == QLatin1String("1")) {
            session_.dlg.callerMode.clear();
            const DocSearchConditions c = search->conditions();
            tdate1->setDate(QDate::fromString(c.from, kDateFormat));
            tdate2->setDate(QDate::fromString(c.to, kDateFormat));
            tKey->setText(c.party);
            // The dialog's entries for no restriction, "-1" for the warehouse and the text for all
            // operators, become empty values. A warehouse "3" would be stored as it is.
            state_.filterCkSn = c.warehouse == QLatin1String("-1") ? QString() : c.warehouse;
            state_.filterAName = c.operatorName == kAllOperators ? QString() : c.operatorName;
            // The goods category comes back through seleSn and not with the conditions, so it must
            // be read before that slot is cleared below. The document kind filter is not touched
            // and still applies.
            state_.filterGcSn = session_.dlg.seleSn;
            runQuery();
        }
    }
    session_.dlg.seleSn.clear();
    session_.dlg.callerForm.clear();
}

// Replaces the kind filter and keeps it in state_, so it also applies to later searches and to the
// other views.
void TradeQueryForm::setKindFilter(const QString& kind)
{
    state_.filterKind = kind;
    runQuery();
}

bool TradeQueryForm::extraKey(QKeyEvent* e)
{
    // F2 does the same as the search button; for other keys the false result says that they were
    // not used here.
    if (e->key() == Qt::Key_F2) {
        runQuery();
        return true;
    }
    return false;
}

} // namespace kav
