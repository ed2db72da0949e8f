// Several front desks on one account set: each sheet holds its own number
// from its start, a second front desk of the same operator leaves the first
// one's sheet alone, two editors of one template cannot double its lines, and
// every write on a template, saved sheet, warranty note, customer, goods item
// or line that another PC changed, deleted, deleted and made anew, or put to
// use since the window read it refuses in Chinese and writes nothing, or
// writes what a window opened afresh would have written.
#include "frontdesk_fixture.h"
#include "interrupting_prompt.h"

#include "child_process.h"
#include "core/db/db_faults.h"
#include "core/db/shown_row.h"
#include "core/system_settings.h"
#include "db_faults.h"
#include "frontdesk/bxsm.h"
#include "frontdesk/mbgl.h"
#include "frontdesk/pjxz.h"
#include "frontdesk/qt_sheet.h"
#include "frontdesk/qtdjcx.h"
#include "posting/kinds/doc_state.h"

#include <QTextStream>

#include <array>
#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

// Plays out two PCs at work on one account set: a window reads a row, a second session acts on the
// same data, and the window's write is then tried. The set-up supplies stock and a two-line
// template, and addPart fills sheet slots for the tests. To prove a refusal, a test compares a
// database snapshot taken before the write with one taken after it. The order is therefore fixed:
// read first, act elsewhere second, take the snapshot third, write last.
class FrontDeskMeanwhileTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        // Arguments are goods, quantity and unit cost. The stock has to be there because sheets
        // are sold below, and a sale at the front desk is refused when stock is short.
        receive("CPU1", 5, 2500);
        receive("MB1", 5, 1000);
        receive("MEM1", 10, 300);
        // The template number MB1 is spelt like the goods code MB1 received above, so in the first
        // test the same string means the template in one call and the part in another.
        db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) values "
                  "('MB1','办公','n1',1,0,'2025-01-01','admin',3404,3404)");
        // The two lines add up to the header's amounts, 2999 + 405 = 3404, and mb_order 0 and 1
        // puts the CPU before the memory.
        db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
                  "('MB1','1001100','CPU1',2999,1,2999,0,''),('MB1','1001102','MEM1',405,1,405,1,'')");
    }

    // A slot of category `gc` filled with `goods` at `price`.
    static qint64 addPart(Session& session, const QString& number, const QString& gc, const QString& goods, double price)
    {
        // The checks here are EXPECT and not ASSERT because the function returns a value, and a
        // fatal gtest assertion compiles only in a function returning void. After a failure it
        // therefore runs on and still returns the id.
        SlotEditor editor(session, number);
        const qint64 id = editor.add(gc);
        EXPECT_NE(id, 0);
        EXPECT_TRUE(PartPicker(session).choose(id, goods));
        // The price is set after the part is chosen, so the line ends with the caller's price
        // whatever the choice put there.
        EXPECT_TRUE(ConfigBuffer(session).setPrice(id, price));
        return id;
    }
    QString slotsOf(const QString& number, const QString& op)
    {
        QStringList out;
        const Rows r = db().rows("select g_sn from qmv_pzzctmp where gl_djh=? and a_name=? and gc_sn<>'' "
                                 "order by pz_order,id",
            { number, op });
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, 0);
        return out.join(',');
    }
    QString templateLines(const QString& djh)
    {
        return text("select group_concat(g_sn||':'||cast(mb_zje as integer),',') from (select * from qmv_pzmbnr "
                    "where gl_djh=? order by mb_order,id)",
            { djh });
    }
};

