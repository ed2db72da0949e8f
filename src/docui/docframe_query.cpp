/*
 * Builds the query tab of a document window and runs what is done on it. The checked radio button
 * is the shared state: view() reads it, and searching, opening, printing, exporting and
 * unapproving branch on it. A search takes the filter boxes through queryFilter(), gets the SQL
 * for the view from queryService() and hands it to that view's grid. In the document and summary
 * views the focused row then fills a second list below, through setDjDetailList() or
 * setGoodsList(). buildQueryTab() has to run before the other methods, which use its widgets
 * without a null check.
 */
#include "docui/docframe.h"

#include "docui/docframe_parts.h"
#include "widgets/report/report_windows.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_picker.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

using namespace docframe;

// Lays the tab out from top to bottom: filter row, view row, hint, upper lists, lower panel. The
// button, radio and list signals are connected at the end, after the widgets have their first
// values, so setting those values starts no search.
void DocFrameForm::buildQueryTab()
{
    cxTab3 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab3);
    auto* filter = new QHBoxLayout;
    const DocKind::QueryTab& q = kind_->query;
    lDate3 = new QLabel(q.dateLabel, cxTab3);
    filter->addWidget(lDate3);
    tdate11 = dateEdit(cxTab3);
    tdate12 = dateEdit(cxTab3);
    filter->addWidget(tdate11);
    filter->addWidget(new QLabel(QStringLiteral("至"), cxTab3));
    filter->addWidget(tdate12);
    btnMenu1 = new QToolButton(cxTab3);
    btnMenu1->setText(QStringLiteral("▼"));
    btnMenu1->setPopupMode(QToolButton::InstantPopup);
    // The range has to be set before the search is called, because the search reads the dates back
    // from the two date boxes.
    auto* dates = datePresetMenu(btnMenu1, [this](const QDate& from, const QDate& to) {
        setDateRange(from, to);
        btnSearch1Click();
    });
    btnMenu1->setMenu(dates);
    filter->addWidget(btnMenu1);
    // The kind's own query label wins; without one the window's general party label is used.
    lKhName1 = new QLabel(q.partyLabel.isEmpty() ? captions_.partyLabel : q.partyLabel, cxTab3);
    filter->addWidget(lKhName1);
    tKhName1 = new QLineEdit(cxTab3);
    // With one search box for every view there is no party box.
    tKhName1->setVisible(kind_->party != PartyKind::None && q.searchLabel.isEmpty());
    lKhName1->setVisible(q.searchLabel.isEmpty());
    filter->addWidget(tKhName1);
    // Starts with the document key label because the document view is the one ticked at first;
    // setQueryView() changes it later for the goods views.
    lKey3 = new QLabel(q.searchLabel.isEmpty() ? q.docKeyLabel : q.searchLabel, cxTab3);
    filter->addWidget(lKey3);
    tKey3 = new QLineEdit(cxTab3);
    // One box for the documents and the goods views (and, alone, the party).
    holdSearch(tKey3,
        docframe::docSearchColumns(*kind_) + docframe::goodsSearchColumns()
            + (q.searchLabel.isEmpty() ? QStringList() : docframe::partySearchColumns(kind_->party)));
    if (kind_->party != PartyKind::None)
        holdSearch(tKhName1, docframe::partySearchColumns(kind_->party));
    filter->addWidget(tKey3, 1);
    btnSearch1 = new QPushButton(QStringLiteral("查询(F2)"), cxTab3);
    filter->addWidget(btnSearch1);
    v->addLayout(filter);
    queryFilterRow = filter;

    auto* views = new QHBoxLayout;
    // The four radio buttons have the same parent, so Qt lets only one of them be ticked. view()
    // and withoutSummaryView() count on this: ticking one is enough to clear the others.
    rDjb = new QRadioButton(QStringLiteral("单据表"), cxTab3);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), cxTab3);
    rMxb = new QRadioButton(QStringLiteral("明细表"), cxTab3);
    rBmb = new QRadioButton(captions_.partyView, cxTab3);
    // Needs both: a kind that lists parties and a caption for the view. With either missing the
    // button stays hidden and the view cannot be picked by mouse.
    rBmb->setVisible(kind_->lists.parties && !captions_.partyView.isEmpty());
    // setChecked() emits no clicked signal, and the views are wired to clicked, so this tick
    // neither arranges the lists nor searches; that is left to setQueryView() and
    // btnSearch1Click().
    rDjb->setChecked(true);
    views->addWidget(rDjb);
    views->addWidget(rHzb);
    views->addWidget(rMxb);
    views->addWidget(rBmb);
    views->addStretch();
    // The commands have a layout of their own and the exit button stays outside it, so a button
    // appended to queryButtons later still stands before the exit button.
    queryButtons = new QHBoxLayout;
    btn_Chakan3 = new QPushButton(QStringLiteral("查看单据"), cxTab3);
    btn_Prin3 = new QPushButton(QStringLiteral("打印"), cxTab3);
    btn_Export3 = new QPushButton(QStringLiteral("导出"), cxTab3);
    btn_UnChk = new QPushButton(QStringLiteral("取消审核"), cxTab3);
    btn_UnChkAll = new QPushButton(QStringLiteral("全部取消"), cxTab3);
    btn_Lxdy3 = new QPushButton(QStringLiteral("连续打印"), cxTab3);
    btn_Lxdy3->setVisible(captions_.queryBatchPrint);
    btn_Exit3 = new QPushButton(QStringLiteral("退出"), cxTab3);
    for (QPushButton* b : { btn_Chakan3, btn_Prin3, btn_Export3, btn_UnChk, btn_UnChkAll, btn_Lxdy3 })
        queryButtons->addWidget(b);
    views->addLayout(queryButtons);
    views->addWidget(btn_Exit3);
    v->addLayout(views);
    // The hint has a line of its own, so the views' row stays as wide as before.
    lHint3 = new QLabel(q.hint, cxTab3);
    lHint3->setStyleSheet(QStringLiteral("color:red"));
    v->addWidget(lHint3);

    // The lower panel: the bar of the focused row and the lists under it.
    queryLinesPanel = new QWidget(cxTab3);
    queryLinesPanel->setObjectName(QStringLiteral("queryLinesPanel"));
    // The two line lists, 32 and 34, are children of the lower panel and the others of the tab.
    // Hiding the panel therefore hides the line lists, the bar and the serial link together.
    cxGrid31View = new DataGrid(session_.db(), cxTab3);
    cxGrid32View = new DataGrid(session_.db(), queryLinesPanel);
    cxGrid33View = new DataGrid(session_.db(), cxTab3);
    cxGrid34View = new DataGrid(session_.db(), queryLinesPanel);
    cxGrid5View = new DataGrid(session_.db(), cxTab3);
    cxGrid36View = new DataGrid(session_.db(), cxTab3);
    khmsg = new QLabel(queryLinesPanel);
    // Hidden widgets take no room in a layout, so the stretch factors work per view: documents and
    // summary share the height 3 to 2 with the lower panel, while the detail and party lists,
    // having no panel, get the whole of it.
    v->addWidget(cxGrid31View, 3);
    v->addWidget(cxGrid33View, 3);
    v->addWidget(cxGrid5View, 5);
    v->addWidget(cxGrid36View, 5);
    auto* lower = new QVBoxLayout(queryLinesPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* detailBar = new QHBoxLayout;
    detailBar->addWidget(khmsg, 1);
    linkMx3 = new QPushButton(captions_.serialLink, queryLinesPanel);
    linkMx3->setFlat(true);
    linkMx3->setStyleSheet(QStringLiteral("color:#1f3f8f;text-decoration:underline"));
    detailBar->addWidget(linkMx3);
    lower->addLayout(detailBar, captions_.queryLinesPlaced ? 1 : 0);
    lower->addWidget(cxGrid32View, 1);
    lower->addWidget(cxGrid34View, 1);
    v->addWidget(queryLinesPanel, 2);
    placeLowerPanels();
    cxPage->addTab(cxTab3, captions_.queryTab);

    connect(btnSearch1, &QPushButton::clicked, this, &DocFrameForm::btnSearch1Click);
    if (captions_.queryEnterSearches) {
        connect(tKey3, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch1Click);
        connect(tKhName1, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch1Click);
    }
    connect(rDjb, &QRadioButton::clicked, this, [this] { setQueryView(View::Documents); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { setQueryView(View::Summary); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { setQueryView(View::Detail); });
    connect(rBmb, &QRadioButton::clicked, this, [this] { setQueryView(View::Parties); });
    // The lines below a document or a summary row are those of the row the
    // list stands on, however it came there: the commands act on that row.
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, [this] { setDjDetailList(); });
    connect(cxGrid33View, &DataGrid::currentRowChanged, this, [this] { setGoodsList(); });
    // One setting covers the three lists whose activation can open a document: the documents, the
    // detail rows and the lines under a summary row. For the last two the activation is connected
    // only when the captions ask for it.
    for (DataGrid* g : { cxGrid31View, cxGrid5View, cxGrid34View })
        g->setEnterActivates(captions_.enterActsOnRows);
    connect(cxGrid31View, &DataGrid::activated, this, &DocFrameForm::btn_Chakan3Click);
    if (captions_.detailRowPreviews)
        connect(cxGrid5View, &DataGrid::activated, this, &DocFrameForm::btn_Chakan3Click);
    if (captions_.summaryLinesOpen)
        connect(cxGrid34View, &DataGrid::activated, this, &DocFrameForm::btn_Chakan3Click);
    connect(btn_Chakan3, &QPushButton::clicked, this, &DocFrameForm::btn_Chakan3Click);
    connect(linkMx3, &QPushButton::clicked, this, [this] { showSerials(cxGrid32View); });
    connect(btn_Prin3, &QPushButton::clicked, this, &DocFrameForm::btn_Prin3Click);
    connect(btn_Export3, &QPushButton::clicked, this, &DocFrameForm::btn_Export3Click);
    connect(btn_UnChk, &QPushButton::clicked, this, &DocFrameForm::btn_UnChkClick);
    connect(btn_UnChkAll, &QPushButton::clicked, this, &DocFrameForm::btn_UnChkAllClick);
    connect(btn_Lxdy3, &QPushButton::clicked, this, &DocFrameForm::btn_Lxdy3Click);
    connect(btn_Exit3, &QPushButton::clicked, this, &DocFrameForm::reject);
    cxGrid31View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid31View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // With documents listed the menu opens anywhere over the list; its
        // commands act on the row it was opened on, or below the last row on
        // the current one.
        if (cxGrid31View->rowCount() == 0)
            return;
        cxGrid31View->selectRowAt(p);
        // exec() returns only once the menu is closed, so a menu on the stack lives as long as its
        // entries are needed.
        QMenu m;
        docListMenu(m);
        if (!m.isEmpty())
            m.exec(cxGrid31View->view()->viewport()->mapToGlobal(p));
    });
    cxGrid5View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid5View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (cxGrid5View->rowCount() == 0)
            return;
        // The row under the pointer becomes the current one before the menu opens, since
        // btn_Chakan3Click() takes the document number from the current row and not from the menu.
        cxGrid5View->selectRowAt(p);
        QMenu m;
        detailListMenu(m);
        if (!m.isEmpty())
            m.exec(cxGrid5View->view()->viewport()->mapToGlobal(p));
    });
}

