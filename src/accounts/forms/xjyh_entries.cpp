/*
 * Provides the modal dialogs that enter or change a payment in either direction and enter a
 * transfer between two accounts. FormActivate fills the boxes, and the OK handler passes their
 * contents to CashEntries, whose answer decides whether the dialog closes. session_.dlg.openMode
 * carries the mode in and, for a new entry, its number out. A modification also holds the row as
 * it was read in shown_, so that a change made elsewhere in the meantime is noticed. Callers take
 * the saved row from savedId() once exec() has returned.
 */
#include "accounts/forms/xjyh_entries.h"

#include "accounts/cash_accounts.h"
#include "accounts/cash_journal.h"
#include "accounts/forms/accounts_print.h"
#include "accounts/forms/payment_voucher_design.h"
#include "core/combo_lists.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "posting/kinds/doc_state.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Offers only users with u_jy=0 and a name that is not empty. The editors store the handler by the
// text chosen here, not by id.
ComboList handlers(Session& session)
{
    return setComListWhereExtraLast(session, QStringLiteral("qmv_user"), QStringLiteral("u_name"),
        QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy=0 and u_name<>''"), QString());
}

QDateEdit* dateBox(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QLineEdit* noteBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    holdColumn(e, { QStringLiteral("qmv_xjyh.xj_note") }, 100);
    // A note box swallows the characters that upset a search.
    ModalDialog::refuseSearchChars(e);
    return e;
}

} // namespace

// Builds the widgets only; their values come in FormActivate, when the mode is known. The
// direction is fixed for the life of the editor: it picks the wording here, the sign of the amount
// in FormActivate and the direction typed() reports.
CashPaymentEditor::CashPaymentEditor(
    Session& session, CashEntries::Direction direction, qint64 rowId, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , direction_(direction)
    , rowId_(rowId)
{
    const bool out = direction == CashEntries::Direction::Out;
    const QString word = out ? QStringLiteral("出款") : QStringLiteral("进款");
    setWindowTitle(word);
    comYhzh = new QComboBox(this);
    tfyje = makeAmountEdit(session.settings.numberFormat(), this);
    comUser = new QComboBox(this);
    dateCg = dateBox(this);
    tnote = noteBox(this);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnPrin = button(QStringLiteral("打印(F4)"), [this] { btnPrinClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(word + QStringLiteral("账户："), comYhzh);
    form->addRow(word + QStringLiteral("金额："), tfyje);
    form->addRow(QStringLiteral("经  办  人："), comUser);
    form->addRow(QStringLiteral("发生日期："), dateCg);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(out ? QStringLiteral("(出款：如借款，转款等款项支出的项目。)")
                                : QStringLiteral("(进款：如还款，转款等款项收入的项目。)"),
        this));
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnPrin, btnExit }));
}

