#include "docui/modi_date_ly.h"

#include "core/session.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kav {

namespace {

// The chosen code, or the stored one when nothing is chosen: a warehouse,
// department or handler of the document that is no longer listed (a handler
// no longer flagged for sales, a warehouse the operator is no longer bound
// to) leaves its box without a choice, and reading the code of no item would
// fail the save (or write an empty code into the header).
QString codeOr(const QComboBox* box, const QString& stored)
{
    return box->currentIndex() >= 0 ? currentComSn(box) : stored;
}

} // namespace

TF_ModiDateLy::TF_ModiDateLy(Session& session, QWidget* parent, Prompt* prompt, const QString& number)
    : DateChangeDialog(session, parent, prompt)
    , logic_(session, *prompt_, number, session.dlg.docId)
{
    setObjectName(QStringLiteral("TF_ModiDateLy"));
    // The keys are F5 and Esc: Enter does not move the focus.
    setEnterMovesFocus(false);
    comCk2 = new QComboBox(this);
    comUser = new QComboBox(this);
    comDept = new QComboBox(this);
    holdColumn(tnote, { QStringLiteral("qmv_bmlyd.ly_note") }, ModiDateLy::kNoteLength);
    form()->addRow(QStringLiteral("仓库名称："), comCk2);
    form()->addRow(QStringLiteral("部门名称："), comDept);
    form()->addRow(QStringLiteral("经办人："), comUser);
    resize(400, 240);
}

void TF_ModiDateLy::FormActivate()
{
    const ModiDateLy::Header& h = logic_.header();
    gldjh->setText(h.number);
    showDate(h.day);
    fillComboText(comDept, logic_.departments(), h.deName);
    fillComboText(comCk2, logic_.warehouses(), h.ckName);
    fillComboText(comUser, logic_.handlers(), h.uName);
    tnote->setText(h.note);
}

void TF_ModiDateLy::btnSaveClick()
{
    const ModiDateLy::Header& h = logic_.header();
    const ModiDateLy::Result r
        = logic_.save(codeOr(comCk2, h.ckSn), codeOr(comDept, h.deSn), codeOr(comUser, h.uSn), tnote->text());
    if (!r.close)
        return;
    saved_ = r.number;
    if (!saved_.isEmpty())
        gldjh->setText(saved_);
    if (saved_.isEmpty())
        reject();
    else
        accept();
}

} // namespace kav
