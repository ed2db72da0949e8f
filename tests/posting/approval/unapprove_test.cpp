// Un-approval: round trips of every kind and the rules of the shared frame.
#include "approval_fixture.h"

#include "posting/approval/approve_payments.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/kinds/posting_kind.h"
#include "posting/ledger/stock_ledger.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_service.h"

#include <functional>

using namespace kav;

namespace kavtest {
namespace {

const QString kSerials = QStringLiteral("S1,S2,S3,S4,S5");

class UnapproveTest : public ApprovalTest {
public:
    // Stock of A, B, S (serial numbers) and P in W1, and S1 sold.
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-02-01 09:00");
        stockIn("B", 20, 3, "2025-02-01 09:00");
        stockIn("S", 5, 20, "2025-02-01 09:00", W1, kSerials);
        stockIn("P", 10, 6, "2025-02-01 09:00");
        // W2 has a stock card of its own for what transfers bring there.
        stockIn("A", 1, 5, "2025-02-01 09:00", W2);
        stockIn("S", 1, 20, "2025-02-01 09:00", W2, "S9");
        ScriptedPrompt quiet;
        if (checkSpxs(s(), quiet, sale("XS", "2025-02-02 09:00", { { "S", 30, 1, 1, -1, 20, "S1" } }, 30))
            != ApproveResult::Posted)
            throw std::runtime_error("sale not posted");
    }

