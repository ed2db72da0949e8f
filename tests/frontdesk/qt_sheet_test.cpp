// The front desk's sheet: start, lines, submission and its posting, with the
// figures worked out by hand.
#include "frontdesk_fixture.h"
#include "interrupting_prompt.h"

#include "core/codes.h"
#include "db_faults.h"
#include "frontdesk/pjxz.h"
#include "frontdesk/qt_sheet.h"
#include "frontdesk/qtdjcx.h"
#include "masterdata/partners/partner_editor.h"
#include "masterdata/partners/partner_kind.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/lines_gone.h"
#include "posting/kinds/doc_state.h"

#include <functional>

using namespace kav;

namespace kavtest {
namespace {

// A prompt that lets something else happen while the operator answers.
class MeanwhilePrompt : public ScriptedPrompt {
public:
    std::function<void()> meanwhile;
    bool ask(const QString& text) override
    {
        if (meanwhile) {
            auto f = std::move(meanwhile);
            meanwhile = nullptr;
            f();
        }
        return ScriptedPrompt::ask(text);
    }
};

class QtSheetTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        receive("CPU1", 5, 2500);
        receive("MB1", 5, 1000);
        receive("MEM1", 10, 300);
    }

    // A slot of category `gc` filled with `goods`, then price and quantity typed.
    static qint64 addPart(
        Session& session, QtSheet& sheet, const QString& gc, const QString& goods, double price, double qty)
    {
        SlotEditor editor(session, sheet.number());
        const qint64 id = editor.add(gc);
        EXPECT_NE(id, 0);
        EXPECT_TRUE(PartPicker(session).choose(id, goods));
        sheet.buffer().setPrice(id, price);
        sheet.enterQuantity(id, qty);
        return id;
    }

    // The configuration of the figures: 2999 + 1299 + 2 x 405 = 5108.
    void assemble(Session& session, QtSheet& sheet)
    {
        addPart(session, sheet, "1001100", "CPU1", 2999, 1);
        addPart(session, sheet, "1001101", "MB1", 1299, 1);
        addPart(session, sheet, "1001102", "MEM1", 405, 2);
    }

    QtSheetHeader header(const QString& djh)
    {
        return { djh, Customer, QStringLiteral("普通客户"), W, Adviser, QStringLiteral("现金"),
            QDateTime::currentDateTime(), QStringLiteral("装机") };
    }

    QtSheet::Result submit(QtSheet& sheet, double settled, double discount, bool saveOnly = false)
    {
        const QtSheetHeader h = header(sheet.number());
        EXPECT_TRUE(sheet.checkSubmit(h));
        return sheet.submit(h, { sheet.total(), settled, discount }, saveOnly);
    }

    double cash(const QString& djh) { return number("select sum(xj_je) from qmv_xjyh where gl_djh=?", { djh }); }
};

TEST_F(QtSheetTest, StartsFromTheOperatorsDefaultTemplate)
{
    QtSheet sheet(s(), prompt);
    EXPECT_EQ(sheet.defaultTemplate(), "xt0001");
    const QString first = sheet.start(true);
    EXPECT_TRUE(first.startsWith("XS" + QDate::currentDate().toString("yyMMdd")));
    EXPECT_EQ(sheet.lineCount(), 0); // the built-in template has no lines

    db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) "
              "values ('MB1',' 办公','n',1,1,'2025-01-01','admin',0,0),('MB2','别人','n',1,1,'2025-01-01','li',0,0)");
    db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
              "('MB1','1001101','MB1',1200,1,1200,1,'不保修'),('MB1','1001100','CPU1',2900,1,2900,0,'不保修'),"
              "('MB1','1001102','GONE',1,1,1,2,'')");
    EXPECT_EQ(sheet.defaultTemplate(), "MB1");
    db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,a_name) values ('MB9','1001100','CPU1','admin')");
    sheet.start(true);
    // The sheet this window had gives way to the new one (which may take its
    // number again); the operator's rows of another window stay; the goods
    // that no longer exists is not loaded; prices come with an activation.
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where a_name='admin' and gl_djh<>'MB9'"), 3);
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where gl_djh='MB9'"), 1);
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where gl_djh=? and gc_sn<>''", { sheet.number() }), 2);
    EXPECT_EQ(row("select g_sn,pz_dj,pz_zje,bx_mc from qmv_pzzctmp where gl_djh=? and gc_sn<>'' order by pz_order",
                  { sheet.number() }),
        "CPU1/2900/2900/不保修");
    EXPECT_EQ(sheet.lineCount(), 2);

    // A new sheet after a save: the parts without prices or notes.
    sheet.start(false);
    EXPECT_EQ(row("select g_sn,pz_dj,pz_sl,pz_zje,bx_mc from qmv_pzzctmp where gl_djh=? and gc_sn<>'' "
                  "order by pz_order",
                  { sheet.number() }),
        "CPU1/0/0/0/");
}

