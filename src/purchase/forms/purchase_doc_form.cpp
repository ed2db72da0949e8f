#include "purchase/forms/purchase_doc_form.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "purchase/cgjh.h"
#include "purchase/forms/supplier_panel.h"
#include "purchase/purchase_rules.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

QLineEdit* PurchaseDocForm::amountBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new QDoubleValidator(e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

PurchaseDocForm::PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions,
    const Options& options, QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, kind, captions, parent, prompt)
    , options_(options)
{ }

PurchaseDocForm::~PurchaseDocForm() = default;

void PurchaseDocForm::buildSupplierPanel()
{
    // The supplier panel floats over the entry tab.
    RzPanelGhs = new SupplierPanel(session_, *prompt_, options_.supplierAdd, options_.supplierSort, cxTab1);
    tkey = RzPanelGhs->tkey;
    comSx = RzPanelGhs->comSx;
    gridGhs = RzPanelGhs->gridGhs;
    btnGhsAdd = RzPanelGhs->btnGhsAdd;
    btnGhsModi = RzPanelGhs->btnGhsModi;
    btnGhsOK = RzPanelGhs->btnGhsOK;
    btnGhsExit = RzPanelGhs->btnGhsExit;
    connect(RzPanelGhs, &SupplierPanel::chosen, this, [this](const QString& code, const QString& name) {
        tghs->setText(name);
        session_.dlg.curGhsSn = code;
    });
    for (QLineEdit* e : { tghs, tnote, tsn2, tchkKey, tGhsName, tKey3, tKhName1 })
        refuseSearchChars(e);
    tghs->installEventFilter(this);
}

void PurchaseDocForm::buildEntryHeader(QGridLayout* g)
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
    g->addWidget(new QLabel(options_.warehouseLabel, cxTab1), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(new QLabel(options_.dateLabel, cxTab1), 0, 4);
    g->addWidget(dateCg, 0, 5);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    connect(btnSeleGhs, &QToolButton::clicked, this, [this] { showSupplierPanel(QString()); });
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& t) { showSupplierPanel(t); });
}

void PurchaseDocForm::buildEntryBottom(QGridLayout* g)
{
    tyfje = amountBox(cxTab1);
    tyfje->setReadOnly(true);
    tyfje->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    tsfje = amountBox(cxTab1);
    comJsfs = new QComboBox(cxTab1);
    comJsfs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(new QLabel(options_.payableLabel, cxTab1), 0, 0);
    g->addWidget(tyfje, 0, 1);
    g->addWidget(new QLabel(options_.paidLabel, cxTab1), 0, 2);
    g->addWidget(tsfje, 0, 3);
    g->addWidget(comJsfs, 0, 4);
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

    // The account panel floats beside the paid amount while it is entered.
    accountPanel = new QFrame(cxTab1);
    accountPanel->setFrameShape(QFrame::StyledPanel);
    auto* al = new QHBoxLayout(accountPanel);
    al->setContentsMargins(4, 2, 4, 2);
    al->addWidget(new QLabel(options_.accountLabel, accountPanel));
    comYhzh = new QComboBox(accountPanel);
    al->addWidget(comYhzh);
    auto* x = new QToolButton(accountPanel);
    x->setText(QStringLiteral("X"));
    al->addWidget(x);
    g->addWidget(accountPanel, 2, 4, 1, 3);
    accountPanel->hide();
    connect(x, &QToolButton::clicked, accountPanel, &QWidget::hide);
    tsfje->installEventFilter(this);
    for (QWidget* w : { static_cast<QWidget*>(comCk), static_cast<QWidget*>(comUser), static_cast<QWidget*>(comJsfs),
             static_cast<QWidget*>(tnote) })
        w->installEventFilter(this);
}

void PurchaseDocForm::fillKindLists()
{
    fillCombo(comJsfs, setJsfsList(QStringLiteral("cg")), 0);
    fillCombo(comYhzh,
        setComList(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
            QStringLiteral("id")),
        0);
    reloadSuppliers();
    RzPanelGhs->hide();
}

void PurchaseDocForm::resetEntryHeader()
{
    RzPanelGhs->hide();
    tghs->setText(getDefaultGhsName(session_));
    session_.dlg.curGhsSn = getDefaultGhsSn(session_);
    tyfje->setText(QStringLiteral("0"));
    tsfje->setText(QStringLiteral("0"));
    comJsfs->setCurrentIndex(qBound(0, session_.settings.cs_activatets(), 1));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
}

DocHeaderInput PurchaseDocForm::headerInput() const
{
    DocHeaderInput in = DocFrameForm::headerInput();
    in.party = session_.dlg.curGhsSn;
    in.partyName = tghs->text();
    in.extra.insert(cgjh_keys::paid, tsfje->text().toDouble());
    in.extra.insert(cgjh_keys::jsfs, comJsfs->currentIndex());
    in.extra.insert(cgjh_keys::account, comYhzh->currentText());
    return in;
}