    ApproveResult approveStock(const QString& djh)
    {
        return approveStockDocument(s(), prompt, stockDocKindOf(djh)->code, djh);
    }
};

struct RoundTrip {
    const char* name;
    std::function<QString(UnapproveTest&)> make; // a pending document
    QStringList leftovers; // columns the Parts leave changed
};

// Documents dated before the stock receipts' later rows are back-dated, so
// the round trips also replay later ledger rows.
const std::vector<RoundTrip>& roundTrips()
{
    static const std::vector<RoundTrip> trips {
        { "CJ",
            [](UnapproveTest& t) {
                return t.purchase("CJ", "2025-02-01 08:00",
                    { { "A", 60, 2, 12 }, { "B", 4, 5, 1, 0 }, { "S", 20, 2, 1, -1, 0, "N1,N2" },
                        { "00000000", 0, 0 } },
                    100, "1", { { "j_yf", 5 }, { "j_bzf", 2 }, { "j_yffs", "我方付运费" } });
            },
            { "qmv_goods.g_scjj", "qmv_goods.ghs_sn", "qmv_user.u_cgpl", "qmv_jhd.j_yhje", "qmv_jhsp.id2",
                "qmv_jhsp.jh_qxsl" } },
        // Settled by the amount paid: the freight and packing rows go as well.
        { "CJ paid",
            [](UnapproveTest& t) {
                return t.purchase("CJ", "2025-02-01 08:10", { { "A", 60, 1, 12 }, { "B", 4, 5, 1, 0 } }, 70, "0",
                    { { "j_yf", 6 }, { "j_bzf", 3 }, { "j_yffs", "我方付运费" } });
            },
            { "qmv_goods.g_scjj", "qmv_goods.ghs_sn", "qmv_user.u_cgpl", "qmv_jhd.j_yhje", "qmv_jhsp.id2",
                "qmv_jhsp.jh_qxsl" } },
        { "CT",
            [](UnapproveTest& t) {
                return t.purchase("CT", "2025-02-03 08:00",
                    { { "A", 5, 4 }, { "S", 20, 1, 1, -1, 0, "S2" }, { "00000000", 0, 1 } }, 20, "0");
            },
            { "qmv_user.u_cgpl", "qmv_thsp.idck" } },
        { "XS",
            [](UnapproveTest& t) {
                return t.sale("XS", "2025-02-01 08:30",
                    { { "A", 120, 1, 12, -1, 60 }, { "B", 5, 3, 1, 0, 3 }, { "S", 30, 1, 1, -1, 20, "S3" },
                        { "00000000", -1, 1 } },
                    50, "1", { { "ls_yf", 4 }, { "ls_yffs", "我方付运费" } });
            },
            { "qmv_user.u_xspl", "qmv_lsxsd.ls_yhje", "qmv_lsxsd.ls_lr", "qmv_lsxssp.id2", "qmv_lsxssp.ls_qxsl" } },
        { "XT",
            [](UnapproveTest& t) {
                return t.sale("XT", "2025-02-03 08:00",
                    { { "S", 30, 1, 1, -1, 20, "S1" }, { "A", 6, 2, 1, -1, 5 }, { "00000000", -1, 1 } }, 10, "1");
            },
            { "qmv_user.u_xspl", "qmv_goods.g_xspl", "qmv_xsthd.th_lr" } },
        { "DB",
            [](UnapproveTest& t) {
                return t.stockDoc("DB", "2025-02-01 08:30", {},
                    { { { "g_sn", "S" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 20 }, { "db_zje", 40 },
                          { "g_xlh", "S4,S5" } },
                        { { "g_sn", "A" }, { "db_sl", 1 }, { "db_zsl", 12 }, { "db_dj", 60 }, { "db_zje", 60 } } });
            },
            // The serial rows of the sending warehouse are written anew.
            { "qmv_tkc.id", "qmv_tkc.t_jhrq" } },
        { "BS",
            [](UnapproveTest& t) {
                return t.stockDoc("BS", "2025-02-03 08:00", {},
                    { { { "g_sn", "S" }, { "bs_sl", 1 }, { "bs_dj", 20 }, { "bs_zje", 20 }, { "bs_note", "" },
                          { "g_xlh", "S2" } },
                        { { "g_sn", "A" }, { "bs_sl", 3 }, { "bs_dj", 5 }, { "bs_zje", 15 }, { "bs_note", "" } } });
            },
            {} },
        { "BY",
            [](UnapproveTest& t) {
                return t.stockDoc("BY", "2025-02-03 08:00", {},
                    { { { "g_sn", "A" }, { "by_sl", 3 }, { "by_dj", 5 }, { "by_zje", 15 }, { "by_note", "" } } });
            },
            { "qmv_bysp.idck" } },
        { "PD",
            [](UnapproveTest& t) {
                return t.stockDoc("PD", "2025-02-03 08:00", {},
                    { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 },
                          { "pd_zje", -25 } },
                        { { "g_sn", "S" }, { "pd_sl", 4 }, { "kc_sl", 4 }, { "kc_zsl", 4 }, { "pd_dj", 20 },
                            { "pd_zje", 0 } },
                        { { "g_sn", "P" }, { "pd_sl", 12 }, { "kc_sl", 10 }, { "kc_zsl", 10 }, { "pd_dj", 6 },
                            { "pd_zje", 12 }, { "g_xlh2", "" } } });
            },
            // The lines keep the book they were approved against (quantities,
            // serial numbers in stock, the difference's value), the header
            // its totals.
            { "qmv_kcpdsp.id2", "qmv_kcpdsp.kc_sl", "qmv_kcpdsp.kc_zsl", "qmv_kcpdsp.pd_zje", "qmv_kcpdsp.g_xlh2",
                "qmv_kcpd.pd_sl", "qmv_kcpd.kc_sl" } },
        { "LY",
            [](UnapproveTest& t) {
                return t.stockDoc("LY", "2025-02-01 08:30", { { "de_sn", "100001" }, { "ly_zje", 35 } },
                    { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 12 }, { "g_zhxs", 12 }, { "ly_dj", 60 },
                          { "ly_zje", 60 } },
                        { { "g_sn", "S" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 20 },
                            { "ly_zje", 20 }, { "g_xlh", "S5" } } });
            },
            { "qmv_bmlysp.id2", "qmv_bmlysp.ly_hhsl", "qmv_bmlysp.ly_qxsl" } },
        { "LT",
            [](UnapproveTest& t) {
                const QString ly = t.stockDoc("LY", "2025-02-02 08:30", { { "de_sn", "100001" }, { "ly_zje", 20 } },
                    { { { "g_sn", "A" }, { "ly_sl", 4 }, { "ly_zsl", 4 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 20 } } });
                if (t.approveStock(ly) != ApproveResult::Posted)
                    throw std::runtime_error("requisition not posted");
                const QString line = t.text("select id from qmv_bmlysp where gl_djh=?", { ly });
                return t.stockDoc("LT", "2025-02-03 08:30", { { "de_sn", "100001" }, { "ly_zje", -10 } },
                    { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 10 }, { "id2", line } } });
            },
            {} },
        { "SC",
            [](UnapproveTest& t) {
                return t.stockDoc("SC", "2025-02-01 08:30", { { "de_sn", "100001" } },
                    { { { "g_sn", "P" }, { "sc_sl", 10 }, { "sc_dj", 9 }, { "sc_zje", 90 }, { "sc_bz", "" },
                        { "g_xlh", "P1,P2" } } });
            },
            { "qmv_scrksp.idck" } },
        { "ST",
            [](UnapproveTest& t) {
                return t.stockDoc("ST", "2025-02-03 08:30", { { "de_sn", "100001" } },
                    { { { "g_sn", "S" }, { "sc_sl", 1 }, { "sc_dj", 20 }, { "sc_zje", 20 }, { "sc_bz", "" },
                          { "g_xlh", "S4" } },
                        { { "g_sn", "P" }, { "sc_sl", 4 }, { "sc_dj", 6 }, { "sc_zje", 24 }, { "sc_bz", "" } } });
            },
            { "qmv_scrksp.idck" } },
    };
    return trips;
}