TEST_F(QtSheetTest, DiscountIsBalancedOnThePseudoGoods)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    EXPECT_EQ(sheet.total(), 5108);
    const auto r = submit(sheet, 5100, 8);
    ASSERT_EQ(r.outcome, QtSheet::Outcome::Posted) << prompt.texts().join("|").toStdString();
    EXPECT_TRUE(prompt.log.empty());

    EXPECT_EQ(
        row("select pz_yfje,pz_sfje,pz_yhje,pz_flag,kh_sn,ck_sn,u_sn,pz_note,pz_kmmc from qmv_pzzc where gl_djh=?",
            { r.djh }),
        "5108/5100/8/1/100001/100001/100001/装机/现金");
    EXPECT_EQ(number("select count(*) from qmv_pzzcnr where gl_djh=?", { r.djh }), 3);
    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_yhje,ls_jsfs,ls_status,ls_checker,ls_chkrq from qmv_lsxsd where gl_djh=?",
                  { r.djh }),
        "5100/5100/0/0/1/admin/" + today);
    EXPECT_EQ(row("select ls_zje,ls_je,ls_sl,ls_zhje from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { r.djh }),
        "-8/-8/0/0");
    EXPECT_EQ(row("select ls_sl,ls_zje,ls_cbj,ls_zcb from qmv_lsxssp where gl_djh=? and g_sn='MEM1'", { r.djh }),
        "2/810/300/600");
    EXPECT_EQ(cash(r.djh), 5100);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(stock("CPU1"), 4);
    EXPECT_EQ(stock("MEM1"), 8);
    // The ledger holds the discount as a loss on the pseudo goods.
    EXPECT_EQ(number("select gl_lr from qmv_goodslist where gl_djh=? and g_sn='00000000'", { r.djh }), -8);
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where gl_djh=?", { r.djh }), 0);
}

// The balancing line carries no serial numbers (g_xlh '', ids "0"), so the
// lists that look for lines with or without them find it; unit, barcode, base
// quantity and factor are not written. Posted twice, its stock row and the
// running stock of its ledger rows stay at 0.
TEST_F(QtSheetTest, TheBalancingLineHasTheColumnsOfTheFrontDesk)
{
    QStringList bills;
    for (int i = 0; i < 2; ++i) {
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        assemble(s(), sheet);
        const auto r = submit(sheet, 5100, 8);
        ASSERT_EQ(r.outcome, QtSheet::Outcome::Posted) << prompt.texts().join("|").toStdString();
        bills << r.djh;
    }
    for (const QString& djh : bills) {
        EXPECT_EQ(row("select g_xlh,ids,ls_cksl,ls_dzl,t_zp,ghs_sn from qmv_lsxssp "
                      "where gl_djh=? and g_sn='00000000' and g_xlh='' and ids='0'",
                      { djh }),
            "/0/0/1//100001");
        EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000' and ls_zsl is null "
                         "and g_zhxs is null and dw_name is null and g_sptm is null",
                      { djh }),
            1);
        EXPECT_EQ(
            row("select gl_je,gl_lr,gl_kc from qmv_goodslist where gl_djh=? and g_sn='00000000'", { djh }), "-8/-8/0");
    }
    EXPECT_EQ(number("select count(*) from qmv_kcsp where g_sn='00000000' and ck_sn=?", { W }), 1);
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='00000000' and ck_sn=?", { W }), "0");
    EXPECT_EQ(number("select g_kc from qmv_goods where g_sn='00000000'"), 0);
}

TEST_F(QtSheetTest, RestOnAccountRaisesTheReceivable)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    // The settlement dialog has settled with the customer: the sales posting
    // asks nothing more, not even about prepayments.
    setting("cs_cs001", "True");
    prompt.clear();
    const auto r = submit(sheet, 5000, 0);
    ASSERT_EQ(r.outcome, QtSheet::Outcome::Posted);
    EXPECT_TRUE(prompt.log.empty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_jsfs from qmv_lsxsd where gl_djh=?", { r.djh }), "5108/5000/1");
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { r.djh }), 0);
    EXPECT_EQ(balance(), 108);
    EXPECT_EQ(cash(r.djh), 5000);
}

// The parts are read again when the submission holds the write lock: parts
// that went while the settlement dialog was open (a restore on another PC
// replaced the data) are not stored or sold as an empty sheet.
TEST_F(QtSheetTest, PartsGoneWhileTheSettlementIsOpenAreNotSubmitted)
{
    for (const bool saveOnly : { true, false }) {
        SCOPED_TRACE(saveOnly ? "save" : "submit");
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        assemble(s(), sheet);
        const QtSheetHeader h = header(sheet.number());
        ASSERT_TRUE(sheet.checkSubmit(h));
        const double total = sheet.total();
        db().exec("delete from qmv_pzzctmp where a_name='admin'");
        prompt.clear();
        const auto r = sheet.submit(h, { total, total, 0 }, saveOnly);
        EXPECT_EQ(r.outcome, QtSheet::Outcome::Refused);
        EXPECT_EQ(prompt.last(), kLinesGone);
        EXPECT_EQ(number("select count(*) from qmv_pzzc"), 0);
        EXPECT_EQ(number("select count(*) from qmv_lsxsd"), 0);
        EXPECT_EQ(stock("CPU1"), 5);
    }
}

