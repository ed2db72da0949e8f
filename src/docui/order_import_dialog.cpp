/*
 * Lets the operator choose whole orders, or single order lines, and take them into the bill window
 * that opened the dialog. A search fills either the order list, with the lines of its current
 * order below it, or the flat list of lines, and the page then showing decides what 确定 imports.
 * The queries and the import itself belong to logic_; the dialog gathers filter, target bill and
 * choice, and takeOver turns the outcome into a warning, a header for the bill, a notice and the
 * closing of the window. Field names come from tables_ and texts and switches from captions_, so
 * one dialog serves several kinds of order.
 */
#include "docui/order_import_dialog.h"

#include "docui/docframe_parts.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/trade_doc_form.h"
#include "posting/documents/order_docs.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Used both for the date boxes and for the filter texts, so the operator searches for exactly the
// days shown. Year first and zero-padded, such texts also compare in date order: 2024-03-05 comes
// before 2024-11-01.
const QString kDay = QStringLiteral("yyyy-MM-dd");

QDateEdit* dayEdit(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// Builds widgets, columns and connections; the filter values and the first search are left to
// FormActivate. The parent doubles as the target of the import: if it is not a TradeDocForm the
// cast leaves bill_ null, and btnOKClick then does nothing. tables.order is dereferenced without a
// test, so it must point to a kind.
OrderImportDialog::OrderImportDialog(
    Session& session, const OrderTables& tables, const Captions& captions, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , tables_(tables)
    , captions_(captions)
    , logic_(session, tables)
    , bill_(qobject_cast<TradeDocForm*>(parent))
{
    setWindowTitle(captions.window);
    setPriceBasis(captions.salePrices ? PriceBasis::Sale : PriceBasis::Cost);
    auto* v = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    tdate1 = dayEdit(this);
    tdate2 = dayEdit(this);
    filter->addWidget(tdate1);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(tdate2);
    auto* presets = new QToolButton(this);
    presets->setText(QStringLiteral("▼"));
    presets->setPopupMode(QToolButton::InstantPopup);
    // Editing a date box by hand starts no search, as nothing is connected to it. A preset
    // therefore sets both ends first and then searches once for the finished range.
    presets->setMenu(datePresetMenu(presets, [this](const QDate& from, const QDate& to) {
        tdate1->setDate(from);
        tdate2->setDate(to);
        btnSearchClick();
    }, false, &QDate::currentDate, captions.allTimeFrom));
    filter->addWidget(presets);
    auto* lck = new QLabel(captions.warehouseFilter, this);
    filter->addWidget(lck);
    comCk = new QComboBox(this);
    filter->addWidget(comCk);
    // Kinds without a warehouse filter list every warehouse.
    lck->setVisible(!captions.warehouseFilter.isEmpty());
    comCk->setVisible(!captions.warehouseFilter.isEmpty());
    filter->addWidget(new QLabel(captions.keyLabel, this));
    tkey = new QLineEdit(this);
    // The order's number, its party, and (the lines) its goods.
    holdSearch(tkey,
        docframe::definedColumns(tables.order->headerTable, { QStringLiteral("gl_djh") })
            + docframe::partySearchColumns(tables.order->party) + docframe::goodsSearchColumns());
    if (captions.keyRefusesSearchChars)
        refuseSearchChars(tkey);
    filter->addWidget(tkey, 1);
    filter->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    v->addLayout(filter);

    auto* modes = new QHBoxLayout;
    // Neither check box is connected to anything: chkDone is read at the next search and
    // chkOriginal when 确定 imports. The two radio buttons have the same parent, so Qt keeps them
    // mutually exclusive.
    chkDone = new QCheckBox(QStringLiteral("显示已完成单据"), this);
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    chkOriginal = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
    for (QWidget* w : { static_cast<QWidget*>(chkDone), static_cast<QWidget*>(rDjb), static_cast<QWidget*>(rMxb),
             static_cast<QWidget*>(chkOriginal) })
        modes->addWidget(w);
    modes->addStretch();
    v->addLayout(modes);

    // Page 0 holds the orders with their lines, page 1 the flat list of lines. The order of the
    // addWidget calls fixes these indexes, which btnSearchClick sets and btnOKClick tests, so a
    // new page belongs after them.
    pages = new QStackedWidget(this);
    auto* orders = new QWidget(pages);
    auto* ov = new QVBoxLayout(orders);
    ov->setContentsMargins(0, 0, 0, 0);
    gridOrders = new DataGrid(session_.db(), orders);
    ov->addWidget(gridOrders, 1);
    // The lower panel takes its height from the window (resizeEvent); its
    // grid stands 36 pixels below the panel's top, under the caption.
    lowerPanel = new QWidget(orders);
    auto* lv = new QVBoxLayout(lowerPanel);
    // Margins and spacing stay at zero, or the grid would stand lower than the caption row's 36
    // pixels.
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    auto* captionRow = new QWidget(lowerPanel);
    captionRow->setFixedHeight(36);
    auto* caption = new QHBoxLayout(captionRow);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->addWidget(new QLabel(
        captions.linesTitle.isEmpty() ? QStringLiteral("单据的详细信息：") : captions.linesTitle, captionRow));
    lOrder = new QLabel(captionRow);
    caption->addWidget(lOrder, 1);
    lv->addWidget(captionRow);
    gridOrderLines = new DataGrid(session_.db(), lowerPanel);
    lv->addWidget(gridOrderLines, 1);
    ov->addWidget(lowerPanel);
    pages->addWidget(orders);
    gridLines = new DataGrid(session_.db(), pages);
    gridLines->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pages->addWidget(gridLines);
    v->addWidget(pages, 1);

    auto* bottom = new QHBoxLayout;
    auto* hints = new QVBoxLayout;
    hints->addWidget(
        new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"), this));
    hints->addWidget(new QLabel(QStringLiteral("点击【确定】按钮或者右键添加     明细表可以查询商品信息"), this));
    bottom->addLayout(hints, 1);
    bottom->addLayout(buttonRow({ button(QStringLiteral("确定"), [this] { btnOKClick(); }),
        button(QStringLiteral("导出"), [this] { btnExportClick(); }),
        button(QStringLiteral("退出"), [this] { reject(); }) }));
    v->addLayout(bottom);

    // Columns: amounts and prices only for those who may see the kind's prices.
    const DocKind& k = *tables.order;
    const PartyTable party = partyTable(k.party);
    // One flag covers unit prices and, through money(), the amounts of all three grids. Which
    // right counts depends on the kind: canSeeXsj where the captions ask for sale prices,
    // canSeeCbj otherwise.
    const bool prices = captions.salePrices ? session_.settings.canSeeXsj : session_.settings.canSeeCbj;
    // The discount columns read cs_jhzk as it stands: an empty one hides them.
    const bool disc = prices && session_.settings.cs_jhzk();
    const NumberFormatSettings nf = session_.settings.numberFormat();
    const CellFormat a = cellFormat(setJeColFormat(nf)), q = cellFormat(setSlColFormat(nf));
    // These helpers capture the constructor's locals by reference, so they may be called only
    // while it runs. The footer gets the format for sums, separate from that of the single cells.
    auto qty = [&](const QString& f, const QString& c) {
        GridColumn col(f, c, 70);
        col.formatted(q).sum().footerFormat = cellFormat(setSlSumFormat(nf));
        return col;
    };
    auto money = [&](const QString& f, const QString& c) {
        GridColumn col(f, c, 85);
        col.formatted(a).allow(prices).sum().footerFormat = cellFormat(setHjjeSumFormat(nf));
        return col;
    };
    // Shows a tick for a true value and an empty cell for anything else, in place of the stored
    // value.
    const CellFormat flag
        = [](const QVariant& x) { return isTrueValue(x.toString()) ? QStringLiteral("√") : QString(); };
    const DocLineColumns& c = k.line;
    // gl_djh is more than a display field: setOrderLines and btnOKClick read it from the current
    // row to know which order is meant.
    gridOrders->setColumns({ GridColumn(party.name, captions.partyColumn, 170).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(k.dateCol, QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("ck_name"), captions.warehouseColumn, 90), money(tables.dueCol, captions.dueColumn),
        GridColumn(tables.voidCol, QStringLiteral("已导入"), 50).formatted(flag),
        GridColumn(k.checkerCol, QStringLiteral("审核人"), 70),
        GridColumn(k.chkDateCol, QStringLiteral("审核时间"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(k.noteCol, QStringLiteral("备注"), 150),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()) });
    gridOrderLines->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(c.price, QStringLiteral("单价"), 80).formatted(a).allow(prices),
        GridColumn(c.discount, QStringLiteral("折扣"), 55).allow(disc), qty(c.qty, QStringLiteral("订单数量")),
        qty(tables.doneCol, captions.doneColumn), qty(QStringLiteral("dsl"), QStringLiteral("剩余数量")),
        money(c.total, QStringLiteral("总金额")), GridColumn(c.note, QStringLiteral("备注"), 120) });
    // The field id is not among these columns, yet selectedLineIds reads it by name from this
    // grid, so lineQuery has to keep returning it.
    gridLines->setColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(k.dateCol, QStringLiteral("日期"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("产品规格"), 90), qty(tables.doneCol, captions.doneColumn),
        qty(c.qty, QStringLiteral("订单数量")), qty(QStringLiteral("dsl"), QStringLiteral("剩余数量")),
        GridColumn(c.price, QStringLiteral("单价"), 80).formatted(a).allow(prices),
        GridColumn(c.discount, QStringLiteral("折扣"), 55).allow(disc), money(c.total, QStringLiteral("总金额")),
        GridColumn(party.name, captions.linePartyColumn.isEmpty() ? captions.partyColumn : captions.linePartyColumn,
            150),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80) });

    // clicked is emitted for the operator's click but not for setChecked, so FormActivate can
    // preset the mode without an extra search. With toggled, one switch would also search twice,
    // once for each button changing state.
    connect(rDjb, &QRadioButton::clicked, this, &OrderImportDialog::btnSearchClick);
    connect(rMxb, &QRadioButton::clicked, this, &OrderImportDialog::btnSearchClick);
    // The caption and the lines below are those of the order the list stands
    // on, however it came there (a click, a key, a sort, a search): 确定
    // imports that order. Following a click alone, a sort or a key left the
    // lines of one order shown while 确定 imported another.
    connect(gridOrders, &DataGrid::currentRowChanged, this, &OrderImportDialog::setOrderLines);
    // A double click on an order imports it; Enter does nothing here (the
    // keys are F2 and Esc).
    gridOrders->setEnterActivates(false);
    setEnterMovesFocus(false);
    if (captions.importOnDoubleClick)
        connect(gridOrders, &DataGrid::activated, this, &OrderImportDialog::btnOKClick);
    gridLines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the table's viewport, not of the view with its
    // headers, so it is mapped from the viewport to open the menu at the pointer.
    connect(gridLines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("添加选中商品(&Z)"), this, &OrderImportDialog::addSelectedClick);
        m.exec(gridLines->view()->viewport()->mapToGlobal(p));
    });
    resize(1000, 640);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the lines chosen and not yet imported.
