#include "accounts_fixture.h"

#include "accounts/account_docs.h"
#include "accounts/party_statement.h"
#include "posting/approval/approve_payments.h"
#include "posting/ledger/running_balances.h"

#include <cmath>
#include <map>
#include <random>

namespace kavtest {

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

class PartyStatementTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100002','乙',0,'-1')");
        // 普通客户: 100 before March, then +50, an opening amount of 80 and -30 in March.
        row("100001", "YS", "2024-02-10 10:00", 100, 0, 0);
        row("100001", "YS", "2024-03-05 10:00", 50, 0, 0);
        row("100001", "QC", "2024-03-06 10:00", 0, 0, 80);
        row("100001", "SK", "2024-03-20 10:00", 0, 30, 0);
        // 乙: only a row before March.
        row("100002", "YS", "2024-01-10 10:00", 70, 0, 0);
        kav::recalcYsyfkLjje(session(), "100001", "kh", "2000-01-01");
        kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    }

    // A ledger row; its number.
    QString row(const char* party, const char* kind, const char* date, double due, double paid, double opening,
        const char* type = "kh")
    {
        const QString number = QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(++counter_);
        db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,k_djlx,"
                  "k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values (?,?,'',?,?,?,0,0,1,?,?,?,'','','100001',"
                  "'admin',?)",
            { number, date, due, paid, opening, type, kind, kind, party });
        return number;
    }
    // A goods line of the document `number` (its own number when empty).
    void goodsLine(const char* flag, const char* date, double amount, const char* handler, QString number = {},
        const char* party = "100001")
    {
        if (number.isEmpty())
            number = QStringLiteral("%1%2").arg(QString::fromLatin1(flag).toUpper()).arg(++counter_);
        db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_dj,gl_je,gl_zje,u_name,"
                  "ghs_sn,ghs_name,a_name) values (?,?,?,'G1','商品一',?,10,?,?,?,?,'往来单位','admin')",
            { flag, number, date, amount / 10, amount, amount, handler, party });
    }
    QStringList detail(const kav::PartyStatement& p, const kav::PartyStatement::Filter& f)
    {
        const kav::Rows r = rows(p.detailQuery(f));
        QStringList got;
        for (int i = 0; i < r.size(); ++i)
            got << r.text(i, "djlx") + "/" + r.text(i, "gl_zje");
        return got;
    }
    kav::Rows rows(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }
    // March, every handler.
    kav::PartyStatement::Filter march() const
    {
        kav::PartyStatement::Filter f;
        f.from = day("2024-03-01");
        f.to = day("2024-03-31");
        return f;
    }

    kav::PartyStatement st { session(), prompt, kav::receivableStatement() };
    int counter_ = 0;
};

// The summary opens with the balance before the period and adds what is due
// and paid in it; an opening amount booked inside the period enters neither.
TEST_F(PartyStatementTest, TheSummaryLeavesOpeningAmountsOfThePeriodOut)
{
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100003','丙',0,'-1')");
    row("100003", "QC", "2024-03-02 10:00", 0, 0, 50);
    row("100003", "XS", "2024-03-04 10:00", 30, 0, 0);
    kav::recalcYsyfkLjje(session(), "100003", "kh", "2000-01-01");
    const kav::Rows r = rows(st.summaryQuery(march()));
    QStringList got;
    for (int i = 0; i < r.size(); ++i)
        got << QStringList { r.text(i, "k_ghskh"), r.text(i, "qcje"), r.text(i, "yfje"), r.text(i, "sfje"),
            r.text(i, "wfje") }
                   .join('/');
    // party/qcje/yfje/sfje/wfje
    EXPECT_EQ(got, (QStringList { "100001/100/50/30/120", "100003/0/30/0/30" }));

    // "所有客户" adds the party without rows in the period.
    kav::PartyStatement::Filter f = march();
    f.allParties = true;
    const kav::Rows all = rows(st.summaryQuery(f));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.text(1, "kh_name"), "乙");
    EXPECT_EQ(all.text(1, "wfje"), "70");
    // A handler chosen: "所有客户" adds nothing.
    f.handler = "100001";
    EXPECT_EQ(rows(st.summaryQuery(f)).size(), 2);
}

