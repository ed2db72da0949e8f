#include "interrupting_prompt.h"
#include "sales_return_fixture.h"

#include "posting/approval/unapprove.h"
#include "posting/documents/doc_payment.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"

using kav::TradeDocQuery;
using kav::TradeQueryFilter;
using kav::xsdjcx::ChartContent;

namespace kavtest {
namespace {

// The sales documents query and its daily chart on the sales-return fixture.
class XsdjcxTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        query_ = std::make_unique<TradeDocQuery>(s(), kav::salesQueryKind());
    }

    TradeQueryFilter period(const QString& from, const QString& to, const QString& kind = {}) const
    {
        TradeQueryFilter f;
        f.from = from;
        f.to = to;
        f.kind = kind;
        return f;
    }
    TradeQueryFilter today_(const QString& kind = {}) const { return period(today, today, kind); }
    kav::Rows list(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }
    QStringList numbers(const kav::SqlQuery& q, const char* col = "djh")
    {
        const kav::Rows r = list(q);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, QLatin1String(col));
        return out;
    }
    // Moves a document and its ledger rows to another day.
    void moveTo(const QString& number, const QString& day, const char* time = "10:00")
    {
        const QString when = day + ' ' + QString::fromLatin1(time);
        db().exec("update qmv_lsxsd set ls_xsrq=? where gl_djh=?", { when, number });
        db().exec("update qmv_xsthd set th_xsrq=? where gl_djh=?", { when, number });
        db().exec("update qmv_goodslist set gl_kdrq=? where gl_djh=?", { when, number });
    }
    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

    std::unique_ptr<TradeDocQuery> query_;
};

TEST_F(XsdjcxTest, ThreeDaysOfSalesGiveThreeBarsOfTheDayTotals)
{
    receive("A", 20, 10);
    receive("B", 20, 5);
    const QString d1 = sell({ { "A", 2, 20, 10 } }, 40); // 40, margin 20
    const QString d2a = sell({ { "A", 1, 20, 10 }, { "B", 3, 8, 5 } }, 44); // 44, margin 19
    const QString d2b = sell({ { "B", 1, 8, 5 } }, 8); // 8, margin 3
    const QString d3 = sell({ { "A", 5, 20, 10 } }, 100); // 100, margin 50
    moveTo(d1, day(-2));
    moveTo(d2a, day(-1), "09:15");
    moveTo(d2b, day(-1), "17:40");
    moveTo(d3, day(0));
    // Outside the period.
    moveTo(sell({ { "A", 1, 20, 10 } }, 20), day(-5));

    const kav::Rows rows = list(kav::xsdjcx::dailySales(s(), period(day(-2), day(0))));
    const auto amounts = kav::xsdjcx::chartValues(rows, ChartContent::Amount);
    ASSERT_EQ(amounts.size(), 3u);
    EXPECT_EQ(amounts[0].day, day(-2));
    EXPECT_EQ(amounts[1].day, day(-1));
    EXPECT_EQ(amounts[2].day, day(0));
    EXPECT_DOUBLE_EQ(amounts[0].value, 40);
    EXPECT_DOUBLE_EQ(amounts[1].value, 52);
    EXPECT_DOUBLE_EQ(amounts[2].value, 100);
    const auto qty = kav::xsdjcx::chartValues(rows, ChartContent::Quantity);
    EXPECT_DOUBLE_EQ(qty[1].value, 5);
    const auto profit = kav::xsdjcx::chartValues(rows, ChartContent::Profit);
    EXPECT_DOUBLE_EQ(profit[0].value, 20);
    EXPECT_DOUBLE_EQ(profit[1].value, 22);
    EXPECT_EQ(kav::xsdjcx::chartContentText(ChartContent::Quantity), "销售总数量");

    // One goods item: its bill lines per stored sale time (two bills of one day make two bars).
    const auto b = kav::xsdjcx::chartValues(
        list(kav::xsdjcx::dailySales(s(), period(day(-2), day(0)), "B")), ChartContent::Quantity);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].day, day(-1) + " 09:15");
    EXPECT_DOUBLE_EQ(b[0].value, 3);
    EXPECT_EQ(b[1].day, day(-1) + " 17:40");
    EXPECT_DOUBLE_EQ(b[1].value, 1);
}

