/*
 * Shows purchase and sales document lines in one grid, found by two search texts. Opening the
 * window clears both boxes and lists with empty search texts; after that the search button or F2
 * reads the boxes again. Both ways take the SQL and its parameters from the logic_ member and hand
 * them to the grid, so no query text is put together here.
 */
#include "stock/forms/djcx.h"

#include "core/session.h"
#include "stock/forms/kccx_ch.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Djcx::TF_Djcx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Djcx"));
    setWindowTitle(QStringLiteral("单据查询"));
    txlh = new QLineEdit;
    tkey2 = new QLineEdit;
    // Search boxes: the characters that would break the search never go in.
    refuseSearchChars(txlh);
    holdSearch(txlh, QStringList { QStringLiteral("qmv_tkc.t_xlh") });
    refuseSearchChars(tkey2);
    holdSearch(tkey2, QStringList { QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.g_name") });
    grid = new DataGrid(session.db(), this);
    grid->setColumns(serialLedgerColumns(QStringLiteral("序列号")));
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("商品编号/名称/简码/序列号信息：")));
    top->addWidget(txlh, 1);
    top->addWidget(label(QStringLiteral("供货商/客户：")));
    top->addWidget(tkey2, 1);
    top->addWidget(button(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    top->addWidget(button(QStringLiteral("导出"), [this] { btnExportClick(); }));
    top->addWidget(button(QStringLiteral("退出"), [this] { reject(); }));
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid, 1);
    resize(1100, 560);
}

void TF_Djcx::FormActivate()
{
    txlh->clear();
    tkey2->clear();
    // Asks the logic directly, because btnSearchClick() returns at once while the first box is
    // empty, as it is here.
    const SqlQuery q = logic_.documents({}, {});
    grid->setQuery(q.sql, q.params);
}

void TF_Djcx::btnSearchClick()
{
    // The first box must hold more than blanks, even when the party box is filled; otherwise the
    // grid keeps its rows. Trimming serves this test alone: the text goes to the query as typed.
    if (txlh->text().trimmed().isEmpty())
        return;
    const SqlQuery q = logic_.documents(txlh->text(), tkey2->text());
    grid->setQuery(q.sql, q.params);
}

void TF_Djcx::btnExportClick()
{
    exportGridDialog(*grid, *prompt_, this, WorkbookKinds::XlsOnly);
}

bool TF_Djcx::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnSearchClick();
        return true;
    }
    return false;
}

} // namespace kav
