#include "interrupting_prompt.h"
#include "kcdb_fixture.h"

#include "core/db/db.h"
#include "core/rounding.h"
#include "platform/excel/excel_staging.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_lines_import.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/kit_materials.h"
#include "posting/documents/line_editor.h"
#include "posting/ledger/cost_price.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_checks.h"
#include "posting/print/print_binding.h"
#include "purchase/cgjh.h"
#include "sales/spxs.h"
#include "stock/bmly_doc.h"
#include "stock/bmth_doc.h"
#include "stock/scrk_doc.h"
#include "test_data.h"

#include <cmath>
#include <functional>
#include <random>

namespace kavtest {
namespace {

using kav::ApproveResult;
using kav::DocumentService;
using kav::ReturnLineEditor;

// Requisitions and department returns of the default department 100001.
class BmlyTest : public StockDocTest {
protected:
    static inline const QString Dept = QStringLiteral("100001");

    DocumentService& ly() { return ly_; }
    DocumentService& lt() { return lt_; }

    kav::DocHeaderInput deptInput(const QString& djh)
    {
        kav::DocHeaderInput in = input(djh, W1);
        in.party = Dept;
        in.partyName = QStringLiteral("默认部门");
        return in;
    }
    // An approved requisition of `qty` pieces of A at `price`.
    QString requisition(double qty, double price = 5, const QString& goods = QStringLiteral("A"))
    {
        const QString n = save(ly(), deptInput(draft(ly(), goods, qty, price)));
        kav::ScriptedPrompt p;
        p.yes();
        EXPECT_EQ(ly().approve(p, n), ApproveResult::Posted) << p.last().toStdString();
        return n;
    }
    qint64 firstLine(const QString& djh)
    {
        return db().value("select id from qmv_bmlysp where gl_djh=? order by id limit 1", { djh }).toLongLong();
    }
    // A saved, approved return of `qty` of requisition line `line`.
    QString giveBack(qint64 line, double qty)
    {
        ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
        e.qty = qty;
        kav::ScriptedPrompt p;
        EXPECT_TRUE(e.confirm(p)) << p.last().toStdString();
        kav::GoodsPicker picker(s(), kav::departmentReturnKind());
        const QString n = save(lt(), deptInput(picker.confirm(pickerTarget(lt()))));
        p.yes();
        EXPECT_EQ(lt().approve(p, n), ApproveResult::Posted) << p.last().toStdString();
        return n;
    }
    // The picker of the entry tab of a new document of `service`'s kind in W1.
    kav::PickerTarget pickerTarget(DocumentService& service)
    {
        kav::PickerTarget t;
        t.djh = service.newNumber(today);
        t.date = today;
        t.warehouse = W1;
        t.party = Dept;
        return t;
    }
    double lineValue(qint64 id, const char* column)
    {
        return number(QStringLiteral("select %1 from qmv_bmlysp where id=?").arg(QLatin1String(column)), { id });
    }

    void SetUp() override
    {
        StockDocTest::SetUp();
        receive(QStringLiteral("A"), 20, 5);
    }

    DocumentService ly_ { s(), kav::requisitionKind() };
    DocumentService lt_ { s(), kav::departmentReturnKind() };
};

TEST_F(BmlyTest, RequisitionSavesPendingAndPostsAtCostWithAnExpense)
{
    const QString n = draft(ly(), "A", 4, 5);
    EXPECT_TRUE(n.startsWith("LY"));
    const QString saved = save(ly(), deptInput(n));
    EXPECT_EQ(row("select ly_flag,ly_zje,de_sn,ly_status from qmv_bmlyd where gl_djh=?", { saved }), "1|20|100001|0");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核部门领用单%1，共1种商品").arg(saved));
    // The pending list shows requisitions only, with their quantity.
    const auto q = ly().pendingQuery({});
    EXPECT_EQ(db().rows(q.sql, q.params).text(0, "zsl"), "4");
    const auto r = lt().pendingQuery({});
    EXPECT_TRUE(db().rows(r.sql, r.params).empty());

    kav::ScriptedPrompt p;
    EXPECT_EQ(ly().approveSelected(p.yes(), saved), ApproveResult::Posted);
    EXPECT_EQ(stock("A", W1), 16);
    EXPECT_EQ(row("select fy_lx,fy_je,fy_note from qmv_yyfy where gl_djh=?", { saved }),
        QStringLiteral("费用|-20|领用单%1成本支出").arg(saved));
    EXPECT_EQ(row("select gl_flag,gl_sl,ghs_sn,ghs_name from qmv_goodslist where gl_djh=?", { saved }),
        "ly|4|100001|默认部门");
}

TEST_F(BmlyTest, SaveRefusalsInOrderAndAStockRefusalKeepsTheDraft)
{
    const QString n = ly().newNumber(today);
    kav::ScriptedPrompt p;
    p.yes();
    ly().save(p, deptInput(n));
    EXPECT_EQ(p.last(), "单据中没有业务发生，不能保存！");
    draft(ly(), "A", 30, 5, n); // more than the 20 in stock
    const struct {
        const char* field;
        const char* message;
    } cases[] = { { "handler", "请选择经办人！" }, { "warehouse", "请选择仓库！" }, { "party", "请选择领用部门！" } };
    for (const auto& c : cases) {
        kav::DocHeaderInput in = deptInput(n);
        if (QLatin1String(c.field) == "handler")
            in.handler.clear();
        else if (QLatin1String(c.field) == "warehouse")
            in.warehouse.clear();
        else
            in.party.clear();
        EXPECT_FALSE(ly().save(p, in).saved);
        EXPECT_EQ(p.last(), QString::fromUtf8(c.message));
    }
    // Negative stock not allowed: the shortage refuses the save and the draft stays.
    setting("cs_kc", "0");
    EXPECT_FALSE(ly().save(p, deptInput(n)).saved);
    EXPECT_TRUE(p.last().contains("A")) << p.last().toStdString();
    EXPECT_EQ(text("select count(*) from qmv_bmlyd"), "0");
    EXPECT_EQ(ly().draftLineCount(n), 1);
}

TEST_F(BmlyTest, ReturnOfFourLeavesSixOpenAndTheEditorRefusesMore)
{
    const QString req = requisition(10);
    const qint64 line = firstLine(req);
    const QString ret = giveBack(line, 4);
    EXPECT_EQ(lineValue(line, "ly_hhsl"), 4);
    EXPECT_EQ(stock("A", W1), 14);
    EXPECT_EQ(row("select fy_lx,fy_je from qmv_yyfy where gl_djh=?", { ret }), "收入|20");
    EXPECT_EQ(text("select ly_zje from qmv_bmlyd where gl_djh=?", { ret }), "-20");
    EXPECT_EQ(kav::bmth::rest(s(), line), 6);

    // The picker lists the line with its rest; the editor proposes it and refuses more.
    const auto q = kav::bmth::openLinesQuery(s(), W1, Dept);
    const kav::Rows open = db().rows(q.sql, q.params);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.text(0, "ksl"), "6");
    ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
    EXPECT_EQ(e.qty, 6);
    e.qty = 6.01;
    kav::ScriptedPrompt p;
    EXPECT_FALSE(e.confirm(p));
    EXPECT_EQ(p.last(), "退回数量不能大于剩余数量！");
    e.qty = 6;
    EXPECT_TRUE(e.confirm(p));
    // A staged return line carries no discount; nor does one of the picker's.
    EXPECT_EQ(text("select ts_dzl from qmv_tempspxf2 where a_name='admin'"), "0");
    db().exec("delete from qmv_tempspxf2");
    ASSERT_TRUE(kav::bmth::stageLine(s(), line, W1, today));
    EXPECT_EQ(text("select ts_dzl from qmv_tempspxf2 where a_name='admin'"), "0");
    db().exec("delete from qmv_tempspxf2");

