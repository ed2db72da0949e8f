#include "sales_return_fixture.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "sales/spdd.h"
#include "sales/spxs.h"

using kav::ApproveResult;
using kav::DocumentService;
using kav::UnapproveResult;

namespace kavtest {
namespace {

TEST_F(SalesReturnTest, SaveWritesAPendingHeaderWithNegativeAmounts)
{
    const QString n = service().newNumber(today);
    addLine(n, "A", 2, 20);
    addLine(n, "B", 1, 8);
    addLine(n, "A", 1, 20);
    // A rounding line of the pseudo goods does not count in the amount due.
    db().exec(
        "insert into qmv_xsthsp (gl_djh,g_sn,th_zje,th_sl,th_zsl,a_name) values (?,'00000000',5,0,0,'admin')", { n });
    EXPECT_DOUBLE_EQ(kav::xsth::payable(s(), n), 68);
    const QString saved = save(input(n, 50));
    ASSERT_EQ(saved, n);
    EXPECT_TRUE(prompt.said(kav::salesReturnKind().askSavePending));
    EXPECT_EQ(row("select th_yfje,th_sfje,th_jsfs,th_status,th_hkje,kh_sn,u_sn from qmv_xsthd where gl_djh=?", { n }),
        "-68/-50/1/0/0/100001/100001");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核销售退货单%1，共4种商品").arg(n));
    // The pending list shows it with what is still owed back.
    const kav::SqlQuery q = service().pendingQuery({});
    EXPECT_EQ(text("select count(*) from (" + q.sql + ")", q.params), "1");
    EXPECT_EQ(text("select wfje from (" + q.sql + ")", q.params), "-18");
}

TEST_F(SalesReturnTest, SaveRefusalsInOrder)
{
    const QString n = service().newNumber(today);
    EXPECT_EQ(save(input(n, 0)), "");
    EXPECT_EQ(prompt.last(), "单据中没有业务发生，不能保存！");
    addLine(n, "A", 1, 20);
    const struct {
        void (*blank)(kav::DocHeaderInput&);
        const char* message;
    } cases[] = {
        { [](kav::DocHeaderInput& in) { in.partyName = "  "; }, "请选择客户！" },
        { [](kav::DocHeaderInput& in) { in.handler.clear(); }, "请选择经办人！" },
        { [](kav::DocHeaderInput& in) { in.warehouse.clear(); }, "请选择仓库！" },
    };
    for (const auto& c : cases) {
        kav::DocHeaderInput in = input(n, 0);
        c.blank(in);
        EXPECT_EQ(save(in), "");
        EXPECT_EQ(prompt.last(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(text("select count(*) from qmv_xsthd"), "0");
}

TEST_F(SalesReturnTest, ApprovalBringsTheGoodsBackAtCostAndUnapprovalTakesThemOut)
{
    receive("A", 10, 10);
    receive("A", 10, 16); // moving average 13
    sell({ { "A", 4, 20, 13 } }, 0);
    EXPECT_DOUBLE_EQ(stock("A"), 16);
    EXPECT_DOUBLE_EQ(balance(), 80);

    const QString n = addLine(service().newNumber(today), "A", 2, 20);
    // The line is costed at the warehouse's cost on the return's date and keeps the retail price.
    EXPECT_EQ(row("select th_cbj,th_zcb,th_lsj,g_zhxs,th_zje from qmv_xsthsp where gl_djh=?", { n }), "13/26/25/1/40");
    ASSERT_EQ(save(input(n, 10)), n);
    EXPECT_DOUBLE_EQ(stock("A"), 16); // pending moves nothing

    prompt.clear();
    EXPECT_EQ(service().approveSelected(prompt, n), ApproveResult::Posted);
    EXPECT_EQ(row("select th_status,th_checker,th_lr from qmv_xsthd where gl_djh=?", { n }), "1/admin/-14");
    EXPECT_DOUBLE_EQ(stock("A"), 18);
    EXPECT_DOUBLE_EQ(number("select kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W }), 13);
    EXPECT_EQ(row("select gl_sl,gl_zje,gl_cbj,gl_zcb from qmv_goodslist where gl_djh=? and gl_flag='xt'", { n }),
        "-2/-40/13/-26");
    // Owed 80, 40 taken back of which 10 paid out: 50 remain.
    EXPECT_DOUBLE_EQ(balance(), 50);
    EXPECT_EQ(row("select xj_dlx,xj_je,xj_kmmc from qmv_xjyh where gl_djh=?", { n }), "顾客退货/-10/现金");
    EXPECT_EQ(text("select count(*) from qmv_ysyfk where gl_djh=? and k_type='kh'", { n }), "1");

    prompt.clear();
    EXPECT_EQ(service().unapprove(prompt, n), UnapproveResult::Done);
    EXPECT_EQ(row("select th_status,th_checker,th_chkrq from qmv_xsthd where gl_djh=?", { n }), "0//");
    EXPECT_DOUBLE_EQ(stock("A"), 16);
    EXPECT_DOUBLE_EQ(balance(), 80);
    EXPECT_EQ(text("select count(*) from qmv_goodslist where gl_djh=?", { n }), "0");
    EXPECT_EQ(text("select count(*) from qmv_xjyh where gl_djh=?", { n }), "0");
    const kav::SqlQuery q = service().pendingQuery({});
    EXPECT_EQ(text("select count(*) from (" + q.sql + ")", q.params), "1");
}

TEST_F(SalesReturnTest, ApproveOnSavePostsAtOnce)
{
    receive("B", 5, 4);
    setting("cs_shdj", "1");
    const QString n = addLine(service().newNumber(today), "B", 1, 8);
    ASSERT_EQ(save(input(n, 8)), n);
    EXPECT_TRUE(prompt.said(kav::salesReturnKind().askSaveApprove));
    EXPECT_EQ(text("select th_status from qmv_xsthd where gl_djh=?", { n }), "1");
    EXPECT_DOUBLE_EQ(stock("B"), 6);
}

TEST_F(SalesReturnTest, PendingLineEditsUpdateTheHeader)
{
    const QString n = addLine(service().newNumber(today), "A", 1, 20);
    ASSERT_EQ(save(input(n, 5)), n);
    const qint64 line = number("select id from qmv_xsthsp where gl_djh=?", { n });
    ASSERT_EQ(service().setPendingChange(n, line, "sl", "3"), kav::DocumentService::PendingEdit::Changed);
    // Paid stays as saved while the paid amount does not follow the amount due.
    EXPECT_EQ(row("select th_yfje,th_sfje from qmv_xsthd where gl_djh=?", { n }), "-60/-5");
    setting("cs_xsje", "0");
    ASSERT_EQ(service().setPendingChange(n, line, "sl", "2"), kav::DocumentService::PendingEdit::Changed);
    EXPECT_EQ(row("select th_yfje,th_sfje from qmv_xsthd where gl_djh=?", { n }), "-40/-40");
}

TEST_F(SalesReturnTest, WholeBillReturnCopiesTheLinesAndMarksTheBill)
{
    receive("A", 10, 10);
    receive("B", 10, 5);
    const QString sale = sell({ { "A", 3, 20, 10 }, { "B", 2, 8, 5 } }, 76);
    EXPECT_EQ(kav::xsth::wholeReturnRefusal(s(), sale), "");
    EXPECT_EQ(kav::xsth::wholeReturnRefusal(s(), "XT24010110001"), kav::xsth::notSaleText("XT24010110001"));
    const auto src = kav::xsth::saleSource(s(), sale);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->party, Customer);
    EXPECT_DOUBLE_EQ(src->due, 76);
    EXPECT_EQ(src->note, "整单备注");

    const QString n = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    EXPECT_EQ(text("select count(*) from qmv_xsthsp where gl_djh=?", { n }), "2");
    const qint64 saleLine = number("select id from qmv_lsxssp where gl_djh=? and g_sn='A'", { sale });
    EXPECT_EQ(row("select th_dj,th_sl,th_zsl,th_zje,th_cbj,th_zcb,gl_djh2,idck,ids,a_name from qmv_xsthsp "
                  "where gl_djh=? and g_sn='A'",
                  { n }),
        QStringLiteral("20/3/3/60/10/30/%1/%2/0/admin").arg(sale).arg(saleLine));
    // The copied columns are the bill's; the amount after discount is not among them.
    EXPECT_EQ(text("select count(*) from qmv_xsthsp where gl_djh=? and th_zhje is null", { n }), "2");
    ASSERT_EQ(save(input(n, 76, sale)), n);
    EXPECT_EQ(row("select ls_th,ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "1/" + n);
    EXPECT_EQ(kav::xsth::wholeReturnRefusal(s(), sale), kav::xsth::kAlreadyReturned);

    // Deleting the pending return makes the bill returnable again.
    EXPECT_TRUE(service().deletePending(prompt, n));
    EXPECT_EQ(row("select ls_th,ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "0/");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"), "删除销售退货单：" + n);
}

// Two PCs return one bill whole: this window copied the bill's lines, then
// the other PC's whole return of it was saved (and approved). This save is
// refused and writes nothing; the bill stays marked by the other's return.
TEST_F(SalesReturnTest, AWholeReturnOfABillReturnedWholeMeanwhileIsRefusedAtSave)
{
    for (const bool approved : { false, true }) {
        SCOPED_TRACE(approved ? "approved" : "saved");
        receive("A", 10, 10);
        const QString sale = sell({ { "A", 3, 20, 10 } }, 60);
        const QString mine = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
        // The other PC's operator.
        const QString me = s().login.a_name;
        s().login.a_name = QStringLiteral("另一台电脑");
        const QString theirs = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
        ASSERT_NE(mine, theirs);
        const QString other = save(input(theirs, 60, sale));
        ASSERT_FALSE(other.isEmpty());
        if (approved) {
            ASSERT_EQ(service().approve(prompt, other), ApproveResult::Posted);
        }
        s().login.a_name = me;
        const QString before = row("select count(*),sum(th_yfje) from qmv_xsthd");
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_FALSE(service().save(prompt, input(mine, 60, sale)).saved);
        EXPECT_EQ(prompt.last(), kav::xsth::kAlreadyReturned);
        EXPECT_EQ(row("select count(*),sum(th_yfje) from qmv_xsthd"), before);
        EXPECT_EQ(row("select ls_th,ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "1/" + other);
    }
}

TEST_F(SalesReturnTest, AWholeBillReturnTakesTheBillsInvoice)
{
    receive("B", 10, 5);
    const QString sale = sell({ { "B", 5, 8, 5 } }, 40);
    db().exec("update qmv_lsxsd set ls_fpno='F-1',ls_fpje=40 where gl_djh=?", { sale });
    const auto src = kav::xsth::saleSource(s(), sale);
    ASSERT_TRUE(src);
    EXPECT_EQ(src->invoiceNo, "F-1");
    EXPECT_DOUBLE_EQ(src->invoiceAmount, 40);
    // What the entry tab then saves: the bill's invoice number and amount
    // (stored negative, as every amount of a return).
    const QString n = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    kav::DocHeaderInput in = input(n, 40, sale);
    in.extra.insert(kav::xsth_keys::invoiceNo, src->invoiceNo);
    in.extra.insert(kav::xsth_keys::invoiceAmount, src->invoiceAmount);
    ASSERT_EQ(save(in), n);
    EXPECT_EQ(row("select th_fpno,th_fpje from qmv_xsthd where gl_djh=?", { n }), "F-1/-40");
}

TEST_F(SalesReturnTest, DeletingTheLastPendingLineAlsoFreesTheBill)
{
    receive("B", 10, 5);
    const QString sale = sell({ { "B", 2, 8, 5 } }, 16);
    const QString n = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    ASSERT_EQ(save(input(n, 16, sale)), n);
    const qint64 line = number("select id from qmv_xsthsp where gl_djh=?", { n });
    EXPECT_EQ(service().deletePendingLine(prompt, n, line), DocumentService::LineDeleted::Document);
    EXPECT_EQ(row("select ls_th,ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "0/");
}

// A whole-bill return is saved with the quantities it holds, also above
// what the bill sold (changed or added lines), as any return is; the bill
// is marked and the approval takes the goods back as they stand.
TEST_F(SalesReturnTest, AWholeBillReturnIsSavedWithTheQuantitiesItHolds)
{
    receive("A", 10, 10);
    const QString sale = sell({ { "A", 3, 20, 10 } }, 0);
    const QString n = kav::xsth::copySaleLines(s(), sale, service().newNumber(today), today);
    const qint64 line = number("select id from qmv_xsthsp where gl_djh=?", { n });
    ASSERT_TRUE(service().setChange(line, "sl", "4"));
    EXPECT_EQ(text("select th_zcb from qmv_xsthsp where id=?", { line }), "40"); // cost follows the quantity
    addLine(n, "A", 1, 20);
    ASSERT_EQ(save(input(n, 0, sale)), n);
    EXPECT_EQ(row("select ls_th,ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "1/" + n);
    EXPECT_DOUBLE_EQ(stock("A"), 7);
    EXPECT_EQ(service().approve(prompt, n), ApproveResult::Posted);
    EXPECT_DOUBLE_EQ(stock("A"), 12);
}

TEST_F(SalesReturnTest, BarcodeScansAddUpOrAddLinesBySetting)
{
    receive("A", 10, 10);
    for (const char* possk : { "1", "0" }) {
        setting("cs_possk", possk);
        const QString n = service().newNumber(today);
        DocumentService::ScanResult r;
        for (int i = 0; i < 2; ++i) {
            r = service().scanBarcode(prompt, n, today, "6900001", W, {});
            ASSERT_TRUE(r.added) << prompt.last().toStdString();
        }
        // A scanned line has no serial numbers at all; its remark is empty.
        EXPECT_EQ(row("select g_xlh is null,th_bz='',gl_djh2='',idck,ids from qmv_xsthsp where id=?", { r.lineId }),
            "1/1/1/0/0");
        if (QLatin1String(possk) == QLatin1String("1"))
            EXPECT_EQ(row("select count(*),sum(th_sl),sum(th_zsl),sum(th_je),sum(th_zje),sum(th_zcb) from qmv_xsthsp "
                          "where gl_djh=?",
                          { r.djh }),
                "1/2/2/40/40/20");
        else
            EXPECT_EQ(row("select count(*),sum(th_sl) from qmv_xsthsp where gl_djh=?", { r.djh }), "2/2");
        service().discardDraft(r.djh);
    }
}

// A box of twelve comes back at the cost of its twelve pieces: the line's
// cost is per box and the posting divides it by the box's factor, so the
// warehouse's cost per piece stays as it was.
TEST_F(SalesReturnTest, ABoxComesBackAtTheCostOfItsPieces)
{
    receive("A", 10, 10);
    const QString n = service().newNumber(today);
    const auto r = service().scanBarcode(prompt, n, today, "6900012", W, {});
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select th_cbj,th_zcb,g_zhxs from qmv_xsthsp where id=?", { r.lineId }), "120/120/12");
    ASSERT_EQ(save(input(n, 0)), n);
    prompt.clear();
    EXPECT_EQ(service().approveSelected(prompt, n), ApproveResult::Posted) << prompt.last().toStdString();
    EXPECT_DOUBLE_EQ(stock("A"), 22);
    EXPECT_DOUBLE_EQ(number("select kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W }), 10);
}

// A unit stored without a factor (0, as an import or an older data set may
// leave one) counts piece for piece: the line written by the line editor,
// staged by it and picked, or scanned, keeps factor 1, its quantity as the
// base quantity and the cost of as many pieces, and its approval brings the
// goods back into stock.
TEST_F(SalesReturnTest, AUnitWithoutAFactorComesBackPieceForPiece)
{
    receive("A", 10, 10);
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values ('A','盒','6900006',0,20,25)");
    auto typed = [this](kav::LineEditMode mode, const QString& djh) {
        kav::LineEditor e(s(), kav::salesReturnKind(), { mode, "A", 0, djh, today, W, Customer });
        e.unitChanged("盒");
        e.priceChanged(20);
        e.quantityChanged(3);
        EXPECT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
        return e.djh();
    };
    enum class How { Typed, StagedAndPicked, Scanned };
    const struct {
        const char* name;
        How how;
        const char* line; // th_sl/th_zsl/g_zhxs/th_cbj/th_zcb
        const char* ledger; // gl_sl/gl_cbj
        double back;
    } cases[] = {
        { "line editor", How::Typed, "3/3/1/10/30", "-3/10", 3 },
        { "staged by the line editor and picked", How::StagedAndPicked, "3/3/1/10/30", "-3/10", 3 },
        { "scanned", How::Scanned, "1/1/1/10/10", "-1/10", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString n = service().newNumber(today);
        if (c.how == How::Typed) {
            n = typed(kav::LineEditMode::New, n);
        } else if (c.how == How::StagedAndPicked) {
            kav::GoodsPicker picker(s(), kav::salesReturnKind());
            picker.clearStaging();
            typed(kav::LineEditMode::StageAdd, {});
            EXPECT_EQ(row("select ts_sl,ts_zsl,ts_zhdj,ts_cbj from qmv_tempspxf2 where a_name='admin'"), "3/3/1/10");
            n = picker.confirm({ false, n, today, W, Customer });
        } else {
            const auto r = service().scanBarcode(prompt, n, today, "6900006", W, {});
            EXPECT_TRUE(r.added) << prompt.last().toStdString();
            n = r.djh;
        }
        ASSERT_FALSE(n.isEmpty());
        EXPECT_EQ(row("select th_sl,th_zsl,g_zhxs,th_cbj,th_zcb from qmv_xsthsp where gl_djh=?", { n }), QString::fromLatin1(c.line));
        const double before = stock("A");
        ASSERT_EQ(save(input(n, 0)), n);
        prompt.clear();
        EXPECT_EQ(service().approveSelected(prompt, n), ApproveResult::Posted) << prompt.last().toStdString();
        EXPECT_DOUBLE_EQ(stock("A"), before + c.back);
        EXPECT_EQ(row("select gl_sl,gl_cbj from qmv_goodslist where gl_djh=? and gl_flag='xt'", { n }), QString::fromLatin1(c.ledger));
    }
}

TEST_F(SalesReturnTest, BarcodesOfUnitsAndExtraBarcodes)
{
    receive("A", 10, 10);
    const QString n = service().newNumber(today);
    // A carton: its unit, factor, retail price and the cost of twelve pieces.
    auto r = service().scanBarcode(prompt, n, today, "6900012", W, {});
    ASSERT_TRUE(r.added);
    EXPECT_EQ(row("select dw_name,g_zhxs,th_sl,th_zsl,th_dj,th_lsj,th_cbj,th_zcb,g_sptm from qmv_xsthsp where id=?",
                  { r.lineId }),
        "箱/12/1/12/230/280/120/120/6900012");
    // An extra barcode stands for the base unit.
    r = service().scanBarcode(prompt, n, today, "6900099", W, {});
    ASSERT_TRUE(r.added);
    EXPECT_EQ(row("select g_sn,dw_name,g_zhxs,th_dj,th_lsj from qmv_xsthsp where id=?", { r.lineId }), "B/个/1/8/10");
    // The option against repeats refuses the goods under another of its barcodes.
    DocumentService::ScanOptions once;
    once.noDuplicates = true;
    r = service().scanBarcode(prompt, n, today, "6900001", W, once);
    EXPECT_FALSE(r.added);
    EXPECT_TRUE(r.clearBox);
    EXPECT_EQ(prompt.last(), "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
    r = service().scanBarcode(prompt, n, today, "0000000", W, {});
    EXPECT_FALSE(r.added);
    EXPECT_EQ(prompt.last(), "当前仓库中没有找到与该条码匹配的商品，请检查！");
}

TEST_F(SalesReturnTest, ReturnsLimitedToGoodsSoldToTheCustomer)
{
    setting("cs_xt", "1");
    receive("A", 10, 10);
    receive("B", 10, 5);
    const QString n = service().newNumber(today);
    auto r = service().scanBarcode(prompt, n, today, "6900001", W, {}, Customer);
    EXPECT_FALSE(r.added);
    EXPECT_FALSE(r.clearBox);
    EXPECT_EQ(prompt.last(), "当前客户销售的商品没有找到与该条码匹配的商品，请检查！");
    db().exec("update qmv_goods set g_sptm='6900001' where g_sn='A'");
    sell({ { "A", 1, 20, 10 } }, 20);
    db().exec("update qmv_lsxssp set g_sptm='6900001' where g_sn='A'");
    r = service().scanBarcode(prompt, n, today, "6900001", W, {}, Customer);
    EXPECT_TRUE(r.added);

    // The picker offers only what the customer bought from the warehouse.
    kav::GoodsPicker picker(s(), kav::salesReturnKind());
    kav::PickerTarget t { false, n, today, W, Customer };
    const auto sold = picker.listQuery(false, false, t);
    EXPECT_EQ(text("select group_concat(g_sn) from (" + sold.query.sql + ")", sold.query.params), "A");
    // An empty setting limits the list too; only "0" and "False" do not.
    setting("cs_xt", "");
    const auto empty = picker.listQuery(false, false, t);
    EXPECT_EQ(text("select group_concat(g_sn) from (" + empty.query.sql + ")", empty.query.params), "A");
    setting("cs_xt", "0");
    const auto all = picker.listQuery(false, false, t);
    EXPECT_EQ(text("select count(*) from (" + all.query.sql + ")", all.query.params), "2");
}

TEST_F(SalesReturnTest, PickedGoodsCarryTheCustomerPriceAndTheCost)
{
    receive("A", 10, 10);
    db().exec("insert into qmv_khbj (kh_sn,g_sn,kb_bj,kb_bjrq) values (?,'A',18,?)", { Customer, today });
    kav::GoodsPicker picker(s(), kav::salesReturnKind());
    const QString n = service().newNumber(today);
    const kav::PickerTarget t { false, n, today, W, Customer };
    const auto r = picker.addSelection(prompt, { "A", "B" }, 2, t);
    EXPECT_EQ(r.staged, 2);
    EXPECT_EQ(picker.confirm(t), n);
    // A quick add stages one piece, whatever quantity the box holds.
    EXPECT_EQ(row("select th_dj,th_sl,th_zje,th_cbj,th_zcb,th_lsj,g_zhxs,th_zhje,ids,idck from qmv_xsthsp "
                  "where gl_djh=? and g_sn='A'",
                  { n }),
        "18/1/18/10/10/25/1/18/0/0");
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");
}

// The return's picker refuses nothing itself: a choice of more than 300
// goods is staged whole, one piece each, and the staged rows take no typed
// values.
TEST_F(SalesReturnTest, ThePickerStagesAChoiceOfAnySize)
{
    setting("cs_xt", "0");
    QStringList goods;
    for (int i = 0; i < 301; ++i) {
        const QString g = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        db().exec(
            "insert into qmv_goods (g_sn,g_name,g_jm,g_jy,dw_name,g_sj,g_lsj) values (?,?,?,0,'个',5,6)", { g, g, g });
        goods << g;
    }
    kav::GoodsPicker picker(s(), kav::salesReturnKind());
    picker.clearStaging();
    const QString n = service().newNumber(today);
    const kav::PickerTarget t { false, n, today, W, Customer };
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt, goods, 3, t).staged, 301);
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    EXPECT_EQ(text("select count(*) from qmv_tempspxf2 where a_name='admin' and ts_sl=1"), "301");
    const qint64 staged = number("select id from qmv_tempspxf2 where a_name='admin' order by id limit 1");
    for (const char* field : { "sl", "dj", "dzl", "taxdj" })
        EXPECT_FALSE(picker.editStaged(staged, QString::fromLatin1(field), "2", &prompt)) << field;
    picker.clearStaging();
}

// A line the picker stages by itself (a batch) has no remark and no serial
// numbers at all, on a sales return and on a sales order alike; the
// return's staged row names no source, stock-out link 0 and no batches.
TEST_F(SalesReturnTest, APickedLineHasNoRemarkAndNoSerialNumbers)
{
    receive("A", 10, 10);
    receive("B", 10, 10);
    const struct {
        const char* what;
        const kav::DocKind& (*kind)();
        const char* lines; // line table
        const char* remark; // its remark column
    } cases[] = {
        { "return", &kav::salesReturnKind, "qmv_xsthsp", "th_bz" },
        { "order", &kav::salesOrderKind, "qmv_xssp", "ls_bz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kav::DocKind& k = c.kind();
        kav::GoodsPicker picker(s(), k);
        picker.clearStaging();
        const QString n = DocumentService(s(), k).newNumber(today);
        const kav::PickerTarget t { false, n, today, W, Customer };
        ASSERT_EQ(picker.addSelection(prompt.yes(), { "A", "B" }, 1, t).staged, 2);
        if (k.lineTable == QLatin1String("qmv_xsthsp")) {
            EXPECT_EQ(text("select group_concat(m,',') from (select coalesce(gl_djh2,'-')||'|'||"
                           "coalesce(cast(idck as text),'-')||'|'||coalesce(ids,'-') as m from qmv_tempspxf2 "
                           "where a_name='admin' order by id) t"),
                "|0|0,|0|0");
        }
        EXPECT_EQ(picker.confirm(t), n);
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=? and %2 is null and g_xlh is null")
                           .arg(QString::fromUtf8(c.lines), QString::fromUtf8(c.remark)),
                      { n }),
            "2");
    }
}

// The picker's lines take their source number, stock-out link and batches
// from their staged rows as they stand: a row the line editor staged has
// none (NULL), a row the picker staged itself names no source, link 0 and
// batches "0", and a staged row that names them hands them on.
TEST_F(SalesReturnTest, APickedLineTakesItsSourceLinkAndBatchesFromItsStagedRow)
{
    receive("A", 10, 10);
    receive("B", 10, 10);
    kav::GoodsPicker picker(s(), kav::salesReturnKind());
    picker.clearStaging();
    const QString n = service().newNumber(today);
    const kav::PickerTarget t { false, n, today, W, Customer };
    kav::LineEditor e(s(), kav::salesReturnKind(), { kav::LineEditMode::StageAdd, "A", 0, {}, today, W, Customer });
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    ASSERT_EQ(picker.addSelection(prompt.yes(), { "A", "B" }, 1, t).staged, 2);
    db().exec("update qmv_tempspxf2 set gl_djh2='XS2601010001',idck=7,ids='3,4' where id=(select max(id) from "
              "qmv_tempspxf2 where a_name='admin')");
    const QString marks
        = "select group_concat(m,';') from (select coalesce(gl_djh2,'-')||'|'||"
          "coalesce(cast(idck as text),'-')||'|'||coalesce(ids,'-') as m from %1 where %2 order by id) t";
    const QString staged = "-|-|-;|0|0;XS2601010001|7|3,4";
    EXPECT_EQ(text(marks.arg(QStringLiteral("qmv_tempspxf2"), QStringLiteral("a_name='admin'"))), staged);
    ASSERT_EQ(picker.confirm(t), n);
    EXPECT_EQ(text(marks.arg(QStringLiteral("qmv_xsthsp"), QStringLiteral("gl_djh=?")), { n }), staged);
}

TEST_F(SalesReturnTest, PickedRowsCarryNoTaxWhileScansTakeTheDefaultRate)
{
    setting("cs_tax", "13");
    receive("A", 10, 10);
    kav::GoodsPicker picker(s(), kav::salesReturnKind());
    const QString n = service().newNumber(today);
    const kav::PickerTarget t { false, n, today, W, Customer };
    ASSERT_EQ(picker.addSelection(prompt, { "A", "B" }, 2, t).staged, 2);
    EXPECT_EQ(row("select ts_tax,ts_taxdj,ts_taxje,ts_je,ts_zje from qmv_tempspxf2 where a_name='admin' and g_sn='A'"),
        "0/20/0/20/20");
    picker.clearStaging();
    // A scan takes the default rate and keeps its price in th_zhje.
    const auto r = service().scanBarcode(prompt, n, today, "6900002", W, {});
    ASSERT_TRUE(r.added);
    EXPECT_EQ(row("select th_tax,th_taxdj,th_je,th_zje,th_zhje from qmv_xsthsp where id=?", { r.lineId }),
        "13/9.04/8/9.04/8");
}

// A new line of a scan keeps its amounts and cost unrounded, whatever the
// total decimals.
TEST_F(SalesReturnTest, AScannedNewLineKeepsItsAmountsUnrounded)
{
    setting("cs_tax", "13");
    s().settings.amountDecimals = 4;
    setting("cs_zjews", "True");
    setting("cs_jews", "2");
    db().exec("update qmv_goods set g_sj=10.0125,g_sj1=10.0125,g_sj2=10.0125,g_sj3=10.0125,g_sj4=10.0125,"
              "g_sj5=10.0125,g_lsj=10.0125 where g_sn='B'");
    receive("B", 10, 10.005);
    const QString n = service().newNumber(today);
    const auto r = service().scanBarcode(prompt, n, today, "6900002", W, {});
    ASSERT_TRUE(r.added) << prompt.last().toStdString();
    EXPECT_EQ(row("select th_je,th_taxje,th_zje,th_zcb from qmv_xsthsp where id=?", { r.lineId }),
        "10.0125/1.301625/11.314125/10.005");
}

// The retail price typed in the line editor is stored as typed.
TEST_F(SalesReturnTest, TheRetailPriceIsStoredAsTyped)
{
    receive("A", 10, 10);
    const QString n = service().newNumber(today);
    kav::LineEditor e(s(), kav::salesReturnKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    e.salePriceChanged(12.345);
    ASSERT_TRUE(e.confirm(prompt)) << prompt.last().toStdString();
    EXPECT_EQ(text("select th_lsj from qmv_xsthsp where gl_djh=?", { e.djh() }), "12.345");
}

TEST_F(SalesReturnTest, SerialNumbersOfAReturnAreChecked)
{
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_jhrq) values ('A',?,'X1',0,?),('A',?,'X2',1,?)",
        { W, today, W, today });
    const QString n = service().newNumber(today);
    // A unit still in stock was never sold: refused.
    kav::LineEditor inStock(s(), kav::salesReturnKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    inStock.serialsChanged("X2");
    EXPECT_FALSE(inStock.confirm(prompt));
    EXPECT_EQ(prompt.last(), "串号：X2\r\n已在库存中，不能退货！");
    // An unknown unit is asked about; No writes nothing.
    kav::LineEditor unknown(s(), kav::salesReturnKind(), { kav::LineEditMode::New, "A", 0, n, today, W, Customer });
    unknown.serialsChanged("X9");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    EXPECT_FALSE(unknown.confirm(prompt));
    // The serials one per line, then one line break before the text.
    EXPECT_EQ(prompt.last(), "串号：X9\r\n\r\n在仓库中不存在。\r\n确定要通过退货操作，把他们保存在仓库中吗？");
    EXPECT_EQ(text("select count(*) from qmv_xsthsp"), "0");
    // A unit sold out of this warehouse comes back without a question, and into stock on approval.
    prompt.clear();
    const QString saved = addLine(n, "A", 1, 20, "X1");
    EXPECT_TRUE(prompt.log.empty());
    ASSERT_EQ(save(input(saved, 0)), saved);
    EXPECT_EQ(service().approve(prompt, saved), ApproveResult::Posted);
    EXPECT_EQ(text("select t_sl from qmv_tkc where g_sn='A' and t_xlh='X1'"), "1");
}

// The duplicate question of the pickers by kind: purchase pickers count every
// operator's line under the draft number, sales pickers only the operator's
// own, and the sales return picker asks nothing at all.
TEST_F(SalesReturnTest, EachPickerCountsGoodsAddedAgainByItsOwnRule)
{
    receive("A", 10, 10);
    struct Case {
        const char* name;
        const kav::DocKind& kind;
        bool othersLineAsks; // another operator's line of the goods under the number
        bool ownLineAsks;
        bool batchAsks; // a batch meeting the staged goods again
    } cases[] = {
        { "receipt", kav::purchaseReceiptKind(), true, true, true },
        { "purchase order", kav::purchaseOrderKind(), true, true, true },
        { "sales bill", kav::salesBillKind(), false, true, true },
        { "sales order", kav::salesOrderKind(), false, true, true },
        { "sales return", kav::salesReturnKind(), false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = QStringLiteral("DUP0001");
        db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(c.kind.lineTable), { n });
        db().exec(
            QStringLiteral("insert into %1 (gl_djh,g_sn,a_name) values (?,'A','other')").arg(c.kind.lineTable), { n });
        kav::GoodsPicker picker(s(), c.kind);
        picker.clearStaging();
        const kav::PickerTarget t { false, n, today, W, Customer, 1 };
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::No);
        picker.addSelection(prompt, { "A" }, 1, t);
        EXPECT_EQ(prompt.said(kav::picker_texts::askDuplicate), c.othersLineAsks);
        db().exec(QStringLiteral("update %1 set a_name='admin' where gl_djh=?").arg(c.kind.lineTable), { n });
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::No);
        picker.addSelection(prompt, { "A" }, 1, t);
        EXPECT_EQ(prompt.said(kav::picker_texts::askDuplicate), c.ownLineAsks);
        db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(c.kind.lineTable), { n });
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        picker.addSelection(prompt, { "A", "B" }, 1, t);
        prompt.clear();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        picker.addSelection(prompt, { "A", "B" }, 1, t);
        EXPECT_EQ(prompt.said(kav::picker_texts::askDuplicate), c.batchAsks);
        picker.clearStaging();
    }
}

} // namespace
} // namespace kavtest