TEST_F(PartyStatementTest, TheDocumentViewOpensEachPartyWithItsBalance)
{
    const kav::Rows r = rows(st.documentQuery(march()));
    QStringList got;
    for (int i = 0; i < r.size(); ++i)
        got << r.text(i, "k_ghskh") + "/" + r.text(i, "k_djtxt") + "/" + r.text(i, "k_rq") + "/" + r.text(i, "k_ljje");
    EXPECT_EQ(got,
        (QStringList { "100001/期初应收/2024-03-01/100", "100001/YS/2024-03-05 10:00/150",
            "100001/QC/2024-03-06 10:00/230", "100001/SK/2024-03-20 10:00/200", "100002/期初应收/2024-03-01/70" }));

    // With a handler chosen there are no opening rows.
    kav::PartyStatement::Filter f = march();
    f.handler = "100001";
    EXPECT_EQ(rows(st.documentQuery(f)).size(), 3);
    // Hide-zero leaves out a party whose balance at the end is 0.
    row("100002", "SK", "2024-03-10 10:00", 0, 70, 0);
    kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    f = march();
    f.hideZero = true;
    EXPECT_EQ(rows(st.documentQuery(f)).size(), 4);
}

// With hide-zero the opening row of a party stays when a row of its latest day
// holds a balance, even if that day's last row is 0; its period rows follow
// the last row and go.
TEST_F(PartyStatementTest, HideZeroKeepsTheOpeningOfAPartyOwingOnItsLastDay)
{
    row("100002", "YS", "2024-03-05 10:00", 80, 0, 0);
    row("100002", "SK", "2024-03-05 10:00", 0, 150, 0);
    kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    kav::PartyStatement::Filter f = march();
    f.hideZero = true;
    f.partyText = "乙";
    f.party = "100002";
    const kav::Rows r = rows(st.documentQuery(f));
    QStringList got;
    for (int i = 0; i < r.size(); ++i)
        got << r.text(i, "k_djtxt") + "/" + r.text(i, "k_ljje");
    EXPECT_EQ(got, (QStringList { "期初应收/70" }));
}

// Hide-zero leaves out exactly the parties whose balance at the end is 0;
// any other balance, however small, keeps the party listed.
TEST_F(PartyStatementTest, HideZeroLeavesOutOnlyABalanceOfZero)
{
    row("100002", "SK", "2024-03-10 10:00", 0, 70, 0);
    kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    const struct {
        const char* balance; // as the ledger holds it
        bool listed;
    } cases[] = { { "0", false }, { "0.00000001", true }, { "-0.00000001", true }, { "0.000000001", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        db().exec(QStringLiteral("update qmv_ysyfk set k_ljje=%1 where k_ghskh='100002' and k_rq='2024-03-10 10:00'")
                      .arg(QLatin1String(c.balance)));
        kav::PartyStatement::Filter f = march();
        f.hideZero = true;
        const kav::Rows docs = rows(st.documentQuery(f));
        bool listed = false;
        for (int i = 0; i < docs.size(); ++i)
            listed = listed || docs.text(i, "k_ghskh") == "100002";
        EXPECT_EQ(listed, c.listed);
    }
}

// Under the warehouse binding every view joins the operator's parties: those
// of all warehouses or of a warehouse whose operator list holds him, once
// each, and none for an operator listed in no warehouse.
TEST_F(PartyStatementTest, UnderTheWarehouseBindingEveryViewShowsTheOperatorsPartiesOnce)
{
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('200001','北仓','100007,'),"
              "('200002','南仓','100007,'),('200003','西仓','')");
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100003','西',0,'200003')");
    row("100002", "YS", "2024-03-08 10:00", 5, 0, 0);
    row("100003", "YS", "2024-03-09 10:00", 9, 0, 0);
    kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    kav::recalcYsyfkLjje(session(), "100003", "kh", "2000-01-01");
    session().settings.values.insert(QStringLiteral("cs_shtc"), QStringLiteral("1"));
    auto parties = [&](const kav::SqlQuery& q) {
        const kav::Rows r = rows(q);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "k_ghskh");
        return out;
    };
    kav::PartyStatement::Filter all = march();
    all.allParties = true;
    const struct {
        const char* operatorSn;
        QStringList document, summary, detail;
    } cases[] = {
        { "100007", { "100001", "100001", "100001", "100001", "100002", "100002" }, { "100001", "100002" },
            { "100001", "100001", "100001", "100001", "100002", "100002", "100002" } },
        { "100009", {}, {}, {} },
    };
    for (const auto& c : cases) {
        session().login
            = { QString::fromLatin1(c.operatorSn), QStringLiteral("小刘"), QStringLiteral("100002"), {}, {} };
        EXPECT_EQ(parties(st.documentQuery(march())), c.document) << c.operatorSn;
        EXPECT_EQ(parties(st.summaryQuery(all)), c.summary) << c.operatorSn;
        EXPECT_EQ(parties(st.detailQuery(march())), c.detail) << c.operatorSn;
    }
}

