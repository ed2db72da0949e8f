#include "purchase/forms/cgth.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "posting/forms/document_print.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgth_sele.h"
#include "purchase/forms/purchase_columns.h"
#include "purchase/forms/supplier_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/docframe_picker.h"
#include "widgets/form_registry.h"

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
    DocFrameForm::Captions c;
    c.window = QStringLiteral("采购退货");
    c.entryTab = QStringLiteral("采购退货");
    c.pendingTab = QStringLiteral("待审核退货单");
    c.queryTab = QStringLiteral("退货查询");
    c.partyLabel = QStringLiteral("供货商：");
    c.pendingNotes = { QStringLiteral("说明："), QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"),
        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。") };
    c.callerForm = QStringLiteral("th");
    return c;
}

QLineEdit* amountBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new QDoubleValidator(e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TF_Cgth::TF_Cgth(Session& session, QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, purchaseReturnKind(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    // "整单退货" sits beside the add button.
    btnZdth = new QPushButton(QStringLiteral("整单退货"), btnAddOld->parentWidget());
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnAddOld) + 1, btnZdth);
    connect(btnZdth, &QPushButton::clicked, this, &TF_Cgth::btnZdthClick);
    for (QWidget* w : { static_cast<QWidget*>(btnAddNew), static_cast<QWidget*>(btnImportCl),
             static_cast<QWidget*>(btnImportExport), static_cast<QWidget*>(RzPanel_Tm),
             static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(btn_UnChkAll) })
        w->hide();

    RzPanelGhs = new SupplierPanel(session_, *prompt_, false, cxTab1);
    connect(RzPanelGhs, &SupplierPanel::chosen, this, [this](const QString& code, const QString& name) {
        tghs->setText(name);
        session_.dlg.curGhsSn = code;
    });
    for (QLineEdit* e : { tghs, tnote, tfpno, tchkKey, tGhsName, tKey3, tKhName1 })
        refuseSearchChars(e);
    tghs->installEventFilter(this);
    setupGrids();
}

TF_Cgth::~TF_Cgth() = default;

void TF_Cgth::buildEntryHeader(QGridLayout* g)
{
    auto* partyBox = new QHBoxLayout;
    tghs = new QLineEdit(cxTab1);
    tghs->setMaxLength(32);
    tghs->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleGhs = new QToolButton(cxTab1);
    btnSeleGhs->setText(QStringLiteral("…"));
    partyBox->addWidget(tghs, 1);
    partyBox->addWidget(btnSeleGhs);
    g->addWidget(new QLabel(QStringLiteral("供货商："), cxTab1), 0, 0);
    g->addLayout(partyBox, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("出货仓库："), cxTab1), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("退货日期："), cxTab1), 0, 4);
    g->addWidget(dateCg, 0, 5);
    // The return has no source number.
    g->addWidget(LSN2, 0, 6);
    g->addWidget(tsn2, 0, 7);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    connect(btnSeleGhs, &QToolButton::clicked, this, [this] { showSupplierPanel(QString()); });
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) { showSupplierPanel(t); });
}

void TF_Cgth::buildEntryBottom(QGridLayout* g)
{
    tyfje = amountBox(cxTab1);
    tyfje->setReadOnly(true);
    tyfje->setMaxLength(10);
    tyfje->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    tsfje = amountBox(cxTab1);
    tfpno = new QLineEdit(cxTab1);
    tfpno->setMaxLength(32);
    tfpje = amountBox(cxTab1);
    g->addWidget(new QLabel(QStringLiteral("应收金额："), cxTab1), 0, 0);
    g->addWidget(tyfje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("实收金额："), cxTab1), 0, 2);
    g->addWidget(tsfje, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("余款记入应付帐款"), cxTab1), 0, 4);
    g->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), 0, 5);
    auto* handler = new QHBoxLayout;
    handler->addWidget(comUser, 1);
    handler->addWidget(btnUser);
    g->addLayout(handler, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("备         注："), cxTab1), 1, 0);
    auto* note = new QHBoxLayout;
    note->addWidget(tnote, 1);
    note->addWidget(btnDjbz);
    g->addLayout(note, 1, 1, 1, 4);
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);

    // "同时选择收款账户：" shows while the amount received is entered.
    accountPanel = new QFrame(cxTab1);
    accountPanel->setFrameShape(QFrame::StyledPanel);
    auto* al = new QHBoxLayout(accountPanel);
    al->setContentsMargins(4, 2, 4, 2);
    al->addWidget(new QLabel(QStringLiteral("同时选择收款账户："), accountPanel));
    comYhzh = new QComboBox(accountPanel);
    al->addWidget(comYhzh);
    auto* x = new QToolButton(accountPanel);
    x->setText(QStringLiteral("X"));
    al->addWidget(x);
    g->addWidget(accountPanel, 2, 2, 1, 4);
    accountPanel->hide();
    connect(x, &QToolButton::clicked, accountPanel, &QWidget::hide);
    tsfje->installEventFilter(this);
    for (QWidget* w : { static_cast<QWidget*>(comCk), static_cast<QWidget*>(comUser), static_cast<QWidget*>(tnote),
             static_cast<QWidget*>(dateCg) })
        w->installEventFilter(this);
}

