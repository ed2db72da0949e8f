#include "purchase/forms/cgd_modi.h"

#include "core/session.h"
#include "purchase/forms/purchase_doc_form.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kav {

TF_Cgd_Modi::TF_Cgd_Modi(Session& session, const QString& number, QWidget* parent, Prompt* prompt)
    : DateChangeDialog(session, parent, prompt)
    , logic_(session, *prompt_, number)
{
    setObjectName(QStringLiteral("TF_Cgd_Modi"));
    comCk2 = new QComboBox(this);
    comGhs = new QComboBox(this);
    comUser = new QComboBox(this);
    comJsfs = new QComboBox(this);
    comYhzh = new QComboBox(this);
    lYhzh = new QLabel(QStringLiteral("付款账户："), this);
    tyfje = PurchaseDocForm::amountBox(this);
    tyfje->setReadOnly(true);
    tsfje = PurchaseDocForm::amountBox(this);
    lyfje = new QLabel(QStringLiteral("应付金额："), this);
    lsfje = new QLabel(QStringLiteral("实付金额："), this);
    tsn2 = new QLineEdit(this);
    tsn2->setMaxLength(32);
    tnote->setMaxLength(CgdModi::kNoteLength);
    form()->addRow(QStringLiteral("进货仓库："), comCk2);
    form()->addRow(QStringLiteral("供货商名称："), comGhs);
    form()->addRow(QStringLiteral("经办人："), comUser);
    form()->addRow(QStringLiteral("结算方式："), comJsfs);
    form()->addRow(lYhzh, comYhzh);
    form()->addRow(lyfje, tyfje);
    form()->addRow(lsfje, tsfje);
    form()->addRow(QStringLiteral("原始单号："), tsn2);
    resize(420, 360);
}

void TF_Cgd_Modi::FormActivate()
{
    const CgdModi::Header& h = logic_.header();
    gldjh->setText(h.number);
    showDate(h.day);
    tnote->setText(h.note);
    tsn2->setText(h.sourceNo);
    tyfje->setText(QString::number(h.yfje, 'f', session_.settings.totalDecimals()));
    tsfje->setText(QString::number(h.sfje, 'f', session_.settings.totalDecimals()));
    fillCombo(comJsfs, setJsfsList(QStringLiteral("cg")), h.jsfs);
    fillCombo(comYhzh, logic_.accounts());
    comYhzh->setCurrentIndex(comYhzh->findText(h.account));
    // Warehouse and supplier fall back to the first one offered; the handler does not.
    fillCombo(comCk2, logic_.warehouses(), 0);
    if (const int i = comCk2->findText(h.ckName); i >= 0)
        comCk2->setCurrentIndex(i);
    fillCombo(comGhs, logic_.suppliers(), 0);
    if (const int i = comGhs->findText(h.ghsName); i >= 0)
        comGhs->setCurrentIndex(i);
    fillCombo(comUser, logic_.handlers());
    comUser->setCurrentIndex(comUser->findText(h.uName));
    const bool account = session_.settings.cs_xjyh();
    lYhzh->setVisible(account);
    comYhzh->setVisible(account);
    const bool cost = session_.settings.canSeeCbj;
    for (QWidget* w : { static_cast<QWidget*>(lyfje), static_cast<QWidget*>(tyfje), static_cast<QWidget*>(lsfje),
             static_cast<QWidget*>(tsfje) })
        w->setVisible(cost);
}

void TF_Cgd_Modi::btnSaveClick()
{
    CgdModi::Input in;
    in.warehouse = currentComSn(comCk2);
    in.supplier = currentComSn(comGhs);
    in.handler = currentComSn(comUser);
    in.note = tnote->text();
    in.account = comYhzh->currentText();
    in.sourceNo = tsn2->text();
    in.jsfs = qMax(0, comJsfs->currentIndex());
    in.yfje = tyfje->text().toDouble();
    in.sfje = tsfje->text().toDouble();
    saved_ = logic_.save(in);
    if (saved_.isEmpty())
        return;
    gldjh->setText(saved_);
    accept();
}

} // namespace kav