// --------------------------------------------------------------- query tab

void DocFrameForm::docListMenu(QMenu& m)
{
    // The kind decides whether there is a menu at all. When nothing is added here, the caller
    // finds the menu empty and does not show it.
    if (!queryKind().query.docListMenu)
        return;
    // With docListMenuOwn the two standard entries are left out and the menu consists of what
    // docViewMenu() adds.
    if (!captions_.docListMenuOwn) {
        m.addAction(QStringLiteral("查看单据(&Y)"), this, &DocFrameForm::btn_Chakan3Click);
        // The entry copies the button's enabled state at the moment the menu opens, so that both
        // ways to the command agree.
        m.addAction(QStringLiteral("取消审核(&Z)"), this, &DocFrameForm::btn_UnChkClick)
            ->setEnabled(btn_UnChk->isEnabled());
    }
    docViewMenu(m);
}

// Offers no unapproving, because btn_UnChkClick() refuses with a warning outside the document
// view.
void DocFrameForm::detailListMenu(QMenu& m)
{
    if (!queryKind().query.detailMenu)
        return;
    m.addAction(QStringLiteral("查看单据(&Y)"), this, &DocFrameForm::btn_Chakan3Click);
    detailViewMenu(m);
}

// Takes the summary away from a window. The flag makes view(), setQueryView() and setGoodsList()
// ignore the summary even if its hidden button gets ticked. Needs the radio buttons, so call it
// after buildQueryTab(). Moving the tick runs no search.
void DocFrameForm::withoutSummaryView()
{
    summaryView_ = false;
    rHzb->hide();
    if (rHzb->isChecked())
        rDjb->setChecked(true);
}

