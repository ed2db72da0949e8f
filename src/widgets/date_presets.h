#pragma once

#include <QDate>

#include <functional>

class QMenu;
class QWidget;

namespace kav {

// The date-range presets of the query windows ("今天(&T)" … "所有时间(&A)"):
// a menu whose items hand their range to `apply`. With `separators` the
// menu parts after "前天(&V)" and after "最近一月(&X)".
QMenu* datePresetMenu(
    QWidget* parent, std::function<void(const QDate& from, const QDate& to)> apply, bool separators = false);

} // namespace kav