// The same operator edits the template on a second PC: that editor's rows
// replace the first one's, whose next change of a line is told and writes
// nothing.
TEST_F(FrontDeskMeanwhileTest, ALineTakenOverByTheSameOperatorsOtherEditorIsTold)
{
    TemplateEditor first(s(), prompt, "MB1");
    ASSERT_TRUE(first.open());
    // The id is looked up while the first editor's rows are still the ones in the buffer table.
    // After the second editor opens, the same query would find that editor's row and the test
    // would lose its stale id.
    const qint64 cpu = text("select id from qmv_pzzctmp where gl_djh='MB1' and g_sn='CPU1'").toLongLong();
    auto pc2 = otherCopy(prog.dir(), s());
    ScriptedPrompt pc2Prompt;
    // Opening is all the second editor does. It replaces the rows held for this operator and
    // template, so the id in cpu no longer names a row.
    ASSERT_TRUE(TemplateEditor(*pc2, pc2Prompt, "MB1").open());
    // One snapshot serves all six writes, since none of them may change anything. A write that
    // slipped through would show up in its own round and in the later ones.
    const Snapshot before = snapshotOf(db());
    // Each entry goes through a different entry point with the same stale id. In the part entry
    // MB1 is the goods to choose; in the move and remove entries it is the template number.
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        { "price", [&] { return first.buffer().setPrice(cpu, 1); } },
        { "quantity", [&] { return first.buffer().setQuantity(cpu, 3); } },
        { "note", [&] { return first.buffer().setNote(cpu, "三年保修"); } },
        { "part", [&] { return PartPicker(s(), &prompt).choose(cpu, "MB1"); } },
        { "move", [&] { return first.buffer().moveSlot("MB1", cpu, false); } },
        { "remove", [&] { return SlotEditor(s(), "MB1", &prompt).remove(cpu); } },
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // Without clearing, the message of the round before would still be in the log and the
        // comparison with exactly one text would fail.
        prompt.clear();
        EXPECT_FALSE(w.write());
        EXPECT_EQ(prompt.texts(), QStringList { kRowGone });
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    }
}