    // 整单退回 from the open requisitions makes one line of 6.
    const QString n = lt().newNumber(today);
    const kav::bmth::WholeReturn w = kav::bmth::wholeReturn(s(), req, n, today, true);
    EXPECT_EQ(w.lines, 1);
    EXPECT_EQ(row("select ly_sl,ly_flag,id2,gl_djh2,ly_zje from qmv_bmlysp where gl_djh=?", { w.djh }),
        QStringLiteral("6|-1|%1|%2|30").arg(line).arg(req));
    EXPECT_EQ(w.department, Dept);
    // Neither route writes a list of stock batches, and the picker's copies
    // no serial numbers.
    db().exec("delete from qmv_bmlysp where gl_djh=?", { w.djh });
    for (const bool fromList : { true, false }) {
        SCOPED_TRACE(fromList ? "list" : "picker");
        const QString m = kav::bmth::wholeReturn(s(), req, n, today, fromList).djh;
        EXPECT_EQ(text(fromList ? "select count(*) from qmv_bmlysp where gl_djh=? and ids is null"
                                : "select count(*) from qmv_bmlysp where gl_djh=? and ids is null and g_xlh is null",
                      { m }),
            "1");
        db().exec("delete from qmv_bmlysp where gl_djh=?", { m });
    }
}

// A staged return row keeps its note in t_ph and carries no tax, no amount
// before tax and no ts_note; a picked one an empty note and batch, the
// editor's no batch. Both name stock-out link 0. Confirming takes the note
// from t_ph.
TEST_F(BmlyTest, AStagedReturnRowKeepsItsNoteWhereTheLineDoes)
{
    const qint64 line = firstLine(requisition(10));
    const QString marks = "select coalesce(t_ph,'-'),coalesce(gl_djh2,'-'),idck,case when ts_note is null and "
                          "ts_tax is null and ts_taxdj is null and ts_je is null and ts_taxje is null then 'none' "
                          "else 'some' end from qmv_tempspxf2 where id=?";
    ASSERT_TRUE(kav::bmth::stageLine(s(), line, W1, today));
    const qint64 picked = number("select max(id) from qmv_tempspxf2");
    EXPECT_EQ(row(marks, { picked }), "||0|none");
    ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
    e.qty = 1;
    e.note = "bad";
    kav::ScriptedPrompt p;
    ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
    const qint64 typed = number("select max(id) from qmv_tempspxf2");
    EXPECT_EQ(row(marks, { typed }), "bad|-|0|none");
    ReturnLineEditor m(s(), ReturnLineEditor::Mode::StageModi, typed, W1, today);
    EXPECT_EQ(m.note, "bad");
    m.note = "worn";
    ASSERT_TRUE(m.confirm(p)) << p.last().toStdString();
    EXPECT_EQ(row(marks, { typed }), "worn|-|0|none");
    kav::GoodsPicker picker(s(), kav::departmentReturnKind());
    const QString n = picker.confirm(pickerTarget(lt()));
    EXPECT_EQ(text("select group_concat(coalesce(t_ph,'-'),',') from (select t_ph from qmv_bmlysp where gl_djh=? "
                   "order by id) t",
                  { n }),
        ",worn");
}

// The serials typed into a return line are stored one a line, the lines
// separated by CR LF as every line's serial list is.
TEST_F(BmlyTest, AReturnLinesSerialsAreStoredOneALineWithCrLf)
{
    const QString req = requisition(10);
    const qint64 line = firstLine(req);
    ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
    e.qty = 2;
    e.serials = " S1\nS2\n";
    kav::ScriptedPrompt p;
    ASSERT_TRUE(e.confirm(p));
    EXPECT_EQ(text("select g_xlh from qmv_tempspxf2 where a_name='admin'"), "S1\r\nS2");
}

TEST_F(BmlyTest, WriteOffClosesTheRestEvenWhileAReturnIsPending)
{
    const QString req = requisition(10);
    const qint64 line = firstLine(req);
    giveBack(line, 4);
    // A pending return of 2 holds part of the rest; the write-off asks all the same.
    const QString n = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true).djh;
    db().exec("update qmv_bmlysp set ly_sl=2,ly_zsl=2 where gl_djh=?", { n });
    const QString pending = save(lt(), deptInput(n));
    EXPECT_EQ(kav::bmth::rest(s(), line), 4);
    kav::ScriptedPrompt p;
    p.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(kav::bmth::writeOff(s(), p, req));
    EXPECT_TRUE(p.said(kav::bmth::kAskWriteOff));
    EXPECT_EQ(lineValue(line, "ly_qxsl"), 0);

    EXPECT_TRUE(kav::bmth::writeOff(s(), p.yes(), req));
    EXPECT_EQ(lineValue(line, "ly_qxsl"), 6);
    const auto q = kav::bmth::openRequisitionsQuery(s(), { "2000-01-01", "9999-12-31", {}, {} });
    EXPECT_TRUE(db().rows(q.sql, q.params).empty());
    // The written-off line is listed no more, but its rest is still the
    // quantity taken less the quantity returned and the pending return's, in
    // the editor too; the pending return still approves.
    EXPECT_EQ(kav::bmth::rest(s(), line), 4);
    ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
    EXPECT_EQ(e.qty, 4);
    EXPECT_EQ(lt().approve(p.yes(), pending), ApproveResult::Posted) << p.last().toStdString();
    EXPECT_EQ(lineValue(line, "ly_hhsl"), 6);
}

// Another PC takes the requisition back (or takes it back and deletes it)
// while the write-off question is open: nothing is written off and the
// operator is told why; it used to be reported as written off.
TEST_F(BmlyTest, AWriteOffOfARequisitionTakenBackMeanwhileIsRefused)
{
    for (const bool deleted : { false, true }) {
        SCOPED_TRACE(deleted ? "deleted" : "taken back");
        const QString req = requisition(10);
        const qint64 line = firstLine(req);
        kavtest::InterruptingPrompt p;
        p.meanwhile = [&] {
            auto other = kavtest::otherCopy(prog.dir(), s());
            kav::ScriptedPrompt quiet;
            kav::UnapproveOptions batch;
            batch.batch = true;
            ASSERT_EQ(kav::unCheckBmly(*other, quiet, req, batch), kav::UnapproveResult::Done);
            if (deleted) {
                other->db().exec("delete from qmv_bmlysp where gl_djh=?", { req });
                other->db().exec("delete from qmv_bmlyd where gl_djh=?", { req });
            }
        };
        EXPECT_FALSE(kav::bmth::writeOff(s(), p, req));
        EXPECT_EQ(p.last(), deleted ? kav::DocumentService::kDocGone : kav::DocumentService::kNoLongerApproved);
        EXPECT_EQ(text("select count(*) from qmv_bmlysp where ly_qxsl<>0"), "0");
        if (!deleted) {
            EXPECT_EQ(lineValue(line, "ly_qxsl"), 0);
        }
    }
}

TEST_F(BmlyTest, LimitsCountUnapprovedReturnsButNotTheWriteOff)
{
    const QString req = requisition(10);
    const qint64 line = firstLine(req);
    db().exec("update qmv_bmlysp set ly_qxsl=3 where id=?", { line });
    EXPECT_EQ(kav::bmth::rest(s(), line), 10);
    // A drafted return of 5 leaves 5; a return holding 6 more is refused at approval.
    const QString n1 = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true).djh;
    db().exec("update qmv_bmlysp set ly_sl=5,ly_zsl=5 where gl_djh=?", { n1 });
    EXPECT_EQ(kav::bmth::rest(s(), line), 5);
    const qint64 draftLine = firstLine(n1);
    ReturnLineEditor own(s(), ReturnLineEditor::Mode::Draft, draftLine, W1, today);
    EXPECT_EQ(own.rest, 10); // its own quantity is not counted against it
    const QString saved1 = save(lt(), deptInput(n1));
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,id2,g_zhxs,a_name,gl_djh2) "
              "values ('LT9912310001','A',6,6,5,30,-1,?,1,'admin',?)",
        { line, req });
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_zje,ly_status,ly_flag,a_name) values "
              "('LT9912310001','100001','100001','100001',?,-30,0,-1,'admin')",
        { today + " 10:00" });
    kav::ScriptedPrompt p;
    EXPECT_EQ(lt().approve(p.yes(), QStringLiteral("LT9912310001")), ApproveResult::Refused);
    EXPECT_EQ(p.last(), kav::bmth::kReturnNotOpen.arg("LT9912310001", "A", req));
    // The first return holds 5 of the 10 left; the second one's 6 are too many.
    EXPECT_TRUE(lt().deletePending(p.yes(), QStringLiteral("LT9912310001")));
    EXPECT_EQ(lt().approve(p.yes(), saved1), ApproveResult::Posted);
    EXPECT_EQ(lineValue(line, "ly_hhsl"), 5);
}

// Taken 3, a pending return of 2 leaves 1 in the editor and in the whole
// return; 剩余数量 shows the 3 no approved return has brought back yet.
TEST_F(BmlyTest, APendingReturnBoundsTheNextReturnNotTheRestColumn)
{
    const QString req = requisition(3);
    const qint64 line = firstLine(req);
    const QString n = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true).djh;
    db().exec("update qmv_bmlysp set ly_sl=2,ly_zsl=2 where gl_djh=?", { n });
    save(lt(), deptInput(n));
    ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
    EXPECT_EQ(e.qty, 1);
    const auto q = kav::bmth::openRequisitionsQuery(s(), { "2000-01-01", "9999-12-31", {}, {} });
    const kav::Rows listed = db().rows(q.sql, q.params);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.text(0, "zsl") + "|" + listed.text(0, "hhsl") + "|" + listed.text(0, "dtsl"), "3|0|3");
    const kav::bmth::WholeReturn w = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true);
    EXPECT_EQ(w.lines, 1);
    EXPECT_EQ(text("select ly_sl from qmv_bmlysp where gl_djh=?", { w.djh }), "1");
}

