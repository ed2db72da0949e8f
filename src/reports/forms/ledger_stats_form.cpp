/*
 * Serves every kind in ledgerStatsKinds() with one window class; the kind says which boxes,
 * columns, rights and texts a window has. The constructor only builds the widgets; FormActivate()
 * resets them, loads the party list and starts the first query. btnSearch2Click() collects the
 * boxes through filter(), lets logic_ turn that into SQL and loads the grid in view, the document
 * list or the summary. The party picked is kept in the session's dlg fields, not in the window.
 * Preview, print, export and the context menu work from the grids.
 */
#include "reports/forms/ledger_stats_form.h"

#include "core/combo_lists.h"
#include "core/number_format.h"
#include "core/session.h"
#include "docui/ckxlh.h"
#include "docui/party_panel.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/text_room.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

// Boxes a kind does not ask for are not created, so the other methods test tsplb, comCk, comUser,
// rDjb, rHzb and summaryGrid before use. The grids are not loaded here.
LedgerStatsForm::LedgerStatsForm(Session& session, const LedgerStatsKind& kind, QWidget* parent, Prompt* prompt)
    : ReportWindow(session, parent, prompt)
    , logic_(session, kind)
{
    setObjectName(QString::fromUtf8(kind.form));
    setWindowTitle(QString::fromUtf8(kind.caption));
    setPriceBasis(ledgerPrices(kind.partyKinds + kind.departmentKinds));

    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    // No click handler: a button with a menu opens the menu itself. Each entry carries its index
    // into kindFilter, by which filterKind() finds the text to filter for.
    btn_GuoLv = button(QStringLiteral("数据过滤"), {});
    PopupMenu_Filter = new QMenu(this);
    for (int i = 0; i < int(kind.kindFilter.size()); ++i)
        PopupMenu_Filter->addAction(
            QString::fromUtf8(kind.kindFilter[size_t(i)].first), this, [this, i] { filterKind(i); });
    btn_GuoLv->setMenu(PopupMenu_Filter);
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : { btn_ChaKan, btn_GuoLv, btn_Prin, btn_Export, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();

    // Two rows, so that on a small screen every box keeps room for its text:
    // the period, party and category; then the warehouse or handler and the
    // search.
    auto* bar = new QHBoxLayout;
    auto* bar2 = new QHBoxLayout;
    addPeriod(bar, QStringLiteral("查询时间："));
    tGhsName = new QLineEdit;
    // The party box searches the party list as it is typed: a search box,
    // it swallows the characters that upset a search.
    refuseSearchChars(tGhsName);
    holdSearch(tGhsName, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_ghsxx.ghs_sn"), QStringLiteral("qmv_ghsxx.ghs_name"), QStringLiteral("qmv_ghsxx.ghs_jm"), QStringLiteral("qmv_dept.de_sn"), QStringLiteral("qmv_dept.de_name") });
    // partyPanel is created further down; the handler reads the member only when the button is
    // clicked.
    btnGhsSele = button(QStringLiteral("..."), [this] { partyPanel->show(); });
    bar->addWidget(label(QString::fromUtf8(kind.partyLabel)));
    bar->addWidget(tGhsName);
    bar->addWidget(btnGhsSele);
    QWidget* tree = nullptr;
    if (kind.category != StatsCategory::None) {
        tree = makeCategoryPicker(bar);
        // Only these three trees draw the leaves and inner nodes with their
        // images and the current node in bold red.
        DBTreeView->setMarksNodes(kind.marksTreeNodes);
    }
    bar->addStretch();
    if (kind.warehouseFilter) {
        comCk = new QComboBox;
        comCk->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        bar2->addWidget(label(QStringLiteral("仓库：")));
        bar2->addWidget(comCk);
    }
    if (kind.handlerFilter) {
        comUser = new QComboBox;
        comUser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        bar2->addWidget(label(QStringLiteral("经办人：")));
        bar2->addWidget(comUser);
    }
    tKey = new QLineEdit;
    refuseSearchChars(tKey);
    holdSearch(tKey, QStringList { QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.gl_djh2"), QStringLiteral("qmv_goodslist.g_sn"), QStringLiteral("qmv_goodslist.g_name"), QStringLiteral("qmv_goodslist.g_jm"), QStringLiteral("qmv_goodslist.gg_name"), QStringLiteral("qmv_goodslist.ghs_sn"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.gl_bz"), QStringLiteral("qmv_goodslist.u_name"), QStringLiteral("qmv_goodslist.ck_name") });
    keepRoomFor(tGhsName, typingRoom());
    keepRoomFor(tKey, typingRoom());
    if (tsplb)
        keepRoomFor(tsplb, QStringLiteral("所有类别"));
    if (tsplb
        && (QString::fromUtf8(kind.form) == QLatin1String("TF_Rktj")
            || QString::fromUtf8(kind.form) == QLatin1String("TF_Cktj")))
        refuseSearchChars(tsplb);
    bar2->addWidget(label(QString::fromUtf8(kind.searchLabel)));
    bar2->addWidget(tKey, 1);
    btnSearch2 = button(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    bar2->addWidget(btnSearch2);

    auto* views = new QHBoxLayout;
    if (kind.summary) {
        rDjb = new QRadioButton(QStringLiteral("单据表"));
        rHzb = new QRadioButton(QStringLiteral("汇总表"));
        rDjb->setChecked(true);
        views->addWidget(rDjb);
        views->addWidget(rHzb);
        views->addStretch();
        // setChecked() does not emit clicked(), so FormActivate() can check rDjb again without
        // starting a query from here.
        connect(rDjb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
        connect(rHzb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    }

    // The party picker: a key released in the party box filters it.
    partyPanel = new QWidget(this);
    partyGrid = new DataGrid(session.db(), partyPanel);
    const bool customers = kind.party != StatsParty::SuppliersAndDepartments;
    partyGrid->setColumns({ GridColumn(QStringLiteral("code"), QStringLiteral("编号"), 80),
        GridColumn(QStringLiteral("name"), customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("tele"), QStringLiteral("联系电话"), 90),
        GridColumn(QStringLiteral("address"), QStringLiteral("联系地址"), 140) });
    btnPartyOk = button(QStringLiteral("确定(F5)"), [this] { pickParty(); });
    btnPartyExit = button(QStringLiteral("退出(Esc)"), [this] { partyPanel->hide(); });
    connect(partyGrid, &DataGrid::activated, this, [this] { pickParty(); });
    auto* pl = new QVBoxLayout(partyPanel);
    pl->addWidget(partyGrid, 1);
    pl->addLayout(buttonRow({ btnPartyOk, btnPartyExit }));
    partyPanel->hide();
    // Esc closes the whole window.
    showListOnKeyRelease(tGhsName,
        [this, customers] {
            // Typing does not choose a party: until pickParty() runs, a search keeps the party
            // last picked.
            partyPanel->show();
            const QStringList fields = customers ? QStringList { "name", "jm" } : QStringList { "name", "jm", "code" };
            partyGrid->setFilter(FilterGroup::search(fields, tGhsName->text().trimmed()));
        },
        { Qt::Key_Escape });

    grid = new DataGrid(session.db(), this);
    setGridColumns(grid, kind.documents);
    connect(grid, &DataGrid::activated, this, [this] { btn_ChaKanClick(); });
    barPopupMenu = new QMenu(this);
    barPopupMenu->addAction(QStringLiteral("复制单据号(&Z)"), this, [this] { copyNumber(); });
    if (kind.serials)
        barPopupMenu->addAction(QStringLiteral("查看序列号(&Y)"), this, [this] { showSerials(); });
    // rDjb starts checked, so the summary grid begins hidden; btnSearch2Click() switches the two.
    if (kind.summary) {
        summaryGrid = new DataGrid(session.db(), this);
        setGridColumns(summaryGrid, *kind.summary);
        summaryGrid->hide();
    }
    // The menu opens over any grid of the window, as long as the document
    // grid has rows; its items act on the document grid.
    for (DataGrid* g : { grid, summaryGrid, partyGrid }) {
        if (!g)
            continue;
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area such as a table view the position comes in viewport coordinates, so it
        // is mapped from the viewport and not from the view, which would shift the menu by the
        // headers.
        connect(g->view(), &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            if (grid->rowCount() > 0)
                barPopupMenu->popup(g->view()->viewport()->mapToGlobal(p));
        });
    }

    // Hidden widgets take no room in a layout: the party panel opens to the left of the grid, and
    // of the two grids the visible one fills the rest.
    auto* body = new QHBoxLayout;
    if (tree)
        body->addWidget(tree);
    body->addWidget(partyPanel);
    body->addWidget(grid, 1);
    if (summaryGrid)
        body->addWidget(summaryGrid, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(tools);
    lay->addLayout(bar);
    lay->addLayout(bar2);
    if (kind.summary)
        lay->addLayout(views);
    lay->addLayout(body, 1);
    resize(1100, 600);
}

namespace {

// A column's width for what it shows, as the other lists size theirs: the
// ledger's dates carry their time ("2026-12-15 16:45"), names of goods and
// parties take up to a dozen characters.
int statsColumnWidth(const StatsColumn& c)
{
    // Number columns get their width from the format alone. Text columns are looked up by field
    // name and take 80 if the table does not list them.
    switch (c.format) {
    case StatsFormat::Amount:
        return 90;
    case StatsFormat::Quantity:
        return 80;
    case StatsFormat::Rate:
        return 60;
    case StatsFormat::Text:
        break;
    }
    static const std::pair<const char*, int> widths[] = { { "gl_djh", 120 }, { "gl_kdrq", 130 }, { "ghs_name", 150 },
        { "kh_name", 150 }, { "g_sn", 90 }, { "g_name", 160 }, { "gc_name", 90 }, { "dw_name", 50 }, { "gg_name", 90 },
        { "color_name", 60 }, { "ck_name", 90 }, { "gl_bz", 120 }, { "gl_note", 120 }, { "g_bz", 120 },
        { "kh_address", 150 }, { "kh_tele", 100 }, { "u_name", 70 }, { "g_sccs", 100 }, { "z_name", 80 },
        { "gl_dzl", 60 }, { "gl_tax", 60 } };
    for (const auto& [field, width] : widths)
        if (qstrcmp(field, c.field) == 0)
            return width;
    return 80;
}

} // namespace

void LedgerStatsForm::setGridColumns(DataGrid* g, const StatsView& view)
{
    std::vector<GridColumn> cols;
    bool first = true;
    for (const StatsColumn& c : view.columns) {
        GridColumn col(QString::fromUtf8(c.field), QString::fromUtf8(c.caption), statsColumnWidth(c));
        switch (c.format) {
        case StatsFormat::Amount:
            col.formatted(amountFormat());
            // The sum normally gets a format of its own; with sumInColumnFormat that step is left
            // out.
            if (!c.sumInColumnFormat)
                col.footerFormat = amountSumFormat();
            break;
        case StatsFormat::Quantity:
            col.formatted(quantityFormat());
            col.footerFormat = quantitySumFormat();
            break;
        case StatsFormat::Rate:
            col.formatted(cellFormat(DisplayFormat { QStringLiteral("0.00;-0.00"), {}, {} }));
            break;
        case StatsFormat::Text:
            break;
        }
        if (c.summed)
            col.sum();
        // The record count stands under the first column, or, if countUnderFirst is off, the first
        // column holds only the label 记录数： and the number stands under gl_kdrq. A view with
        // neither that flag nor a gl_kdrq column further right shows no number.
        if (first)
            view.countUnderFirst ? col.count() : col.label(QStringLiteral("记录数："));
        else if (!view.countUnderFirst && QString::fromUtf8(c.field) == QLatin1String("gl_kdrq"))
            col.count(QString());
        first = false;
        cols.push_back(std::move(col));
    }
    g->setColumns(std::move(cols));
}

// Returns a reference, so callers read, set and clear the code in the session through it. Any
// other StatsParty than SuppliersAndDepartments uses the customer's field.
QString& LedgerStatsForm::partySlot()
{
    return kind().party == StatsParty::SuppliersAndDepartments ? session_.dlg.curGhsSn : session_.dlg.curKhSn;
}

// Runs when the window is shown, not again when it comes back from a preview,
// the template choice or another program: that would throw away the period
// and the conditions typed.
void LedgerStatsForm::FormActivate()
{
    // While this is set btnSearch2Click() returns at once, so whatever the resets below trigger
    // cannot query with only half of the boxes reset. One query follows at the end.
    activating_ = true;
    resetPeriod();
    tGhsName->clear();
    partySlot().clear();
    partyPanel->hide();
    if (RzPanel_GClass && QString::fromUtf8(kind().form) != QLatin1String("TF_Xsmltj"))
        RzPanel_GClass->hide();
    resetCategory();
    const QString form = QString::fromUtf8(kind().form);
    // The text matters beyond its look: filter() reports a category as named whenever this box is
    // not empty, which 所有类别 makes true and clear() makes false.
    if (tsplb) {
        if (form == QLatin1String("TF_Rktj") || form == QLatin1String("TF_Cktj"))
            tsplb->setText(QStringLiteral("所有类别"));
        else if (form == QLatin1String("TF_Fhdzd") || form == QLatin1String("TF_Shdzd"))
            tsplb->clear();
    }
    const SqlQuery parties = logic_.parties();
    partyGrid->setQuery(parties.sql, parties.params);
    if (rDjb)
        rDjb->setChecked(true);
    if (comCk)
        fillWarehouses(false);
    // The list holds the users with u_jy=0; the entry for all handlers comes last and is the one
    // chosen at the start.
    if (comUser) {
        fillCombo(comUser,
            setComListWhereExtraLast(session_, QStringLiteral("qmv_user"), QStringLiteral("u_name"),
                QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy=0"),
                QStringLiteral("所有经办人")));
        comUser->setCurrentIndex(comUser->count() - 1);
    }
    // Columns the operator has no right to are switched off in both grids. Only a kind with a
    // summary has a summaryGrid, so *kind().summary is read only where it exists.
    for (DataGrid* g : { grid, summaryGrid }) {
        if (!g)
            continue;
        const StatsView& view = g == grid ? kind().documents : *kind().summary;
        for (const StatsColumn& c : view.columns)
            g->setColumnAllowed(QString::fromUtf8(c.field), logic_.allowed(c.right));
    }
    btn_Prin->setEnabled(logic_.allowed(kind().printRight));
    activating_ = false;
    // Has to follow activating_ = false, or the first query would be skipped.
    btnSearch2Click();
}

bool LedgerStatsForm::summaryShown() const
{
    // False for a kind without a summary, where rHzb is null; shownGrid() therefore does not
    // return a null summaryGrid.
    return rHzb && rHzb->isChecked();
}

DataGrid* LedgerStatsForm::shownGrid() const
{
    return summaryShown() ? summaryGrid : grid;
}

StatsFilter LedgerStatsForm::filter() const
{
    StatsFilter f;
    f.period = period();
    f.partyCode = const_cast<LedgerStatsForm*>(this)->partySlot();
    f.category = categoryCode();
    f.categoryNamed = tsplb && !tsplb->text().isEmpty();
    f.key = tKey->text();
    if (comCk)
        f.warehouse = warehouseCode();
    // The handler is passed by name, not by code; -1 is the entry for all and leaves f.handler
    // unset.
    if (comUser && currentComSn(comUser) != QLatin1String("-1"))
        f.handler = comUser->currentText();
    return f;
}

// Settles the party and the visible grid before the query is built, since filter() and shownGrid()
// depend on them. The kind filter is dropped, so a new result starts with all its rows.
void LedgerStatsForm::btnSearch2Click()
{
    if (activating_)
        return;
    partyPanel->hide();
    // While the box holds any text, the party last picked stays in force.
    if (tGhsName->text().trimmed().isEmpty())
        partySlot().clear();
    grid->clearFilter();
    if (summaryGrid) {
        grid->setVisible(!summaryShown());
        summaryGrid->setVisible(summaryShown());
    }
    // Kept for the print only once it loaded: a query that failed is not printed.
    const SqlQuery q = summaryShown() ? logic_.summary(filter()) : logic_.documents(filter());
    shownGrid()->setQuery(q.sql, q.params);
    last_ = q;
}

// Entries without a text lift the filter again. The filter belongs to the document grid, so the
// menu does nothing while the summary is shown.
void LedgerStatsForm::filterKind(int entry)
{
    if (summaryShown() || entry < 0 || entry >= int(kind().kindFilter.size()))
        return;
    const QString k = QString::fromUtf8(kind().kindFilter[size_t(entry)].second);
    if (k.isEmpty()) {
        grid->clearFilter();
        return;
    }
    FilterGroup g;
    // Kinds compare without letter case: LIKE does, on the stored kind texts.
    g.items.push_back(
        { QStringLiteral("gl_flag"), kind().containsKind ? FilterItem::Op::Contains : FilterItem::Op::Like, k });
    grid->setFilter(g);
}

// The name must be set before the search: btnSearch2Click() clears the picked code while the party
// box is blank. For the same reason a party without a name ends up as a search over all parties.
void LedgerStatsForm::pickParty()
{
    // Over an empty list it takes no party: the query then runs for all.
    partySlot() = partyGrid->currentText(QStringLiteral("code"));
    tGhsName->setText(partyGrid->currentText(QStringLiteral("name")));
    partyPanel->hide();
    btnSearch2Click();
}

// Also runs when a row of the document grid is activated. Opens nothing while the summary is
// shown, when the grid is empty or when documentFor() returns false for the number.
void LedgerStatsForm::btn_ChaKanClick()
{
    if (summaryShown() || grid->rowCount() == 0)
        return;
    ReportDocument doc;
    if (logic_.documentFor(grid->currentText(QStringLiteral("gl_djh")), doc))
        previewDocument(doc);
}

void LedgerStatsForm::btn_PrinClick()
{
    if (!btn_Prin->isEnabled())
        return;
    // Template, grid and variables must all come from the same view, the summary's or the
    // documents'.
    const StatsView& view = summaryShown() ? *kind().summary : kind().documents;
    // Every row of the last query: the grid's kind filter does not narrow the print.
    previewList(QString::fromUtf8(view.templateFile), *shownGrid(),
        logic_.printVariables(filter(), tGhsName->text(), summaryShown()), true);
}

void LedgerStatsForm::btn_ExportClick()
{
    if (shownGrid()->rowCount() > 0)
        exportGridCommand(*shownGrid(), kind().xlsOnly);
}

void LedgerStatsForm::copyNumber()
{
    if (grid->rowCount() > 0)
        QApplication::clipboard()->setText(grid->currentText(QStringLiteral("gl_djh")));
}

void LedgerStatsForm::showSerials()
{
    if (grid->rowCount() == 0)
        return;
    // g_xlh and g_sn are handed over through the session's fields, so both are set before the
    // dialog is built.
    session_.dlg.callerMode = grid->currentText(QStringLiteral("g_xlh"));
    session_.dlg.seleSn = grid->currentText(QStringLiteral("g_sn"));
    {
        // The block destroys the dialog before the fields are cleared, so it can read them for as
        // long as it lives; once cleared, they do not reach the next dialog that looks at them.
        TF_Ckxlh dlg(session_, this, &prompt());
        dlg.exec();
    }
    session_.dlg.callerMode.clear();
    session_.dlg.seleSn.clear();
}

// Only the pointer to a kind is captured, so the list behind ledgerStatsKinds() has to stay alive
// and in place as long as windows can be opened. Every call of the factory builds a new window.
void registerLedgerStatsForms()
{
    for (const LedgerStatsKind& k : ledgerStatsKinds()) {
        const LedgerStatsKind* kind = &k;
        registerForm(QString::fromUtf8(k.form), [kind](const FormContext& c) -> QDialog* {
            return new LedgerStatsForm(c.session, *kind, c.parent, c.prompt);
        });
    }
}

} // namespace kav