ApproveResult approveAny(UnapproveTest& t, ScriptedPrompt& p, const QString& djh)
{
    const QString k = djh.left(2);
    if (k == "CJ")
        return checkCgjh(t.s(), p, djh);
    if (k == "CT")
        return checkCgth(t.s(), p, djh);
    if (k == "XS")
        return checkSpxs(t.s(), p, djh);
    if (k == "XT")
        return checkXsth(t.s(), p, djh);
    return t.approveStock(djh);
}

// Approve then un-approve leaves every table as it was, but for the log and
// the leftovers the Parts name (counters, marks on the lines, discount and
// profit fields of the header).
TEST_F(UnapproveTest, RoundTripOfEveryKind)
{
    for (const RoundTrip& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        const QString djh = trip.make(*this);
        const Snapshot before = snapshot(trip.leftovers);
        const int logs = text("select count(*) from qmv_log").toInt();
        ASSERT_EQ(approveAny(*this, prompt, djh), ApproveResult::Posted);
        ASSERT_NE(difference(before, snapshot(trip.leftovers)), "");
        ASSERT_EQ(unCheckByNumber(s(), prompt, djh), UnapproveResult::Done);
        EXPECT_EQ(difference(before, snapshot(trip.leftovers)), "");
        EXPECT_EQ(text("select count(*) from qmv_log").toInt(), logs + 2);
    }
}

// A receipt posted with its rounding-off and taken back leaves nothing.
TEST_F(UnapproveTest, RoundTripOfReceiptAndPayment)
{
    for (const char* kind : { "SK", "FK" }) {
        SCOPED_TRACE(kind);
        const QString n = payment(kind, "2025-02-01 08:00", 90, 2.5);
        const Snapshot before = snapshot();
        ASSERT_EQ(
            QString(kind) == "SK" ? checkYsksk(s(), prompt, n) : checkYfkfk(s(), prompt, n), ApproveResult::Posted);
        Transaction tx(db());
        removePaymentPosting(s(), n);
        db().exec("update qmv_ysyfk_dj set k_check=0,k_checker='',k_chkrq='' where gl_djh=?", { n });
        tx.commit();
        EXPECT_EQ(difference(before, snapshot()), "");
    }
}

// Un-approving a sales bill takes with it the receipt collected for it on
// another account, with its rounding-off rows, and replays both accounts.
TEST_F(UnapproveTest, SalesBillTakesItsCollectedReceipt)
{
    db().exec("update qmv_xjyh set xj_rq='2025-01-01',xj_je=1000,xj_ljje=1000 where xj_kmmc='工行帐号'");
    const Snapshot before = snapshot({ "qmv_user.u_xspl", "qmv_lsxsd", "qmv_lsxssp" });
    const QString n = sale("XS", "2025-02-03 09:00", { { "A", 10, 10, 1, -1, 5 } }, 0);
    ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
    const QString k = payment("SK", "2025-02-04 09:00", 97, 3, n);
    db().exec("update qmv_ysyfk_dj set k_fkfs='工行帐号' where gl_djh=?", { k });
    ASSERT_EQ(checkYsksk(s(), prompt, k), ApproveResult::Posted);
    EXPECT_EQ(num("select xj_ljje from qmv_xjyh where gl_djh=?", { k }), 1097);

    ASSERT_EQ(unCheckSpxs(s(), prompt, n), UnapproveResult::Done);
    EXPECT_EQ(difference(before, snapshot({ "qmv_user.u_xspl", "qmv_lsxsd", "qmv_lsxssp" })), "");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where g_sn='00000000' and gl_flag='xs'"), "0");
    EXPECT_EQ(text("select count(*) from qmv_ysyfk_dj"), "0");
    EXPECT_EQ(text("select ls_status from qmv_lsxsd where gl_djh=?", { n }), "0");
}