// A requisition row staged by the picker or by the line editor carries no
// discount (ts_dzl 0) and its unit's factor. Changed in the line editor it
// keeps them: it is worth its cost price times its quantity, and the
// picker copies that amount onto the requisition.
TEST_F(BmlyTest, ARequisitionsStagedRowCarriesNoDiscount)
{
    using Way = std::function<void()>;
    const std::pair<const char*, Way> ways[] = {
        { "batch pick",
            [&] {
                kav::GoodsPicker picker(s(), kav::requisitionKind());
                kav::ScriptedPrompt p;
                EXPECT_EQ(picker.addSelection(p.yes(), { "A", "B" }, 1, pickerTarget(ly())).staged, 2);
            } },
        { "line editor",
            [&] {
                kav::LineEditorTarget t;
                t.mode = kav::LineEditMode::StageAdd;
                t.goods = "A";
                t.date = today;
                t.warehouse = W1;
                kav::LineEditor e(s(), kav::requisitionKind(), t);
                e.unitChanged("箱");
                e.quantityChanged(1);
                kav::ScriptedPrompt p;
                EXPECT_TRUE(e.confirm(p.yes())) << p.last().toStdString();
            } },
    };
    receive("A", 100, 5);
    for (const auto& [name, way] : ways) {
        db().exec("delete from qmv_tempspxf2");
        way();
        EXPECT_EQ(row("select ts_dzl,ts_zhdj,ts_zsl from qmv_tempspxf2 where a_name='admin' and g_sn='A'"),
            QString::fromLatin1(name) == QLatin1String("batch pick") ? "0|1|1" : "0|12|12")
            << name;
        EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin' and ts_dzl<>0"), "0") << name;
        // Batch, stock-out link and batch ids ('-' for none): a picked row
        // names no batch, link 0 and ids "0"; the editor's no link.
        const QString marks = QString::fromLatin1(name) == QLatin1String("batch pick") ? "|0|0" : "|-|0";
        const QString marksOf = "select coalesce(gl_djh2,'-'),coalesce(cast(idck as varchar(8)),'-'),coalesce(ids,'-') "
                                "from %1 where g_sn='A'";
        EXPECT_EQ(row(marksOf.arg("qmv_tempspxf2")), marks) << name;
        kav::LineEditorTarget t;
        t.mode = kav::LineEditMode::StageModi;
        t.goods = "A";
        t.date = today;
        t.warehouse = W1;
        t.rowId = db().value("select max(id) from qmv_tempspxf2 where g_sn='A'").toLongLong();
        kav::LineEditor e(s(), kav::requisitionKind(), t);
        e.unitChanged("箱");
        e.priceChanged(5);
        e.quantityChanged(3);
        kav::ScriptedPrompt p;
        ASSERT_TRUE(e.confirm(p.yes())) << name << p.last().toStdString();
        EXPECT_EQ(row("select ts_dj,ts_sl,ts_zje,ts_zsl,ts_zhdj,ts_dzl from qmv_tempspxf2 where id=?", { t.rowId }),
            "5|3|15|36|12|0")
            << name;
        kav::GoodsPicker picker(s(), kav::requisitionKind());
        const QString n = picker.confirm(pickerTarget(ly()));
        EXPECT_EQ(row("select ly_dj,ly_sl,ly_zje from qmv_bmlysp where gl_djh=? and g_sn='A'", { n }), "5|3|15")
            << name;
        // The line takes them from the staged row as they stand.
        EXPECT_EQ(row(marksOf.arg("qmv_bmlysp")), marks) << name;
        db().exec("delete from qmv_bmlysp");
    }
}

// A requisition's staged row keeps the note typed in its line editor in
// t_ph, as its line does: added and changed there, shown by the picker and
// copied to the line.
TEST_F(BmlyTest, ARequisitionsStagedRowKeepsItsNoteWhereTheLineDoes)
{
    receive("A", 100, 5);
    db().exec("delete from qmv_tempspxf2");
    kav::LineEditorTarget t;
    t.mode = kav::LineEditMode::StageAdd;
    t.goods = "A";
    t.date = today;
    t.warehouse = W1;
    kav::LineEditor add(s(), kav::requisitionKind(), t);
    add.quantityChanged(1);
    add.noteChanged("左仓");
    kav::ScriptedPrompt p;
    ASSERT_TRUE(add.confirm(p.yes())) << p.last().toStdString();
    const QString notes = "select coalesce(t_ph,'-'),coalesce(ts_note,'-') from qmv_tempspxf2 where g_sn='A'";
    EXPECT_EQ(row(notes), "左仓|-");
    t.mode = kav::LineEditMode::StageModi;
    t.rowId = db().value("select max(id) from qmv_tempspxf2 where g_sn='A'").toLongLong();
    kav::LineEditor modi(s(), kav::requisitionKind(), t);
    EXPECT_EQ(modi.figures().note, "左仓");
    modi.noteChanged("右仓");
    ASSERT_TRUE(modi.confirm(p.yes())) << p.last().toStdString();
    EXPECT_EQ(row(notes), "右仓|-");
    kav::GoodsPicker picker(s(), kav::requisitionKind());
    const QString n = picker.confirm(pickerTarget(ly()));
    EXPECT_EQ(text("select t_ph from qmv_bmlysp where gl_djh=? and g_sn='A'", { n }), "右仓");
}

// A requisition line without a unit factor (0) is given back piece for
// piece, by the automatic pick and by the whole return alike: the returned
// goods come back into stock at their cost.
TEST_F(BmlyTest, AZeroUnitFactorOnTheRequisitionLineCountsAsOnePiece)
{
    for (const bool whole : { false, true }) {
        SCOPED_TRACE(whole ? "whole return" : "automatic pick");
        const QString req = requisition(10);
        const qint64 line = firstLine(req);
        db().exec("update qmv_bmlysp set g_zhxs=0 where id=?", { line });
        const double before = stock("A", W1);
        QString n;
        if (whole) {
            n = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true).djh;
        } else {
            ASSERT_TRUE(kav::bmth::stageLine(s(), line, W1, today));
            EXPECT_EQ(row("select ts_sl,ts_zsl,ts_zhdj,ts_dj,ts_zje from qmv_tempspxf2 where a_name='admin'"),
                "10|10|1|5|50");
            kav::GoodsPicker picker(s(), kav::departmentReturnKind());
            n = picker.confirm(pickerTarget(lt()));
        }
        EXPECT_EQ(row("select ly_sl,ly_zsl,g_zhxs,ly_dj from qmv_bmlysp where gl_djh=?", { n }), "10|10|1|5");
        const QString saved = save(lt(), deptInput(n));
        kav::ScriptedPrompt p;
        p.yes();
        EXPECT_EQ(lt().approve(p, saved), ApproveResult::Posted) << p.last().toStdString();
        EXPECT_EQ(stock("A", W1), before + 10);
    }
}

// A whole return copies the requisition line's note, unit, barcode and
// stock-out link as they stand: a line without them gives a return line
// without them, from the open requisitions' list and from the picker alike.
TEST_F(BmlyTest, AWholeReturnCopiesTheLinesMarksAsTheyStand)
{
    const QString req = requisition(10);
    db().exec("update qmv_bmlysp set t_ph=null,dw_name=null,g_sptm=null,idck=null where gl_djh=?", { req });
    const QString marks = "select coalesce(t_ph,'-'),coalesce(dw_name,'-'),coalesce(g_sptm,'-'),"
                          "coalesce(cast(idck as text),'-') from qmv_bmlysp where gl_djh=?";
    for (const bool fromList : { true, false }) {
        SCOPED_TRACE(fromList ? "list" : "picker");
        const QString n = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, fromList).djh;
        EXPECT_EQ(row(marks, { n }), "-|-|-|-");
        db().exec("delete from qmv_bmlysp where gl_djh=?", { n });
    }
    db().exec("update qmv_bmlysp set t_ph='worn',dw_name='箱',g_sptm='690',idck=3 where gl_djh=?", { req });
    const QString n = kav::bmth::wholeReturn(s(), req, lt().newNumber(today), today, true).djh;
    EXPECT_EQ(row(marks, { n }), "worn|箱|690|3");
}

// An automatic pick stages the whole rest of the line each time, whether or
// not the line is staged already.
TEST_F(BmlyTest, AnAutomaticPickStagesTheWholeRestEachTime)
{
    const QString req = requisition(10);
    const qint64 line = firstLine(req);
    giveBack(line, 4);
    for (int pick = 1; pick <= 2; ++pick) {
        ASSERT_TRUE(kav::bmth::stageLine(s(), line, W1, today)) << pick;
        EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin' and ts_sl=6 and ts_zsl=6"),
            QString::number(pick));
    }
}

// 确定 of the requisition picker copies every staged row of the operator,
// one without a goods code too; the sales bill's picker drops such a row.
TEST_F(BmlyTest, TheRequisitionPickerCopiesEveryStagedRow)
{
    const struct {
        const kav::DocKind& (*kind)();
        const char* copied;
    } cases[] = { { &kav::requisitionKind, "2" }, { &kav::salesBillKind, "1" } };
    for (const auto& c : cases) {
        const kav::DocKind& k = c.kind();
        kav::GoodsPicker picker(s(), k);
        picker.clearStaging();
        db().exec("insert into qmv_tempspxf2 (g_sn,ts_sl,ts_dj,ts_zje,a_name) values ('A',1,5,5,'admin'),"
                  "('',1,0,0,'admin')");
        DocumentService service(s(), k);
        kav::PickerTarget t = pickerTarget(service);
        const QString n = picker.confirm(t);
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k.lineTable), { n }),
            QString::fromLatin1(c.copied))
            << k.code.toStdString();
    }
}

