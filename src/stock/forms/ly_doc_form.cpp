/*
 * Serves two document kinds, requisition and department return, from one class: the fourth query
 * tab and the columns of the grids. isReturn() is the switch between the kinds, and the session's
 * canSeeCbj decides on price and cost columns. buildFourthTab() creates the filter widgets, and
 * fourthFilter(), FormActivate() and buildDepartmentButtons() use them without a null check, so it
 * has to run first. A search of the fourth tab starts from its button, F2, a date preset or a
 * switch to the tab. These ways meet in the virtual btnSearch4Click(), which does nothing until a
 * derived window overrides it.
 */
#include "stock/forms/ly_doc_form.h"

#include "core/session.h"
#include "docui/party_panel.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

// Lays out two rows, filters and actions, and returns the layout below them still open. cxGrid41
// is created with the tab as parent but is not put into the layout, so the caller has to add it,
// after whatever it wants above the list. btnBm3 has no handler yet; buildDepartmentButtons()
// connects it.
QVBoxLayout* LyDocForm::buildFourthTab(const QString& caption, const QString& keyLabel, const QList<QPushButton*>& more)
{
    cxTab4 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab4);
    auto* bar = new QHBoxLayout;
    tdate41 = new QDateEdit(cxTab4);
    tdate42 = new QDateEdit(cxTab4);
    for (QDateEdit* d : { tdate41, tdate42 }) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    tBmmc4 = new QLineEdit(cxTab4);
    // A department's name (a window whose own rule says otherwise sets its own).
    holdSearch(tBmmc4, QStringList { QStringLiteral("qmv_dept.de_sn"), QStringLiteral("qmv_dept.de_name") });
    tKey4 = new QLineEdit(cxTab4);
    holdSearch(tKey4, QStringList { QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.gl_djh2"), QStringLiteral("qmv_goodslist.g_sn"), QStringLiteral("qmv_goodslist.g_name"), QStringLiteral("qmv_goodslist.g_jm"), QStringLiteral("qmv_goodslist.gg_name"), QStringLiteral("qmv_goodslist.ghs_sn"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.gl_bz"), QStringLiteral("qmv_goodslist.u_name"), QStringLiteral("qmv_goodslist.ck_name") });
    btnSearch4 = new QPushButton(QStringLiteral("查询(F2)"), cxTab4);
    btn_Export4 = new QPushButton(QStringLiteral("导出"), cxTab4);
    auto* exit = new QPushButton(QStringLiteral("退出"), cxTab4);
    bar->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab4));
    bar->addWidget(tdate41);
    bar->addWidget(new QLabel(QStringLiteral("至"), cxTab4));
    bar->addWidget(tdate42);
    btnMenu4 = new QToolButton(cxTab4);
    btnMenu4->setText(QStringLiteral("▼"));
    btnMenu4->setPopupMode(QToolButton::InstantPopup);
    // Both dates are set before the search runs, so the query sees the complete new period. The
    // date boxes have no change handler of their own here: a date edited by hand takes effect with
    // the next search.
    btnMenu4->setMenu(datePresetMenu(btnMenu4, [this](const QDate& from, const QDate& to) {
        tdate41->setDate(from);
        tdate42->setDate(to);
        btnSearch4Click();
    }));
    bar->addWidget(btnMenu4);
    bar->addWidget(new QLabel(QStringLiteral("领用部门："), cxTab4));
    bar->addWidget(tBmmc4);
    btnBm3 = new QToolButton(cxTab4);
    btnBm3->setText(QStringLiteral("…"));
    bar->addWidget(btnBm3);
    bar->addWidget(new QLabel(keyLabel, cxTab4));
    // The stretch of 1 gives the spare width of the row to the key box; the other filters keep
    // their natural size.
    bar->addWidget(tKey4, 1);
    bar->addWidget(btnSearch4);
    v->addLayout(bar);
    // The tab's actions on a row of their own, so that the filters keep their width.
    auto* actions = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge.
    actions->addStretch(1);
    // The caller's buttons come first, in list order, then export and exit. setParent() makes the
    // tab their owner, so they are deleted with it and must not be deleted by the caller; a null
    // entry would crash here.
    for (QPushButton* b : more) {
        b->setParent(cxTab4);
        actions->addWidget(b);
    }
    actions->addWidget(btn_Export4);
    actions->addWidget(exit);
    v->addLayout(actions);
    cxGrid41 = new DataGrid(session_.db(), cxTab4);
    cxPage->addTab(cxTab4, caption);
    connect(btnSearch4, &QPushButton::clicked, this, &LyDocForm::btnSearch4Click);
    // The list is searched by 查询(F2) and F2, not by Enter; a double click
    // on a row acts, Enter on it does nothing.
    cxGrid41->setEnterActivates(false);
    // With an empty list the click does nothing, so no file dialog opens for an export without
    // rows.
    connect(btn_Export4, &QPushButton::clicked, this, [this] {
        if (cxGrid41->rowCount() > 0)
            exportGridDialog(*cxGrid41, *prompt_, this);
    });
    connect(exit, &QPushButton::clicked, this, &DocFrameForm::reject);
    // Each switch to the tab searches again, so the list follows documents changed on the other
    // tabs. The page is compared by widget, not by index, so the tab may stand at any position.
    // The connection comes after addTab(), which can itself emit currentChanged when it adds the
    // first page.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (cxPage->widget(i) == cxTab4)
            btnSearch4Click();
    });
    return v;
}

