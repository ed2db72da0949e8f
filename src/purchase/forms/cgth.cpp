#include "purchase/forms/cgth.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_parts.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "docui/party_panel.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgth_sele.h"
#include "purchase/forms/purchase_columns.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = TradeDocForm::returnCaptions(QStringLiteral("采购退货"), QStringLiteral("供货商："),
        DocFrameForm::Captions::approvalNotes(QStringLiteral("退货单")));
    c.pendingPartyLabel = QStringLiteral("供货商名称：");
    // No barcode panel: the lines' menu has no item to show or hide one.
    c.barcodePanelToggle = false;
    // The pending return's lines have no menu.
    c.pendingLinesMenu.clear();
    // The query tab previews from the document table and the detail list.
    c.summaryLinesOpen = false;
    // Entering the pending tab keeps its boxes; a return without lines keeps
    // its line buttons.
    c.pendingEntryClearsBoxes = false;
    c.pendingLineButtonsNeedLines = false;
    // F2 picks on the entry tab and searches on the pending tab only.
    c.f2SearchesQuery = false;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // A receipt handed over at the activation leaves the date box as it is;
    // otherwise the new draft starts today.
    c.activationDatesEntry = false;
    // The query tab's lines panel is sized by the window's height, as the
    // receipt's is.
    c.queryLinesPlaced = true;
    return c;
}

PurchaseDocForm::Options options()
{
    PurchaseDocForm::Options o = PurchaseDocForm::purchaseOptions();
    o.dateLabel = QStringLiteral("退货日期：");
    o.warehouseLabel = QStringLiteral("出货仓库：");
    o.payableLabel = QStringLiteral("应收金额：");
    o.paidLabel = QStringLiteral("实收金额：");
    o.accountLabel = QStringLiteral("同时选择收款账户：");
    o.picker = QStringLiteral("TF_Cgth_Add");
    o.pickerCaption = QStringLiteral("增加商品(采购退货)");
    // The supplier list of the pending tab (the query tab has no supplier box).
    o.partyListOnTabs = true;
    o.partyListAllSearches = true;
    o.partyListTypingUnticks = true;
    o.partyListPlain = true;
    o.pendingPickerTakesParty = true;
    // Entering the date puts the account panel away, as the other header boxes do.
    o.dateHidesAccount = true;
    // The remark presets' button shows once the remark is entered.
    o.remarkButtonOnceNoteEntered = true;
    o.amountBoxesFormatted = true;
    return o;
}

} // namespace

TF_Cgth::TF_Cgth(Session& session, QWidget* parent, Prompt* prompt)
    : PurchaseDocForm(session, purchaseReturnKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    // "整单退货" sits beside the add button.
    btnZdth = new QPushButton(QStringLiteral("整单退货"), btnAddOld->parentWidget());
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnAddOld) + 1, btnZdth);
    connect(btnZdth, &QPushButton::clicked, this, &TF_Cgth::btnZdthClick);
    for (QWidget* w :
        { static_cast<QWidget*>(btnAddNew), static_cast<QWidget*>(btnImportCl), static_cast<QWidget*>(btnImportExport),
            static_cast<QWidget*>(RzPanel_Tm), static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(btn_UnChkAll) })
        w->hide();
    buildSupplierPanel();
    refuseSearchChars(tfpno);
    setupGrids();
}

TF_Cgth::~TF_Cgth() = default;

void TF_Cgth::buildEntryBottom(QGridLayout* g)
{
    PurchaseDocForm::buildEntryBottom(g);
    // The rest always goes to the supplier's payables: no settlement choice.
    comJsfs->hide();
    g->addWidget(new QLabel(QStringLiteral("余款记入应付帐款"), cxTab1), 0, 4);
    tfpno = new QLineEdit(cxTab1);
    holdColumn(tfpno, invoiceNumberColumn(kind()), 32);
    tfpje = amountBox(cxTab1);
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
}

void TF_Cgth::fillKindLists()
{
    PurchaseDocForm::fillKindLists();
    showAmountFormat(tfpje);
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
}

void TF_Cgth::resetEntryHeader()
{
    PurchaseDocForm::resetEntryHeader();
    // The return has no source number.
    LSN2->hide();
    tsn2->hide();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    zdthDjh_.clear();
    zdthId_ = 0;
    setPartyEditable(true);
}

void TF_Cgth::setPartyEditable(bool on)
{
    tghs->setEnabled(on);
    btnSeleGhs->setVisible(on);
}