// Turns the ticked button into a view. Documents is the fallback: it is also the answer when the
// summary button is ticked in a window without a summary.
DocFrameForm::View DocFrameForm::view() const
{
    if (summaryView_ && rHzb->isChecked())
        return View::Summary;
    if (rMxb->isChecked())
        return View::Detail;
    if (rBmb->isChecked())
        return View::Parties;
    return View::Documents;
}

// Gives the upper list of a view, never the line lists of the lower panel; callers that want the
// lines under a summary row pick cxGrid34View themselves.
DataGrid* DocFrameForm::viewGrid(View v) const
{
    switch (v) {
    case View::Summary:
        return cxGrid33View;
    case View::Detail:
        return cxGrid5View;
    case View::Parties:
        return cxGrid36View;
    case View::Documents:
        break;
    }
    return cxGrid31View;
}

// Shows the lists and labels that belong to a view and searches if the tab is in front. It does
// not tick the button for the view passed in, and the search goes by view(), so a caller other
// than the radio buttons has to tick the matching one first.
void DocFrameForm::setQueryView(View v)
{
    // A kind without a summary has no summary query: asked for one (its
    // hidden radio clicked), the view ran the stock-ledger summary with the
    // order lines' columns and met "no such column: jh_sl" in English.
    if (v == View::Summary && !summaryView_) {
        rDjb->setChecked(true);
        v = View::Documents;
    }
    const bool docs = v == View::Documents, sum = v == View::Summary, det = v == View::Detail,
               parties = v == View::Parties;
    cxGrid31View->setVisible(docs);
    cxGrid32View->setVisible(docs);
    cxGrid33View->setVisible(sum);
    cxGrid34View->setVisible(sum);
    cxGrid5View->setVisible(det);
    cxGrid36View->setVisible(parties);
    const DocKind::QueryTab& q = queryKind().query;
    khmsg->setVisible(docs || sum);
    queryLinesPanel->setVisible(docs || sum);
    lHint3->setVisible((docs || (sum && q.hintWithSummary)) && !q.hint.isEmpty());
    // 查看序列号 reads the lines of the focused document only (a window
    // without the link never shows it).
    linkMx3->setVisible(docs && !captions_.serialLink.isEmpty());
    // The per-party view does not search by the key text; one search box
    // for every view keeps its caption.
    if (q.searchLabel.isEmpty())
        lKey3->setText(docs || parties ? q.docKeyLabel : q.goodsKeyLabel);
    // Called after the lists and captions are set and before the search, so what it changes is not
    // overwritten above and already holds for the search below.
    queryViewChosen();
    // The page is known by its index, so a page inserted before it needs this number changed too.
    // While another page is in front, choosing a view only arranges the lists and runs no query.
    if (cxPage->currentIndex() == 2)
        btnSearch1Click();
}

