/*
 * Two dialogs over the warranty notes: a list and an editor for one note. The list opens the
 * editor with note 0 for a new note or with the id of the current one, and queries its grid again
 * when the editor closes, however it closed. Neither dialog writes SQL itself: changes go through
 * WarrantyNotes together with the row as it was shown, so a note changed elsewhere is refused
 * instead of overwritten.
 */
#include "frontdesk/forms/bxsm_forms.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/grid_shown.h"
#include "widgets/memo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Bxsm::TF_Bxsm(Session& session, qint64 line, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , line_(line)
{
    setObjectName(QStringLiteral("TF_Bxsm"));
    setWindowTitle(QStringLiteral("保修说明"));
    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("bx_mc"), QStringLiteral("保修说明"), 260),
        GridColumn(QStringLiteral("bx_mr"), QStringLiteral("默认"), 50) });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grid, 1);
    lay->addLayout(buttonRow({ button(QStringLiteral("增加"), [this] { btnAddClick(); }),
        button(QStringLiteral("删除"), [this] { btnDeleClick(); }),
        button(QStringLiteral("确定"), [this] { btnOkClick(); }), button(QStringLiteral("退出"), [this] { reject(); }),
        button(QStringLiteral("修改"), [this] { btnModiClick(); }) }));
    connect(grid, &DataGrid::activated, this, &TF_Bxsm::btnOkClick);
    resize(420, 360);
}

void TF_Bxsm::FormActivate()
{
    reload();
}

void TF_Bxsm::reload()
{
    const SqlQuery q = WarrantyNotes::listQuery();
    grid->setQuery(q.sql, q.params);
}

void TF_Bxsm::btnAddClick()
{
    TF_Bxsm_Edit d(session_, 0, this, prompt_);
    d.exec();
    reload();
}

void TF_Bxsm::btnModiClick()
{
    if (grid->rowCount() == 0)
        return;
    // Taken before the dialog opens, because the reload below replaces the rows and the note has
    // to be found again by its id.
    const qint64 id = grid->currentValue(QStringLiteral("id")).toLongLong();
    TF_Bxsm_Edit d(session_, id, this, prompt_);
    d.exec();
    // The notes read again stay on the note modified, which 确定 then takes.
    reload();
    grid->locate(QStringLiteral("id"), id);
}

void TF_Bxsm::btnDeleClick()
{
    if (grid->rowCount() == 0)
        return;
    // Deleted, or refused because another PC changed or deleted the note
    // meanwhile: the list is read again.
    logic_.remove(currentShown(*grid, QStringLiteral("qmv_bxsm"), WarrantyNotes::kColumns));
    // Also runs when the operator answered no; then it merely refreshes the list.
    reload();
}

void TF_Bxsm::btnOkClick()
{
    // With no note to take, OK ends like a cancel, so a caller that tests for Accepted does not
    // believe a note was chosen.
    if (grid->rowCount() == 0) {
        reject();
        return;
    }
    if (line_ != 0 && !logic_.choose(line_, currentShown(*grid, QStringLiteral("qmv_bxsm"), WarrantyNotes::kColumns))) {
        reload(); // changed or deleted on another PC meanwhile: the list is read again
        return;
    }
    accept();
}

TF_Bxsm_Edit::TF_Bxsm_Edit(Session& session, qint64 note, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , note_(note)
{
    setObjectName(note == 0 ? QStringLiteral("TF_Bxsm_Add") : QStringLiteral("TF_Bxsm_Modi"));
    setWindowTitle(note == 0 ? QStringLiteral("增加保修说明") : QStringLiteral("修改保修说明"));
    tnote = new QPlainTextEdit(this);
    limitMemo(tnote, 200);
    holdColumn(tnote, { QStringLiteral("qmv_bxsm.bx_mc") });
    chkMr = new QCheckBox(QStringLiteral("设置为默认选择"), this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(QStringLiteral("内容：")));
    lay->addWidget(tnote, 1);
    lay->addWidget(chkMr);
    lay->addWidget(label(QStringLiteral("默认选择指：选择配件后，自动选择的保修说明")));
    lay->addLayout(buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
    if (note != 0) {
        // Read once, when the dialog is built, and kept for the save. If the row is already gone,
        // the box stays empty and unticked.
        shown_ = logic_.shown(note);
        if (!shown_.isNull()) {
            tnote->setPlainText(shown_.value(QStringLiteral("bx_mc")));
            chkMr->setChecked(isTrueValue(shown_.value(QStringLiteral("bx_mr"))));
        }
    }
    resize(360, 240);
}

void TF_Bxsm_Edit::btnSaveClick()
{
    const QString text = tnote->toPlainText();
    // An existing note is saved against shown_, the row read at opening, not against a fresh read,
    // which would hide a change made meanwhile. Empty text is refused too, but keeps the dialog
    // open for typing.
    const bool ok = note_ == 0 ? logic_.add(text, chkMr->isChecked()) : logic_.modify(shown_, text, chkMr->isChecked());
    if (ok)
        accept();
    else if (note_ != 0 && !text.trimmed().isEmpty())
        reject(); // changed or deleted on another PC meanwhile: the list reads it again
}

} // namespace kav
