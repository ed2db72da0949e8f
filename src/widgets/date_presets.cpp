#include "widgets/date_presets.h"

#include <QMenu>

namespace kav {

QMenu* datePresetMenu(QWidget* parent, std::function<void(const QDate&, const QDate&)> apply, bool separators)
{
    auto* menu = new QMenu(parent);
    const QDate t = QDate::currentDate();
    const QDate firstThis(t.year(), t.month(), 1);
    const QDate firstPrev = firstThis.addMonths(-1);
    const struct {
        const char* caption;
        QDate from, to;
        bool separatorAfter = false;
    } presets[] = {
        { "今天(&T)", t, t },
        { "昨天(&U)", t.addDays(-1), t.addDays(-1) },
        { "前天(&V)", t.addDays(-2), t.addDays(-2), true },
        { "最近七天(&W)", t.addDays(-7), t },
        { "最近一月(&X)", firstPrev, t, true },
        { "本月(&Y)", firstThis, t },
        { "上月(&Z)", firstPrev, firstThis.addDays(-1) },
        { "所有时间(&A)", QDate(2000, 1, 1), QDate(9999, 12, 31) },
    };
    for (const auto& p : presets) {
        const QDate from = p.from, to = p.to;
        menu->addAction(QString::fromUtf8(p.caption), menu, [apply, from, to] { apply(from, to); });
        if (separators && p.separatorAfter)
            menu->addSeparator();
    }
    return menu;
}

} // namespace kav