// Every write on a record of the front desk's windows, after another PC
// changed it (a), deleted it (b), deleted it and made a new one under the
// same number or code (c), or put it to use (d) since the window read it:
// refused with its Chinese text and nothing written, or (verdict "") what a
// window opened afresh would have written.
TEST_F(FrontDeskMeanwhileTest, EveryWriteOnARecordReadBeforeAnotherPcActed)
{
    // The values index elsewhere, verdict and names, so all three must keep this order. PutToUse
    // also has to stay last, because what it leaves behind, such as a customer's sales bill, is
    // not removed by the next make.
    enum Meanwhile { Changed, Deleted, Recreated, PutToUse };
    // One row of the table: a write of some window, with the steps needed to make its row stale.
    // The loop at the end calls make, read, elsewhere and the returned write in that order, afresh
    // for each kind.
    struct Path {
        const char* name;
        // Makes the record; returns its key for the elsewhere steps.
        std::function<QString()> make;
        // The window reads the record: the write it will make.
        std::function<std::function<bool(Prompt&)>(const QString& key)> read;
        // What another PC does meanwhile, by kind; none: not applicable.
        std::function<void(Session&, const QString& key)> elsewhere[4];
        // The text the operator must see; an empty one means the write has to succeed. Where
        // elsewhere is null the round is skipped, so the empty text beside it is not looked at.
        QString verdict[4];
    };
    // Turns a list of statements into an elsewhere step. The returned function keeps the bare
    // pointer, which is fine for string literals because they live as long as the program.
    const auto sql = [](const char* statements) {
        return [statements](Session& other, const QString& key) {
            // The text is cut at each semicolon, so none may stand inside a quoted value. A
            // statement gets the key once if it holds a question mark, which allows at most one
            // placeholder in each; the inserts that need the key are written as select ?,... for
            // that reason.
            for (const QString& s : QString::fromUtf8(statements).split(';', Qt::SkipEmptyParts))
                other.db().exec(s.trimmed(), s.contains('?') ? Params { key } : Params {});
        };
    };
    // Runs again for each kind, so it first clears what the last round left under MB9, header and
    // lines alike. Otherwise the number could stand for two templates.
    const auto theTemplate = [this] {
        db().exec("delete from qmv_pzmb where gl_djh='MB9'");
        db().exec("delete from qmv_pzmbnr where gl_djh='MB9'");
        db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) values "
                  "('MB9','游戏','n9',1,0,'2025-01-01','admin',2999,2999)");
        db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
                  "('MB9','1001100','CPU1',2999,1,2999,0,'')");
        return QStringLiteral("MB9");
    };
    // In order: renamed, deleted, deleted and made anew, imported. The third keeps number and
    // name, so a check that looks the template up by MB9 alone would take the new row for the old
    // one. The import only reads the template, which is why the writes after it are expected to
    // succeed.
    const auto templateElsewhere = std::array<std::function<void(Session&, const QString&)>, 4> {
        sql("update qmv_pzmb set mb_name='游戏2' where gl_djh=?"), sql("delete from qmv_pzmb where gl_djh=?"),
        sql("delete from qmv_pzmb where gl_djh=?; insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,"
            "a_name,mb_hjje,mb_xsje) values ('MB9','游戏','n9',1,0,'2025-01-01','admin',0,0)"),
        // Put to use: imported at a front desk on the other PC.
        [](Session& other, const QString& key) {
            ScriptedPrompt quiet;
            QtSheet sheet(other, quiet);
            sheet.start(true);
            ASSERT_TRUE(sheet.importTemplate(key));
        }
    };
    // Wraps a write so that it works from a row read earlier. The outer function runs in the read
    // step and the inner one after the other PC has acted.
    const auto onTemplate = [this](std::function<bool(Prompt&, const ShownRow&)> write) {
        return [this, write](const QString& key) {
            // Captured by value below, so the write receives the header as it stood before the
            // other PC acted. Reading it inside the inner function would show the new state and no
            // conflict would arise.
            const ShownRow shown = TemplateManager::headerRow(s(), key);
            return std::function<bool(Prompt&)>([write, shown](Prompt& p) { return write(p, shown); });
        };
    };
    // Saves a sheet without posting it and returns the number it was stored under. It is a new
    // sheet for each kind, so no clearing is needed.
    const auto theSheet = [this] {
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        addPart(s(), sheet.number(), "1001102", "MEM1", 405);
        const QtSheetHeader h { sheet.number(), Customer, QStringLiteral("普通客户"), W, Adviser,
            QStringLiteral("现金"), QDateTime::currentDateTime(), QString() };
        // The amounts are total, settled and discount, here 405 paid and nothing taken off; the
        // final true saves only, which leaves the sheet open for recall, deletion or submission.
        const auto r = sheet.submit(h, { sheet.total(), 405, 0 }, true);
        EXPECT_EQ(r.outcome, QtSheet::Outcome::Saved);
        return r.djh;
    };
    // Lines go before their header. The sheet made anew has the old number and pz_flag 0, so it
    // looks like one still waiting; the refusal has to come from its being another row, not from
    // its state.
    const auto sheetElsewhere = std::array<std::function<void(Session&, const QString&)>, 4> {
        nullptr, // no window changes a saved sheet: it is recalled, deleted or submitted
        sql("delete from qmv_pzzcnr where gl_djh=?; delete from qmv_pzzc where gl_djh=?"),
        sql("delete from qmv_pzzcnr where gl_djh=?; delete from qmv_pzzc where gl_djh=?; insert into qmv_pzzc "
            "(gl_djh,kh_sn,ck_sn,u_sn,a_name,pz_xsrq,pz_yfje,pz_sfje,pz_yhje,pz_note,pz_flag,pz_kmmc) select "
            "?,'100001','100001','100001','li','2025-01-01 10:00',1,1,0,'',0,'现金'"),
        [](Session& other, const QString& key) {
            // A prompt of its own keeps the other PC's question and success message out of the
            // texts checked later.
            ScriptedPrompt quiet;
            ASSERT_TRUE(SavedSheets(other, quiet).submit(key));
        }
    };
    const auto onSheet = [this](std::function<bool(Prompt&, const ShownRow&)> write) {
        return [this, write](const QString& key) {
            // Read before the other PC acts and kept by value, as for templates, so the later
            // write can tell this sheet from a new one under its number.
            const ShownRow shown = SavedSheets(s(), prompt).sheetRow(key);
            return std::function<bool(Prompt&)>([write, shown](Prompt& p) { return write(p, shown); });
        };
    };
    const auto theNote = [this] {
        db().exec("insert into qmv_bxsm (bx_mc,bx_mr) values ('两年保修',0)");
        // The new note has the highest id, and that id, as text, is the key. Notes of earlier
        // rounds may remain, so looking it up by its wording could find the wrong one.
        return text("select max(id) from qmv_bxsm");
    };
    // The note made anew has the same wording and flag as the deleted one, so comparing values
    // would find no difference; the expected answer is still that the row is gone.
    const auto noteElsewhere = std::array<std::function<void(Session&, const QString&)>, 4> {
        sql("update qmv_bxsm set bx_mc='两年保修，一月包换' where id=?"), sql("delete from qmv_bxsm where id=?"),
        sql("delete from qmv_bxsm where id=?; insert into qmv_bxsm (bx_mc,bx_mr) values ('两年保修',0)"),
        nullptr // a note is copied into lines as text: nothing puts it to use
    };
    const auto onNote = [this](std::function<bool(Prompt&, const ShownRow&)> write) {
        return [this, write](const QString& key) {
            const ShownRow shown = WarrantyNotes(s(), prompt).shown(key.toLongLong());
            return std::function<bool(Prompt&)>([write, shown](Prompt& p) { return write(p, shown); });
        };
    };
    QtSheet desk(s(), prompt);
    desk.start(true);
    // This slot is shared by the paths that choose a warranty note and a part. It can be, because
    // their rounds all end in a refusal, so the slot goes into the next round unchanged.
    const qint64 slot = addPart(s(), desk.number(), "1001101", "MB1", 1299);

    // A null step marks a kind that does not apply. For templates and notes, a changed row and a
    // missing one have different texts, and a row made anew counts as missing.
    const Path paths[] = {
        { "模板 删除", theTemplate,
            onTemplate([this](Prompt& p, const ShownRow& t) { return TemplateManager(s(), p).remove(t); }),
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "设为公共模板", theTemplate,
            onTemplate([this](Prompt& p, const ShownRow& t) { return TemplateManager(s(), p).togglePublic(t); }),
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "设为默认模板", theTemplate,
            onTemplate([this](Prompt& p, const ShownRow& t) { return TemplateManager(s(), p).toggleDefault(t); }),
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "粘贴模板", theTemplate,
            onTemplate([this](Prompt& p, const ShownRow& t) { return !TemplateManager(s(), p).paste(t).isEmpty(); }),
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "修改模板", theTemplate,
            onTemplate([this](Prompt& p, const ShownRow& t) {
                return TemplateManager(s(), p).modify(t, { "游戏机", "n9", true, false });
            }),
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "模板修改 保存", theTemplate,
            [this](const QString& key) {
                // The line editor opened, then its header dialog; the two
                // tell the operator through one prompt, as their windows do.
                auto told = std::make_shared<ScriptedPrompt>();
                // The editor takes its prompt when it is built, long before the write's own prompt
                // exists. Both are held by shared pointers that the returned function captures, so
                // the prompt outlives the read step together with the editor that refers to it.
                auto editor = std::make_shared<TemplateEditor>(s(), *told, key);
                editor->open();
                const ShownRow shown = TemplateManager::headerRow(s(), key);
                return std::function<bool(Prompt&)>([this, told, editor, shown](Prompt& p) {
                    // Drops anything said while the editor opened, so only messages of the save
                    // itself are passed on.
                    told->clear();
                    // The header dialog's change carries the saving of the lines as a callback, so
                    // one result covers both.
                    const bool saved = TemplateManager(s(), *told).modify(
                        shown, { "游戏", "n9", true, false }, [editor](const QString&) { return editor->save(); });
                    // Copies the messages to the prompt the loop examines; without this its log
                    // would be empty and the verdict could not match.
                    for (const auto& e : told->log)
                        p.info(e.text);
                    return saved;
                });
            },
            { [](Session& other, const QString& key) {
                 // Another operator's editor saves the template's lines.
                 ScriptedPrompt quiet;
                 Session& o = other;
                 // The operator is switched because a second editor under the same name would take
                 // over the first one's rows, as the test above shows, and the round would then
                 // test something else. The session is made anew for each round, so the change
                 // does not carry over.
                 o.login.a_name = QStringLiteral("li");
                 TemplateEditor theirs(o, quiet, key);
                 ASSERT_TRUE(theirs.open());
                 // The name 游戏 and note n9 are those already stored, so what counts as a change
                 // here is the saving itself and not a new title.
                 ASSERT_TRUE(TemplateManager(o, quiet).modify(
                     key, { "游戏", "n9", true, false }, [&](const QString&) { return theirs.save(); }));
             },
                templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "导入模板", theTemplate,
            [this](const QString& key) {
                // A front desk of its own, started before the manager read the template.
                auto sheet = std::make_shared<QtSheet>(s(), prompt);
                // Started in the read step so that whatever the start writes is already in the
                // snapshot; started inside the write, it would count as a difference after a
                // refusal.
                sheet->start(true);
                const QString number = sheet->number();
                const ShownRow shown = TemplateManager::headerRow(s(), key);
                return std::function<bool(Prompt&)>([this, number, shown](Prompt& p) {
                    // A new object is built because the sheet above goes away when the read step
                    // returns and was tied to another prompt. Adopting the number carries on with
                    // the same sheet, while its messages now reach p.
                    QtSheet desk(s(), p);
                    desk.adopt(number);
                    return desk.importTemplate(shown);
                });
            },
            { templateElsewhere[0], templateElsewhere[1], templateElsewhere[2], templateElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "取单", theSheet,
            onSheet([this](Prompt& p, const ShownRow& sh) {
                // The recalled data is needed only for the call; the test looks at the result and
                // the message.
                SavedSheets::Recalled r;
                return SavedSheets(s(), p).recall(sh, QString(), r);
            }),
            { sheetElsewhere[0], sheetElsewhere[1], sheetElsewhere[2], sheetElsewhere[3] },
            { "", kDocGone, kDocGone, QStringLiteral("已审核的单据不能取单！") } },
        { "删除单据", theSheet,
            onSheet([this](Prompt& p, const ShownRow& sh) { return SavedSheets(s(), p).remove(sh); }),
            { sheetElsewhere[0], sheetElsewhere[1], sheetElsewhere[2], sheetElsewhere[3] },
            { "", kDocGone, kDocGone, QStringLiteral("已审核的单据不能删除，\r\n\r\n可以在销售退货查询中取消审核！") } },
        { "装机提交", theSheet,
            onSheet([this](Prompt& p, const ShownRow& sh) { return SavedSheets(s(), p).submit(sh); }),
            { sheetElsewhere[0], sheetElsewhere[1], sheetElsewhere[2], sheetElsewhere[3] },
            { "", kDocGone, kDocGone, QStringLiteral("已审核的单据不能提交") } },
        { "修改保修说明", theNote,
            onNote([this](Prompt& p, const ShownRow& n) { return WarrantyNotes(s(), p).modify(n, "三年保修", false); }),
            { noteElsewhere[0], noteElsewhere[1], noteElsewhere[2], noteElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "删除保修说明", theNote,
            onNote([this](Prompt& p, const ShownRow& n) { return WarrantyNotes(s(), p).remove(n); }),
            { noteElsewhere[0], noteElsewhere[1], noteElsewhere[2], noteElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "选择保修说明", theNote,
            onNote([this, slot](Prompt& p, const ShownRow& n) { return WarrantyNotes(s(), p).choose(slot, n); }),
            { noteElsewhere[0], noteElsewhere[1], noteElsewhere[2], noteElsewhere[3] },
            { kRowChanged, kRowGone, kRowGone, "" } },
        { "删除客户",
            [this] {
                // Clears the customer left by a refused deletion. It does not remove the sales
                // bill inserted for the last kind, which would go on blocking deletion if another
                // kind followed it.
                db().exec("delete from qmv_khxx where kh_sn='100009'");
                db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid,kh_lwje) "
                          "values ('100009','张三','ZS','100001',0,0)");
                return QStringLiteral("100009");
            },
            [this](const QString& key) {
                // The row as the customer panel would hold it. The telephone number entered
                // elsewhere is enough to make it out of date, although the deletion itself does
                // not depend on that field.
                const ShownRow shown = QtSheet(s(), prompt).customerRow(key);
                return std::function<bool(Prompt&)>(
                    [this, shown](Prompt& p) { return QtSheet(s(), p).deleteCustomer(shown); });
            },
            { sql("update qmv_khxx set kh_tele='13900000000' where kh_sn=?"),
                sql("delete from qmv_khxx where kh_sn=?"),
                sql("delete from qmv_khxx where kh_sn=?; insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid,"
                    "kh_lwje) select ?,'张三','ZS','100001',0,0"),
                sql("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,a_name,ls_xsrq,ls_status) "
                    "select 'XS25010110001',?,'100001','100001','li','2025-01-01 09:00',0") },
            { kRowChanged, kRowGone, kRowGone, QStringLiteral("该客户已发生过业务，不能删除！") } },
        { "配件选择",
            [this] {
                // The item's category 1001101 is the category of the shared slot, so a refusal
                // cannot be put down to a part of the wrong kind.
                db().exec("delete from qmv_goods where g_sn='SSD1'");
                db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
                          "values ('SSD1','固态硬盘','GT',0,0,499,0,0,'个','1001101')");
                return QStringLiteral("SSD1");
            },
            [this, slot](const QString& key) {
                // The key is the goods code, because the other PC's statements use it, but
                // readShown wants the row's id. It has to be fetched now, as an item made anew
                // under SSD1 is a different row.
                const QString id = text("select id from qmv_goods where g_sn=?", { key });
                const ShownRow shown = readShown(db(), "qmv_goods", id.toLongLong(), PartPicker::kGoodsColumns);
                return std::function<bool(Prompt&)>(
                    [this, shown, slot](Prompt& p) { return PartPicker(s(), &p).choose(slot, shown); });
            },
            { sql("update qmv_goods set g_sj=599 where g_sn=?"), sql("delete from qmv_goods where g_sn=?"),
                sql("delete from qmv_goods where g_sn=?; insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_sj,"
                    "g_kc,g_jy,dw_name,gc_sn) select ?,'固态硬盘','GT',0,0,499,0,0,'个','1001101'"),
                nullptr }, // a goods item in use is chosen like any other
            { kRowChanged, kRowGone, kRowGone, "" } },
    };
    const char* names[] = { "changed", "deleted", "re-created", "put to use" };
    for (const Path& path : paths) {
        for (int m = Changed; m <= PutToUse; ++m) {
            // Calling an empty std::function would throw, so kinds that do not apply are passed
            // over before anything is made.
            if (!path.elsewhere[m])
                continue;
            SCOPED_TRACE(std::string(path.name) + ", " + names[m]);
            const QString key = path.make();
            // From here on the window's knowledge is frozen; what the next two lines do to the
            // data reaches it only through the checks made inside the write.
            const auto write = path.read(key);
            auto other = otherCopy(prog.dir(), s());
            path.elsewhere[m](*other, key);
            // Taken after the other PC has acted, so its changes are not mistaken for something
            // the refused write did.
            const Snapshot before = snapshotOf(db());
            // Separate from the fixture's prompt, which the make and read steps use, so the log
            // holds just what this write said.
            ScriptedPrompt p;
            const bool wrote = write(p);
            if (path.verdict[m].isEmpty()) {
                EXPECT_TRUE(wrote) << p.texts().join('|').toStdString();
                continue;
            }
            EXPECT_FALSE(wrote);
            // A refusal without a message yields an empty string here, which differs from the
            // verdict and fails the check without asking an empty log for its last entry.
            EXPECT_EQ(p.log.empty() ? QString() : p.last(), path.verdict[m]);
            EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
        }
    }
}