DocHeaderInput TF_Cgth::headerInput() const
{
    DocHeaderInput in = PurchaseDocForm::headerInput();
    in.sourceNo.clear();
    in.extra.insert(cgjh_keys::invoiceNo, tfpno->text());
    in.extra.insert(cgjh_keys::invoiceAmount, numberBoxValue(tfpje));
    in.extra.insert(cgth_keys::zdth, zdthDjh_);
    in.extra.insert(return_keys::sourceId, zdthId_);
    return in;
}

ReportVariables TF_Cgth::draftVariables() const
{
    return cgth::draftPrintVariables(session_, headerInput(), numberBoxText(tyfje).toDouble(), paidAmount());
}

void TF_Cgth::applyKindRights()
{
    PurchaseDocForm::applyKindRights();
    btnAddNew->hide();
    btnImportCl->hide();
    btnImportExport->hide();
    btnZdth->setEnabled(btnAddOld->isEnabled());
}

void TF_Cgth::activateEntry()
{
    // The receipt window handed a receipt over: the return is built from it
    // instead of a new draft. A receipt that cannot be returned whole (gone,
    // or returned already) leaves a new draft rather than the tab as it was:
    // the tab would show the lines of its old draft under the return's new
    // number, and saving it would write a header without them. The shared
    // slot is emptied, but the window keeps the receipt it copied
    // (sourceReceipt) for the save: with the slot as the
    // only record, the receipt would never be marked returned and could be
    // returned whole a second time, its goods and money going back twice.
    const QString receipt = session_.dlg.zdthRequested;
    if (receipt.isEmpty() || !buildWholeReturn(receipt, true))
        initTab();
    session_.dlg.zdthRequested.clear();
    activateSkip_ = QStringLiteral("0");
}

double TF_Cgth::payableAmount() const
{
    // Every line counts (a copied receipt's rounding line too).
    return cgth::payable(session_, djh());
}

void TF_Cgth::updateBottomJe()
{
    PurchaseDocForm::updateBottomJe();
    setPartyEditable(gridLines->rowCount() == 0);
}

// The supplier is the one refusal of "添加商品(F2)", asked before anything else.
bool TF_Cgth::beforeWarehouseCheck()
{
    if (tghs->text().trimmed().isEmpty()) {
        prompt_->warn(QStringLiteral("请选择供货商！"));
        return false;
    }
    return true;
}

// ------------------------------------------------------ whole-receipt return

void TF_Cgth::btnZdthClick()
{
    if (!btnZdth->isEnabled())
        return;
    QString refusal;
    if (gridLines->rowCount() > 0)
        refusal = QStringLiteral("请先保存本次的退货单据！");
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择供货商！");
    else if (comCk->count() == 0)
        refusal = QStringLiteral("请选择仓库！");
    else if (comUser->count() == 0)
        refusal = QStringLiteral("请选择经办人！");
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        return;
    }
    // The query window empties the whole-return slot as it opens.
    zdthDjh_.clear();
    const QString receipt = chooseReturnSource(
        QStringLiteral("TF_Jthcx"), QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
    if (!receipt.isEmpty())
        buildWholeReturn(receipt, false);
}

bool TF_Cgth::buildWholeReturn(const QString& receipt, bool serials)
{
    const WholeReturn whole = cgth::wholeReturn(session_);
    const QString refusal = whole.refusal(receipt);
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        return false;
    }
    const std::optional<WholeReturnHeader> r = whole.header(receipt);
    if (!r)
        return false;
    cxPage->setCurrentIndex(0);
    // The number is of today whatever the date box shows.
    jsn->setText(cgth::copyReceipt(session_, receipt, docframe::today(), serials));
    zdthDjh_ = receipt;
    zdthId_ = r->id;
    RzPanelGhs->hide();
    tghs->setText(r->partyName);
    session_.dlg.curGhsSn = r->party;
    takeReturnSourceHeader(*r);
    // A receipt handed over at the activation keeps the date box and the
    // invoice boxes as they are; one chosen here dates the return today and
    // takes the receipt's invoice.
    if (!serials) {
        dateGuard_ = true;
        dateCg->setDate(QDate::currentDate());
        dateGuard_ = false;
        lastDjDate_ = docDate();
        tfpno->setText(r->invoiceNo);
        tfpje->setText(numberText(r->invoiceAmount));
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    }
    openGridViewData(djh());
    // The amount due back follows the copied lines, the receipt's discount
    // line included, not the receipt's stored due amount: that amount leaves
    // the discount out, so the supplier would owe back a discount never given.
    updateBottomJe();
    tsfje->setText(QString::number(r->paid, 'f', session_.settings.totalDecimals()));
    return true;
}

// ------------------------------------------------------------------ grids

