/*
 * Lists the departments, lets the user search, add, rename and delete them, and hands the chosen
 * one back to the opening window. The list window runs the editor modally and tells it what to do
 * through the session's openMode; afterwards it reads savedCode() and reread() to decide whether
 * to reload. The database work goes through a Departments object, of which each window has its
 * own. Callers learn of changes through the partiesChanged property and the departmentsChanged
 * signal, which are set together.
 */
#include "accounts/forms/dept.h"

#include "core/prompt.h"
#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Dept::TF_Dept(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("部门管理"));
    // The department lists of its callers are reloaded only on 确定 or after
    // a save in the editor; 退出 and Esc leave them as they stand.
    setProperty("partiesChanged", false);
    auto* search = new QHBoxLayout;
    search->addWidget(label(QStringLiteral("部门名称或编号："), this));
    tkey = new QLineEdit(this);
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_dept.de_sn"), QStringLiteral("qmv_dept.de_name") });
    search->addWidget(tkey, 1);
    btnSearch2 = button(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    search->addWidget(btnSearch2);

    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("de_sn"), QStringLiteral("部门编号"), 100).count(),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 220) });
    connect(grid, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });

    btnAdd = button(QStringLiteral("增加"), [this] { btnAddClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btnDele = button(QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnOK = button(QStringLiteral("确定"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出"), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttonRow({ btnAdd, btn_Modi, btnDele, btnOK, btnExit }));
    resize(420, 420);
}

void TF_Dept::FormActivate()
{
    tkey->clear();
    btnSearch2Click();
}

bool TF_Dept::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnSearch2Click();
        return true;
    }
    return false;
}

void TF_Dept::btnSearch2Click()
{
    const SqlQuery q = logic_.searchQuery(tkey->text());
    grid->setQuery(q.sql, q.params);
}

// Names the callers that are told of a save at once. For others, such as "fyjsr_add", a save alone
// signals nothing; they are told when the user presses 确定.
bool TF_Dept::callerRefreshes() const
{
    static const QStringList stockCallers
        = { QStringLiteral("bmly"), QStringLiteral("bmth"), QStringLiteral("scrk"), QStringLiteral("sctk") };
    return stockCallers.contains(session_.dlg.callerForm);
}

// The editor reads openMode both when it opens and when it saves, so the mode must stay set for
// the whole of exec(). The caller's value is put back afterwards, because this window may itself
// have been opened in the middle of another window's "add" or "modi".
void TF_Dept::openEditor(const QString& mode)
{
    const QString code = mode == QLatin1String("modi") ? grid->currentText(QStringLiteral("de_sn")) : QString();
    const QString keep = session_.dlg.openMode;
    session_.dlg.openMode = mode;
    TF_Dept_Sele editor(session_, code, this, prompt_);
    editor.exec();
    session_.dlg.openMode = keep;
    if (editor.savedCode().isEmpty()) {
        // Refused because another PC changed the department: the list
        // shows the departments as they now stand.
        if (editor.reread())
            btnSearch2Click();
        return;
    }
    btnSearch2Click();
    // Reloading comes first: a department just added has no row to stand on until the query has
    // run again.
    grid->locate(QStringLiteral("de_sn"), editor.savedCode());
    if (callerRefreshes())
        markChanged();
}

void TF_Dept::markChanged()
{
    setProperty("partiesChanged", true);
    emit departmentsChanged();
}

void TF_Dept::btnAddClick()
{
    openEditor(QStringLiteral("add"));
}

void TF_Dept::btn_ModiClick()
{
    if (grid->rowCount() > 0 && grid->currentRow() >= 0)
        openEditor(QStringLiteral("modi"));
}

void TF_Dept::btnDeleClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // Done or refused, the list shows the departments as they now stand.
    logic_.remove(grid->shownRow(
        grid->currentRow(), QStringLiteral("qmv_dept"), { QStringLiteral("de_sn"), QStringLiteral("de_name") }));
    btnSearch2Click();
}

// With no current row the window still closes as accepted, and chosenCode() and chosenName() stay
// empty, so a caller has to check for that. Without a callerForm nobody is notified.
void TF_Dept::btnOKClick()
{
    if (grid->rowCount() > 0 && grid->currentRow() >= 0) {
        chosenCode_ = grid->currentText(QStringLiteral("de_sn"));
        chosenName_ = grid->currentText(QStringLiteral("de_name"));
    }
    if (!session_.dlg.callerForm.isEmpty())
        markChanged();
    accept();
}

// ------------------------------------------------------------------ editor

TF_Dept_Sele::TF_Dept_Sele(Session& session, const QString& code, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , code_(code)
{
    setWindowTitle(QStringLiteral("部门信息"));
    tname = columnEdit(QStringLiteral("qmv_dept.de_name"), 32);
    btnSave = button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("部门名称"), tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnSave, btnExit }));
}

// Reads the department afresh by its code instead of taking the name from the list. The row kept
// in shown_ is what btnSaveClick later passes to rename().
void TF_Dept_Sele::FormActivate()
{
    if (session_.dlg.openMode == QLatin1String("modi")) {
        shown_ = logic_.shownDepartment(code_);
        if (shown_.isNull()) {
            // Deleted by another PC since the list read it.
            prompt_->info(kRowGone);
            reread_ = true;
            reject();
            return;
        }
    }
    tname->setText(
        session_.dlg.openMode == QLatin1String("modi") ? shown_.value(QStringLiteral("de_name")) : QString());
    tname->setFocus();
}

// A refused rename ends in one of two ways. If the logic reports that the department must be read
// again, the editor closes with reread_ set and the list reloads; otherwise it stays open with the
// typed name. An empty code from add() likewise means nothing was saved, and the editor stays
// open.
void TF_Dept_Sele::btnSaveClick()
{
    if (session_.dlg.openMode == QLatin1String("modi")) {
        if (!logic_.rename(shown_, tname->text())) {
            if (logic_.reread()) {
                reread_ = true;
                reject();
            }
            return;
        }
        savedCode_ = code_;
    } else {
        savedCode_ = logic_.add(tname->text());
        if (savedCode_.isEmpty())
            return;
    }
    accept();
}

} // namespace kav