// The return editor reads its source line only for an enabled goods item
// on a requisition header.
TEST_F(BmlyTest, TheReturnEditorReadsTheSourceLineOfEnabledGoods)
{
    const QString req = requisition(3);
    const qint64 line = firstLine(req);
    EXPECT_TRUE(ReturnLineEditor(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today).found());
    db().exec("update qmv_goods set g_jy=1 where g_sn='A'");
    EXPECT_FALSE(ReturnLineEditor(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today).found());
    db().exec("update qmv_goods set g_jy=0 where g_sn='A'");
    db().exec("delete from qmv_bmlyd where gl_djh=?", { req });
    EXPECT_FALSE(ReturnLineEditor(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today).found());
}

// The return editor opened on a line whose source requisition line is gone
// (deleted, or re-created under the same number by another PC), whose goods
// were disabled, or whose own row is gone (the same login deleted it on
// another PC), refuses 确定 as any quantity above the rest: nothing is left
// to give back. Nothing is written, in every mode.
TEST_F(BmlyTest, TheReturnEditorWithoutItsSourceLineRefusesAndWritesNothing)
{
    using Mode = ReturnLineEditor::Mode;
    enum class Gone { GoodsDisabled, RequisitionDeleted, RequisitionRecreated, OwnRow };
    const struct {
        Mode mode;
        Gone gone;
    } cases[] = {
        { Mode::StageAdd, Gone::GoodsDisabled },
        { Mode::StageAdd, Gone::RequisitionDeleted },
        { Mode::StageAdd, Gone::RequisitionRecreated },
        { Mode::StageModi, Gone::GoodsDisabled },
        { Mode::StageModi, Gone::RequisitionRecreated },
        { Mode::StageModi, Gone::OwnRow },
        { Mode::Draft, Gone::GoodsDisabled },
        { Mode::Draft, Gone::RequisitionDeleted },
        { Mode::Draft, Gone::OwnRow },
        { Mode::PendingModi, Gone::GoodsDisabled },
        { Mode::PendingModi, Gone::RequisitionRecreated },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " gone " << int(c.gone));
        db().exec("delete from qmv_tempspxf2");
        db().exec("delete from qmv_bmlysp");
        db().exec("delete from qmv_bmlyd");
        db().exec("update qmv_goods set g_jy=0 where g_sn='A'");
        const QString req = requisition(10);
        const qint64 source = firstLine(req);
        qint64 row = source;
        qint64 docId = 0;
        if (c.mode != Mode::StageAdd) {
            ReturnLineEditor add(s(), Mode::StageAdd, source, W1, today);
            add.qty = 3;
            kav::ScriptedPrompt p;
            ASSERT_TRUE(add.confirm(p)) << p.last().toStdString();
            row = db().value("select id from qmv_tempspxf2").toLongLong();
        }
        if (c.mode == Mode::Draft || c.mode == Mode::PendingModi) {
            kav::GoodsPicker picker(s(), kav::departmentReturnKind());
            const QString n = picker.confirm(pickerTarget(lt()));
            if (c.mode == Mode::PendingModi) {
                const QString saved = save(lt(), deptInput(n));
                docId = db().value("select id from qmv_bmlyd where gl_djh=?", { saved }).toLongLong();
            }
            row = db().value("select id from qmv_bmlysp where ly_flag=-1").toLongLong();
        }
        switch (c.gone) {
        case Gone::GoodsDisabled:
            db().exec("update qmv_goods set g_jy=1 where g_sn='A'");
            break;
        case Gone::RequisitionDeleted:
            db().exec("delete from qmv_bmlysp where gl_djh=?", { req });
            db().exec("delete from qmv_bmlyd where gl_djh=?", { req });
            break;
        case Gone::RequisitionRecreated:
            db().exec("delete from qmv_bmlysp where gl_djh=?", { req });
            db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                      "a_name) values (?,'A',10,5,50,1,0,0,1,10,'admin')",
                { req });
            break;
        case Gone::OwnRow:
            db().exec(c.mode == Mode::StageModi ? "delete from qmv_tempspxf2 where id=?"
                                                : "delete from qmv_bmlysp where id=?",
                { row });
            break;
        }
        const QString lines = "select count(*),sum(ly_sl),sum(ly_dj),sum(ly_zje) from qmv_bmlysp";
        const QString staged = "select count(*),sum(ts_sl),sum(ts_dj),sum(ts_zje) from qmv_tempspxf2";
        const QString linesBefore = this->row(lines);
        const QString stagedBefore = this->row(staged);
        ReturnLineEditor e(s(), c.mode, row, W1, today, docId);
        EXPECT_FALSE(e.found());
        EXPECT_EQ(e.rest, 0);
        // Nothing typed (or 0): the quantity is refused first; any quantity
        // is above the rest of 0.
        for (const double qty : { 0.0, 1.0 }) {
            e.qty = qty;
            kav::ScriptedPrompt p;
            EXPECT_FALSE(e.confirm(p));
            EXPECT_EQ(
                p.last(), QString::fromUtf8(qty > 0 ? "退回数量不能大于剩余数量！" : "数量不能为0或负数，重新输入！"));
            EXPECT_FALSE(e.documentGone());
        }
        EXPECT_EQ(this->row(lines), linesBefore);
        EXPECT_EQ(this->row(staged), stagedBefore);
    }
}

TEST_F(BmlyTest, ARequisitionWithApprovedReturnsCannotBeUnapproved)
{
    const QString req = requisition(10);
    const QString ret = giveBack(firstLine(req), 4);
    kav::ScriptedPrompt p;
    p.yes();
    EXPECT_EQ(ly().unapprove(p, req), kav::UnapproveResult::Refused);
    EXPECT_EQ(p.last(), QStringLiteral("该领用单已有审核的退回单：%1，不能取消审核！").arg(ret));
    EXPECT_EQ(text("select ly_status from qmv_bmlyd where gl_djh=?", { req }), "1");
    // The return goes first; then the requisition, and the stock is whole again.
    EXPECT_EQ(lt().unapprove(p.yes(), ret), kav::UnapproveResult::Done);
    EXPECT_EQ(lineValue(firstLine(req), "ly_hhsl"), 0);
    EXPECT_EQ(ly().unapprove(p.yes(), req), kav::UnapproveResult::Done);
    EXPECT_EQ(stock("A", W1), 20);
    EXPECT_EQ(text("select count(*) from qmv_yyfy"), "0");
}

TEST_F(BmlyTest, ReturnedQuantitiesCountInTheRequisitionLinesUnit)
{
    receive("A", 100, 5);
    // One box of 12 taken; half a box... whole boxes: 1 box comes back.
    kav::DocLineValues v;
    v.goods = "A";
    v.unit = "箱";
    v.price = 60;
    v.qty = 2;
    v.baseQty = 24;
    v.total = 120;
    const QString n = ly().insertLine(ly().newNumber(today), today, v, { { "g_zhxs", 12 } });
    const QString req = save(ly(), deptInput(n));
    kav::ScriptedPrompt p;
    ASSERT_EQ(ly().approve(p.yes(), req), ApproveResult::Posted);
    const qint64 line = firstLine(req);
    EXPECT_EQ(lineValue(line, "ly_zsl"), 24);
    EXPECT_EQ(kav::bmth::rest(s(), line), 2);
    const QString ret = giveBack(line, 1);
    EXPECT_EQ(lineValue(line, "ly_hhsl"), 1);
    EXPECT_EQ(kav::bmth::rest(s(), line), 1);
    EXPECT_EQ(stock("A", W1), 120 - 24 + 12);
    // Taken back, the return lowers the returned quantity by the same box,
    // not by its 12 pieces: nothing counts as returned any more.
    EXPECT_EQ(lt().unapprove(p.yes(), ret), kav::UnapproveResult::Done);
    EXPECT_EQ(lineValue(line, "ly_hhsl"), 0);
    EXPECT_EQ(stock("A", W1), 120 - 24);
}