// The member's share and the POS record of a sale go back only for a bill
// flagged 1 as a POS sale, and of a return for any flag other than 0.
TEST_F(UnapproveTest, PosRecordsGoBackByTheirFlag)
{
    struct Case {
        const char* kind;
        int flag;
        bool reversed;
    };
    const Case cases[]
        = { { "XS", 1, true }, { "XS", 2, false }, { "XT", 1, true }, { "XT", -1, true }, { "XT", 0, false } };
    for (const Case& c : cases) {
        const QString flagCol = QString::fromUtf8(c.kind) == "XS" ? "ls_dhbz" : "th_qk";
        const QString n = sale(c.kind, "2025-02-03 09:00", { { "A", 10, 1, 1, -1, 5 } }, 10, "1",
            { { flagCol, c.flag }, { "hy_sn", "H1" } });
        ASSERT_EQ(approveAny(*this, prompt, n), ApproveResult::Posted) << c.kind << c.flag;
        db().exec("delete from qmv_hyxx");
        db().exec("delete from qmv_posxsd");
        db().exec("insert into qmv_hyxx (hy_sn,hy_zjf,hy_jf,hy_zje,hy_cs,hy_zhje,hl_sn,hy_ye) values "
                  "('H1',100,100,1000,5,50,'100001',0)");
        db().exec("insert into qmv_posxsd (gl_djh,hy_sn,pos_czk,pos_yfje,pos_xsrq,pos_jfye,pos_bcjf) values "
                  "(?,'H1',0,10,'2025-02-03 09:00',0,1)",
            { n });
        ASSERT_EQ(n.left(2) == "XS" ? unCheckSpxs(s(), prompt, n) : unCheckXsth(s(), prompt, n), UnapproveResult::Done)
            << c.kind << c.flag;
        EXPECT_EQ(text("select count(*) from qmv_posxsd where gl_djh=?", { n }), c.reversed ? "0" : "1")
            << c.kind << c.flag;
        EXPECT_EQ(text("select hy_zjf from qmv_hyxx where hy_sn='H1'"), c.reversed ? "99" : "100") << c.kind << c.flag;
    }
}

// Documents without an entry form: their approval is written here by hand as
// it would have been, and the un-approval takes it back.
TEST_F(UnapproveTest, KindsWithoutForms)
{
    // Each ledger row: goods, warehouse, flag, quantity, price; the stock moved
    // by `stock` per unit of the quantity, the goods total by `total`.
    struct Move {
        const char* goods;
        const char* flag;
        double qty, price;
        const char* sub = "";
    };
    struct Case {
        const char* kind;
        const char* header;
        const char* p;
        double stock, total, sold;
        const char* dateCol;
        std::vector<Move> moves;
        QStringList leftovers;
        bool settlement; // a loan settlement, deleted rather than returned to pending
    } cases[] = {
        { "CF", "qmv_cfd", "cf_", 1, 1, 0, "cf_cfrq", { { "A", "cf", -2, 5 }, { "B", "cf", 4, 2.5 } },
            { "qmv_goods.g_pjjj" }, false },
        { "KB", "qmv_kbd", "kb_", 1, 1, 0, "kb_kbrq", { { "P", "kb", 2, 7 } }, { "qmv_goods.g_pjjj" }, false },
        { "JH", "qmv_khjh", "jh_", -1, -1, 0, "jh_rq", { { "A", "jh", 3, 5 } }, {}, false },
        { "HH", "qmv_khjh", "jh_", 1, 1, 0, "jh_rq", { { "A", "hh", 2, 5, "hh" }, { "B", "hh", 1, 3, "xs" } },
            { "qmv_khjh", "qmv_khjhsp" }, true },
        { "XH", "qmv_xshhd", "ls_", -1, -1, 1, "ls_xsrq", { { "A", "xs", 2, 5 }, { "B", "xt", -1, 3 } }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString n = QString(c.kind) + "2502031000" + QString::number(1 + int(&c - cases));
        const QString p = c.p;
        const QString date = "2025-02-01 08:30"; // back-dated before the stock's later rows
        Fields header { { "gl_djh", n }, { p + "status", 0 }, { p + "checker", "" }, { p + "chkrq", "" },
            { "ck_sn", W1 }, { c.dateCol, date } };
        if (p == "jh_" || p == "ls_")
            header.push_back({ "kh_sn", "100001" });
        insert(c.header, header);
        qint64 loanLine = 0;
        if (c.settlement) {
            insert("qmv_khjhsp",
                { { "gl_djh", "JH25010110001" }, { "g_sn", "A" }, { "jh_sl", 5 }, { "jh_hhsl", 0 }, { "jh_xssl", 0 } });
            loanLine = db().insertId();
        }
        const Snapshot before = snapshot(c.leftovers);
        // The approval, by hand.
        db().exec(QStringLiteral("update %1 set %2status=1,%2checker='admin' where gl_djh=?").arg(c.header, p), { n });
        for (const Move& m : c.moves) {
            db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                      "gl_fdmc,id2,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,?,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0)",
                { m.flag, n, date, m.goods, W1, m.qty, m.price, m.qty * m.price, m.qty * m.price, m.qty * m.price,
                    m.sub, loanLine });
            const qint64 id = db().insertId();
            db().exec("update qmv_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+?,kc_xssl=kc_xssl+? where g_sn=? and ck_sn=?",
                { c.stock * m.qty, c.stock * m.qty, c.sold * m.qty, m.goods, W1 });
            db().exec(
                "update qmv_goods set g_kc=g_kc+?,g_xspl=g_xspl+? where g_sn=?", { c.total * m.qty, c.sold, m.goods });
            if (QString(m.sub) == "hh" || QString(m.sub) == "xs")
                db().exec(QStringLiteral("update qmv_khjhsp set %1=%1+? where id=?")
                              .arg(QString(m.sub) == "hh" ? "jh_hhsl" : "jh_xssl"),
                    { m.qty, loanLine });
            recalcGoodsList(s(), id);
        }
        if (QString(c.kind) == "XH") {
            insert("qmv_lsxsd", { { "gl_djh", n }, { "ls_status", 1 } });
            insert("qmv_ysyfk",
                { { "gl_djh", n }, { "k_ghskh", "100001" }, { "k_type", "kh" }, { "k_rq", date }, { "k_yfje", 7 },
                    { "k_sfje", 0 }, { "k_qcje", 0 } });
            insert("qmv_xjyh",
                { { "gl_djh", n }, { "xj_rq", date }, { "xj_je", 0 }, { "xj_chk", "1" }, { "xj_kmmc", "现金" } });
        }
        ASSERT_EQ(unCheckByNumber(s(), prompt, n), UnapproveResult::Done);
        EXPECT_EQ(difference(before, snapshot(c.leftovers)), "");
        if (c.settlement) { // a loan settlement is deleted, its loan line's quantities fall back
            EXPECT_EQ(text("select count(*) from qmv_khjh where gl_djh=?", { n }), "0");
            EXPECT_EQ(fields("select jh_hhsl,jh_xssl from qmv_khjhsp where id=?", { loanLine }), "0|0");
        } else {
            EXPECT_EQ(text(QStringLiteral("select %1status from %2 where gl_djh=?").arg(p, c.header), { n }), "0");
        }
    }
}

