#include "docui/order_modi_dialog.h"

#include "core/combo_lists.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/session.h"
#include "docui/trade_doc_form.h"
#include "posting/documents/order_docs.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kav {

OrderModiDialog::OrderModiDialog(Session& session, const OrderTables& tables, const Captions& captions,
    const QString& number, QWidget* parent, Prompt* prompt)
    : DateChangeDialog(session, parent, prompt)
    , captions_(captions)
    , logic_(session, *prompt_, tables, number, session.dlg.docId)
{
    comCk2 = new QComboBox(this);
    comParty = new QComboBox(this);
    comUser = new QComboBox(this);
    comJsfs = new QComboBox(this);
    comYhzh = new QComboBox(this);
    lYhzh = new QLabel(captions.account, this);
    tyfje = TradeDocForm::amountBox(this);
    tyfje->setReadOnly(true);
    tsfje = TradeDocForm::amountBox(this);
    lyfje = new QLabel(captions.due, this);
    lsfje = new QLabel(captions.paid, this);
    // The note and the source number hold what their columns hold: the
    // source number's 32 characters were cut to its column's 16 at the save,
    // a note of any length to its 200, without a word.
    const QString header = tables.order->headerTable;
    tsn2 = new QLineEdit(this);
    holdColumn(tsn2, definedColumn(header, QStringLiteral("gl_djh2")), 32);
    holdColumn(tnote, definedColumn(header, tables.order->noteCol), OrderModi::kNoteLength);
    if (captions.textRefusesSearchChars) {
        refuseSearchChars(tnote);
        refuseSearchChars(tsn2);
    }
    form()->addRow(captions.warehouse, comCk2);
    form()->addRow(captions.party, comParty);
    form()->addRow(QStringLiteral("经办人："), comUser);
    form()->addRow(QStringLiteral("结算方式："), comJsfs);
    form()->addRow(lYhzh, comYhzh);
    form()->addRow(lyfje, tyfje);
    form()->addRow(lsfje, tsfje);
    form()->addRow(QStringLiteral("原始单号："), tsn2);
    resize(420, 360);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: run then, it would read
// the stored header over the changes the operator typed and has not saved,
// losing them without a word.
void OrderModiDialog::FormActivate()
{
    const OrderModi::Header& h = logic_.header();
    gldjh->setText(h.number);
    showDate(h.day);
    tnote->setText(h.note);
    tsn2->setText(h.sourceNo);
    tyfje->setText(QString::number(h.yfje, 'f', session_.settings.totalDecimals()));
    // The paid or received amount shows in the amount format (currency,
    // grouping, the amount decimals); the box holds the stored value whole.
    // Typing takes the amount decimals: it is stored as an amount, and with
    // the column's 8 decimals 3.333 typed at two decimals was stored so.
    const int decimals = session_.settings.amountDecimals;
    const DisplayFormat je = setJeEditFormat(session_.settings.numberFormat());
    showNumberFormatted(tsfje, je.displayFormat.value_or(QString()),
        captions_.paidEditFormat ? je.maxLength.value_or(-1) : numberBoxLength(decimals), decimals);
    tsfje->setText(plainNumberText(h.sfje));
    shownPaid_ = numberBoxText(tsfje);
    fillCombo(comJsfs, setJsfsList(captions_.settlementKind), h.jsfs);
    fillCombo(comYhzh, logic_.accounts());
    comYhzh->setCurrentIndex(comYhzh->findText(h.account));
    // Warehouse and party fall back to the first one offered; the handler does not.
    fillCombo(comCk2, logic_.warehouses(), 0);
    if (const int i = comCk2->findText(h.ckName); i >= 0)
        comCk2->setCurrentIndex(i);
    fillCombo(comParty, logic_.parties(), 0);
    if (const int i = comParty->findText(h.partyName); i >= 0)
        comParty->setCurrentIndex(i);
    fillCombo(comUser, logic_.handlers());
    comUser->setCurrentIndex(comUser->findText(h.uName));
    const bool account = session_.settings.cs_xjyh();
    lYhzh->setVisible(account);
    comYhzh->setVisible(account);
    const bool prices = captions_.salePrices ? session_.settings.canSeeXsj : session_.settings.canSeeCbj;
    for (QWidget* w : { static_cast<QWidget*>(lyfje), static_cast<QWidget*>(tyfje), static_cast<QWidget*>(lsfje),
             static_cast<QWidget*>(tsfje) })
        w->setVisible(prices);
}

void OrderModiDialog::btnSaveClick()
{
    OrderModi::Input in;
    in.warehouse = currentComSn(comCk2);
    in.party = currentComSn(comParty);
    in.handler = currentComSn(comUser);
    in.note = tnote->text();
    in.account = comYhzh->currentText();
    in.sourceNo = tsn2->text();
    in.jsfs = qMax(0, comJsfs->currentIndex());
    // The boxes show the amounts at the total decimals: what nobody typed is
    // saved as it was (the receivable cannot be typed at all).
    const OrderModi::Header& h = logic_.header();
    in.yfje = h.yfje;
    in.sfje = numberBoxText(tsfje) == shownPaid_ ? h.sfje : numberBoxValue(tsfje);
    saved_ = logic_.save(in);
    if (saved_.isEmpty()) {
        if (logic_.gone())
            reject(); // the opener reads its list again
        return;
    }
    gldjh->setText(saved_);
    accept();
}

} // namespace kav
