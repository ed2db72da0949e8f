// Generated department-return lines set in the return line editor (退回商品
// 设置): a requisition line of a random quantity taken, part of it returned
// by approved returns, part held by other returns not yet approved (and one
// more saved by another PC while the editor is open), unit factors, and a
// random quantity typed: the rest, a hair or a millionth above or below it,
// many decimals, nothing, below zero. Whatever is typed, the line stores the
// typed quantity (and its amount) when it is within what is left to give
// back, worked out here apart from the program on whole units of 1e-8, and
// otherwise the editor refuses and writes nothing: never is more given back
// than was taken.
#include "stock_fixture.h"
#include "test_data.h"

#include "core/rounding.h"
#include "posting/documents/doc_service.h"
#include "posting/kinds/approval_types.h"
#include "posting/documents/line_editor.h"
#include "stock/bmly_doc.h"
#include "stock/bmth_doc.h"

#include <cstdint>
#include <map>
#include <random>

using namespace kav;

namespace kavtest {
namespace {

using Big = __int128;

const QString kToday = QStringLiteral("2025-03-10");

QString unitsText(Big u)
{
    return kavtest::unitsText(static_cast<long long>(u));
}

class ReturnRestInvariantTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(QStringLiteral("A"));
    }
    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    // A quantity of `decimals` places above 0 and at most `most`.
    Big some(int decimals, std::uint64_t most)
    {
        Big step = 1;
        for (int i = decimals; i < 8; ++i)
            step *= 10;
        Big scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        return Big(1 + next(most * std::uint64_t(scale))) * step;
    }
    // A return line of `qty` line units of source line `source` under the
    // number `djh`.
    qint64 returnLine(const QString& djh, qint64 source, Big qty, Big factor, const QString& op)
    {
        db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl,ly_qxsl,ly_dj,ly_zje,ly_flag,id2,idck,gl_djh2,"
                  "ly_zsl,g_zhxs,g_tmbz,dw_name,g_sptm,a_name,t_ph,g_xlh,ids) values "
                  "(?,'A',?,0,0,5,?,-1,?,0,'',?,?,'','个','',?,'','','0')",
            { djh, double(qty) / 1e8, 5 * double(qty) / 1e8, source, double(qty * factor) / 1e8,
                double(factor), op });
        return db().insertId();
    }

    std::mt19937_64 rng { 20251220 };
};