// A saved sheet recalled into the front desk and submitted there posts as
// the front desk's own submission does.
TEST_F(QtSheetTest, RecalledSheetPostsAsTheFrontDesk)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    const auto saved = submit(sheet, 5000, 8, true);
    ASSERT_EQ(saved.outcome, QtSheet::Outcome::Saved);
    EXPECT_EQ(row("select pz_flag,pz_yfje from qmv_pzzc where gl_djh=?", { saved.djh }), "0/5108");
    EXPECT_EQ(number("select count(*) from qmv_lsxsd where gl_djh=?", { saved.djh }), 0);
    const double before = balance();

    SavedSheets list(s(), prompt);
    prompt.clear();
    SavedSheets::Recalled r;
    ASSERT_TRUE(list.recall(saved.djh, r));
    EXPECT_EQ(r.khName, "普通客户");
    EXPECT_EQ(number("select count(*) from qmv_pzzc where gl_djh=?", { saved.djh }), 0);
    sheet.adopt(r.djh);
    EXPECT_EQ(sheet.lineCount(), 3);
    const auto again = submit(sheet, 5000, 8);
    ASSERT_EQ(again.outcome, QtSheet::Outcome::Posted);
    EXPECT_EQ(again.djh, saved.djh);
    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_yhje,ls_jsfs,ls_status from qmv_lsxsd where gl_djh=?", { saved.djh }),
        "5100/5000/0/1/1");
    EXPECT_EQ(number("select ls_zje from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { saved.djh }), -8);
    EXPECT_EQ(balance() - before, 100); // 5108 - 5000 - 8 on account
    EXPECT_EQ(cash(saved.djh), 5000);
    EXPECT_EQ(text("select pz_flag from qmv_pzzc where gl_djh=?", { saved.djh }), "1");
}

// A saved sheet submitted from the saved-sheet list is sold with the amounts
// it was stored with, by the operator who saved it: its discount stays on the
// bill, nothing balances it on the pseudo goods, and the bill counts as
// settled in full, so the customer's balance does not move.
TEST_F(QtSheetTest, SavedSheetSubmittedFromTheListKeepsItsAmounts)
{
    auto saver = otherOperator("saver");
    ScriptedPrompt saverPrompt;
    QtSheet sheet(*saver, saverPrompt);
    sheet.start(true);
    addPart(*saver, sheet, "1001101", "MB1", 1500, 2); // amount due 3000
    const QtSheetHeader h = header(sheet.number());
    ASSERT_TRUE(sheet.checkSubmit(h));
    const auto saved = sheet.submit(h, { sheet.total(), 2000, 100 }, true);
    ASSERT_EQ(saved.outcome, QtSheet::Outcome::Saved) << saverPrompt.texts().join("|").toStdString();
    const QString stored = text("select pz_xsrq from qmv_pzzc where gl_djh=?", { saved.djh });
    ASSERT_EQ(stored.size(), 16); // date and time

    // Prepayments checked on approval: a bill settled in full asks nothing.
    setting("cs_cs001", "True");
    SavedSheets list(s(), prompt);
    // The window's list is reopened before "提交成功".
    QStringList toldBeforeReopen;
    ASSERT_TRUE(list.submit(saved.djh, [&] { toldBeforeReopen = prompt.texts(); }));
    EXPECT_EQ(toldBeforeReopen, QStringList { "您确定要提交该单据吗？" });
    EXPECT_EQ(prompt.texts(), QStringList({ "您确定要提交该单据吗？", "提交成功" }));

    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_yhje,ls_jsfs,ls_status,a_name,ls_checker,ls_xsrq,ls_chkrq,ls_lr "
                  "from qmv_lsxsd where gl_djh=?",
                  { saved.djh }),
        "2900/2000/100/0/1/saver/saver/" + stored + "/" + stored + "/1000");
    EXPECT_EQ(row("select count(*),min(g_sn),min(a_name),sum(ls_sl),sum(ls_zje),sum(ls_zcb),min(ls_cbj) "
                  "from qmv_lsxssp where gl_djh=?",
                  { saved.djh }),
        "1/MB1/saver/2/3000/2000/1000");
    // The columns the front desk adds are not written.
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=? and ls_cbj2 is null and g_tmbz is null and "
                     "ids is null",
                  { saved.djh }),
        1);
    EXPECT_EQ(number("select count(*) from qmv_lsxsd where gl_djh=? and ls_yffs is null and ls_dhbz is null and "
                     "hy_sn is null and gl_djh2 is null",
                  { saved.djh }),
        1);
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { saved.djh }), 0);
    // Settled in full: the account row takes what was paid as due.
    EXPECT_EQ(row("select k_yfje,k_sfje from qmv_ysyfk where gl_djh=?", { saved.djh }), "2000/2000");
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(cash(saved.djh), 2000);
    EXPECT_EQ(stock("MB1"), 3);
    EXPECT_EQ(text("select pz_flag from qmv_pzzc where gl_djh=?", { saved.djh }), "1");
}