void PurchaseDocForm::applyKindRights()
{
    RzPanelGhs->setEditable(hasRight(session_, QStringLiteral("qtcz"), 2));
    const bool cost = session_.settings.canSeeCbj;
    tyfje->setVisible(cost);
    tsfje->setVisible(cost);
}

void PurchaseDocForm::updateBottomJe()
{
    const double due = purchase::payable(session_, kind_.lineTable, djh());
    const int t = session_.settings.totalDecimals();
    tyfje->setText(QString::number(due, 'f', t));
    if (cgjh::paidFollowsPayable(session_))
        tsfje->setText(QString::number(due, 'f', t));
    DocFrameForm::updateBottomJe();
}

// ---------------------------------------------------------- supplier panel

void PurchaseDocForm::reloadSuppliers()
{
    RzPanelGhs->reload();
}

void PurchaseDocForm::showSupplierPanel(const QString& filter)
{
    RzPanelGhs->showBelow(tghs, filter);
}

void PurchaseDocForm::chooseSupplier()
{
    RzPanelGhs->choose();
}

void PurchaseDocForm::btnGhsAddClick()
{
    // The new supplier shows first in a list with an order combo.
    RzPanelGhs->addSupplier();
}

void PurchaseDocForm::btnGhsModiClick()
{
    RzPanelGhs->modifySupplier();
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> PurchaseDocForm::purchaseLineColumns(const LineColumnSet& set) const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool tax = taxColumnsVisible();
    const bool disc = discountColumnsVisible() && cost;
    const CellFormat a = amountFormat(), q = qtyFormat();
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    auto editable = [&](GridColumn c) { return set.editable ? c.edit() : c; };
    auto qtySum = [&](const char* field, const QString& caption) {
        GridColumn c(QLatin1String(field), caption, 70);
        c.formatted(q).sum().footerFormat = qtySumFormat();
        return c;
    };
    std::vector<GridColumn> c;
    if (set.pending)
        c.push_back(GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120));
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()));
    c.push_back(editable(GridColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost)));
    c.push_back(editable(qtySum("jh_sl", set.qtyCaption)));
    if (set.received) {
        c.push_back(qtySum("jh_rksl", QStringLiteral("采购数量")));
        c.push_back(qtySum("dsl", QStringLiteral("剩余数量")));
    }
    c.push_back(editable(GridColumn(QStringLiteral("jh_tax"), QStringLiteral("税率"), 55).formatted(four).allow(tax)));
    c.push_back(
        editable(GridColumn(QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax)));
    c.push_back(editable(GridColumn(QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 55).formatted(four).allow(disc)));
    c.push_back(GridColumn(QStringLiteral("dj"), QStringLiteral("折后价"), 75).formatted(a).allow(disc));
    GridColumn je(QStringLiteral("jh_je"), QStringLiteral("金额"), 85);
    je.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(je);
    GridColumn taxje(QStringLiteral("jh_taxje"), set.pending ? QStringLiteral("税金") : QStringLiteral("税额"), 75);
    taxje.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(taxje);
    GridColumn zje(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90);
    zje.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    c.push_back(zje);
    if (set.serials)
        c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    if (set.orderNo)
        c.push_back(
            GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("订单编号"), 110).allow(session_.settings.cs_cs007()));
    if (set.pending)
        c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("jh_bz"), QStringLiteral("备注"), 120));
    return c;
}

GridColumn PurchaseDocForm::moneyColumn(const char* field, const char* caption) const
{
    GridColumn c(QLatin1String(field), QString::fromUtf8(caption), 85);
    c.formatted(amountFormat()).allow(session_.settings.canSeeCbj).sum().footerFormat = amountSumFormat();
    return c;
}

std::vector<GridColumn> PurchaseDocForm::pendingHeadColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("j_yfje", "应付金额"),
        moneyColumn("j_sfje", "实付金额") };
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* PurchaseDocForm::picker()
{
    if (!sharedPicker_) {
        sharedPicker_ = new DocPickerDialog(session_, kind(), options_.pickerCaption, this, prompt_);
        sharedPicker_->setObjectName(options_.picker);
        sharedPicker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    }
    return sharedPicker_;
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
    session_.dlg.dateChgDjh = number;
    openShared(QStringLiteral("TF_ModiDateJh"));
    session_.dlg.dateChgMode.clear();
}

// ------------------------------------------------------------------- keys

bool PurchaseDocForm::extraKey(QKeyEvent* e)
{
    if (!RzPanelGhs->isVisible())
        return DocFrameForm::extraKey(e);
    switch (e->key()) {
    case Qt::Key_F8:
        btnGhsAddClick();
        return true;
    case Qt::Key_F9:
        btnGhsModiClick();
        return true;
    case Qt::Key_F5:
        chooseSupplier();
        return true;
    case Qt::Key_F2:
        tkey->setFocus();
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
        gridGhs->view()->setFocus();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == tsfje)
            accountPanel->setVisible(session_.settings.cs_xjyh());
        else if (o == comCk || o == comUser || o == comJsfs || o == tnote || o == tghs)
            accountPanel->hide();
    }
    return DocFrameForm::eventFilter(o, e);
}

} // namespace kav