// The line editor compares the quantity with the stock shown as it stands,
// whatever the unit (the save checks the base quantities); a serial list
// sets the quantity after that check.
TEST_F(BmlyTest, TheLineEditorComparesTheQuantityAsItStandsWithTheStock)
{
    setting("cs_kc", "0");
    kav::addXlhIn(s(), "A", W1, "S1,S2,S3", today);
    // 20 pieces in stock.
    const struct {
        const char* unit;
        double qty;
        const char* serials;
        bool accepted;
        const char* stored; // ly_sl|ly_zsl|g_zhxs|dw_name
    } cases[] = {
        { "个", 20, "", true, "20|20|1|个" },
        { "个", 21, "", false, "" },
        { "箱", 2, "", true, "2|24|12|箱" },
        { "箱", 21, "", false, "" },
        // One typed, three serials: checked as one, stored as three.
        { "个", 1, "S1\r\nS2\r\nS3", true, "3|3|1|个" },
    };
    for (const auto& c : cases) {
        const QString n = draft(ly(), "A", 1, 5);
        kav::LineEditorTarget t;
        t.mode = kav::LineEditMode::Draft;
        t.goods = "A";
        t.rowId = firstLine(n);
        t.djh = n;
        t.date = today;
        t.warehouse = W1;
        kav::LineEditor e(s(), kav::requisitionKind(), t);
        e.unitChanged(QString::fromUtf8(c.unit));
        if (*c.serials)
            e.serialsChanged(QString::fromLatin1(c.serials));
        e.quantityChanged(c.qty);
        kav::ScriptedPrompt p;
        EXPECT_EQ(e.confirm(p), c.accepted) << c.unit << c.qty << p.last().toStdString();
        if (c.accepted)
            EXPECT_EQ(row("select ly_sl,ly_zsl,g_zhxs,dw_name from qmv_bmlysp where id=?", { t.rowId }),
                QString::fromUtf8(c.stored))
                << c.unit << c.qty;
        else
            EXPECT_EQ(p.last(), kav::bmly::kStockRefused) << c.unit << c.qty;
        db().exec("delete from qmv_bmlysp");
    }
}

// Serials not in stock are asked about one per line, with the one blank
// line of the question before its text; No keeps the line unwritten.
TEST_F(BmlyTest, SerialsNotInStockAreAskedAboutOnePerLine)
{
    const QString n = draft(ly(), "A", 1, 5);
    kav::LineEditorTarget t;
    t.mode = kav::LineEditMode::Draft;
    t.goods = "A";
    t.rowId = firstLine(n);
    t.djh = n;
    t.date = today;
    t.warehouse = W1;
    kav::LineEditor e(s(), kav::requisitionKind(), t);
    e.serialsChanged("S8\r\nS9");
    kav::ScriptedPrompt p;
    p.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(e.confirm(p));
    EXPECT_EQ(p.last(), "串号：S8\r\nS9\r\n\r\n\r\n不存在，确认保存吗？");
}

TEST_F(BmlyTest, DeletingAnEntryLineTakesOnlyThisOperatorsLinesOfTheGoods)
{
    const QString n = draft(ly(), "A", 1, 5);
    draft(ly(), "A", 2, 5, n);
    draft(ly(), "B", 1, 3, n);
    // Another operator's line of A under the same number stays.
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_flag,a_name) values (?,'A',7,1,'王五')", { n });
    kav::ScriptedPrompt p;
    EXPECT_EQ(ly().deleteDraftLine(p.yes(), n, firstLine(n)), kav::DocumentService::LineDeleted::Line);
    EXPECT_EQ(p.last(), QString::fromUtf8("您确定要删除当前选中的产品吗！"));
    EXPECT_EQ(text("select group_concat(g_sn||a_name) from qmv_bmlysp where gl_djh=?", { n }), "Badmin,A王五");
}

// An approved receipt can carry a line of quantity 0: kit materials taken 0
// times (the kit count takes 0) beside a line of B. Issued whole, that line
// is left out and named.
TEST_F(BmlyTest, AWholeReceiptIssueSkipsALineOfQuantityZero)
{
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',1)");
    kav::DocumentService receipts(s(), kav::purchaseReceiptKind());
    const QString n = draft(receipts, "B", 3, 2);
    ASSERT_EQ(receipts.addKit(n, today, "K", 0), n);
    approveReceipt(n, 6);
    const QString receipt = text("select gl_djh from qmv_jhd order by id desc limit 1");
    ASSERT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { receipt }), "1");
    ASSERT_EQ(text("select group_concat(g_sn) from qmv_jhsp where gl_djh=? and jh_sl=0", { receipt }), "A");
    const kav::bmly::ReceiptIssue r = kav::bmly::issueReceipt(s(), ly().newNumber(today), receipt);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(r.skipped, QStringList { "A" });
    EXPECT_FALSE(kav::bmly::skippedText(r).isEmpty());
    EXPECT_EQ(
        row("select g_sn,ly_sl,ly_dj,ly_zje,g_zhxs,ly_zsl,gl_djh2,ly_flag from qmv_bmlysp where gl_djh=?", { r.djh }),
        QStringLiteral("B|3|2|6|1|3|%1|1").arg(receipt));
    EXPECT_EQ(r.warehouse, text("select ck_name from qmv_ckxx where ck_sn=?", { W1 }));
}

// A whole receipt is issued under the entry tab's number even when another
// operator has lines under it, and every line under the number names the
// stock-in batches it draws from afterwards.
TEST_F(BmlyTest, AWholeReceiptIssueKeepsTheNumberAndNamesBatchesOfEveryLine)
{
    receive("B", 3, 2);
    const QString receipt = text("select gl_djh from qmv_jhd order by id desc limit 1");
    const qint64 id2 = db().value("select id2 from qmv_jhsp where gl_djh=?", { receipt }).toLongLong();
    const QString n = ly().newNumber(today);
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_flag,a_name,gl_djh2,idck,ids) "
              "values (?,'B',1,1,'王五',?,?,'stale')",
        { n, receipt, id2 });
    const kav::bmly::ReceiptIssue r = kav::bmly::issueReceipt(s(), n, receipt);
    EXPECT_EQ(r.djh, n);
    const QString ids = kav::getRklistIds(s(), receipt, QStringLiteral("B"), id2, QStringLiteral("cj"));
    EXPECT_NE(ids, QStringLiteral("stale"));
    EXPECT_EQ(text("select group_concat(x,'|') from (select a_name||':'||ids as x from qmv_bmlysp where gl_djh=? order by id) t",
                  { n }),
        QStringLiteral("王五:%1|admin:%1").arg(ids));
    // The returned and closed quantities wait for the approval.
    EXPECT_EQ(text("select count(*) from qmv_bmlysp where gl_djh=? and a_name='admin' and ly_hhsl is null and "
                   "ly_qxsl is null",
                  { n }),
        "1");
}

// The entry tab's print shows the note as typed, spaces included.
TEST_F(BmlyTest, TheDraftPrintShowsTheNoteAsTyped)
{
    kav::DocHeaderInput in;
    in.date = today;
    in.note = QStringLiteral(" 领料 甲 ");
    const kav::ReportVariables v = kav::bmly::draftPrintVariables(s(), in, QStringLiteral("仓库"), QStringLiteral("部门"));
    EXPECT_EQ(v.value(QStringLiteral("Note")), in.note);
    EXPECT_EQ(v.value(QStringLiteral("deName")), QStringLiteral("部门"));
}

TEST_F(BmlyTest, ImportRefusesRowsWithoutQuantityOrGoods)
{
    kav::ScriptedPrompt p;
    kav::DocLinesImport imp(s(), p, kav::requisitionKind(), kav::bmly::requisitionLineImport());
    const QString book = writeSheet(prog.path("ly.xlsx"), { "商品编号", "商品名称", "数量", "备注" },
        { { "A", "", "2", "甲" }, { "B", "", "", "" }, { "Z", "", "1", "" }, { "", "商品A", "1", "" } });
    const kav::DocImportTarget target { ly().newNumber(today), today, W1 };
    ASSERT_TRUE(imp.read(book, target));
    const auto summary = imp.import(target);
    ASSERT_TRUE(summary);
    EXPECT_EQ(text("select count(*) from qmv_bmlysp where gl_djh=?", { imp.djh() }), "2");
    EXPECT_EQ(
        row("select g_sn,ly_sl,ly_dj,g_zhxs,t_ph,ly_flag from qmv_bmlysp where gl_djh=? order by id", { imp.djh() }),
        "A|2|5|1|甲|1");
}