// The chart of one goods item reads the lines of every sales bill, pending
// ones too and returns not, and takes the margin against the preset purchase price.
TEST_F(XsdjcxTest, OneGoodsChartReadsEveryBillsLinesAtThePresetPurchasePrice)
{
    receive("A", 20, 10);
    db().exec("update qmv_goods set g_jj=9 where g_sn='A'");
    const QString first = sell({ { "A", 4, 20, 10 } }, 80);
    const QString second = sell({ { "A", 5, 20, 10 } }, 100);
    moveTo(first, day(0), "09:15");
    moveTo(second, day(0), "17:40");
    // The second bill pending again: no ledger rows, its lines stay.
    db().exec("update qmv_lsxsd set ls_status=0 where gl_djh=?", { second });
    db().exec("delete from qmv_goodslist where gl_djh=?", { second });
    // A return of one piece changes nothing here.
    const QString n = addLine(service().newNumber(today), "A", 1, 20);
    ASSERT_EQ(save(input(n, 20)), n);
    ASSERT_EQ(service().approve(prompt.yes(), n), kav::ApproveResult::Posted);

    const kav::Rows rows = list(kav::xsdjcx::dailySales(s(), today_(), "A"));
    ASSERT_EQ(rows.size(), 2);
    auto bar = [&](int i) { return rows.text(i, "xssl") + '/' + rows.text(i, "xsje") + '/' + rows.text(i, "xslr"); };
    EXPECT_EQ(bar(0), "4/80/44");
    EXPECT_EQ(bar(1), "5/100/55");
}

// Unlike the purchase query's, the detail table lists ledger rows without a number.
TEST_F(XsdjcxTest, TheDetailListsRowsWithoutANumber)
{
    receive("A", 20, 10);
    sell({ { "A", 1, 20, 10 } }, 20);
    const int before = numbers(query_->detail(today_()), "gl_djh").size();
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ghs_sn,ghs_name,gl_sl,gl_zje) "
              "select 'xs','',gl_kdrq,g_sn,g_name,ck_sn,ghs_sn,ghs_name,1,20 from qmv_goodslist where gl_flag='xs'");
    EXPECT_EQ(numbers(query_->detail(today_()), "gl_djh").size(), before + 1);
}

TEST_F(XsdjcxTest, AReturnLowersItsDayAndShowsNegativeInTheList)
{
    receive("A", 20, 10);
    const QString sale = sell({ { "A", 4, 20, 10 } }, 80);
    const QString n = addLine(service().newNumber(today), "A", 1, 20);
    ASSERT_EQ(save(input(n, 20)), n);
    ASSERT_EQ(service().approve(prompt.yes(), n), kav::ApproveResult::Posted);

    const auto bars = kav::xsdjcx::chartValues(list(kav::xsdjcx::dailySales(s(), today_())), ChartContent::Amount);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_DOUBLE_EQ(bars[0].value, 60);

    EXPECT_EQ(numbers(query_->documents(today_("xs"))), QStringList { sale });
    const kav::Rows r = list(query_->documents(today_("xt")));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "gl_djh"), n);
    EXPECT_EQ(r.text(0, "gtype"), "顾客退货");
    EXPECT_EQ(r.text(0, "yfje"), "-20");
    EXPECT_EQ(list(query_->summary(today_())).text(0, "sl"), "3");
    EXPECT_EQ(list(query_->lines(sale)).text(0, "sj"), "20");
    const kav::Rows det = list(query_->detail(today_("xs")));
    EXPECT_EQ(det.text(0, "lr"), "40");
    EXPECT_EQ(det.text(0, "lrl"), "50");
}

TEST_F(XsdjcxTest, CollectingTheOpenAmountOfABill)
{
    receive("A", 20, 10);
    const QString sale = sell({ { "A", 5, 20, 10 } }, 30);
    const kav::Rows r = list(query_->documents(today_("qk")));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.text(0, "wfje"), "70");
    EXPECT_EQ(query_->paymentRefusal(sale, 100, 30, 0, 0), "");
    kav::DocPayment pay(s(), prompt, sale);
    // The remark is free text: not cut to 64 characters.
    const QString remark = QString(70, QLatin1Char('r'));
    ASSERT_TRUE(pay.save({ 70, "100001", "现金", today, remark }).saved) << prompt.last().toStdString();
    EXPECT_TRUE(text("select ls_note from qmv_lsxsd where gl_djh=?", { sale }).endsWith(" " + remark));
    EXPECT_TRUE(numbers(query_->documents(today_("qk"))).isEmpty());
    const kav::Rows after = list(query_->documents(today_()));
    EXPECT_EQ(query_->paymentRefusal(sale, after.number(0, "yfje"), after.number(0, "sfje"), after.number(0, "yhje"),
                  after.number(0, "hkje")),
        "该单据不需要收款！");
    // An exchange is neither collected nor returned whole.
    bool skip = false;
    EXPECT_EQ(query_->paymentRefusal("XH26010110001", 10, 0, 0, 0, &skip), "");
    EXPECT_TRUE(skip);
    EXPECT_FALSE(query_->takeForReturn(prompt, QStringLiteral("XH26010110001")));
    EXPECT_EQ(prompt.last(), kav::xsth::notSaleText("XH26010110001"));
}