// A saved sheet is submitted without a stock check: the front desk checked
// its stock when it was saved. Goods sold meanwhile leave the stock short; a
// line whose goods has no stock row in the sheet's warehouse is not sold.
// The sales bill of either route writes only the columns of its own steps:
// the front desk adds the base cost, barcode mark and serial flag to its
// lines; neither route writes the lines' second number or remark, nor the
// header's payment way, delivery mark, member or second number.
TEST_F(QtSheetTest, EachRouteWritesTheColumnsOfItsBill)
{
    const struct {
        const char* route;
        bool frontDesk;
        const char* lineExtras; // ls_cbj2/g_tmbz/ids
    } routes[] = { { "front desk", true, "1000//0" }, { "saved sheet", false, "//" } };
    for (const auto& r : routes) {
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        addPart(s(), sheet, "1001101", "MB1", 1299, 1);
        const auto res = submit(sheet, 1299, 0, !r.frontDesk);
        ASSERT_NE(res.outcome, QtSheet::Outcome::Refused) << r.route;
        if (!r.frontDesk) {
            prompt.yes();
            ASSERT_TRUE(SavedSheets(s(), prompt).submit(res.djh, {})) << r.route;
        }
        EXPECT_EQ(row("select ls_cbj2,g_tmbz,ids from qmv_lsxssp where gl_djh=? and g_sn='MB1'", { res.djh }),
            QString::fromUtf8(r.lineExtras))
            << r.route;
        EXPECT_EQ(number("select count(*) from qmv_pzzcnr where gl_djh=? and g_xlh is null", { res.djh }), 1)
            << r.route;
        EXPECT_EQ(row("select g_xlh from qmv_lsxssp where gl_djh=? and g_sn='MB1'", { res.djh }), "") << r.route;
        EXPECT_EQ(
            number("select count(*) from qmv_lsxssp where gl_djh=? and gl_djh2 is null and ls_bz is null", { res.djh }),
            1)
            << r.route;
        EXPECT_EQ(number("select count(*) from qmv_lsxsd where gl_djh=? and ls_yffs is null and ls_dhbz is null and "
                         "hy_sn is null and gl_djh2 is null",
                      { res.djh }),
            1)
            << r.route;
    }
}

// A submission, at the front desk or from the saved sheets, and a deletion
// of a saved sheet that fail part way write nothing: not a sheet marked
// submitted without its sale, nor a sale without its stock rows.
TEST_F(QtSheetTest, ASubmissionOrDeletionThatFailsPartWayWritesNothing)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    const auto unchanged = [&](const std::function<void()>& run, const QString& event) {
        const QString logs = text("select count(*) from qmv_log");
        const Snapshot before = snapshotOf(db());
        injectFault(db(), event);
        EXPECT_THROW(run(), DbError);
        removeFault(db());
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
        EXPECT_EQ(text("select count(*) from qmv_log"), logs);
    };
    {
        SCOPED_TRACE("front desk");
        unchanged([&] { submit(sheet, 5108, 0); }, "before insert on qmv_goodslist");
    }
    const QString djh = submit(sheet, 5108, 0, true).djh;
    ASSERT_FALSE(djh.isEmpty());
    SavedSheets list(s(), prompt);
    {
        SCOPED_TRACE("saved sheet");
        unchanged([&] { list.submit(djh); }, "before insert on qmv_goodslist");
    }
    {
        SCOPED_TRACE("deletion");
        unchanged([&] { list.remove(djh); }, "before delete on qmv_pzzcnr");
    }
}

// Another operator recalls, deletes or submits a saved sheet after the list
// showed it or while a question is open: 取单, 删除 and 直接提交 re-check it
// inside their transaction and tell why nothing happened (a sheet gone
// meanwhile used to end without a word).
TEST_F(QtSheetTest, ASavedSheetChangedByAnotherOperatorIsTold)
{
    const QString submitted = QStringLiteral("已审核的单据不能删除，\r\n\r\n可以在销售退货查询中取消审核！");
    struct Case {
        const char* name;
        bool submittedElsewhere; // otherwise deleted
        std::function<bool(SavedSheets&, const QString&)> action;
        QString told;
    };
    const Case cases[] = {
        { "delete, deleted meanwhile", false, [](SavedSheets& l, const QString& n) { return l.remove(n); },
            kDocGone },
        { "delete, submitted meanwhile", true, [](SavedSheets& l, const QString& n) { return l.remove(n); },
            submitted },
        { "submit, deleted meanwhile", false, [](SavedSheets& l, const QString& n) { return l.submit(n, {}); },
            kDocGone },
        { "recall, deleted meanwhile", false,
            [](SavedSheets& l, const QString& n) {
                SavedSheets::Recalled r;
                return l.recall(n, r);
            },
            kDocGone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        assemble(s(), sheet);
        const QString djh = submit(sheet, 5108, 0, true).djh;
        ASSERT_FALSE(djh.isEmpty());
        auto other = otherCopy(prog.dir(), s());
        const auto elsewhere = [&] {
            if (c.submittedElsewhere) {
                ScriptedPrompt quiet;
                ASSERT_TRUE(SavedSheets(*other, quiet).submit(djh, {}));
                return;
            }
            other->db().exec("delete from qmv_pzzcnr where gl_djh=?", { djh });
            other->db().exec("delete from qmv_pzzc where gl_djh=?", { djh });
        };
        MeanwhilePrompt p;
        Snapshot before;
        p.meanwhile = [&] {
            elsewhere();
            before = snapshotOf(db());
        };
        SavedSheets list(s(), p);
        EXPECT_FALSE(c.action(list, djh));
        EXPECT_EQ(p.last(), c.told);
        EXPECT_EQ(snapshotDifference(before, snapshotOf(db())), "");
        EXPECT_FALSE(list.isSaved(djh));
    }
}

TEST_F(QtSheetTest, SavedSheetIsSubmittedWithoutAStockCheck)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    addPart(s(), sheet, "1001101", "MB1", 1299, 2);
    addPart(s(), sheet, "1001102", "MEM1", 405, 1);
    const QString djh = submit(sheet, 1500, 0, true).djh;
    ASSERT_FALSE(djh.isEmpty());
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
              "values ('SSD1','固态硬盘','GT',0,0,499,0,0,'个','1001102')");
    db().exec("insert into qmv_pzzcnr (gl_djh,gc_sn,g_sn,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
              "values (?,'1001102','SSD1',499,1,499,9,'','admin')",
        { djh });

    // Four of the five boards are sold at the front desk meanwhile.
    sheet.start(false);
    addPart(s(), sheet, "1001101", "MB1", 1299, 4);
    ASSERT_EQ(submit(sheet, 5196, 0).outcome, QtSheet::Outcome::Posted);
    ASSERT_EQ(stock("MB1"), 1);

    prompt.clear();
    SavedSheets list(s(), prompt);
    ASSERT_TRUE(list.submit(djh));
    EXPECT_EQ(prompt.texts(), QStringList({ "您确定要提交该单据吗？", "提交成功" }));
    EXPECT_EQ(stock("MB1"), -1);
    EXPECT_EQ(stock("MEM1"), 9);
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=?", { djh }), 2);
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='SSD1'", { djh }), 0);
    EXPECT_EQ(text("select ls_yfje from qmv_lsxsd where gl_djh=?", { djh }), "3003"); // as stored
}

