#include "docui/modi_date_jh.h"

#include "core/db/db.h"
#include "core/grid_query.h"
#include "core/number_format.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "posting/kinds/posting_kind.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"
#include "widgets/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

constexpr int kFeeLength = 9;
constexpr int kInvoiceAmountLength = 10;

// An amount of the header: it takes the set's amount decimals, as its column
// stores amounts (made with the column's 8, 150.125 typed into the received
// amount at two decimals was stored so).
QLineEdit* amountBox(const Session& session, QWidget* parent)
{
    return newNumberBox(session.settings.amountDecimals, parent);
}

} // namespace

TF_ModiDateJh::TF_ModiDateJh(Session& session, QWidget* parent, Prompt* prompt)
    : DateChangeDialog(session, parent, prompt)
{
    const QString number = session.dlg.dateChgDjh;
    logic_ = std::make_unique<TradeHeaderChange>(
        session, *prompt_, number, session.dlg.dateChgMode == date_change_opener::approved, session.dlg.docId);
    const bool sales = logic_->sales();
    setObjectName(sales ? QStringLiteral("TF_ModiDateXs") : QStringLiteral("TF_ModiDateJh"));
    setCaptions(QStringLiteral("单号："), QStringLiteral("单据备注："));
    // The header's texts hold what their columns hold: the source number's
    // 32 characters were more than its column's 16.
    // Opened without a document, the boxes are described by the first kind
    // of the dialog.
    const PostingKind* kind = findPostingKind(number.isEmpty() ? (sales ? QStringLiteral("XS") : QStringLiteral("CJ")) : number.left(2));
    auto headerColumn = [kind](const QString& column) {
        return kind ? definedColumn(kind->headerTable, column) : QStringList();
    };
    holdColumn(tnote, headerColumn(kind ? kind->noteCol : QString()), TradeHeaderChange::kNoteLength);
    // The purchase and sales documents' free text swallows the characters
    // that upset a search, as their windows' boxes do: note, invoice number
    // and source number alike.
    refuseSearchChars(tnote);

    comCk = new QComboBox(this);
    // The party's name finds it in the list; its code is what is stored.
    tghs = new QLineEdit(this);
    holdSearch(tghs, 64);
    refuseSearchChars(tghs);
    btnSeleGhs = new QToolButton(this);
    btnSeleGhs->setText(QStringLiteral("..."));
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(tghs, 1);
    partyRow->addWidget(btnSeleGhs);
    auto* partyBox = new QWidget(this);
    partyBox->setLayout(partyRow);
    partyRow->setContentsMargins(0, 0, 0, 0);
    comUser = new QComboBox(this);
    comJsfs = new QComboBox(this);
    comYhzh = new QComboBox(this);
    tyfje = amountBox(session, this);
    tyfje->setReadOnly(true);
    tsfje = amountBox(session, this);
    tyf = amountBox(session, this);
    tbzf = amountBox(session, this);
    tfpno = new QLineEdit(this);
    holdColumn(tfpno, headerColumn(kind ? kind->prefix + QStringLiteral("fpno") : QString()), 32);
    refuseSearchChars(tfpno);
    tfpje = amountBox(session, this);
    tsn2 = new QLineEdit(this);
    holdColumn(tsn2, headerColumn(QStringLiteral("gl_djh2")), 32);
    refuseSearchChars(tsn2);
    // The purchase documents' freight and packing take 9 characters, their
    // invoice amount 10; the sales documents' boxes have no length of their own.
    if (!sales) {
        limitTyping(tyf, kFeeLength);
        limitTyping(tbzf, kFeeLength);
        limitTyping(tfpje, kInvoiceAmountLength);
    }
    chkYf = new QCheckBox(QStringLiteral("我方付费"), this);
    chkYf->hide();

    QFormLayout* f = form();
    f->addRow(sales ? QStringLiteral("出货仓库：") : QStringLiteral("进货仓库："), comCk);
    f->addRow(sales ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), partyBox);
    f->addRow(QStringLiteral("经办人："), comUser);
    f->addRow(QStringLiteral("结算方式："), comJsfs);
    f->addRow(sales ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："), comYhzh);
    f->addRow(sales ? QStringLiteral("应收金额：") : QStringLiteral("应付金额："), tyfje);
    f->addRow(sales ? QStringLiteral("实收金额：") : QStringLiteral("实付金额："), tsfje);
    f->addRow(QStringLiteral("运费："), tyf);
    f->addRow(QStringLiteral("包装费："), tbzf);
    f->addRow(QStringLiteral("发票号码："), tfpno);
    f->addRow(QStringLiteral("发票金额："), tfpje);
    f->addRow(QStringLiteral("原始单号："), tsn2);

    // The party search panel floats over the dialog below the name box.
    RzPanelGhs = new QFrame(this);
    RzPanelGhs->setObjectName(QStringLiteral("RzPanelGhs"));
    RzPanelGhs->setFrameShape(QFrame::Box);
    RzPanelGhs->setStyleSheet(QStringLiteral("#RzPanelGhs{background:#f4f7fc;border:1px solid #5070a0}"));
    gridGhs = new DataGrid(session.db(), RzPanelGhs);
    const QString p = sales ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    gridGhs->setColumns({ { p + QStringLiteral("sn"), QStringLiteral("编号"), 70 },
        { p + QStringLiteral("name"), sales ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 180 },
        { p + QStringLiteral("lxr"), QStringLiteral("联系人"), 70 },
        { p + QStringLiteral("tele"), QStringLiteral("联系电话"), 100 },
        { p + QStringLiteral("address"), QStringLiteral("联系地址"), 160 } });
    btnGhsOK = new QPushButton(QStringLiteral("确定(F5)"), RzPanelGhs);
    btnGhsExit = new QPushButton(QStringLiteral("退出(Esc)"), RzPanelGhs);
    auto* panelLay = new QVBoxLayout(RzPanelGhs);
    panelLay->addWidget(gridGhs, 1);
    panelLay->addLayout(buttonRow({ btnGhsOK, btnGhsExit }));
    RzPanelGhs->resize(600, 260);
    RzPanelGhs->hide();

    connect(btnSeleGhs, &QToolButton::clicked, this, [this] { showPartyPanel(QString()); });
    // Every key released in the party box but Esc and F5 opens the list on
    // the box's text; a double click, 确定 or F5 takes the highlighted
    // party. Enter does nothing else here: the keys are F5 and Esc.
    showListOnKeys(tghs, [this] { showPartyPanel(tghs->text()); });
    gridGhs->setEnterActivates(false);
    setEnterMovesFocus(false);
    connect(gridGhs, &DataGrid::activated, this, &TF_ModiDateJh::chooseParty);
    connect(btnGhsOK, &QPushButton::clicked, this, &TF_ModiDateJh::chooseParty);
    connect(btnGhsExit, &QPushButton::clicked, RzPanelGhs, &QWidget::hide);
    resize(460, 520);
}

