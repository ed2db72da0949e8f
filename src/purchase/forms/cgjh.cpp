/*
 * Runs the purchase receipt window: it adds freight, packing and invoice boxes to the shared
 * purchase form, offers the import of orders, and passes a listed receipt on for a whole return or
 * requisition. The constructor builds the frame first; the overridden hooks then extend what the
 * base class made. Entered values leave through headerInput as extra keys. Requests to the main
 * window travel in strings of session_.dlg, which handOver fills just before closing and
 * btnImportDDClick empties. Settings and rights decide which boxes, buttons and columns can be
 * used.
 */
#include "purchase/forms/cgjh.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "purchase/cgjh.h"
#include "purchase/forms/purchase_columns.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

namespace {

// A free function, like options() below, because the result is an argument of the base
// constructor: no member of the window exists yet, so nothing here may depend on one.
DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("采购进货"), QStringLiteral("采购进货"),
        QStringLiteral("待审核采购单"), QStringLiteral("采购进货查询"));
    c.partyLabel = QStringLiteral("供货商：");
    c.pendingNotes = DocFrameForm::Captions::approvalNotes(QStringLiteral("采购单"));
    c.importCaption = QStringLiteral("从Excel导入采购进货单(&E)");
    c.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
    c.importForm = QStringLiteral("TF_Cgjh_Import");
    c.pendingPartyLabel = QStringLiteral("供货商名称：");
    c.pendingLinesMenu
        = { QStringLiteral("增加商品(&X)"), QStringLiteral("修改商品(&Y)"), QStringLiteral("删除商品 (&Z)") };
    // A receipt without lines keeps its line buttons.
    c.pendingLineButtonsNeedLines = false;
    // F2 picks on the entry tab and searches on the pending tab only.
    c.f2SearchesQuery = false;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    c.orderImportShowsButtons = true;
    // F9 adds new goods on any tab.
    c.f9NewGoodsOnEveryTab = true;
    // The window sees F2 before the lines do: the picker opens on a price or
    // quantity cell too; a double click on any cell of a line opens its line
    // editor.
    c.linesKeysToWindow = true;
    c.lineDoubleClickOnEditable = true;
    // The query tab's lines panel is sized by the window's height, as the
    // pending tab's is.
    c.queryLinesPlaced = true;
    return c;
}

PurchaseDocForm::Options options()
{
    // Starts from the options shared by the purchase windows; a field not assigned below keeps the
    // value set there.
    PurchaseDocForm::Options o = PurchaseDocForm::purchaseOptions();
    o.dateLabel = QStringLiteral("收货日期：");
    o.partyAdd = QStringLiteral("添加(F8)");
    o.partySort = true;
    o.picker = QStringLiteral("TF_Cgjh_Add");
    o.pickerCaption = QStringLiteral("增加商品(采购进货)");
    // The supplier list of the pending and query tabs.
    o.partyListOnTabs = true;
    o.partyListAllSearches = true;
    o.partyListTypingUnticks = true;
    o.partyListPlain = true;
    o.partyListQueryKeepsView = true;
    o.partyListHiddenOnPendingEntry = true;
    o.partyListHiddenOnQuerySearch = true;
    // The handler button shows with the settlement combo's focus too.
    o.handlerButtonWithSettlement = true;
    // The remark presets' button shows once the remark is entered.
    o.remarkButtonOnceNoteEntered = true;
    o.amountBoxesFormatted = true;
    return o;
}

} // namespace

// buildFrame is called here and not left to the base constructor, since virtual calls made there
// would not reach this class's overrides. The order below matters: the buttons need cxTab3,
// queryButtons and btnAddOld from the frame, and refuseSearchChars needs the tfpno that
// buildEntryBottom creates.
TF_Cgjh::TF_Cgjh(Session& session, QWidget* parent, Prompt* prompt)
    : PurchaseDocForm(session, purchaseReceiptKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgjh"));
    buildFrame();
    // The query tab's whole-document actions.
    btn_Zdth = new QPushButton(QStringLiteral("整单退货"), cxTab3);
    btn_Zdly = new QPushButton(QStringLiteral("整单领用"), cxTab3);
    queryButtons->addWidget(btn_Zdth);
    queryButtons->addWidget(btn_Zdly);
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Cgjh::btn_ZdthClick);
    connect(btn_Zdly, &QPushButton::clicked, this, &TF_Cgjh::btn_ZdlyClick);
    // "导入订单" beside the other entry buttons, while purchase orders are on.
    btnImportDD = new QPushButton(QStringLiteral("导入订单"), btnAddOld->parentWidget());
    // The button goes directly after btnImportExport: with that at index 3 it is inserted at 4. If
    // btnImportExport is not in this layout, indexOf gives -1 and the button comes first.
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnImportExport) + 1, btnImportDD);
    connect(btnImportDD, &QPushButton::clicked, this, &TF_Cgjh::btnImportDDClick);

    buildSupplierPanel();
    refuseSearchChars(tfpno);
    setupGrids();
}

