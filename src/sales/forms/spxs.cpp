#include "sales/forms/spxs.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/frame_menus.h"
#include "posting/documents/doc_service.h"
#include "sales/spxs.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kav {

namespace {

// The box layout, `layout` or one nested in it, that holds `w` itself.
QBoxLayout* boxHolding(QLayout* layout, QWidget* w)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return qobject_cast<QBoxLayout*>(layout);
        if (QBoxLayout* inner = boxHolding(item->layout(), w))
            return inner;
    }
    return nullptr;
}

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("商品销售"), QStringLiteral("商品销售"),
        QStringLiteral("待审核销售单"), QStringLiteral("商品销售查询"));
    c.pickerNeedsWarehouse = true;
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.partyLabel = QStringLiteral("客户名称：");
    c.pendingNotes = { QStringLiteral("说明："), QStringLiteral("“待审核”的销售单不会使库存减少，"),
        QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"), QStringLiteral("帐务，且不允许修改。") };
    c.importCaption = QStringLiteral("从Excel导入商品销售单(&E)");
    c.exportCaption = QStringLiteral("导出商品销售单到Excel(&X)");
    c.importExportButton = QStringLiteral("导入导出");
    c.entryMenu = frameEntryMenu();
    c.importForm = QStringLiteral("TF_Spxs_Import");
    c.listTitleAll = QStringLiteral("所有客户");
    c.queryBatchPrint = true;
    c.wholeOrderImportShowsButtons = true;
    // Entering the pending tab keeps its boxes; the query previews from the
    // document table and the detail list.
    c.pendingEntryClearsBoxes = false;
    c.summaryLinesOpen = false;
    // F2 picks on the entry tab and searches on the pending tab only.
    c.f2SearchesQuery = false;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // The window sees F2 before the lines do: the picker opens on a price or
    // quantity cell too; a double click on any cell of a line opens its line
    // editor.
    c.linesKeysToWindow = true;
    c.lineDoubleClickOnEditable = true;
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o = SalesDocForm::salesOptions();
    o.dateLabel = QStringLiteral("出货日期：");
    o.warehouseLabel = QStringLiteral("出货仓库：");
    o.payableLabel = QStringLiteral("应收金额：");
    o.paidLabel = QStringLiteral("实收金额：");
    o.accountLabel = QStringLiteral("同时选择收款账户：");
    o.settlementKind = QStringLiteral("xs");
    o.partyAdd = QStringLiteral("添加(F8)");
    o.partySort = true;
    // The customer search and every text box of the tabs take every
    // character typed.
    o.partyKeyRefusesSearchChars = false;
    o.textTakesEveryChar = true;
    o.partyAddForm = QStringLiteral("TF_Khgl_Add");
    o.takeAddedParty = true;
    o.dateHidesAccount = true;
    o.partyListOnTabs = true;
    o.partyListHiddenOnTabChange = true;
    o.remarkButtonOnNoteFocus = true;
    o.handlerButtonWithSettlement = true;
    o.picker = QStringLiteral("TF_Spxs_Add");
    o.pickerCaption = QStringLiteral("增加商品(商品销售)");
    return o;
}

} // namespace