// The connects need btnBm3 and partyPanel to exist already: with a null sender Qt only prints a
// warning and the button stays dead. Call it once, since a second call would attach the handlers
// twice.
void LyDocForm::buildDepartmentButtons()
{
    buildQueryDepartmentButton();
    connect(btnBm3, &QToolButton::clicked, this, [this] { showPartyPanelFor(cxTab4, tBmmc4, tBmmc4); });
    // A department chosen, the list's search box is emptied.
    connect(partyPanel, &PartyPanel::chosen, this, [this] { partyPanel->tkey->clear(); });
}

// Takes the filters as they stand in the widgets: the department goes in as the typed name, not as
// a code, and neither text is trimmed. A start date later than the end date is passed on
// unswapped. Fields of QueryFilter not named here keep their defaults.
QueryFilter LyDocForm::fourthFilter() const
{
    QueryFilter f;
    // Dates travel as text with leading zeros, such as 2024-03-05, a form in which text order
    // equals date order.
    f.from = tdate41->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.to = tdate42->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.party = tBmmc4->text();
    f.key = tKey4->text();
    return f;
}

void LyDocForm::FormActivate()
{
    // An activation while the entry tab prints only ends that hold: the
    // query tabs keep what the operator set.
    const bool setUp = activateSkip_ != QLatin1String("1");
    // The flag was read before this call, so whatever the base does to activateSkip_ cannot change
    // the decision below.
    DeptDocForm::FormActivate();
    if (!setUp)
        return;
    const QDate today = QDate::currentDate();
    // The default period runs from the first of the month to today: on 15 March 2024 it is
    // 2024-03-01 to 2024-03-15, and on the first of a month both dates are equal. Setting the
    // dates starts no search.
    tdate41->setDate(QDate(today.year(), today.month(), 1));
    tdate42->setDate(today);
    tKey4->clear();
    // The department boxes of both query tabs and the department list's
    // search box start empty.
    tKhName1->clear();
    partyPanel->tkey->clear();
    tBmmc4->clear();
}

// Returning true ends the handling here without asking the base. While the department list is open
// both F2 branches are skipped and the key goes to DeptDocForm, so the check of partyPanel has to
// stay in each of them.
bool LyDocForm::extraKey(QKeyEvent* e)
{
    if (!partyPanel->isVisible() && e->key() == Qt::Key_F2 && cxPage->currentWidget() == cxTab4) {
        btnSearch4Click();
        return true;
    }
    // F2 does nothing on the query tab.
    if (!partyPanel->isVisible() && e->key() == Qt::Key_F2 && cxPage->currentWidget() == cxTab3)
        return true;
    return DeptDocForm::extraKey(e);
}

// Exact, case-sensitive comparison: every code other than LT is treated as a requisition.
bool LyDocForm::isReturn() const
{
    return kind().code == QLatin1String("LT");
}