TF_Cgjh::~TF_Cgjh() = default;

// The source number pair sits in the header's first row here, while TF_Cgd puts the same two
// widgets below the lines.
void TF_Cgjh::buildEntryHeader(QGridLayout* g)
{
    PurchaseDocForm::buildEntryHeader(g);
    g->addWidget(LSN2, 0, 6);
    g->addWidget(tsn2, 0, 7);
}

// All the boxes are created whatever the settings say; fillKindLists only shows or hides them. The
// other methods can therefore use them without a null check.
void TF_Cgjh::buildEntryBottom(QGridLayout* g)
{
    PurchaseDocForm::buildEntryBottom(g);
    tfpno = new QLineEdit(cxTab1);
    holdColumn(tfpno, invoiceNumberColumn(kind()), 32);
    tfpje = amountBox(cxTab1);
    tyf = amountBox(cxTab1);
    tbzf = amountBox(cxTab1);
    chkYf = new QCheckBox(QStringLiteral("我方付费"), cxTab1);
    // The check box is in no layout, so without hide() it would appear at the top left corner of
    // the tab page together with its parent.
    chkYf->hide();
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
    lyf = new QLabel(QStringLiteral("运         费："), cxTab1);
    g->addWidget(lyf, 2, 0);
    g->addWidget(tyf, 2, 1);
    lbzf = new QLabel(QStringLiteral("包装费："), cxTab1);
    g->addWidget(lbzf, 2, 2);
    g->addWidget(tbzf, 2, 3);
}

// Must not run before the constructor has made btnImportDD, which happens after buildFrame. The
// base version comes first, then the formats and the visibility of this window's own boxes.
void TF_Cgjh::fillKindLists()
{
    PurchaseDocForm::fillKindLists();
    showAmountFormat(tfpje);
    showPlainAmountFormat(tyf);
    showPlainAmountFormat(tbzf);
    const bool fees = session_.settings.cs_kddy();
    // The casts give the braced list a single element type; a range-for cannot deduce one from a
    // mix of QLineEdit and QLabel pointers.
    for (QWidget* w : { static_cast<QWidget*>(tyf), static_cast<QWidget*>(tbzf), static_cast<QWidget*>(lyf),
             static_cast<QWidget*>(lbzf) })
        w->setVisible(fees);
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
    chkYf->setChecked(true);
    // The same setting admits the order number column to the ledger and detail lists in
    // columnRules.
    btnImportDD->setVisible(session_.settings.cs_cs007());
}

void TF_Cgjh::resetEntryHeader()
{
    PurchaseDocForm::resetEntryHeader();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    tyf->setText(QStringLiteral("0"));
    tbzf->setText(QStringLiteral("0"));
}

// Hidden boxes are read as well: with fees switched off, tyf and tbzf still deliver what they
// hold, which is "0" after resetEntryHeader. The invoice number is passed as typed text, the three
// amounts through numberBoxValue.
DocHeaderInput TF_Cgjh::headerInput() const
{
    DocHeaderInput in = PurchaseDocForm::headerInput();
    in.extra.insert(cgjh_keys::invoiceNo, tfpno->text());
    in.extra.insert(cgjh_keys::invoiceAmount, numberBoxValue(tfpje));
    in.extra.insert(cgjh_keys::freight, numberBoxValue(tyf));
    in.extra.insert(cgjh_keys::packing, numberBoxValue(tbzf));
    return in;
}

