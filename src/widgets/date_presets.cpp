/*
 * Builds a menu from a fixed table that pairs captions with range functions; choosing an item asks
 * `today` for the date, works out the first and last day and passes both to `apply`.
 */
#include "widgets/date_presets.h"

#include <QMenu>

namespace kav {

QMenu* datePresetMenu(QWidget* parent, std::function<void(const QDate&, const QDate&)> apply, bool separators,
    std::function<QDate()> today, QDate allFrom)
{
    auto* menu = new QMenu(parent);
    struct Range {
        QDate from, to;
    };
    using Preset = Range (*)(const QDate& t);
    const struct {
        const char* caption;
        Preset range;
        bool separatorAfter = false;
    } presets[] = {
        { "今天(&T)", [](const QDate& t) { return Range { t, t }; } },
        { "昨天(&U)", [](const QDate& t) { return Range { t.addDays(-1), t.addDays(-1) }; } },
        { "前天(&V)", [](const QDate& t) { return Range { t.addDays(-2), t.addDays(-2) }; }, true },
        { "最近七天(&W)", [](const QDate& t) { return Range { t.addDays(-7), t }; } },
        { "最近一月(&X)", [](const QDate& t) { return Range { QDate(t.year(), t.month(), 1).addMonths(-1), t }; },
            true },
        { "本月(&Y)", [](const QDate& t) { return Range { QDate(t.year(), t.month(), 1), t }; } },
        { "上月(&Z)",
            [](const QDate& t) {
                // Counting from the first of this month needs no month lengths: for 2026-03-15 the
                // range is 2026-02-01 to 2026-02-28, and in January it steps into the year before.
                const QDate firstThis(t.year(), t.month(), 1);
                return Range { firstThis.addMonths(-1), firstThis.addDays(-1) };
            } },
        // No first day: the menu's own (allFrom).
        { "所有时间(&A)", [](const QDate&) { return Range { QDate(), QDate(9999, 12, 31) }; } },
    };
    for (const auto& p : presets) {
        const Preset range = p.range;
        // Captured by value, since the item is chosen after this function has returned and its
        // parameters are gone.
        menu->addAction(QString::fromUtf8(p.caption), menu, [apply, range, today, allFrom] {
            const Range r = range(today());
            apply(r.from.isValid() ? r.from : allFrom, r.to);
        });
        if (separators && p.separatorAfter)
            menu->addSeparator();
    }
    return menu;
}

} // namespace kav