// The empty handler code (an operator bound to warehouses without staff has
// no one to choose) is no one's: no opening rows, no ledger rows, no goods
// lines, and "所有客户" adds nothing; the goods detail keeps only the balances
// that frame a party that moved. "-1" is every handler.
TEST_F(PartyStatementTest, TheEmptyHandlerShowsNoOnesRows)
{
    row("100001", "YF", "2024-02-10 10:00", 40, 0, 0, "ghs");
    goodsLine("cj", "2024-03-03 10:00", 200, "默认员工", row("100001", "CJ", "2024-03-03 10:00", 200, 0, 0, "ghs"));
    row("100001", "FK", "2024-03-15 10:00", 0, 100, 0, "ghs");
    kav::recalcYsyfkLjje(session(), "100001", "ghs", "2000-01-01");
    goodsLine("xs", "2024-03-05 10:00", 50, "默认员工");
    kav::PartyStatement pay(session(), prompt, kav::payableStatement());
    const struct {
        const kav::PartyStatement* st;
        int everyDocument, everySummary;
        QStringList everyDetail, noOnesDetail;
    } cases[] = {
        { &st, 5, 2, { "上期应收/100", "应收款/50", "商品销售/50", "收款/-30", "期末应收/200" },
            { "上期应收/100", "期末应收/200" } },
        { &pay, 3, 1, { "上期应付/40", "采购进货/200", "付款/-100", "期末应付/140" },
            { "上期应付/40", "期末应付/140" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.st->kind().caption.toStdString());
        kav::PartyStatement::Filter f = march();
        f.allParties = true;
        EXPECT_EQ(f.handler, "-1");
        EXPECT_EQ(rows(c.st->documentQuery(f)).size(), c.everyDocument);
        EXPECT_EQ(rows(c.st->summaryQuery(f)).size(), c.everySummary);
        EXPECT_EQ(detail(*c.st, f), c.everyDetail);
        f.handler.clear();
        f.handlerName.clear();
        EXPECT_EQ(rows(c.st->documentQuery(f)).size(), 0);
        EXPECT_EQ(rows(c.st->summaryQuery(f)).size(), 0);
        EXPECT_EQ(detail(*c.st, f), c.noOnesDetail);
    }
}

TEST_F(PartyStatementTest, TheGoodsDetailFramesThePeriodOfPartiesThatMoved)
{
    const kav::Rows r = rows(st.detailQuery(march()));
    QStringList got;
    for (int i = 0; i < r.size(); ++i)
        got << r.text(i, "djlx") + "/" + r.text(i, "gl_zje");
    // Registrations, settlements and goods lines only: the opening amount
    // booked in the period is not a row of the detail.
    EXPECT_EQ(got, (QStringList { "上期应收/100", "应收款/50", "收款/-30", "期末应收/200" }));
}

// The detail lists the parties with goods lines, registrations or
// settlements in the period; rows of other kinds (opening amounts, repair
// orders) neither list a party nor show.
TEST_F(PartyStatementTest, TheGoodsDetailListsPartiesThatTradedOrSettled)
{
    const struct {
        const char* kind;
        double due, paid, opening;
        QStringList rows;
    } cases[] = {
        { "QC", 0, 0, 500, {} },
        { "WX", 70, 70, 0, {} },
        { "YS", 40, 0, 0, { "上期应收/70", "应收款/40", "期末应收/110" } },
        { "SK", 0, 20, 0, { "上期应收/70", "收款/-20", "期末应收/50" } },
    };
    for (const auto& c : cases) {
        db().exec("delete from qmv_ysyfk where k_ghskh='100002' and k_rq>='2024-03-01'");
        row("100002", c.kind, "2024-03-10 10:00", c.due, c.paid, c.opening);
        kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
        kav::PartyStatement::Filter f = march();
        f.partyText = "乙";
        f.party = "100002";
        EXPECT_EQ(detail(st, f), c.rows) << c.kind;
    }
}

// A bill paid in part at once shows its goods lines only: settlements are
// the receipt rows.
TEST_F(PartyStatementTest, TheGoodsDetailShowsABillsGoodsLinesNotWhatWasPaidOnIt)
{
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100003','丙',0,'-1')");
    // A bill of 32 of which 20 paid at once, one of 16 on account, and a
    // later receipt of 10: 18 owed.
    const QString first = row("100003", "XS", "2024-03-02 10:00", 32, 20, 0);
    goodsLine("xs", "2024-03-02 10:00", 12, "默认员工", first, "100003");
    goodsLine("xs", "2024-03-02 10:00", 20, "默认员工", first, "100003");
    const QString second = row("100003", "XS", "2024-03-04 10:00", 16, 0, 0);
    goodsLine("xs", "2024-03-04 10:00", 16, "默认员工", second, "100003");
    row("100003", "SK", "2024-03-08 10:00", 0, 10, 0);
    kav::recalcYsyfkLjje(session(), "100003", "kh", "2000-01-01");
    kav::PartyStatement::Filter f = march();
    f.partyText = "丙";
    f.party = "100003";
    EXPECT_EQ(detail(st, f), (QStringList { "商品销售/12", "商品销售/20", "商品销售/16", "收款/-10", "期末应收/18" }));
}

// A receipt with a rounding-off, posted as the approval posts it: the
// written-off amount shows once, as its registration, so the earlier balance
// and the rows of the period add up to the closing balance; the balance rows
// carry no movement.
TEST_F(PartyStatementTest, TheGoodsDetailShowsARoundingOffOnce)
{
    // 乙 owes 70 before March, buys for 540 on account and pays 167 with 3
    // written off: 440 owed.
    goodsLine("xs", "2024-03-02 10:00", 540, "默认员工", row("100002", "XS", "2024-03-02 10:00", 540, 0, 0), "100002");
    kav::recalcYsyfkLjje(session(), "100002", "kh", "2000-01-01");
    db().exec("insert into qmv_ysyfk_dj (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_mlje,k_flag,k_type,"
              "k_djlx,k_djtxt,gl_djh2,k_note,k_check,k_checker,k_chkrq,u_sn,a_name,k_ghskh) values ('SK24031010001',"
              "'2024-03-10 10:00','现金',0,167,0,0,0,3,-1,'kh','SK','收款','','',0,'','','100001','admin','100002')");
    ASSERT_EQ(kav::checkYsksk(session(), prompt, "SK24031010001"), kav::ApproveResult::Posted);
    kav::PartyStatement::Filter f = march();
    f.partyText = "乙";
    f.party = "100002";
    EXPECT_EQ(detail(st, f), (QStringList { "上期应收/70", "商品销售/540", "收款/-167", "应收款/-3", "期末应收/440" }));
    const kav::Rows r = rows(st.detailQuery(f));
    double movements = 0;
    for (int i = 0; i < r.size(); ++i) {
        const bool balance = r.text(i, "dsort") != "2";
        EXPECT_EQ(r.text(i, "fsje").isEmpty(), balance) << i;
        movements += r.number(i, "fsje");
    }
    EXPECT_EQ(movements, 370);
}

TEST_F(PartyStatementTest, ThePayablesShowTheGoodsLinesOfReceiptsAndReturns)
{
    row("100001", "YF", "2024-02-10 10:00", 40, 0, 0, "ghs");
    goodsLine("cj", "2024-03-03 10:00", 200, "默认员工", row("100001", "CJ", "2024-03-03 10:00", 200, 0, 0, "ghs"));
    goodsLine("ct", "2024-03-05 10:00", -50, "王五", row("100001", "CT", "2024-03-05 10:00", -50, 0, 0, "ghs"));
    row("100001", "YF", "2024-03-10 10:00", 30, 0, 0, "ghs");
    row("100001", "FK", "2024-03-15 10:00", 0, 100, 0, "ghs");
    kav::recalcYsyfkLjje(session(), "100001", "ghs", "2000-01-01");
    kav::PartyStatement pay(session(), prompt, kav::payableStatement());

    EXPECT_EQ(detail(pay, march()),
        (QStringList { "上期应付/40", "采购进货/200", "采购退货/-50", "应付款/30", "付款/-100", "期末应付/120" }));
    // A handler chosen: goods lines by the handler's name, ledger rows by code.
    kav::PartyStatement::Filter f = march();
    f.handler = "100001";
    f.handlerName = "默认员工";
    EXPECT_EQ(
        detail(pay, f), (QStringList { "上期应付/40", "采购进货/200", "应付款/30", "付款/-100", "期末应付/120" }));

    const kav::Rows sum = rows(pay.summaryQuery(march()));
    ASSERT_EQ(sum.size(), 1);
    EXPECT_EQ(sum.text(0, "ghs_name"), "普通供货商");
    EXPECT_EQ(QStringList({ sum.text(0, "qcje"), sum.text(0, "yfje"), sum.text(0, "sfje"), sum.text(0, "wfje") }),
        (QStringList { "40", "180", "100", "120" }));
    // The goods detail of the receivables knows nothing of it.
    EXPECT_EQ(detail(st, march()), (QStringList { "上期应收/100", "应收款/50", "收款/-30", "期末应收/200" }));
}

TEST_F(PartyStatementTest, RecomputeReplaysEveryPartyFromTheStart)
{
    db().exec("update qmv_ysyfk set k_ljje=0");
    db().exec("update qmv_khxx set kh_lwje=0");
    prompt.no();
    EXPECT_FALSE(st.recompute({}, {}, day("2000-01-01")));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "0");
    EXPECT_TRUE(st.recompute({}, {}, day("2000-01-01")));
    EXPECT_EQ(prompt.texts(),
        (QStringList { "重新计算可能会修改期末应收金额，\r\n\r\n并且不可恢复。现在是否重新计算？",
            "重新计算可能会修改期末应收金额，\r\n\r\n并且不可恢复。现在是否重新计算？", "重新计算完成！" }));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "200");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100002'"), "70");
}

