// Two PCs on one account set: a repair order, its lines or a phrase that a
// window read is changed, deleted, deleted and saved anew under the same
// number, or put to use on the other PC before the window writes. The write
// refuses in Chinese and writes nothing, or writes what a window opened
// afresh would have written.
#include "approval_fixture.h"
#include "interrupting_prompt.h"

#include "core/db/shown_row.h"
#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "frontdesk/wxgl_orders.h"
#include "frontdesk/wxgl_phrases.h"
#include "posting/kinds/doc_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kavtest {
namespace {

using namespace kav;
namespace texts = wxgl_texts;
using Outcome = RepairOrders::Outcome;

// Helpers that play either PC. They are static and take the session to act on, so the same steps
// serve the window's own copy and the other copy. Stock of A is taken in during SetUp, ahead of
// the part lines and the pickups that sell them.
class RepairMeanwhileTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 10, 12);
    }

    // An open order of the default customer in W1 with the repair fee `fee`
    // under the number `number` ("": a new one).
    static QString order(Session& session, double fee, const QString& number = {})
    {
        // A prompt of its own keeps the helper's messages out of the fixture's `prompt`, whose log
        // the tests compare.
        ScriptedPrompt quiet;
        RepairOrderEditor editor(session, quiet);
        RepairOrderFields f = editor.newOrder();
        // A given number replaces the one newOrder handed out. That is how a deleted order comes
        // back as a different row under its old number.
        if (!number.isEmpty())
            f.number = number;
        f.spmc = QStringLiteral("笔记本电脑");
        f.warehouse = W1;
        f.clerk = QStringLiteral("100001");
        f.account = QStringLiteral("现金");
        f.wxfy = fee;
        // The total is worked out from the fees before the save, so a fee of 20 gives an order
        // whose total is 20 as well.
        RepairOrderEditor::recomputeTotal(f);
        // EXPECT rather than ASSERT, because an ASSERT can only return from a void function and
        // this one must hand back the number.
        EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
        return f.number;
    }
    static void addPart(Session& session, const QString& number, double price)
    {
        ScriptedPrompt quiet;
        RepairLines lines(session, quiet);
        // Staging alone puts nothing on the order; confirm does. A part at 30 on an order with the
        // repair fee 20 brings its total to 50.
        lines.stage({ QStringLiteral("A"), price, 1, 1, QString() }, W1);
        EXPECT_TRUE(lines.confirm(number));
    }
    static RepairState pickup()
    {
        // The date text and the time come from one reading of the clock, so they cannot fall on
        // two different days around midnight.
        const QDateTime now = QDateTime::currentDateTime();
        return { texts::stateDone, texts::pickupDone, texts::settled, now.date().toString("yyyy-MM-dd"), now };
    }
    static void pickUp(Session& session, const QString& number)
    {
        ScriptedPrompt quiet;
        // The last argument is true together with the state pickupDone, and the outcome must be
        // PickedUp, not merely Saved. A failed ASSERT here leaves only this helper; the calling
        // test runs on, with the failure recorded.
        ASSERT_EQ(RepairOrders(session, quiet).saveState(number, pickup(), true), Outcome::PickedUp)
            << quiet.texts().join('|').toStdString();
    }
    // Another PC deletes the order (withdrawn first when archived).
    static void deleteOrder(Session& session, const QString& number)
    {
        ScriptedPrompt yes;
        // A wx_status other than 0 marks an archived order, which is withdrawn before it is
        // deleted. The same helper therefore serves open orders and picked-up ones.
        if (session.db().value("select wx_status from qmv_wxd where gl_djh=?", { number }) != "0") {
            ASSERT_TRUE(RepairOrders(session, yes).withdraw(number));
        }
        ASSERT_TRUE(RepairOrders(session, yes).deleteOrder(number));
    }
};

