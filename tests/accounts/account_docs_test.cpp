/*
 * Drives the four kinds of AccountDocs (receivable, payable, receipt, payment) through saving,
 * approval, its reversal, deletion, listing and printing, and checks the outcome mostly by reading
 * the tables directly. A saved document waits in qmv_ysyfk_dj; approving it with checkDj adds rows
 * to the ledger qmv_ysyfk and moves the party's balance, and for receipts and payments the cash
 * account too. The four objects of the fixture share one session and one prompt, so settings,
 * login and recorded messages are common to them, and an answer is set before the call that asks
 * for it.
 */
#include "accounts_fixture.h"

#include "accounts/account_docs.h"
#include "posting/documents/doc_payment.h"
#include "posting/ledger/running_balances.h"

namespace kavtest {

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// The codes are equal, so a ledger query needs k_type beside the party code to tell a customer's
// rows from a supplier's.
const QString kCustomer = QStringLiteral("100001");
const QString kSupplier = QStringLiteral("100001");
const QString kHandler = QStringLiteral("100001");

} // namespace

class AccountDocsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // Approve-on-save starts switched off, so that documents stay pending until a test
        // approves them.
        session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
        // The opening cash row is dated ahead of the documents the tests place in 2024.
        db().exec("update qmv_xjyh set xj_rq='2024-01-01' where xj_dlx='期初金额'");
        // A fixed time of day makes the stored date predictable: a document of 2024-03-05 gets
        // k_rq "2024-03-05 09:30".
        for (kav::AccountDocs* d : { &ys, &yf, &sk, &fk })
            d->setClock(QTime(9, 30));
    }

    // Saves a new document (its number is left empty) for the party that suits the kind. Returns
    // the number given to it, or an empty string when save refuses.
    QString save(kav::AccountDocs& d, double amount, const char* date, double rounding = 0,
        const QString& account = QStringLiteral("现金"))
    {
        const bool customer = d.kind().party == kav::PartyKind::Customer;
        return d
            .save({ {}, customer ? kCustomer : kSupplier, customer ? "普通客户" : "普通供货商", day(date), kHandler,
                amount, rounding, account, "note" })
            .value_or(QString());
    }
    // Saves and approves. A failed approval is recorded as a test failure, but the number is still
    // returned and the test goes on.
    QString approved(kav::AccountDocs& d, double amount, const char* date, double rounding = 0)
    {
        const QString n = save(d, amount, date, rounding);
        EXPECT_TRUE(d.checkDj(n)) << n.toStdString();
        return n;
    }
    // The columns of the first row as the program reads them, joined by '/'.
    QString joined(const QString& sql, const kav::Params& p = {})
    {
        const kav::Rows r = db().rows(sql, p);
        QStringList cells;
        // Without a row the loop does not run and the result is an empty string; an empty cell
        // still leaves its separator, as in "False//".
        for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
            cells << r.text(0, c);
        return cells.join(QLatin1Char('/'));
    }
    // The customer's running balances in ledger order.
    QStringList chain(const QString& type = QStringLiteral("kh"))
    {
        // Ordering by date before id puts a back-dated row in its place in the chain, although its
        // id is the highest.
        const kav::Rows r
            = db().rows("select k_ljje from qmv_ysyfk where k_type=? and k_ghskh='100001' order by k_rq,id", { type });
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "k_ljje");
        return out;
    }
    // Every row of the party, cash and stock-ledger tables, as text.
    QString snapshot()
    {
        // The pending documents (qmv_ysyfk_dj) and the log are left out on purpose of comparison:
        // a snapshot taken before a document was saved equals one taken after its approval was
        // undone, though the document and its log lines are still there.
        QString out;
        for (const char* t : { "qmv_ysyfk", "qmv_khxx", "qmv_ghsxx", "qmv_xjyh", "qmv_goodslist", "qmv_kcsp" }) {
            const kav::Rows r = db().rows(QStringLiteral("select * from %1 order by id").arg(QLatin1String(t)));
            out += QLatin1String(t) + QStringLiteral(":\n");
            for (int i = 0; i < r.size(); ++i) {
                QStringList cells;
                for (int c = 0; c < r.columnCount(); ++c)
                    cells << r.text(i, c);
                out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        return out;
    }

    kav::AccountDocs ys { session(), prompt, kav::receivableKind() };
    kav::AccountDocs yf { session(), prompt, kav::payableKind() };
    kav::AccountDocs sk { session(), prompt, kav::receiptKind() };
    kav::AccountDocs fk { session(), prompt, kav::paymentKind() };
};

TEST_F(AccountDocsTest, RegistrationSavesPendingWithItsValues)
{
    const QString n = save(ys, -50, "2024-03-05");
    // The number is made of the kind's letters, the date as yyMMdd and a counter: YS, 240305,
    // 10001. The next one of the same day ends in 10002.
    EXPECT_EQ(n, "YS24030510001");
    // This reads the newest log line, so it has to come before the second save.
    EXPECT_EQ(value("select log_note from qmv_log order by id desc limit 1"), "增加应收款，客户：普通客户，金额：-50");
    EXPECT_EQ(save(ys, 20, "2024-03-05"), "YS24030510002");
    const kav::Rows r = db().rows("select * from qmv_ysyfk_dj where gl_djh=?", { n });
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "k_rq"), "2024-03-05 09:30");
    EXPECT_EQ(r.text(0, "k_fkfs"), "应收款");
    EXPECT_EQ(r.text(0, "k_yfje"), "-50");
    EXPECT_EQ(r.text(0, "k_djtxt"), "增加应收款");
    EXPECT_EQ(r.text(0, "k_type"), "kh");
    EXPECT_EQ(r.text(0, "k_flag"), "1");
    EXPECT_EQ(r.text(0, "k_check"), "False");

    // Refusals write nothing.
    EXPECT_FALSE(ys.save({ {}, kCustomer, "普通客户", day("2024-03-05"), kHandler, 0, 0, {}, {} }));
    // This one has an amount but no handler, while its neighbours have a handler but amount 0. The
    // wording for a zero amount depends on the kind.
    EXPECT_FALSE(yf.save({ {}, kSupplier, "普通供货商", day("2024-03-05"), {}, 10, 0, {}, {} }));
    EXPECT_FALSE(fk.save({ {}, kSupplier, "普通供货商", day("2024-03-05"), kHandler, 0, 0, {}, {} }));
    EXPECT_EQ(prompt.texts(), (QStringList { "应收款不能为0！", "经办人不能为空！", "付款不能为0！" }));
    // The two rows are the -50 and the 20 saved above.
    EXPECT_EQ(value("select count(*) from qmv_ysyfk_dj"), "2");
}

