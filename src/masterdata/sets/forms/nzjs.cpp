#include "masterdata/sets/forms/nzjs.h"

#include "core/number_format.h"
#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Nzjs::TF_Nzjs(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("数据结算"));
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    ldate = new QLabel;
    chkBackup = new QCheckBox(QStringLiteral("结算时备份数据库"));
    chkBackup->setChecked(true);
    connect(dateCg, &QDateEdit::dateChanged, this,
        [this](const QDate& d) { ldate->setText(YearEndSettlement::hintText(d)); });

    const NumberFormatSettings nf = session.settings.numberFormat();
    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 90).count(),
        GridColumn(QStringLiteral("nj_year"), QStringLiteral("年份"), 90),
        GridColumn(QStringLiteral("nj_xm"), QStringLiteral("结算项目"), 150),
        GridColumn(QStringLiteral("nj_ds"), QStringLiteral("单据数"), 70).sum(),
        GridColumn(QStringLiteral("nj_sl"), QStringLiteral("数量"), 100).sum(),
        GridColumn(QStringLiteral("nj_je"), QStringLiteral("金额"), 110).sum() });
    grid->setColumnFormat(QStringLiteral("nj_sl"), cellFormat(setSlColFormat(nf)), cellFormat(setSlSumFormat(nf)));
    grid->setColumnFormat(QStringLiteral("nj_je"), cellFormat(setJeColFormat(nf)), cellFormat(setHjjeSumFormat(nf)));

    btn_OK = button(QStringLiteral("确定结算"), [this] { btn_OKClick(); });
    btnExport = button(QStringLiteral("导出"), [this] { btnExportClick(); });
    btnDele = button(QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = button(QStringLiteral("退出"), [this] { reject(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("结算日期：")));
    top->addWidget(dateCg);
    top->addWidget(chkBackup);
    top->addStretch();
    auto* notes = new QVBoxLayout;
    notes->addWidget(ldate);
    for (const char* note : { "数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。",
             "提示：结算时需要较长时间，请耐心等待。", "注：库存盘点项的数量为盘点数量，金额为库存数量。" })
        notes->addWidget(new QLabel(QString::fromUtf8(note)));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { btn_OK, btnExport, btnDele, btnExit })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(notes);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);
    resize(720, 520);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the settlement date typed.
void TF_Nzjs::FormActivate()
{
    btn_OK->setEnabled(true);
    dateCg->setDate(YearEndSettlement::defaultDate());
    ldate->setText(YearEndSettlement::hintText(dateCg->date()));
    grid->setQuery(YearEndSettlement::listSql());
}

void TF_Nzjs::btn_OKClick()
{
    // 确定结算 goes off once both questions are answered yes, and on again
    // when the settlement has run to its end; one that stops on the way
    // leaves it off until the window is opened again.
    const bool done = logic_.settle(
        dateCg->date(), chkBackup->isChecked(), QDateTime::currentDateTime(),
        [this] { grid->setQuery(YearEndSettlement::listSql()); }, [this] { btn_OK->setEnabled(false); });
    if (done)
        btn_OK->setEnabled(true);
}

void TF_Nzjs::btnExportClick()
{
    // The command has no condition: an empty list is exported as well.
    exportGridDialog(*grid, *prompt_, this, WorkbookKinds::Both, EmptyGrid::Exported);
}

void TF_Nzjs::btnDeleClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // Deleted, or refused because another PC changed the list meanwhile: the
    // list shows the rows as they now stand.
    logic_.deleteRow(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_nj"), YearEndSettlement::listColumns()));
    grid->reload();
}

} // namespace kav