PurchaseColumnRules TF_Cgth::columnRules() const
{
    PurchaseColumnRules r;
    r.amount = amountFormat();
    r.qty = qtyFormat();
    r.amountSum = amountSumFormat();
    r.qtySum = qtySumFormat();
    r.cost = session_.settings.canSeeCbj;
    r.tax = taxColumnsVisible();
    r.discount = discountColumnsVisible() && r.cost;
    // The return's grids show the colour whatever the colour setting says.
    r.colour = true;
    r.sourceCaption = QStringLiteral("原始单号");
    r.sourceInDetail = session_.settings.cs_ysdh();
    return r;
}

std::vector<GridColumn> TF_Cgth::lineColumns(bool pending) const
{
    const PurchaseColumnRules r = columnRules();
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    auto summed = [&](const char* field, const char* caption, int width, bool allowed, bool qty) {
        GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), width);
        c.formatted(qty ? r.qty : r.amount).allow(allowed).sum().footerFormat
            = qty ? qtySumFormat() : amountSumFormat();
        return c;
    };
    std::vector<GridColumn> c;
    if (pending)
        c.push_back(GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120));
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    // The pending return's lines name the model (规格型号) before the unit.
    const GridColumn unit(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        model(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    c.push_back(pending ? model : unit);
    c.push_back(pending ? unit : model);
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour));
    c.push_back(GridColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).formatted(r.amount).allow(r.cost));
    c.push_back(GridColumn(QStringLiteral("th_dzl"), QStringLiteral("打折率"), 60).formatted(four).allow(r.discount));
    c.push_back(summed("th_sl", "数量", 70, true, true));
    c.push_back(summed("th_je", "金额", 85, r.tax, false));
    c.push_back(GridColumn(QStringLiteral("th_tax"), QStringLiteral("税率"), 55).formatted(four).allow(r.tax));
    c.push_back(
        GridColumn(QStringLiteral("th_taxdj"), QStringLiteral("含税单价"), 80).formatted(r.amount).allow(r.tax));
    c.push_back(summed("th_taxje", "税额", 75, r.tax, false));
    c.push_back(summed("th_zje", "总金额", 90, r.cost, false));
    if (!pending)
        c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    else
        c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("th_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Cgth::entryColumns() const
{
    return lineColumns(false);
}

std::vector<GridColumn> TF_Cgth::pendingLineColumns() const
{
    return lineColumns(true);
}

std::vector<GridColumn> TF_Cgth::pendingColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("th_yfje", "应收金额"),
        moneyColumn("th_sfje", "实收金额"), GridColumn(QStringLiteral("th_kmmc"), QStringLiteral("结算方式"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Cgth::docViewColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("yfje", "应付金额"),
        moneyColumn("sfje", "实付金额"), moneyColumn("wfje", "欠款金额"), moneyColumn("yhje", "优惠金额"),
        moneyColumn("hkje", "付款金额").allow(false),
        GridColumn(QStringLiteral("th_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("th_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Cgth::ledgerColumns() const
{
    return purchaseLedgerColumns(columnRules());
}

std::vector<GridColumn> TF_Cgth::summaryColumns() const
{
    return purchaseSummaryColumns(columnRules());
}

std::vector<GridColumn> TF_Cgth::detailColumns() const
{
    return purchaseDetailColumns(columnRules());
}

// ------------------------------------------------------- dialogs and print

void TF_Cgth::configurePicker(DocPickerDialog* picker)
{
    // No new goods button and no default quantity here.
    picker->setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
        QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"), DocPickerDialog::StepLabel::Hide,
        DocPickerDialog::StepLabel::Hide);
    picker->btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));
    picker->setKindColumns([this](DocPickerDialog& p) {
        const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
        const CellFormat qty = cellFormat(setSlColFormat(session_.settings.numberFormat()));
        const std::vector<GridColumn> goods {
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(QStringLiteral("合计数量")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 80)
                .formatted(amount)
                .allow(session_.settings.canSeeCbj),
            GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).formatted(qty),
        };
        p.gridGoods->setColumns(goods);
        p.gridClass->setColumns(goods);
        // The colour columns show whatever cs_cs026 says.
        p.cxGrid1View->setColumnAllowed(QStringLiteral("color_name"), true);
    });
    // Enter in a goods list adds nothing; after "确定" the focus stays where it was.
    picker->enterAddsFromList = false;
    picker->confirmFocusesHandler = false;
}

bool TF_Cgth::openLineEditor(const LineEditorTarget& target)
{
    TF_Cgth_Sele d(session_, target, this, prompt_);
    return d.exec() == QDialog::Accepted;
}

} // namespace kav