void OrderImportDialog::FormActivate()
{
    fillCombo(comCk, logic_.warehouses(), 0);
    const QDate t = QDate::currentDate();
    // From the first of the current month to today: opened on 2024-03-15, the range is 2024-03-01
    // to 2024-03-15.
    tdate1->setDate(QDate(t.year(), t.month(), 1));
    tdate2->setDate(t);
    tkey->clear();
    chkOriginal->setChecked(false);
    chkDone->setChecked(false);
    rDjb->setChecked(true);
    // Comes last because the search reads the boxes set above; called earlier, it would use their
    // previous values.
    btnSearchClick();
}

void OrderImportDialog::btnSearchClick()
{
    OrderImport::Filter f;
    f.from = tdate1->date().toString(kDay);
    f.to = tdate2->date().toString(kDay);
    // A kind without the warehouse filter lists the orders of every
    // warehouse, whatever the hidden combo's first item is.
    f.warehouse = captions_.warehouseFilter.isEmpty() ? kExtraItemCode : currentComSn(comCk);
    f.key = tkey->text();
    f.showDone = chkDone->isChecked();
    // Only the list of the chosen mode is queried. The other keeps the rows of its last search
    // until a click on its radio button searches again with the filter as it then stands.
    if (rMxb->isChecked()) {
        pages->setCurrentIndex(1);
        const SqlQuery q = logic_.lineQuery(f);
        gridLines->setQuery(q.sql, q.params);
        return;
    }
    pages->setCurrentIndex(0);
    const SqlQuery q = logic_.orderQuery(f);
    gridOrders->setQuery(q.sql, q.params);
    if (gridOrders->rowCount() > 0)
        gridOrders->setCurrentRow(0);
    // When no order is found, no current row is set above, so this direct call is what clears the
    // caption and the lines of the order shown before.
    setOrderLines();
}

