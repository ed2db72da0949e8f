/*
 * Provides a list window with a date and key filter on top and the current entry's lines below.
 * Construction has two steps: the base constructor creates the widgets, then the derived class
 * sets its columns and calls layOut. From then on activation, F2, the button and the date presets
 * lead to search, which stores the derived class's statement in last_. reopen runs that statement
 * and ends in showLines, which row changes also call.
 */
#include "frontdesk/forms/sheet_list_window.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/lower_panel.h"
#include "widgets/search_length.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

SheetListWindow::SheetListWindow(Session& session, QWidget* parent, Prompt* prompt, const Texts& texts)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
    tMbName1->setToolTip(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tMbName1);
    holdSearch(tMbName1, QStringList { QStringLiteral("qmv_pzmb.mb_name") });
    auto* btnMenu1 = new QToolButton(this);
    btnMenu1->setText(QStringLiteral("▼"));
    QMenu* dates = datePresetMenu(
        this,
        [this](const QDate& from, const QDate& to) {
            // Both ends of the range are set before the search, so it never runs on one new and
            // one old date.
            tdate11->setDate(from);
            tdate12->setDate(to);
            search();
        },
        true);
    connect(btnMenu1, &QToolButton::clicked, this,
        [btnMenu1, dates] { dates->popup(btnMenu1->mapToGlobal(QPoint(0, 26))); });
    // The filter row has no owner until layOut adds it to the window's layout.
    filter_ = new QHBoxLayout;
    filter_->addWidget(label(QStringLiteral("查询日期：")));
    filter_->addWidget(tdate11);
    filter_->addWidget(label(QStringLiteral("至")));
    filter_->addWidget(tdate12);
    filter_->addWidget(btnMenu1);
    filter_->addWidget(label(texts.keyCaption));
    filter_->addWidget(tMbName1, 1);
    filter_->addWidget(button(QStringLiteral("查询(F2)"), [this] { search(); }));

    cxGrid11View = new DataGrid(session.db(), this);
    khmsg = new QLabel(this);
    khmsg->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    linesCaption_ = label(texts.linesCaption);
    cxGrid12View = new DataGrid(session.db(), this);

    popup = new QMenu(this);
}

void SheetListWindow::layOut(std::initializer_list<QPushButton*> tools)
{
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(buttonRow(tools));
    lay->addLayout(filter_);
    lay->addWidget(cxGrid11View, 1);
    // The lines below in a panel whose height follows the window's.
    auto* lower = new QWidget(this);
    auto* lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    auto* mid = new QHBoxLayout;
    mid->addWidget(khmsg);
    mid->addWidget(linesCaption_);
    mid->addStretch(1);
    lowerLay->addLayout(mid);
    lowerLay->addWidget(cxGrid12View);
    lay->addWidget(lower);
    fitLowerPanel(this, lower, cxGrid12View, { 273, 288, 0 });

    // Connected once the window is whole: the handlers are the window's own.
    cxGrid11View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid11View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (cxGrid11View->rowCount() == 0)
            return;
        prepareMenu();
        // For a scroll area such as this view, Qt gives the position in viewport coordinates, so
        // it is mapped from the viewport and not from the view.
        popup->popup(cxGrid11View->view()->viewport()->mapToGlobal(pos));
    });
    connect(cxGrid11View, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    resize(1000, 640);
}

void SheetListWindow::search()
{
    khmsg->clear();
    last_ = listQuery(tdate11->date(), tdate12->date(), tMbName1->text());
    reopen();
}

// Needs last_ from an earlier search. showLines is called directly, so the lines are refreshed
// without relying on a row change signal.
void SheetListWindow::reopen()
{
    cxGrid11View->setQuery(last_.sql, last_.params);
    showLines();
}

// Discards the previous filter on each activation. On 17 March the range becomes 1 March to 17
// March; the date is read once, so both ends agree even around midnight.
void SheetListWindow::FormActivate()
{
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    tMbName1->clear();
    search();
}

// Returns true for F2 alone, after searching with the current filter.
bool SheetListWindow::extraKey(QKeyEvent* e)
{
    const bool f2 = e->key() == Qt::Key_F2;
    if (f2)
        search();
    return f2;
}

// Static because the member initializers of tdate11 and tdate12 call it before the constructor
// body runs; the parent passed in owns the box.
QDateEdit* SheetListWindow::dateBox(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace kav