TEST_F(QtSheetTest, UnapprovalReturnsTheSheetToSaved)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    const auto r = submit(sheet, 5000, 0);
    ASSERT_EQ(r.outcome, QtSheet::Outcome::Posted);
    ScriptedPrompt yes;
    ASSERT_EQ(unCheckSpxs(s(), yes, r.djh), UnapproveResult::Done);
    EXPECT_EQ(text("select pz_flag from qmv_pzzc where gl_djh=?", { r.djh }), "0");
    EXPECT_EQ(number("select count(*) from qmv_lsxsd where gl_djh=?", { r.djh }), 0);
    EXPECT_EQ(number("select count(*) from qmv_lsxssp where gl_djh=?", { r.djh }), 0);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(stock("MEM1"), 10);

    // Pending again: it can be submitted once more from the list, which
    // settles it in full.
    SavedSheets list(s(), prompt);
    ASSERT_TRUE(list.submit(r.djh));
    EXPECT_EQ(text("select ls_sfje from qmv_lsxsd where gl_djh=?", { r.djh }), "5000");
    EXPECT_EQ(balance(), 0);
}

// Two operators start sheets one after the other from an empty template:
// each holds its number from the start (they used to share one, and the
// second submission had to take the next free number).
TEST_F(QtSheetTest, SheetsStartedAtOnceGetDistinctNumbers)
{
    auto li = otherOperator("li");
    ScriptedPrompt liPrompt;
    QtSheet mine(s(), prompt), theirs(*li, liPrompt);
    mine.start(true);
    theirs.start(true);
    ASSERT_NE(mine.number(), theirs.number());
    addPart(s(), mine, "1001100", "CPU1", 2999, 1);
    addPart(*li, theirs, "1001101", "MB1", 1299, 1);

    const auto a = submit(mine, 2999, 0);
    ASSERT_EQ(a.outcome, QtSheet::Outcome::Posted);
    const QtSheetHeader h = header(theirs.number());
    const auto b = theirs.submit(h, { theirs.total(), 1299, 0 }, false);
    ASSERT_EQ(b.outcome, QtSheet::Outcome::Posted) << liPrompt.texts().join("|").toStdString();
    EXPECT_NE(a.djh, b.djh);
    EXPECT_EQ(theirs.number(), b.djh);
    EXPECT_EQ(row("select g_sn,a_name from qmv_lsxssp where gl_djh=?", { a.djh }), "CPU1/admin");
    EXPECT_EQ(row("select g_sn,a_name from qmv_lsxssp where gl_djh=?", { b.djh }), "MB1/li");
    EXPECT_EQ(row("select kh_sn,pz_yfje from qmv_pzzc where gl_djh=?", { b.djh }), "100001/1299");
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp"), 0);
}

// Two slots of one goods item draw on one stock.
TEST_F(QtSheetTest, StockIsCheckedPerGoods)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    addPart(s(), sheet, "1001102", "MEM1", 405, 6);
    addPart(s(), sheet, "1001102", "MEM1", 405, 6);
    addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
    const auto r = submit(sheet, 5000, 0);
    EXPECT_EQ(r.outcome, QtSheet::Outcome::Refused);
    EXPECT_EQ(prompt.last(), "金士顿16G\r\n\r\n库存为0或销售数量大于库存，不能销售！");
    EXPECT_EQ(number("select count(*) from qmv_pzzc"), 0);
    EXPECT_EQ(number("select count(*) from qmv_pzzcnr"), 0);
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where gl_djh=? and gc_sn<>''", { sheet.number() }), 3);
}

