#include "purchase/forms/cgd.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/document_print.h"
#include "docui/order_query_tab.h"
#include "posting/documents/order_docs.h"
#include "purchase/cgd.h"
#include "purchase/forms/cgd_add.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgd_sele.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("采购订单"), QStringLiteral("采购订单"),
        QStringLiteral("待审核采购订单"), QStringLiteral("采购订单查询"));
    c.partyLabel = QStringLiteral("供货商：");
    c.importCaption = QStringLiteral("从Excel导入采购进货单(&E)");
    c.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
    c.importForm = QStringLiteral("TF_Cgd_Import");
    c.approveItem = QStringLiteral("单据审核(&V)");
    c.viewItem = QStringLiteral("查看单据(&W)");
    c.deleteItem = QStringLiteral("删除单据(&X)");
    c.dateItem = QStringLiteral("更改日期(&Y)");
    c.pendingPartyLabel = QStringLiteral("供货商名称：");
    // Over the focused order's lines: its supplier.
    c.docLinesLabel = QStringLiteral("单据的详细信息：");
    // The order list's menu holds the void item alone: viewing and
    // un-approval are the tab's buttons.
    c.docListMenuOwn = true;
    c.pendingLinesMenu
        = { QStringLiteral("增加商品(&X)"), QStringLiteral("修改商品(&Y)"), QStringLiteral("删除商品 (&Z)") };
    // 修改商品 and 删除商品 follow the pending list, not the order's lines.
    c.pendingLineButtonsNeedLines = false;
    // Orders carry no serial link under their lines.
    c.serialLink.clear();
    // The window's keys are its function keys and Esc: Enter moves no focus
    // and acts on no row.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // F9 adds new goods on any tab.
    c.f9NewGoodsOnEveryTab = true;
    // The window sees F2 before the lines do: the picker opens on a price or
    // quantity cell too.
    c.linesKeysToWindow = true;
    // A double click on any cell of a line opens its line editor.
    c.lineDoubleClickOnEditable = true;
    // The key searches the number, the remark and the supplier in every view.
    // The query tab's lower panel is sized by the window's height, as the
    // pending tab's.
    c.queryLinesPlaced = true;
    return c;
}

PurchaseDocForm::Options options()
{
    PurchaseDocForm::Options o = PurchaseDocForm::purchaseOptions();
    o.dateLabel = QStringLiteral("订购日期：");
    o.partyAdd = QStringLiteral("添加供货商(F8)");
    o.order = &purchaseOrderTables();
    // The supplier list of the pending tab (the query tab filters by warehouse).
    o.partyListOnTabs = true;
    o.partyListAllSearches = true;
    o.partyListTypingUnticks = true;
    o.partyListPlain = true;
    // A supplier is taken by 确定(F5) or a double click, not by Enter.
    o.partyEnterChooses = false;
    // The handler button shows with the settlement combo's focus too.
    o.handlerButtonWithSettlement = true;
    return o;
}

} // namespace

TF_Cgd::TF_Cgd(Session& session, QWidget* parent, Prompt* prompt)
    : PurchaseDocForm(session, purchaseOrderKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgd"));
    buildFrame();
    buildSupplierPanel();
    setupGrids();
}

TF_Cgd::~TF_Cgd() = default;

void TF_Cgd::buildEntryBottom(QGridLayout* g)
{
    PurchaseDocForm::buildEntryBottom(g);
    g->addWidget(LSN2, 1, 5);
    g->addWidget(tsn2, 1, 6);
}

void TF_Cgd::fillKindLists()
{
    PurchaseDocForm::fillKindLists();
    // The paid amount is stored as an amount: made with the column's 8
    // decimals, 3.333 typed at two decimals was stored so.
    showPlainAmountFormat(tsfje);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Cgd::entryColumns() const
{
    LineColumnSet set;
    set.qtyCaption = QStringLiteral("订单数量");
    set.discountBesidePrice = true;
    return purchaseLineColumns(set);
}

TF_Cgd::LineColumnSet TF_Cgd::pendingLineSet()
{
    LineColumnSet set;
    set.pending = true;
    set.qtyCaption = QStringLiteral("订单数量");
    set.discountBesidePrice = true;
    set.unitAfterColour = true;
    return set;
}

std::vector<GridColumn> TF_Cgd::pendingLineColumns() const
{
    return purchaseLineColumns(pendingLineSet());
}

// An approved order's lines: the pending lines' columns, read-only, with the
// received and remaining quantities after the ordered one.
std::vector<GridColumn> TF_Cgd::ledgerColumns() const
{
    LineColumnSet set = pendingLineSet();
    set.received = true;
    set.editable = false;
    return purchaseLineColumns(set);
}

std::vector<GridColumn> TF_Cgd::pendingColumns() const
{
    std::vector<GridColumn> c = pendingHeadColumns();
    for (GridColumn col : { GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
             GridColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 150) })
        c.push_back(col);
    return c;
}