TEST_F(AccountDocsTest, ABackDatedReceivableRaisesEveryLaterBalance)
{
    approved(ys, 50, "2024-03-10");
    approved(sk, 20, "2024-03-20");
    approved(ys, 30, "2024-03-25");
    // The receipt lowers the balance: 50, then 50 - 20 = 30, then 30 + 30 = 60.
    EXPECT_EQ(chain(), (QStringList { "50", "30", "60" }));

    const QString early = approved(ys, 100, "2024-03-01");
    // The new row comes first by date, and the three later ones each rise by 100: 50 to 150, 30 to
    // 130, 60 to 160. The customer's own balance equals the last of the chain.
    EXPECT_EQ(chain(), (QStringList { "100", "150", "130", "160" }));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "160");
    EXPECT_EQ(value("select log_note from qmv_log order by id desc limit 1"), "审核应收款，客户：普通客户，金额：100");

    prompt.yes();
    EXPECT_TRUE(ys.unapprove(early));
    EXPECT_EQ(prompt.last(), "您确定要取消审核该应收款信息吗！");
    // Undoing the earliest row takes the 100 out of each later balance again.
    EXPECT_EQ(chain(), (QStringList { "50", "30", "60" }));
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "60");
    // The approver and the approval date are emptied together with the approved mark.
    EXPECT_EQ(joined("select k_check,k_checker,k_chkrq from qmv_ysyfk_dj where gl_djh=?", { early }), "False//");
}

