#pragma once

#include <QDate>

#include <functional>

class QMenu;
class QWidget;

namespace kav {

// The date-range presets of the query windows ("今天(&T)" … "所有时间(&A)"):
// a menu whose items hand their range to `apply`. With `separators` the
// menu parts after "前天(&V)" and after "最近一月(&X)". Each range is worked
// out from `today` when its item is chosen, so a window left open past
// midnight offers the new day. "所有时间(&A)" runs from `allFrom` to 9999-12-31.
QMenu* datePresetMenu(QWidget* parent, std::function<void(const QDate& from, const QDate& to)> apply,
    bool separators = false, std::function<QDate()> today = &QDate::currentDate, QDate allFrom = QDate(2000, 1, 1));

} // namespace kav