// The line editor writes a line's or staged row's batch and batch ids back
// as it read them, the ids "0" where there are none (an imported line).
TEST_F(BmlyTest, AChangedLineKeepsItsBatchIdsOrTakesZero)
{
    receive("A", 10, 5);
    kav::ScriptedPrompt p;
    kav::DocLinesImport imp(s(), p, kav::requisitionKind(), kav::bmly::requisitionLineImport());
    const QString book = writeSheet(
        prog.path("ly.xlsx"), { "商品编号", "商品名称", "数量", "备注" }, { { "A", "", "2", "" }, { "A", "", "3", "" } });
    const kav::DocImportTarget target { ly().newNumber(today), today, W1 };
    ASSERT_TRUE(imp.read(book, target));
    ASSERT_TRUE(imp.import(target));
    const QString n = imp.djh();
    const qint64 first = number("select min(id) from qmv_bmlysp where gl_djh=?", { n });
    const qint64 second = number("select max(id) from qmv_bmlysp where gl_djh=?", { n });
    db().exec("update qmv_bmlysp set ids='7,8',gl_djh2='JH1' where id=?", { second });
    db().exec("insert into qmv_tempspxf2 (g_sn,ts_sl,ts_dj,ts_zje,ts_zsl,ts_zhdj,a_name,dw_name) "
              "values ('A',1,5,5,1,1,'admin','个')");
    const qint64 staged = number("select max(id) from qmv_tempspxf2");
    const struct {
        kav::LineEditMode mode;
        qint64 id;
        const char* table;
        const char* marks; // ids|gl_djh2
    } cases[] = { { kav::LineEditMode::Draft, first, "qmv_bmlysp", "0|" },
        { kav::LineEditMode::Draft, second, "qmv_bmlysp", "7,8|JH1" },
        { kav::LineEditMode::StageModi, staged, "qmv_tempspxf2", "0|" } };
    for (const auto& c : cases) {
        kav::LineEditor e(s(), kav::requisitionKind(), { c.mode, "A", c.id, n, today, W1, QString() });
        e.quantityChanged(1);
        ASSERT_TRUE(e.confirm(p.yes())) << p.last().toStdString();
        EXPECT_EQ(row(QStringLiteral("select ids,coalesce(gl_djh2,'-'),%1 from %2 where id=?")
                          .arg(c.mode == kav::LineEditMode::Draft ? "ly_sl" : "ts_sl", c.table),
                      { c.id }),
            QString::fromLatin1(c.marks) + "|1")
            << c.id;
    }
}

TEST_F(BmlyTest, AKitIsCheckedForStockThenGoesOutAtTheMaterialsCost)
{
    // Kit K: one A and three B; B has a stock row of 0 in W1.
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name) values ('K','套件K',0,'套')");
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',1),('K','B',3)");
    const kav::DocKind& k = kav::requisitionKind();
    ASSERT_TRUE(k.lines.kitCheck);
    const QString n = ly().newNumber(today);
    const kav::DocContext doc { n, today, Dept, W1 };
    const QString refused = QStringLiteral("至少一个配料：B，库存数量小于出库数量，不能出库！");
    const QString asked = QStringLiteral("至少一个配料：B，库存数量小于出库数量，出库后将产生负库存，继续出库吗?");
    kav::ScriptedPrompt p;
    setting("cs_kc", "0");
    EXPECT_FALSE(k.lines.kitCheck(s(), p, doc, "K", 2));
    EXPECT_EQ(p.last(), refused);
    setting("cs_kc", "1");
    EXPECT_FALSE(k.lines.kitCheck(s(), p.no(), doc, "K", 2));
    EXPECT_EQ(p.last(), asked);
    EXPECT_TRUE(k.lines.kitCheck(s(), p.yes(), doc, "K", 2));
    // A material without a stock row in the warehouse is short too.
    db().exec("delete from qmv_kcsp where g_sn='B' and ck_sn=?", { W1 });
    setting("cs_kc", "0");
    EXPECT_FALSE(k.lines.kitCheck(s(), p, doc, "K", 1));
    EXPECT_EQ(p.last(), refused);
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values ('B',?,0,0,0,0,0)", { W1 });

    // With three B in stock at an average cost of 10.01 the check passes and the
    // materials go out at their cost at the date: amounts to the amount
    // decimals, or to the total decimals when totals keep their own.
    receive("B", 2, 10);
    receive("B", 1, 10.03);
    p.clear();
    EXPECT_TRUE(k.lines.kitCheck(s(), p, doc, "K", 1));
    EXPECT_TRUE(p.log.empty());
    const double costB = kav::getCbjAt(s(), "B", W1, today);
    EXPECT_NEAR(costB, 10.01, 1e-9);
    const struct {
        const char* zjews;
        const char* jews;
        double kits;
        const char* amountB;
    } cases[] = { { "0", "3", 1, "30.03" }, { "1", "3", 0.5, "15.015" }, { "0", "3", 0.5, "15.02" } };
    for (const auto& c : cases) {
        setting("cs_zjews", c.zjews);
        setting("cs_jews", c.jews);
        const QString m = ly().addKit(ly().newNumber(today), today, "K", c.kits, doc);
        EXPECT_EQ(row("select ly_sl,ly_dj,ly_zje,ly_zsl,g_zhxs,ly_flag,ly_hhsl,ly_qxsl,dw_name from qmv_bmlysp "
                      "where gl_djh=? and g_sn='A'",
                      { m }),
            QStringLiteral("%1|5|%2|%1|1|1|||个").arg(c.kits).arg(5 * c.kits))
            << c.zjews;
        // No source document; the returned and closed quantities and the
        // source line's marks stay unwritten until the approval.
        EXPECT_EQ(text("select count(*) from qmv_bmlysp where gl_djh=? and t_ph='' and gl_djh2='' and idck is null "
                       "and ids is null",
                      { m }),
            "2");
        EXPECT_EQ(text("select ly_zje from qmv_bmlysp where gl_djh=? and g_sn='B'", { m }), c.amountB) << c.zjews;
        EXPECT_NEAR(number("select ly_dj from qmv_bmlysp where gl_djh=? and g_sn='B'", { m }), costB, 1e-9);
        db().exec("delete from qmv_bmlysp where gl_djh=?", { m });
    }
}

// A requisition line goes out at the cost the goods have at the date, kept
// at the amount decimals however the line is made; only the line's amount
// follows the total decimals, and only when totals keep their own.
TEST_F(BmlyTest, EveryWayOfAddingALineTakesTheCostAtThePriceDecimals)
{
    s().settings.amountDecimals = 3;
    setting("cs_xsws", "3");
    setting("cs_cbjs", "3");
    setting("cs_jews", "2");
    receive("B", 1, 10);
    receive("B", 1, 10.01);
    ASSERT_NEAR(kav::getCbjAt(s(), "B", W1, today), 10.005, 1e-9);
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name) values ('K','套件K',0,'套')");
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','B',1)");
    const QString book
        = writeSheet(prog.path("ly.xlsx"), { "商品编号", "商品名称", "数量", "备注" }, { { "B", "", "1", "" } });

    // Each way makes one line of one B under a fresh number.
    using Way = std::function<QString()>;
    const std::pair<const char*, Way> ways[] = {
        { "scan",
            [&] {
                const QString n = ly().newNumber(today);
                kav::ScriptedPrompt p;
                ly().scanBarcode(p.yes(), n, today, "6900002", W1, {});
                return n;
            } },
        { "line editor",
            [&] {
                kav::LineEditorTarget t;
                t.mode = kav::LineEditMode::StageAdd;
                t.goods = "B";
                t.date = today;
                t.warehouse = W1;
                kav::LineEditor e(s(), kav::requisitionKind(), t);
                e.quantityChanged(1);
                kav::ScriptedPrompt p;
                EXPECT_TRUE(e.confirm(p.yes())) << p.last().toStdString();
                kav::GoodsPicker picker(s(), kav::requisitionKind());
                return picker.confirm(pickerTarget(ly()));
            } },
        { "batch pick",
            [&] {
                kav::GoodsPicker picker(s(), kav::requisitionKind());
                const kav::PickerTarget pt = pickerTarget(ly());
                kav::ScriptedPrompt p;
                EXPECT_EQ(picker.addSelection(p.yes(), { "B", "A" }, 1, pt).staged, 2) << p.last().toStdString();
                return picker.confirm(pt);
            } },
        { "kit",
            [&] {
                const QString n = ly().newNumber(today);
                return ly().addKit(n, today, "K", 1, kav::DocContext { n, today, Dept, W1 });
            } },
        { "import",
            [&] {
                kav::ScriptedPrompt p;
                kav::DocLinesImport imp(s(), p, kav::requisitionKind(), kav::bmly::requisitionLineImport());
                const kav::DocImportTarget target { ly().newNumber(today), today, W1 };
                EXPECT_TRUE(imp.read(book, target));
                EXPECT_TRUE(imp.import(target));
                return imp.djh();
            } },
    };
    for (const char* zjews : { "0", "1" }) {
        setting("cs_zjews", zjews);
        for (const auto& [name, way] : ways) {
            const QString n = way();
            EXPECT_EQ(row("select ly_dj,ly_zje from qmv_bmlysp where gl_djh=? and g_sn='B'", { n }),
                QString::fromLatin1(zjews) == "1" ? "10.005|10.01" : "10.005|10.005")
                << name << " cs_zjews " << zjews;
            // However it came, the line's returned and closed quantities wait
            // for the approval; an imported one has no serial numbers and no
            // list of stock batches.
            EXPECT_EQ(text(QStringLiteral("select count(*) from qmv_bmlysp where gl_djh=? and g_sn='B' and "
                                          "ly_hhsl is null and ly_qxsl is null%1")
                               .arg(QString::fromLatin1(name) == "import" ? " and ids is null and g_xlh is null" : ""),
                          { n }),
                "1")
                << name;
            db().exec("delete from qmv_bmlysp where gl_djh=?", { n });
        }
    }
}