TEST_F(XsdjcxTest, AWholeBillReturnIsRefusedTheSecondTimeOnEitherPath)
{
    receive("A", 20, 10);
    const QString sale = sell({ { "A", 2, 20, 10 } }, 40);
    db().exec("update qmv_lsxssp set g_xlh='SN1\r\nSN2' where gl_djh=?", { sale });
    ASSERT_TRUE(query_->takeForReturn(prompt, sale));

    // Two drafts copied from the same bill (two operators): the lines carry the serial numbers.
    const QString first = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    EXPECT_EQ(text("select g_xlh from qmv_xsthsp where gl_djh=?", { first }), "SN1\r\nSN2");
    // Copying again into the same draft adds nothing.
    EXPECT_EQ(kav::xsth::copySaleLines(s(), sale, first, today), first);
    EXPECT_EQ(text("select count(*) from qmv_xsthsp where gl_djh=?", { first }), "1");
    s().login.a_name = "clerk";
    const QString second = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    EXPECT_NE(second, first);

    s().login.a_name = "admin";
    ASSERT_EQ(save(input(first, 40, sale)), first);
    EXPECT_FALSE(query_->takeForReturn(prompt, sale));
    EXPECT_EQ(prompt.last(), kav::xsth::kAlreadyReturned);

    // The other operator's draft cannot be saved as a second return of the bill.
    s().login.a_name = "clerk";
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_FALSE(service().save(prompt, input(second, 40, sale)).saved);
    EXPECT_EQ(prompt.last(), kav::xsth::kAlreadyReturned);
    EXPECT_EQ(text("select ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), first);
    EXPECT_EQ(text("select count(*) from qmv_xsthd"), "1");
}

// A whole bill return whose bill another PC took back (or took back and
// deleted) after the query window offered it: 整单退货 is told so, and a
// return already built from the bill is refused at its save (the receipt's
// return shares the code; this drives the sales bill's own tables).
TEST_F(XsdjcxTest, AWholeReturnOfABillTakenBackElsewhereIsRefused)
{
    receive("A", 20, 10);
    for (const bool deleted : { false, true }) {
        SCOPED_TRACE(deleted ? "deleted" : "un-approved");
        const QString sale = sell({ { "A", 2, 20, 10 } }, 40);
        auto other = otherCopy(prog.dir(), s());
        const auto takeBack = [&] {
            kav::ScriptedPrompt quiet;
            kav::UnapproveOptions batch;
            batch.batch = true;
            ASSERT_EQ(kav::unCheckSpxs(*other, quiet, sale, batch), kav::UnapproveResult::Done);
            if (deleted) {
                other->db().exec("delete from qmv_lsxssp where gl_djh=?", { sale });
                other->db().exec("delete from qmv_lsxsd where gl_djh=?", { sale });
            }
        };
        const QString& told = deleted ? kav::DocumentService::kDocGone : kav::DocumentService::kNoLongerApproved;

        ASSERT_TRUE(query_->takeForReturn(prompt, sale));
        const QString n = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
        takeBack();
        prompt.clear();
        EXPECT_FALSE(query_->takeForReturn(prompt, sale));
        EXPECT_EQ(prompt.last(), told);

        const int headers = text("select count(*) from qmv_xsthd").toInt();
        const double onHand = stock("A");
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_FALSE(service().save(prompt, input(n, 40, sale)).saved);
        EXPECT_EQ(prompt.last(), told);
        EXPECT_EQ(text("select count(*) from qmv_xsthd").toInt(), headers);
        EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh=? and ls_th=1", { sale }), "0");
        EXPECT_DOUBLE_EQ(stock("A"), onHand);
        service().discardDraft(n);
    }
}

} // namespace
} // namespace kavtest