// With selling at zero stock allowed only goods without a stock row refuse;
// an empty slot in front of them does not hide them.
TEST_F(QtSheetTest, EmptySlotDoesNotHideGoodsWithoutStock)
{
    setting("cs_kc", "True");
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
              "values ('SSD1','固态硬盘','GT',0,0,499,0,0,'个','1001102')");
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    SlotEditor(s(), sheet.number()).add("1001100"); // empty, lowest id
    addPart(s(), sheet, "1001102", "SSD1", 499, 1);
    const auto r = submit(sheet, 499, 0);
    EXPECT_EQ(r.outcome, QtSheet::Outcome::Refused);
    EXPECT_EQ(prompt.last(), "至少一种商品【SSD1】在库存中不存在，不能销售！");
    EXPECT_EQ(number("select count(*) from qmv_lsxsd"), 0);
}

TEST_F(QtSheetTest, RefusalsBeforeTheSettlement)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    QtSheetHeader h = header(sheet.number());
    EXPECT_FALSE(sheet.checkSubmit(h));
    addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
    const struct {
        QString QtSheetHeader::*field;
        const char* message;
    } cases[] = { { &QtSheetHeader::khText, "请选择客户！" }, { &QtSheetHeader::uSn, "请选择装机顾问！" },
        { &QtSheetHeader::ckSn, "请选择仓库！" } };
    for (const auto& c : cases) {
        QtSheetHeader missing = h;
        missing.*c.field = QStringLiteral(" ");
        if (c.field != &QtSheetHeader::khText)
            missing.*c.field = QString();
        EXPECT_FALSE(sheet.checkSubmit(missing));
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(prompt.texts().first(), "单据中没有配件信息，不能保存！");
    EXPECT_TRUE(sheet.checkSubmit(h));
}

// After a template import the grid lists empty slots, which take a price and
// a quantity; a sheet of nothing but such slots has no part to sell and is
// refused, not posted as a bill whose only line is the balancing one.
TEST_F(QtSheetTest, ASheetOfEmptySlotsIsRefused)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) "
              "values ('MB1','空','n',1,0,'2025-01-01','admin',0,0)");
    sheet.importTemplate("MB1");
    const qint64 slot = SlotEditor(s(), sheet.number()).add("1001102");
    EXPECT_TRUE(sheet.enterQuantity(slot, 2));
    EXPECT_TRUE(sheet.enterPrice(slot, W, 50));
    EXPECT_EQ(sheet.lineCount(), 1);
    EXPECT_EQ(sheet.total(), 100);
    EXPECT_FALSE(sheet.checkSubmit(header(sheet.number())));
    EXPECT_EQ(prompt.last(), "单据中没有配件信息，不能保存！");
}

TEST_F(QtSheetTest, PriceBelowCostAsksFirst)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    const qint64 id = addPart(s(), sheet, "1001100", "CPU1", 2999, 2);
    prompt.no();
    EXPECT_FALSE(sheet.enterPrice(id, W, 2400));
    EXPECT_EQ(prompt.last(), "当前商品的销售价低于成本价，继续销售吗？");
    EXPECT_EQ(row("select pz_dj,pz_zje from qmv_pzzctmp where id=?", { id }), "2999/5998");
    prompt.yes();
    EXPECT_TRUE(sheet.enterPrice(id, W, 2400));
    EXPECT_EQ(row("select pz_dj,pz_zje from qmv_pzzctmp where id=?", { id }), "2400/4800");
    prompt.clear();
    EXPECT_TRUE(sheet.enterPrice(id, W, 2600));
    EXPECT_TRUE(prompt.log.empty());
    sheet.enterQuantity(id, 3.7);
    EXPECT_EQ(row("select pz_sl,pz_zje from qmv_pzzctmp where id=?", { id }), "3/7800");
}

TEST_F(QtSheetTest, ClearingKeepsSlotAndGoods)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    const qint64 id = addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
    sheet.buffer().clearLine(id);
    EXPECT_EQ(row("select gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,bx_mc from qmv_pzzctmp where id=?", { id }),
        "1001100/CPU1//0/0/0/");
    prompt.no();
    addPart(s(), sheet, "1001101", "MB1", 1299, 1);
    EXPECT_FALSE(sheet.clearAll());
    EXPECT_EQ(sheet.total(), 1299);
    prompt.yes();
    EXPECT_TRUE(sheet.clearAll());
    EXPECT_EQ(sheet.total(), 0);
}