// The front desk's submission: the customer taken for the sheet was deleted
// on another PC (or deleted and added again under its code) meanwhile: told,
// nothing stored or sold; renamed there, the sheet is sold to it.
TEST_F(FrontDeskMeanwhileTest, ASheetIsSoldOnlyToTheCustomerItWasMadeFor)
{
    // posted tells the two outcomes apart: the sheet is sold, or it is refused with nothing
    // written.
    struct Case {
        const char* name;
        const char* elsewhere;
        bool posted;
    };
    const Case cases[] = {
        { "renamed", "update qmv_khxx set kh_name='张三丰' where kh_sn='100009'", true },
        { "deleted", "delete from qmv_khxx where kh_sn='100009'", false },
        { "re-created",
            "delete from qmv_khxx where kh_sn='100009'; insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid,"
            "kh_lwje) values ('100009','张三','ZS','100001',0,0)",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs customer 100009 in its first state: the renamed one is still there from
        // the case before, and the deleted one is missing.
        db().exec("delete from qmv_khxx where kh_sn='100009'");
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid,kh_lwje) "
                  "values ('100009','张三','ZS','100001',0,0)");
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        addPart(s(), sheet.number(), "1001102", "MEM1", 405);
        // The last field holds the customer's row as read now, before the other PC acts. With the
        // code alone, a customer deleted and added again as 100009 would pass for the one the
        // sheet was made for.
        const QtSheetHeader h { sheet.number(), "100009", QStringLiteral("张三"), W, Adviser, QStringLiteral("现金"),
            QDateTime::currentDateTime(), QString(), sheet.customerRow("100009") };
        auto other = otherCopy(prog.dir(), s());
        // These statements name the customer outright and have no placeholders, so each piece runs
        // as it stands.
        for (const QString& st : QString::fromUtf8(c.elsewhere).split(';', Qt::SkipEmptyParts))
            other->db().exec(st.trimmed());
        const Snapshot before = snapshotOf(db());
        prompt.clear();
        // The final false asks for posting and not just saving, so a submission that got through
        // would leave a sales bill and stock rows in the snapshot.
        const auto r = sheet.submit(h, { sheet.total(), 405, 0 }, false);
        if (c.posted) {
            EXPECT_EQ(r.outcome, QtSheet::Outcome::Posted) << prompt.texts().join('|').toStdString();
            // The bill refers to the customer by code, so the new name 张三丰 does not matter
            // although the header still says 张三.
            EXPECT_EQ(text("select kh_sn from qmv_lsxsd where gl_djh=?", { r.djh }), "100009");
            continue;
        }
        // Deleted and made anew share one answer, since in both cases the customer chosen for this
        // sheet no longer exists.
        EXPECT_EQ(r.outcome, QtSheet::Outcome::Refused);
        EXPECT_EQ(prompt.last(), "该客户已被其他操作员删除，请重新选择客户！");
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
    }
}

} // namespace
} // namespace kavtest