// The approver rule: another operator may un-approve only when his role is
// the administrator role or the approver's role holds the right.
TEST_F(UnapproveTest, ApproverRule)
{
    const QString all(60, '1');
    insert(
        "qmv_role", { { "r_sn", "200001" }, { "r_name", "clerk" }, { "cggl", all }, { "xsgl", all }, { "kcgl", all } });
    insert(
        "qmv_role", { { "r_sn", "200002" }, { "r_name", "boss" }, { "cggl", "11" }, { "xsgl", all }, { "kcgl", all } });
    insert("qmv_admin", { { "a_sn", "200001" }, { "a_name", "clerk" }, { "r_sn", "200001" } });
    insert("qmv_admin", { { "a_sn", "200002" }, { "a_name", "boss" }, { "r_sn", "200002" } });
    s().login = { "200002", "boss", "200002", {}, {} };
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 2 } }, 10);
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);

    // The approver himself lacks the right.
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Refused);
    EXPECT_EQ(prompt.last(), "您没有取消审核采购进货单的权限！");
    s().login = { "200001", "clerk", "200001", {}, {} };
    const Snapshot before = snapshot();
    const QString logs = text("select count(*) from qmv_log");
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Refused);
    EXPECT_EQ(prompt.last(), "单据：" + n + "，的审核人：boss\r\n\r\n不允许其他人取消审核！");
    EXPECT_EQ(difference(before, snapshot()), "");
    EXPECT_EQ(text("select count(*) from qmv_log"), logs);

    db().exec("update qmv_role set cggl=? where r_sn='200002'", { all });
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Done);
}