// Clearing the whole sheet clears the lines the grid shows: a slot without a
// part, which the grid does not list, keeps its warranty note; after a
// template import every slot listed is cleared, another operator's row of the
// number too.
TEST_F(QtSheetTest, ClearingTheSheetClearsTheLinesShown)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
    const qint64 slot = SlotEditor(s(), sheet.number()).add("1001102");
    db().exec("update qmv_pzzctmp set bx_mc='一年保修' where id=?", { slot });
    prompt.yes();
    ASSERT_TRUE(sheet.clearAll());
    EXPECT_EQ(row("select bx_mc from qmv_pzzctmp where id=?", { slot }), "一年保修");
    EXPECT_EQ(sheet.total(), 0);

    db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) "
              "values ('MB1','办公','n',1,0,'2025-01-01','admin',0,0)");
    db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
              "('MB1','1001100','CPU1',2900,1,2900,0,'不保修')");
    sheet.importTemplate("MB1");
    // A row of another operator written under the number (no sheet shares
    // its number now) is neither shown nor cleared.
    db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
              "values (?,'1001101','MB1','MB1',5,1,5,9,'不保修','li')",
        { sheet.number() });
    prompt.yes();
    ASSERT_TRUE(sheet.clearAll());
    EXPECT_EQ(row("select count(*),sum(pz_zje),max(bx_mc) from qmv_pzzctmp where gl_djh=? and gc_sn<>'' "
                  "and a_name='admin'",
                  { sheet.number() }),
        "1/0/");
    EXPECT_EQ(row("select pz_zje,bx_mc from qmv_pzzctmp where gl_djh=? and a_name='li'", { sheet.number() }),
        "5/不保修");
}

// The lines grid lists the operator's lines that hold a part; after a
// template import it lists every slot of the operator's sheet (empty ones
// too; another operator's rows under the number never) until the sheet
// starts again, is recalled or renumbered.
TEST_F(QtSheetTest, TheGridShowsPartsUntilATemplateIsImported)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_gy,mb_mr,mb_rq,a_name,mb_hjje,mb_xsje) "
              "values ('MB1','办公','n',1,0,'2025-01-01','admin',0,0)");
    db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) values "
              "('MB1','1001100','CPU1',2900,1,2900,0,'不保修'),('MB1','1001101','',0,0,0,1,'')");
    auto grid = [&] {
        const SqlQuery q = sheet.gridQuery();
        return text(
            QStringLiteral("select group_concat(gc_name||':'||coalesce(g_sn,''),',') from (%1)").arg(q.sql), q.params);
    };
    auto addSlots = [&] {
        SlotEditor(s(), sheet.number()).add("1001102");
        db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,pz_order,a_name) values (?,'1001101','',9,'li')",
            { sheet.number() });
    };
    const struct {
        const char* step;
        std::function<void()> run;
        const char* shown;
    } steps[] = {
        { "activation",
            [&] {
                addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
                addSlots();
            },
            "CPU:CPU1" },
        { "import",
            [&] {
                sheet.importTemplate("MB1");
                addSlots();
            },
            "CPU:CPU1,内存:" }, // another operator's rows under the number are not shown
        { "date change", [&] { sheet.dateChanged(QDate(2025, 3, 4)); }, "CPU:CPU1" },
        { "import again", [&] { sheet.importTemplate("MB1"); }, "CPU:CPU1" },
        { "new sheet",
            [&] {
                sheet.start(false);
                addSlots();
            },
            "" },
    };
    for (const auto& st : steps) {
        st.run();
        EXPECT_EQ(grid(), QString::fromUtf8(st.shown)) << st.step;
    }

    // A slot the grid shows takes its price and quantity as a part does.
    sheet.importTemplate("MB1");
    SlotEditor(s(), sheet.number()).add("1001102");
    const qint64 slot
        = text("select id from qmv_pzzctmp where gl_djh=? and g_sn='' and a_name='admin'", { sheet.number() })
              .toLongLong();
    EXPECT_TRUE(sheet.enterQuantity(slot, 2));
    EXPECT_TRUE(sheet.enterPrice(slot, W, 50));
    EXPECT_EQ(row("select pz_dj,pz_sl,pz_zje from qmv_pzzctmp where id=?", { slot }), "50/2/100");
}

TEST_F(QtSheetTest, DateChangeRenumbersOncePerDay)
{
    QtSheet sheet(s(), prompt);
    const QString first = sheet.start(true);
    addPart(s(), sheet, "1001100", "CPU1", 2999, 1);
    const QDate day(2025, 3, 4);
    const QString moved = sheet.dateChanged(day);
    EXPECT_EQ(moved, "XS25030410001");
    EXPECT_EQ(number("select count(*) from qmv_pzzctmp where gl_djh=? and gc_sn<>''", { moved }), 1);
    EXPECT_EQ(sheet.dateChanged(day), moved);
    db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,a_name) values ('XS25030510001','1001100','CPU1','li')");
    EXPECT_EQ(sheet.dateChanged(QDate(2025, 3, 5)), "XS25030510002");
    EXPECT_NE(first, moved);
}

// A second operator acting on a saved sheet that the first one has just
// submitted is refused and writes nothing.
TEST_F(QtSheetTest, SavedSheetIsSubmittedOnce)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    const QString djh = submit(sheet, 5108, 0, true).djh;

    auto li = otherOperator("li");
    MeanwhilePrompt liPrompt;
    SavedSheets mine(s(), prompt), theirs(*li, liPrompt);
    liPrompt.meanwhile = [&] { ASSERT_TRUE(mine.submit(djh)); };
    EXPECT_FALSE(theirs.submit(djh));
    EXPECT_EQ(liPrompt.last(), "已审核的单据不能提交");
    EXPECT_EQ(number("select count(*) from qmv_lsxsd where gl_djh=?", { djh }), 1);
    EXPECT_EQ(number("select count(*) from qmv_goodslist where gl_djh=? and g_sn='CPU1'", { djh }), 1);
    EXPECT_EQ(stock("CPU1"), 4);

    // Recall and delete are refused alike once it is submitted.
    SavedSheets::Recalled r;
    EXPECT_FALSE(theirs.recall(djh, r));
    EXPECT_EQ(liPrompt.last(), "已审核的单据不能取单！");
    EXPECT_FALSE(theirs.remove(djh));
    EXPECT_EQ(liPrompt.last(), "已审核的单据不能删除，\r\n\r\n可以在销售退货查询中取消审核！");
}