TF_ModiDateJh::~TF_ModiDateJh() = default;

void TF_ModiDateJh::setRowShown(QWidget* field, bool on)
{
    form()->setRowVisible(field, on);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: run then, it would read
// the stored header over the date and header changes the operator typed and
// has not saved, losing them without a word.
void TF_ModiDateJh::FormActivate()
{
    const TradeHeaderChange::Header& h = logic_->header();
    gldjh->setText(h.number);
    showDate(h.day);
    fillComboText(comCk, logic_->warehouses(), h.ckName, 0);
    fillComboText(comUser, logic_->handlers(), h.uName);
    fillCombo(comJsfs, logic_->settlements(), h.jsfs);
    fillComboText(comYhzh, logic_->accounts(), h.kmmc);
    tghs->setText(h.partyName);
    partySn_ = h.partySn;
    tyfje->setText(numberText(h.due));
    // The paid or received amount is an amount edit (currency, grouping, the
    // amount decimals, their length) while not typed in; the box holds the
    // stored value whole.
    showEditFormat(tsfje, setJeEditFormat(session_.settings.numberFormat()));
    tsfje->setText(numberText(h.paid));
    tyf->setText(numberText(h.freight));
    tbzf->setText(numberText(h.packing));
    tfpno->setText(h.invoiceNo);
    tfpje->setText(numberText(h.invoiceAmount));
    tsn2->setText(h.source);
    chkYf->setChecked(h.wePayFreight);
    tnote->setText(h.note);
    const SqlQuery q = logic_->partyQuery();
    gridGhs->setQuery(q.sql, q.params);

    const TradeHeaderChange::Visibility v = logic_->visibility();
    setRowShown(comJsfs, v.settlement);
    setRowShown(comYhzh, v.account);
    setRowShown(tyfje, v.amounts);
    setRowShown(tsfje, v.amounts);
    setRowShown(tyf, v.freight);
    setRowShown(tbzf, v.freight);
    setRowShown(tfpno, v.invoice);
    setRowShown(tfpje, v.invoice);
    setRowShown(tsn2, v.source);
}

void TF_ModiDateJh::showPartyPanel(const QString& filter)
{
    const QString t = filter.trimmed();
    const QString p = logic_->sales() ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    if (t.isEmpty())
        gridGhs->clearFilter();
    else
        gridGhs->setFilter(
            FilterGroup::search({ p + QStringLiteral("name"), p + QStringLiteral("jm"), p + QStringLiteral("sn") }, t));
    placeBelow(RzPanelGhs, tghs);
    RzPanelGhs->show();
    RzPanelGhs->raise();
    if (gridGhs->rowCount() > 0 && gridGhs->currentRow() < 0)
        gridGhs->setCurrentRow(0);
}

void TF_ModiDateJh::chooseParty()
{
    if (gridGhs->rowCount() > 0 && gridGhs->currentRow() >= 0) {
        const QString p = logic_->sales() ? QStringLiteral("kh_") : QStringLiteral("ghs_");
        partySn_ = gridGhs->currentText(p + QStringLiteral("sn"));
        tghs->setText(gridGhs->currentText(p + QStringLiteral("name")));
    }
    RzPanelGhs->hide();
}

void TF_ModiDateJh::escapeKey()
{
    // Purchases close the open supplier list first; sales close at once.
    if (RzPanelGhs->isVisible() && !logic_->sales())
        RzPanelGhs->hide();
    else
        reject();
}

bool TF_ModiDateJh::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5 && RzPanelGhs->isVisible() && !logic_->sales()) {
        chooseParty();
        btnSaveClick();
        return true;
    }
    return false;
}

void TF_ModiDateJh::btnSaveClick()
{
    TradeHeaderChange::Input in;
    in.partySn = partySn_;
    in.ckSn = currentComSn(comCk);
    in.uSn = currentComSn(comUser);
    in.note = tnote->text();
    in.jsfs = std::max(0, comJsfs->currentIndex());
    in.kmmc = comYhzh->currentText();
    in.due = numberBoxValue(tyfje);
    in.paid = numberBoxValue(tsfje);
    in.freight = numberBoxValue(tyf);
    in.packing = numberBoxValue(tbzf);
    in.invoiceNo = tfpno->text();
    in.invoiceAmount = numberBoxValue(tfpje);
    in.source = tsn2->text();
    in.wePayFreight = chkYf->isChecked();
    const TradeHeaderChange::Result r = logic_->save(in);
    if (!r.close)
        return;
    if (r.number.isEmpty()) {
        reject();
        return;
    }
    gldjh->setText(r.number);
    session_.dlg.dateChgDjh = r.number;
    accept();
}

} // namespace kav