void OrderImportDialog::setOrderLines()
{
    // No order listed: the lines of no order, by the same query, so that the
    // computed columns the footer sums (the open quantity) are there.
    const QString n = gridOrders->rowCount() > 0 ? gridOrders->currentText(QStringLiteral("gl_djh")) : QString();
    if (n.isEmpty())
        lOrder->clear();
    else {
        // The caption is the number, a space and one more name: without a title of its own the
        // kind shows the order's warehouse, with one it shows the party.
        const QString beside = captions_.linesTitle.isEmpty()
            ? gridOrders->currentText(QStringLiteral("ck_name"))
            : gridOrders->currentText(partyTable(tables_.order->party).name);
        lOrder->setText(n + QLatin1Char(' ') + beside);
    }
    const SqlQuery q = logic_.orderLines(n);
    gridOrderLines->setQuery(q.sql, q.params);
}

// The number and date of the bill are read at the moment of importing, not when the dialog opens.
// The visible page, which btnSearchClick sets from the radio buttons, decides between one whole
// order and the selected lines.
void OrderImportDialog::btnOKClick()
{
    if (!bill_)
        return;
    const OrderImport::Target t { bill_->djh(), bill_->docDate() };
    const bool original = chkOriginal->isChecked();
    if (pages->currentIndex() == 0) {
        if (gridOrders->rowCount() == 0)
            return;
        takeOver(logic_.importOrder(t, gridOrders->currentText(QStringLiteral("gl_djh")), original), true);
        return;
    }
    const QList<qint64> ids = selectedLineIds();
    if (ids.isEmpty()) {
        // An import without lines is not attempted. Depending on the kind, 确定 then closes the
        // dialog as accepted, with the bill untouched, or leaves it open.
        if (captions_.closesWithoutSelection)
            accept();
        return;
    }
    takeOver(logic_.importLines(t, ids, original), false);
}

