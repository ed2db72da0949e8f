/*
 * Lists the report templates of one group in a grid and opens the selected one in the designer.
 * The group box and the grid are tied by comLxChange, which turns the chosen index into a query;
 * activation, a new choice and a successful rebuild of the catalogue go through it. The grid's
 * current row is the only record of which template is meant.
 */
#include "masterdata/sets/forms/bbsj.h"
#include "widgets/report/report_windows.h"

#include "core/prompt.h"
#include "core/session.h"
#include "report/report.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Bbsj::TF_Bbsj(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: all groups are listed again.
    activatedOnEveryReturn();
    setObjectName(QStringLiteral("TF_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    comLx = new QComboBox;
    comLx->addItems(ReportCatalogue::groups());
    btnDesign = button(QStringLiteral("设计报表"), [this] { btnDesignClick(); });
    btnRead = button(QStringLiteral("读取报表信息"), [this] { btnReadClick(); });
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("报表分类：")));
    top->addWidget(comLx);
    for (QPushButton* b : { btnDesign, btnRead })
        top->addWidget(b);
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    top->addStretch();

    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("b_sn"), QStringLiteral("编号"), 80).count(),
        GridColumn(QStringLiteral("b_name"), QStringLiteral("报表名称"), 200),
        GridColumn(QStringLiteral("b_file"), QStringLiteral("报表文件名称"), 150),
        GridColumn(QStringLiteral("b_lxmc"), QStringLiteral("报表分类"), 100) });
    // The row number is ignored, as btnDesignClick reads the grid's current row itself.
    connect(grid, &DataGrid::activated, this, [this](int) { btnDesignClick(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid, 1);
    // activated fires only on a choice by the operator, not on setCurrentIndex, so FormActivate
    // has to call comLxChange itself.
    connect(comLx, &QComboBox::activated, this, &TF_Bbsj::comLxChange);
    resize(640, 520);
}

void TF_Bbsj::FormActivate()
{
    comLx->setCurrentIndex(0);
    comLxChange();
}

void TF_Bbsj::comLxChange()
{
    // The group is passed as its position, so the items must keep the order of
    // ReportCatalogue::groups().
    const SqlQuery q = ReportCatalogue::listQuery(comLx->currentIndex());
    grid->setQuery(q.sql, q.params);
}

bool TF_Bbsj::hasRow() const
{
    return grid->rowCount() > 0 && grid->currentRow() >= 0;
}

void TF_Bbsj::btnDesignClick()
{
    if (!hasRow())
        return;
    const QString path = logic_.templatePath(grid->currentText(QStringLiteral("b_file")));
    // An empty path means there is no template to open, and the designer is not started.
    if (!path.isEmpty())
        designReportFile(path, this);
}

void TF_Bbsj::btnReadClick()
{
    // The list is read again only after a successful rebuild; otherwise the grid and its selection
    // stay.
    if (logic_.rebuild())
        comLxChange();
}

} // namespace kav