TF_Spxs::TF_Spxs(Session& session, QWidget* parent, Prompt* prompt)
    : SalesDocForm(session, salesBillKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spxs"));
    buildFrame();
    showDateFormat();
    tssje = tsfje;
    btnAddOld->setText(QStringLiteral("商品添加(F2)"));
    btnAddNew->setText(QStringLiteral("新商品添加"));
    btnImportCl->setText(QStringLiteral("材料套料销售"));
    btn_Date->setText(QStringLiteral("修改"));
    auto* entryButtons = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout());
    btnZpAdd = new QPushButton(QStringLiteral("添加赠品"), btnAddOld->parentWidget());
    btnCgdImport = new QPushButton(QStringLiteral("导入订单"), btnAddOld->parentWidget());
    if (entryButtons) {
        entryButtons->insertWidget(entryButtons->indexOf(btnAddOld) + 1, btnZpAdd);
        entryButtons->insertWidget(entryButtons->indexOf(btnImportExport) + 1, btnCgdImport);
    }
    // Beside "新增商品" in the row over the pending bill's lines, where it
    // adds to that bill (the tab's own layout holds that row, not the button).
    btnZpAdd2 = new QPushButton(QStringLiteral("添加赠品"), btnAdd->parentWidget());
    if (QBoxLayout* row = boxHolding(btnAdd->parentWidget()->layout(), btnAdd))
        row->insertWidget(row->indexOf(btnAdd) + 1, btnZpAdd2);
    btn_Zdth = new QPushButton(QStringLiteral("整单退货"), cxTab3);
    queryButtons->addWidget(btn_Zdth);
    connect(btnZpAdd, &QPushButton::clicked, this, [this] { btnZpAddClick(false); });
    connect(btnZpAdd2, &QPushButton::clicked, this, [this] { btnZpAddClick(true); });
    connect(btnCgdImport, &QPushButton::clicked, this, &TF_Spxs::btnCgdImportClick);
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Spxs::btn_ZdthClick);
    connect(tdzl, &QLineEdit::textEdited, this, &TF_Spxs::tdzlKeyUp);
    buildCustomerPanel();
    // The pending gift button follows 新增商品 (off with no pending document).
    btnAdd->installEventFilter(this);
    setupGrids();
}

TF_Spxs::~TF_Spxs() = default;

bool TF_Spxs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btnAdd && event->type() == QEvent::EnabledChange)
        btnZpAdd2->setEnabled(btnAdd->isEnabled());
    return SalesDocForm::eventFilter(watched, event);
}

void TF_Spxs::buildBottomExtras(QGridLayout* g)
{
    SalesDocForm::buildBottomExtras(g);
    // The bill names its invoice amount.
    g->removeWidget(tfpje);
    lfpje = new QLabel(QStringLiteral("发票金额："), cxTab1);
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(lfpje);
    invoice->addWidget(tfpje, 1);
    g->addLayout(invoice, 1, 7);
    tyf = amountBox(cxTab1);
    tbzf = amountBox(cxTab1);
    chkYf = new QCheckBox(QStringLiteral("我方付费"), cxTab1);
    chkYf->hide();
    lyf = new QLabel(QStringLiteral("运         费："), cxTab1);
    g->addWidget(lyf, 2, 0);
    g->addWidget(tyf, 2, 1);
    lbzf = new QLabel(QStringLiteral("包装 费："), cxTab1);
    g->addWidget(lbzf, 2, 2);
    g->addWidget(tbzf, 2, 3);
    tdzl = new QLineEdit(cxTab1);
    showNumberFormatted(tdzl, QStringLiteral("0.0000;0.0000"), 4);
    tdzl->setMaximumWidth(70);
    auto* disc = new QHBoxLayout;
    disc->addWidget(tdzl);
    disc->addWidget(new QLabel(QStringLiteral("使用整单折扣会忽略商品折扣"), cxTab1));
    g->addWidget(new QLabel(QStringLiteral("整单折扣："), cxTab1), 1, 8);
    g->addLayout(disc, 1, 9);
}