TEST_F(AccountDocsTest, AReceiptWithRoundingOffAndItsReversal)
{
    const QString before = snapshot();
    const QString reg = approved(ys, 300, "2024-03-01");
    const QString n = approved(sk, 100, "2024-03-02", 0.5);
    // Both the money and the rounding-off settle the debt: 300 - 100 - 0.5 = 199.5.
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "199.5");
    // Only the money received reaches the cash account, not the rounding-off.
    EXPECT_EQ(kav::getXjyhLjje(session(), "现金"), 100);
    EXPECT_EQ(joined("select xj_je,xj_dlx from qmv_xjyh where gl_djh=?", { n }), "100/收款单");
    // The rounding-off is booked in the stock ledger on the pseudo goods 00000000, with a total of
    // -0.5 and quantity 0. Its gl_djh2 holds the receipt's number, which is how the reversal test
    // below finds it.
    EXPECT_EQ(
        joined("select gl_zje,gl_sl,gl_flag,g_sn from qmv_goodslist where gl_djh2=?", { n }), "-0.5/0/xs/00000000");
    // The rounding-off also has a ledger row of its own. It shares gl_djh2 with the receipt's row
    // but has a different gl_djh, so the second condition leaves the receipt's row out.
    EXPECT_EQ(joined("select k_yfje,k_djlx from qmv_ysyfk where gl_djh2=? and gl_djh<>?", { n, n }), "-0.5/YS");

    prompt.yes().yes();
    EXPECT_TRUE(sk.unapprove(n));
    EXPECT_TRUE(ys.unapprove(reg));
    // The snapshot covers ids and running balances too, so the reversals must remove the added
    // rows and restore the party's balance exactly.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(value("select count(*) from qmv_goodslist where gl_djh2=?", { n }), "0");
    EXPECT_EQ(value("select log_note from qmv_log where log_note like '取消审核收款%'"),
        "取消审核收款，单据号：" + n + "，客户：普通客户，金额：100");
}

// Un-approving a receipt removes its rounding-off's stock-ledger row without
// replaying the pseudo goods' stock card: the row moved no quantity.
TEST_F(AccountDocsTest, UnapprovingAReceiptLeavesThePseudoGoodsCardAsItIs)
{
    const QString n = approved(sk, 100, "2024-03-02", 0.5);
    // Adds a later row for the same goods and warehouse, with stock figures 7, 1 and 7 that do not
    // follow from its quantity of 0. A replay of the card would show as a change in them. It has
    // no gl_djh2, so the count below does not see it.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_zje,gl_kc,gl_pjjj,gl_kczje) "
              "select gl_flag,'LATER','2024-03-05 10:00',g_sn,ck_sn,0,0,7,1,7 from qmv_goodslist where gl_djh2=?",
        { n });
    prompt.yes();
    EXPECT_TRUE(sk.unapprove(n));
    EXPECT_EQ(value("select count(*) from qmv_goodslist where gl_djh2=?", { n }), "0");
    EXPECT_EQ(joined("select gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where gl_djh='LATER'"), "7/1/7");
}

TEST_F(AccountDocsTest, AReceiptAloneLowersTheBalanceByAmountAndRoundingOff)
{
    approved(sk, 100, "2024-03-02", 0.5);
    // With nothing owed beforehand the balance goes below zero: 0 - 100 - 0.5 = -100.5.
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_sn='100001'"), "-100.5");
    EXPECT_EQ(kav::getXjyhLjje(session(), "现金"), 100);
}

