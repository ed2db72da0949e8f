/*
 * Lists the cash and bank accounts and opens the dialogs that add an account, modify one or set
 * its opening amount. The list gives a dialog only the account's id; the dialog reads the account
 * itself in FormActivate and keeps that reading in shown_. On saving, shown_ goes to CashAccounts
 * with the new values, so that a change made on another PC in between can be detected. After
 * modifying, deleting or setting an amount, the list reads the accounts again whatever the
 * outcome.
 */
#include "accounts/forms/yhzh.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "widgets/data_grid.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

// Double-clicking a row modifies it, as the mode passed to the base class says.
TF_Yhzh::TF_Yhzh(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::Modifies)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    btnQcje = button(QStringLiteral("期初金额"), [this] { btnQcjeClick(); });
    // Index 3 counts from zero, so the button goes in after the first three items of the bar. The
    // place depends on the order in which the base class fills it.
    tools->insertWidget(3, btnQcje);
    const NumberFormatSettings nf = session.settings.numberFormat();
    grid->setColumns({ GridColumn(QStringLiteral("yh_sn"), QStringLiteral("编号"), 80).label(QStringLiteral("合计：")),
        GridColumn(QStringLiteral("yh_type"), QStringLiteral("账户类型"), 120).count(QString()),
        GridColumn(QStringLiteral("yh_name"), QStringLiteral("账户名称"), 140),
        GridColumn(QStringLiteral("yh_zje"), QStringLiteral("期初金额"), 100).formatted(cellFormat(setJeColFormat(nf))),
        GridColumn(QStringLiteral("yh_note"), QStringLiteral("备注"), 200) });
    resize(720, 420);
}

void TF_Yhzh::FormActivate()
{
    reload();
}

// Ordering by id keeps accounts in the same place from one read to the next, even after a rename.
void TF_Yhzh::reload()
{
    grid->setQuery(QStringLiteral("select * from qmv_yhzh order by id"));
}

void TF_Yhzh::btn_AddClick()
{
    TF_Yhzh_Add editor(session_, this, prompt_);
    if (editor.exec() == QDialog::Accepted)
        reload();
}

// mayModify is asked before the dialog opens. The id is kept in a variable because the reload
// replaces the rows, and locate then returns to the same account.
void TF_Yhzh::btn_ModiClick()
{
    if (!hasCurrentRow() || !logic_.mayModify(currentId()))
        return;
    const qint64 id = currentId();
    TF_Yhzh_Modi editor(session_, id, this, prompt_);
    // Saved or refused because another PC changed the account, the list
    // shows the accounts as they now stand.
    editor.exec();
    reload();
    grid->locate(QStringLiteral("id"), id);
}

// Passes the row as the list showed it, with the four columns named here, so that logic_ can
// compare it with what is stored. The result is not needed, as the list is read again either way.
void TF_Yhzh::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    logic_.remove(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_yhzh"),
        { QStringLiteral("yh_type"), QStringLiteral("yh_name"), QStringLiteral("yh_note"), QStringLiteral("yh_zje") }));
    reload();
}

// Whether the account has business is found out before the question is put, and goes to the dialog
// as `asked`. setOpeningAmount thus learns whether the user has already answered for an account
// with business, or whether business has turned up since.
void TF_Yhzh::btnQcjeClick()
{
    if (!hasCurrentRow())
        return;
    const bool asked = logic_.hasBusiness(grid->currentText(QStringLiteral("yh_name")));
    if (!logic_.confirmOpeningChange(currentId()))
        return;
    const qint64 id = currentId();
    TF_Yhzh_Qcjz dialog(session_, id, this, prompt_, asked);
    dialog.exec();
    reload();
    grid->locate(QStringLiteral("id"), id);
}

// ------------------------------------------------------------------ add / modify

