/*
 * Adds or changes one service line of a repair order: its name, labour fee and note. A line id of
 * 0 means a new line and leaves the boxes blank; any other id makes FormActivate load that line
 * and keep it as line_. btnOKClick hands the order, the line and the entries to
 * RepairLines::saveService, and its result decides whether the dialog closes.
 */
#include "frontdesk/forms/wxgl_selefw.h"

#include "core/db/db.h"
#include "core/session.h"
#include "frontdesk/forms/wxgl_fields.h"
#include "frontdesk/wxgl_lines.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Wxgl_SeleFw::TF_Wxgl_SeleFw(
    Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order, qint64 lineId)
    : ModalDialog(session, parent, prompt)
    , order_(order)
    , number_(order.value(QStringLiteral("gl_djh")))
    , lineId_(lineId)
{
    setObjectName(QStringLiteral("TF_Wxgl_SeleFw"));
    setWindowTitle(QStringLiteral("故障维修-维修服务"));
    ldjh = label(number_, this);
    txmmc = columnEdit(QStringLiteral("qmv_wxsp.wx_xmmc"), 32);
    tgsj = wxgl_fields::amountEdit(this, 8, 2);
    tbz = columnEdit(QStringLiteral("qmv_wxsp.wx_bz"), 64);
    auto* fee = new QHBoxLayout;
    fee->addWidget(tgsj);
    fee->addWidget(label(QStringLiteral("元"), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("单据号："), ldjh);
    form->addRow(QStringLiteral("维修项目："), txmmc);
    form->addRow(QStringLiteral("工时费："), fee);
    form->addRow(QStringLiteral("备注："), tbz);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ btnOK, btnCancel }));
    resize(360, 200);
}

void TF_Wxgl_SeleFw::FormActivate()
{
    txmmc->clear();
    tbz->clear();
    tgsj->setText(QStringLiteral("0"));
    // A new line skips the load and keeps the blank texts and the fee of 0 set above.
    if (lineId_ != 0) {
        // Taken before the boxes are filled, so that a change made between the two reads still
        // differs from the row handed to the save.
        line_ = RepairLines(session_, *prompt_).shownLine(lineId_);
        const Rows r = session_.db().rows(QStringLiteral("select * from qmv_wxsp where id=?"), { lineId_ });
        if (!r.empty()) {
            txmmc->setText(r.text(0, "wx_xmmc"));
            tbz->setText(r.text(0, "wx_bz"));
            tgsj->setText(r.text(0, "wx_dj"));
        }
    }
    txmmc->setFocus();
}

void TF_Wxgl_SeleFw::btnOKClick()
{
    RepairLines lines(session_, *prompt_);
    // An empty ShownRow stands for "no line yet". The same RepairLines object must be asked for
    // refusedAsStale, as it reports on the save just tried; any other refusal leaves the dialog
    // open.
    if (lines.saveService(
            order_, lineId_ != 0 ? line_ : ShownRow {}, txmmc->text(), wxgl_fields::amount(tgsj), tbz->text()))
        accept();
    else if (lines.refusedAsStale())
        reject(); // the workbench reads the order and its lines again
}

} // namespace kav
