#include "sales_return_fixture.h"

#include "posting/approval/approve_trade.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "posting/ledger/discount_balance.h"
#include "sales/spdd.h"
#include "sales/spxs.h"

#include <QSet>

#include <functional>

using kav::ApproveResult;
using kav::DocumentService;
using kav::UnapproveResult;

namespace kavtest {
namespace {

// The sales bill on the account set of the sales tests: goods A (sale price
// 20, carton 箱 of 12) and B (sale price 8), the default customer, handler
// and warehouse W.
class SalesBillTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        bill = std::make_unique<DocumentService>(s(), kav::salesBillKind());
        setting("cs_shdj", "0");
        setting("cs_spck", "0");
        setting("cs_cs001", "0");
        setting("cs_zdzk", "0");
    }

    // A line written by the sales line editor (mode "new"); returns the number.
    QString line(const QString& djh, const QString& goods, double qty, double price, const QString& unit = {})
    {
        kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, goods, 0, djh, today, W, Customer });
        if (!unit.isEmpty())
            e.unitChanged(unit);
        e.priceChanged(price);
        e.quantityChanged(qty);
        EXPECT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        return e.djh();
    }
    kav::DocHeaderInput header(const QString& djh, double received, int jsfs)
    {
        kav::DocHeaderInput in = input(djh, received);
        in.extra.clear();
        in.extra.insert(kav::spxs_keys::received, received);
        in.extra.insert(kav::spxs_keys::jsfs, jsfs);
        in.extra.insert(kav::spxs_keys::account, QStringLiteral("现金"));
        return in;
    }
    QString saveBill(const kav::DocHeaderInput& in)
    {
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const auto r = bill->save(prompt, in);
        return r.saved ? r.djh : QString();
    }
    ApproveResult approve(const QString& djh)
    {
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        return bill->approve(prompt, djh);
    }
    // What the bills of the test put into the cash journal.
    double cash() { return number("select coalesce(sum(xj_je),0) from qmv_xjyh where gl_djh like 'XS%'"); }
    // Every table but the log, the bill itself, the staging rows and the
    // staff (whose sales count only orders the handler lists), as text.
    QString postings()
    {
        QStringList out;
        const kav::Rows tables = db().rows("select name from sqlite_master where type='table' and name like 'qmv%' and "
                                           "name not in ('qmv_log','qmv_user','qmv_lsxsd','qmv_lsxssp','qmv_tempspxf',"
                                           "'qmv_tempspxf2') order by name");
        for (int k = 0; k < tables.size(); ++k) {
            const QString t = tables.text(k, 0);
            const kav::Rows r = db().rows(QStringLiteral("select * from %1 order by id").arg(t));
            for (int i = 0; i < r.size(); ++i) {
                QStringList cells;
                for (int c = 0; c < r.columnCount(); ++c)
                    cells << r.text(i, c);
                out << t + ':' + cells.join('|');
            }
        }
        return out.join('\n');
    }

    std::unique_ptr<DocumentService> bill;
};

TEST_F(SalesBillTest, SaveWritesThePendingHeader)
{
    receive("A", 10, 10);
    const QString n = line(bill->newNumber(today), "A", 2, 20);
    EXPECT_EQ(
        row("select ls_dj,ls_sl,ls_zsl,ls_zje,ls_cksl,ls_cbj,ls_cbj2,ls_zcb,ls_lsj,g_zhxs,t_zp,ids from qmv_lsxssp "
            "where gl_djh=?",
            { n }),
        "20/2/2/40/2/10/10/20/25/1//");
    kav::DocHeaderInput in = header(n, 15, 1);
    in.extra.insert(kav::spxs_keys::freight, 5);
    ASSERT_EQ(saveBill(in), n);
    EXPECT_TRUE(prompt.said(kav::salesBillKind().askSavePending));
    EXPECT_EQ(row("select ls_yfje,ls_sfje,ls_jsfs,ls_status,ls_yhje,ls_crk,ls_qk,ls_yffs,ls_yf,ls_kmmc from qmv_lsxsd "
                  "where gl_djh=?",
                  { n }),
        "40/15/1/0/0/True/True/我方付运费/5/现金");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核销售单%1，共1种商品").arg(n));
    const kav::SqlQuery q = bill->pendingQuery({});
    EXPECT_EQ(text("select wfje from (" + q.sql + ")", q.params), "25");
}