YhzhEditForm::YhzhEditForm(Session& session, qint64 id, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
{
    // An id above 0 means modify and anything else means add; the same test decides the fields
    // shown, the loading and the saving.
    setWindowTitle(id > 0 ? QStringLiteral("修改银行账户") : QStringLiteral("增加银行账户"));
    ttype = columnEdit(QStringLiteral("qmv_yhzh.yh_type"), 32);
    tname = columnEdit(QStringLiteral("qmv_yhzh.yh_name"), 16);
    tzje = makeAmountEdit(session.settings.numberFormat(), this);
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tnote = columnEdit(QStringLiteral("qmv_yhzh.yh_note"), 64);
    // The note swallows the characters that upset a search; the type and
    // name take every character.
    refuseSearchChars(tnote);
    btnOk = button(QStringLiteral("保存(F5)"), [this] { btnOkClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    // These two labels are made by hand and kept as members, so that each can be hidden along with
    // its field.
    lzje_ = label(QStringLiteral("期初余额："), this);
    ldate_ = label(QStringLiteral("期初日期："), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("账户类型："), ttype);
    form->addRow(QStringLiteral("账户名称："), tname);
    form->addRow(lzje_, tzje);
    form->addRow(ldate_, dateCg);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOk, btnExit }));
    ldate_->setVisible(id <= 0);
    dateCg->setVisible(id <= 0);
}

// Adding starts from empty fields, a zero amount and today's date. Modifying reads the account
// afresh instead of trusting the list, which may be out of date by now.
void YhzhEditForm::FormActivate()
{
    if (id_ <= 0) {
        ttype->clear();
        tname->clear();
        tnote->clear();
        tzje->setValue(0);
        dateCg->setDate(QDate::currentDate());
        return;
    }
    shown_ = logic_.shownAccount(id_);
    if (shown_.isNull()) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    ttype->setText(shown_.value(QStringLiteral("yh_type")));
    tname->setText(shown_.value(QStringLiteral("yh_name")));
    tnote->setText(shown_.value(QStringLiteral("yh_note")));
    tzje->setValue(shown_.value(QStringLiteral("yh_zje")).toDouble());
    // An account that already has business hides its opening amount here; that amount is changed
    // through the 期初金额 dialog. The flag is kept because btnOkClick tells modify whether the user
    // could see the amount.
    amountShown_ = !logic_.hasBusiness(shown_.value(QStringLiteral("yh_name")));
    lzje_->setVisible(amountShown_);
    tzje->setVisible(amountShown_);
}

void YhzhEditForm::btnOkClick()
{
    // All the fields are collected in both modes, hidden ones included. In modify mode the date is
    // never loaded from the account, and a hidden amount still holds the value read in
    // FormActivate.
    const CashAccounts::Fields f { ttype->text(), tname->text(), tnote->text(), tzje->value(), dateCg->date() };
    // modify gets shown_ to compare with the stored account, while add has nothing to compare.
    // After a failure the dialog closes only if reread() says the accounts must be read again;
    // otherwise it stays open with the input kept.
    if (id_ > 0 ? logic_.modify(shown_, f, amountShown_) : logic_.add(f))
        accept();
    else if (logic_.reread())
        reject(); // the list reads the accounts again
}

// ------------------------------------------------------------------ opening amount

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(Session& session, qint64 id, QWidget* parent, Prompt* prompt, bool asked)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
    , asked_(asked)
{
    setWindowTitle(QStringLiteral("期初金额"));
    // Left empty until FormActivate has read the account, so the name shown comes from the same
    // reading as the amount.
    yhzh = label(QString(), this);
    tfyje = makeAmountEdit(session.settings.numberFormat(), this);
    btnOk = button(QStringLiteral("确定(F5)"), [this] { btnOkClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("银行账户："), yhzh);
    form->addRow(QStringLiteral("期初金额："), tfyje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOk, btnExit }));
}

// The reading kept in shown_ is both what the user sees and what btnOkClick later passes on for
// comparison.
void TF_Yhzh_Qcjz::FormActivate()
{
    shown_ = logic_.shownAccount(id_);
    if (shown_.isNull()) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    yhzh->setText(shown_.value(QStringLiteral("yh_name")));
    tfyje->setValue(shown_.value(QStringLiteral("yh_zje")).toDouble());
}

void TF_Yhzh_Qcjz::btnOkClick()
{
    // Either outcome closes the dialog, unlike the add and modify dialog, which can stay open
    // after a failure. btnQcjeClick then reads the list again.
    if (logic_.setOpeningAmount(shown_, tfyje->value(), asked_))
        accept();
    else
        reject(); // refused because of another PC's change: the list reads the accounts again
}

} // namespace kav
