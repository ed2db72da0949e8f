#include "stock/forms/kcdb.h"

#include "core/combo_lists.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "stock/kcdb_doc.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("库存调拨"), QStringLiteral("库存调拨单"),
        QStringLiteral("待审核调拨单"), QStringLiteral("库存调拨查询"));
    c.pickerNeedsWarehouse = true;
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.resetLeavesTotals = true; // ... and shows lines left under its number without totals or line buttons
    c.entryMenu = { QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
        QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)") };
    c.hidePanelItem = QStringLiteral("隐藏条码输入面板(&T)");
    c.showPanelItem = QStringLiteral("显示条码输入面板(&T)");
    c.approveItem = QStringLiteral("审核单据(&Y)");
    c.pendingLinesLabel = DocFrameForm::Captions::PendingLinesLabel::Number;
    c.pendingMenuShort = true;
    c.deleteItem = QStringLiteral("删除单据(&Z)");
    // Entering the pending tab keeps its search box.
    c.pendingEntryClearsBoxes = false;
    // The window's keys are its function keys and Esc: Enter moves no focus
    // and acts on no row.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // A double click on the detail view previews nothing.
    c.detailRowPreviews = false;
    // The query tab's lower panel is sized by the window's height, as the
    // pending tab's.
    c.queryLinesPlaced = true;
    return c;
}

} // namespace

TF_Kcdb::TF_Kcdb(Session& session, QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, stockTransferKind(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Kcdb"));
    buildFrame();
    // No party: the pending tab searches by number, note and warehouses only,
    // always in number order (no date-order combo); the query tab filters by
    // the period and the advanced query alone.
    for (QWidget* w : { static_cast<QWidget*>(tGhsName), static_cast<QWidget*>(lKhName1),
             static_cast<QWidget*>(tKhName1), static_cast<QWidget*>(btn_UnChkAll), static_cast<QWidget*>(btn_Lxdy),
             static_cast<QWidget*>(lKey3), static_cast<QWidget*>(tKey3), static_cast<QWidget*>(comSort) })
        w->hide();
    btnCx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
    queryButtons->insertWidget(0, btnCx);
    connect(btnCx, &QPushButton::clicked, this, &TF_Kcdb::btnCxClick);
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    refuseSearchChars(tchkKey);
    setupGrids();
}

void TF_Kcdb::applyKindRights()
{
    // Goods come through the picker only; new goods are made elsewhere.
    btnAddNew->hide();
}

void TF_Kcdb::queryViewChosen()
{
    // A view chosen anew, or the tab entered, starts without the advanced filters.
    kcdbFilterCkOut.clear();
    kcdbFilterCkIn.clear();
    kcdbFilterUSn.clear();
}

bool TF_Kcdb::beforeDraftPrint()
{
    // A transfer within one warehouse (by the names shown) is never printed.
    if (comCk->currentText() == comCk2->currentText()) {
        prompt_->warn(kcdb::kSameWarehouse);
        return false;
    }
    return true;
}

TF_Kcdb::~TF_Kcdb() = default;

void TF_Kcdb::buildEntryHeader(QGridLayout* g)
{
    comCk2 = new QComboBox(cxTab1);
    g->addWidget(new QLabel(QStringLiteral("调出仓库："), cxTab1), 0, 0);
    g->addWidget(comCk, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("调入仓库："), cxTab1), 0, 2);
    g->addWidget(comCk2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("调拨日期："), cxTab1), 0, 4);
    g->addWidget(dateCg, 0, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
}

void TF_Kcdb::buildEntryBottom(QGridLayout* g)
{
    addHandlerAndNoteRow(g);
}

void TF_Kcdb::fillKindLists()
{
    // Every warehouse can receive; the second one is proposed.
    fillCombo(comCk2,
        setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id")),
        comCk2->count() > 1 ? 1 : 0);
    if (comCk2->count() > 1)
        comCk2->setCurrentIndex(1);
    kcdbFilterCkOut.clear();
    kcdbFilterCkIn.clear();
    kcdbFilterUSn.clear();
}