TEST_F(SalesBillTest, SaveRefusalsInOrder)
{
    const QString n = bill->newNumber(today);
    EXPECT_EQ(saveBill(header(n, 0, 1)), "");
    EXPECT_EQ(prompt.last(), "单据中没有业务发生，不能保存！");
    receive("A", 10, 10);
    line(n, "A", 1, 20);
    const struct {
        void (*blank)(kav::DocHeaderInput&);
        const char* message;
    } cases[] = {
        { [](kav::DocHeaderInput& in) { in.partyName = " "; }, "请选择客户！" },
        { [](kav::DocHeaderInput& in) { in.handler.clear(); }, "请选择经办人！" },
        { [](kav::DocHeaderInput& in) { in.warehouse.clear(); }, "请选择仓库！" },
    };
    for (const auto& c : cases) {
        kav::DocHeaderInput in = header(n, 0, 1);
        c.blank(in);
        EXPECT_EQ(saveBill(in), "");
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(text("select count(*) from qmv_lsxsd"), "0");
}

// Receivable 100, received 90, settled by the amount received.
TEST_F(SalesBillTest, ADiscountLineCarriesTheDifferenceAndBecomesTheDiscount)
{
    receive("A", 10, 10);
    setting("cs_xsjgts", "1");
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    ASSERT_EQ(saveBill(header(n, 90, 0)), n);
    EXPECT_EQ(row("select ls_zje,ls_je from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { n }), "-10/-10");
    EXPECT_EQ(row("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "100/90");
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_EQ(row("select ls_status,ls_yhje from qmv_lsxsd where gl_djh=?", { n }), "1/10");
    EXPECT_DOUBLE_EQ(cash(), 90);
    EXPECT_DOUBLE_EQ(balance(), 0);
    EXPECT_DOUBLE_EQ(stock("A"), 5);
}

TEST_F(SalesBillTest, SpreadingLowersTheLinesToTheAmountReceived)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    setting("cs_xsjgts", "0");
    QString n = line(bill->newNumber(today), "A", 4, 20);
    n = line(n, "B", 2.5, 8);
    ASSERT_EQ(saveBill(header(n, 90, 0)), n);
    EXPECT_EQ(text("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { n }), "0");
    EXPECT_DOUBLE_EQ(number("select sum(ls_zje) from qmv_lsxssp where gl_djh=?", { n }), 90);
    EXPECT_EQ(row("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "90/90");
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_EQ(text("select ls_yhje from qmv_lsxsd where gl_djh=?", { n }), "0");
    EXPECT_DOUBLE_EQ(cash(), 90);
}

TEST_F(SalesBillTest, TheRestOnAccountIsOwedByTheCustomer)
{
    receive("A", 10, 10);
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    ASSERT_EQ(saveBill(header(n, 90, 1)), n);
    EXPECT_EQ(text("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { n }), "0");
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_EQ(text("select ls_yhje from qmv_lsxsd where gl_djh=?", { n }), "0");
    EXPECT_DOUBLE_EQ(balance(), 10);
    EXPECT_DOUBLE_EQ(cash(), 90);
}

TEST_F(SalesBillTest, ReceivedAboveTheReceivableSettlesAtTheReceivable)
{
    receive("A", 10, 10);
    setting("cs_xsjgts", "0");
    const QString n = line(bill->newNumber(today), "A", 1, 20);
    // A received amount above the receivable is not spread: both amounts become the receivable.
    EXPECT_EQ(saveBill(header(n, 30, 0)), n);
    EXPECT_EQ(text("select ls_yfje from qmv_lsxsd where gl_djh=?", { n }), "20");
    EXPECT_EQ(text("select ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "20");
    EXPECT_EQ(text("select ls_zje from qmv_lsxssp where gl_djh=?", { n }), "20");
}

TEST_F(SalesBillTest, LinesThatCannotMeetTheAmountRefuseTheSave)
{
    receive("A", 10, 10);
    setting("cs_xsjgts", "0");
    const QString n = line(bill->newNumber(today), "A", 1, 20);
    EXPECT_EQ(saveBill(header(n, -5, 0)), "");
    EXPECT_EQ(prompt.last(), kav::unbalancedText(-5, 20));
    EXPECT_EQ(text("select count(*) from qmv_lsxsd"), "0");
    EXPECT_EQ(text("select ls_zje from qmv_lsxssp where gl_djh=?", { n }), "20");
}

TEST_F(SalesBillTest, AGiftAddsItsCostAndNothingToTheReceivable)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    db().exec("update qmv_goods set g_iszp=1 where g_sn='B'");
    QString n = line(bill->newNumber(today), "A", 2, 20);
    // The gift picker lists gift goods only and stages through the gift editor.
    kav::GoodsPicker picker(s(), kav::salesGiftKind());
    const kav::PickerTarget t { false, n, today, W, Customer };
    const auto list = picker.listQuery(false, false, t);
    EXPECT_EQ(text("select group_concat(g_sn) from (" + list.query.sql + ")", list.query.params), "B");
    picker.clearStaging();
    kav::LineEditor gift(s(), kav::salesGiftKind(), { kav::LineEditMode::StageAdd, "B", 0, n, today, W, Customer });
    gift.quantityChanged(3);
    ASSERT_TRUE(gift.confirm(prompt));
    n = picker.confirm(t);
    EXPECT_EQ(row("select ls_dj,ls_zje,ls_je,ls_tax,ls_dzl,ls_sl,ls_zsl,ls_cksl,ls_cbj,ls_zcb,t_zp from qmv_lsxssp "
                  "where gl_djh=? and g_sn='B'",
                  { n }),
        "0/0/0/0/1/3/3/3/4/12/(赠品)");
    EXPECT_DOUBLE_EQ(kav::spxs::receivable(s(), n), 40);
    ASSERT_EQ(saveBill(header(n, 40, 0)), n);
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_DOUBLE_EQ(stock("B"), 7);
    // Cost 20 + 12, profit 40 - 32; the gift is named in the ledger.
    EXPECT_EQ(text("select ls_lr from qmv_lsxsd where gl_djh=?", { n }), "8");
    EXPECT_DOUBLE_EQ(number("select sum(gl_zcb) from qmv_goodslist where gl_djh=?", { n }), 32);
    EXPECT_EQ(text("select g_name from qmv_goodslist where gl_djh=? and g_sn='B'", { n }), "商品B(赠品)");
    EXPECT_DOUBLE_EQ(cash(), 40);
}

// With the "deliver later" setting on, a line the sales or the gift picker
// copies starts with its whole quantity going out and leaves the current stock
// on approval; a line typed in the editor starts at 0 and leaves the book stock
// only. Both leave the book stock.
TEST_F(SalesBillTest, APickedLineGoesOutWholeWithDeliverLaterOn)
{
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
              "dw_name,g_sptm,gc_sn,g_gdcbj) values ('C','商品C','C',0,0,0,8,10,0,0,0,0,'个','6900003','',0)");
    receive("A", 10, 10);
    receive("B", 10, 4);
    receive("C", 10, 5);
    setting("cs_spck", "1");
    db().exec("update qmv_goods set g_iszp=1 where g_sn='B'");
    const QString n = line(bill->newNumber(today), "C", 2, 8);
    const kav::PickerTarget t { false, n, today, W, Customer, 1 };
    kav::GoodsPicker sales(s(), kav::salesBillKind());
    sales.clearStaging();
    ASSERT_EQ(sales.addSelection(prompt, { "A", "C" }, 4, t).staged, 2);
    db().exec("delete from qmv_tempspxf2 where g_sn='C'");
    ASSERT_EQ(sales.confirm(t), n);
    kav::GoodsPicker gifts(s(), kav::salesGiftKind());
    gifts.clearStaging();
    ASSERT_EQ(gifts.addAtOnce(prompt, "B", 1, t), 1);
    db().exec("update qmv_tempspxf2 set ts_sl=3,ts_zsl=3 where g_sn='B'");
    ASSERT_EQ(gifts.confirm(t), n);
    ASSERT_EQ(saveBill(header(n, kav::spxs::receivable(s(), n), 0)), n);
    ASSERT_EQ(approve(n), ApproveResult::Posted) << prompt.last().toStdString();
    const struct {
        const char* goods;
        const char* line; // ls_sl/ls_cksl
        double stock, bookStock;
    } cases[] = { { "A", "4/4", 6, 6 }, { "B", "3/3", 7, 7 }, { "C", "2/0", 10, 8 } };
    for (const auto& c : cases) {
        const QString g = QString::fromUtf8(c.goods);
        EXPECT_EQ(row("select ls_sl,ls_cksl from qmv_lsxssp where gl_djh=? and g_sn=?", { n, g }), c.line) << c.goods;
        EXPECT_DOUBLE_EQ(stock(g), c.stock) << c.goods;
        EXPECT_DOUBLE_EQ(number("select kc_zsl from qmv_kcsp where g_sn=? and ck_sn=?", { g, W }), c.bookStock)
            << c.goods;
        EXPECT_DOUBLE_EQ(number("select g_kc from qmv_goods where g_sn=?", { g }), c.stock) << c.goods;
    }
}

// The gift picker takes one goods item at a time through the gift editor and
// asks nothing about goods already staged or on the bill; a double click with
// automatic picking stages the goods at once.
TEST_F(SalesBillTest, TheGiftPickerTakesOneGoodsAtATime)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    db().exec("update qmv_goods set g_iszp=1");
    const QString n = line(bill->newNumber(today), "B", 1, 8);
    kav::GoodsPicker picker(s(), kav::salesGiftKind());
    const kav::PickerTarget t { false, n, today, W, Customer };
    picker.clearStaging();
    prompt.clear();
    auto r = picker.addSelection(prompt, { "A", "B" }, 1, t);
    EXPECT_EQ(r.editGoods, "A");
    EXPECT_EQ(r.staged, 0);
    r = picker.addSelection(prompt, { "B" }, 1, t);
    EXPECT_EQ(r.editGoods, "B");
    EXPECT_EQ(picker.addAtOnce(prompt, "B", 1, t), 1);
    EXPECT_EQ(picker.addAtOnce(prompt, "B", 1, t), 1);
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where g_sn='B' and t_zp='(赠品)' and ts_dj=0"), "2");
}

// A gift picked at once on a bill with a whole discount of 0.9 is staged and
// copied with discount rate 1, as every gift line is.
TEST_F(SalesBillTest, AGiftPickedAtOnceIsNeverDiscounted)
{
    receive("B", 10, 4);
    db().exec("update qmv_goods set g_iszp=1");
    kav::GoodsPicker picker(s(), kav::salesGiftKind());
    const kav::PickerTarget t { false, bill->newNumber(today), today, W, Customer, 0.9 };
    picker.clearStaging();
    ASSERT_EQ(picker.addAtOnce(prompt, "B", 1, t), 1);
    EXPECT_EQ(row("select ts_dzl,ts_dj,ts_zje,ts_sl,ts_cbj,ts_zcb from qmv_tempspxf2 where g_sn='B'"), "1/0/0/1/4/4");
    const QString n = picker.confirm(t);
    EXPECT_EQ(text("select ls_dzl from qmv_lsxssp where gl_djh=? and g_sn='B'", { n }), "1");
}

// The gift editor lists the last ten bill lines of the goods, pending bills
// included, newest line first; and the customer's first ten quotes.
TEST_F(SalesBillTest, TheGiftEditorsHistoryAndQuotes)
{
    receive("B", 50, 4);
    db().exec("update qmv_goods set g_iszp=1");
    setting("cs_activate", "1");
    // Twelve quotes, and a pending bill's line beside an approved one.
    for (int i = 1; i <= 12; ++i)
        db().exec("insert into qmv_khbj (g_sn,kh_sn,u_sn,kb_bjrq,kb_bj,kb_note) select 'B',?,u_sn,'2026-01-01',?,'' "
                  "from qmv_user limit 1",
            { Customer, i });
    QString approved = line(bill->newNumber(today), "B", 1, 8);
    ASSERT_EQ(saveBill(header(approved, 8, 0)), approved);
    ASSERT_EQ(approve(approved), ApproveResult::Posted);
    const QString pending = line(bill->newNumber(today), "B", 2, 9);
    ASSERT_EQ(saveBill(header(pending, 18, 0)), pending);
    const struct {
        const kav::DocKind* kind;
        const char* history; // quantities listed
        const char* quotes; // first and last quote listed
    } kinds[] = { { &kav::salesGiftKind(), "2,1", "1/10" }, { &kav::salesBillKind(), "1", "12/3" } };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.history);
        kav::LineEditor e(
            s(), *k.kind, { kav::LineEditMode::StageAdd, "B", 0, bill->newNumber(today), today, W, Customer });
        const kav::SqlQuery h = e.historyQuery();
        const kav::Rows hr = db().rows(h.sql, h.params);
        QStringList listed;
        for (int i = 0; i < hr.size(); ++i)
            listed << QString::number(hr.number(i, "ls_sl"));
        EXPECT_EQ(listed.join(','), k.history);
        const std::optional<kav::SqlQuery> q = e.quotesQuery();
        ASSERT_TRUE(q.has_value());
        const kav::Rows r = db().rows(q->sql, q->params);
        ASSERT_EQ(r.size(), 10);
        EXPECT_EQ(r.text(0, "kb_bj") + "/" + r.text(9, "kb_bj"), k.quotes);
    }
}

TEST_F(SalesBillTest, AKitOfTwoAddsEachMaterialTwice)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    db().exec("insert into qmv_goods (g_sn,g_name,g_jy,dw_name,g_sj) values ('K','套装',0,'套',0)");
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('K','A',1),('K','B',3)");
    const QString n0 = bill->newNumber(today);
    const kav::DocContext doc { n0, today, Customer, W };
    ASSERT_TRUE(kav::salesBillKind().lines.kitCheck(s(), prompt, doc, "K", 2));
    const QString n = bill->addKit(n0, today, "K", 2, doc);
    // A material's line keeps no written price (ls_zhje 0).
    const char* lineOf = "select ls_sl,ls_zsl,ls_dj,ls_zje,ls_cbj,ls_zcb,ls_cksl,ls_zhje from qmv_lsxssp "
                         "where gl_djh=? and g_sn=?";
    EXPECT_EQ(row(lineOf, { n, "A" }), "2/2/20/40/10/20/2/0");
    EXPECT_EQ(row(lineOf, { n, "B" }), "6/6/8/48/4/24/6/0");
    // Its marks: no gift, no source line, an empty barcode remark, and no
    // list of stock batches or serial numbers.
    EXPECT_EQ(text("select count(*) from qmv_lsxssp where gl_djh=? and t_zp='' and gl_djh3='' and idck=0 and "
                   "g_tmbz='' and ids is null and g_xlh is null",
                  { n }),
        "2");
    ASSERT_EQ(saveBill(header(n, 88, 0)), n);
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_DOUBLE_EQ(stock("A"), 8);
    EXPECT_DOUBLE_EQ(stock("B"), 4);
    // Short of a material: refused without negative stock, asked with it.
    setting("cs_kc", "0");
    EXPECT_FALSE(kav::salesBillKind().lines.kitCheck(s(), prompt, doc, "K", 2));
    EXPECT_EQ(prompt.last(), "至少一个配料：B，库存数量小于出库数量，不能出库！");
}

TEST_F(SalesBillTest, ALineInBoxesPostsBaseQuantitiesAndABoxCost)
{
    receive("A", 30, 10);
    const QString n = line(bill->newNumber(today), "A", 2, 230, QStringLiteral("箱"));
    EXPECT_EQ(row("select dw_name,ls_sl,ls_zsl,g_zhxs,ls_cbj,ls_cbj2,ls_zcb,ls_lsj,ls_zje from qmv_lsxssp "
                  "where gl_djh=?",
                  { n }),
        "箱/2/24/12/120/10/240/280/460");
    ASSERT_EQ(saveBill(header(n, 460, 0)), n);
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_DOUBLE_EQ(stock("A"), 6);
    EXPECT_EQ(row("select gl_sl,gl_cbj,gl_zcb,gl_lr from qmv_goodslist where gl_djh=?", { n }), "24/10/240/220");
    // A scan of the carton's barcode costs its line the same way.
    const QString m = bill->newNumber(today);
    const auto r = bill->scanBarcode(prompt, m, today, "6900012", W, {}, Customer);
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select dw_name,ls_sl,ls_zsl,ls_cbj,ls_cbj2,ls_zcb,ls_dj from qmv_lsxssp where id=?", { r.lineId }),
        "箱/1/12/120/10/120/230");
}

// A unit stored without a factor (0, as an import or an older data set may
// leave one) counts piece for piece: the line written by the line editor or
// scanned keeps factor 1, its quantity as the base quantity and the cost of
// as many pieces, and its approval takes the goods out of stock.
TEST_F(SalesBillTest, AUnitWithoutAFactorGoesOutPieceForPiece)
{
    receive("A", 30, 10);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('A','盒','6900006',0,20,25)");
    const struct {
        const char* name;
        bool scanned;
        const char* line; // dw_name/ls_sl/ls_zsl/g_zhxs/ls_cbj/ls_zcb
        const char* ledger; // gl_sl/gl_cbj/gl_zcb
        double out;
    } cases[] = {
        { "line editor", false, "盒/3/3/1/10/30", "3/10/30", 3 },
        { "scanned", true, "盒/1/1/1/10/10", "1/10/10", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString n = bill->newNumber(today);
        if (c.scanned) {
            const auto r = bill->scanBarcode(prompt, n, today, "6900006", W, {}, Customer);
            ASSERT_TRUE(r.added) << prompt.last().toStdString();
            n = r.djh;
        } else {
            n = line(n, "A", 3, 20, QStringLiteral("盒"));
        }
        EXPECT_EQ(row("select dw_name,ls_sl,ls_zsl,g_zhxs,ls_cbj,ls_zcb from qmv_lsxssp where gl_djh=?", { n }),
            QString::fromUtf8(c.line));
        const double before = stock("A");
        const double amount = number("select sum(ls_zje) from qmv_lsxssp where gl_djh=?", { n });
        ASSERT_EQ(saveBill(header(n, amount, 0)), n);
        EXPECT_EQ(approve(n), ApproveResult::Posted) << prompt.last().toStdString();
        EXPECT_DOUBLE_EQ(stock("A"), before - c.out);
        EXPECT_EQ(row("select gl_sl,gl_cbj,gl_zcb from qmv_goodslist where gl_djh=? and g_sn='A'", { n }),
            QString::fromLatin1(c.ledger));
    }
}

// A pending line in a unit stored without a factor (0) keeps counting piece
// for piece when its quantity is changed in the grid: its base quantity
// follows the factor the line stores (1), and its approval moves the goods.
TEST_F(SalesBillTest, AGridQuantityInAUnitWithoutAFactorCountsPieceForPiece)
{
    receive("A", 30, 10);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('A','盒','6900006',0,20,25)");
    const struct {
        const char* name;
        const kav::DocKind* kind;
        DocumentService* service;
        const char* line; // quantity/base quantity/factor
        double moved;
    } cases[] = {
        { "sales bill", &kav::salesBillKind(), bill.get(), "select ls_sl,ls_zsl,g_zhxs from qmv_lsxssp where id=?", -4 },
        { "sales return", &kav::salesReturnKind(), &service(), "select th_sl,th_zsl,g_zhxs from qmv_xsthsp where id=?",
            4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kav::LineEditor e(s(), *c.kind, { kav::LineEditMode::New, "A", 0, c.service->newNumber(today), today, W,
                                            Customer });
        e.unitChanged(QStringLiteral("盒"));
        e.priceChanged(20);
        e.quantityChanged(3);
        ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const QString n = c.service == bill.get() ? saveBill(header(e.djh(), 60, 0)) : save(input(e.djh(), 0));
        ASSERT_FALSE(n.isEmpty()) << prompt.last().toStdString();
        const qint64 id = text(QStringLiteral("select id from %1 where gl_djh=?").arg(c.kind->lineTable), { n })
                              .toLongLong();
        ASSERT_TRUE(c.service->setChange(id, "sl", "4"));
        EXPECT_EQ(row(c.line, { id }), "4/4/1");
        const double before = stock("A");
        prompt.clear();
        EXPECT_EQ(c.service->approveSelected(prompt.yes(), n), ApproveResult::Posted) << prompt.last().toStdString();
        EXPECT_DOUBLE_EQ(stock("A"), before + c.moved);
    }
}

TEST_F(SalesBillTest, ApproveThenUnapproveLeavesThePostingsAsBefore)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    db().exec("update qmv_goods set g_iszp=1 where g_sn='B'");
    QString n = line(bill->newNumber(today), "A", 3, 20);
    n = line(n, "A", 1, 230, QStringLiteral("箱"));
    ASSERT_EQ(saveBill(header(n, 200, 1)), n);
    const QString before = postings();
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    EXPECT_NE(postings(), before);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(bill->unapprove(prompt, n), UnapproveResult::Done) << prompt.last().toStdString();
    EXPECT_EQ(postings(), before);
    EXPECT_EQ(row("select ls_status,ls_checker from qmv_lsxsd where gl_djh=?", { n }), "0/");
}

// One goods item picked for the line editor counts as added again when this
// operator has it on the draft, not when another operator's line under the
// same number has it; a batch counts every line of the number.
TEST_F(SalesBillTest, ASinglePickAsksAboutTheOperatorsOwnLinesOnly)
{
    receive("A", 10, 10);
    const QString n = bill->newNumber(today);
    db().exec("insert into qmv_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_dj,ls_zje) values (?,'A','other',1,20,20)", { n });
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    picker.clearStaging();
    const kav::PickerTarget t { false, n, today, W, Customer, 1 };
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt, { "A" }, 1, t).editGoods, "A");
    EXPECT_FALSE(prompt.said(kav::picker_texts::askDuplicate));
    db().exec("update qmv_lsxssp set a_name='admin' where gl_djh=?", { n });
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_EQ(picker.addSelection(prompt, { "A" }, 1, t).editGoods, "");
    EXPECT_TRUE(prompt.said(kav::picker_texts::askDuplicate));
}

// The whole-bill discount takes any value above 0, below the lowest line
// discount too.
TEST_F(SalesBillTest, TheWholeBillDiscountTakesAnyValue)
{
    receive("A", 10, 10);
    setting("cs_zdzk", "0.8");
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    EXPECT_EQ(kav::spxs::applyWholeDiscount(s(), n, 0.5), "");
    EXPECT_EQ(row("select ls_dzl,ls_je,ls_zje from qmv_lsxssp where gl_djh=?", { n }), "0.5/50/50");
    EXPECT_EQ(kav::spxs::applyWholeDiscount(s(), n, 0.9), "");
    EXPECT_EQ(row("select ls_dzl,ls_je,ls_zje from qmv_lsxssp where gl_djh=?", { n }), "0.9/90/90");
}

TEST_F(SalesBillTest, TheLineEditorChecksInOrder)
{
    receive("A", 3, 10);
    db().exec("update qmv_goods set g_jj=12 where g_sn='A'");
    setting("cs_zdzk", "0.8");
    const QString n = bill->newNumber(today);
    auto editor = [&](double qty, double price, double discount) {
        auto e = std::make_unique<kav::LineEditor>(
            s(), kav::salesBillKind(), kav::LineEditorTarget { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
        e->priceChanged(price);
        e->discountChanged(discount);
        e->quantityChanged(qty);
        return e;
    };
    prompt.clear();
    EXPECT_FALSE(editor(1, 20, 0.5)->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::lowestDiscountText(s()));
    setting("cs_kc", "0");
    EXPECT_FALSE(editor(4, 20, 1)->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::spxs::kNoStock);
    setting("cs_kc", "1");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(editor(4, 20, 1)->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::spxs::kAskNegativeStock);
    // Below the purchase price, then below the cost: each asked.
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(editor(1, 11, 1)->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::spxs::kAskBelowPurchase);
    db().exec("update qmv_goods set g_jj=0 where g_sn='A'");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(editor(1, 9, 1)->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::spxs::kAskBelowCost);
    EXPECT_EQ(text("select count(*) from qmv_lsxssp"), "0");
    EXPECT_TRUE(editor(1, 20, 0.9)->confirm(prompt));
}

// One in stock, negative stock not allowed, three serial numbers not in
// stock and a quantity of 1 typed after them: the editor checks the stock
// for the 1, asks about the serials and writes a line of 3; the bill's save
// then finds the stock short and saves nothing.
TEST_F(SalesBillTest, TheLineEditorChecksTheStockForTheQuantityTyped)
{
    receive("A", 1, 10);
    setting("cs_kc", "0");
    const QString n = bill->newNumber(today);
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    e.priceChanged(20);
    e.serialsChanged("S1\nS2\nS3");
    e.quantityChanged(1);
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    EXPECT_FALSE(prompt.said(kav::spxs::kNoStock));
    ASSERT_EQ(prompt.log.size(), 1u);
    EXPECT_EQ(prompt.log.front().kind, "ask");
    // The serials one per line, then the one blank line of the text.
    EXPECT_EQ(prompt.log.front().text, "串号：S1\r\nS2\r\nS3\r\n\r\n\r\n不存在，确认保存吗？");
    EXPECT_EQ(row("select ls_sl,ls_zsl,ls_zje from qmv_lsxssp where gl_djh=?", { n }), "3/3/60");
    prompt.clear();
    prompt.answers.assign(3, kav::Prompt::Answer::Yes);
    const auto r = bill->save(prompt, header(n, 60, 1));
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.stockStopped);
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn=?", { W }), "1");
}

// A total typed with a zero price: the purchase-price and cost questions see
// the zero price, then the line is priced from the total (50 / 2 = 25), on
// the bill and on the order.
TEST_F(SalesBillTest, ATotalWithAZeroPriceIsPricedAfterTheQuestions)
{
    receive("A", 10, 10);
    db().exec("update qmv_goods set g_jj=12 where g_sn='A'");
    // With discounts on, a total over a zero price leaves the price at 0.
    setting("cs_jhzk", "1");
    for (const kav::DocKind* k : { &kav::salesBillKind(), &kav::salesOrderKind() }) {
        kav::DocumentService service(s(), *k);
        kav::LineEditor e(s(), *k, { kav::LineEditMode::New, "A", 0, service.newNumber(today), today, W, Customer });
        e.priceChanged(0);
        e.quantityChanged(2);
        e.totalTyped(50);
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        EXPECT_TRUE(prompt.said(kav::spxs::kAskBelowPurchase)) << k->code.toStdString();
        EXPECT_TRUE(prompt.said(kav::spxs::kAskBelowCost)) << k->code.toStdString();
        EXPECT_EQ(text(QStringLiteral("select ls_dj from %1 where gl_djh=?").arg(k->lineTable), { e.djh() }), "25");
    }
}

TEST_F(SalesBillTest, APrepaymentShortOfTheRestIsAskedAtSaveAndApproval)
{
    receive("A", 10, 10);
    setting("cs_cs001", "1");
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    const auto r = bill->save(prompt, header(n, 90, 1));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(prompt.last(), kav::spxs::prepaidShortText(0));
    EXPECT_EQ(text("select count(*) from qmv_lsxsd"), "0");
    // Settled by the amount received, nothing is asked.
    prompt.clear();
    ASSERT_EQ(saveBill(header(n, 100, 0)), n);
    EXPECT_FALSE(prompt.said(kav::spxs::prepaidShortText(0)));
}

// Approval asks about a short prepayment in its own words: the balance
// follows "余额为??", where the save's question has "余额为：".
TEST_F(SalesBillTest, TheApprovalAsksAboutAShortPrepaymentInItsOwnWords)
{
    receive("A", 10, 10);
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    ASSERT_EQ(saveBill(header(n, 90, 1)), n);
    setting("cs_cs001", "1");
    prompt.clear();
    prompt.answers = { kav::Prompt::Answer::No, kav::Prompt::Answer::No };
    EXPECT_NE(bill->approve(prompt, n), ApproveResult::Posted);
    EXPECT_TRUE(prompt.said(QStringLiteral("该客户当前的预付款余额为??0，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？")))
        << prompt.last().toStdString();
    EXPECT_FALSE(prompt.said(kav::spxs::prepaidShortText(0)));
    EXPECT_EQ(text("select ls_status from qmv_lsxsd where gl_djh=?", { n }), "0");
}

// The stock is looked at before the prepayment: a shortage refused (or
// answered No) asks nothing about the customer's prepayment.
TEST_F(SalesBillTest, TheStockIsAskedBeforeThePrepayment)
{
    receive("A", 5, 10);
    sell({ { "A", 3, 20, 10 } }, 60);
    setting("cs_cs001", "1");
    setting("cs_kc", "1");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const QString n = line(bill->newNumber(today), "A", 5, 20);
    setting("cs_kc", "0");
    prompt.clear();
    EXPECT_FALSE(bill->save(prompt, header(n, 0, 1)).saved);
    EXPECT_EQ(prompt.log.size(), 1u);
    EXPECT_FALSE(prompt.said(kav::spxs::prepaidShortText(0)));
    // Negative stock allowed: the stock question comes first; No ends the save there.
    setting("cs_kc", "1");
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(bill->save(prompt, header(n, 0, 1)).saved);
    ASSERT_EQ(prompt.log.size(), 1u);
    EXPECT_FALSE(prompt.said(kav::spxs::prepaidShortText(0)));
    // Yes to the stock, then the prepayment is asked.
    prompt.clear();
    prompt.answers = { kav::Prompt::Answer::Yes, kav::Prompt::Answer::No };
    EXPECT_FALSE(bill->save(prompt, header(n, 0, 1)).saved);
    ASSERT_EQ(prompt.log.size(), 2u);
    EXPECT_EQ(prompt.last(), kav::spxs::prepaidShortText(0));
    EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh=?", { n }), "0");
}

// The ledger views find the customer as the list names it now: renamed after
// the sale, the summary, its goods rows and the detail find the bill by the
// new name.
TEST_F(SalesBillTest, TheLedgerViewsFindTheCustomerByItsCurrentName)
{
    receive("A", 10, 10);
    const QString n = line(bill->newNumber(today), "A", 2, 20);
    ASSERT_EQ(saveBill(header(n, 40, 0)), n);
    ASSERT_EQ(approve(n), ApproveResult::Posted);
    db().exec("update qmv_khxx set kh_name='新名客户' where kh_sn=?", { Customer });
    const kav::QueryFilter f { today, today, QStringLiteral("新名客户"), {} };
    auto count = [&](const kav::SqlQuery& q) { return text("select count(*) from (" + q.sql + ")", q.params); };
    EXPECT_EQ(count(bill->summaryQuery(f)), "1");
    EXPECT_EQ(count(bill->goodsLedgerQuery("A", f)), "1");
    EXPECT_EQ(count(bill->detailQuery(f)), "1");
}

// The detail view lists every sales ledger row of the period, one without a
// number too.
TEST_F(SalesBillTest, TheDetailViewListsRowsWithoutANumber)
{
    db().exec("insert into qmv_goodslist (gl_djh,g_sn,g_name,ck_sn,ghs_sn,ghs_name,gl_flag,gl_kdrq,gl_sl,gl_zje,gl_lr) "
              "values ('','A','内存条',?,?,'客户','xs',?,1,10,2)",
        { W, Customer, today + " 10:00" });
    const kav::QueryFilter f { today, today, {}, {} };
    const kav::SqlQuery q = bill->detailQuery(f);
    EXPECT_EQ(text("select count(*) from (" + q.sql + ")", q.params), "1");
}

TEST_F(SalesBillTest, PickerListsStockOfTheWarehouseAndTheCustomersGoods)
{
    receive("A", 10, 10);
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('B',?,0,0)", { W });
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    const kav::PickerTarget t { false, bill->newNumber(today), today, W, Customer };
    auto listed = [&](bool warehouseOnly, bool partyOnly) {
        const auto l = picker.listQuery(warehouseOnly, partyOnly, t);
        return text("select group_concat(g_sn) from (" + l.query.sql + ")", l.query.params);
    };
    setting("cs_kc", "0");
    EXPECT_EQ(listed(false, false), "A");
    setting("cs_kc", "1");
    EXPECT_EQ(listed(false, false), "A,B");
    EXPECT_EQ(listed(false, true), "");
    sell({ { "A", 1, 20, 10 } }, 20);
    EXPECT_EQ(listed(false, true), "A");
}

TEST_F(SalesBillTest, TheQueryViewsShowTheBillAndItsProfit)
{
    receive("A", 10, 10);
    db().exec("update qmv_goods set g_iszp=1 where g_sn='A'");
    QString n = line(bill->newNumber(today), "A", 2, 20);
    ASSERT_EQ(saveBill(header(n, 40, 0)), n);
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    kav::QueryFilter f { today, today, {}, {} };
    const kav::SqlQuery docs = bill->docViewQuery(f);
    EXPECT_EQ(row("select gtype,yfje,wfje from (" + docs.sql + ")", docs.params), "商品销售/40/0");
    const kav::SqlQuery detail = bill->detailQuery(f);
    EXPECT_EQ(text("select lr from (" + detail.sql + ")", detail.params), "20");
    EXPECT_EQ(text("select lrl from (" + detail.sql + ")", detail.params), "50");
    // A gift row has no amount: its margin is 0.
    kav::LineEditor gift(
        s(), kav::salesGiftKind(), { kav::LineEditMode::New, "A", 0, bill->newNumber(today), today, W, Customer });
    ASSERT_TRUE(gift.confirm(prompt));
    n = gift.djh();
    ASSERT_EQ(saveBill(header(n, 0, 0)), n);
    EXPECT_EQ(approve(n), ApproveResult::Posted);
    const kav::SqlQuery both = bill->detailQuery(f);
    EXPECT_EQ(text("select lrl from (" + both.sql + ") where gl_djh=?",
                  [&] {
                      kav::Params p = both.params;
                      p.push_back(n);
                      return p;
                  }()),
        "0");
}

TEST_F(SalesBillTest, PendingLineEditsUpdateTheAmounts)
{
    receive("A", 10, 10);
    const QString n = line(bill->newNumber(today), "A", 1, 20);
    ASSERT_EQ(saveBill(header(n, 5, 1)), n);
    const qint64 id = number("select id from qmv_lsxssp where gl_djh=?", { n });
    ASSERT_EQ(bill->setPendingChange(n, id, "sl", "3"), kav::DocumentService::PendingEdit::Changed);
    EXPECT_EQ(row("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "60/5");
    setting("cs_xsje", "0");
    ASSERT_EQ(bill->setPendingChange(n, id, "sl", "2"), kav::DocumentService::PendingEdit::Changed);
    EXPECT_EQ(row("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "40/40");
}

// With cs_cs002 and the right xsgl 15 the editor shows the base-unit cost,
// and a cost typed there is what the line keeps (per line unit for a carton).
TEST_F(SalesBillTest, TheCostBoxKeepsWhatIsTyped)
{
    receive("A", 30, 10);
    const QString n = bill->newNumber(today);
    {
        kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
        EXPECT_FALSE(e.costShown());
    }
    setting("cs_cs002", "1");
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    ASSERT_TRUE(e.costShown());
    EXPECT_EQ(e.figures().baseCost, 10);
    e.unitChanged("箱");
    e.priceChanged(300);
    e.quantityChanged(2);
    e.costTyped(12);
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    EXPECT_EQ(row("select ls_cbj2,ls_cbj,ls_zcb,ls_zsl,ls_zhje from qmv_lsxssp where gl_djh=?", { e.djh() }),
        "12/144/288/24/300");
    // Reopened, the box shows the stored cost.
    const qint64 id = number("select id from qmv_lsxssp where gl_djh=?", { e.djh() });
    kav::LineEditor again(
        s(), kav::salesBillKind(), { kav::LineEditMode::Draft, "A", id, e.djh(), today, W, Customer });
    EXPECT_EQ(again.figures().baseCost, 12);
}

TEST_F(SalesBillTest, TheEditorListsQuotesAndPurchases)
{
    receive("A", 5, 10);
    const QString n = bill->newNumber(today);
    kav::LineEditor e(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    auto count
        = [&](const std::optional<kav::SqlQuery>& q) { return q ? int(db().rows(q->sql, q->params).size()) : -1; };
    EXPECT_EQ(count(e.quotesQuery()), 0);
    EXPECT_EQ(count(e.purchasesQuery()), 1);
    db().exec("insert into qmv_khbj (kh_sn,g_sn,kb_bj,kb_bjrq,u_sn,kb_note) select ?,'A',18,?,u_sn,'' from qmv_user "
              "order by id limit 1",
        { Customer, today });
    kav::LineEditor quoted(s(), kav::salesBillKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    const std::optional<kav::SqlQuery> q = quoted.quotesQuery();
    ASSERT_TRUE(q);
    EXPECT_EQ(text("select kb_bj from (" + q->sql + ")", q->params), "18");
    // Gifts list no purchases.
    kav::LineEditor gift(s(), kav::salesGiftKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    EXPECT_FALSE(gift.purchasesQuery());
}

TEST_F(SalesBillTest, AScannedLineCarriesTheBarcodeNoteAndTheFirstSerial)
{
    receive("B", 5, 4);
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_sele) values ('B',?,'SN-001',1,0)", { W });
    const auto r = bill->scanBarcode(prompt, bill->newNumber(today), today, "6900099", W, {}, Customer);
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select g_sn,g_tmbz,g_xlh,g_xlh2,ls_zhje,ls_dj from qmv_lsxssp where id=?", { r.lineId }),
        "B/ 旧包装/SN-001/SN-001/8/8");
}

// Each way of adding a line leaves its own marks. The line editor's new line
// has an empty gift mark and barcode remark and names no source, stock-out
// link or batch list; its staged row, and the gift editor's, carry the gift
// mark alone. A picked row (sold or given) names an empty source, stock-out
// link 0, batch list "0" and the first serial in stock, as a scanned line
// does. The picker's copy takes the source and the batch list from the
// staged row (the gift picker's the stock-out link too) and no second serial
// list.
TEST_F(SalesBillTest, EachWayOfAddingALineLeavesItsOwnMarks)
{
    receive("A", 10, 10);
    receive("B", 10, 4);
    db().exec("update qmv_goods set g_iszp=1 where g_sn='B'");
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_sele) values ('B',?,'SN-001',1,0)", { W });
    // Gift mark, barcode remark, source (staged) or source/cost link (line),
    // stock-out link, batch list, serials, second serials, note; '-' for NULL.
    const QString marks = "t_zp,coalesce(g_tmbz,'-'),coalesce(%1,'-'),coalesce(cast(idck as varchar(8)),'-'),"
                          "coalesce(ids,'-'),coalesce(g_xlh,'-'),coalesce(g_xlh2,'-'),coalesce(%2,'-')";
    const QString staged = "select " + marks.arg("gl_djh2", "ts_note") + " from qmv_tempspxf2 where g_sn=?";
    const QString line = "select " + marks.arg("gl_djh3", "ls_bz") + " from qmv_lsxssp where g_sn=?";
    kav::GoodsPicker sales(s(), kav::salesBillKind());
    kav::GoodsPicker gifts(s(), kav::salesGiftKind());
    using Add = std::function<void(const QString& n)>;
    auto edit = [&](const kav::DocKind& kind, kav::LineEditMode mode, const char* goods) {
        return [this, k = &kind, mode, goods](const QString& n) {
            kav::LineEditor e(s(), *k, { mode, goods, 0, n, today, W, Customer });
            ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        };
    };
    const struct {
        const char* way;
        Add add;
        kav::GoodsPicker* picker; // the picker whose staged row is copied; null: written as a line
        const char* goods;
        const char* staged;
        const char* line;
    } cases[] = {
        { "line editor, new line", edit(kav::salesBillKind(), kav::LineEditMode::New, "A"), nullptr, "A", "",
            "//-/-/-///" },
        { "line editor, staged row", edit(kav::salesBillKind(), kav::LineEditMode::StageAdd, "A"), &sales, "A",
            "/-/-/-/-///", "//-/-/-//-/" },
        { "gift editor, staged row", edit(kav::salesGiftKind(), kav::LineEditMode::StageAdd, "B"), &gifts, "B",
            "(赠品)/-/-/-/-///", "(赠品)//-/-/-//-/" },
        { "picked",
            [&](const QString& n) {
                ASSERT_EQ(sales.addSelection(prompt, { "A", "B" }, 1, { false, n, today, W, Customer }).staged, 2);
            },
            &sales, "B", "/-//0/0/SN-001/SN-001/-", "///-/0/SN-001/-/-" },
        { "gift picked at once",
            [&](const QString& n) {
                ASSERT_EQ(gifts.addAtOnce(prompt, "B", 1, { false, n, today, W, Customer }), 1);
            },
            &gifts, "B", "(赠品)/-//0/0/SN-001/SN-001/", "(赠品)///0/0/SN-001/-/" },
        { "scanned",
            [&](const QString& n) {
                ASSERT_TRUE(bill->scanBarcode(prompt, n, today, "6900002", W, {}, Customer).added);
            },
            nullptr, "B", "", "///0/0/SN-001/SN-001/" },
    };
    for (const auto& c : cases) {
        db().exec("delete from qmv_lsxssp");
        sales.clearStaging();
        prompt.clear();
        const QString n = bill->newNumber(today);
        c.add(n);
        if (c.picker) {
            EXPECT_EQ(row(staged, { QString::fromUtf8(c.goods) }), QString::fromUtf8(c.staged)) << c.way;
            c.picker->confirm({ false, n, today, W, Customer });
        }
        EXPECT_EQ(row(line, { QString::fromUtf8(c.goods) }), QString::fromUtf8(c.line)) << c.way;
    }
}

// Goods with less than one in stock: refused once with negative stock off
// (every such goods of the batch skipped), asked once with it on.
TEST_F(SalesBillTest, ThePickerAsksAboutShortStockOncePerAdd)
{
    receive("A", 5, 10);
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('B',?,0,0)", { W });
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_sj,g_jy) values ('C','丙','B','个',5,0)");
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('C',?,0,0)", { W });
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    const kav::PickerTarget t { false, bill->newNumber(today), today, W, Customer };
    setting("cs_kc", "0");
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt, { "A", "B", "C" }, 1, t).staged, 1);
    EXPECT_EQ(prompt.texts().count("库存数量小于销售数量，不能销售！"), 1);
    picker.clearStaging();
    setting("cs_kc", "1");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(picker.addSelection(prompt, { "A", "B", "C" }, 1, t).staged, 3);
    EXPECT_EQ(prompt.texts().count(kav::spxs::kAskNegativeStock), 1);
}

// Staged rows take the bill's whole discount (the header's, or the pending
// bill's): the discount and the three amounts; no discount counts as 1.
TEST_F(SalesBillTest, StagedRowsTakeTheWholeBillDiscount)
{
    receive("A", 10, 10);
    receive("B", 10, 5);
    setting("cs_tax", "10");
    setting("cs_zjews", "0");
    kav::GoodsPicker picker(s(), kav::salesBillKind());
    const struct {
        double discount, dzl, je, zje, taxje;
    } cases[] = { { 0.9, 0.9, 36, 39.6, 3.6 }, { 1, 1, 40, 44, 4 }, { 0, 1, 40, 44, 4 }, { -2, 1, 40, 44, 4 } };
    for (const auto& c : cases) {
        kav::PickerTarget t { false, bill->newNumber(today), today, W, Customer };
        t.discount = c.discount;
        picker.clearStaging();
        ASSERT_EQ(picker.addSelection(prompt, { "A", "B" }, 2, t).staged, 2);
        const kav::Rows r = db().rows("select ts_dzl,ts_je,ts_zje,ts_taxje,ts_dj from qmv_tempspxf2 where g_sn='A'");
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(r.number(0, "ts_dj"), 20) << c.discount;
        EXPECT_DOUBLE_EQ(r.number(0, "ts_dzl"), c.dzl) << c.discount;
        EXPECT_NEAR(r.number(0, "ts_je"), c.je, 1e-9) << c.discount;
        EXPECT_NEAR(r.number(0, "ts_zje"), c.zje, 1e-9) << c.discount;
        EXPECT_NEAR(r.number(0, "ts_taxje"), c.taxje, 1e-9) << c.discount;
    }
    // The copy into the bill keeps the discount and the staged amounts.
    kav::PickerTarget t { false, bill->newNumber(today), today, W, Customer };
    t.discount = 0.9;
    picker.clearStaging();
    picker.addSelection(prompt, { "A", "B" }, 2, t);
    const QString djh = picker.confirm(t);
    EXPECT_EQ(text("select group_concat(ls_dzl||'/'||ls_zje,' ') from (select * from qmv_lsxssp where gl_djh=? "
                   "order by id)",
                  { djh }),
        "0.9/39.6 0.9/15.84");
}

} // namespace
} // namespace kavtest
