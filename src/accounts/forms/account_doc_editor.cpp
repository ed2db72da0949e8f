#include "accounts/forms/account_doc_editor.h"

#include "accounts/account_docs.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "posting/kinds/doc_state.h"
#include "widgets/combo_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

AccountDocEditor::AccountDocEditor(
    Session& session, AccountDocs& logic, const QString& key, QWidget* parent, Prompt* prompt, qint64 rowId)
    : ModalDialog(session, parent, prompt)
    , logic_(logic)
    , rowId_(rowId)
{
    const AccountDocKind& k = logic.kind();
    if (adding())
        party_ = key;
    else
        number_ = key;
    gldjh = new QLabel(this);
    gldjh->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    dateCg = new QDateEdit(this);
    dateCg->setCalendarPopup(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lparty = new QLabel(this);
    lbalance = new QLabel(this);
    comUser = new QComboBox(this);
    tgsj = makeAmountEdit(session.settings.numberFormat(), this);
    tgsj->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    tnote = columnEdit(QStringLiteral("qmv_ysyfk_dj.k_note"), 64);
    refuseSearchChars(tnote);
    chkDy = new QCheckBox(QStringLiteral("保存后打印"), this);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("退出(Esc)"), [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单据编号："), gldjh);
    form->addRow(QStringLiteral("开单日期："), dateCg);
    form->addRow(k.partyCaption + QStringLiteral("："), lparty);
    form->addRow(k.balanceCaption + QStringLiteral("："), lbalance);
    form->addRow(QStringLiteral("经办人："), comUser);
    if (k.payment) {
        comYhzh = new QComboBox(this);
        form->addRow(k.accountCaption + QStringLiteral("："), comYhzh);
    }
    form->addRow(k.amountCaption + QStringLiteral("："), tgsj);
    if (k.payment) {
        tmlje = makeAmountEdit(session.settings.numberFormat(), this);
        form->addRow(QStringLiteral("抹零金额："), tmlje);
    }
    form->addRow(QStringLiteral("备注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkDy);
    layout->addLayout(buttonRow({ btnOK, btnCancel }));
    // A new document's number follows every change of its date, a receipt's
    // or payment's as a registration's, typed or stepped as well as chosen in
    // the calendar: recomputed only when the calendar closes, the number shown
    // would name another day than the one the document is saved under.
    connect(dateCg, &QDateTimeEdit::dateChanged, this, [this](const QDate& day) {
        if (adding())
            gldjh->setText(logic_.newNumber(day));
    });
}

bool AccountDocEditor::adding() const
{
    return session_.dlg.openMode == QLatin1String("add");
}

void AccountDocEditor::FormActivate()
{
    const AccountDocKind& k = logic_.kind();
    const PartyTable p = partyTable(k.party);
    fillCombo(comUser, logic_.handlers(), 0);
    if (comYhzh)
        fillCombo(comYhzh, logic_.accounts(), 0);
    dateCg->setEnabled(logic_.canChangeDate());
    if (adding()) {
        setWindowTitle(k.addCaption);
        // The name of the party the document is saved for, the one last taken
        // from the picker: the picker's current row may be another party when
        // it was filtered again and left without a choice, and the editor
        // would then show, and the log name, a party the document is not for.
        partyName_ = session_.db().value(
            QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code), { party_ });
        tnote->clear();
        tgsj->setValue(0);
        if (tmlje)
            tmlje->setValue(0);
        dateCg->setDate(QDate::currentDate());
        gldjh->setText(logic_.newNumber(dateCg->date()));
    } else {
        setWindowTitle(k.modiCaption);
        shown_ = rowId_ > 0 ? logic_.shown(rowId_) : logic_.shownByNumber(number_);
        const Rows r = shown_.isNull() ? Rows() : logic_.document(shown_.key.toLongLong());
        if (r.empty()) {
            // Deleted by another copy since the list read it.
            prompt_->info(kDocGone);
            reject();
            return;
        }
        party_ = r.text(0, "k_ghskh");
        partyName_ = session_.db().value(
            QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code), { party_ });
        gldjh->setText(number_);
        dateCg->setDate(QDate::fromString(r.text(0, "k_rq").left(10), QStringLiteral("yyyy-MM-dd")));
        // The stored handler by code: by name, a namesake listed first would
        // take the document over when it is saved.
        const int handler = comUser->findData(r.text(0, "u_sn"));
        comUser->setCurrentIndex(handler);
        if (comYhzh)
            comYhzh->setCurrentIndex(comYhzh->findText(r.text(0, "k_fkfs")));
        tnote->setText(r.text(0, "k_note"));
        tgsj->setValue(r.number(0, k.amountColumn()));
        if (tmlje)
            tmlje->setValue(r.number(0, "k_mlje"));
    }
    lparty->setText(partyName_);
    lbalance->setText(logic_.partyBalance(party_));
    tgsj->setFocus();
    tgsj->selectAll();
}

void AccountDocEditor::btnOKClick()
{
    AccountDocs::Input in;
    in.number = number_;
    in.party = party_;
    in.partyName = partyName_;
    in.day = dateCg->date();
    in.handler = comUser->currentIndex() >= 0 ? currentComSn(comUser) : QString();
    in.amount = tgsj->value();
    in.rounding = tmlje ? tmlje->value() : 0;
    in.account = comYhzh ? comYhzh->currentText() : QString();
    in.note = tnote->text();
    const std::optional<QString> saved = logic_.save(in, shown_);
    if (!saved) {
        // Approved, changed or deleted by another copy meanwhile: nothing of
        // it is saved; the editor closes and the list reads itself again.
        // A check of the input keeps the editor open.
        if (!number_.isEmpty() && logic_.shown(shown_.key.toLongLong()).values != shown_.values)
            reject();
        return;
    }
    if (number_.isEmpty())
        session_.dlg.openMode = *saved;
    accept();
}

} // namespace kav
