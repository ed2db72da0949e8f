#include "masterdata/goods/forms/dictionary_forms.h"

#include "core/session.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

DictionaryListForm::DictionaryListForm(Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind)
    : PartnerForm(session, parent, prompt)
    , dict_(session, *prompt_, kind)
{
    const auto& info = dict_.info();
    setWindowTitle(info.listCaption);
    grid = new DataGrid(session.db(), this);
    std::vector<GridColumn> cols { GridColumn(info.codeColumn, info.codeCaption, 90),
        GridColumn(info.nameColumn, info.nameCaption, 180) };
    if (kind == Dictionary::Kind::Shelf) {
        cols.emplace_back(QStringLiteral("hj_wz"), QStringLiteral("库位位置"), 120);
        cols.emplace_back(QStringLiteral("hj_flag"), QStringLiteral("标志"), 50);
    }
    grid->setColumns(cols);
    // Like the data set it shows, the list always has a current row once it
    // holds rows: "确定" takes it without a click.
    btnAdd = new QPushButton(QStringLiteral("增加"));
    btnDele = new QPushButton(QStringLiteral("删除"));
    btnOK = new QPushButton(QStringLiteral("确定"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addLayout(buttonRow({ btnAdd, btnDele, btnOK, btnExit }));
    connect(btnAdd, &QPushButton::clicked, this, &DictionaryListForm::btnAddClick);
    connect(btnDele, &QPushButton::clicked, this, &DictionaryListForm::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &DictionaryListForm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::activated, this, [this](int) { btnOKClick(); });
    // A row is chosen by 确定 or a double click; Enter neither chooses it nor
    // moves the focus.
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);
    resize(kind == Dictionary::Kind::Shelf ? 520 : 380, 420);
}

void DictionaryListForm::FormActivate()
{
    reload();
}

void DictionaryListForm::reload()
{
    const auto& info = dict_.info();
    grid->setQuery(QStringLiteral("select * from %1 order by id%2")
                       .arg(info.table, info.newestFirst ? QStringLiteral(" desc") : QString()));
}

void DictionaryListForm::setComValue(bool afterAdd)
{
    if (!dict_.writesBack(session_.dlg.callerForm, afterAdd))
        return;
    writtenBack_
        = grid->rowCount() > 0 && grid->currentRow() >= 0 ? grid->currentText(dict_.info().nameColumn) : QString();
}

void DictionaryListForm::btnAddClick()
{
    DictionaryAddForm add(session_, this, prompt_, dict_.kind());
    if (add.exec() != QDialog::Accepted)
        return;
    reload();
    // The new entry, not an older one of the same name.
    grid->locate(dict_.info().codeColumn, add.savedCode());
    setComValue(true);
}

void DictionaryListForm::btnDeleClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    const int row = grid->currentRow();
    const ShownRow entry = grid->shownRow(row, dict_.info().table, dict_.listColumns());
    if (!dict_.remove(entry)) {
        // Refused because another PC deleted the entry: the list shows the
        // entries as they now stand.
        if (rowState(session_.db(), entry) != RowState::AsShown)
            reload();
        return;
    }
    reload();
    // A shelf is deleted in place: the shelf after it (the one before it when
    // it was the last) becomes current. The other lists are reopened at
    // their first row.
    if (dict_.kind() == Dictionary::Kind::Shelf && grid->rowCount() > 0)
        grid->setCurrentRow(std::min(row, grid->rowCount() - 1));
    setComValue(false);
}

void DictionaryListForm::btnOKClick()
{
    setComValue(false);
    accept();
}

DictionaryAddForm::DictionaryAddForm(Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind)
    : PartnerForm(session, parent, prompt)
    , dict_(session, *prompt_, kind)
{
    const auto& info = dict_.info();
    setWindowTitle(info.addCaption);
    tname = new QLineEdit;
    holdColumn(tname, { info.table + QLatin1Char('.') + info.nameColumn }, info.nameMaxLength);
    if (kind == Dictionary::Kind::ModelNo)
        refuseSearchChars(tname);
    btnOK = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(info.nameLabel));
    row->addWidget(tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &DictionaryAddForm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // F5 saves; Enter leaves the focus in the name box.
    setEnterMovesFocus(false);
}

void DictionaryAddForm::FormActivate()
{
    tname->setFocus();
}

void DictionaryAddForm::btnOKClick()
{
    if (const auto saved = dict_.add(tname->text())) {
        saved_ = *saved;
        savedCode_ = dict_.addedCode();
        accept();
    }
}

std::optional<QString> pickFromDictionary(
    Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind, const QString& callerForm)
{
    session.dlg.callerForm = callerForm;
    DictionaryListForm list(session, parent, prompt, kind);
    list.exec();
    return list.writtenBack();
}

} // namespace kav
