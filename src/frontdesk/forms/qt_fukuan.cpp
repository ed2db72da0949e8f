/*
 * Dialog that divides a sheet's total into the amount settled, the discount and the rest put on
 * account. start() must run before each showing, since it takes the total and resets the boxes;
 * typing in either open box then recomputes the third. The caller reads settlement() once the
 * dialog is accepted, as the boxes themselves hold the result.
 */
#include "frontdesk/forms/qt_fukuan.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "frontdesk/forms/wxgl_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kav {

TF_Fukuan::TF_Fukuan(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Fukuan"));
    setWindowTitle(QStringLiteral("配置结算单"));
    yfje = new QLabel(this);
    yfje->setObjectName(QStringLiteral("yfje"));
    yfje->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold;font-size:16pt"));
    // The amounts start at the sheet's total, which the boxes hold whole: a
    // cut total would settle less than the customer pays.
    tsfje = wxgl_fields::currencyEdit(this, 7);
    tyhje = wxgl_fields::currencyEdit(this, 7);
    tjzje = wxgl_fields::currencyEdit(this, 7);
    // Disabled because it is derived: recompute writes it and settlement never reads it back.
    tjzje->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("应收金额："), yfje);
    form->addRow(QStringLiteral("结算金额："), tsfje);
    form->addRow(QStringLiteral("优惠金额："), tyhje);
    form->addRow(QStringLiteral("记账金额："), tjzje);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ button(QStringLiteral("确定F5"), [this] { btnOkClick(); }),
        button(QStringLiteral("取消Esc"), [this] { reject(); }) }));
    connect(tsfje, &QLineEdit::textEdited, this, &TF_Fukuan::recompute);
    connect(tyhje, &QLineEdit::textEdited, this, &TF_Fukuan::recompute);
    setFixedSize(320, 220);
}

void TF_Fukuan::start(double total)
{
    total_ = total;
    // 应收金额 is the sheet's total as the sum reads, not a formatted figure.
    yfje->setText(numberText(total));
    tsfje->setText(wxgl_fields::amountText(session_, total));
    tyhje->setText(wxgl_fields::amountText(session_, 0));
    // setText does not emit textEdited, so the amounts just set would leave 记账金额 stale without
    // this call.
    recompute();
}

void TF_Fukuan::recompute()
{
    tjzje->setText(wxgl_fields::amountText(session_, settlement().onAccount()));
}

QtSettlement TF_Fukuan::settlement() const
{
    // Uses total_ as start received it, not the label's text, so the display format has no effect
    // on the settlement.
    return { total_, wxgl_fields::amount(tsfje), wxgl_fields::amount(tyhje) };
}

void TF_Fukuan::btnOkClick()
{
    accept();
}

} // namespace kav