void TF_Cgth::fillKindLists()
{
    fillCombo(comYhzh,
        setComList(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
            QStringLiteral("id")),
        0);
    RzPanelGhs->reload();
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
    RzPanelGhs->hide();
}

void TF_Cgth::resetEntryHeader()
{
    RzPanelGhs->hide();
    LSN2->hide();
    tsn2->hide();
    zdthDjh_.clear();
    tghs->setText(getDefaultGhsName(session_));
    session_.dlg.curGhsSn = getDefaultGhsSn(session_);
    tyfje->setText(QStringLiteral("0"));
    tsfje->setText(QStringLiteral("0"));
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    setPartyEditable(true);
}

void TF_Cgth::setPartyEditable(bool on)
{
    tghs->setEnabled(on);
    btnSeleGhs->setVisible(on);
}

DocHeaderInput TF_Cgth::headerInput() const
{
    DocHeaderInput in = DocFrameForm::headerInput();
    in.party = session_.dlg.curGhsSn;
    in.partyName = tghs->text();
    in.sourceNo.clear();
    in.extra.insert(cgjh_keys::paid, tsfje->text().toDouble());
    in.extra.insert(cgjh_keys::account, comYhzh->currentText());
    in.extra.insert(cgjh_keys::invoiceNo, tfpno->text());
    in.extra.insert(cgjh_keys::invoiceAmount, tfpje->text().toDouble());
    in.extra.insert(cgth_keys::zdth, zdthDjh_);
    return in;
}

void TF_Cgth::applyKindRights()
{
    RzPanelGhs->setEditable(hasRight(session_, QStringLiteral("qtcz"), 2));
    btnAddNew->hide();
    btnImportCl->hide();
    btnImportExport->hide();
    btnZdth->setEnabled(btnAddOld->isEnabled());
    const bool cost = session_.settings.canSeeCbj;
    tyfje->setVisible(cost);
    tsfje->setVisible(cost);
}

void TF_Cgth::FormActivate()
{
    DocFrameForm::FormActivate();
    // The receipt window handed a receipt over: the return is built from it.
    const QString receipt = session_.dlg.zdthRequested;
    session_.dlg.zdthRequested.clear();
    if (!receipt.isEmpty())
        buildWholeReturn(receipt);
}

void TF_Cgth::updateBottomJe()
{
    const int t = session_.settings.totalDecimals();
    const double due = cgth::payable(session_, djh());
    tyfje->setText(QString::number(due, 'f', t));
    if (cgjh::paidFollowsPayable(session_))
        tsfje->setText(QString::number(due, 'f', t));
    DocFrameForm::updateBottomJe();
    setPartyEditable(gridLines->rowCount() == 0);
}

