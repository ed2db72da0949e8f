/*
 * Lays out a row of four command buttons above a grid and routes the first three to handlers that
 * each derived window supplies.
 */
#include "masterdata/forms/record_list_form.h"

#include "core/session.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

RecordListForm::RecordListForm(Session& session, QWidget* parent, Prompt* prompt, RowDoubleClick doubleClick)
    : ModalDialog(session, parent, prompt)
{
    // The handler is looked up at click time, not here, so the derived window's override runs
    // although the base constructor makes the connection.
    btn_Add = button(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    tools = new QHBoxLayout;
    for (QPushButton* b : { btn_Add, btn_Modi, btn_Dele, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();
    grid = new DataGrid(session.db(), this);
    if (doubleClick == RowDoubleClick::Modifies)
        connect(grid, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });
    body = new QVBoxLayout(this);
    body->addLayout(tools);
    // Stretch factor 1 gives the grid the spare height.
    body->addWidget(grid, 1);
}

bool RecordListForm::hasCurrentRow() const
{
    return grid->rowCount() > 0 && grid->currentRow() >= 0;
}

qint64 RecordListForm::currentId() const
{
    // Text that is no number converts to 0, so check hasCurrentRow() before using the id.
    return grid->currentValue(QStringLiteral("id")).toLongLong();
}

} // namespace kav