// Only fills the boxes; the caller starts the search.
void DocFrameForm::setDateRange(const QDate& from, const QDate& to)
{
    tdate11->setDate(from);
    tdate12->setDate(to);
}

// Reads the boxes anew on each call and passes the two texts on untrimmed. The values are matched
// by position: from, to, party text, key text. The party code is left unset; setGoodsList() fills
// it in when it needs one.
QueryFilter DocFrameForm::queryFilter() const
{
    return { tdate11->date().toString(kDateFormat), tdate12->date().toString(kDateFormat), tKhName1->text(),
        tKey3->text() };
}

// Runs the query of the ticked view only; the other lists keep what they had until their own view
// is searched. The bar is emptied first, because the detail and party views have no focused row to
// describe in it.
void DocFrameForm::btnSearch1Click()
{
    querySearchStarts();
    khmsg->clear();
    const QueryFilter f = queryFilter();
    switch (view()) {
    case View::Documents: {
        const SqlQuery q = queryService().docViewQuery(f);
        // Column filters left from the last result are dropped before the new one is loaded, so
        // that they do not hide documents the new search finds.
        cxGrid31View->model()->query().clearColumnFilters();
        cxGrid31View->setQuery(q.sql, q.params);
        if (cxGrid31View->rowCount() > 0)
            cxGrid31View->setCurrentRow(0);
        // Called whatever the number of rows: for an empty result no row is set above, yet the bar
        // and the lower list must still let go of the previous document.
        setDjDetailList();
        cxGrid31View->view()->setFocus();
        break;
    }
    case View::Summary: {
        const SqlQuery q = queryService().summaryQuery(f);
        cxGrid33View->setQuery(q.sql, q.params);
        if (cxGrid33View->rowCount() > 0)
            cxGrid33View->setCurrentRow(0);
        // As with the documents, this also runs for an empty result, to clear the bar and reload
        // the lines for no goods.
        setGoodsList();
        cxGrid33View->view()->setFocus();
        break;
    }
    case View::Detail: {
        const SqlQuery q = queryService().detailQuery(f);
        cxGrid5View->setQuery(q.sql, q.params);
        // The focus moves into the list only where the window asks for it; otherwise it stays
        // where the operator was, for instance in the search box.
        if (captions_.detailSearchFocusesList)
            cxGrid5View->view()->setFocus();
        break;
    }
    case View::Parties: {
        const SqlQuery q = queryService().partiesQuery(f);
        cxGrid36View->setQuery(q.sql, q.params);
        break;
    }
    }
}