// What the operator changed against what another PC changed meanwhile: a
// column both changed is refused and the editor reads the order again; a
// column only the other PC changed keeps its value; a fee typed over fees
// that moved is refused.
TEST_F(RepairMeanwhileTest, TheEditorRefusesOnlyWhatCollides)
{
    // One collision: what the other PC does after the editor has loaded the order, what the
    // operator types here, whether the save goes through, and the row expected afterwards in
    // either case.
    struct Case {
        const char* name;
        std::function<void(Session&, const QString&)> elsewhere;
        std::function<void(RepairOrderFields&)> here;
        bool saved;
        const char* after; // wx_note|wx_spmc|wx_wxfy|wx_hjfy|wx_sfje
    };
    // Wraps a change of fields into a full load, change and save on the other PC. `change` is
    // captured by value because the returned function runs long after this call has ended.
    const auto theirEditor = [](std::function<void(RepairOrderFields&)> change) {
        return [change](Session& other, const QString& n) {
            ScriptedPrompt quiet;
            RepairOrderEditor e(other, quiet);
            RepairOrderFields g = e.load(n);
            change(g);
            ASSERT_EQ(e.save(g), RepairOrderEditor::Result::Saved);
        };
    };
    // The expected rows follow from an order with the fee 20. In the third case the other PC's
    // part at 30 makes the total 50, and the refused 25 must leave both 20 and 50 in place. In the
    // second case the two changes touch different columns, so the row ends up with both.
    const Case cases[] = {
        { "note on both", theirEditor([](RepairOrderFields& g) { g.note = QStringLiteral("他处备注"); }),
            [](RepairOrderFields& f) { f.note = QStringLiteral("此处备注"); }, false, "他处备注|笔记本电脑|20|20|20" },
        { "product there, note here", theirEditor([](RepairOrderFields& g) { g.spmc = QStringLiteral("台式电脑"); }),
            [](RepairOrderFields& f) { f.note = QStringLiteral("此处备注"); }, true, "此处备注|台式电脑|20|20|20" },
        { "fee typed over a part added", [](Session& other, const QString& n) { addPart(other, n, 30); },
            [](RepairOrderFields& f) {
                // The total recomputed here rests on the fields as they were loaded, without the
                // part: 25, while the stored total is already 50. Writing it would drop the part
                // from the total.
                f.wxfy = 25;
                RepairOrderEditor::recomputeTotal(f);
            },
            false, "|笔记本电脑|20|50|50" },
        { "the same fee typed on both", theirEditor([](RepairOrderFields& g) {
             g.wxfy = 25;
             RepairOrderEditor::recomputeTotal(g);
         }),
            [](RepairOrderFields& f) {
                // Both PCs arrive at 25 for the fee and 25 for the total, so the stored values
                // already equal what is typed here and there is nothing to refuse.
                f.wxfy = 25;
                RepairOrderEditor::recomputeTotal(f);
            },
            true, "|笔记本电脑|25|25|25" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = order(s(), 20);
        RepairOrderEditor editor(s(), prompt);
        // The load must come before the other PC acts; otherwise `f` would already hold the other
        // PC's change and no case could collide.
        RepairOrderFields f = editor.load(n);
        auto other = otherCopy(prog.dir(), s());
        c.elsewhere(*other, n);
        // Taken after the other PC's write and before this save, so that any difference found
        // later comes from this save alone.
        const Snapshot before = snapshot({ "qmv_wxd.wx_wxrq" });
        c.here(f);
        prompt.clear();
        const auto r = editor.save(f);
        // A refusal must be Changed and not Gone: the order still exists, and reading it again is
        // enough to go on.
        EXPECT_EQ(r, c.saved ? RepairOrderEditor::Result::Saved : RepairOrderEditor::Result::Changed);
        EXPECT_EQ(fields("select wx_note,wx_spmc,wx_wxfy,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }), c.after);
        if (!c.saved) {
            EXPECT_EQ(prompt.texts(), QStringList { kRowChanged });
            EXPECT_EQ(difference(before, snapshot({ "qmv_wxd.wx_wxrq" })), "");
            // Read again, the editor shows the order as it is and saves on it.
            RepairOrderFields again = editor.loadId(f.id);
            // The same typing on freshly read fields no longer collides. In the fee case they now
            // include the part at 30, so 25 is typed over fees that have not moved since the read.
            c.here(again);
            EXPECT_EQ(editor.save(again), RepairOrderEditor::Result::Saved);
        }
    }
}

// Another PC changes, deletes, deletes and saves anew under the same number,
// or picks up the order (an archived order: withdraws it) after the window
// read it. Every write on the order refuses with its Chinese text and writes
// nothing, or, where the write does not depend on what changed, writes what
// a fresh window would have written.
TEST_F(RepairMeanwhileTest, EveryWriteOnAnOrderReadBeforeAnotherPcActed)
{
    // The order of these values matters: the loop uses them as the index into its list of names
    // for the trace.
    enum class Meanwhile { Changed, Deleted, Recreated, PutToUse };
    // One kind of write on an order. `open` does the reading at once and returns the write to be
    // run later, which leaves room for the other PC to act in between.
    struct Path {
        const char* name;
        bool archived; // acts on a picked-up order
        // What the window read, then its write; true when it wrote.
        std::function<std::function<bool(Prompt&)>(const QString& n)> open;
        // The verdicts: "" for a write that goes on, else the text told.
        QString changed, deleted, recreated, used;
    };
    RepairOrders orders(s(), prompt);
    // Turns a write on an order into a path's `open`: the row is read now and kept by value in the
    // returned function. The write gets a prompt of its own, so its text can be checked apart from
    // the messages of the preparation.
    const auto onOrder = [this](std::function<bool(Prompt&, const ShownRow&)> write) {
        return [this, write](const QString& n) {
            const ShownRow shown = RepairOrders(s(), prompt).shown(n);
            return std::function<bool(Prompt&)>([write, shown](Prompt& p) { return write(p, shown); });
        };
    };
    // Like onOrder, but the window reads a line, which is first added to the order: a service or a
    // part, 30 each. The line also steers the loop below, where an order that has one gets the
    // other PC's change on the line instead of on the order.
    const auto onLine = [this](std::function<bool(Prompt&, const ShownRow&)> write, bool service) {
        return [this, write, service](const QString& n) {
            ScriptedPrompt quiet;
            if (service) {
                EXPECT_TRUE(RepairLines(s(), quiet).saveService(n, 0, "清灰", 30, ""));
            } else {
                addPart(s(), n, 30);
            }
            // The order was made for this round and has just been given its only line, so the
            // highest id is that line's.
            const qint64 id = text("select max(id) from qmv_wxsp where gl_djh=?", { n }).toLongLong();
            const ShownRow shown = RepairLines(s(), quiet).shownLine(id);
            return std::function<bool(Prompt&)>([write, shown](Prompt& p) { return write(p, shown); });
        };
    };
    // The verdicts stand in the order changed, deleted, re-created, put to use. Adding a line or
    // editing the note goes on over a changed order, while deleting, changing the state and
    // picking up are refused, since they rest on the row as it was shown. For a line, deleted or
    // re-created is told as kRowGone, for an order as texts::gone.
    const Path paths[] = {
        { "修改", false,
            [this](const QString& n) {
                // What was read travels in the fields, not in the editor: one temporary editor
                // loads them and another saves them. The shared pointer lets the inner function
                // change the note although its own captures are const.
                auto f = std::make_shared<RepairOrderFields>(RepairOrderEditor(s(), prompt).load(n));
                return std::function<bool(Prompt&)>([this, f](Prompt& p) {
                    f->note = QStringLiteral("加急");
                    return RepairOrderEditor(s(), p).save(*f) == RepairOrderEditor::Result::Saved;
                });
            },
            "", texts::gone, texts::gone, texts::notOpen },
        { "删除", false,
            onOrder([this](Prompt& p, const ShownRow& o) { return RepairOrders(s(), p).deleteOrder(o); }),
            kRowChanged, texts::gone, texts::gone, texts::notOpen },
        { "维修状态", false,
            onOrder([this](Prompt& p, const ShownRow& o) {
                const RepairState st { texts::stateDone, texts::pickupOpen, texts::settled, "2025-05-01",
                    QDateTime::currentDateTime() };
                // With pickupOpen and false as the last argument this stays a plain change of
                // state, so success is Saved; the next path goes on to PickedUp.
                return RepairOrders(s(), p).saveState(o, st, false) == Outcome::Saved;
            }),
            kRowChanged, texts::gone, texts::gone, texts::notOpen },
        { "客户取件", false,
            onOrder([this](Prompt& p, const ShownRow& o) {
                return RepairOrders(s(), p).saveState(o, pickup(), true) == Outcome::PickedUp;
            }),
            kRowChanged, texts::gone, texts::gone, texts::notOpen },
        { "添加配件", false,
            onOrder([this](Prompt& p, const ShownRow& o) {
                RepairLines lines(s(), p);
                lines.stage({ "A", 40, 1, 1, "" }, W1);
                // The result is kept before the staging is emptied, because the emptying must
                // happen after a refused confirm too. A staged line left behind could reach the
                // next round or show up in the snapshot comparison.
                const bool done = lines.confirm(o);
                lines.clearStaging();
                return done;
            }),
            "", texts::gone, texts::gone, texts::notOpen },
        { "添加服务", false,
            onOrder([this](Prompt& p, const ShownRow& o) {
                // The empty line row means a new service. The path that edits a service does the
                // reverse, with an empty order row and the line as it was shown.
                return RepairLines(s(), p).saveService(o, ShownRow {}, "换风扇", 15, "");
            }),
            "", texts::gone, texts::gone, texts::notOpen },
        { "修改配件", false,
            onLine([this](Prompt& p, const ShownRow& l) { return RepairLines(s(), p).updateLine(l, { "A", 35, 1, 2, "" }); },
                false),
            kRowChanged, kRowGone, kRowGone, texts::notOpen },
        { "修改服务", false,
            onLine([this](Prompt& p,
                       const ShownRow& l) { return RepairLines(s(), p).saveService(ShownRow {}, l, "清灰除尘", 40, ""); },
                true),
            kRowChanged, kRowGone, kRowGone, texts::notOpen },
        { "删除配件", false,
            onLine([this](Prompt& p, const ShownRow& l) { return RepairOrders(s(), p).deleteLine(l); }, false),
            kRowChanged, kRowGone, kRowGone, texts::notOpen },
        { "修改状态", true,
            onOrder([this](Prompt& p, const ShownRow& o) {
                // An archived order still takes a change of settlement. Once the other PC has
                // withdrawn it, the refusal is kDocNoLongerApproved instead of notOpen.
                return RepairOrders(s(), p).saveSettlement(o, texts::unsettled, "2025-05-02");
            }),
            kRowChanged, texts::gone, texts::gone, kDocNoLongerApproved },
        { "撤回", true, onOrder([this](Prompt& p, const ShownRow& o) { return RepairOrders(s(), p).withdraw(o); }),
            kRowChanged, texts::gone, texts::gone, kDocNoLongerApproved },
    };
    // Eleven paths times four events, each round on a new order so that no round sees what an
    // earlier one left behind.
    for (const Path& path : paths) {
        for (const Meanwhile m : { Meanwhile::Changed, Meanwhile::Deleted, Meanwhile::Recreated, Meanwhile::PutToUse }) {
            const char* names[] = { "changed", "deleted", "re-created", "put to use" };
            SCOPED_TRACE(std::string(path.name) + ", " + names[int(m)]);
            const QString n = order(s(), 20);
            if (path.archived)
                pickUp(s(), n);
            // The window reads here. This must stay ahead of the switch below, or the write would
            // start from the row the other PC has already changed.
            const auto write = path.open(n);
            auto other = otherCopy(prog.dir(), s());
            ScriptedPrompt quiet;
            // Zero when the order has no lines, which holds for the paths that read the order
            // itself. The branches below use it to choose between acting on the line and acting on
            // the order.
            const qint64 line = text("select max(id) from qmv_wxsp where gl_djh=?", { n }).toLongLong();
            switch (m) {
            case Meanwhile::Changed:
                if (path.archived) {
                    ASSERT_TRUE(RepairOrders(*other, quiet).saveSettlement(n, texts::settleNone, "2025-05-03"));
                } else if (line != 0) {
                    // Written directly to the line's row, so no price or fee moves with it: a
                    // changed remark alone is enough for kRowChanged.
                    other->db().exec("update qmv_wxsp set wx_bz='他处改的' where id=?", { line });
                } else {
                    // The added service of 10 moves the order's fees and its total from 20 to 30.
                    // The order's row thus differs from the one shown, though nobody edited the
                    // order itself.
                    ASSERT_TRUE(RepairLines(*other, quiet).saveService(n, 0, "检测", 10, ""));
                }
                break;
            case Meanwhile::Deleted:
                if (line != 0) {
                    ASSERT_TRUE(RepairOrders(*other, quiet).deleteLine(line));
                } else {
                    deleteOrder(*other, n);
                }
                break;
            case Meanwhile::Recreated:
                if (line != 0) {
                    ASSERT_TRUE(RepairOrders(*other, quiet).deleteLine(line));
                    // The new line belongs to the same order but is another row. The write must
                    // not take it for the line that was shown.
                    ASSERT_TRUE(RepairLines(*other, quiet).saveService(n, 0, "清灰", 30, ""));
                } else {
                    deleteOrder(*other, n);
                    // Same number and same fee as before, yet the window must be told the order is
                    // gone: the number alone does not make it the order that was read.
                    ASSERT_EQ(order(*other, 20, n), n);
                }
                break;
            case Meanwhile::PutToUse:
                if (path.archived) {
                    // For an archived order the opposite event is the one that blocks the write:
                    // it is withdrawn and open again.
                    ASSERT_TRUE(RepairOrders(*other, quiet).withdraw(n));
                } else {
                    pickUp(*other, n);
                }
                break;
            }
            const QString verdict
                = m == Meanwhile::Changed ? path.changed
                : m == Meanwhile::Deleted ? path.deleted
                : m == Meanwhile::Recreated ? path.recreated
                                            : path.used;
            // The other PC's changes are already in this snapshot, so a refused write has to leave
            // no difference at all.
            const Snapshot before = snapshot();
            ScriptedPrompt p;
            const bool wrote = write(p);
            // Only changed orders get here, and the service of 10 is already on them. Adding the
            // part at 40 must give 40 + 10 + 20 = 70, adding the service at 15 gives 25 + 20 = 45,
            // and saving the note leaves 30. A total based on the row as first read would miss the
            // 10.
            if (verdict.isEmpty()) {
                EXPECT_TRUE(wrote) << p.texts().join('|').toStdString();
                // As a fresh window: the fees follow every line of the order.
                EXPECT_EQ(fields("select wx_pjfy+wx_gsje+wx_wxfy,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { n }),
                    fields("select (select sum(wx_zje) from qmv_wxsp where gl_djh=?)+20,wx_hjfy,wx_hjfy from qmv_wxd "
                           "where gl_djh=?",
                        { n, n }));
                continue;
            }
            EXPECT_FALSE(wrote);
            // A refusal without any message reads as an empty text here and fails against the
            // verdict, which is not empty at this point.
            EXPECT_EQ(p.log.empty() ? QString() : p.last(), verdict);
            EXPECT_EQ(difference(before, snapshot()), "");
        }
    }
}

// The phrase lists: a phrase renamed or deleted on another PC (or deleted and
// added again under its code) after the dialog read it is told, not written.
TEST_F(RepairMeanwhileTest, APhraseReadBeforeAnotherPcActedIsToldNotWritten)
{
    for (const char* meanwhile : { "changed", "deleted", "re-created" }) {
        for (const bool rename : { true, false }) {
            SCOPED_TRACE(std::string(meanwhile) + (rename ? ", rename" : ", delete"));
            RepairPhrases mine(s(), prompt);
            // The new phrase has no text yet; the rename that follows gives it one.
            const qint64 id = mine.add(1);
            mine.rename(mine.shown(id), "显示器");
            // Read again after the rename. The row shown before it is out of date through this
            // dialog's own write, and the test needs one that only the other PC makes stale.
            const ShownRow shown = mine.shown(id);
            // Kept for the re-created round, where the row is gone by the time its code is needed
            // for the insert.
            const QString code = shown.value("cs_sn");
            auto other = otherCopy(prog.dir(), s());
            ScriptedPrompt yes;
            RepairPhrases theirs(*other, yes);
            if (QString(meanwhile) == "changed") {
                ASSERT_TRUE(theirs.rename(theirs.shown(id), "液晶显示器"));
            } else {
                // Both remaining rounds delete the phrase. The re-created one then inserts a row
                // with the same code, text and list, which must still count as gone and stay
                // untouched.
                ASSERT_TRUE(theirs.remove(theirs.shown(id)));
                if (QString(meanwhile) == "re-created")
                    other->db().exec("insert into qmv_wxcs (cs_sn,cs_name,cs_flag) values (?,'显示器','1')", { code });
            }
            const Snapshot before = snapshot();
            ScriptedPrompt p;
            // A fresh dialog object does the write, so all it knows of the earlier read is the
            // `shown` row passed in.
            EXPECT_FALSE(rename ? RepairPhrases(s(), p).rename(shown, "打印机") : RepairPhrases(s(), p).remove(shown));
            EXPECT_EQ(p.last(), QString(meanwhile) == "changed" ? kRowChanged : kRowGone);
            EXPECT_EQ(difference(before, snapshot()), "");
        }
    }
}

} // namespace
} // namespace kavtest
