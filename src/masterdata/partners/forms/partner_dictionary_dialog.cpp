/*
 * Runs a small add, modify and delete dialog over one grid, with a panel under it that serves as
 * the form for both adding and modifying. FormActivate loads the list; the add and modify commands
 * set mode_, fill the panel and open it, and btnOKClick hands the name and flag to the subclass's
 * saveEntry. mode_ is empty while the panel is closed. editing_ keeps the row as it was read when
 * modifying began, so a save can be checked against the database. After a change the grid is read
 * again rather than patched.
 */
#include "masterdata/partners/forms/partner_dictionary_dialog.h"

#include "core/session.h"
#include "core/text_helpers.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

PartnerDictionaryDialog::PartnerDictionaryDialog(Session& session, QWidget* parent, Prompt* prompt, const Setup& setup)
    : PartnerForm(session, parent, prompt)
    , sql_(setup.sql)
{
    setWindowTitle(setup.caption);
    auto* page = new QGroupBox(setup.page);
    auto* pageLayout = new QVBoxLayout(page);
    // Without a search caption tsearch keeps its nullptr default, which is why FormActivate tests
    // it before use.
    if (!setup.searchCaption.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(setup.searchCaption));
        tsearch = new QLineEdit;
        holdSearch(tsearch, setup.searchColumns);
        row->addWidget(tsearch, 1);
        pageLayout->addLayout(row);
        // The virtual call is made when the signal arrives, after construction, so the subclass's
        // override runs.
        connect(tsearch, &QLineEdit::textChanged, this, [this](const QString& t) { searchChanged(t); });
    }
    grid = new DataGrid(session.db(), this);
    grid->setColumns(setup.columns);
    pageLayout->addWidget(grid, 1);

    editPanel = new QFrame;
    editPanel->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(editPanel);
    panel->addWidget(new QLabel(setup.nameCaption));
    tname = new QLineEdit;
    holdColumn(tname, setup.nameColumns, setup.nameLength);
    panel->addWidget(tname, 1);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"));
    panel->addWidget(chkDefault);
    btnOK = new QPushButton(QStringLiteral("确定"));
    btnCancel = new QPushButton(QStringLiteral("退出"));
    panel->addWidget(btnOK);
    panel->addWidget(btnCancel);
    pageLayout->addWidget(editPanel);

    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("添加"));
    btnModi = new QPushButton(QStringLiteral("修改"));
    btnDele = new QPushButton(QStringLiteral("删除"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    buttons->addStretch();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then click one. btnOK and btnCancel need this too, but they already sit in the panel
    // and stay out of the bottom row.
    for (QPushButton* b : { btnAdd, btnModi, btnDele, btnExit, btnOK, btnCancel }) {
        b->setAutoDefault(false);
        if (b != btnOK && b != btnCancel)
            buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &PartnerDictionaryDialog::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &PartnerDictionaryDialog::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &PartnerDictionaryDialog::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnOK, &QPushButton::clicked, this, &PartnerDictionaryDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &PartnerDictionaryDialog::btnCancelClick);
    connect(grid, &DataGrid::activated, this, [this](int) { btnModiClick(); });
    editPanel->hide();
    resize(560, 420);
}

void PartnerDictionaryDialog::FormActivate()
{
    // Clearing a box that held text emits textChanged, and searchChanged may set a query of its
    // own. The full statement must therefore be set afterwards.
    if (tsearch)
        tsearch->clear();
    grid->setQuery(sql_);
    showPanel(false);
}

ShownRow PartnerDictionaryDialog::currentEntry() const
{
    return grid->shownRow(grid->currentRow(), tableName(), { nameField(), defaultField() });
}

QString PartnerDictionaryDialog::currentName() const
{
    return grid->rowCount() > 0 ? grid->currentText(nameField()) : QString();
}

void PartnerDictionaryDialog::showPanel(bool on)
{
    // Dropping the mode on close makes btnOKClick do nothing until add or modify sets it again.
    // Callers that open the panel set mode_ first.
    if (!on)
        mode_.clear();
    editPanel->setVisible(on);
    btnAdd->setEnabled(!on);
    btnModi->setEnabled(!on);
    if (on)
        tname->setFocus();
}

void PartnerDictionaryDialog::btnAddClick()
{
    mode_ = QStringLiteral("Add");
    tname->clear();
    chkDefault->setChecked(false);
    showPanel(true);
}

void PartnerDictionaryDialog::btnModiClick()
{
    if (grid->rowCount() == 0)
        return;
    mode_ = QStringLiteral("Modi");
    // The panel edits this row, whatever row the list stands on later.
    editing_ = currentEntry();
    tname->setText(grid->currentText(nameField()));
    chkDefault->setChecked(isTrueValue(grid->currentText(defaultField())));
    showPanel(true);
}

void PartnerDictionaryDialog::btnOKClick()
{
    if (mode_.isEmpty())
        return;
    const bool modify = mode_ == QLatin1String("Modi");
    // A null row asks saveEntry to add. If it refuses and the entry is unchanged in the database,
    // the panel stays open with the typed text for correction. The modify test comes first below
    // because editing_ may still hold a row from an earlier change while adding.
    if (!saveEntry(modify ? editing_ : ShownRow(), tname->text(), chkDefault->isChecked())) {
        // Refused because another PC changed the entry: the list reads the
        // entries again and the panel closes.
        if (modify && rowState(session_.db(), editing_) != RowState::AsShown) {
            grid->reload();
            showPanel(false);
        }
        return;
    }
    grid->reload();
    showPanel(false);
}

void PartnerDictionaryDialog::btnCancelClick()
{
    showPanel(false);
}

void PartnerDictionaryDialog::btnDeleClick()
{
    if (grid->rowCount() == 0)
        return;
    // Done or refused, the list shows the entries as they now stand.
    deleteEntry(currentEntry());
    grid->reload();
}

} // namespace kav
