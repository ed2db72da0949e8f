/*
 * Lets the operator pick a remark from the stored presets or from the remarks entered before, and
 * maintain the presets. FormActivate loads both grids; adding, modifying or deleting a preset
 * reloads only the preset grid. OK takes the text from the grid of the open tab, keeps it in
 * chosen_ and, for certain openers, also writes it into their note field. The opener has to be the
 * parent widget, since that is where the field is looked up.
 */
#include "docui/djbz.h"

#include "core/session.h"
#include "docui/djbz_add.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kav {

namespace {

// The opener's note field, whichever kind of edit it is.
bool writeNote(QWidget* opener, const QString& text)
{
    // The three edit classes are tried in turn because findChild matches on type as well as name,
    // and they share no text setter. The result is false without an opener or a matching field.
    if (!opener)
        return false;
    if (auto* e = opener->findChild<QLineEdit*>(QStringLiteral("tnote"))) {
        e->setText(text);
        return true;
    }
    if (auto* e = opener->findChild<QPlainTextEdit*>(QStringLiteral("tnote"))) {
        e->setPlainText(text);
        return true;
    }
    if (auto* e = opener->findChild<QTextEdit*>(QStringLiteral("tnote"))) {
        e->setPlainText(text);
        return true;
    }
    return false;
}

} // namespace

// logic_ takes the prompt_ held by the base class, not the parameter, which is null by default.
TF_Djbz::TF_Djbz(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Djbz"));
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    resize(560, 400);
    gridPresets = new DataGrid(session.db(), this);
    gridPresets->setColumns({ GridColumn(QStringLiteral("dj_sn"), QStringLiteral("编号"), 80),
        GridColumn(QStringLiteral("dj_name"), QStringLiteral("内容"), 400) });
    connect(gridPresets, &DataGrid::activated, this, [this] { btnOKClick(); });
    // A double click on a preset chooses it; Enter does nothing here.
    gridPresets->setEnterActivates(false);
    setEnterMovesFocus(false);
    gridHistory = new DataGrid(session.db(), this);
    gridHistory->setColumns({ GridColumn(QStringLiteral("j_note"), QStringLiteral("内容"), 480) });
    // The recent remarks show their row numbers beside them, and the header
    // of the column holding the current cell (the list's one column) is
    // drawn bold in red.
    QTableView* history = gridHistory->view();
    history->verticalHeader()->show();
    connect(history->selectionModel(), &QItemSelectionModel::currentChanged, this, [history](const QModelIndex& cur) {
        history->horizontalHeader()->setStyleSheet(cur.isValid()
                ? QStringLiteral("QHeaderView::section { color: red; font-weight: bold; }")
                : QString());
    });
    tabs = new QTabWidget(this);
    // btnOKClick relies on this order: index 0 is the presets tab.
    tabs->addTab(gridPresets, QStringLiteral("单据常用备注信息"));
    tabs->addTab(gridHistory, QStringLiteral("单据备注录入历史"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("新增"), [this] { btnAddClick(); }));
    buttons->addWidget(button(QStringLiteral("修改"), [this] { btnModiClick(); }));
    buttons->addWidget(button(QStringLiteral("删除"), [this] { btnDelClick(); }));
    buttons->addStretch();
    buttons->addWidget(button(QStringLiteral("确定"), [this] { btnOKClick(); }));
    buttons->addWidget(button(QStringLiteral("取消"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs, 1);
    lay->addLayout(buttons);
}

void TF_Djbz::FormActivate()
{
    tabs->setCurrentIndex(0);
    reloadPresets();
    const SqlQuery h = RemarkPresets::historyQuery();
    gridHistory->setQuery(h.sql, h.params);
    gridHistory->setCurrentRow(0);
}

void TF_Djbz::reloadPresets()
{
    const SqlQuery p = RemarkPresets::presetsQuery();
    // Read before setQuery, which replaces the rows, so that the selection can be put back
    // afterwards.
    const int row = gridPresets->currentRow();
    gridPresets->setQuery(p.sql, p.params);
    // Keeps the row within the new list: if row 4, the last of five, was deleted, min(4, 3)
    // selects row 3. An empty list gives -1, which is raised to 0.
    gridPresets->setCurrentRow(qMax(0, qMin(row, gridPresets->rowCount() - 1)));
}

void TF_Djbz::btnAddClick()
{
    TF_Djbz_Add dlg(session_, this, prompt_, QStringLiteral("1"));
    if (dlg.exec() == QDialog::Accepted) {
        reloadPresets();
        // Moves to the last row, overriding the row reloadPresets restored; this is the new preset
        // as long as presetsQuery lists it last.
        gridPresets->setCurrentRow(gridPresets->rowCount() - 1);
    }
}

void TF_Djbz::btnModiClick()
{
    // With no rows there is no current id or text to hand to the edit dialog.
    if (gridPresets->rowCount() == 0)
        return;
    TF_Djbz_Add dlg(session_, this, prompt_, QStringLiteral("2"),
        gridPresets->currentValue(QStringLiteral("id")).toLongLong(),
        gridPresets->currentText(QStringLiteral("dj_name")));
    if (dlg.exec() == QDialog::Accepted)
        reloadPresets();
}

void TF_Djbz::btnDelClick()
{
    if (gridPresets->rowCount() == 0)
        return;
    // The list is reloaded only when remove reports success; otherwise grid and selection stay as
    // they are.
    if (logic_.remove(gridPresets->currentValue(QStringLiteral("id")).toLongLong()))
        reloadPresets();
}

void TF_Djbz::btnOKClick()
{
    const bool presets = tabs->currentIndex() == 0;
    DataGrid* g = presets ? gridPresets : gridHistory;
    // Stored before the opener is checked, so chosenText() also serves openers whose note field
    // isn't written here. The two grids name their text column differently.
    chosen_ = g->currentText(presets ? QStringLiteral("dj_name") : QStringLiteral("j_note"));
    if (RemarkPresets::writesNote(session_.dlg.callerForm))
        writeNote(parentWidget(), chosen_);
    accept();
}

} // namespace kav