// Fills the bar and the line list for the focused document. It relies on the document query
// delivering the column gl_djh and, for kinds with a party, the party's name column, since both
// are read by name.
void DocFrameForm::setDjDetailList()
{
    const QString n = cxGrid31View->rowCount() > 0 ? cxGrid31View->currentText(QStringLiteral("gl_djh")) : QString();
    const PartyTable p = partyTable(kind_->party);
    // The name is read only when the kind has a party table and a document is focused; otherwise
    // the bar gets an empty party.
    const QString party = p.name.isEmpty() || n.isEmpty() ? QString() : cxGrid31View->currentText(p.name);
    if (n.isEmpty())
        khmsg->clear();
    else if (!captions_.docLinesLabel.isEmpty())
        khmsg->setText(captions_.docLinesLabel + party);
    else
        khmsg->setText(queryKind().query.docLinesCaption.arg(n, party));
    // Also run with an empty number, so that the list is loaded anew instead of keeping the lines
    // of the document focused before.
    const SqlQuery q = queryService().docLedgerQuery(n);
    cxGrid32View->setQuery(q.sql, q.params);
}

// Fills the bar and the line list for the focused summary row. The lines are looked up with the
// same filter boxes as the summary, so both cover the same dates and search texts as long as the
// boxes are unchanged.
void DocFrameForm::setGoodsList()
{
    if (!summaryView_)
        return;
    const QString g = cxGrid33View->rowCount() > 0 ? cxGrid33View->currentText(QStringLiteral("g_sn")) : QString();
    const QString goodsName = cxGrid33View->currentText(QStringLiteral("g_name"));
    // A copy that may be narrowed below. When the summary is kept by party, the same goods can
    // stand in several rows: with goods 001 listed for party A and for party B, the party code
    // limits the lines to the party of the focused row.
    QueryFilter f = queryFilter();
    const PartyTable p = partyTable(kind_->party);
    if (g.isEmpty())
        khmsg->clear();
    else if (captions_.summaryByParty && !p.code.isEmpty()) {
        khmsg->setText(cxGrid33View->currentText(p.name) + QStringLiteral("--") + goodsName);
        f.partyCode = cxGrid33View->currentText(p.code);
    } else
        khmsg->setText(captions_.summaryLinesLabel + goodsName);
    const SqlQuery q = queryService().goodsLedgerQuery(g, f);
    cxGrid34View->setQuery(q.sql, q.params);
}