// Needs the three buttons that the constructor makes after buildFrame. Adding new goods takes both
// rights, 17 and 1, and hides the button otherwise. The whole-document buttons are only disabled,
// and one right of three is enough: a user with just 5 of "cggl" can use btn_Zdth.
void TF_Cgjh::applyKindRights()
{
    PurchaseDocForm::applyKindRights();
    btnAddNew->setVisible(
        hasRight(session_, QStringLiteral("cggl"), 17) && hasRight(session_, QStringLiteral("cggl"), 1));
    btn_Zdth->setEnabled(hasRight(session_, QStringLiteral("cggl"), 4) || hasRight(session_, QStringLiteral("cggl"), 5)
        || hasRight(session_, QStringLiteral("cggl"), 6));
    btn_Zdly->setEnabled(hasRight(session_, QStringLiteral("xsgl"), 10)
        || hasRight(session_, QStringLiteral("xsgl"), 11) || hasRight(session_, QStringLiteral("xsgl"), 12));
    // Copies the state btnAddOld has at this moment, so it has to follow the base call and is not
    // updated if btnAddOld changes later.
    btnImportDD->setEnabled(btnAddOld->isEnabled());
}

// -------------------------------------------------------------- query tab

void TF_Cgjh::btn_ZdthClick()
{
    handOver(session_.dlg.zdthRequested, QStringLiteral("整单退货只能在单据表进行！"));
}

void TF_Cgjh::btn_ZdlyClick()
{
    handOver(session_.dlg.zdlyRequested, QStringLiteral("整单领用只能在单据表进行！"));
}

void TF_Cgjh::btnImportDDClick()
{
    // Covers calls that do not come from a mouse click. isVisible() is also false while a parent
    // widget is hidden, so the import cannot start from behind another tab.
    if (!btnImportDD->isVisible() || !btnImportDD->isEnabled())
        return;
    // The dialog hands the lines and the order's header over through
    // takeOrderHeader, which also recomputes the amounts.
    session_.dlg.zdlyRequested.clear();
    // When the form cannot be opened, the user is told and the lines are not reloaded.
    if (!openShared(QStringLiteral("TF_Cgjh_ImportDD"))) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    // Both strings are emptied because the main window reads them as requests once this window
    // closes; a value left over from the import would open a return or requisition.
    session_.dlg.zdlyRequested.clear();
    session_.dlg.zdthRequested.clear();
    openGridViewData(djh());
}

// With `whole` false, the invoice, freight and packing already typed stay as they are. The reset
// comes before the base call because that call recomputes the amounts and should find the boxes at
// zero.
void TF_Cgjh::takeOrderHeader(const QString& number, const OrderImport::OrderHeader& order, bool whole)
{
    if (whole) {
        // A whole order starts the receipt's own amounts afresh.
        tfpno->clear();
        tfpje->setText(QStringLiteral("0"));
        tyf->setText(QStringLiteral("0"));
        tbzf->setText(QStringLiteral("0"));
    }
    PurchaseDocForm::takeOrderHeader(number, order, whole);
}