QList<qint64> OrderImportDialog::selectedLineIds() const
{
    QList<qint64> ids;
    if (gridLines->rowCount() == 0)
        return ids;
    // The grid's selected rows in the order it lists them, without the
    // current row that stands in for an empty selection.
    const QModelIndexList picked = gridLines->view()->selectionModel()->selectedRows();
    // The outer list gives the order and picked decides membership. If row 4 is merely current and
    // nothing is selected, picked is empty and no id results. selectedRows() of the selection
    // model counts a row only when all its columns are selected.
    for (int row : gridLines->selectedRows())
        for (const QModelIndex& i : picked)
            if (i.row() == row) {
                ids << gridLines->value(row, QStringLiteral("id")).toLongLong();
                break;
            }
    return ids;
}

void OrderImportDialog::addSelectedClick()
{
    // Tested here as well because btnOKClick, for a kind with closesWithoutSelection, would close
    // the dialog on an empty selection; the menu entry must then do nothing.
    if (selectedLineIds().isEmpty())
        return;
    btnOKClick();
}

void OrderImportDialog::resizeEvent(QResizeEvent* e)
{
    ModalDialog::resizeEvent(e);
    // height() is already the new height of the dialog when this event arrives. At the initial 640
    // the panel gets 245 pixels, at 860 it gets (860 - 260) / 2 = 300; the order list above takes
    // what remains of the page.
    lowerPanel->setFixedHeight(height() <= 650 ? 245 : (height() - 260) / 2);
}

// Common end of both imports; `whole` is true for an entire order and false for chosen lines, and
// is passed on to the bill. A refusal is shown and leaves the dialog open for another choice, and
// a result that is not done leaves it open without a message.
void OrderImportDialog::takeOver(const OrderImport::Result& r, bool whole)
{
    if (!r.refusal.isEmpty()) {
        prompt_->warn(r.refusal);
        return;
    }
    if (!r.done)
        return;
    // The order (of the first chosen line) gives the bill its header even
    // when no line was left to take.
    if (!r.header.orderNo.isEmpty())
        bill_->takeOrderHeader(r.djh, r.header, whole);
    // Lines held back do not undo the import: the operator is told of them while the dialog is
    // still open, and it then closes as accepted.
    if (!r.held.isEmpty())
        prompt_->info(logic_.heldText(r.held));
    accept();
}

void OrderImportDialog::btnExportClick()
{
    if (gridOrders->rowCount() == 0)
        return;
    exportGridDialog(*gridOrders, *prompt_, this, WorkbookKinds::XlsOnly);
}

// Handles F2 alone, the key named on the search button, and reports it as used; every other key
// gets false.
bool OrderImportDialog::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnSearchClick();
        return true;
    }
    return false;
}

} // namespace kav