TEST_F(PartyStatementTest, RecomputeWithATypedNameReplaysThePickedPartyAlone)
{
    db().exec("update qmv_ysyfk set k_ljje=999 where k_ghskh='100002'");
    db().exec("update qmv_khxx set kh_lwje=999 where kh_sn='100002'");
    db().exec("update qmv_ysyfk set k_ljje=0 where k_ghskh='100001'");
    prompt.yes();
    // A name typed without the picker: no party was taken, nobody is replayed.
    EXPECT_TRUE(st.recompute("乙", {}, day("2000-01-01")));
    EXPECT_EQ(value("select k_ljje from qmv_ysyfk where k_ghskh='100002'"), "999");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100002'"), "999");
    EXPECT_EQ(value("select max(k_ljje) from qmv_ysyfk where k_ghskh='100001'"), "0");
    // The party taken from the picker is replayed, and only it.
    prompt.yes();
    EXPECT_TRUE(st.recompute("普通客户", "100001", day("2000-01-01")));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "200");
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100002'"), "999");
}

TEST_F(PartyStatementTest, SettlingIsOfferedOnlyForOwingSalesDocuments)
{
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,u_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values "
              "('XS24030110001','100001','100001',100,40,0,0),('XS24030110002','100001','100001',100,40,0,60)");
    EXPECT_FALSE(st.maySettle(false, "XS24030110001", 40, 100));
    EXPECT_FALSE(st.maySettle(true, "YS24030110001", 40, 100));
    EXPECT_FALSE(st.maySettle(true, "XS24030110002", 40, 100));
    EXPECT_TRUE(st.maySettle(true, "XS24030110001", 40, 100));
    // Collected in full, though the binary difference is a little above 0.
    db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,u_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values "
              "('XS24030110003','100001','100001',471.386,436.02,0,35.366)");
    EXPECT_FALSE(st.maySettle(true, "XS24030110003", 436.02, 471.386));
    EXPECT_EQ(prompt.texts(),
        (QStringList { "收款只能在“单据表”进行！", "只能对销售单或退货单进行收款！", "该单据不欠款，不需要收款！",
            "该单据不欠款，不需要收款！" }));
}