void TF_Spxs::showDateFormat()
{
    // With cs_cs014 on the bill's date box shows the time as well; each
    // activation sets the format anew and puts the time of that moment into it.
    const QDateTime shown = dateCg->dateTime();
    dateCg->setDisplayFormat(
        session_.settings.cs_cs014() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    dateCg->setDateTime(shown);
}

void TF_Spxs::fillKindLists()
{
    SalesDocForm::fillKindLists();
    showDateFormat();
    // The receivable and the received amount show in the amount format of
    // the set's decimals; the edit format sets the received amount's length
    // (decimals + 13) over the 10 characters the box is laid out with.
    showAmountFormat(tyfje, numberBoxLength(kNumberBoxDecimals));
    showAmountFormat(tssje);
    showPlainAmountFormat(tyf);
    showPlainAmountFormat(tbzf);
    const bool fees = session_.settings.cs_kddy();
    for (QWidget* w : { static_cast<QWidget*>(tyf), static_cast<QWidget*>(tbzf), static_cast<QWidget*>(lyf),
             static_cast<QWidget*>(lbzf) })
        w->setVisible(fees);
    lfpje->setVisible(session_.settings.cs_kp());
    chkYf->setChecked(true);
    btnCgdImport->setVisible(session_.settings.cs_cs008());
    const bool external = session_.settings.flag(QStringLiteral("cs_ysdh"));
    LSN2->setVisible(external);
    tsn2->setVisible(external);
}

void TF_Spxs::resetEntryHeader()
{
    SalesDocForm::resetEntryHeader();
    tyf->setText(QStringLiteral("0"));
    tbzf->setText(QStringLiteral("0"));
    tdzl->setText(QStringLiteral("1"));
    const int first = session_.settings.text(QStringLiteral("cs_activatets")) == QLatin1String("1") ? 1 : 0;
    if (comJsfs->count() > first)
        comJsfs->setCurrentIndex(first);
}

DocHeaderInput TF_Spxs::headerInput() const
{
    DocHeaderInput in = SalesDocForm::headerInput();
    in.extra.insert(spxs_keys::freight, numberBoxValue(tyf));
    in.extra.insert(spxs_keys::packing, numberBoxValue(tbzf));
    const QString discount = numberBoxText(tdzl).trimmed();
    in.extra.insert(spxs_keys::discount, discount.isEmpty() ? 1.0 : discount.toDouble());
    in.extra.insert(QStringLiteral("ckName"), comCk->currentText());
    in.extra.insert(spxs_keys::shownDateTime, dateCg->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return in;
}

void TF_Spxs::applyKindRights()
{
    SalesDocForm::applyKindRights();
    const bool entry = btnAddOld->isEnabled();
    btnZpAdd->setEnabled(entry);
    btnCgdImport->setEnabled(entry);
    btnImportCl->setEnabled(entry);
    btnZpAdd2->setEnabled(btnAdd->isEnabled());
    btnAddNew->setVisible(hasRight(session_, QStringLiteral("qtcz"), 1));
    btn_Zdth->setEnabled(hasRight(session_, QStringLiteral("xsgl"), 4) || hasRight(session_, QStringLiteral("xsgl"), 5)
        || hasRight(session_, QStringLiteral("xsgl"), 6));
    // The pending list shows costs and profits.
    btn_Prin->setEnabled(session_.settings.canSeeAllPrice);
    btn_Prin3->setEnabled(session_.settings.canSeeCbj);
}

double TF_Spxs::payableAmount() const
{
    return spxs::receivable(session_, djh());
}

bool TF_Spxs::paidFollowsPayable() const
{
    return spxs::receivedFollows(session_);
}

SalesColumnRules TF_Spxs::columnRules() const
{
    SalesColumnRules r = SalesDocForm::columnRules();
    r.bill = true;
    // The bill's grids show the colour whatever the colour setting says.
    r.colour = true;
    r.orders = session_.settings.cs_cs008();
    r.external = session_.settings.flag(QStringLiteral("cs_ysdh"));
    r.contract = session_.settings.flag(QStringLiteral("cs_ht"));
    r.profits = session_.settings.canSeeAllPrice;
    r.priceEdit = session_.settings.flag(QStringLiteral("cs_xgdj"));
    return r;
}

// ------------------------------------------------------------------ gifts

void TF_Spxs::btnZpAddClick(bool pending)
{
    if (comCk->count() == 0) {
        prompt_->warn(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (pending && cxGrid2View->rowCount() == 0)
        return;
    // Created for this use: its own list of gift goods and the gift editor.
    DocPickerDialog gifts(session_, salesGiftKind(), QStringLiteral("增加商品(商品赠送)"), this, prompt_);
    gifts.setObjectName(QStringLiteral("TF_Spxs_Add2"));
    gifts.openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    // Gift rows are read-only: the gift editor alone changes them. The
    // columns are the kind's, so that each showing lists the sale-price
    // columns the operator of the moment may see, not the frame's cost ones.
    gifts.setKindColumns([this](DocPickerDialog& p) { configureSalesPicker(p, columnRules(), false, false); });
    salesPickerTexts(gifts);
    giftPicker_ = &gifts;
    openPicker(pending);
    giftPicker_ = nullptr;
    updateBottomJe();
}

DocPickerDialog* TF_Spxs::picker()
{
    return giftPicker_ ? giftPicker_ : SalesDocForm::picker();
}

void TF_Spxs::configurePicker(DocPickerDialog* picker)
{
    // The staged prices take changes in place by cs_xgdj of the moment.
    picker->setKindColumns([this](DocPickerDialog& p) {
        configureSalesPicker(p, columnRules(), session_.settings.flag(QStringLiteral("cs_xgdj")));
    });
    salesPickerTexts(*picker);
    // The warehouse box is shown by cs_kc alone and keeps its tick; new goods
    // need no right, and the lists reload after the goods dialog however it closed.
    picker->warehouseBoxByBinding = false;
    picker->newGoodsNeedsRight = false;
    picker->newGoodsReloadsAlways = true;
    picker->chkCk->setText(QStringLiteral("显示当前仓库的商品"));
    picker->chkGhs->setText(QStringLiteral("显示当前客户的商品"));
    picker->warehouseBoxByNegativeStock = true;
}

bool TF_Spxs::openLineEditor(const LineEditorTarget& target)
{
    const bool staging = target.mode == LineEditMode::StageAdd || target.mode == LineEditMode::StageModi;
    const bool gift = staging
        ? giftPicker_ != nullptr
        : session_.db().value(QStringLiteral("select t_zp from qmv_lsxssp where id=?"), { target.rowId })
            == spxs::kGiftMark;
    const DocKind& k = gift ? salesGiftKind() : kind();
    DocLineEditorDialog d(session_, k, target,
        gift ? QStringLiteral("商品信息(商品赠送)") : QStringLiteral("商品信息(商品销售)"), this, prompt_);
    d.setObjectName(gift ? QStringLiteral("TF_Spxs_Sele2") : QStringLiteral("TF_Spxs_Sele"));
    // Sales and gift lines alike choose their serials among those in stock.
    configureSalesEditor(d, columnRules(), !session_.settings.flag(QStringLiteral("cs_xgdj")), SalesSerialPage::Choice);
    // A gift has no price: the goods' data, quantity, remark and serial numbers.
    if (gift)
        d.showQuantityOnly();
    return runLineEditor(d, target);
}

double TF_Spxs::wholeDiscount(bool pending) const
{
    // Gifts are given whole.
    if (giftPicker_)
        return 1.0;
    if (pending)
        return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentValue(QStringLiteral("ls_dzl")).toDouble() : 1.0;
    // The picker stages at the discount typed, as the lines have it.
    const QString discount = numberBoxText(tdzl).trimmed();
    return discount.isEmpty() ? 1.0 : discount.toDouble();
}

// --------------------------------------------------------- entry actions

void TF_Spxs::tdzlKeyUp()
{
    const QString refusal = spxs::applyWholeDiscount(session_, djh(), numberBoxText(tdzl).toDouble());
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        if (refusal == DocumentService::kDraftSaved)
            rereadDraft();
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

void TF_Spxs::btnCgdImportClick()
{
    if (!btnCgdImport->isVisible() || !btnCgdImport->isEnabled())
        return;
    session_.dlg.zdthRequested.clear();
    if (!openShared(QStringLiteral("TF_Spxs_ImportDD"))) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

QString TF_Spxs::kitRemark(const QString& productName, const QString& kits) const
{
    return spxs::kitRemark(productName, kits);
}

void TF_Spxs::btn_ZdthClick()
{
    // The main window opens the sales return once this window has closed.
    if (view() != View::Documents) {
        prompt_->warn(QStringLiteral("整单退货只能在单据表进行！"));
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    const QString bill = cxGrid31View->currentText(QStringLiteral("gl_djh"));
    // The window closes as it always does: an unsaved draft is asked about first.
    if (!confirmClose())
        return;
    session_.dlg.zdthRequested = bill;
    done(QDialog::Accepted);
}

ReportVariables TF_Spxs::draftVariables() const
{
    return spxs::draftPrintVariables(session_, headerInput(), payableAmount(), paidAmount());
}

} // namespace kav
