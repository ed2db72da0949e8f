#pragma once

#include "db_faults.h"
#include "interrupting_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace kavtest {

// One write of a window to a row it read, against one thing another copy of
// the program (the other PC) does to that row meanwhile.
struct MeanwhileCase {
    MeanwhileCase(QString name, std::function<void()> make, std::function<void(kav::Prompt&)> read,
        std::function<void(kav::Session&)> elsewhere, bool duringQuestion, std::function<bool(kav::Prompt&)> act,
        QString told = {}, std::function<QString()> stored = {}, QString expected = {})
        : name(std::move(name))
        , make(std::move(make))
        , read(std::move(read))
        , elsewhere(std::move(elsewhere))
        , duringQuestion(duringQuestion)
        , act(std::move(act))
        , told(std::move(told))
        , stored(std::move(stored))
        , expected(std::move(expected))
    { }

    QString name;
    // The record as it stands before the window reads it.
    std::function<void()> make;
    // The window reads the record (opens its dialog, lists it); its logic
    // speaks through the prompt it is given here and in `act`.
    std::function<void(kav::Prompt&)> read;
    // What the other PC does, on its own connection.
    std::function<void(kav::Session& other)> elsewhere;
    // The other PC acts while the action's question is open (else before it).
    bool duringQuestion = false;
    // The window's write; true when it reports the write made.
    std::function<bool(kav::Prompt&)> act;
    // The refusal the operator reads; empty: the write goes on.
    QString told;
    // After a write that goes on: what is stored, and what a fresh window
    // would have stored.
    std::function<QString()> stored;
    QString expected;
};

// Runs the cases in order on `session` (the first PC) with a second copy on
// the account set of the program folder `dir`: a refused write tells `told`,
// writes nothing and reports no success; a write that goes on stores what a
// fresh window would have stored.
inline void runMeanwhile(kav::Session& session, const QString& dir, const std::vector<MeanwhileCase>& cases)
{
    for (const MeanwhileCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (c.make)
            c.make();
        InterruptingPrompt p;
        if (c.read)
            c.read(p);
        auto other = otherCopy(dir, session);
        Snapshot before;
        const auto elsewhere = [&] {
            if (c.elsewhere)
                c.elsewhere(*other);
            before = snapshotOf(session.db());
        };
        if (c.duringQuestion)
            p.meanwhile = elsewhere;
        else
            elsewhere();
        const bool done = c.act(p);
        if (c.duringQuestion) {
            EXPECT_FALSE(bool(p.meanwhile)) << "the action asked no question";
        }
        if (c.told.isEmpty()) {
            EXPECT_TRUE(done) << p.texts().join(QLatin1Char('|')).toStdString();
            if (c.stored) {
                EXPECT_EQ(c.stored(), c.expected);
            }
        } else {
            EXPECT_FALSE(done);
            EXPECT_EQ(p.last(), c.told) << p.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(snapshotDifference(before, snapshotOf(session.db())), QString());
        }
    }
}

} // namespace kavtest