// `slot` refers to the session string that names the wanted window. It is written only after every
// check has passed: if the user declines in confirmClose, it keeps its old value and a later
// ordinary close requests nothing new. An empty list ends the call without a message.
void TF_Cgjh::handOver(QString& slot, const QString& onlyDocView)
{
    // The main window opens the return or requisition window once this one has closed.
    if (view() != View::Documents) {
        prompt_->warn(onlyDocView);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    const QString receipt = cxGrid31View->currentText(QStringLiteral("gl_djh"));
    // The window closes as it always does: an unsaved draft is asked about first.
    if (!confirmClose())
        return;
    slot = receipt;
    done(QDialog::Accepted);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Cgjh::entryColumns() const
{
    LineColumnSet set;
    set.serials = set.orderNo = true;
    return purchaseLineColumns(set);
}

std::vector<GridColumn> TF_Cgjh::pendingLineColumns() const
{
    // Starts from the entry tab's choice of columns, with serial numbers and order number, and
    // adds the pending variant.
    LineColumnSet set;
    set.pending = set.serials = set.orderNo = true;
    std::vector<GridColumn> c = purchaseLineColumns(set);
    // The pending receipt's lines name the unit after the model (规格型号) and colour.
    const auto unit
        = std::find_if(c.begin(), c.end(), [](const GridColumn& g) { return g.field == QLatin1String("dw_name"); });
    const auto colour
        = std::find_if(c.begin(), c.end(), [](const GridColumn& g) { return g.field == QLatin1String("color_name"); });
    // Rotating by one moves the unit behind the colour and keeps the rest in order: dw_name,
    // gg_name, color_name becomes gg_name, color_name, dw_name. If either column is missing, or
    // the unit already follows the colour, nothing moves; the range would be invalid in the latter
    // case.
    if (unit != c.end() && colour != c.end() && unit < colour)
        std::rotate(unit, unit + 1, colour + 1);
    return c;
}

// Freight and packing need two conditions, the fee setting and the right to see cost prices; with
// only one of them, both columns are withheld.
std::vector<GridColumn> TF_Cgjh::pendingColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    std::vector<GridColumn> c = pendingHeadColumns();
    for (GridColumn col : { moneyColumn("wfje", "欠款金额"), moneyColumn("j_yhje", "优惠金额"),
             GridColumn(QStringLiteral("j_kmmc"), QStringLiteral("结算方式"), 80),
             GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
             moneyColumn("j_yf", "运费").allow(session_.settings.cs_kddy() && cost),
             moneyColumn("j_bzf", "包装费").allow(session_.settings.cs_kddy() && cost),
             GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 150) })
        c.push_back(col);
    return c;
}

// The list is written out in full, whereas TF_Cgd derives its own from pendingColumns, so a column
// added there does not appear here. Keep the field name gl_djh: handOver reads the receipt number
// from the document list by it.
std::vector<GridColumn> TF_Cgjh::docViewColumns() const
{
    const bool cost = session_.settings.canSeeCbj, fees = session_.settings.cs_kddy() && cost;
    // Like every amount of the list, the paid-later amount needs the cost-price right
    // and is summed in the footer.
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("j_yfje", "应付金额"),
        moneyColumn("j_sfje", "实付金额"), moneyColumn("wfje", "欠款金额"), moneyColumn("j_hkje", "付款金额"),
        moneyColumn("j_yhje", "优惠金额"), GridColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70),
        moneyColumn("j_yf", "运费").allow(fees), moneyColumn("j_bzf", "包装费").allow(fees),
        GridColumn(QStringLiteral("ht_sn"), QStringLiteral("合同编号"), 90),
        GridColumn(QStringLiteral("j_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("j_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
        GridColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 150) };
}

// One set of rules serves the ledger, summary and detail lists, so a right or setting changed here
// affects all three. The values are read anew on each call; columns built earlier keep the old
// ones.
PurchaseColumnRules TF_Cgjh::columnRules() const
{
    PurchaseColumnRules r;
    r.amount = amountFormat();
    r.qty = qtyFormat();
    r.amountSum = amountSumFormat();
    r.qtySum = qtySumFormat();
    r.cost = session_.settings.canSeeCbj;
    r.tax = taxColumnsVisible();
    r.discount = discountColumnsVisible();
    r.colour = colourVisible();
    r.sourceCaption = QStringLiteral("订单编号");
    r.sourceInLedger = r.sourceInDetail = session_.settings.cs_cs007();
    return r;
}

std::vector<GridColumn> TF_Cgjh::ledgerColumns() const
{
    return purchaseLedgerColumns(columnRules());
}

std::vector<GridColumn> TF_Cgjh::summaryColumns() const
{
    return purchaseSummaryColumns(columnRules());
}

std::vector<GridColumn> TF_Cgjh::detailColumns() const
{
    return purchaseDetailColumns(columnRules());
}

// ------------------------------------------------------- dialogs and print

bool TF_Cgjh::openLineEditor(const LineEditorTarget& target)
{
    // The shared editor is used directly, without a subclass like TF_Cgd_Sele, so the object name
    // is set here. The dialog lives only for this call.
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(采购进货)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Cgjh_Sele"));
    return runLineEditor(d, target);
}

QString TF_Cgjh::kitRemark(const QString& productName, const QString& kits) const
{
    // The cgjh:: qualifier is required: a bare kitRemark would find this member first and call
    // itself without end.
    return cgjh::kitRemark(productName, kits);
}

} // namespace kav