// Every refusal and No writes nothing, the log row included; batch asks no
// confirmation but still asks the stock question.
// An un-approval takes back the rows posted under the document's number and
// no others: a cash entry or an expense of another document whose note
// happens to name the number stays, for a trading and a stock document.
TEST_F(UnapproveTest, AnotherDocumentsRowsNamingTheNumberStay)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 60 } }, 300, "1",
        { { "j_yf", 5 }, { "j_yffs", "我方付运费" } });
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    const QString bs = stockDoc("BS", "2025-03-01 10:00", {},
        { { { "g_sn", "A" }, { "bs_sl", 2 }, { "bs_dj", 5 }, { "bs_zje", 10 }, { "bs_note", "" } } });
    ASSERT_EQ(approveStock(bs), ApproveResult::Posted);
    ASSERT_NE(text("select count(*) from qmv_yyfy where gl_djh=?", { bs }), "0");
    insert("qmv_xjyh",
        { { "gl_djh", "XJ1" }, { "xj_rq", "2025-03-02 09:00" }, { "xj_je", -7 }, { "xj_kmmc", "现金" },
            { "xj_chk", "1" }, { "xj_note", "补付" + n + "的运费" }, { "xj_ljje", 0 } });
    insert("qmv_yyfy", { { "gl_djh", "FY1" }, { "fy_je", -7 }, { "fy_note", "采购单" + n + "的运费补差" } });
    insert("qmv_yyfy", { { "gl_djh", "FY2" }, { "fy_je", -3 }, { "fy_note", "报损单" + bs + "的搬运费" } });

    prompt.yes();
    EXPECT_EQ(unCheckSpbs(s(), prompt, bs), UnapproveResult::Done);
    prompt.yes();
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Done);
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_yyfy where gl_djh=? or gl_djh=?", { n, bs }), "0");
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh='XJ1'"), "1");
    EXPECT_EQ(text("select count(*) from qmv_yyfy where gl_djh in ('FY1','FY2')"), "2");
}

TEST_F(UnapproveTest, RefusalsAndNoWriteNothing)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 60 } }, 300);
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    ASSERT_EQ(checkSpxs(s(), prompt, sale("XS", "2025-03-02 09:00", { { "A", 9, 100, 1, -1, 5 } }, 900)),
        ApproveResult::Posted);
    const Snapshot before = snapshot();
    const QString logs = text("select count(*) from qmv_log");
    const QString confirm = "您的操作将取消当前选中的已审核单据：" + n + "，确认吗？";
    const QString shortage = "该单据中至少一种商品库存不足，\r\n\r\n“A”：出库将会出现负库存，是否继续？";

    prompt.no();
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Declined);
    EXPECT_EQ(prompt.last(), confirm);
    prompt.yes().no();
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Declined);
    EXPECT_EQ(prompt.last(), shortage);
    setting("cs_kc", "False");
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Refused);
    EXPECT_EQ(prompt.last(), "该单据中至少一种商品库存不足，\r\n\r\n“A”：不能出库！");
    insert("qmv_rksp", { { "gl_djh", n }, { "g_sn", "A" } });
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::Refused);
    EXPECT_EQ(prompt.last(),
        "该单据" + n
            + "已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！");
    db().exec("delete from qmv_rksp");
    EXPECT_EQ(difference(before, snapshot()), "");
    EXPECT_EQ(text("select count(*) from qmv_log"), logs);

    setting("cs_kc", "True");
    prompt.clear();
    EXPECT_EQ(unCheckCgjh(s(), prompt, n, { true, false }), UnapproveResult::Done);
    EXPECT_EQ(prompt.texts(), QStringList { shortage });
    EXPECT_EQ(lastLog(), "取消审核采购进货单" + n);
    EXPECT_EQ(stock("A"), -50);
    // Taken back a second time: the document, pending now, keeps its header
    // and lines, nothing is logged or asked, and the operator is told why.
    prompt.clear();
    const QString logsAfter = text("select count(*) from qmv_log");
    EXPECT_EQ(unCheckCgjh(s(), prompt, n), UnapproveResult::NotApproved);
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh=?", { n }), "1");
    EXPECT_EQ(text("select count(*) from qmv_log"), logsAfter);
    EXPECT_EQ(prompt.texts(), QStringList { kav::DocumentService::kNoLongerApproved });
}