// A pending return's stored date carries its time: a line staged for it,
// picked or set in the editor, costs what the goods did at that moment
// (10.00 before a purchase half a minute later raised it to 12.00), on
// either engine.
TEST_F(BmlyTest, AReturnLineForAPendingReturnCostsWhatItDidAtItsTime)
{
    const qint64 line = firstLine(requisition(3));
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_pjjj) values "
              "('jh','CJ','2026-11-27 20:00','A',?,1,10,10),('jh','CJ','2026-11-28 00:00:30','A',?,1,12,12)",
        { W1, W1 });
    const QString at = QStringLiteral("2026-11-28 00:00");
    EXPECT_EQ(ReturnLineEditor(s(), ReturnLineEditor::Mode::StageAdd, line, W1, at).price, 10);
    ASSERT_TRUE(kav::bmth::stageLine(s(), line, W1, at));
    EXPECT_EQ(row("select ts_dj,ts_zje from qmv_tempspxf2 where a_name='admin'"), "10|30");
}

// A goods item picked by a batch or an automatic pick is staged at its cost
// at the date, which comes at the amount decimals: a stock cost of 10.005
// stages 10.01 with 2 amount decimals, 10.005 with 3; 确定 copies both
// figures.
TEST_F(BmlyTest, APickedGoodsIsStagedAtItsCostAtTheDate)
{
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name) values ('C','C',0,'个')");
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
              "('C',?,5,5,0,10.005,50.025)",
        { W1 });
    setting("cs_jews", "2");
    setting("cs_zjews", "0");
    const struct {
        int decimals;
        bool batch;
        const char* staged; // ts_dj|ts_zje, then ly_dj|ly_zje
    } cases[] = { { 2, true, "10.01|10.01" }, { 2, false, "10.01|10.01" }, { 3, true, "10.005|10.005" },
        { 3, false, "10.005|10.005" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.batch ? "batch" : "automatic") << " decimals " << c.decimals);
        s().settings.amountDecimals = c.decimals;
        setting("cs_xsws", QString::number(c.decimals));
        EXPECT_EQ(QString::number(kav::getCbjAt(s(), "C", W1, today)), QString::fromLatin1(c.staged).section('|', 0, 0));
        kav::GoodsPicker picker(s(), kav::requisitionKind());
        picker.clearStaging();
        const kav::PickerTarget pt = pickerTarget(ly());
        kav::ScriptedPrompt p;
        if (c.batch)
            EXPECT_EQ(picker.addSelection(p.yes(), { "C", "A" }, 1, pt).staged, 2) << p.last().toStdString();
        else
            EXPECT_EQ(picker.addAtOnce(p.yes(), "C", 1, pt), 1) << p.last().toStdString();
        EXPECT_EQ(row("select ts_dj,ts_zje from qmv_tempspxf2 where g_sn='C' and a_name='admin'"), c.staged);
        const QString n = picker.confirm(pt);
        EXPECT_EQ(row("select ly_dj,ly_zje from qmv_bmlysp where gl_djh=? and g_sn='C'", { n }), c.staged);
        db().exec("delete from qmv_bmlysp where gl_djh=?", { n });
    }
}

// A scanned unit of 2.5 pieces at the cost 10.01: the price is the factor
// times the cost as it comes; only the amount is rounded, to the total
// decimals, when totals are rounded.
TEST_F(BmlyTest, AScannedUnitsPriceIsItsFactorTimesTheCostAsItComes)
{
    receive("B", 5, 10.01);
    ASSERT_NEAR(kav::getCbjAt(s(), "B", W1, today), 10.01, 1e-9);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_lsj) values "
              "('B','包','6900022',2.5,0,0,0)");
    setting("cs_jews", "2");
    const struct {
        const char* zjews;
        const char* stored; // ly_dj|ly_zje|g_zhxs|ly_zsl
    } cases[] = { { "0", "25.025|25.025|2.5|2.5" }, { "1", "25.025|25.03|2.5|2.5" } };
    for (const auto& c : cases) {
        setting("cs_zjews", c.zjews);
        const QString n = ly().newNumber(today);
        kav::ScriptedPrompt p;
        ly().scanBarcode(p.yes(), n, today, "6900022", W1, {});
        EXPECT_EQ(row("select ly_dj,ly_zje,g_zhxs,ly_zsl from qmv_bmlysp where gl_djh=?", { n }), c.stored)
            << "cs_zjews " << c.zjews;
        db().exec("delete from qmv_bmlysp where gl_djh=?", { n });
    }
}

// The pending lists take a pending header by its lines' flag alone: a
// scrap document whose header carries the requisition's flag is listed with
// the returns, and a header of the return's flag over requisition lines
// with the requisitions.
TEST_F(BmlyTest, ThePendingListsAskTheLinesFlagNotTheHeaders)
{
    const struct {
        const char* number;
        int headerFlag, lineFlag;
    } docs[] = { { "LF2612010009", 1, -1 }, { "LY2612010009", -1, 1 } };
    for (const auto& d : docs) {
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) "
                  "values (?,'100001','100001','100001','admin',?,0,'',0,?)",
            { d.number, today + " 10:00", d.headerFlag });
        db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,g_zhxs,ly_zsl,a_name) "
                  "values (?,'A',1,5,5,?,1,1,'admin')",
            { d.number, d.lineFlag });
    }
    auto listed = [&](DocumentService& service) {
        const auto q = service.pendingQuery({});
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList numbers;
        for (int i = 0; i < r.size(); ++i)
            numbers << r.text(i, "gl_djh");
        return numbers.join(',');
    };
    EXPECT_EQ(listed(lt()), "LF2612010009");
    EXPECT_EQ(listed(ly()), "LY2612010009");
}

// The picker copies a staged row's unit factor from the row's factor
// column, also where its base quantity tells another.
TEST_F(BmlyTest, TheRequisitionPickerCopiesTheStagedFactor)
{
    kav::GoodsPicker picker(s(), kav::requisitionKind());
    picker.clearStaging();
    db().exec("insert into qmv_tempspxf2 (g_sn,ts_sl,ts_zsl,ts_zhdj,ts_dj,ts_zje,a_name) values "
              "('A',2,6,2.5,5,10,'admin')");
    const QString n = picker.confirm(pickerTarget(ly()));
    EXPECT_EQ(row("select g_zhxs,ly_sl,ly_zsl from qmv_bmlysp where gl_djh=?", { n }), "2.5|2|6");
}

TEST_F(BmlyTest, ThePendingSearchWantsTheTextInNumberAndNote)
{
    const QString n1 = draft(ly(), "A", 1, 5);
    kav::DocHeaderInput in1 = deptInput(n1);
    in1.note = QStringLiteral("单据") + n1;
    const QString s1 = save(ly(), in1);
    const QString s2 = save(ly(), deptInput(draft(ly(), "A", 2, 5)));
    // A pending header without lines is not listed.
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_flag) "
              "values ('LY000000000','100001','100001','100001','admin',?,0,'',0,1)",
        { today });
    auto listed = [&](const QString& key) {
        kav::PendingFilter f;
        f.key = key;
        const auto q = ly().pendingQuery(f);
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList numbers;
        for (int i = 0; i < r.size(); ++i)
            numbers << r.text(i, "gl_djh");
        return numbers.join(',');
    };
    EXPECT_EQ(listed(""), s1 + "," + s2);
    EXPECT_EQ(listed(s1), s1); // in its number and its note
    EXPECT_EQ(listed(s2), ""); // in its number only
    EXPECT_EQ(listed("备注"), ""); // in its note only
    // The return's pending list follows the same rule.
    const QString r1 = save(lt(), deptInput(draft(lt(), "A", 1, 5)));
    kav::PendingFilter f;
    f.key = r1;
    const auto q = lt().pendingQuery(f);
    EXPECT_TRUE(db().rows(q.sql, q.params).empty());
}

TEST_F(BmlyTest, TheDepartmentViewSumsApprovedRequisitionsPerDepartment)
{
    db().exec("insert into qmv_dept (de_sn,de_name) values ('100002','装配车间')");
    requisition(4, 5);
    requisition(2, 5);
    kav::DocHeaderInput in = deptInput(draft(ly(), "A", 3, 5));
    in.party = "100002";
    const QString other = save(ly(), in);
    kav::ScriptedPrompt p;
    ASSERT_EQ(ly().approve(p.yes(), other), ApproveResult::Posted);
    save(ly(), deptInput(draft(ly(), "A", 1, 5))); // pending: not counted
    kav::QueryFilter f { today, today, QString(), QString() };
    auto view = [&](const QString& dept) {
        f.party = dept;
        const auto q = ly().partiesQuery(f);
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "de_name") + "/" + r.text(i, "zsl") + "/" + r.text(i, "zje");
        return out.join(',');
    };
    EXPECT_EQ(view(""), "默认部门/6/30,装配车间/3/15");
    EXPECT_EQ(view("车间"), "装配车间/3/15");
    // Below a summary row: the lines of that goods in that department only.
    f.party.clear();
    f.partyCode = QStringLiteral("100002");
    const auto lines = ly().goodsLedgerQuery(QStringLiteral("A"), f);
    const kav::Rows r = db().rows(lines.sql, lines.params);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "gl_djh"), other);
    // The return kind lists no such view.
    EXPECT_FALSE(kav::departmentReturnKind().lists.parties);
}