DocHeaderInput TF_Kcdb::headerInput() const
{
    DocHeaderInput in = DocFrameForm::headerInput();
    in.warehouse2 = currentComSn(comCk2);
    return in;
}

QueryFilter TF_Kcdb::queryFilter() const
{
    QueryFilter f = DocFrameForm::queryFilter();
    f.party.clear();
    f.key.clear();
    f.warehouse = kcdbFilterCkOut;
    f.warehouse2 = kcdbFilterCkIn;
    f.handler = kcdbFilterUSn;
    return f;
}

void TF_Kcdb::btnCxClick()
{
    TF_Kcdb_Cx d(session_, this, prompt_);
    if (d.exec() != QDialog::Accepted)
        return;
    kcdbFilterCkOut = d.ckOut();
    kcdbFilterCkIn = d.ckIn();
    kcdbFilterUSn = d.handler();
    btnSearch1Click();
}

// ------------------------------------------------------------------ grids

bool TF_Kcdb::costShown() const
{
    return kcdb::priceSetting(session_) != QLatin1String("1") && session_.settings.canSeeCbj;
}

bool TF_Kcdb::saleShown() const
{
    return kcdb::priceSetting(session_) == QLatin1String("1") && session_.settings.canSeeXsj;
}

bool TF_Kcdb::totalShown() const
{
    // Valued at the sale price (cs_dbdj "1") the amounts show to everyone;
    // at cost only with the cost-price right.
    return kcdb::priceSetting(session_) == QLatin1String("1") || session_.settings.canSeeCbj;
}

std::vector<GridColumn> TF_Kcdb::lineColumns(bool unitFirst) const
{
    const CellFormat a = amountFormat(), q = qtyFormat();
    std::vector<GridColumn> c { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) };
    // The transfer lists the colour whatever the colour setting says.
    const std::vector<GridColumn> unit { GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60) };
    if (unitFirst)
        c.insert(c.end(), unit.begin(), unit.end());
    c.push_back(GridColumn(QStringLiteral("db_dj"), QStringLiteral("单价"), 80).formatted(a).allow(costShown()));
    c.push_back(GridColumn(QStringLiteral("db_sj"), QStringLiteral("售价"), 80).formatted(a).allow(saleShown()));
    GridColumn qty(QStringLiteral("db_sl"), QStringLiteral("数量"), 70);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    c.push_back(qty);
    GridColumn total(QStringLiteral("db_zje"), QStringLiteral("总金额"), 90);
    total.formatted(a).allow(totalShown()).sum().footerFormat = amountSumFormat();
    c.push_back(total);
    if (!unitFirst)
        c.insert(c.end(), unit.begin(), unit.end());
    c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 150));
    return c;
}

std::vector<GridColumn> TF_Kcdb::entryColumns() const
{
    return lineColumns(true);
}

std::vector<GridColumn> TF_Kcdb::pendingLineColumns() const
{
    return lineColumns(false);
}

std::vector<GridColumn> TF_Kcdb::ledgerColumns() const
{
    return lineColumns(false);
}

