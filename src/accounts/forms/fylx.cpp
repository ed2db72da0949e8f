#include "accounts/forms/fylx.h"

#include "core/session.h"
#include "widgets/data_grid.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Fylx::TF_Fylx(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::DoesNothing)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("类型"));
    grid->setColumns({ GridColumn(QStringLiteral("fy_lx"), QStringLiteral("类型名称"), 160),
        GridColumn(QStringLiteral("fy_note"), QStringLiteral("附加说明"), 240) });
    resize(480, 380);
}

ExpenseTypes::Direction TF_Fylx::direction() const
{
    return session_.dlg.callerForm == QLatin1String("add1") ? ExpenseTypes::Income : ExpenseTypes::Expense;
}

void TF_Fylx::FormActivate()
{
    reload();
}

void TF_Fylx::reload()
{
    const SqlQuery q = logic_.listQuery(direction());
    grid->setQuery(q.sql, q.params);
}

void TF_Fylx::btn_AddClick()
{
    session_.dlg.dlgFlag = QStringLiteral("add");
    TF_Fylx_Sele editor(session_, direction(), 0, this, prompt_);
    const bool saved = editor.exec() == QDialog::Accepted;
    session_.dlg.dlgFlag.clear();
    if (saved)
        reload();
}

void TF_Fylx::btn_ModiClick()
{
    if (!hasCurrentRow())
        return;
    const qint64 id = currentId();
    session_.dlg.dlgFlag = QStringLiteral("modi");
    TF_Fylx_Sele editor(session_, direction(), id, this, prompt_);
    const bool saved = editor.exec() == QDialog::Accepted;
    session_.dlg.dlgFlag.clear();
    if (saved) {
        reload();
        grid->locate(QStringLiteral("id"), id);
    }
}

void TF_Fylx::btn_DeleClick()
{
    if (hasCurrentRow() && logic_.remove(currentId()))
        reload();
}

// ------------------------------------------------------------------ editor

TF_Fylx_Sele::TF_Fylx_Sele(
    Session& session, ExpenseTypes::Direction direction, qint64 id, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , direction_(direction)
    , id_(id)
{
    setWindowTitle(QStringLiteral("类型设置"));
    tname = columnEdit(QStringLiteral("qmv_fylx.fy_lx"), 32);
    tnote = columnEdit(QStringLiteral("qmv_fylx.fy_note"), 100);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型名称"), tname);
    form->addRow(QStringLiteral("附加说明"), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
}

void TF_Fylx_Sele::FormActivate()
{
    if (id_ <= 0)
        return;
    const Rows r = session_.db().rows(QStringLiteral("select fy_lx,fy_note from qmv_fylx where id=?"), { id_ });
    if (r.empty())
        return;
    tname->setText(r.text(0, QStringLiteral("fy_lx")));
    tnote->setText(r.text(0, QStringLiteral("fy_note")));
}

void TF_Fylx_Sele::btnOKClick()
{
    if (logic_.save(direction_, id_, tname->text(), tnote->text()))
        accept();
}

} // namespace kav
