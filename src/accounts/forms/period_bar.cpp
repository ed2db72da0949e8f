/*
 * Builds a row of two date boxes, a preset menu and a search button, and asks its owner to search
 * through the callback given at construction. The callback runs on a menu choice or a button
 * click; setMonthToDate changes the dates without running it.
 */
#include "accounts/forms/period_bar.h"

#include "widgets/date_box.h"
#include "widgets/date_presets.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kav {

PeriodBar::PeriodBar(QWidget* parent, std::function<void()> search)
    : QWidget(parent)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    dateFrom = dateBox(this);
    dateTo = dateBox(this);
    btnMenu = new QToolButton(this);
    btnMenu->setText(QStringLiteral("▼"));
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    // Both dates are set before the search, so a callback that reads from() and to() sees the new
    // period.
    btnMenu->setMenu(datePresetMenu(btnMenu, [this, search](const QDate& from, const QDate& to) {
        dateFrom->setDate(from);
        dateTo->setDate(to);
        search();
    }));
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    // Keeps Enter in a dialog from pressing this button as an auto-default one.
    btnSearch->setAutoDefault(false);
    connect(btnSearch, &QPushButton::clicked, this, [search] { search(); });
    row_->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    row_->addWidget(dateFrom);
    row_->addWidget(new QLabel(QStringLiteral("至"), this));
    row_->addWidget(dateTo);
    row_->addWidget(btnMenu);
    row_->addWidget(btnSearch);
    row_->addStretch();
    setMonthToDate();
}

void PeriodBar::addField(const QString& caption, QWidget* box, int stretch)
{
    // Looked up on each call, so fields added one after another keep their call order, between the
    // menu and the button.
    const int at = row_->indexOf(btnSearch);
    row_->insertWidget(at, new QLabel(caption, this));
    row_->insertWidget(at + 1, box, stretch);
}

void PeriodBar::setMonthToDate()
{
    const QDate today = QDate::currentDate();
    dateFrom->setDate(QDate(today.year(), today.month(), 1));
    dateTo->setDate(today);
}

QDate PeriodBar::from() const
{
    return dateFrom->date();
}

QDate PeriodBar::to() const
{
    return dateTo->date();
}

} // namespace kav
