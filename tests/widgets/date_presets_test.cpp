/*
 * Checks a menu of date presets by its visible results: the caption of each action and the two
 * dates it hands to the callback. The day comes from a lambda over a local variable, so the test
 * can move it on after the menu is built and then trigger the actions in turn.
 */
#include "widgets/date_presets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// A menu built one day and used the next offers the ranges of the day its
// item is chosen on.
TEST(DatePresets, EachItemTakesItsRangeFromTheDayItIsChosen)
{
    QDate today(2026, 3, 31);
    QDate from, to;
    QWidget parent;
    QMenu* menu = kav::datePresetMenu(
        &parent, [&](const QDate& f, const QDate& t) { from = f, to = t; }, false, [&] { return today; });
    today = QDate(2026, 4, 1); // past midnight, the window still open

    const struct {
        const char* caption;
        QDate from, to;
    } cases[] = {
        { "今天(&T)", QDate(2026, 4, 1), QDate(2026, 4, 1) },
        { "昨天(&U)", QDate(2026, 3, 31), QDate(2026, 3, 31) },
        { "前天(&V)", QDate(2026, 3, 30), QDate(2026, 3, 30) },
        { "最近七天(&W)", QDate(2026, 3, 25), QDate(2026, 4, 1) },
        { "最近一月(&X)", QDate(2026, 3, 1), QDate(2026, 4, 1) },
        { "本月(&Y)", QDate(2026, 4, 1), QDate(2026, 4, 1) },
        { "上月(&Z)", QDate(2026, 3, 1), QDate(2026, 3, 31) },
        { "所有时间(&A)", QDate(2000, 1, 1), QDate(9999, 12, 31) },
    };
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].caption);
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(cases[i].caption));
        // Clearing both dates first makes an action that reports nothing fail, instead of passing
        // on dates left by the one before.
        from = to = QDate();
        actions[i]->trigger();
        EXPECT_EQ(from, cases[i].from);
        EXPECT_EQ(to, cases[i].to);
    }
}

} // namespace
