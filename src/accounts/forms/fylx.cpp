/*
 * Lists the expense or the income types and lets the user add, change and delete them. The
 * opener's callerForm picks the direction, and every reload and every editor opened here follows
 * it. The editor keeps the type as it read it and hands that back on saving, so that a change made
 * elsewhere meanwhile can be told from the user's own.
 */
#include "accounts/forms/fylx.h"

#include "core/prompt.h"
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

// Read anew at each call, so callerForm must stay as the opener set it until this window closes.
// Any value other than "add1" means expenses.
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

// Id 0 makes the editor start empty and save a new type. The list is read again only when the
// editor was accepted.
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
    // Kept aside because the reload below replaces the rows; locate() then finds the same type
    // again.
    const qint64 id = currentId();
    session_.dlg.dlgFlag = QStringLiteral("modi");
    TF_Fylx_Sele editor(session_, direction(), id, this, prompt_);
    editor.exec();
    session_.dlg.dlgFlag.clear();
    // Saved or refused because another PC changed the type, the list shows
    // the types as they now stand.
    reload();
    grid->locate(QStringLiteral("id"), id);
}

void TF_Fylx::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    // Passes the row with both texts as the list shows them, not just its id. The list is read
    // again whether or not the type was removed.
    logic_.remove(grid->shownRow(
        grid->currentRow(), QStringLiteral("qmv_fylx"), { QStringLiteral("fy_lx"), QStringLiteral("fy_note") }));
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

// For a new type the fields stay empty and shown_ stays null.
void TF_Fylx_Sele::FormActivate()
{
    if (id_ <= 0)
        return;
    // Read from the database and not taken from the list, which may be older.
    shown_ = logic_.shownType(id_);
    if (shown_.isNull()) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tname->setText(shown_.value(QStringLiteral("fy_lx")));
    tnote->setText(shown_.value(QStringLiteral("fy_note")));
}

void TF_Fylx_Sele::btnOKClick()
{
    // A null ShownRow stands for a new type. When saving fails, reread() separates two cases: true
    // closes the editor, false leaves it open with the input for correction.
    if (logic_.save(direction_, id_ > 0 ? shown_ : ShownRow(), tname->text(), tnote->text()))
        accept();
    else if (logic_.reread())
        reject(); // the list reads the types again
}

} // namespace kav