void CashPaymentEditor::FormActivate()
{
    // Hiding the button also turns F4 off, since extraKey tests whether the button is visible.
    btnPrin->setVisible(!session_.settings.cs_bcqdy());
    Prompt& p = *prompt_;
    fillCombo(comYhzh, CashAccounts(session_, p).names(), 0);
    fillCombo(comUser, handlers(session_), 0);
    if (session_.dlg.openMode == QLatin1String("modi")) {
        // The snapshot is taken before the row is read for display, and the order matters. If
        // another copy changes the row between the two reads, shown_ holds the older values and
        // the save is refused. The other way round, the user could overwrite a change the editor
        // never displayed.
        shown_ = CashJournal(session_, p).shown(rowId_);
        const Rows r = session_.db().rows(QStringLiteral("select * from qmv_xjyh where id=?"), { rowId_ });
        if (r.empty()) {
            // Deleted by another copy since the list read it.
            p.info(kDocGone);
            reject();
            return;
        }
        // The boxes store texts, so the entry's account and handler are found by name. This needs
        // the lists filled above.
        comYhzh->setCurrentIndex(comYhzh->findText(r.text(0, QStringLiteral("xj_kmmc"))));
        comUser->setCurrentIndex(comUser->findText(r.text(0, QStringLiteral("u_name"))));
        tnote->setText(r.text(0, QStringLiteral("xj_note")));
        const double je = r.number(0, QStringLiteral("xj_je"));
        // Payments out are stored as negative amounts and shown without the sign: a stored -250
        // appears as 250, while a payment in of 250 appears as it is. Subtracting from 0.0 keeps a
        // zero amount from becoming a negative zero.
        tfyje->setValue(direction_ == CashEntries::Direction::Out ? 0.0 - je : je);
        // Only the first ten characters are parsed, because a time after the date would not fit
        // the format and would give an invalid date.
        dateCg->setDate(QDate::fromString(r.text(0, QStringLiteral("xj_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
    } else {
        tnote->clear();
        tfyje->setValue(0);
        dateCg->setDate(QDate::currentDate());
    }
}

// Returns true when the key was used here. F4 counts only while the print button is visible, so
// the key cannot get round the setting that hides it.
bool CashPaymentEditor::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && btnPrin->isVisible()) {
        btnPrinClick();
        return true;
    }
    return false;
}

// The values must follow the field order of CashEntries::Payment. Account, handler and note are
// all strings, so swapping them would still compile. The amount goes out as displayed, with
// direction_ beside it to tell which way the money moves.
CashEntries::Payment CashPaymentEditor::typed() const
{
    return { direction_, comYhzh->currentText(), tfyje->value(), comUser->currentText(), dateCg->date(),
        tnote->text() };
}

void CashPaymentEditor::btnOKClick()
{
    if (session_.dlg.openMode == QLatin1String("modi")) {
        if (!logic_.modifyPayment(shown_, typed())) {
            // Approved, changed or deleted by another copy meanwhile: nothing
            // of it is saved; the editor closes and the list reads itself
            // again. A check of the input keeps the editor open.
            if (CashJournal(session_, *prompt_).shown(rowId_).values != shown_.values)
                reject();
            return;
        }
        // A modification keeps its row, so the id given at construction is the id saved. openMode
        // is emptied because there is no new number to report.
        savedId_ = rowId_;
        session_.dlg.openMode.clear();
    } else {
        // No number means the entry was not saved. The editor then stays open with the input still
        // in it.
        const auto number = logic_.addPayment(typed());
        if (!number)
            return;
        // Kept apart from the number: addEntry approves by row id, and another copy could hold the
        // same number.
        savedId_ = logic_.addedId();
        session_.dlg.openMode = *number;
    }
    accept();
}

// Fills the voucher from the boxes and not from the database, so an entry can be printed before it
// is saved. The direction shows in the title and in the item text; the amount is the one
// displayed.
void CashPaymentEditor::btnPrinClick()
{
    const bool out = direction_ == CashEntries::Direction::Out;
    Voucher v;
    v.title = session_.settings.company.c_jc + (out ? QStringLiteral("付款单") : QStringLiteral("收款单"));
    v.amount = tfyje->value();
    v.operatorName = session_.login.a_name;
    v.handler = comUser->currentText();
    v.item = comYhzh->currentText() + (out ? QStringLiteral("(出款)") : QStringLiteral("(进款)"));
    v.account = comYhzh->currentText();
    v.note = tnote->text().trimmed();
    v.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The typed entry's voucher names only what the editor shows: no company.
    previewVoucher(session_, *prompt_, this, QStringLiteral("xjyhd.fr3"), v, false, paymentVoucherDesign());
}

// ------------------------------------------------------------------ transfer

TF_Xjyh_Zz::TF_Xjyh_Zz(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("转账"));
    comYhzh = new QComboBox(this);
    comYhzh1 = new QComboBox(this);
    tfyje = makeAmountEdit(session.settings.numberFormat(), this);
    comUser = new QComboBox(this);
    dateCg = dateBox(this);
    tnote = noteBox(this);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("转出账户："), comYhzh);
    form->addRow(QStringLiteral("转入账户："), comYhzh1);
    form->addRow(QStringLiteral("出款金额："), tfyje);
    form->addRow(QStringLiteral("经  办  人："), comUser);
    form->addRow(QStringLiteral("发生日期："), dateCg);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
}

// A transfer has no modify mode, so the dialog starts with a zero amount, no note and today's
// date. The accounts are read once, which gives both boxes the same list.
void TF_Xjyh_Zz::FormActivate()
{
    const ComboList accounts = CashAccounts(session_, *prompt_).names();
    fillCombo(comYhzh, accounts, 0);
    fillCombo(comYhzh1, accounts, 0);
    fillCombo(comUser, handlers(session_), 0);
    tnote->clear();
    tfyje->setValue(0);
    dateCg->setDate(QDate::currentDate());
}

void TF_Xjyh_Zz::btnOKClick()
{
    // The account the money leaves comes first and the one that receives it second. Both are plain
    // strings, so swapping them would compile and reverse the transfer.
    const auto number = logic_.addTransfer({ comYhzh->currentText(), comYhzh1->currentText(), tfyje->value(),
        comUser->currentText(), dateCg->date(), tnote->text() });
    // Without a number nothing was saved, and the dialog stays open for the user to correct the
    // input.
    if (!number)
        return;
    // Reports the number as the payment editor does. savedId() needs no field of its own here,
    // because it asks logic_ for the first row added.
    session_.dlg.openMode = *number;
    accept();
}

} // namespace kav