TEST_F(ReturnRestInvariantTest, AReturnLineKeepsTheTypedQuantityWithinWhatIsLeftOrIsRefused)
{
    std::map<QString, int> outcomes;
    const int cases = 3000;
    int returns = 0;
    for (int i = 0; i < cases; ++i) {
        const bool zjews = next(3) == 0;
        const int jews = int(next(4));
        setting("cs_zjews", zjews ? "True" : "False");
        setting("cs_jews", QString::number(zjews ? jews : 2));
        // The requisition line: taken, returned by approved returns, its unit
        // factor (0 counts as 1).
        const int f0 = int(next(4));
        const Big storedFactor = f0 == 0 ? 0 : f0 == 1 ? 12 : 1;
        const Big f = storedFactor == 0 ? 1 : storedFactor;
        const Big taken = some(int(next(4)), next(5) == 0 ? 3 : 200);
        const Big back = next(3) == 0 ? 0 : taken * Big(next(101)) / 100 / 1000000 * 1000000;
        const QString req = QStringLiteral("LY%1").arg(100000 + i);
        Transaction tx(db()); // one commit for what the case starts from
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
                  "ly_flag,a_name) values (?,'100001','100001',?,0,1,'admin',?,'100001','',1,'admin')",
            { req, kToday + " 09:00", kToday });
        db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl,ly_qxsl,ly_dj,ly_zje,ly_flag,id2,idck,gl_djh2,"
                  "ly_zsl,g_zhxs,g_tmbz,dw_name,g_sptm,a_name,t_ph,g_xlh,ids) values "
                  "(?,'A',?,?,0,5,?,1,0,0,'',?,?,'','个','','admin','','','')",
            { req, double(taken) / 1e8, double(back) / 1e8, 5 * double(taken) / 1e8, double(taken * f) / 1e8,
                double(storedFactor) });
        const qint64 source = db().insertId();
        // Returns not yet approved: pending ones (with a header) and drafts.
        Big held = 0; // in base units
        const auto addReturn = [&](Big qty, bool pending, const QString& op) {
            const QString n = QStringLiteral("LT%1").arg(200000 + returns++);
            if (pending)
                db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,"
                          "ly_note,ly_flag,a_name) values (?,'100001','100001',?,0,0,'','','100001','',-1,?)",
                    { n, kToday + " 10:00", op });
            const qint64 id = returnLine(n, source, qty, f, op);
            held += qty * f;
            return std::make_pair(n, id);
        };
        const Big open = taken - back;
        const int others = int(next(3));
        for (int k = 0; k < others; ++k)
            addReturn(open > 0 ? open * Big(next(60)) / 100 / 100 * 100 : 0, next(2) == 0, "op2");
        // The line the editor works on.
        const int m = int(next(4));
        using Mode = ReturnLineEditor::Mode;
        const Mode mode = m == 0 ? Mode::StageAdd : m == 1 ? Mode::StageModi : m == 2 ? Mode::Draft : Mode::PendingModi;
        const bool stagedMode = mode == Mode::StageAdd || mode == Mode::StageModi;
        qint64 row = source, docId = 0, own = 0;
        Big ownQty = 0;
        if (mode == Mode::StageModi) {
            // A row the picker staged earlier (staged rows hold no rest).
            db().exec("insert into qmv_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,t_ph,ghs_sn,t_zp,ts_zsl,ts_zhdj,"
                      "dw_name,g_sptm,idck,ids,g_xlh) values ('A',5,1,5,0,'admin','',?,?,?,?,'个','',0,'0','')",
                { QString::number(source), req, double(f), double(f) });
            row = db().insertId();
        }
        if (!stagedMode) {
            ownQty = some(2, 3);
            const auto [n, id] = addReturn(ownQty, mode == ReturnLineEditor::Mode::PendingModi, "admin");
            held -= ownQty * f; // the line's own quantity is what is typed
            row = own = id;
            docId = DocumentService::idOf(s(), n);
        }
        tx.commit();

        ReturnLineEditor e(s(), mode, row, QStringLiteral("100001"), kToday, docId);
        ASSERT_TRUE(e.found());
        // Another PC saves a return of the same line while the editor is open.
        Big meanwhile = 0;
        if (next(4) == 0) {
            meanwhile = some(2, 2);
            const QString n = QStringLiteral("LT%1").arg(200000 + returns++);
            db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,"
                      "ly_note,ly_flag,a_name) values (?,'100001','100001',?,0,0,'','','100001','',-1,'op2')",
                { n, kToday + " 11:00" });
            returnLine(n, source, meanwhile, f, "op2");
            held += meanwhile * f;
        }
        // What is left, in line units: (taken - back) less what the other
        // returns hold, over the factor; as an 8-decimal figure, halves away
        // from zero (an exact half at the 9th place may go either way).
        const Big leftBase = open * f - held;
        Big rest = 0;
        bool halfway = false;
        if (leftBase > 0) {
            rest = (2 * leftBase + f) / (2 * f);
            halfway = f > 1 && (2 * leftBase) % (2 * f) == f;
        }

        // The quantity typed.
        Big typed = 0;
        switch (next(12)) {
        case 0:
        case 1:
            typed = rest;
            break;
        case 2:
            typed = rest + 1 + Big(next(9)); // up to 1e-7 above
            break;
        case 3:
            typed = rest + Big(10 + next(90)); // up to a millionth above
            break;
        case 4:
            typed = rest - 1 - Big(next(9));
            break;
        case 5:
            typed = rest + 1000000; // a hundredth above
            break;
        case 6:
            typed = 0;
            break;
        case 7:
            typed = -some(2, 5);
            break;
        case 8:
            typed = some(8, 3);
            break;
        case 9:
            typed = rest * Big(next(100)) / 100;
            break;
        default:
            typed = some(2, 50);
            break;
        }
        const Big price = some(2, 40);
        e.qty = double(typed) / 1e8;
        e.price = double(price) / 1e8;
        SCOPED_TRACE(QStringLiteral("case %1 mode %2: taken %3 back %4 factor %5 held %6 (meanwhile %7), rest %8, "
                                    "typed %9")
                         .arg(i)
                         .arg(m)
                         .arg(unitsText(taken), unitsText(back), unitsText(storedFactor), unitsText(held),
                             unitsText(meanwhile), unitsText(rest), unitsText(typed))
                         .toStdString());
        const QString stagedSql = "select count(*)||'|'||coalesce(sum(ts_sl),0) from qmv_tempspxf2";
        const QString staged = text(stagedSql);
        const QString ownBefore = own ? text("select ly_sl||'|'||ly_zsl||'|'||ly_zje from qmv_bmlysp where id=?", { own })
                                      : QString();
        prompt.clear();
        const bool stored = e.confirm(prompt);

        QString told;
        if (typed <= 0)
            told = LineEditor::kQtyRefused;
        else if (typed > rest)
            told = bmth::kOverRest;
        if (halfway && typed == rest) {
            ++outcomes["at a half"];
            continue;
        }
        if (!told.isEmpty()) {
            ++outcomes[told];
            EXPECT_FALSE(stored);
            EXPECT_EQ(prompt.last(), told);
            EXPECT_EQ(text(stagedSql), staged);
            if (own) {
                EXPECT_EQ(text("select ly_sl||'|'||ly_zsl||'|'||ly_zje from qmv_bmlysp where id=?", { own }), ownBefore);
            }
        } else {
            ++outcomes[typed == rest ? "the whole rest" : "stored"];
            ASSERT_TRUE(stored) << prompt.last().toStdString();
            const Rows r = stagedMode
                ? db().rows("select ts_sl as sl,ts_zsl as zsl,ts_zje as zje from qmv_tempspxf2 order by id desc limit 1")
                : db().rows("select ly_sl as sl,ly_zsl as zsl,ly_zje as zje from qmv_bmlysp where id=?", { own });
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r.text(0, "sl"), unitsText(typed));
            EXPECT_EQ(r.text(0, "zsl"), unitsText(typed * f));
            // Never more given back than taken, in base units.
            EXPECT_TRUE(typed * f <= leftBase + f / 2) << "over by " << double(typed * f - leftBase) / 1e8;
            // The amount: price times quantity, at the total decimals when
            // totals keep their own.
            const Big exact = price * typed; // units of 1e-16
            if (exact % 100000000 == 0 || zjews) {
                Big want = exact / 100000000;
                if (zjews) {
                    Big step = 1;
                    for (int k = jews; k < 16; ++k)
                        step *= 10;
                    // 1e-9 added, then halves away from zero (the amount is above 0).
                    want = (exact + 10000000 + step / 2) / step * (step / 100000000);
                }
                EXPECT_EQ(r.text(0, "zje"), unitsText(want));
            }
        }
        if (HasFailure())
            break;
    }
    if (HasFailure())
        return;
    outcomesText(outcomes);
    for (const QString& what :
        { QStringLiteral("the whole rest"), QStringLiteral("stored"), LineEditor::kQtyRefused, bmth::kOverRest })
        EXPECT_GT(outcomes[what], 20) << what.toStdString();
}

