#include "purchase/forms/purchase_doc_form.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "posting/forms/document_print.h"
#include "purchase/cgjh.h"
#include "purchase/forms/purchase_columns.h"
#include "purchase/forms/supplier_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/docframe_picker.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace kav {

PurchaseDocForm::PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions, const Names& names,
    QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, kind, captions, parent, prompt)
    , names_(names)
{ }

PurchaseDocForm::~PurchaseDocForm() = default;

QLineEdit* PurchaseDocForm::amountBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new QDoubleValidator(e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

void PurchaseDocForm::buildPartyRow(QGridLayout* g, const QString& warehouseCaption, const QString& dateCaption)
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
    g->addWidget(new QLabel(warehouseCaption, cxTab1), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(new QLabel(dateCaption, cxTab1), 0, 4);
    g->addWidget(dateCg, 0, 5);
    g->addWidget(LSN2, 0, 6);
    g->addWidget(tsn2, 0, 7);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    connect(btnSeleGhs, &QToolButton::clicked, this, [this] { showSupplierPanel(QString()); });
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) { showSupplierPanel(t); });
}

void PurchaseDocForm::buildMoneyBoxes()
{
    tyfje = amountBox(cxTab1);
    tyfje->setReadOnly(true);
    tyfje->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    tsfje = amountBox(cxTab1);
    tfpno = new QLineEdit(cxTab1);
    tfpno->setMaxLength(32);
    tfpje = amountBox(cxTab1);
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);

    // The account panel shows while the paid amount is entered.
    accountPanel = new QFrame(cxTab1);
    accountPanel->setFrameShape(QFrame::StyledPanel);
    auto* al = new QHBoxLayout(accountPanel);
    al->setContentsMargins(4, 2, 4, 2);
    al->addWidget(new QLabel(names_.accountCaption, accountPanel));
    comYhzh = new QComboBox(accountPanel);
    al->addWidget(comYhzh);
    auto* x = new QToolButton(accountPanel);
    x->setText(QStringLiteral("X"));
    al->addWidget(x);
    accountPanel->hide();
    connect(x, &QToolButton::clicked, accountPanel, &QWidget::hide);
    tsfje->installEventFilter(this);
    hideAccountPanelOnFocus({ static_cast<QWidget*>(comCk), static_cast<QWidget*>(comUser), static_cast<QWidget*>(tnote),
        static_cast<QWidget*>(tghs), static_cast<QWidget*>(dateCg) });
}

void PurchaseDocForm::hideAccountPanelOnFocus(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets) {
        accountHiders_ << w;
        w->installEventFilter(this);
    }
}

void PurchaseDocForm::finishPurchaseForm()
{
    RzPanelGhs = new SupplierPanel(session_, *prompt_, names_.supplierAdd, cxTab1);
    connect(RzPanelGhs, &SupplierPanel::chosen, this, [this](const QString& code, const QString& name) {
        tghs->setText(name);
        session_.dlg.curGhsSn = code;
    });
    for (QLineEdit* e : { tghs, tnote, tfpno, tsn2, tchkKey, tGhsName, tKey3, tKhName1 })
        refuseSearchChars(e);
    setupGrids();
}

void PurchaseDocForm::fillKindLists()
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

void PurchaseDocForm::resetEntryHeader()
{
    RzPanelGhs->hide();
    tghs->setText(getDefaultGhsName(session_));
    session_.dlg.curGhsSn = getDefaultGhsSn(session_);
    tyfje->setText(QStringLiteral("0"));
    tsfje->setText(QStringLiteral("0"));
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
}

DocHeaderInput PurchaseDocForm::headerInput() const
{
    DocHeaderInput in = DocFrameForm::headerInput();
    in.party = session_.dlg.curGhsSn;
    in.partyName = tghs->text();
    in.extra.insert(cgjh_keys::paid, tsfje->text().toDouble());
    in.extra.insert(cgjh_keys::account, comYhzh->currentText());
    in.extra.insert(cgjh_keys::invoiceNo, tfpno->text());
    in.extra.insert(cgjh_keys::invoiceAmount, tfpje->text().toDouble());
    return in;
}

void PurchaseDocForm::applyKindRights()
{
    RzPanelGhs->setEditable(hasRight(session_, QStringLiteral("qtcz"), 2));
    const bool cost = session_.settings.canSeeCbj;
    tyfje->setVisible(cost);
    tsfje->setVisible(cost);
}

void PurchaseDocForm::showSupplierPanel(const QString& filter)
{
    RzPanelGhs->showBelow(tghs, filter);
}

GridColumn PurchaseDocForm::moneyColumn(const QString& field, const QString& caption, bool shown) const
{
    GridColumn c(field, caption, 85);
    c.formatted(amountFormat()).allow(session_.settings.canSeeCbj && shown).sum().footerFormat = amountSumFormat();
    return c;
}

PurchaseColumnRules PurchaseDocForm::columnRules() const
{
    PurchaseColumnRules r;
    r.amount = amountFormat();
    r.qty = qtyFormat();
    r.cost = session_.settings.canSeeCbj;
    r.tax = taxColumnsVisible();
    r.discount = discountColumnsVisible();
    r.colour = colourVisible();
    return r;
}

std::vector<GridColumn> PurchaseDocForm::ledgerColumns() const
{
    return purchaseLedgerColumns(columnRules());
}

std::vector<GridColumn> PurchaseDocForm::summaryColumns() const
{
    return purchaseSummaryColumns(columnRules());
}

std::vector<GridColumn> PurchaseDocForm::detailColumns() const
{
    return purchaseDetailColumns(columnRules());
}

DocPickerDialog* PurchaseDocForm::picker()
{
    if (!picker_) {
        picker_ = new DocPickerDialog(session_, kind(), names_.pickerCaption, this, prompt_);
        picker_->setObjectName(names_.picker);
        picker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    }
    return picker_;
}

ReportVariables PurchaseDocForm::draftVariables() const
{
    return cgjh::draftPrintVariables(session_, headerInput(), tyfje->text().toDouble(), tsfje->text().toDouble());
}

void PurchaseDocForm::bindSaved(Report& report, const QString& number)
{
    bindStoredDocument(
        report, session_, { number, kind().printHeadKind, kind().code, kind().documentTemplate(session_) });
}

void PurchaseDocForm::openDateChange(const QString& number)
{
    session_.dlg.dateChgMode = QStringLiteral("cgjh");
    session_.dlg.seleSn = number;
    if (!openShared(QStringLiteral("TF_ModiDateJh")))
        prompt_->info(QStringLiteral("此功能尚未提供"));
    session_.dlg.dateChgMode.clear();
    session_.dlg.seleSn.clear();
}

bool PurchaseDocForm::extraKey(QKeyEvent* e)
{
    if (!RzPanelGhs->isVisible())
        return DocFrameForm::extraKey(e);
    switch (e->key()) {
    case Qt::Key_F8:
        RzPanelGhs->addSupplier();
        return true;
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

void PurchaseDocForm::escapeKey()
{
    // Esc closes the supplier panel first, then the window.
    if (RzPanelGhs->isVisible())
        RzPanelGhs->hide();
    else
        reject();
}

bool PurchaseDocForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == tghs && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down
        && RzPanelGhs->isVisible()) {
        RzPanelGhs->gridGhs->view()->setFocus();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == tsfje)
            accountPanel->setVisible(session_.settings.cs_xjyh());
        else if (accountHiders_.contains(qobject_cast<QWidget*>(o)))
            accountPanel->hide();
    }
    return DocFrameForm::eventFilter(o, e);
}

} // namespace kav