bool TF_Cgth::beforePicker()
{
    if (tghs->text().trimmed().isEmpty()) {
        prompt_->warn(QStringLiteral("请选择供货商！"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------- supplier panel

void TF_Cgth::showSupplierPanel(const QString& filter)
{
    RzPanelGhs->showBelow(tghs, filter);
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
    // The query window chooses the receipt and leaves its number in the slot.
    session_.dlg.zdthRequested.clear();
    session_.dlg.openMode = QStringLiteral("cgth");
    const bool shown = openShared(QStringLiteral("TF_Jthcx"));
    session_.dlg.openMode.clear();
    if (!shown) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    const QString receipt = session_.dlg.zdthRequested;
    session_.dlg.zdthRequested.clear();
    if (!receipt.isEmpty())
        buildWholeReturn(receipt);
}

bool TF_Cgth::buildWholeReturn(const QString& receipt)
{
    const QString refusal = cgth::wholeReturnRefusal(session_, receipt);
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        return false;
    }
    const cgth::ReceiptForReturn r = cgth::readReceipt(session_, receipt);
    if (!r.found)
        return false;
    cxPage->setCurrentIndex(0);
    dateGuard_ = true;
    dateCg->setDate(QDate::currentDate());
    dateGuard_ = false;
    lastDjDate_ = docDate();
    jsn->setText(cgth::copyReceipt(session_, receipt, docDate()));
    zdthDjh_ = receipt;
    RzPanelGhs->hide();
    tghs->setText(r.partyName);
    session_.dlg.curGhsSn = r.party;
    const int ck = comCk->findText(r.warehouseName);
    if (ck >= 0)
        comCk->setCurrentIndex(ck);
    const int u = comUser->findText(r.handlerName);
    if (u >= 0)
        comUser->setCurrentIndex(u);
    tnote->setText(r.note);
    tfpno->setText(r.invoiceNo);
    tfpje->setText(numberText(r.invoiceAmount));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    openGridViewData(djh());
    updateBottomJe();
    tsfje->setText(QString::number(r.paid, 'f', session_.settings.totalDecimals()));
    return true;
}

// ------------------------------------------------------------------ grids

PurchaseColumnRules TF_Cgth::columnRules() const
{
    PurchaseColumnRules r;
    r.amount = amountFormat();
    r.qty = qtyFormat();
    r.cost = session_.settings.canSeeCbj;
    r.tax = taxColumnsVisible();
    r.discount = discountColumnsVisible() && r.cost;
    r.colour = colourVisible();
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
        GridColumn c(QLatin1String(field), QString::fromUtf8(caption), width);
        c.formatted(qty ? r.qty : r.amount).allow(allowed).sum().footerFormat = qty ? qtySumFormat() : amountSumFormat();
        return c;
    };
    std::vector<GridColumn> c;
    if (pending)
        c.push_back(GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120));
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour));
    c.push_back(GridColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).formatted(r.amount).allow(r.cost));
    c.push_back(GridColumn(QStringLiteral("th_dzl"), QStringLiteral("打折率"), 60).formatted(four).allow(r.discount));
    c.push_back(summed("th_sl", "数量", 70, true, true));
    c.push_back(summed("th_je", "金额", 85, r.tax, false));
    c.push_back(GridColumn(QStringLiteral("th_tax"), QStringLiteral("税率"), 55).formatted(four).allow(r.tax));
    c.push_back(GridColumn(QStringLiteral("th_taxdj"), QStringLiteral("含税单价"), 80).formatted(r.amount).allow(r.tax));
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
    const bool cost = session_.settings.canSeeCbj;
    const CellFormat a = amountFormat();
    auto money = [&](const char* f, const char* caption) {
        GridColumn c(QLatin1String(f), QString::fromUtf8(caption), 85);
        c.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
        return c;
    };
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("th_yfje", "应收金额"),
        money("th_sfje", "实收金额"), GridColumn(QStringLiteral("th_kmmc"), QStringLiteral("结算方式"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Cgth::docViewColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    const CellFormat a = amountFormat();
    auto money = [&](const char* f, const char* caption, bool shown) {
        GridColumn c(QLatin1String(f), QString::fromUtf8(caption), 85);
        c.formatted(a).allow(cost && shown).sum().footerFormat = amountSumFormat();
        return c;
    };
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_thrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("yfje", "应付金额", true),
        money("sfje", "实付金额", true), money("wfje", "欠款金额", true), money("yhje", "优惠金额", true),
        money("hkje", "付款金额", false), GridColumn(QStringLiteral("th_checker"), QStringLiteral("审核人"), 70),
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

DocPickerDialog* TF_Cgth::picker()
{
    if (!picker_) {
        picker_ = new DocPickerDialog(session_, kind(), QStringLiteral("增加商品(采购退货)"), this, prompt_);
        picker_->setObjectName(QStringLiteral("TF_Cgth_Add"));
        picker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    }
    return picker_;
}

bool TF_Cgth::openLineEditor(const LineEditorTarget& target)
{
    TF_Cgth_Sele d(session_, target, this, prompt_);
    return d.exec() == QDialog::Accepted;
}

ReportVariables TF_Cgth::draftVariables() const
{
    return cgjh::draftPrintVariables(session_, headerInput(), tyfje->text().toDouble(), tsfje->text().toDouble());
}

void TF_Cgth::bindSaved(Report& report, const QString& number)
{
    bindStoredDocument(
        report, session_, { number, kind().printHeadKind, kind().code, kind().documentTemplate(session_) });
}

void TF_Cgth::openDateChange(const QString& number)
{
    session_.dlg.dateChgMode = QStringLiteral("cgjh");
    session_.dlg.seleSn = number;
    if (!openShared(QStringLiteral("TF_ModiDateJh")))
        prompt_->info(QStringLiteral("此功能尚未提供"));
    session_.dlg.dateChgMode.clear();
    session_.dlg.seleSn.clear();
}

// ------------------------------------------------------------------- keys

bool TF_Cgth::extraKey(QKeyEvent* e)
{
    if (!RzPanelGhs->isVisible())
        return DocFrameForm::extraKey(e);
    switch (e->key()) {
    case Qt::Key_F9:
        RzPanelGhs->modifySupplier();
        return true;
    case Qt::Key_F5:
        RzPanelGhs->choose();
        return true;
    case Qt::Key_F2:
        RzPanelGhs->tkey->setFocus();
        return true;
    default:
        return false;
    }
}

void TF_Cgth::escapeKey()
{
    // Esc closes the supplier panel first, then the window.
    if (RzPanelGhs->isVisible())
        RzPanelGhs->hide();
    else
        reject();
}

bool TF_Cgth::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == tghs && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down
        && RzPanelGhs->isVisible()) {
        RzPanelGhs->gridGhs->view()->setFocus();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == tsfje)
            accountPanel->setVisible(session_.settings.cs_xjyh());
        else if (o == comCk || o == comUser || o == tnote || o == tghs || o == dateCg)
            accountPanel->hide();
    }
    return DocFrameForm::eventFilter(o, e);
}

} // namespace kav