void DocFrameForm::btn_Chakan3Click()
{
    // The per-party view names no document.
    if (view() == View::Parties)
        return;
    // A summary row stands for goods and has no document number, so there the document is taken
    // from the focused line of the lower list.
    DataGrid* g = view() == View::Summary ? cxGrid34View : viewGrid(view());
    if (g->rowCount() == 0) {
        // Some kinds open a preview even when nothing is listed; it is asked for with an empty
        // document number.
        if (queryKind().query.emptyViewPreview)
            outputSaved(QString(), true, true);
        return;
    }
    previewSaved(g->currentText(QStringLiteral("gl_djh")));
}

// Prints the upper list of the current view with that view's template. The steps are in order: the
// report is made, the figures are guarded, the template is loaded, then rows and variables are put
// in, and last it is shown.
void DocFrameForm::btn_Prin3Click()
{
    DataGrid* g = viewGrid(view());
    const DocKind& k = queryKind();
    const QString file = view() == View::Documents
        ? k.docListTemplate
        : (view() == View::Summary ? k.summaryTemplate : (view() == View::Detail ? k.detailTemplate : k.partyTemplate));
    // An empty list prints only for kinds that allow it.
    if (g->rowCount() == 0 && !k.query.emptyListPrints)
        return;
    // The report is a member, so it outlives this method; the next print replaces it and frees the
    // one before.
    report_ = std::make_unique<Report>();
    // The list prints what its grid shows of the figures.
    guardPrintFigures(*report_, session_, g->priceBasis(), g->heldBackFields());
    if (!loadTemplate(*report_, file))
        return;
    // The rows are read from the database again, not copied from the grid, so a change saved since
    // the search can show up on paper. Each SQL text must go with its own parameters: statement()
    // with statementParams(), sql() with sqlParams().
    const GridQuery& gq = g->model()->query();
    const bool filtered = view() == View::Documents && k.query.docListPrintFiltered;
    setListRows(*report_,
        filtered ? session_.db().rows(gq.statement(), gq.statementParams())
                 : session_.db().rows(gq.sql(), gq.sqlParams()));
    ReportVariables vars = companyVariables(session_.settings.company);
    // For these kinds the company note stays in the document list only; here it is taken out
    // before the variables reach the report.
    if (view() != View::Documents && k.query.companyNoteOnDocListOnly)
        vars.values.removeIf([](const QPair<QString, QString>& v) { return v.first == QLatin1String("comNote"); });
    const QueryFilter f = queryFilter();
    vars.set(QStringLiteral("date1"), f.from);
    vars.set(QStringLiteral("date2"), f.to);
    if (view() == View::Documents && k.query.docListTitle) {
        const QString party = tKhName1->text().trimmed();
        // Without a text for "all", the title begins with the party label less its last character,
        // the colon: "客户：" gives "客户". With such a text, the title begins with the party typed in
        // the box, or with that text when the box is blank.
        const QString head = captions_.listTitleAll.isEmpty()
            ? captions_.partyLabel.left(captions_.partyLabel.size() - 1)
            : (party.isEmpty() ? captions_.listTitleAll : party);
        vars.set(QStringLiteral("bTitle"), head + queryKind().docListTitle);
    } else if (view() == View::Summary && !k.summaryTitle.isEmpty())
        vars.set(QStringLiteral("bTitle"), k.summaryTitle);
    else if (view() == View::Detail && !k.detailTitle.isEmpty())
        vars.set(QStringLiteral("bTitle"), k.detailTitle);
    report_->applyVariables(vars);
    showReport(*report_);
}

