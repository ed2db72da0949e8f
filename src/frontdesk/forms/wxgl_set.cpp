/*
 * Shows and saves the repair, pickup and settlement state of one order in three modes, which
 * decide what is editable and which save runs. FormActivate reads the order afresh to fill the
 * boxes, but order_ stays the row the caller passed and is what the save receives. Settlement mode
 * goes through saveSettlement and closes; the other two go through saveState, whose outcome
 * decides whether the dialog stays open. The enabled state of btnOK doubles as the guard against a
 * second save.
 */
#include "frontdesk/forms/wxgl_set.h"

#include "core/db/db.h"
#include "core/session.h"
#include "frontdesk/wxgl_orders.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace t = wxgl_texts;

TF_Wxgl_Set::TF_Wxgl_Set(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order, Mode mode)
    : ModalDialog(session, parent, prompt)
    , order_(order)
    , number_(order.value(QStringLiteral("gl_djh")))
    , mode_(mode)
{
    setObjectName(QStringLiteral("TF_Wxgl_Set"));
    setWindowTitle(QStringLiteral("维修状态设置"));
    gldjh = label(number_, this);
    wx_spmc = label(QString(), this);
    comZt = new QComboBox(this);
    // The box is not editable, so setCurrentText selects only an entry equal to the given text;
    // these strings must match those stored in wx_zt.
    comZt->addItems({ t::stateOpen, t::stateDone, QStringLiteral("未派单"), t::stateCancelled });
    comQz = new QComboBox(this);
    comQz->addItems({ t::pickupOpen, t::pickupDone });
    tqjrq = new QDateTimeEdit(this);
    tqjrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    tqjrq->setCalendarPopup(true);
    comJszt = new QComboBox(this);
    comJszt->addItems({ t::settled, t::unsettled, t::settleNone });
    tjsrq = columnEdit(QStringLiteral("qmv_wxd.wx_jsrq"), 16);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("维修单号"), gldjh);
    form->addRow(QStringLiteral("维修产品："), wx_spmc);
    form->addRow(QStringLiteral("维修状态："), comZt);
    form->addRow(QStringLiteral("完成状态："), comQz);
    form->addRow(QStringLiteral("取机日期："), tqjrq);
    form->addRow(QStringLiteral("结算状态："), comJszt);
    form->addRow(QStringLiteral("结算日期："), tjsrq);
    btnOK = button(QStringLiteral("保存(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("返回(Esc)"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ btnOK, btnExit }));
    // Choosing "已完成" presets a finished, settled repair.
    connect(comQz, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Runs on every change of the box, by the operator or by program, so other choices must
        // leave the repair and settlement fields alone.
        if (text != t::pickupDone)
            return;
        comZt->setCurrentText(t::stateDone);
        comJszt->setCurrentText(t::settled);
        tjsrq->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    });
    resize(360, 280);
}

void TF_Wxgl_Set::FormActivate()
{
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_wxd where id=?"), { order_.key });
    // The order was deleted since the list was read, so there is nothing to edit.
    if (r.empty()) {
        reject();
        return;
    }
    wx_spmc->setText(r.text(0, "wx_spmc"));
    comZt->setCurrentText(r.text(0, "wx_zt"));
    comJszt->setCurrentText(r.text(0, "wx_jszt"));
    tjsrq->setText(r.text(0, "wx_jsrq"));
    if (mode_ == Mode::Settlement) {
        comQz->setCurrentText(r.text(0, "wx_qz"));
        const QDateTime at = QDateTime::fromString(r.text(0, "wx_qjrq"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A stored text that does not fit the format, such as an empty one or a date without a
        // time, falls back to the current time.
        tqjrq->setDateTime(at.isValid() ? at : QDateTime::currentDateTime());
    } else {
        comQz->blockSignals(true);
        comQz->setCurrentText(t::pickupOpen);
        comQz->blockSignals(false);
        tqjrq->setDateTime(QDateTime::currentDateTime());
    }
    // The repair state is set in the state dialog only; the pickup takes
    // the pickup and settlement, the archived order its settlement.
    comZt->setEnabled(mode_ == Mode::State);
    // Pickup mode alone may touch these two; btnOKClick passes the same condition to saveState, so
    // the two must change together.
    comQz->setEnabled(mode_ == Mode::Pickup);
    tqjrq->setEnabled(mode_ == Mode::Pickup);
    // btnOKClick disables the button, so each activation has to start with it enabled.
    btnOK->setEnabled(true);
}

void TF_Wxgl_Set::saveKey()
{
    // The key does not go through the button, so without this test it could start a save while the
    // button is disabled.
    if (btnOK->isEnabled())
        btnOKClick();
}

void TF_Wxgl_Set::btnOKClick()
{
    RepairOrders logic(session_, *prompt_);
    // Only the settlement state and its date go to this save; the repair and pickup boxes are
    // disabled in this mode.
    if (mode_ == Mode::Settlement) {
        // Saved, or refused because another PC changed the order meanwhile:
        // either way the list reads it again.
        logic.saveSettlement(order_, comJszt->currentText(), tjsrq->text());
        accept();
        return;
    }
    // Disabled before the save so that saveKey does nothing while it runs. Each path that keeps
    // the dialog open must enable it again.
    btnOK->setEnabled(false);
    const RepairState st { comZt->currentText(), comQz->currentText(), comJszt->currentText(), tjsrq->text(),
        tqjrq->dateTime() };
    // Declined and Refused return to the dialog with the entries intact; the other outcomes leave
    // the switch and accept, a stale order included, so an accepted dialog does not prove that
    // something was written.
    switch (logic.saveState(order_, st, mode_ == Mode::Pickup)) {
    case RepairOrders::Outcome::Declined:
        btnOK->setEnabled(true); // back to the dialog
        return;
    case RepairOrders::Outcome::Refused:
        btnOK->setEnabled(true);
        return;
    case RepairOrders::Outcome::Stale: // the workbench reads the order again
    case RepairOrders::Outcome::Saved:
    case RepairOrders::Outcome::Cancelled:
    case RepairOrders::Outcome::PickedUp:
        break;
    }
    accept();
}

} // namespace kav
