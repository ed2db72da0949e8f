/*
 * Two small dialogs work on serial numbers. One shows the details of a single serial row as labels
 * and applies the action chosen in its combo to that row's id; the other lists the ledger rows of
 * one serial number in a grid and exports them. SerialTools carries out the change and builds the
 * history query, while the dialogs handle input and display.
 */
#include "stock/forms/kccx_ch.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kav {

// Returns a fresh vector by value, so a caller can adjust its columns without affecting another
// list. gl_djh has to stay first, because TF_Kccx_Chmx changes its count through cols.front().
std::vector<GridColumn> serialLedgerColumns(const QString& serialCaption)
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110).count(),
        GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 120),
        GridColumn(QStringLiteral("djlx"), QStringLiteral("单据类型"), 80),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("客户/供货商名称"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("g_xlh"), serialCaption, 160),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70) };
}

// The texts in shown are for display; the change in btnOKClick goes by serialId alone, so the
// caller must take both from the same row.
TF_Kccx_Ch::TF_Kccx_Ch(Session& session, QWidget* parent, Prompt* prompt, qint64 serialId, const Shown& shown)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(serialId)
{
    setObjectName(QStringLiteral("TF_Kccx_Ch"));
    setWindowTitle(QStringLiteral("序列号设置"));
    comCz = new QComboBox;
    // The chosen text itself goes back to SerialTools::setSerial, so the entries must reach the
    // combo unaltered.
    comCz->addItems(SerialTools::actions());
    comCz->setCurrentIndex(0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), label(shown.goods));
    form->addRow(QStringLiteral("商品名称："), label(shown.name));
    form->addRow(QStringLiteral("规格型号："), label(shown.model));
    form->addRow(QStringLiteral("单位："), label(shown.unit));
    form->addRow(QStringLiteral("颜色："), label(shown.colour));
    form->addRow(QStringLiteral("备注："), label(shown.remark));
    form->addRow(QStringLiteral("串号："), label(shown.serial));
    form->addRow(QStringLiteral("操作选择："), comCz);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

// Closes only when setSerial returns true; otherwise the dialog stays open with the choice kept.
// saveKey() comes here too.
void TF_Kccx_Ch::btnOKClick()
{
    if (logic_.setSerial(id_, comCz->currentText()))
        accept();
}

TF_Kccx_Chmx::TF_Kccx_Chmx(Session& session, QWidget* parent, Prompt* prompt, const QString& serial)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , serial_(serial)
{
    setObjectName(QStringLiteral("TF_Kccx_Chmx"));
    setWindowTitle(QStringLiteral("串号明细信息(串号：") + serial + QStringLiteral(")"));
    grid = new DataGrid(session.db(), this);
    std::vector<GridColumn> cols = serialLedgerColumns(QStringLiteral("串号"));
    cols.front().count(QString());
    grid->setColumns(cols);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grid, 1);
    lay->addLayout(buttonRow({ button(QStringLiteral("导出"), [this] { btnExportClick(); }),
        button(QStringLiteral("退出"), [this] { reject(); }) }));
    resize(1000, 480);
}

// Runs on activation and again on F2. serial_ is set at construction, so a repeat asks for the
// same serial number's rows afresh.
void TF_Kccx_Chmx::query()
{
    const SqlQuery q = logic_.history(serial_);
    grid->setQuery(q.sql, q.params);
}

void TF_Kccx_Chmx::btnExportClick()
{
    exportGridDialog(*grid, *prompt_, this, WorkbookKinds::XlsOnly);
}

bool TF_Kccx_Chmx::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        query();
        return true;
    }
    return false;
}

} // namespace kav