// Approve-on-save posts the document just saved when the list, re-read with
// its filter, shows it; one dated outside the list's period stays pending.
TEST_F(AccountDocsTest, ApproveOnSaveApprovesTheSavedDocumentTheListShows)
{
    // Overrides the "0" that SetUp put there.
    session().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("1"));
    // Stands for the list's filter: April 2024, both days included, any party and any note.
    const kav::AccountDocs::Filter april { day("2024-04-01"), day("2024-04-30"), {}, {}, {} };
    const struct {
        kav::AccountDocs* docs;
        const char* date;
        const char* approved;
    } cases[] = {
        { &ys, "2024-04-02", "True" },
        { &ys, "2020-01-02", "False" },
        { &yf, "2024-04-03", "True" },
        { &yf, "2024-05-01", "False" },
        { &sk, "2024-04-04", "True" },
        { &sk, "2024-03-31", "False" },
        { &fk, "2024-04-05", "True" },
        { &fk, "2020-01-02", "False" },
    };
    // Each kind is tried with one date inside April and one outside; 2024-05-01 and 2024-03-31
    // miss the period by a single day.
    for (const auto& c : cases) {
        const QString n = save(*c.docs, 40, c.date);
        // Saving alone leaves the document pending; afterSave is the step that approves it, given
        // the number and the filter of the list.
        c.docs->afterSave(n, april);
        EXPECT_EQ(value("select k_check from qmv_ysyfk_dj where gl_djh=?", { n }), c.approved) << n.toStdString();
        // The ledger must agree with the mark: one row for an approved document, none for a
        // pending one.
        EXPECT_EQ(value("select count(*) from qmv_ysyfk where gl_djh=?", { n }),
            QString::fromLatin1(c.approved) == "True" ? "1" : "0")
            << n.toStdString();
    }
    EXPECT_EQ(value("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), "0"); // 40 due, 40 paid
    EXPECT_EQ(kav::getXjyhLjje(session(), "现金"), 0); // 40 in, 40 out
}

TEST_F(AccountDocsTest, ApproveAllCountsTheListAndApprovesThePendingOnes)
{
    QStringList numbers;
    // The amounts are 10, 11, 12, 13 and 14.
    for (int i = 0; i < 5; ++i)
        numbers << save(yf, 10 + i, "2024-04-01");
    fk.checkDj(numbers[0]); // another kind: not found there
    // Approves the 11 and the 13 beforehand, which leaves the 10, 12 and 14 for approveAll.
    yf.checkDj(numbers[1]);
    yf.checkDj(numbers[3]);
    prompt.yes();
    EXPECT_TRUE(yf.approveAll(numbers));
    // The first figure counts the numbers handed in, the second only those approved by this call;
    // documents approved earlier are passed over without stopping the run.
    EXPECT_EQ(prompt.last(), "审核完成，共 5 个单据，\r\n\r\n审核成功 3 个单据。");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk where k_djlx='YF'"), "5");
    // Each document is posted once: 10 + 11 + 12 + 13 + 14 = 60.
    EXPECT_EQ(value("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), "60");
}

TEST_F(AccountDocsTest, ApprovedDocumentsAreNeitherChangedNorDeleted)
{
    const QString n = approved(ys, 10, "2024-03-01");
    EXPECT_FALSE(ys.canModify(n));
    // With a number filled in, save changes that document instead of adding one. It checks the
    // approval itself and does not rely on canModify having been asked, which is why the same
    // message appears twice below.
    EXPECT_FALSE(ys.save({ n, kCustomer, "普通客户", day("2024-03-01"), kHandler, 20, 0, {}, {} }));
    EXPECT_FALSE(ys.remove(n));
    EXPECT_EQ(prompt.texts(),
        (QStringList { "该单据已审核，不能修改！", "该单据已审核，不能修改！", "该单据已审核，不能删除！" }));

    // A pending one changes amount, date and operator but keeps its number.
    const QString p = save(ys, 10, "2024-03-01");
    // The change is to be stored under the operator logged in at that moment, not the one who
    // first saved the document.
    session().login.a_name = "clerk";
    // The number returned is the old one, still carrying 240301 although the date moves to 9
    // April. The blanks around the note are trimmed.
    EXPECT_EQ(ys.save({ p, kCustomer, "普通客户", day("2024-04-09"), kHandler, 25, 0, {}, " x " }), p);
    EXPECT_EQ(joined("select k_yfje,k_rq,a_name,k_note from qmv_ysyfk_dj where gl_djh=?", { p }),
        "25/2024-04-09 09:30/clerk/x");
    prompt.yes();
    EXPECT_TRUE(ys.remove(p));
    EXPECT_EQ(prompt.last(), "您确定要删除该应收款信息吗！");
    EXPECT_EQ(value("select count(*) from qmv_ysyfk_dj where gl_djh=?", { p }), "0");
}

TEST_F(AccountDocsTest, WithoutTheDateRightAReceiptIsDatedToday)
{
    // Thirty zeros in wlzk leave the role without the right to choose a date.
    db().exec("update qmv_role set wlzk=? where r_sn='100001'", { QString(30, '0') });
    const QString n = save(sk, 5, "2020-01-02");
    // The given 2020-01-02 is replaced by the current date; only the start of the text is
    // compared, so the time of day does not matter.
    EXPECT_TRUE(value("select k_rq from qmv_ysyfk_dj where gl_djh=?", { n })
                    .startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

// One case of a payment made against a document and then deleted. The table and column say where
// the document keeps its later-paid total; customer selects the party column and whether the
// receipt or the payment kind deletes it.
struct Settled {
    const char* number;
    const char* table;
    const char* column;
    bool customer;
    double hkje; // before the payment
    double amount;
    const char* after; // the later-paid total once the pending payment is deleted
};

class DeletedPaymentTest : public AccountDocsTest, public ::testing::WithParamInterface<Settled> { };

TEST_P(DeletedPaymentTest, GivesTheAmountBackToItsDocument)
{
    const Settled c = GetParam();
    const QString partyCol = c.customer ? "kh_sn" : "ghs_sn";
    // Approved documents: the payment dialog pays approved documents only.
    const QString table = QLatin1String(c.table);
    // The two tables of returns, qmv_thd and qmv_xsthd, share the column name th_status.
    const QString statusCol
        = table == "qmv_jhd" ? "j_status" : table == "qmv_lsxsd" ? "ls_status" : QStringLiteral("th_status");
    db().exec(QStringLiteral("insert into %1 (gl_djh,%2,u_sn,%3,%4) values (?,'100001','100001',?,1)")
                  .arg(table, partyCol, QLatin1String(c.column), statusCol),
        { c.number, c.hkje });
    kav::DocPayment pay(session(), prompt, c.number);
    ASSERT_TRUE(pay.found());
    const kav::DocPayment::Result r = pay.save({ c.amount, kHandler, "现金", {}, {} });
    ASSERT_TRUE(r.saved);
    // The payment counts in the document's total as soon as it is saved, while still pending: 10 +
    // 30 = 40 for the CJ case.
    EXPECT_EQ(value(QStringLiteral("select %1 from %2").arg(QLatin1String(c.column), QLatin1String(c.table))),
        kav::numberText(c.hkje + c.amount));
    prompt.yes();
    // What is deleted is the payment, by its own number; the document it was made against stays.
    EXPECT_TRUE((c.customer ? sk : fk).remove(r.number));
    EXPECT_EQ(value(QStringLiteral("select %1 from %2").arg(QLatin1String(c.column), QLatin1String(c.table))),
        QString::fromLatin1(c.after));
}

// In each row the total ends where it began, whatever the sign of the payment: -5 - 30 = -35 while
// it exists, and -35 + 30 = -5 after the deletion.
const Settled kSettled[] = {
    { "CT24030110001", "qmv_thd", "th_hkje", false, 0, 30, "0" },
    { "CT24030110002", "qmv_thd", "th_hkje", false, 0, -30, "0" },
    { "XT24030110001", "qmv_xsthd", "th_hkje", true, -5, -30, "-5" },
    { "CJ24030110001", "qmv_jhd", "j_hkje", false, 10, 30, "10" },
    { "XS24030110001", "qmv_lsxsd", "ls_hkje", true, 0, 30, "0" },
    // A refund registered against a document and deleted again gives the
    // document back its earlier total; only the document's own wrong side of
    // zero is cut.
    { "XS24030110002", "qmv_lsxsd", "ls_hkje", true, 50, -20, "50" },
    { "CJ24030110002", "qmv_jhd", "j_hkje", false, 50, -20, "50" },
    { "XT24030110002", "qmv_xsthd", "th_hkje", true, -50, 20, "-50" },
    { "CT24030110003", "qmv_thd", "th_hkje", false, -50, 20, "-50" },
};

// Each row runs as a separate test with its own SetUp, so the rows do not build on one another.
INSTANTIATE_TEST_SUITE_P(Documents, DeletedPaymentTest, ::testing::ValuesIn(kSettled));

TEST_F(AccountDocsTest, DeletingNeverTakesTheLaterPaidTotalPastZero)
{
    // An approved receipt: the payment dialog pays approved documents only.
    db().exec("insert into qmv_jhd (gl_djh,ghs_sn,u_sn,j_hkje,j_status) values ('CJ24030110009','100001','100001',0,1)");
    kav::DocPayment pay(session(), prompt, "CJ24030110009");
    const kav::DocPayment::Result r = pay.save({ 30, kHandler, "现金", {}, {} });
    // Lowers the total from 30 to 20 behind the payment's back. Giving back the full 30 would end
    // at -10, and the deletion is expected to stop at 0.
    db().exec("update qmv_jhd set j_hkje=20");
    prompt.yes();
    EXPECT_TRUE(fk.remove(r.number));
    EXPECT_EQ(value("select j_hkje from qmv_jhd"), "0");
}

TEST_F(AccountDocsTest, TheListShowsTheKindInThePeriodForThePickedParty)
{
    save(ys, 10, "2024-03-01");
    save(ys, 20, "2024-03-31");
    save(yf, 30, "2024-03-01");
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100002','乙',0,'-1')");
    // The third receivable in the period, for another customer and with a note to search for.
    ys.save({ {}, "100002", "乙", day("2024-03-02"), kHandler, 40, 0, {}, "特别" });
    auto rows = [&](const kav::AccountDocs::Filter& f) {
        const kav::SqlQuery q = ys.listQuery(f);
        return db().rows(q.sql, q.params).size();
    };
    // Counts the 10, the 20 and the 40; the 30 is a payable and belongs to another kind's list.
    EXPECT_EQ(rows({ day("2024-03-01"), day("2024-03-31"), {}, {}, {} }), 3);
    // Drops the 10 of 1 March but keeps the 20 of 31 March, stored with the time 09:30: the last
    // day counts in full.
    EXPECT_EQ(rows({ day("2024-03-02"), day("2024-03-31"), {}, {}, {} }), 2);
    // A typed name filters by the party last picked.
    EXPECT_EQ(rows({ day("2024-03-01"), day("2024-03-31"), "乙", "100002", {} }), 1);
    // A name without a picked party's code matches nothing, even though a customer of that name
    // exists.
    EXPECT_EQ(rows({ day("2024-03-01"), day("2024-03-31"), "乙", "", {} }), 0);
    // The last field filters by the note, which only the 40 carries.
    EXPECT_EQ(rows({ day("2024-03-01"), day("2024-03-31"), {}, {}, "特别" }), 1);
}

TEST_F(AccountDocsTest, UnderTheWarehouseBindingTheListShowsTheOperatorsEnabledParties)
{
    // Operator 100007 is entered in the first warehouse only; the second has no operators.
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('200001','北仓','100007,'),('200002','南仓','')");
    // One customer belongs to each warehouse. The third, with ck_sn -1, is open to all warehouses
    // but is disabled by kh_forbid.
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,ck_sn) values ('100002','北',0,'200001'),"
              "('100003','南',0,'200002'),('100004','停',1,'-1')");
    // Saved before the binding is switched on, one document per customer and all at the same time
    // of day. The list shows them in reverse order of saving.
    for (const char* party : { "100001", "100002", "100003", "100004" })
        ys.save({ {}, party, "", day("2024-03-02"), kHandler, 10, 0, {}, {} });
    session().settings.values.insert(QStringLiteral("cs_shtc"), QStringLiteral("1"));
    auto parties = [&] {
        const kav::SqlQuery q = ys.listQuery({ day("2024-03-01"), day("2024-03-31"), {}, {}, {} });
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "kh_name");
        return out;
    };
    EXPECT_EQ(parties(), (QStringList { "停", "南", "北", "普通客户" })); // the administrator sees all
    session().login = { QStringLiteral("100007"), QStringLiteral("小刘"), QStringLiteral("100002"), {}, {} };
    // Customer 南 belongs to a warehouse this operator is not in, and 停 is disabled, so both drop
    // out.
    EXPECT_EQ(parties(), (QStringList { "北", "普通客户" }));
    // An operator listed in no warehouse sees no party, those of all warehouses included.
    session().login = { QStringLiteral("100009"), QStringLiteral("小王"), QStringLiteral("100002"), {}, {} };
    EXPECT_TRUE(parties().isEmpty());
}

TEST_F(AccountDocsTest, AFailingPostingLeavesNothingHalfDone)
{
    const QString before = snapshot();
    const QString reg = save(ys, 100, "2024-03-01");
    // The trigger makes the first ledger insert raise an error, so the approval breaks off in the
    // middle of posting.
    db().exec("create temp trigger fail_ledger before insert on qmv_ysyfk begin select raise(abort,'boom'); end");
    EXPECT_ANY_THROW(ys.checkDj(reg));
    // The approved mark must be rolled back along with the posting.
    EXPECT_EQ(value("select k_check from qmv_ysyfk_dj where gl_djh=?", { reg }), "False");
    // The next approval writes to the ledger as well and would fail with the trigger in place.
    db().exec("drop trigger fail_ledger");

    const QString n = approved(sk, 100, "2024-03-02", 0.5);
    const QString approvedState = snapshot();
    // This time the reversal is interrupted, when it removes the receipt's cash row.
    db().exec("create temp trigger fail_cash before delete on qmv_xjyh begin select raise(abort,'boom'); end");
    prompt.yes();
    EXPECT_ANY_THROW(sk.unapprove(n));
    // Whatever the reversal had changed before the error must be back, the rounding-off rows
    // included.
    EXPECT_EQ(snapshot(), approvedState);
    EXPECT_EQ(value("select k_check from qmv_ysyfk_dj where gl_djh=?", { n }), "True");
    db().exec("drop trigger fail_cash");
    // The same reversal goes through once the trigger is gone, so the failed attempt left the
    // receipt in a state that can still be undone.
    EXPECT_TRUE(sk.unapprove(n));
    // The receivable saved first is still pending, and pending documents are not part of the
    // snapshot.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AccountDocsTest, PrintsThePendingBalanceOfARegistration)
{
    approved(ys, 100, "2024-03-01");
    const QString n = save(ys, 50, "2024-03-02");
    const kav::AccountDocs::Print p = ys.documentPrint(n);
    // Stops the test on a wrong count, as the lines below index into the result.
    ASSERT_EQ(p.rows.size(), 1);
    EXPECT_EQ(p.rows.text(0, "kh_name"), "普通客户");
    ASSERT_EQ(p.variables.size(), 2u);
    // The printed balance already includes the pending document: 100 approved + 50 pending = 150.
    EXPECT_EQ(p.variables[0].second, "150");
    // The second variable is the document's own amount of 50 in Chinese capital numerals, not the
    // balance.
    EXPECT_EQ(p.variables[1].second, "伍拾元整");
}

} // namespace kavtest