TEST_F(QtSheetTest, SavedSheetListAndDelete)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    assemble(s(), sheet);
    const QString djh = submit(sheet, 5108, 0, true).djh;
    SavedSheets list(s(), prompt);
    const QDate d = QDate::currentDate();
    SqlQuery q = list.listQuery(d, d, "普通");
    EXPECT_EQ(row(q.sql, q.params).section('/', 1, 1), djh);
    q = list.listQuery(d, d, "nobody");
    EXPECT_TRUE(db().rows(q.sql, q.params).empty());
    q = SavedSheets::linesQuery(djh);
    EXPECT_EQ(db().rows(q.sql, q.params).size(), 3);

    prompt.no();
    EXPECT_FALSE(list.remove(djh));
    EXPECT_EQ(prompt.last(), "您确定要删除该模板信息吗！");
    prompt.yes();
    EXPECT_TRUE(list.remove(djh));
    EXPECT_EQ(number("select count(*) from qmv_pzzc"), 0);
    EXPECT_EQ(number("select count(*) from qmv_pzzcnr"), 0);
}

// 删除 of the customer panel: only postings stop it; the customer row alone
// goes, the opening registration and the rows that do not stop it stay.
TEST_F(QtSheetTest, CustomerPanelDeletesUnlessPostingsNameTheCustomer)
{
    struct Case {
        const char* sql; // a row naming customer ?
        bool deleted;
    } cases[] = {
        { "insert into qmv_pzzc (gl_djh,kh_sn,pz_flag) values ('XS9',?,0)", true }, // saved sheet
        { "insert into qmv_wxd (gl_djh,kh_sn) values ('WX1',?)", true }, // repair order
        { "insert into qmv_xsd (gl_djh,kh_sn) values ('XD1',?)", true }, // sales order
        { "update qmv_khxx set kh_name=kh_name where kh_sn=?", true }, // nothing but the opening amount
        { "insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS1',?)", false },
        { "insert into qmv_posxsd (gl_djh,kh_sn) values ('XS2',?)", false },
        { "insert into qmv_xsthd (gl_djh,kh_sn) values ('XT1',?)", false },
        { "insert into qmv_xshhd (gl_djh,kh_sn) values ('HH1',?)", false },
        { "insert into qmv_ckd (gl_djh,kh_sn) values ('CK1',?)", false },
        { "insert into qmv_ysyfk_dj (gl_djh,k_type,k_ghskh,k_djtxt) values ('SK1','kh',?,'收款')", false },
        { "insert into qmv_ysyfk (gl_djh,k_type,k_ghskh,k_djtxt) values ('YS1','kh',?,'应收款')", false },
    };
    QtSheet sheet(s(), prompt);
    int n = 0;
    for (const Case& c : cases) {
        PartnerInput in;
        in.name = QStringLiteral("客户%1").arg(++n);
        in.amount = 100;
        in.typeCode = text("select kt_sn from qmv_khtype order by id limit 1");
        ScriptedPrompt quiet;
        const QString code = PartnerEditor(s(), quiet, customerKind()).add(in);
        ASSERT_FALSE(code.isEmpty());
        db().exec(c.sql, { code });
        prompt.clear();
        prompt.answers = { ScriptedPrompt::Answer::Yes };
        EXPECT_EQ(sheet.deleteCustomer(code), c.deleted) << c.sql;
        EXPECT_EQ(
            prompt.texts(), QStringList { c.deleted ? "您确定要删除当前客户吗！" : "该客户已发生过业务，不能删除！" })
            << c.sql;
        EXPECT_EQ(number("select count(*) from qmv_khxx where kh_sn=?", { code }), c.deleted ? 0 : 1) << c.sql;
        EXPECT_EQ(number("select count(*) from qmv_ysyfk_dj where k_ghskh=? and k_djtxt='期初应收款'", { code }), 1)
            << c.sql;
    }
    // The built-in customer, and No to the question.
    prompt.clear();
    EXPECT_FALSE(sheet.deleteCustomer(Customer));
    PartnerInput in;
    in.name = QStringLiteral("留下");
    in.typeCode = text("select kt_sn from qmv_khtype order by id limit 1");
    ScriptedPrompt quiet;
    const QString kept = PartnerEditor(s(), quiet, customerKind()).add(in);
    prompt.answers = { ScriptedPrompt::Answer::No };
    EXPECT_FALSE(sheet.deleteCustomer(kept));
    EXPECT_EQ(prompt.texts(), QStringList({ "该客户为系统内置客户，不能删除！", "您确定要删除当前客户吗！" }));
    EXPECT_EQ(number("select count(*) from qmv_khxx where kh_sn in (?,?)", { Customer, kept }), 2);
}

} // namespace
} // namespace kavtest