std::vector<GridColumn> TF_Kcdb::pendingColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("dcck"), QStringLiteral("调出仓库"), 90),
        GridColumn(QStringLiteral("drck"), QStringLiteral("调入仓库"), 90),
        GridColumn(QStringLiteral("db_dbrq"), QStringLiteral("调拨日期"), 130),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("db_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Kcdb::docViewColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("dcck"), QStringLiteral("调出仓库"), 90),
        GridColumn(QStringLiteral("drck"), QStringLiteral("调入仓库"), 90),
        GridColumn(QStringLiteral("db_dbrq"), QStringLiteral("调拨日期"), 130),
        GridColumn(QStringLiteral("db_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("db_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("db_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Kcdb::summaryColumns() const
{
    const CellFormat a = amountFormat(), q = qtyFormat();
    GridColumn qty(QStringLiteral("sl"), QStringLiteral("调拨数量"), 80);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    GridColumn total(QStringLiteral("zje"), QStringLiteral("总金额"), 90);
    total.formatted(a).allow(totalShown()).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160), qty, total,
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Kcdb::summaryLineColumns() const
{
    // The detail's columns in the order of the lines below a goods total.
    const std::vector<GridColumn> all = detailColumns();
    std::vector<GridColumn> c;
    for (const char* field : { "gl_djh", "g_sn", "db_dj", "db_sj", "db_sl", "db_zje", "dcck", "drck", "db_dbrq",
             "db_checker", "db_chkrq", "u_name", "op_name", "db_note" })
        for (const GridColumn& g : all)
            if (g.field == QString::fromUtf8(field))
                c.push_back(g);
    return c;
}

std::vector<GridColumn> TF_Kcdb::detailColumns() const
{
    const CellFormat a = amountFormat(), q = qtyFormat();
    GridColumn qty(QStringLiteral("db_sl"), QStringLiteral("调拨数量"), 80);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    GridColumn total(QStringLiteral("db_zje"), QStringLiteral("总金额"), 90);
    total.formatted(a).allow(totalShown()).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("调拨单号"), 120).count(),
        GridColumn(QStringLiteral("db_dbrq"), QStringLiteral("调拨日期"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("dcck"), QStringLiteral("调出仓库"), 90),
        GridColumn(QStringLiteral("drck"), QStringLiteral("调入仓库"), 90),
        GridColumn(QStringLiteral("db_dj"), QStringLiteral("单价"), 80).formatted(a).allow(costShown()),
        GridColumn(QStringLiteral("db_sj"), QStringLiteral("售价"), 80).formatted(a).allow(saleShown()), qty, total,
        GridColumn(QStringLiteral("db_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("db_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("op_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("db_note"), QStringLiteral("备注"), 150) };
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* TF_Kcdb::picker()
{
    // Made for each use, the previous one freed.
    delete picker_;
    picker_ = new DocPickerDialog(session_, kind(), QStringLiteral("增加商品(库存调拨)"), this, prompt_);
    picker_->setObjectName(QStringLiteral("TF_Kcdb_Add"));
    picker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    picker_->setKindColumns([this](DocPickerDialog& d) { setPickerColumns(d); });
    // The texts of the goods picker frame, no hint on the add button;
    // the keys are Del, F9, F5 and Esc.
    picker_->setFrameHelpTexts();
    picker_->btnSele->setToolTip(QString());
    picker_->f8Adds = false;
    // "添加新商品" as the frame has it: for every operator, the lists
    // reloaded after the goods dialog however it closed.
    picker_->newGoodsNeedsRight = false;
    picker_->newGoodsReloadsAlways = true;
    // A goods row is picked by the button, its menu item or a double click; Enter in the list does nothing.
    picker_->enterAddsFromList = false;
    return picker_;
}

void TF_Kcdb::setPickerColumns(DocPickerDialog& p) const
{
    // The price columns of the price setting; staged rows change through the
    // line editor only.
    const kcdb::PriceColumns c = kcdb::priceColumns(session_);
    const CellFormat a = amountFormat(), q = qtyFormat();
    auto goods = [&](const QString& stockCaption) {
        return std::vector<GridColumn> {
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(QStringLiteral("商品数")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("g_jj"), QStringLiteral("单价"), 80).formatted(a).allow(c.purchase),
            GridColumn(QStringLiteral("kc_cbj"), QStringLiteral("单价"), 80).formatted(a).allow(c.cost),
            GridColumn(QStringLiteral("g_sj"), QStringLiteral("售价"), 80).formatted(a).allow(c.sale),
            GridColumn(QStringLiteral("kc_sl"), stockCaption, 70).formatted(q)
        };
    };
    p.gridGoods->setColumns(goods(QStringLiteral("库存量")));
    p.gridClass->setColumns(goods(QStringLiteral("库存数")));
    // The staged footer counts the rows, with no sum.
    GridColumn qty(QStringLiteral("ts_sl"), QStringLiteral("数量"), 65);
    qty.formatted(q);
    p.cxGrid1View->setColumns(
        { GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QStringLiteral("记录数:")),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 75).formatted(a).allow(c.cost || c.purchase),
            GridColumn(QStringLiteral("ts_dzl"), QStringLiteral("售价"), 75).formatted(a).allow(c.sale), qty,
            GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 100) });
}

bool TF_Kcdb::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(库存调拨)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Kcdb_Sele"));
    // One price under "单价：": the sale price when transfers are valued at
    // it, else the transfer price for those who see costs; the quantity and
    // the serial numbers, no tax, discount or total.
    const kcdb::PriceColumns c = kcdb::priceColumns(session_);
    d.tgpjjj->setVisible(c.editorPrice);
    d.tgsj->setVisible(c.editorSale);
    // Transfer lines keep no remark.
    for (QWidget* w : { static_cast<QWidget*>(d.tdzl), static_cast<QWidget*>(d.ttax), static_cast<QWidget*>(d.ttaxdj),
             static_cast<QWidget*>(d.tzje), static_cast<QWidget*>(d.gscjj), static_cast<QWidget*>(d.tnote) })
        w->setVisible(false);
    for (QLabel* l : d.findChildren<QLabel*>()) {
        if (l->buddy() == d.tgpjjj || l->buddy() == d.tgsj)
            l->setVisible(l->buddy()->isVisibleTo(&d));
        if (l->buddy() && !l->buddy()->isVisibleTo(&d))
            l->setVisible(false);
    }
    // The serial numbers, typed or chosen from the sending warehouse's (those
    // marked 1, in stock), are the only page; opening it unticks the goods'
    // serials in every warehouse.
    d.pages->removeTab(d.pages->indexOf(d.gridHistory));
    d.pages->setVisible(true);
    d.addSerialChoice(SerialChoice::Listing::InStockMarked, SerialChoice::Opening::ClearEveryWarehouse);
    d.setSerialLabel(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    return runLineEditor(d, target);
}

ReportVariables TF_Kcdb::draftVariables() const
{
    return kcdb::draftPrintVariables(session_, headerInput(), comCk->currentText(), comCk2->currentText());
}

void TF_Kcdb::openDateChange(const QString& number)
{
    changeStockDocumentDate(number, QStringLiteral("db_dbrq"), QStringLiteral("db_note"));
}

SqlQuery TF_Kcdb::pendingListQuery(const PendingFilter& f) const
{
    return kcdb::pendingQuery(session_, f.key, f.descending);
}

// ---------------------------------------------------------- advanced query

TF_Kcdb_Cx::TF_Kcdb_Cx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Kcdb_Cx"));
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    // Its keys are F5 and Esc; Enter moves no focus.
    setEnterMovesFocus(false);
    auto* g = new QGridLayout;
    comCkOut = new QComboBox(this);
    comCkIn = new QComboBox(this);
    comUser = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("调出仓库："), this), 0, 0);
    g->addWidget(comCkOut, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("调入仓库："), this), 1, 0);
    g->addWidget(comCkIn, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 2, 0);
    g->addWidget(comUser, 2, 1);
    layOutQueryDialog(g, btnOK, btnExit);
    const QString all = QStringLiteral("所有仓库");
    fillCombo(comCkOut, operatorWarehouseList(session_, all), 0);
    fillCombo(comCkIn, operatorWarehouseList(session_, all), 0);
    fillCombo(comUser, setUserList(session_, QStringLiteral("u_kc"), QStringLiteral("所有经办人")), 0);
}

QString TF_Kcdb_Cx::ckOut() const
{
    return filterComSn(comCkOut);
}

QString TF_Kcdb_Cx::ckIn() const
{
    return filterComSn(comCkIn);
}

QString TF_Kcdb_Cx::handler() const
{
    return filterComSn(comUser);
}

} // namespace kav
