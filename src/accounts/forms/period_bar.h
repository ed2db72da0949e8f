#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace kav {

// The filter bar of the accounts lists: "查询日期：" from "至" to with the
// date-range menu beside them, the window's own filters, and 查询(F2).
// Choosing a range from the menu sets both dates and runs the search.
class PeriodBar : public QWidget {
    Q_OBJECT
public:
    PeriodBar(QWidget* parent, std::function<void()> search);

    QDateEdit* dateFrom = nullptr;
    QDateEdit* dateTo = nullptr;
    QToolButton* btnMenu = nullptr;
    QPushButton* btnSearch = nullptr;

    // A caption and its box, placed before the search button.
    void addField(const QString& caption, QWidget* box, int stretch = 0);
    // The first day of this month through today.
    void setMonthToDate();
    QDate from() const;
    QDate to() const;

private:
    QHBoxLayout* row_ = nullptr;
};

} // namespace kav