// Generated ledgers and periods, with and without a handler, hide-zero and
// "所有客户": every summary row holds the balance of the party's last row
// before the start, the period's sums due and paid, and the balance they
// leave, worked out here on whole units of 1e-8; opening amounts and
// discounts booked inside the period enter nothing.
TEST_F(PartyStatementTest, GeneratedSummariesOpenWithTheEarlierBalanceAndAddWhatIsDueAndPaid)
{
    using Units = long long;
    struct Row {
        int id = 0;
        QString party, date, handler;
        Units due = 0, paid = 0, balance = 0;
    };
    std::mt19937_64 rng { 20241216 };
    auto next = [&](int n) { return int(rng() % std::uint64_t(n)); };
    // An amount of 2 to 4 decimals, zero now and then.
    auto amount = [&]() -> Units {
        if (next(4) == 0)
            return 0;
        return Units(next(500000)) * Units(std::pow(10, 6 - next(3)));
    };
    auto money = [](Units u) { return double(u) / 1e8; };
    const QStringList parties { "100001", "100002", "100003", "100004" };
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100003','丙',0,'-1'),"
              "('100004','丁',0,'-1')");
    const QDate first = day("2024-01-01");
    int cases = 0, withOpening = 0, withInsideOpening = 0, restRows = 0, hidden = 0;
    for (int ledger = 0; ledger < 40; ++ledger) {
        db().exec("delete from qmv_ysyfk");
        std::vector<Row> ledgerRows;
        const int n = 5 + next(30);
        for (int i = 0; i < n; ++i) {
            Row r;
            r.party = parties[next(parties.size() - 1)]; // 100004 never has a row
            r.date = first.addDays(next(120)).toString(QStringLiteral("yyyy-MM-dd"))
                + QStringLiteral(" %1:00").arg(8 + next(3) * 4, 2, 10, QLatin1Char('0'));
            r.handler = next(2) == 0 ? QStringLiteral("100001") : QStringLiteral("100002");
            const char* kinds[] = { "YS", "SK", "QC", "XS" };
            const char* kind = kinds[next(4)];
            r.due = amount();
            r.paid = amount();
            const Units opening = next(3) == 0 ? amount() : 0, discount = next(4) == 0 ? amount() : 0;
            r.balance = amount() - amount();
            db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_fkfs,k_yfje,k_sfje,k_qcje,k_yhje,k_ljje,k_flag,k_type,"
                      "k_djlx,k_djtxt,gl_djh2,k_note,u_sn,a_name,k_ghskh) values (?,?,'',?,?,?,?,?,1,'kh',?,?,'','',"
                      "?,'admin',?)",
                { QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i), r.date, money(r.due), money(r.paid),
                    money(opening), money(discount), money(r.balance), QLatin1String(kind), QLatin1String(kind),
                    r.handler, r.party });
            r.id = value("select max(id) from qmv_ysyfk").toInt();
            ledgerRows.push_back(r);
            withInsideOpening += opening != 0 ? 1 : 0;
        }
        for (int query = 0; query < 50; ++query) {
            kav::PartyStatement::Filter f;
            f.from = first.addDays(next(120));
            f.to = f.from.addDays(next(60));
            f.hideZero = next(3) == 0;
            f.allParties = next(2) == 0;
            const int h = next(3);
            f.handler = h == 0 ? QStringLiteral("-1") : h == 1 ? QStringLiteral("100001") : QStringLiteral("100002");
            const bool everyHandler = h == 0;
            const QString from = f.from.toString(QStringLiteral("yyyy-MM-dd"));
            const QString to = f.to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:00");
            // party -> qcje/yfje/sfje/wfje
            std::map<QString, std::vector<Units>> expect;
            for (const QString& party : parties) {
                bool moved = false;
                Units due = 0, paid = 0;
                const Row* last = nullptr; // the party's last row before the start
                QString lastDate; // with a handler: that handler's latest date before the start
                bool inPeriod = false;
                for (const Row& r : ledgerRows) {
                    if (r.party != party)
                        continue;
                    if (r.date >= from && r.date <= to) {
                        inPeriod = true;
                        if (everyHandler || r.handler == f.handler) {
                            moved = true;
                            due += r.due;
                            paid += r.paid;
                        }
                    }
                    if (r.date < from && (everyHandler || r.handler == f.handler) && r.date > lastDate)
                        lastDate = r.date;
                }
                for (const Row& r : ledgerRows) {
                    if (r.party == party && r.date == lastDate && (!last || r.id > last->id))
                        last = &r;
                }
                const Units opening = last ? last->balance : 0;
                if (moved) {
                    expect[party] = { opening, due, paid, opening + due - paid };
                    withOpening += last ? 1 : 0;
                } else if (f.allParties && everyHandler && !inPeriod) {
                    // The party's last row before the start, whoever wrote it.
                    const Row* before = nullptr;
                    for (const Row& r : ledgerRows) {
                        if (r.party == party && r.date < from
                            && (!before || r.date > before->date || (r.date == before->date && r.id > before->id)))
                            before = &r;
                    }
                    if (before) {
                        expect[party] = { before->balance, 0, 0, before->balance };
                        ++restRows;
                    }
                }
                if (f.hideZero && expect.count(party) && expect[party][3] == 0) {
                    expect.erase(party);
                    ++hidden;
                }
            }
            const kav::Rows got = rows(st.summaryQuery(f));
            std::map<QString, std::vector<Units>> shown;
            for (int i = 0; i < got.size(); ++i) {
                std::vector<Units>& v = shown[got.text(i, "k_ghskh")];
                for (const char* c : { "qcje", "yfje", "sfje", "wfje" })
                    v.push_back(std::llround(got.number(i, QLatin1String(c)) * 1e8));
            }
            EXPECT_EQ(shown, expect) << "ledger " << ledger << " query " << query << " " << from.toStdString() << ".."
                                     << to.toStdString() << " handler " << f.handler.toStdString() << " hideZero "
                                     << f.hideZero << " all " << f.allParties;
            ++cases;
        }
    }
    EXPECT_EQ(cases, 2000);
    // The generator reaches every kind of row.
    EXPECT_GT(withOpening, 100);
    EXPECT_GT(withInsideOpening, 100);
    EXPECT_GT(restRows, 50);
    EXPECT_GT(hidden, 10);
}

// Each view joins its parts by a union: a row two parts both give (a party
// the warehouse binding lists twice, two equal goods lines) is shown once.
TEST_F(PartyStatementTest, EachViewJoinsItsPartsByAUnion)
{
    kav::PartyStatement::Filter f = march();
    f.allParties = true;
    for (const kav::SqlQuery& q : { st.documentQuery(f), st.summaryQuery(f), st.detailQuery(f) }) {
        EXPECT_TRUE(q.sql.contains(QStringLiteral(" union "))) << q.sql.toStdString();
        EXPECT_FALSE(q.sql.contains(QStringLiteral(" union all "))) << q.sql.toStdString();
        EXPECT_NO_THROW(rows(q));
    }
}

} // namespace kavtest