// The summary and detail views of the department documents with a search
// text: any text gave `near "and": syntax error`, and "_" or "%" matched
// every row.
TEST_F(BmlyTest, SearchTextsInTheSummaryAndDetailViewsMatchOnlyThemselves)
{
    requisition(4, 5);
    const kav::DocKind* kinds[] = { &kav::requisitionKind(), &kav::departmentReturnKind(), &kav::scrapKind(),
        &kav::productionReceiptKind(), &kav::productionReturnKind() };
    for (const kav::DocKind* k : kinds) {
        kav::DocumentService service(s(), *k);
        for (const QString& key : { QString("A"), QString("_"), QString("%"), QString("\\"), QString("' or '1'='1") }) {
            kav::QueryFilter f { today, today, QString(), key };
            for (const kav::SqlQuery& q : { service.summaryQuery(f), service.detailQuery(f) }) {
                kav::Rows r;
                ASSERT_NO_THROW(r = db().rows(q.sql, q.params)) << k->context.toStdString() << " " << key.toStdString();
                // Only the requisition has rows (goods A); no wildcard finds them.
                const bool finds = k == kinds[0] && key == "A";
                EXPECT_EQ(r.size() > 0, finds) << k->context.toStdString() << " " << key.toStdString();
            }
        }
    }
}

TEST_F(BmlyTest, AScrapDocumentIsApprovedWithoutPosting)
{
    const QString src = requisition(4, 5);
    const qint64 line = firstLine(src);
    DocumentService scrap(s(), kav::scrapKind());
    // Each way the pending tab approves: the selected document (审核单据),
    // every listed one (审核全部, each by its own kind), and the approval
    // alone. None posts it as a return would (stock, returned quantity,
    // ledger).
    const struct {
        const char* way;
        std::function<ApproveResult(kav::ScriptedPrompt&, const kav::DocRef&)> approve;
    } ways[] = {
        { "one",
            [&](kav::ScriptedPrompt& p, const kav::DocRef& d) { return scrap.approveSelected(p.yes(), d, today); } },
        { "all",
            [&](kav::ScriptedPrompt& p, const kav::DocRef& d) {
                DocumentService::approveEach(s(), p, { d }, { today }, [](const QString& n) -> const kav::DocKind& {
                    return n.startsWith(QStringLiteral("LF")) ? kav::scrapKind() : kav::departmentReturnKind();
                });
                return text("select ly_status from qmv_bmlyd where gl_djh=?", { d.number }) == "1"
                    ? ApproveResult::Posted
                    : ApproveResult::Refused;
            } },
        { "approve", [&](kav::ScriptedPrompt& p, const kav::DocRef& d) { return scrap.approve(p.yes(), d.number); } },
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        db().exec("delete from qmv_bmlysp where gl_djh='LF2612010001'");
        db().exec("delete from qmv_bmlyd where gl_djh='LF2612010001'");
        // A pending scrap document of a set, on the return's tables.
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_checker,"
                  "ly_chkrq,ly_flag) values ('LF2612010001','100001','100001','100001','admin',?,-10,'',0,'','',-1)",
            { today });
        db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,id2,gl_djh2,g_zhxs,ly_zsl,a_name) "
                  "values ('LF2612010001','A',2,5,10,-1,?,?,1,2,'admin')",
            { line, src });
        // It is listed with the pending returns and approved by its own kind.
        const auto q = lt().pendingQuery({});
        EXPECT_EQ(db().rows(q.sql, q.params).text(0, "gl_djh"), "LF2612010001");
        const kav::DocRef doc(QStringLiteral("LF2612010001"),
            db().value("select id from qmv_bmlyd where gl_djh='LF2612010001'").toLongLong());
        const double before = stock("A", W1);
        kav::ScriptedPrompt p;
        EXPECT_EQ(w.approve(p, doc), ApproveResult::Posted) << p.last().toStdString();
        EXPECT_EQ(
            row("select ly_status,ly_checker,ly_chkrq from qmv_bmlyd where gl_djh='LF2612010001'"), "1|admin|" + today);
        EXPECT_EQ(stock("A", W1), before);
        EXPECT_EQ(lineValue(line, "ly_hhsl"), 0);
        EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh='LF2612010001'"), "0");
        EXPECT_EQ(text("select count(*) from qmv_yyfy where gl_djh='LF2612010001'"), "0");
    }
    kav::ScriptedPrompt p;
    EXPECT_EQ(scrap.approve(p, QStringLiteral("LF2612010001")), ApproveResult::AlreadyApproved);
    EXPECT_EQ(kav::scrapKind().print.documentTemplate(s()), "bmbfd.fr3");
    s().settings.canSeeCbj = false;
    EXPECT_EQ(kav::scrapKind().print.documentTemplate(s()), "bmbfd2.fr3");
    // Its printout lists its lines the way a return's do.
    const kav::SqlQuery lines = kav::getPrinSpSql(s(), "LF2612010001", kav::scrapKind().printLines());
    const kav::Rows printed = db().rows(lines.sql, lines.params);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(
        printed.text(0, "g_sn") + "|" + printed.text(0, "ly_sl") + "|" + printed.text(0, "gl_djh2"), "A|2|" + src);
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"), QStringLiteral("打印部门退回单"));
}

} // namespace
} // namespace kavtest

namespace kavtest {
namespace {

// The department return's cost box takes the cost the operator types, and the
// return stores it: over generated returns (a cost of up to four decimals, a
// quantity within the rest, total decimals on or off) the staged row holds
// the typed cost and the cost times the quantity (rounded to the total
// decimals when totals keep their own), or the editor refused the line and
// staged nothing. Approved, the last return posts at the typed cost.
TEST_F(BmlyTest, AReturnLineStoresTheCostTypedIntoItsBox)
{
    const qint64 line = firstLine(requisition(100));
    std::mt19937 gen(61421217);
    auto pick = [&gen](int n) { return int(gen() % unsigned(n)); };
    QStringList failures;
    int stored = 0;
    double cost = 0, qty = 0;
    for (int i = 0; i < 2000; ++i) {
        const bool own = pick(2) == 1;
        const int decimals = pick(4);
        setting("cs_zjews", own ? "1" : "0");
        setting("cs_jews", QString::number(decimals));
        db().exec("delete from qmv_tempspxf2");
        ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
        e.price = cost = pick(10000000) / 10000.0;
        e.qty = qty = pick(1201) / 10.0;
        kav::ScriptedPrompt p;
        if (!e.confirm(p)) {
            if (qty > 0 && qty <= 100)
                failures << QStringLiteral("case %1 refused: %2").arg(i).arg(p.last());
            if (number("select count(*) from qmv_tempspxf2") != 0)
                failures << QStringLiteral("case %1 refused but staged").arg(i);
            continue;
        }
        ++stored;
        const double amount = own ? kav::roundTo(cost * qty, decimals) : cost * qty;
        const kav::Rows r = db().rows("select ts_dj,ts_sl,ts_zje from qmv_tempspxf2");
        if (r.empty() || std::abs(r.number(0, "ts_dj") - cost) > 1e-8 || std::abs(r.number(0, "ts_sl") - qty) > 1e-8
            || std::abs(r.number(0, "ts_zje") - amount) > 1e-7)
            failures << QStringLiteral("case %1: cost %2 x %3 = %4 staged as %5")
                            .arg(i)
                            .arg(cost, 0, 'g', 12)
                            .arg(qty)
                            .arg(amount, 0, 'g', 12)
                            .arg(row("select ts_dj,ts_sl,ts_zje from qmv_tempspxf2"));
    }
    EXPECT_GT(stored, 1500);
    EXPECT_TRUE(failures.isEmpty()) << failures.size()
                                    << " failures, first: " << failures.mid(0, 5).join('\n').toStdString();
    // The last staged return, saved and approved, comes back at its cost.
    if (number("select count(*) from qmv_tempspxf2") == 0) {
        ReturnLineEditor e(s(), ReturnLineEditor::Mode::StageAdd, line, W1, today);
        e.price = cost = 3.1416;
        e.qty = qty = 2;
        kav::ScriptedPrompt p;
        ASSERT_TRUE(e.confirm(p)) << p.last().toStdString();
    }
    kav::GoodsPicker picker(s(), kav::departmentReturnKind());
    const QString n = save(lt(), deptInput(picker.confirm(pickerTarget(lt()))));
    kav::ScriptedPrompt p;
    p.yes();
    ASSERT_EQ(lt().approve(p, n), ApproveResult::Posted) << p.last().toStdString();
    EXPECT_NEAR(number("select ly_dj from qmv_bmlysp where gl_djh=?", { n }), cost, 1e-8);
    EXPECT_NEAR(number("select gl_cbj from qmv_goodslist where gl_djh=?", { n }), cost, 1e-8);
}

} // namespace
} // namespace kavtest
