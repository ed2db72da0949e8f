/*
 * Builds and drives the tab that lists a form's pending documents above the lines of the selected
 * one. A search fills the upper grid, and setShspList follows its current row to fill the lower
 * grid and enable the line buttons. Buttons, menus, double clicks and typed cells lead to the same
 * handlers, which hand the change to the service of the document's own kind and then read the
 * lists again. A document is identified by its number together with the id of its header row.
 * Dialogs take their input and leave their answer in session_.dlg, so those fields are set just
 * before a dialog opens and emptied after it.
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
#include "docui/document_print.h"
#include "docui/modi_date.h"
#include "posting/approval/date_change.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"
#include "widgets/typed_decimals.h"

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

// Creates the filter row, the list with its side buttons and the lines panel, and only then
// connects signals, so that no handler can run before the widgets it reads exist. What a kind does
// not offer is mostly hidden rather than left out, because the handlers read the widgets without
// testing for null.
void DocFrameForm::buildPendingTab()
{
    cxTab2 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab2);
    auto* filter = new QHBoxLayout;
    pendingFilterRow = filter;
    lGhsName = new QLabel(
        captions_.pendingPartyLabel.isEmpty() ? captions_.partyLabel : captions_.pendingPartyLabel, cxTab2);
    filter->addWidget(lGhsName);
    tGhsName = new QLineEdit(cxTab2);
    // With keyOnly the party box and the sort box are hidden but still made: btnSearch2Click reads
    // both at every search, and then gets the empty text and the first sort entry they start with.
    const bool keyOnly = captions_.pendingKeyFilterOnly;
    tGhsName->setVisible(kind_->party != PartyKind::None && !keyOnly);
    filter->addWidget(tGhsName);
    lComSort = new QLabel(QStringLiteral("日期排列："), cxTab2);
    filter->addWidget(lComSort);
    comSort = new QComboBox(cxTab2);
    // The order of the two entries counts: btnSearch2Click takes index 1 as descending.
    comSort->addItems({ QStringLiteral("顺序"), QStringLiteral("倒序") });
    comSort->setVisible(!keyOnly);
    filter->addWidget(comSort);
    lChkKey = new QLabel(captions_.pendingKeyLabel, cxTab2);
    filter->addWidget(lChkKey);
    tchkKey = new QLineEdit(cxTab2);
    holdSearch(tchkKey, docframe::docSearchColumns(*kind_));
    if (kind_->party != PartyKind::None)
        holdSearch(tGhsName, docframe::partySearchColumns(kind_->party));
    filter->addWidget(tchkKey, 1);
    btnSearch2 = new QPushButton(QStringLiteral("查询(F2)"), cxTab2);
    filter->addWidget(btnSearch2);
    v->addLayout(filter);

    auto* mid = new QHBoxLayout;
    cxGrid2View = new DataGrid(session_.db(), cxTab2);
    mid->addWidget(cxGrid2View, 1);
    auto* side = new QVBoxLayout;
    btn_ChaKan = new QPushButton(QStringLiteral("查看单据"), cxTab2);
    btn_Dele = new QPushButton(QStringLiteral("删除单据"), cxTab2);
    btn_Check = new QPushButton(QStringLiteral("审核全部"), cxTab2);
    btn_Date = new QPushButton(captions_.dateButton, cxTab2);
    btn_Prin = new QPushButton(QStringLiteral("打印"), cxTab2);
    btn_Lxdy = new QPushButton(QStringLiteral("连续打印"), cxTab2);
    btn_Export = new QPushButton(QStringLiteral("导出"), cxTab2);
    btn_Exit = new QPushButton(QStringLiteral("退出"), cxTab2);
    for (QPushButton* b : { btn_ChaKan, btn_Dele, btn_Check, btn_Date, btn_Prin, btn_Lxdy, btn_Export, btn_Exit })
        side->addWidget(b);
    // Hidden for kinds without batch printing; btn_LxdyClick tests the same caption again.
    btn_Lxdy->setVisible(captions_.pendingBatchPrint);
    side->addSpacing(12);
    for (const QString& note : captions_.pendingNotes) {
        auto* l = new QLabel(note, cxTab2);
        l->setStyleSheet(QStringLiteral("color:#606060"));
        l->setWordWrap(true);
        side->addWidget(l);
    }
    side->addStretch();
    mid->addLayout(side);
    v->addLayout(mid, 1);

    // The pending document's lines: a panel of the height the window's
    // height gives (placeLowerPanels), its grid below the bar of its buttons.
    pendingLinesPanel = new QWidget(cxTab2);
    pendingLinesPanel->setObjectName(QStringLiteral("pendingLinesPanel"));
    auto* linesBox = new QVBoxLayout(pendingLinesPanel);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->setSpacing(0);
    auto* linesBar = new QHBoxLayout;
    using LinesLabel = Captions::PendingLinesLabel;
    lShParty = new QLabel(
        captions_.pendingLinesLabel == LinesLabel::Number ? QStringLiteral("单据编号：") : captions_.partyLabel, cxTab2);
    linesBar->addWidget(lShParty);
    lShPartyName = new QLabel(cxTab2);
    lShPartyName->setStyleSheet(QStringLiteral("color:#1f3f8f;font-weight:bold"));
    linesBar->addWidget(lShPartyName);
    // The two labels stay in the layout unseen, since setShspList clears lShPartyName at every
    // change of document.
    if (captions_.pendingLinesLabel == LinesLabel::None) {
        lShParty->hide();
        lShPartyName->hide();
    }
    linesBar->addStretch();
    btnAdd = new QPushButton(QStringLiteral("新增商品"), cxTab2);
    btnTab2Modi = new QPushButton(QStringLiteral("修改商品"), cxTab2);
    btnDele = new QPushButton(QStringLiteral("删除商品"), cxTab2);
    linkMx = new QPushButton(captions_.serialLink, cxTab2);
    linkMx->setFlat(true);
    linkMx->setStyleSheet(QStringLiteral("color:#1f3f8f;text-decoration:underline"));
    linesBar->addWidget(linkMx);
    linesBar->addWidget(btnAdd);
    linesBar->addWidget(btnTab2Modi);
    linesBar->addWidget(btnDele);
    linesBox->addLayout(linesBar, 1);
    cxGrid3View = new DataGrid(session_.db(), pendingLinesPanel);
    linesBox->addWidget(cxGrid3View);
    v->addWidget(pendingLinesPanel);
    // Has to come after cxGrid3View is made: placeLowerPanels tests only the panel before it sizes
    // the grid inside.
    placeLowerPanels();
    cxPage->addTab(cxTab2, captions_.pendingTab);

    connect(btnSearch2, &QPushButton::clicked, this, &DocFrameForm::btnSearch2Click);
    // activated comes from the user's choice only, not from an index set in code, so filling the
    // box above starts no search.
    connect(comSort, &QComboBox::activated, this, &DocFrameForm::btnSearch2Click);
    // Moving to another document brings its lines and the state of the line buttons with it.
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { setShspList(); });
    for (DataGrid* g : { cxGrid2View, cxGrid3View })
        g->setEnterActivates(captions_.enterActsOnRows);
    linesFollowWindowKeys(cxGrid3View);
    connect(cxGrid2View, &DataGrid::activated, this, &DocFrameForm::btn_ChaKanClick);
    connect(cxGrid3View, &DataGrid::activated, this, &DocFrameForm::btnTab2ModiClick);
    connect(btn_Check, &QPushButton::clicked, this, &DocFrameForm::btn_CheckClick);
    connect(btn_ChaKan, &QPushButton::clicked, this, &DocFrameForm::btn_ChaKanClick);
    connect(btn_Dele, &QPushButton::clicked, this, &DocFrameForm::btn_DeleClick);
    connect(btn_Date, &QPushButton::clicked, this, &DocFrameForm::btn_DateClick);
    connect(btn_Prin, &QPushButton::clicked, this, &DocFrameForm::btn_PrinClick);
    connect(btn_Lxdy, &QPushButton::clicked, this, &DocFrameForm::btn_LxdyClick);
    connect(btn_Export, &QPushButton::clicked, this, &DocFrameForm::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &DocFrameForm::reject);
    connect(btnAdd, &QPushButton::clicked, this, &DocFrameForm::btnAddClick);
    connect(btnTab2Modi, &QPushButton::clicked, this, &DocFrameForm::btnTab2ModiClick);
    connect(btnDele, &QPushButton::clicked, this, &DocFrameForm::btnDeleClick);
    connect(linkMx, &QPushButton::clicked, this, [this] { showSerials(cxGrid3View); });

    cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // With documents listed the menu opens anywhere over the list; over
        // a row, that row becomes the one its commands act on.
        if (cxGrid2View->rowCount() == 0)
            return;
        cxGrid2View->selectRowAt(p);
        // The menu is filled anew at each opening, so its items take the buttons' enabled state of
        // that moment.
        QMenu m;
        fillPendingMenu(m);
        // The point arrives in the coordinates of the viewport, as for any Qt scroll area, so the
        // viewport maps it to the screen. Mapped by the view itself, the menu would be off by the
        // size of the headers.
        m.exec(cxGrid2View->view()->viewport()->mapToGlobal(p));
    });
    cxGrid3View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        fillPendingLinesMenu(m);
        // A kind with fewer than three captions for this menu leaves it empty, and then nothing
        // opens.
        if (!m.isEmpty())
            m.exec(cxGrid3View->view()->viewport()->mapToGlobal(p));
    });
    // Stores a typed cell through the service of the document's kind. Each way out returns false,
    // after a success too: the stored figure reaches the grid by reading the lists again, not by
    // keeping the typed text in the cell.
    cxGrid3View->setEditHook([this](int row, const QString& field, const QString& text) {
        const qint64 id = cxGrid3View->value(row, QStringLiteral("id")).toLongLong();
        // A copy taken before anything is reloaded. doc refers into it and so still names the
        // edited document after the list has been read again and another row may be current.
        const DocRef shown = pendingDoc();
        const QString& doc = shown.number;
        const DocumentService::PendingEdit r
            = serviceOf(doc).setPendingChange(shown, id, editKind(kindOf(doc).line, field), text, prompt_);
        if (r == DocumentService::PendingEdit::Invalid) {
            prompt_->warn(QStringLiteral("“%1”不是有效的数值！").arg(text));
            return false;
        }
        if (r == DocumentService::PendingEdit::Refused) {
            // Approved or deleted by another PC, or the line deleted: the
            // list shows what is pending now.
            btnSearch2Click();
            return false;
        }
        // A figure the line cannot hold: refused and told, nothing changed.
        if (r == DocumentService::PendingEdit::Told)
            return false;
        // The order matters: the list is read again, its document found by number, then that
        // document's lines are loaded, and only then can the edited line be found by its id.
        cxGrid2View->reload();
        cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
        setShspList();
        cxGrid3View->locate(QStringLiteral("id"), id);
        return false;
    });
    // As the entry lines' cells: each takes its column editor's decimals.
    setTypedDecimals(cxGrid3View, [this](const QString& field) {
        // The kind is looked up at each call from the document selected then, because the listed
        // documents need not all be of the form's own kind.
        return typedCellDecimals(editKind(kindOf(pendingDjh()).line, field), session_.settings.qtyDecimals);
    });
}

// ------------------------------------------------------------- pending tab

void DocFrameForm::placeLowerPanels()
{
    // Up to a window height of 650 the panel has a fixed 245 pixels; above that it takes half of
    // what is left after 260. A height of 768 gives (768 - 260) / 2 = 254, of which the grid gets
    // 254 - 36 = 218 and the bar of buttons the other 36.
    const int h = height() <= 650 ? 245 : (height() - 260) / 2;
    // Each panel is tested by itself, so this can run while only one of the two tabs has been
    // built. A panel that exists stands for its grids as well.
    if (pendingLinesPanel) {
        pendingLinesPanel->setFixedHeight(h);
        cxGrid3View->setFixedHeight(h - 36);
    }
    if (queryLinesPanel && captions_.queryLinesPlaced) {
        queryLinesPanel->setFixedHeight(h);
        for (DataGrid* g : { cxGrid32View, cxGrid34View })
            g->setFixedHeight(h - 36);
    }
}

// Runs the search from the filter boxes and starts at the first row. It also serves as the full
// refresh after approving, deleting or a refused change, so the selection is lost here; callers
// that want to keep a document locate it afterwards.
void DocFrameForm::btnSearch2Click()
{
    PendingFilter f;
    f.party = tGhsName->text();
    f.key = tchkKey->text();
    f.descending = comSort->currentIndex() == 1;
    const SqlQuery q = pendingListQuery(f);
    cxGrid2View->setQuery(q.sql, q.params);
    if (cxGrid2View->rowCount() > 0)
        cxGrid2View->setCurrentRow(0);
    // Called outright as well, so that an empty result also clears the lines and disables their
    // buttons.
    setShspList();
    // Index 1 stands for this tab, so it has to remain the second one added. A refresh while
    // another tab is in front leaves the focus where it is.
    if (cxPage->currentIndex() == 1)
        cxGrid2View->view()->setFocus();
}

// An empty string means that no document is listed; setShspList and updateCheckShdjYfje rely on
// that.
QString DocFrameForm::pendingDjh() const
{
    return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentText(QStringLiteral("gl_djh")) : QString();
}

// Pairs the number with the id of the header row as the list read it. A number can pass to another
// document while the list is open; the id lets the service tell the two apart. With no rows the
// result is a default DocRef.
DocRef DocFrameForm::pendingDoc() const
{
    if (cxGrid2View->rowCount() == 0)
        return {};
    return { cxGrid2View->currentText(QStringLiteral("gl_djh")),
        cxGrid2View->currentValue(QStringLiteral("id")).toLongLong() };
}

// The column to read depends on the party kind; where the party table names no code column, the
// result is empty and the grid is not asked.
QString DocFrameForm::pendingParty() const
{
    const QString col = partyTable(kind_->party).code;
    return col.isEmpty() ? QString() : cxGrid2View->currentText(col);
}

QString DocFrameForm::pendingWarehouse() const
{
    return cxGrid2View->currentText(kind_->warehouseCol);
}

// Loads the lines of the current document and sets the line buttons to match. It reads only the
// upper grid's current row, so whoever moves or reloads that grid must do so before calling it.
void DocFrameForm::setShspList()
{
    // Cleared first, so that the name of the previous document does not stay when none is listed
    // or the kind shows no label.
    lShPartyName->clear();
    const QString doc = pendingDjh();
    if (doc.isEmpty()) {
        // No document: no rows, the columns of the lines all the same.
        const SqlQuery none = pendingLinesQuery(QString());
        cxGrid3View->setQuery(none.sql, none.params);
        btnAdd->setEnabled(false);
        btnTab2Modi->setEnabled(false);
        btnDele->setEnabled(false);
        return;
    }
    const PartyTable p = partyTable(kind_->party);
    if (captions_.pendingLinesLabel == Captions::PendingLinesLabel::Number)
        lShPartyName->setText(doc);
    else if (captions_.pendingLinesLabel == Captions::PendingLinesLabel::Party && !p.name.isEmpty())
        lShPartyName->setText(cxGrid2View->currentText(p.name));
    const SqlQuery q = pendingLinesQuery(doc);
    cxGrid3View->setQuery(q.sql, q.params);
    // A rightPendingAdd of 0 means that adding asks for no right; any other value is checked
    // within the kind's rightModule.
    btnAdd->setEnabled(kind_->rightPendingAdd == 0 || hasRight(session_, kind_->rightModule, kind_->rightPendingAdd));
    // A kind that does not require lines keeps the button enabled over an empty grid; the click
    // does nothing then, as btnTab2ModiClick tests the row count itself. Example: 0 rows and
    // pendingLineButtonsNeedLines false give true.
    const bool lines = cxGrid3View->rowCount() > 0 || !captions_.pendingLineButtonsNeedLines;
    btnTab2Modi->setEnabled(lines);
    // Deleting a line also needs the button that deletes whole documents to be enabled.
    btnDele->setEnabled(lines && btn_Dele->isEnabled());
}

void DocFrameForm::updateCheckShdjYfje()
{
    // Taken before the reload, after which the current row may belong to another document.
    const QString doc = pendingDjh();
    if (doc.isEmpty())
        return;
    serviceOf(doc).pendingTotals(doc);
    cxGrid2View->reload();
    cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
}

void DocFrameForm::approveSelectedClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    const DocRef doc = pendingDoc();
    // The date goes along as the list shows it. The outcome is not looked at: the search runs
    // again either way, so the list shows what is still pending.
    serviceOf(doc.number).approveSelected(*prompt_, doc, cxGrid2View->currentText(pendingDateColumn()));
    btnSearch2Click();
}

void DocFrameForm::btn_CheckClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    // The documents as the list read them, each by the identity of its
    // header row: reading the statement again here would approve what is
    // pending now, a document another PC saved meanwhile under a number the
    // list showed among them, and say nothing of one deleted meanwhile.
    QList<DocRef> docs;
    // Runs parallel to docs: entry i of both comes from row i, so the two must be filled in the
    // same pass. Both are complete before the question is asked, so the approval covers the rows
    // listed when the button was pressed.
    QStringList dates;
    for (int i = 0; i < cxGrid2View->rowCount(); ++i) {
        docs << DocRef(cxGrid2View->text(i, QStringLiteral("gl_djh")),
            cxGrid2View->value(i, QStringLiteral("id")).toLongLong());
        dates << cxGrid2View->text(i, pendingDateColumn());
    }
    // Each listed document by its own kind's approval.
    if (!prompt_->ask(DocumentService::askApproveAllOf(*kind_)))
        return;
    // The lambda names its return type so that it hands on a reference to the kind; with a deduced
    // type it would return a copy.
    DocumentService::approveEach(
        session_, *prompt_, docs, dates, [this](const QString& n) -> const DocKind& { return kindOf(n); });
    btnSearch2Click();
}

// Serves the button, the menu item and the activated row alike. Some kinds also refuse a document
// without lines, which is judged by the lower grid.
void DocFrameForm::btn_ChaKanClick()
{
    if (cxGrid2View->rowCount() == 0 || (captions_.pendingPreviewNeedsLines && cxGrid3View->rowCount() == 0))
        return;
    previewSaved(pendingDjh());
}

void DocFrameForm::btn_DeleClick()
{
    // The enabled state is tested here too, so that a call that does not come from the button
    // obeys it as well.
    if (cxGrid2View->rowCount() == 0 || !btn_Dele->isEnabled())
        return;
    const DocRef doc = pendingDoc();
    serviceOf(doc.number).deletePending(*prompt_, doc);
    btnSearch2Click();
}

void DocFrameForm::btn_PrinClick()
{
    // An empty list is printed only for kinds whose emptyListPrints says so.
    if (cxGrid2View->rowCount() == 0 && !kind_->pendingTab.emptyListPrints)
        return;
    // Held in a member, so the report outlives this call; the next print replaces it.
    report_ = std::make_unique<Report>();
    // The list prints what its grid shows of the figures.
    guardPrintFigures(*report_, session_, cxGrid2View->priceBasis(), cxGrid2View->heldBackFields());
    if (!loadTemplate(*report_, kind_->pendingTemplate))
        return;
    // The template prints the pending list as searched; the grid's filter
    // row narrows only what is shown.
    const GridQuery& gq = cxGrid2View->model()->query();
    // The statement is run again, so the print takes the database as it is now, which may differ
    // from the rows on screen.
    setListRows(*report_, session_.db().rows(gq.sql(), gq.sqlParams()));
    report_->applyVariables(companyVariables(session_.settings.company));
    showReport(*report_);
}

void DocFrameForm::btn_LxdyClick()
{
    if (cxGrid2View->rowCount() == 0 || !captions_.pendingBatchPrint)
        return;
    if (!prompt_->ask(kind_->askBatchPrint))
        return;
    printEach(listedNumbers(cxGrid2View));
}

// Collects the numbers from the model's allRows, in the order the model gives them.
QStringList DocFrameForm::listedNumbers(const DataGrid* grid)
{
    QStringList numbers;
    const Rows all = grid->model()->allRows();
    for (int i = 0; i < all.size(); ++i)
        numbers << all.text(i, QStringLiteral("gl_djh"));
    return numbers;
}

// Prints the documents one after the other, each with a Report of its own so that nothing carries
// over. The first exception is shown and ends the run: if the third of five fails, two have been
// printed and the last two are not tried. A set previewHook receives the report instead of the
// printer.
void DocFrameForm::printEach(const QStringList& numbers)
{
    for (const QString& n : numbers) {
        try {
            Report rep;
            bindSaved(rep, n);
            if (previewHook)
                previewHook(rep);
            else
                printReport(rep, this, false);
        } catch (const std::exception& e) {
            prompt_->warn(QString::fromUtf8(e.what()));
            return;
        }
    }
}

void DocFrameForm::btn_ExportClick()
{
    exportGridDialog(*cxGrid2View, *prompt_, this);
}

void DocFrameForm::btn_DateClick()
{
    if (cxGrid2View->rowCount() == 0 || !btn_Date->isEnabled())
        return;
    const DocRef shown = pendingDoc();
    const QString& doc = shown.number;
    // Emptied before the dialog so that a number found in it afterwards can only come from this
    // change. docId passes the header row's id on to changeStockDocumentDate and goes back to 0
    // once the dialog is done.
    session_.dlg.dateChgDjh.clear();
    session_.dlg.docId = shown.id;
    openDateChange(doc);
    session_.dlg.docId = 0;
    // A saved change leaves the document's number, perhaps a new one, in
    // dateChgDjh; 退出 leaves it empty, and the lists and the entry tab stay
    // as they were.
    const QString moved = session_.dlg.dateChgDjh;
    session_.dlg.dateChgDjh.clear();
    if (moved.isEmpty()) {
        // Refused because another PC approved or deleted the document
        // meanwhile: the list is read again so it no longer offers it.
        if (!serviceOf(doc).stillShown(shown, DocumentService::Shown::Pending, nullptr))
            btnSearch2Click();
        return;
    }
    btnSearch2Click();
    // The moved document may fall outside the current search. Then the first row, chosen by the
    // refresh just above, stays selected with its own lines.
    if (cxGrid2View->locate(QStringLiteral("gl_djh"), moved))
        setShspList();
    entryAfterPendingDateChange();
}

void DocFrameForm::entryAfterPendingDateChange()
{
    // The transfer, department, production and return forms give the entry
    // tab a number of today; the others one of the entry tab's date.
    static const QStringList ofToday { QStringLiteral("DB"), QStringLiteral("LY"), QStringLiteral("LT"),
        QStringLiteral("SC"), QStringLiteral("ST"), QStringLiteral("CT"), QStringLiteral("XT") };
    // The draft's unsaved lines go with it to the new number. Left under the
    // old one they vanished from the tab, closing no longer asked about them,
    // and they came back into whichever draft later took that number.
    jsn->setText(service_->changeDate(djh(), ofToday.contains(kind_->code) ? today() : docDate()));
    // Comes after jsn has received the number that changeDate returned, so that the lines opened
    // go with the number shown.
    openGridViewData(djh());
}

void DocFrameForm::btnAddClick()
{
    if (cxGrid2View->rowCount() == 0 || !btnAdd->isEnabled())
        return;
    // For the time of the picker the context is the pending one of the selected document's kind.
    // Afterwards it is set to the form's own kind, not to whatever it held before.
    session_.dlg.djContext = kindOf(pendingDjh()).pendingContext();
    openPicker(true);
    session_.dlg.djContext = kind_->context;
}

// Opens the line editor on the current line of the selected document. Line id and document are
// noted before the editor opens, because the checks and the repositioning after it need them as
// they were shown.
void DocFrameForm::btnTab2ModiClick()
{
    if (cxGrid3View->rowCount() == 0)
        return;
    const qint64 id = cxGrid3View->currentValue(QStringLiteral("id")).toLongLong();
    const DocRef shown = pendingDoc();
    const QString& doc = shown.number;
    // The document's date as stored, its time included (see pickerTarget).
    LineEditorTarget t { LineEditMode::PendingModi, cxGrid3View->currentText(QStringLiteral("g_sn")), id, doc,
        cxGrid2View->currentText(pendingDateColumn()), pendingWarehouse(), pendingParty(), shown.id };
    session_.dlg.openMode = kindOf(doc).context + QStringLiteral("_modish");
    session_.dlg.djContext = kindOf(doc).pendingContext();
    session_.dlg.seleSn = t.goods;
    const bool changed = openLineEditor(t);
    // Set back before any return below, so that no way out leaves the editor's mode or goods
    // number behind for the next dialog.
    session_.dlg.djContext = kind_->context;
    session_.dlg.openMode.clear();
    session_.dlg.seleSn.clear();
    // No change can mean that the operator cancelled or that the editor was refused. The two
    // checks tell these apart: if document and line are both still there, it was a cancel, and the
    // code goes on to reload the lines and return to the same one.
    if (!changed
        && (!DocumentService::stillShown(session_, kindOf(doc), shown, DocumentService::Shown::Pending, nullptr)
            || !serviceOf(doc).lineStillShown(doc, id, nullptr))) {
        // The editor was refused (and said so): another PC approved or
        // deleted the document or the line meanwhile; the list shows what is
        // pending now.
        btnSearch2Click();
        return;
    }
    // Only kinds that ask for it read the list of documents again; for the others the lines alone
    // are reloaded.
    if (captions_.pendingModifyReopensList) {
        cxGrid2View->reload();
        cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
    }
    setShspList();
    cxGrid3View->locate(QStringLiteral("id"), id);
}

void DocFrameForm::btnDeleClick()
{
    if (cxGrid3View->rowCount() == 0 || !btnDele->isEnabled())
        return;
    const DocRef shown = pendingDoc();
    const QString& doc = shown.number;
    const DocumentService::LineDeleted r = serviceOf(doc).deletePendingLine(
        *prompt_, shown, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
    // Nothing was deleted, so both grids keep their rows and selection.
    if (r == DocumentService::LineDeleted::No)
        return;
    // In these cases the document may no longer be in the list, so the whole search runs again
    // instead of looking for its number.
    if (r == DocumentService::LineDeleted::Document || r == DocumentService::LineDeleted::Refused) {
        btnSearch2Click();
        return;
    }
    // The document stays selected with its remaining lines.
    cxGrid2View->reload();
    cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
    setShspList();
}

// Binds a stored document to a report by the kind its number belongs to, not by the form's kind. A
// kind without a documentTemplate function passes an empty template name.
void DocFrameForm::bindSaved(Report& report, const QString& number)
{
    const DocKind& k = kindOf(number);
    const QString tpl = k.print.documentTemplate ? k.print.documentTemplate(session_) : QString();
    bindStoredDocument(report, session_, { number, k.printHeadKind(), k.printLines(), tpl });
}

// Lets the operator choose a new date and note, then moves the document. Expects
// session_.dlg.docId to hold the header row's id, as btn_DateClick sets it, and leaves its result
// in dateChgDjh, where an empty value counts as no change.
void DocFrameForm::changeStockDocumentDate(const QString& number, const QString& dateCol, const QString& noteCol)
{
    TF_ModiDate d(session_, this, prompt_);
    d.setDocument(number, cxGrid2View->currentText(dateCol), cxGrid2View->currentText(noteCol));
    // The dialog reports a saved change by setting this flag to "1"; a value left from earlier
    // would be taken for one.
    session_.dlg.dlgFlag.clear();
    d.exec();
    if (session_.dlg.dlgFlag == QLatin1String("1")) {
        // The note goes in twice: as entered in the dialog and, last, as the list still shows it.
        session_.dlg.dateChgDjh = moveStockDocument(session_, DocRef(number, session_.dlg.docId), d.number(), d.day(),
            d.note(), prompt_, cxGrid2View->currentText(noteCol));
    }
    session_.dlg.dlgFlag.clear();
}

// Opens the serial number window for the current row of whichever lines grid is passed. Its input
// travels in callerMode and seleSn, which other dialogs use too, so both are emptied afterwards.
void DocFrameForm::showSerials(DataGrid* grid)
{
    if (grid->rowCount() == 0)
        return;
    session_.dlg.callerMode = grid->currentText(QStringLiteral("g_xlh"));
    session_.dlg.seleSn = grid->currentText(QStringLiteral("g_sn"));
    openShared(QStringLiteral("TF_Ckxlh"));
    session_.dlg.callerMode.clear();
    session_.dlg.seleSn.clear();
}

// The captions go by position: 0 adds, 1 modifies, 2 deletes. With fewer than three no item is
// made at all, and further ones are ignored.
void DocFrameForm::fillPendingLinesMenu(QMenu& m)
{
    const QStringList& items = captions_.pendingLinesMenu;
    if (items.size() < 3)
        return;
    m.addAction(items.at(0), this, &DocFrameForm::btnAddClick)->setEnabled(btnAdd->isEnabled());
    m.addAction(items.at(1), this, &DocFrameForm::btnTab2ModiClick)->setEnabled(btnTab2Modi->isEnabled());
    m.addAction(items.at(2), this, &DocFrameForm::btnDeleClick)->setEnabled(btnDele->isEnabled());
}

// Offers one of three menus: view, delete, approve; or approve, view, delete, date, export; or,
// when short, only approve and delete. Items take the enabled state of the matching button,
// approval that of btn_Check although it acts on the selected document alone.
void DocFrameForm::fillPendingMenu(QMenu& m)
{
    if (captions_.pendingMenuViewDeleteApprove) {
        m.addAction(captions_.viewItem, this, &DocFrameForm::btn_ChaKanClick);
        m.addAction(captions_.deleteItem, this, &DocFrameForm::btn_DeleClick)->setEnabled(btn_Dele->isEnabled());
        m.addAction(captions_.approveItem, this, &DocFrameForm::approveSelectedClick)
            ->setEnabled(btn_Check->isEnabled());
        return;
    }
    m.addAction(captions_.approveItem, this, &DocFrameForm::approveSelectedClick)->setEnabled(btn_Check->isEnabled());
    if (!captions_.pendingMenuShort)
        m.addAction(captions_.viewItem, this, &DocFrameForm::btn_ChaKanClick);
    m.addAction(captions_.deleteItem, this, &DocFrameForm::btn_DeleClick)->setEnabled(btn_Dele->isEnabled());
    if (!captions_.pendingMenuShort) {
        m.addAction(captions_.dateItem, this, &DocFrameForm::btn_DateClick)->setEnabled(btn_Date->isEnabled());
        m.addAction(QStringLiteral("导出Excel表(&E)"), this, &DocFrameForm::btn_ExportClick);
    }
}

} // namespace kav