// Fixed cases the generator found: a quantity typed less than a millionth
// above the rest was given back (the rest was compared with a margin of a
// millionth), in the editor and again at the return's approval.
TEST_F(ReturnRestInvariantTest, AQuantityAHairAboveTheRestIsRefusedInTheEditorAndAtApproval)
{
    // Taken 91.448, 70.41 back, 4.62836 held by another return: 16.40964 left.
    const auto source = [&](const QString& req) {
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
                  "ly_flag,a_name) values (?,'100001','100001',?,0,1,'admin',?,'100001','',1,'admin')",
            { req, kToday + " 09:00", kToday });
        db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl,ly_qxsl,ly_dj,ly_zje,ly_flag,id2,idck,gl_djh2,"
                  "ly_zsl,g_zhxs,g_tmbz,dw_name,g_sptm,a_name,t_ph,g_xlh,ids) values "
                  "(?,'A',91.448,70.41,0,5,457.24,1,0,0,'',91.448,0,'','个','','admin','','','')",
            { req });
        const qint64 id = db().insertId();
        db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
                  "ly_flag,a_name) values (?,'100001','100001',?,0,0,'','','100001','',-1,'op2')",
            { req + "T", kToday + " 10:00" });
        returnLine(req + "T", id, 462836000, 1, "op2");
        return id;
    };
    const struct {
        const char* name;
        ReturnLineEditor::Mode mode;
        double typed;
    } cases[] = {
        { "draft line, 0.00000087 above", ReturnLineEditor::Mode::Draft, 16.40964087 },
        { "staged line, 0.0000001 above", ReturnLineEditor::Mode::StageAdd, 16.4096401 },
        { "pending line, 0.0000009 above", ReturnLineEditor::Mode::PendingModi, 16.4096409 },
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString req = QStringLiteral("LY9%1").arg(k++);
        const qint64 id = source(req);
        qint64 row = id, docId = 0;
        if (c.mode != ReturnLineEditor::Mode::StageAdd) {
            const QString n = req + "M";
            if (c.mode == ReturnLineEditor::Mode::PendingModi)
                db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,"
                          "u_sn,ly_note,ly_flag,a_name) values (?,'100001','100001',?,0,0,'','','100001','',-1,'admin')",
                    { n, kToday + " 10:30" });
            row = returnLine(n, id, 100000000, 1, "admin");
            docId = DocumentService::idOf(s(), n);
        }
        ReturnLineEditor e(s(), c.mode, row, QStringLiteral("100001"), kToday, docId);
        ASSERT_TRUE(e.found());
        EXPECT_EQ(numeric8(e.rest), 16.40964);
        const QString before = text("select count(*) from qmv_tempspxf2") + "|"
            + text("select ly_sl from qmv_bmlysp where id=?", { row });
        e.qty = c.typed;
        prompt.clear();
        EXPECT_FALSE(e.confirm(prompt));
        EXPECT_EQ(prompt.last(), bmth::kOverRest);
        EXPECT_EQ(text("select count(*) from qmv_tempspxf2") + "|" + text("select ly_sl from qmv_bmlysp where id=?", { row }),
            before);
        // The rest itself is given back.
        e.qty = 16.40964;
        EXPECT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    }

    // A pending return whose line stands 0.0000005 above the rest (as the
    // editor used to write it) is not approved.
    const qint64 id = source("LY99");
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
              "ly_flag,a_name) values ('LT99','100001','100001',?,0,0,'','','100001','',-1,'admin')",
        { kToday + " 10:30" });
    returnLine("LT99", id, 1640964050, 1, "admin");
    DocumentService lt(s(), departmentReturnKind());
    prompt.clear();
    prompt.yes();
    EXPECT_NE(lt.approve(prompt, DocRef("LT99", DocumentService::idOf(s(), "LT99"))), ApproveResult::Posted);
    EXPECT_EQ(prompt.last(), bmth::kReturnNotOpen.arg("LT99", "A", "LY99"));
    EXPECT_EQ(text("select ly_status from qmv_bmlyd where gl_djh='LT99'"), "0");
    EXPECT_EQ(text("select ly_hhsl from qmv_bmlysp where id=?", { id }), "70.41");
}

} // namespace
} // namespace kavtest