// The log row and the removal of a pending header saved under the number wait
// for the last question: a No to the stock question after the confirmation,
// or its refusal, leaves both the log and the pending header as they were;
// answered Yes, the cancellation is logged and the pending header goes.
TEST_F(UnapproveTest, TheLogAndThePendingDuplicateWaitForTheStockQuestion)
{
    const QString n = purchase("CJ", "2025-03-01 09:00", { { "A", 5, 60 } }, 300);
    ASSERT_EQ(checkCgjh(s(), prompt, n), ApproveResult::Posted);
    ASSERT_EQ(checkSpxs(s(), prompt, sale("XS", "2025-03-02 09:00", { { "A", 9, 100, 1, -1, 5 } }, 900)),
        ApproveResult::Posted);
    insert("qmv_jhd",
        { { "gl_djh", n }, { "j_status", 0 }, { "ghs_sn", "100001" }, { "ck_sn", W1 }, { "u_sn", "100001" },
            { "j_jhrq", "2025-03-01 09:00" }, { "a_name", "admin" } });
    const QString asked = "该单据中至少一种商品库存不足，\r\n\r\n“A”：出库将会出现负库存，是否继续？";
    const QString refused = "该单据中至少一种商品库存不足，\r\n\r\n“A”：不能出库！";
    const QString headers = "select count(*) from qmv_jhd where gl_djh=?";
    const struct {
        const char* csKc;
        ScriptedPrompt::Answer answer; // to the stock question
        UnapproveResult result;
        bool refusal; // the stock question is a refusal
        int headersLeft;
        int logged;
    } cases[] = {
        { "True", ScriptedPrompt::Answer::No, UnapproveResult::Declined, false, 2, 0 },
        { "False", ScriptedPrompt::Answer::Yes, UnapproveResult::Refused, true, 2, 0 },
        { "True", ScriptedPrompt::Answer::Yes, UnapproveResult::Done, false, 1, 1 },
    };
    for (const auto& c : cases) {
        setting("cs_kc", c.csKc);
        const int logs = text("select count(*) from qmv_log").toInt();
        prompt.clear();
        prompt.answers = { ScriptedPrompt::Answer::Yes, c.answer };
        EXPECT_EQ(unCheckCgjh(s(), prompt, n), c.result) << c.csKc;
        EXPECT_EQ(prompt.last(), c.refusal ? refused : asked) << c.csKc;
        EXPECT_EQ(text(headers, { n }).toInt(), c.headersLeft) << c.csKc;
        EXPECT_EQ(text("select count(*) from qmv_log").toInt(), logs + c.logged) << c.csKc;
    }
    EXPECT_EQ(lastLog(), "取消审核采购进货单" + n);
    EXPECT_EQ(text("select j_status from qmv_jhd where gl_djh=?", { n }), "0");
}

// A date change: the posting goes, the header stays approved (a purchase
// return even without the right), and posting it again restores it.
TEST_F(UnapproveTest, KeepApprovedAndRepost)
{
    const QString n = purchase("CT", "2025-03-01 09:00", { { "A", 5, 4 } }, 20);
    ASSERT_EQ(checkCgth(s(), prompt, n), ApproveResult::Posted);
    db().exec("update qmv_role set cggl='' where r_sn='100001'");
    const QStringList leftovers { "qmv_goodslist.id", "qmv_xjyh.id", "qmv_ysyfk.id", "qmv_fpdjb.id",
        "qmv_user.u_cgpl" };
    const Snapshot approved = snapshot(leftovers);
    ASSERT_EQ(unCheckCgth(s(), prompt, n, { false, true }), UnapproveResult::Done);
    EXPECT_EQ(text("select th_status||th_checker from qmv_thd where gl_djh=?", { n }), "1admin");
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "0");
    EXPECT_EQ(stock("A"), 50);
    // Nothing is left to take back; a plain approval finds it approved.
    EXPECT_EQ(unCheckCgth(s(), prompt, n, { false, true }), UnapproveResult::NotApproved);
    EXPECT_EQ(checkCgth(s(), prompt, n), ApproveResult::AlreadyApproved);
    ASSERT_EQ(checkCgth(s(), prompt, n, { true }), ApproveResult::Posted);
    EXPECT_EQ(difference(approved, snapshot(leftovers)), "");
    EXPECT_EQ(checkCgth(s(), prompt, n, { true }), ApproveResult::NotFound);
}