// Both texts are read as UTF-8, so literals passed in must be stored in that encoding. For kind
// LT, word("领用日期", "退回日期") gives 退回日期, otherwise 领用日期.
QString LyDocForm::word(const char* requisition, const char* ret) const
{
    return QString::fromUtf8(isReturn() ? ret : requisition);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> LyDocForm::entryColumns() const
{
    // One right governs both unit price and total cost, because either of them together with the
    // quantity would reveal the other.
    const bool cost = session_.settings.canSeeCbj;
    // A return differs in two places: the quantity caption, and gl_djh2, the number of the
    // requisition, which is allowed for returns only.
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("ly_sl", isReturn() ? "退回数量" : "领用数量"), amountSum("ly_zje", "总成本", cost),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("领用单号"), 120).allow(isReturn()),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> LyDocForm::pendingColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    // The captions are neutral and serve both kinds, so word() is not needed here.
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("ly_rq"), QStringLiteral("开单日期"), 130), qtySum("zsl", "数量"),
        amountSum("ly_zje", "总成本", cost), GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 90),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 100),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("ly_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> LyDocForm::pendingLineColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    // ly_zje is headed 总金额 here but 总成本 in the entry grid. It is the same field, so it stays under
    // the cost right despite the different caption.
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("ly_sl", "数量"), amountSum("ly_zje", "总金额", cost),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) };
}

// The total cost is read from zje here, while pendingColumns() reads ly_zje; the query behind each
// grid has to return the matching field name.
std::vector<GridColumn> LyDocForm::docViewColumns() const
{
    // A return lists its total quantity; a requisition its cost only.
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("ly_rq"), word("领用日期", "退回日期"), 130),
        qtySum("zsl", "退回总数量").allow(isReturn()), amountSum("zje", "总成本", session_.settings.canSeeCbj),
        GridColumn(QStringLiteral("de_name"), word("生产部门", "部门名称"), 100),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("ly_note"), QStringLiteral("备注"), 150),
        GridColumn(QStringLiteral("ly_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("ly_chkrq"), QStringLiteral("审核日期"), 90) };
}

std::vector<GridColumn> LyDocForm::ledgerColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    // Lines are identified by document number and goods alone; date and department captions appear
    // in summaryLineColumns() and detailColumns().
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("ly_sl", isReturn() ? "退回数量" : "领用数量"), amountSum("ly_zje", "总成本", cost),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> LyDocForm::summaryLineColumns() const
{
    // The lines of one goods in one department: the label names both.
    // A requisition shows the price before the quantity, a return the
    // quantity first.
    const bool cost = session_.settings.canSeeCbj;
    // Price and quantity are built once and placed by two opposite conditions in the list below:
    // LT gives quantity, price; otherwise price, quantity. Change both conditions together, or one
    // column appears twice and the other is lost.
    const GridColumn price
        = GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost);
    const GridColumn qty = qtySum("ly_sl", isReturn() ? "退回数量" : "领用数量");
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("ly_rq"), word("领用日期", "退回日期"), 120),
        GridColumn(QStringLiteral("de_name"), word("领用部门", "退回部门"), 90), isReturn() ? qty : price,
        isReturn() ? price : qty, amountSum("ly_zje", "总成本", cost),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("ly_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("ly_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> LyDocForm::summaryColumns() const
{
    // Totals stand in place of line values, zsl and zje instead of ly_sl and ly_zje, and there is
    // no unit price column.
    return { GridColumn(QStringLiteral("de_name"), word("领用单位", "退回单位"), 100).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60), qtySum("zsl", "总数量"),
        amountSum("zje", "总成本", session_.settings.canSeeCbj) };
}

std::vector<GridColumn> LyDocForm::detailColumns() const
{
    // The column layout itself comes from ledgerRowColumns(); only the captions of date,
    // department and warehouse and the cost right are supplied here.
    return ledgerRowColumns(word("领用日期", "退回日期"), word("领用部门", "退回部门"), session_.settings.canSeeCbj,
        QStringLiteral("仓库"));
}

} // namespace kav