std::vector<GridColumn> TF_Cgd::docViewColumns() const
{
    std::vector<GridColumn> c = pendingColumns();
    // 单据号 … 实付金额, then the approval, the source number, operator, handler, void flag, remark.
    const GridColumn op = c[6], handler = c[7], source = c[8], note = c[9];
    c.resize(6);
    for (GridColumn col : { GridColumn(QStringLiteral("j_checker"), QStringLiteral("审核人"), 70),
             GridColumn(QStringLiteral("j_chkrq"), QStringLiteral("审核日期"), 90), source, op, handler,
             GridColumn(QStringLiteral("j_qk"), QStringLiteral("作废"), 45).formatted(OrderQueryTab::voidFormat()),
             note })
        c.push_back(col);
    return c;
}

std::vector<GridColumn> TF_Cgd::summaryColumns() const
{
    // Orders have no summary view.
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90) };
}

std::vector<GridColumn> TF_Cgd::detailColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool tax = taxColumnsVisible();
    const bool disc = discountColumnsVisible() && cost;
    const CellFormat a = amountFormat(), q = qtyFormat(), aSum = amountSumFormat(), qSum = qtySumFormat();
    return { GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost),
        GridColumn(QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 55).allow(disc),
        GridColumn(QStringLiteral("jh_tax"), QStringLiteral("税率"), 55).allow(tax),
        GridColumn(QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax),
        GridColumn(QStringLiteral("jh_je"), QStringLiteral("金额"), 85).formatted(a).allow(tax).sum(aSum),
        GridColumn(QStringLiteral("jh_taxje"), QStringLiteral("税额"), 75).formatted(a).allow(tax).sum(aSum),
        GridColumn(QStringLiteral("jh_rksl"), QStringLiteral("采购数量"), 70).formatted(q).sum(qSum),
        GridColumn(QStringLiteral("jh_sl"), QStringLiteral("订单数量"), 70).formatted(q).sum(qSum),
        GridColumn(QStringLiteral("dsl"), QStringLiteral("剩余数量"), 70).formatted(q).sum(qSum),
        GridColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).formatted(a).allow(cost).sum(aSum),
        GridColumn(QStringLiteral("j_qk"), QStringLiteral("作废"), 45).formatted(OrderQueryTab::voidFormat()),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("j_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("j_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("jh_bz"), QStringLiteral("备注"), 120) };
}

// ------------------------------------------------------- dialogs and print

PickerTarget TF_Cgd::currentPickerTarget() const
{
    return pickerTarget(session_.dlg.djContext == kind().pendingContext());
}

LineEditorTarget TF_Cgd::currentEditorTarget() const
{
    const LineEditMode mode = lineEditMode(kind().context, session_.dlg.openMode);
    const bool pending = mode == LineEditMode::PendingModi
        || (mode == LineEditMode::StageAdd && session_.dlg.djContext == kind().pendingContext());
    const PickerTarget p = pickerTarget(pending);
    qint64 row = 0;
    if (mode == LineEditMode::Draft)
        row = gridLines->currentValue(QStringLiteral("id")).toLongLong();
    else if (mode == LineEditMode::PendingModi)
        row = cxGrid3View->currentValue(QStringLiteral("id")).toLongLong();
    else if (mode == LineEditMode::StageModi && picker_)
        row = picker_->cxGrid1View->currentValue(QStringLiteral("id")).toLongLong();
    return { mode, session_.dlg.seleSn, row, p.djh, p.date, p.warehouse, p.party, p.docId };
}

DocPickerDialog* TF_Cgd::picker()
{
    // Made afresh for each use (a sort of its lists is not carried over);
    // the one of the use before is freed.
    delete picker_;
    picker_ = new TF_Cgd_Add(session_, this, prompt_);
    return picker_;
}

bool TF_Cgd::openLineEditor(const LineEditorTarget& target)
{
    TF_Cgd_Sele d(session_, target, this, prompt_);
    return runLineEditor(d, target);
}

ReportVariables TF_Cgd::draftVariables() const
{
    return orders::draftPrintVariables(
        session_, purchaseOrderTables(), headerInput(), numberBoxText(tyfje).toDouble(), paidAmount());
}

void TF_Cgd::openDateChange(const QString& number)
{
    TF_Cgd_Modi d(session_, number, this, prompt_);
    // The pending list is put back on the order, under its new number.
    if (d.exec() == QDialog::Accepted)
        session_.dlg.dateChgDjh = d.savedNumber();
}

} // namespace kav
