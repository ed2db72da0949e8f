/*
 * Runs the searches of a window with a pending page and a statistics page, taking the SQL from
 * virtual methods of the derived class. The derived constructor creates the grids and passes them
 * to buildPages, which has to happen before a search because the grid pointers are null until
 * then. Each search stores its statement before giving it to a grid, and the reload methods repeat
 * that stored statement. The detail and summary views share one stored statement, so it belongs to
 * whichever was searched last.
 */
#include "accounts/forms/two_page_window.h"

#include "accounts/forms/period_bar.h"
#include "core/number_format.h"
#include "core/session.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

TwoPageWindow::TwoPageWindow(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    tabs = new QTabWidget(this);
    bar1 = new PeriodBar(this, [this] { btnSearch1Click(); });
    bar2 = new PeriodBar(this, [this] { btnSearch2Click(); });
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb->setChecked(true);
    // clicked also fires when the button is already checked, so clicking the current view searches
    // again; setChecked does not emit it.
    connect(rMxb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { btnSearch2Click(); });
    views = new QStackedWidget(this);
}

void TwoPageWindow::buildPages(const QString& caption1, const QString& caption2, DataGrid* pending, DataGrid* detail,
    DataGrid* summary, const QList<QWidget*>& buttons1, const QList<QWidget*>& buttons2)
{
    pending_ = pending;
    detail_ = detail;
    summary_ = summary;
    views->addWidget(detail_);
    views->addWidget(summary_);

    auto* page1 = new QWidget;
    auto* tools1 = new QHBoxLayout;
    for (QWidget* b : buttons1)
        tools1->addWidget(b);
    tools1->addStretch();
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(bar1);
    l1->addLayout(tools1);
    l1->addWidget(pending_, 1);
    tabs->addTab(page1, caption1);

    auto* page2 = new QWidget;
    auto* tools2 = new QHBoxLayout;
    tools2->addWidget(rMxb);
    tools2->addWidget(rHzb);
    for (QWidget* b : buttons2)
        tools2->addWidget(b);
    tools2->addStretch();
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(bar2);
    l2->addLayout(tools2);
    l2->addWidget(views, 1);
    tabs->addTab(page2, caption2);

    // Connected after both tabs are added, because the first tab added to an empty QTabWidget
    // becomes current and emits currentChanged, which would start a search during the build.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            btnSearch1Click();
        else
            btnSearch2Click();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(1100, 620);
}

void TwoPageWindow::resetPages()
{
    bar1->setMonthToDate();
    bar2->setMonthToDate();
    {
        // Without the blocker, moving from the first page to the second would run btnSearch2Click
        // here, before 明细表 is checked below. The block ends with the inner scope, so later page
        // changes search again.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(1);
    }
    rMxb->setChecked(true);
}

void TwoPageWindow::enableApproval(bool on, const QList<QWidget*>& buttons, const QList<QMenu*>& menus)
{
    for (QWidget* b : buttons)
        b->setEnabled(on);
    // The approval item must be the first action of each menu; a menu without actions breaks the
    // precondition of at(0).
    for (QMenu* m : menus)
        m->actions().at(0)->setEnabled(on);
}

// Rebuilds the columns after the base class's work, since a column keeps the number format read
// when it was made.
void TwoPageWindow::activationLayout()
{
    ModalDialog::activationLayout();
    layOutGrids();
}

bool TwoPageWindow::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    if (tabs->currentIndex() == 0)
        btnSearch1Click();
    else
        btnSearch2Click();
    return true;
}

void TwoPageWindow::btnSearch1Click()
{
    pendingQuery_ = pendingQuery();
    pending_->setQuery(pendingQuery_.sql, pendingQuery_.params);
}

// Picks the grid and the statement by the same radio button and brings that grid to the front, so
// the visible view and statsQuery_ match for a later reloadStats.
void TwoPageWindow::btnSearch2Click()
{
    DataGrid* grid = detailShown() ? detail_ : summary_;
    views->setCurrentWidget(grid);
    statsQuery_ = detailShown() ? detailQuery() : summaryQuery();
    grid->setQuery(statsQuery_.sql, statsQuery_.params);
}

void TwoPageWindow::reloadPending()
{
    // An empty statement means no search has run yet, so the first reload becomes a normal search
    // using the filter boxes.
    if (pendingQuery_.sql.isEmpty())
        btnSearch1Click();
    else
        pending_->setQuery(pendingQuery_.sql, pendingQuery_.params);
}

void TwoPageWindow::reloadStats()
{
    if (statsQuery_.sql.isEmpty()) {
        btnSearch2Click();
        return;
    }
    // Takes the grid on display rather than asking detailShown(), because resetPages can check 明细表
    // without switching the view, and the stored statement belongs to the grid last searched.
    DataGrid* grid = qobject_cast<DataGrid*>(views->currentWidget());
    if (grid)
        grid->setQuery(statsQuery_.sql, statsQuery_.params);
}

bool TwoPageWindow::detailShown() const
{
    return rMxb->isChecked();
}

GridColumn TwoPageWindow::moneyColumn(const char* field, const char* caption) const
{
    // The kav:: qualifier is required: inside the class the member of the same name hides the free
    // function. No width is passed, so the default of 90 applies.
    return kav::moneyColumn(session_, field, caption);
}

GridColumn TwoPageWindow::balanceColumn(const char* field, const char* caption) const
{
    return kav::balanceColumn(session_, field, caption);
}

GridColumn moneyColumn(const Session& session, const char* field, const char* caption, int width)
{
    const NumberFormatSettings nf = session.settings.numberFormat();
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    // Cells and footer take separate formats, both from the settings read once above.
    c.formatted(cellFormat(setJeColFormat(nf))).sum().footerFormat = cellFormat(setHjjeSumFormat(nf));
    return c;
}

GridColumn balanceColumn(const Session& session, const char* field, const char* caption, int width)
{
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width)
        .formatted(cellFormat(setJeColFormat(session.settings.numberFormat())));
}

void attachPopup(DataGrid* grid, QMenu* menu)
{
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is the connection's context, so the connection ends with the grid; the menu is held
    // as a plain pointer and must live as long. The point arrives in viewport coordinates for a
    // scroll area, hence the mapping through viewport().
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, grid, [grid, menu](const QPoint& p) {
        if (grid->rowCount() > 0)
            menu->popup(grid->view()->viewport()->mapToGlobal(p));
    });
}

// Both tests matter to callers about to read the current row: a filled grid may still have none,
// shown by a negative index.
bool hasRow(const DataGrid* grid)
{
    return grid->rowCount() > 0 && grid->currentRow() >= 0;
}

} // namespace kav