void DocFrameForm::btn_Export3Click()
{
    // The upper list is exported, except in a summary view whose window wants the lines of the
    // focused row instead.
    exportGridDialog(view() == View::Summary && captions_.exportSummaryLines ? *cxGrid34View : *viewGrid(view()),
        *prompt_, this, queryKind().query.exportXlsOnly ? WorkbookKinds::XlsOnly : WorkbookKinds::Both);
}

// The focused document as number and id, or an empty reference when nothing is listed. It reads
// the document list whatever the view, so callers check the view first.
DocRef DocFrameForm::queryDoc() const
{
    if (cxGrid31View->rowCount() == 0)
        return {};
    return { cxGrid31View->currentText(QStringLiteral("gl_djh")),
        cxGrid31View->currentValue(QStringLiteral("id")).toLongLong() };
}

void DocFrameForm::btn_UnChkClick()
{
    // The command is also reached from the list's menu, so the button's state is checked here and
    // not left to the button alone.
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(queryKind().onlyDocViewUnapprove.isEmpty() ? DocumentService::kOnlyDocViewUnapprove
                                                                 : queryKind().onlyDocViewUnapprove);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    // Taken back (or deleted) by another PC first: told, and the list is read
    // again so it no longer shows the document as approved.
    const UnapproveResult r = queryService().unapprove(*prompt_, queryDoc());
    // Other results leave the list unread, with the operator still on the same row.
    if (r == UnapproveResult::Done || r == UnapproveResult::NotApproved)
        btnSearch1Click();
}

void DocFrameForm::btn_UnChkAllClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(DocumentService::kOnlyDocViewUnapproveAll);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    // The references are collected before anything is unapproved, so the batch works from a fixed
    // list and does not depend on the grid.
    QList<DocRef> docs;
    const Rows all = cxGrid31View->model()->allRows();
    for (int i = 0; i < all.size(); ++i)
        docs << DocRef(all.text(i, QStringLiteral("gl_djh")), all.integer(i, QStringLiteral("id")));
    // The mode is set just for the batch call and cleared straight after it, ahead of the early
    // return below; otherwise it would stay in the session when the batch listed nothing.
    session_.dlg.callerMode = QStringLiteral("kcpd");
    const DocumentService::Batch b = queryService().unapproveAll(*prompt_, docs, false);
    session_.dlg.callerMode.clear();
    // With nothing listed there is neither a new search nor a report.
    if (b.listed == 0)
        return;
    // The list is reopened before the operator is told the count.
    btnSearch1Click();
    prompt_->info(DocumentService::unapproveAllReport(b));
}

void DocFrameForm::btn_Lxdy3Click()
{
    if (!captions_.queryBatchPrint)
        return;
    if (view() != View::Documents) {
        prompt_->warn(QStringLiteral("连续打印只能在“单据表”进行。"));
        return;
    }
    // The emptiness test comes first, so the operator is not asked about printing an empty list.
    if (cxGrid31View->rowCount() == 0 || !prompt_->ask(queryKind().askBatchPrint))
        return;
    printEach(listedNumbers(cxGrid31View));
}

} // namespace kav