// A date change of a sales bill keeps the money collected for it: only the
// bill's own posting goes and comes again.
TEST_F(UnapproveTest, DateChangeKeepsCollectedReceipts)
{
    const QString n = sale("XS", "2025-02-03 09:00", { { "A", 10, 10, 1, -1, 5 } }, 0);
    ASSERT_EQ(checkSpxs(s(), prompt, n), ApproveResult::Posted);
    const QString k = payment("SK", "2025-02-04 09:00", 60, 0, n);
    ASSERT_EQ(checkYsksk(s(), prompt, k), ApproveResult::Posted);
    const QStringList leftovers { "qmv_goodslist.id", "qmv_xjyh.id", "qmv_ysyfk.id", "qmv_fpdjb.id",
        "qmv_user.u_xspl" };
    const Snapshot approved = snapshot(leftovers);
    EXPECT_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), 40);

    ASSERT_EQ(unCheckSpxs(s(), prompt, n, { false, true }), UnapproveResult::Done);
    EXPECT_EQ(text("select k_check from qmv_ysyfk_dj where gl_djh=?", { k }), "True");
    EXPECT_EQ(num("select kh_lwje from qmv_khxx where kh_sn='100001'"), -60);
    ASSERT_EQ(checkSpxs(s(), prompt, n, { true }), ApproveResult::Posted);
    EXPECT_EQ(difference(approved, snapshot(leftovers)), "");
}

// A stocktake cannot be taken back once a counted goods has a later ledger
// row in its warehouse, even a back-dated one; other goods and warehouses do
// not block.
TEST_F(UnapproveTest, StocktakeLaterBusiness)
{
    const QString pd = stockDoc("PD", "2025-03-05 09:00", {},
        { { { "g_sn", "A" }, { "pd_sl", 48 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 }, { "pd_zje", -10 } },
            { { "g_sn", "B" }, { "pd_sl", 20 }, { "kc_sl", 20 }, { "kc_zsl", 20 }, { "pd_dj", 3 }, { "pd_zje", 0 } } });
    ASSERT_EQ(approveStock(pd), ApproveResult::Posted);
    stockIn("P", 1, 6, "2025-03-06 09:00");
    stockIn("A", 1, 5, "2025-03-06 09:00", W2);
    const QString back = sale("XS", "2025-03-01 09:00", { { "B", 5, 1, 1, -1, 3 } }, 5); // dated before the stocktake
    ASSERT_EQ(checkSpxs(s(), prompt, back), ApproveResult::Posted);
    const Snapshot before = snapshot();
    EXPECT_EQ(unCheckKcpd(s(), prompt, pd), UnapproveResult::Refused);
    EXPECT_EQ(prompt.last(),
        "在【2025-03-05 09:00】日期之后盘点商品已发生业务，\r\n\r\n单号为：【" + back + "】，\r\n\r\n该盘点单 " + pd
            + " 不能撤销！");
    EXPECT_EQ(difference(before, snapshot()), "");
    ASSERT_EQ(unCheckSpxs(s(), prompt, back), UnapproveResult::Done);
    EXPECT_EQ(unCheckKcpd(s(), prompt, pd), UnapproveResult::Done);
    EXPECT_EQ(stock("A"), 50);
}

// A stocktake whose counts all equal the book booked no ledger row; business
// in a counted goods dated on or after it blocks it all the same, earlier
// business does not.
TEST_F(UnapproveTest, StocktakeWithoutRowsIsBlockedByLaterBusiness)
{
    struct Case {
        const char* saleDate;
        UnapproveResult result;
    } cases[] = { { "2025-03-06 09:00", UnapproveResult::Refused }, { "2025-03-05 09:00", UnapproveResult::Refused },
        { "2025-03-04 09:00", UnapproveResult::Done } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saleDate);
        const QString pd = stockDoc("PD", "2025-03-05 09:00", {},
            { { { "g_sn", "B" }, { "pd_sl", 20 }, { "kc_sl", 20 }, { "kc_zsl", 20 }, { "pd_dj", 3 },
                { "pd_zje", 0 } } });
        ASSERT_EQ(approveStock(pd), ApproveResult::Posted);
        ASSERT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { pd }), "0");
        const QString x = sale("XS", c.saleDate, { { "B", 5, 1, 1, -1, 3 } }, 5);
        ASSERT_EQ(checkSpxs(s(), prompt, x), ApproveResult::Posted);
        EXPECT_EQ(unCheckKcpd(s(), prompt, pd), c.result);
        if (c.result == UnapproveResult::Refused) {
            EXPECT_EQ(prompt.last(),
                "在【2025-03-05 09:00】日期之后盘点商品已发生业务，\r\n\r\n单号为：【" + x + "】，\r\n\r\n该盘点单 "
                    + pd + " 不能撤销！");
        }
        ASSERT_EQ(unCheckSpxs(s(), prompt, x), UnapproveResult::Done);
        if (c.result == UnapproveResult::Refused) {
            EXPECT_EQ(unCheckKcpd(s(), prompt, pd), UnapproveResult::Done);
        }
        db().exec("delete from qmv_kcpd");
        db().exec("delete from qmv_kcpdsp");
    }
}

} // namespace
} // namespace kavtest
