/*
 * Shows the operation log in a grid, filtered by two dates and a keyword. The date edits and the
 * keyword edit hold the whole filter: opening the window or picking a period fills the dates, and
 * then btnSearch1Click() reads the edits and gives the grid a new query. Clearing the log goes
 * through LogView, which also decides whether the button for it is shown.
 */
#include "masterdata/sets/forms/view_log.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

QDateEdit* dateEdit()
{
    auto* e = new QDateEdit;
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    // The limit keeps years within the four digits of the display format.
    e->setMaximumDate(QDate(9999, 12, 31));
    return e;
}

} // namespace

TF_ViewLog::TF_ViewLog(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_ViewLog"));
    setWindowTitle(QStringLiteral("查看日志"));
    tdate11 = dateEdit();
    tdate12 = dateEdit();
    dateMenu = new QMenu(this);
    const std::pair<QString, LogPeriod> periods[] = {
        { QStringLiteral("今天(&T)"), LogPeriod::Today },
        { QStringLiteral("昨天(&U)"), LogPeriod::Yesterday },
        { QStringLiteral("前天(&V)"), LogPeriod::DayBeforeYesterday },
        { QStringLiteral("最近七天(&W)"), LogPeriod::LastSevenDays },
        { QStringLiteral("最近一月(&X)"), LogPeriod::LastMonth },
        { QStringLiteral("本月(&Y)"), LogPeriod::ThisMonth },
        { QStringLiteral("上月(&Z)"), LogPeriod::PreviousMonth },
        { QStringLiteral("所有时间(&A)"), LogPeriod::All },
    };
    // The menu lists the periods in the order of the table, so a new period needs only a row there
    // and its case in LogView.
    for (const auto& [caption, period] : periods) {
        // A plain copy, because lambdas cannot capture a structured binding before C++20. It is
        // captured by value, as the table is gone once the constructor returns.
        const LogPeriod p = period;
        connect(dateMenu->addAction(caption), &QAction::triggered, this, [this, p] { choosePeriod(p); });
    }
    btnDate = new QToolButton(this);
    btnDate->setText(QStringLiteral("▼"));
    btnDate->setMenu(dateMenu);
    // The button has no action of its own, so a press opens the menu at once.
    btnDate->setPopupMode(QToolButton::InstantPopup);
    btnSearch1 = button(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    tname = new QLineEdit;
    tname->setPlaceholderText(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tname);
    holdSearch(tname, QStringList { QStringLiteral("qmv_log.log_note"), QStringLiteral("qmv_log.a_name") });
    // Enter in the keyword edit runs the same search as the button and F2.
    connect(tname, &QLineEdit::returnPressed, this, &TF_ViewLog::btnSearch1Click);

    auto* range = new QHBoxLayout;
    range->addWidget(label(QStringLiteral("日志记录的时间段：")));
    range->addWidget(tdate11);
    range->addWidget(label(QStringLiteral("至")));
    range->addWidget(tdate12);
    range->addWidget(btnDate);
    range->addWidget(btnSearch1);
    range->addStretch();
    auto* key = new QHBoxLayout;
    key->addWidget(label(QStringLiteral("输入日志记录的相关内容进行查询：")));
    key->addWidget(tname, 1);

    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150).count(),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 100),
        GridColumn(QStringLiteral("log_note"), QStringLiteral("日志内容"), 420) });

    btn_Dele = button(QStringLiteral("清空"), [this] { btn_DeleClick(); });
    btnExit = button(QStringLiteral("退出"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(range);
    lay->addLayout(key);
    lay->addWidget(grid, 1);
    lay->addLayout(buttonRow({ btn_Dele, btnExit }));
    resize(780, 520);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the dates and the keyword typed.
void TF_ViewLog::FormActivate()
{
    // Asked again each time the window is activated this way, not just once at construction.
    btn_Dele->setVisible(logic_.canClear());
    const DateRange r = LogView::openingRange(QDate::currentDate());
    tdate11->setDate(r.from);
    tdate12->setDate(r.to);
    tname->clear();
    // Must come last: the search reads the edits, so run earlier it would use the old dates and
    // keyword.
    btnSearch1Click();
}

bool TF_ViewLog::extraKey(QKeyEvent* e)
{
    // True marks the key as handled; other keys return false and are left to the caller.
    if (e->key() == Qt::Key_F2) {
        btnSearch1Click();
        return true;
    }
    return false;
}

void TF_ViewLog::choosePeriod(LogPeriod period)
{
    // Today's date is read at the moment of choosing, so a window left open past midnight still
    // gets the right day. The keyword stays and goes on narrowing the result.
    const DateRange r = LogView::periodRange(period, QDate::currentDate());
    tdate11->setDate(r.from);
    tdate12->setDate(r.to);
    btnSearch1Click();
}

void TF_ViewLog::btnSearch1Click()
{
    // The text and its parameters come from one call and belong together; pass both on unchanged.
    const SqlQuery q = LogView::query(tdate11->date(), tdate12->date(), tname->text());
    grid->setQuery(q.sql, q.params);
}

void TF_ViewLog::btn_DeleClick()
{
    // The logic gets the number of rows the grid holds under the current filter, not a count of
    // the whole log. The list is read again only if clear() reports success.
    if (logic_.clear(grid->rowCount()))
        grid->reload();
}

} // namespace kav
