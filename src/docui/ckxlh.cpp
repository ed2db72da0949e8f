/*
 * Shows the goods data and the serial numbers of one document line. The constructor builds empty
 * widgets, and FormActivate fills them from session_.dlg: seleSn is the key for the goods lookup,
 * callerMode is the serial text itself. Both must therefore be set by the time FormActivate runs.
 */
#include "docui/ckxlh.h"

#include "core/session.h"
#include "posting/documents/serial_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Ckxlh::TF_Ckxlh(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Ckxlh"));
    // Esc is its one key; Enter only breaks a line in the serial numbers.
    setEnterMovesFocus(false);
    setWindowTitle(QStringLiteral("查看序列号"));
    resize(420, 420);
    lSn = new QLabel(this);
    lName = new QLabel(this);
    lGg = new QLabel(this);
    lColor = new QLabel(this);
    mXlh = new QPlainTextEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), lSn);
    form->addRow(QStringLiteral("商品名称："), lName);
    form->addRow(QStringLiteral("规格型号："), lGg);
    form->addRow(QStringLiteral("颜色："), lColor);
    form->addRow(QStringLiteral("序列号信息："), mXlh);
    auto* buttons = buttonRow({ button(QStringLiteral("退出(Esc)"), [this] { reject(); }) });
    auto* lay = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the form, so the button row stays at the bottom.
    lay->addLayout(form, 1);
    lay->addLayout(buttons);
}

void TF_Ckxlh::FormActivate()
{
    const SerialViewGoods g = serialViewGoods(session_, session_.dlg.seleSn);
    lSn->setText(g.code);
    lName->setText(g.name);
    lGg->setText(g.model);
    lColor->setText(g.colour);
    // The text is a copy: edits made in the box don't go back to callerMode.
    mXlh->setPlainText(session_.dlg.callerMode);
}

} // namespace kav
