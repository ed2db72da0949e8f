/*
 * Builds the controls shared by the stock movement windows and carries them from reset to query to
 * output. The constructor only creates them; a derived constructor must then call layOut(), which
 * places them and makes the grid that print and export read. On activation the inputs are reset
 * under a flag and the derived search runs, reading them back through filter().
 */
#include "reports/forms/qmv_window.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

// The click handlers call the virtual search and check methods only when a button is pressed, by
// which time the derived object is complete, so its overrides are reached.
QmvWindow::QmvWindow(Session& session, QWidget* parent, Prompt* prompt, const Texts& texts)
    : ReportWindow(session, parent, prompt)
    , printTemplate_(texts.printTemplate)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.gl_djh2"), QStringLiteral("qmv_goodslist.g_sn"), QStringLiteral("qmv_goodslist.g_name"), QStringLiteral("qmv_goodslist.g_jm"), QStringLiteral("qmv_goodslist.gg_name"), QStringLiteral("qmv_goodslist.ghs_sn"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.gl_bz"), QStringLiteral("qmv_goodslist.u_name"), QStringLiteral("qmv_goodslist.ck_name") });
    comCk = new QComboBox;
    chkJq = new QCheckBox(QStringLiteral("精确查询"));
    btnSearch1 = button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    btn_Jgtb = button(texts.checkCaption, [this] { btn_JgtbClick(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
}

void QmvWindow::layOut(
    std::initializer_list<QPushButton*> leading, std::initializer_list<QWidget*> options, int width, int height)
{
    auto* tools = new QHBoxLayout;
    QWidget* before = btnSearch1; // the tool buttons follow the search in the tab order
    for (QPushButton* b : leading) {
        tools->addWidget(b);
        setTabOrder(before, b);
        before = b;
    }
    for (QPushButton* b : { btn_Jgtb, btn_Prin, btn_Export, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();
    auto* bar1 = new QHBoxLayout;
    addPeriod(bar1);
    // The picker receives the bar, while the tree it returns is placed beside the grid further
    // down.
    QWidget* tree = makeCategoryPicker(bar1);
    bar1->addWidget(label(QStringLiteral("仓库：")));
    bar1->addWidget(comCk);
    bar1->addStretch();
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(label(QStringLiteral("商品相关信息：")));
    bar2->addWidget(tkey, 1);
    bar2->addWidget(chkJq);
    bar2->addWidget(btnSearch1);
    for (QWidget* w : options)
        bar2->addWidget(w);
    bar2->addStretch();

    grid = new DataGrid(session_.db(), this);
    auto* body = new QHBoxLayout;
    body->addWidget(tree);
    body->addWidget(grid, 1);
    // Installing the layout on the window makes it the parent of the widgets placed in it,
    // including those created without one, such as tkey and comCk.
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(tools);
    lay->addLayout(bar1);
    lay->addLayout(bar2);
    lay->addLayout(body, 1);
    resize(width, height);
}

void QmvWindow::FormActivate()
{
    // Lets the derived search return early if a reset below triggers it; otherwise a query could
    // run on half-reset inputs.
    activating_ = true;
    tsplb->clear();
    tkey->clear();
    chkJq->setChecked(false);
    // The stock window hands a goods code over to be looked up exactly.
    const bool handed = !session_.dlg.queryGoodsSn.isEmpty();
    if (handed) {
        tkey->setText(session_.dlg.queryGoodsSn);
        chkJq->setChecked(true);
        // The code is used once: left in place, it would fill the key again at the next
        // activation.
        session_.dlg.queryGoodsSn.clear();
    }
    resetPeriod();
    btn_Jgtb->hide();
    fillWarehouses();
    resetCategory();
    resetOptions(handed);
    // Must be lowered before the search, which would otherwise return at once and leave the grid
    // without a fresh query.
    activating_ = false;
    btnSearch1Click();
}

QmvFilter QmvWindow::filter() const
{
    QmvFilter f;
    f.period = period();
    f.category = categoryCode();
    f.key = tkey->text();
    f.exact = chkJq->isChecked();
    f.warehouse = warehouseCode();
    return f;
}

void QmvWindow::btn_PrinClick()
{
    // An empty grid gives no preview and no message.
    if (grid->rowCount() == 0)
        return;
    ReportVariables v;
    v.set(QStringLiteral("ckName"), comCk->currentText());
    v.set(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    v.set(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The company's name, telephone, contact and address; not its note.
    previewList(printTemplate_, *grid, v, false, { QStringLiteral("comNote") });
}

void QmvWindow::btn_ExportClick()
{
    if (grid->rowCount() > 0)
        exportGridCommand(*grid);
}

} // namespace kav
