#include "docui/yfkgl_fk.h"

#include "core/db/db.h"
#include "core/number_format.h"
#include "core/session.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// The characters a payment's amount takes.
constexpr int kPaymentLength = 9;

QLineEdit* shownAmount(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setEnabled(false);
    return e;
}

} // namespace

TF_Yfkgl_Fk::TF_Yfkgl_Fk(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(std::make_unique<DocPayment>(session, *prompt_, session.dlg.seleSn, session.dlg.docId))
{
    const bool sales = logic_->sales();
    setObjectName(sales ? QStringLiteral("TF_Yskgl_Sk") : QStringLiteral("TF_Yfkgl_Fk"));
    setWindowTitle(sales ? QStringLiteral("单据收款") : QStringLiteral("单据付款"));
    const QString party = sales ? QStringLiteral("客户") : QStringLiteral("供货商");
    const QString due = sales ? QStringLiteral("应收金额：") : QStringLiteral("应付金额：");
    const QString word = sales ? QStringLiteral("收款") : QStringLiteral("付款");

    ldjh = new QLabel(this);
    lparty = new QLabel(this);
    lbalance = new QLabel(this);
    tyfje = shownAmount(this);
    tsfje = shownAmount(this);
    thkje = shownAmount(this);
    tje = newNumberBox(session.settings.amountDecimals, this);
    if (!sales)
        limitTyping(tje, kPaymentLength); // a collection's amount has no length of its own
    // The amount shows in the amount format while it is not being typed in.
    const DisplayFormat amount = setJeEditFormat(session.settings.numberFormat());
    showNumberFormatted(tje, amount.displayFormat.value_or(QString()), amount.maxLength.value_or(-1));
    comUser = new QComboBox(this);
    comYhzh = new QComboBox(this);
    dateFk = new QDateEdit(this);
    dateFk->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateFk->setCalendarPopup(true);
    tnote = new QLineEdit(this);
    // A collection's remark has no length of its own: it holds what the
    // registration's column holds.
    holdColumn(tnote, { QStringLiteral("qmv_ysyfk_dj.k_note") }, sales ? 0 : DocPayment::kRemarkLength);
    // The remark, free text of a purchase or sales document, swallows the
    // characters that upset a search, as the documents' own boxes do.
    refuseSearchChars(tnote);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("单据编号："), ldjh);
    f->addRow(party + QStringLiteral("名称："), lparty);
    f->addRow(due, lbalance);
    f->addRow(due, tyfje);
    f->addRow(sales ? QStringLiteral("实收金额：") : QStringLiteral("实付金额："), tsfje);
    f->addRow(sales ? QStringLiteral("回款金额：") : QStringLiteral("已付金额："), thkje);
    f->addRow(word + QStringLiteral("金额："), tje);
    f->addRow(QStringLiteral("经办人："), comUser);
    f->addRow(word + QStringLiteral("账户："), comYhzh);
    f->addRow(word + QStringLiteral("日期："), dateFk);
    f->addRow(QStringLiteral("备注："), tnote);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(f);
    const QString owed = sales ? QStringLiteral("应收") : QStringLiteral("应付");
    // The note's second line starts after the account: a label breaks its
    // line at a newline and shows a carriage return as a blank.
    auto* hint = new QLabel(QStringLiteral("注：超出本单据") + owed + QStringLiteral("金额部分，将计入该") + party
            + QStringLiteral("的") + owed + QStringLiteral("账款，\n该") + party + QStringLiteral("的") + owed
            + QStringLiteral("款将减少。"),
        this);
    hint->setWordWrap(true);
    lay->addWidget(hint);
    lay->addLayout(buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
    resize(420, 420);
}

TF_Yfkgl_Fk::~TF_Yfkgl_Fk() = default;

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: run then, it would put
// the open amount and today back over the amount, date and remark the
// operator typed and has not saved; a save right after would store a payment
// he did not enter.
void TF_Yfkgl_Fk::FormActivate()
{
    const DocPayment::Document& d = logic_->document();
    if (!logic_->sales())
        session_.dlg.curGhsSn = d.partySn;
    fillComboText(comUser, logic_->handlers(), d.uName, 0);
    fillComboText(comYhzh, logic_->accounts(), d.account);
    ldjh->setText(d.number);
    lparty->setText(d.partyName);
    lbalance->setText(logic_->partyBalance());
    tyfje->setText(numberText(d.due));
    tsfje->setText(numberText(d.paid));
    thkje->setText(numberText(d.later));
    tje->setText(numberText(d.open()));
    tnote->clear();
    dateFk->setDate(QDate::currentDate());
    dateFk->setEnabled(logic_->canChangeDate());
    tje->setFocus();
    tje->selectAll();
}

void TF_Yfkgl_Fk::btnSaveClick()
{
    DocPayment::Input in;
    in.amount = numberBoxValue(tje);
    in.handler = currentComSn(comUser);
    in.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    in.day = dateFk->date().toString(QStringLiteral("yyyy-MM-dd"));
    in.remark = tnote->text();
    const DocPayment::Result r = logic_->save(in);
    if (!r.saved) {
        if (r.gone)
            reject(); // the opener reads its list again
        return;
    }
    session_.dlg.dlgResultText = r.amountText;
    accept();
}

} // namespace kav
