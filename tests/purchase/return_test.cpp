#include "receipt_fixture.h"

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgth.h"

using kav::ApproveResult;
using kav::DocumentService;

namespace kavtest {
namespace {

// Receipts bring goods in through the receipt's frame; returns go out through
// the return's. The supplier is 100001, the warehouse 100001.
class ReturnTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        returns_ = std::make_unique<DocumentService>(s(), kav::purchaseReturnKind());
    }

    DocumentService& returns() { return *returns_; }

    // An approved receipt of the lines (goods, quantity, price).
    QString receive(std::initializer_list<std::tuple<const char*, double, double>> lines, double paid = 0)
    {
        QString n = service().newNumber(today);
        for (const auto& [g, q, p] : lines)
            n = addLine(n, QString::fromUtf8(g), q, p);
        const QString saved = save(input(n, paid, 1));
        EXPECT_EQ(service().approve(prompt, saved), ApproveResult::Posted);
        return saved;
    }

    QString addReturnLine(const QString& djh, const QString& goods, double qty, double price)
    {
        return addLine(djh, goods, qty, price, returns_.get());
    }

    kav::DocHeaderInput returnInput(const QString& djh, double paid = 0, const QString& receipt = {})
    {
        kav::DocHeaderInput in = input(djh, paid);
        if (!receipt.isEmpty())
            in.extra.insert(kav::cgth_keys::zdth, receipt);
        return in;
    }

    // What posting touches: stock, cost, supplier balance, ledger rows.
    QString bookState()
    {
        return row(
            "select (select group_concat(g_sn||':'||kc_sl||':'||kc_cbj,',') from (select * from qmv_kcsp "
            "where ck_sn='100001' order by g_sn) as k),"
            "(select group_concat(g_sn||':'||g_kc||':'||g_pjjj,',') from (select * from qmv_goods order by g_sn) "
            "as g),"
            "(select ghs_lwje from qmv_ghsxx where ghs_sn='100001'),"
            "(select count(*) from qmv_goodslist),(select count(*) from qmv_ysyfk),"
            "(select count(*) from qmv_xjyh)");
    }

    // The picker's target: a fresh return of the supplier out of the warehouse.
    kav::PickerTarget pickerTarget()
    {
        kav::PickerTarget t;
        t.djh = returns().newNumber(today);
        t.date = today;
        t.warehouse = "100001";
        t.party = "100001";
        return t;
    }

    std::unique_ptr<DocumentService> returns_;
};

TEST_F(ReturnTest, SavePendingApproveAndUnapproveRestoreTheBooks)
{
    receive({ { "A", 10, 12 } });
    const QString before = bookState();

    const QString n = returns().newNumber(today);
    EXPECT_TRUE(n.startsWith("CT"));
    addReturnLine(n, "A", 4, 12);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = returns().save(prompt, returnInput(n));
    ASSERT_TRUE(r.saved) << prompt.last().toStdString();
    EXPECT_TRUE(prompt.said(kav::purchaseReturnKind().askSavePending));
    EXPECT_EQ(row("select th_yfje,th_sfje,th_jsfs,th_status from qmv_thd where gl_djh=?", { r.djh }), "-48/0/1/0");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"),
        QStringLiteral("增加未审核采购退货单%1，共1种商品").arg(r.djh));
    // Pending: nothing posted yet; the pending list shows it.
    EXPECT_EQ(bookState(), before);
    const auto p = returns().pendingQuery({});
    EXPECT_EQ(db().rows(p.sql, p.params).text(0, "gl_djh"), r.djh);
    // "全部供货商" lists every return; "当前供货商" is searched as typed.
    for (const auto& [party, listed] : { std::pair { "全部供货商", 1 }, std::pair { "当前供货商", 0 } }) {
        const auto byParty = returns().pendingQuery({ QString::fromUtf8(party), {} });
        EXPECT_EQ(db().rows(byParty.sql, byParty.params).size(), listed) << party;
    }

    EXPECT_EQ(returns().approveSelected(prompt.yes(), r.djh), ApproveResult::Posted);
    EXPECT_EQ(text("select th_status from qmv_thd where gl_djh=?", { r.djh }), "1");
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "6");
    EXPECT_EQ(row("select gl_sl,gl_zje from qmv_goodslist where gl_djh=? and gl_flag='ct'", { r.djh }), "-4/-48");
    EXPECT_EQ(number("select ghs_lwje from qmv_ghsxx where ghs_sn='100001'"), 120 - 48);
    // The query tab's document view lists it with its negative amounts.
    kav::QueryFilter f { today, today, {}, {} };
    const auto q = returns().docViewQuery(f);
    const kav::Rows docs = db().rows(q.sql, q.params);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs.text(0, "yfje"), "-48");
    EXPECT_EQ(docs.text(0, "wfje"), "-48");

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_EQ(returns().unapprove(prompt, r.djh), kav::UnapproveResult::Done);
    EXPECT_EQ(text("select th_status from qmv_thd where gl_djh=?", { r.djh }), "0");
    EXPECT_EQ(bookState(), before);
}

TEST_F(ReturnTest, WholeReceiptReturnCopiesEveryLineAndMarksTheReceiptOnce)
{
    const QString receipt = receive({ { "A", 3, 12 }, { "B", 2, 5 } });
    db().exec("update qmv_jhsp set g_xlh='SN1' where gl_djh=? and g_sn='A'", { receipt });
    EXPECT_EQ(kav::cgth::wholeReturnRefusal(s(), receipt), "");

    const QString n = kav::cgth::copyReceipt(s(), receipt, today);
    const kav::Rows lines = db().rows("select * from qmv_thsp where gl_djh=? order by id", { n });
    ASSERT_EQ(lines.size(), 2);
    const kav::Rows source = db().rows("select * from qmv_jhsp where gl_djh=? order by id", { receipt });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines.text(i, "g_sn"), source.text(i, "g_sn"));
        EXPECT_EQ(lines.text(i, "th_sl"), source.text(i, "jh_sl"));
        EXPECT_EQ(lines.text(i, "th_zje"), source.text(i, "jh_zje"));
        EXPECT_EQ(lines.text(i, "gl_djh2"), receipt);
        EXPECT_EQ(lines.text(i, "idck"), source.text(i, "id2"));
        EXPECT_EQ(lines.text(i, "ids"), "0");
        EXPECT_EQ(lines.text(i, "a_name"), "admin");
    }
    EXPECT_EQ(lines.text(0, "g_xlh"), "SN1");
    const auto head = kav::cgth::readReceipt(s(), receipt);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->due, 46);

    // Closing without saving leaves the receipt unmarked; saving marks it.
    EXPECT_EQ(text("select j_th from qmv_jhd where gl_djh=?", { receipt }), "0");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = returns().save(prompt, returnInput(n, 0, receipt));
    ASSERT_TRUE(r.saved) << prompt.last().toStdString();
    EXPECT_EQ(row("select j_th,j_dhdid from qmv_jhd where gl_djh=?", { receipt }), "1/" + r.djh);
    EXPECT_EQ(kav::cgth::wholeReturnRefusal(s(), receipt), kav::cgth::kAlreadyReturned);
    EXPECT_EQ(kav::cgth::wholeReturnRefusal(s(), r.djh), kav::cgth::onlyReceiptsText(r.djh));

    // A second copy saved meanwhile by someone else is refused and rolled back.
    const QString n2 = kav::cgth::copyReceipt(s(), receipt, today);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    EXPECT_FALSE(returns().save(prompt, returnInput(n2, 0, receipt)).saved);
    EXPECT_EQ(prompt.last(), kav::cgth::kAlreadyReturned);
    EXPECT_EQ(text("select count(*) from qmv_thd"), "1");

    // Deleting the pending return frees the receipt again.
    EXPECT_TRUE(returns().deletePending(prompt.yes(), r.djh));
    EXPECT_EQ(row("select j_th,j_dhdid from qmv_jhd where gl_djh=?", { receipt }), "0/");
    EXPECT_EQ(text("select log_note from qmv_log order by id desc limit 1"), "删除采购退货单：" + r.djh);
}

// A receipt handed over by the receipt window comes with its serial numbers;
// one chosen by the return's own "整单退货" comes without them.
TEST_F(ReturnTest, AWholeReceiptCopyTakesTheSerialsOnlyWhenAsked)
{
    const QString receipt = receive({ { "A", 1, 12 } });
    db().exec("update qmv_jhsp set g_xlh='SN1' where gl_djh=?", { receipt });
    const struct {
        bool serials;
        const char* copied;
    } cases[] = { { true, "SN1" }, { false, "" } };
    for (const auto& c : cases) {
        const QString n = kav::cgth::copyReceipt(s(), receipt, today, c.serials);
        EXPECT_EQ(text("select g_xlh from qmv_thsp where gl_djh=?", { n }), c.copied) << c.serials;
        EXPECT_EQ(text("select th_sl from qmv_thsp where gl_djh=?", { n }), "1") << c.serials;
        db().exec("delete from qmv_thsp where gl_djh=?", { n });
    }
}

TEST_F(ReturnTest, DeletingTheLastLineOfAReturnAlsoFreesItsReceipt)
{
    const QString receipt = receive({ { "A", 3, 12 } });
    const QString n = kav::cgth::copyReceipt(s(), receipt, today);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = returns().save(prompt, returnInput(n, 0, receipt));
    ASSERT_TRUE(r.saved);
    const int logs = text("select count(*) from qmv_log").toInt();
    const qint64 id = text("select id from qmv_thsp where gl_djh=?", { r.djh }).toLongLong();
    EXPECT_EQ(returns().deletePendingLine(prompt.yes(), r.djh, id), DocumentService::LineDeleted::Document);
    EXPECT_EQ(text("select count(*) from qmv_thd"), "0");
    EXPECT_EQ(text("select j_th from qmv_jhd where gl_djh=?", { receipt }), "0");
    EXPECT_EQ(text("select count(*) from qmv_log").toInt(), logs); // no log line
}

TEST_F(ReturnTest, StockChecksAtSave)
{
    receive({ { "A", 10, 12 } });
    struct Case {
        const char* goods;
        double qty;
        bool negativeAllowed;
        const char* firstText; // what the save says first (asked, or shown)
        bool saved;
    } cases[] = {
        { "B", 1, false, "当前仓库中商品‘商品B’库存不足，\r\n\r\n不能退货。", false },
        { "B", 1, true, "当前仓库中商品‘商品B’不存在，\r\n\r\n退货将会出现负库存，是否继续？", true },
        { "A", 20, false, "该单据中至少一种商品库存不足，\r\n\r\n“A”：不能退货！", false },
        { "A", 20, true, "该单据中至少一种商品库存不足，\r\n\r\n“A”：退货将会出现负库存，是否继续？", true },
    };
    for (const Case& c : cases) {
        setting("cs_kc", c.negativeAllowed ? "1" : "0");
        db().exec("delete from qmv_thsp where a_name='admin' and gl_djh not in (select gl_djh from qmv_thd)");
        const int headers = text("select count(*) from qmv_thd").toInt();
        const QString n = addReturnLine(returns().newNumber(today), c.goods, c.qty, 12);
        prompt.clear();
        prompt.answers = { kav::Prompt::Answer::Yes, kav::Prompt::Answer::Yes, kav::Prompt::Answer::Yes };
        const auto r = returns().save(prompt, returnInput(n));
        EXPECT_EQ(r.saved, c.saved) << c.goods << c.qty;
        ASSERT_FALSE(prompt.log.empty());
        EXPECT_EQ(prompt.log.front().text, QString::fromUtf8(c.firstText));
        EXPECT_EQ(prompt.log.front().kind == "ask", c.negativeAllowed);
        EXPECT_EQ(text("select count(*) from qmv_thd").toInt(), headers + (c.saved ? 1 : 0));
    }
    // The save asks nothing about serial numbers: those were the line editor's.
    db().exec("delete from qmv_thsp where a_name='admin' and gl_djh not in (select gl_djh from qmv_thd)");
    const QString n = addReturnLine(returns().newNumber(today), "A", 1, 12);
    db().exec("update qmv_thsp set g_xlh='SN-Z' where gl_djh=?", { n });
    prompt.clear();
    prompt.answers = { kav::Prompt::Answer::Yes, kav::Prompt::Answer::Yes, kav::Prompt::Answer::Yes };
    EXPECT_TRUE(returns().save(prompt, returnInput(n)).saved);
    for (const auto& said : prompt.log)
        EXPECT_FALSE(said.text.startsWith("串号：")) << said.text.toStdString();
}

TEST_F(ReturnTest, LineEditorRefusesMoreThanStockAndAsksAboutUnknownSerials)
{
    receive({ { "A", 3, 12 } });
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN-1',1)");
    auto editor = [&](double qty, const QString& serials) {
        kav::LineEditorTarget t { kav::LineEditMode::StageAdd, "A", 0, {}, today, "100001", "100001" };
        auto e = std::make_unique<kav::LineEditor>(s(), kav::purchaseReturnKind(), t);
        e->quantityChanged(qty);
        if (!serials.isEmpty())
            e->serialsChanged(serials);
        return e;
    };
    kav::GoodsPicker picker(s(), kav::purchaseReturnKind());
    picker.clearStaging();

    // The history lists the goods' approved receipts.
    const auto h = editor(1, {})->historyQuery();
    EXPECT_EQ(row(h.sql, h.params).section('/', 2, 3), "12/3");
    // Only "0" or "False" lists other suppliers' lines: an empty setting restricts.
    kav::LineEditor other(
        s(), kav::purchaseReturnKind(), { kav::LineEditMode::StageAdd, "A", 0, {}, today, "100001", "100009" });
    for (const auto& [employ, listed] : { std::pair { "", "0" }, std::pair { "0", "1" } }) {
        setting("cs_employ", employ);
        const auto q = other.historyQuery();
        EXPECT_EQ(text("select count(*) from (" + q.sql + ") as h", q.params), listed) << employ;
    }

    setting("cs_kc", "0");
    EXPECT_FALSE(editor(0, {})->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::cgth::kQtyRefused);
    EXPECT_FALSE(editor(5, {})->confirm(prompt));
    EXPECT_EQ(prompt.last(), kav::cgth::kStockRefused);
    setting("cs_kc", "1");
    EXPECT_FALSE(editor(5, {})->confirm(prompt.no()));
    EXPECT_EQ(prompt.last(), kav::cgth::kAskNegativeStock);
    EXPECT_EQ(picker.stagedCount(), 0);

    // A serial not in the warehouse is asked about before anything is written;
    // the quantity follows the serials.
    EXPECT_FALSE(editor(1, "SN-1\nSN-X")->confirm(prompt.no()));
    EXPECT_EQ(prompt.last(), kav::cgth::notInStockQuestion("SN-X\r\n"));
    EXPECT_TRUE(editor(1, "SN-1\nSN-X")->confirm(prompt.yes()));
    EXPECT_EQ(row("select ts_sl,ts_zje,ids,gl_djh2 from qmv_tempspxf2 where a_name='admin'"), "2/24/0/");
}

TEST_F(ReturnTest, PickerStagesOneEachAfterOneStockAnswerAndCopiesIntoTheReturn)
{
    addGoods("C", 7);
    receive({ { "A", 0.5, 12 }, { "C", 4, 7 } });
    db().exec("update qmv_goods set g_cgpl=3 where g_sn='A'"); // listed first
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('C','100001','C-01',1),('C','100001','C-02',1)");
    setting("cs_ct", ""); // empty counts as on: only the supplier's goods
    setting("cs_kc", "1");
    kav::GoodsPicker picker(s(), kav::purchaseReturnKind());
    const kav::PickerTarget t = pickerTarget();
    const auto list = picker.listQuery(false, false, t);
    const kav::Rows goods = db().rows(list.query.sql, list.query.params);
    ASSERT_EQ(goods.size(), 2); // B was never received from the supplier
    EXPECT_EQ(goods.text(0, "g_sn"), "A");
    EXPECT_EQ(goods.text(0, "kc_sl"), "0.5");

    // A (0.5 in stock) and B (none) are short: one question, answered No, covers both.
    picker.clearStaging();
    prompt.clear();
    const auto r = picker.addSelection(prompt.no(), { "A", "B", "C" }, 0, t);
    EXPECT_EQ(r.staged, 1);
    EXPECT_EQ(prompt.log.size(), 1u);
    EXPECT_EQ(prompt.last(), kav::cgth::kAskNegativeStock);
    EXPECT_EQ(row("select g_sn,ts_sl,g_xlh,ids from qmv_tempspxf2 where a_name='admin'"), "C/1/C-01/0");

    // Without negative stock A (0.5 is above 0) is still listed, but refused once when added.
    setting("cs_kc", "0");
    const auto strict = picker.listQuery(false, false, t);
    EXPECT_EQ(db().rows(strict.query.sql, strict.query.params).size(), 2);
    prompt.clear();
    EXPECT_EQ(picker.addSelection(prompt, { "A", "C" }, 0, t).staged, 1);
    EXPECT_EQ(prompt.texts(), QStringList { kav::cgth::kStockRefused });

    const QString n = picker.confirm(t);
    EXPECT_EQ(text("select count(*) from qmv_thsp where gl_djh=?", { n }), "2");
    EXPECT_EQ(text("select group_concat(ids) from qmv_thsp where gl_djh=?", { n }), "0,0");
    EXPECT_EQ(picker.stagedCount(), 0);
}

// A staged row of the return changes only through the line editor, which
// checks the stock and the serials: its cells take no typed value.
TEST_F(ReturnTest, StagedRowsTakeNoTypedValues)
{
    addGoods("C", 7);
    receive({ { "C", 4, 7 }, { "A", 2, 5 } });
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('C','100001','C-01',1)");
    kav::GoodsPicker picker(s(), kav::purchaseReturnKind());
    const kav::PickerTarget t = pickerTarget();
    picker.clearStaging();
    ASSERT_EQ(picker.addSelection(prompt, { "C", "A" }, 0, t).staged, 2);
    const qint64 id = number("select id from qmv_tempspxf2 where a_name='admin' and g_sn='C'");
    const QString cells = "select ts_sl,ts_dj,ts_taxdj,ts_tax,ts_dzl,ts_zje,g_xlh from qmv_tempspxf2 where id=?";
    const QString before = row(cells, { id });
    EXPECT_TRUE(before.startsWith("1/")) << before.toStdString();
    for (const char* field : { "sl", "dj", "taxdj", "tax", "dzl" })
        EXPECT_FALSE(picker.editStaged(id, field, "9", &prompt)) << field;
    EXPECT_EQ(row(cells, { id }), before);
}

// A line the picker stages by itself (a batch) has no remark and no serial
// numbers of its own: a receipt's and an order's none at all, a return's
// only the first serial number in stock.
TEST_F(ReturnTest, APickedLineHasNoRemarkAndOnlyTheSerialNumberItWasPickedWith)
{
    addGoods("C", 7);
    receive({ { "C", 4, 7 }, { "A", 2, 5 } });
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('C','100001','C-01',1)");
    const struct {
        const char* what;
        const kav::DocKind& (*kind)();
        const char* lines; // line table
        const char* marks; // remark|serials|second serials of the two lines, in order
    } cases[] = {
        { "receipt", &kav::purchaseReceiptKind, "qmv_jhsp", "-|-|-,-|-|-" },
        { "order", &kav::purchaseOrderKind, "qmv_cgsp", "-|-|-,-|-|-" },
        { "return", &kav::purchaseReturnKind, "qmv_thsp", "-|C-01|-,-||-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kav::DocKind& k = c.kind();
        kav::GoodsPicker picker(s(), k);
        kav::PickerTarget t = pickerTarget();
        t.djh = DocumentService(s(), k).newNumber(today);
        picker.clearStaging();
        ASSERT_EQ(picker.addSelection(prompt.yes(), { "C", "A" }, 1, t).staged, 2);
        const QString n = picker.confirm(t);
        const QString remark = QString::fromUtf8(c.lines) == "qmv_thsp" ? "th_bz" : "jh_bz";
        const QString second = QString::fromUtf8(c.lines) == "qmv_thsp" ? "'-'" : "coalesce(g_xlh2,'-')";
        EXPECT_EQ(text(QStringLiteral("select group_concat(m,',') from (select coalesce(%1,'-')||'|'||"
                                      "coalesce(g_xlh,'-')||'|'||%2 as m from %3 where gl_djh=? order by id) t")
                           .arg(remark, second, QString::fromUtf8(c.lines)),
                      { n }),
            QString::fromUtf8(c.marks));
    }
}

// A row the return's line editor stages names no receipt (NULL) and the
// link "0", as does the line it becomes; a row the picker stages itself
// names an empty receipt.
TEST_F(ReturnTest, ARowTheLineEditorStagesNamesNoReceipt)
{
    addGoods("C", 7);
    receive({ { "C", 4, 7 }, { "A", 2, 5 } });
    kav::GoodsPicker picker(s(), kav::purchaseReturnKind());
    const kav::PickerTarget t = pickerTarget();
    picker.clearStaging();
    kav::LineEditor e(
        s(), kav::purchaseReturnKind(), { kav::LineEditMode::StageAdd, "A", 0, {}, today, "100001", "100001" });
    ASSERT_TRUE(e.confirm(prompt.yes())) << prompt.last().toStdString();
    ASSERT_EQ(picker.addSelection(prompt.yes(), { "C", "A" }, 0, t).staged, 2);
    const QString marks = "select group_concat(m,';') from (select coalesce(gl_djh2,'-')||'|'||coalesce(ids,'-') "
                          "as m from %1 where %2 order by id) t";
    EXPECT_EQ(text(marks.arg(QStringLiteral("qmv_tempspxf2"), QStringLiteral("a_name='admin'"))), "-|0;|0;|0");
    const QString n = picker.confirm(t);
    EXPECT_EQ(text(marks.arg(QStringLiteral("qmv_thsp"), QStringLiteral("gl_djh=?")), { n }), "-|0;|0;|0");
}

TEST_F(ReturnTest, PendingAmountsFollowTheLinesNegative)
{
    receive({ { "A", 10, 12 } });
    const QString n = addReturnLine(returns().newNumber(today), "A", 2, 50);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    const auto r = returns().save(prompt, returnInput(n, 100));
    ASSERT_TRUE(r.saved);
    // A line of 20 added to the pending return of 100.
    db().exec("insert into qmv_thsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_dj,th_taxdj,th_je,th_zje,th_dzl) values "
              "(?,'A','admin',1,1,20,20,20,20,1)",
        { r.djh });
    returns().pendingTotals(r.djh);
    EXPECT_EQ(row("select th_yfje,th_sfje from qmv_thd where gl_djh=?", { r.djh }), "-120/-120");
    setting("cs_cgje", "1");
    db().exec("update qmv_thd set th_sfje=0 where gl_djh=?", { r.djh });
    returns().pendingTotals(r.djh);
    EXPECT_EQ(row("select th_yfje,th_sfje from qmv_thd where gl_djh=?", { r.djh }), "-120/0");
}

// The query tab's summary of returns lists a returned goods item whose
// category row is gone, with its sums: its returns are not lost from the sums.
TEST_F(ReturnTest, SummaryKeepsGoodsWhoseCategoryIsGone)
{
    receive({ { "A", 10, 12 } });
    const QString n = returns().newNumber(today);
    addReturnLine(n, "A", 4, 12);
    const auto r = returns().save(prompt.yes(), returnInput(n));
    ASSERT_TRUE(r.saved) << prompt.last().toStdString();
    ASSERT_EQ(returns().approveSelected(prompt.yes(), r.djh), ApproveResult::Posted);
    db().exec("update qmv_goods set gc_sn='99990001' where g_sn='A'");
    const auto q = returns().summaryQuery({ today, today, {}, {} });
    const kav::Rows rows = db().rows(q.sql, q.params);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "g_sn"), "A");
    EXPECT_EQ(rows.text(0, "sl"), "-4");
    EXPECT_EQ(rows.text(0, "gc_name"), "");
}

// A unit stored without a factor (0, as an import or an older data set may
// leave one) gives its line base quantity 0: the receipt and the return are
// approved on every engine, their ledger rows without a price per base unit.
TEST_F(ReturnTest, ALineInAUnitWithoutAFactorIsApprovedWithoutALedgerPrice)
{
    receive({ { "A", 10, 12 } });
    setting("cs_fzdw", "1");
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_pjjj,g_scjj) values ('A','盒','6900006',0,"
              "24,24,24)");
    struct Case {
        const char* name;
        DocumentService* service;
        const kav::DocKind* kind;
        const char* line; // quantity/base quantity/unit of the line
        const char* flag;
        const char* ledger; // gl_sl/gl_dj/gl_sysl
    };
    const Case cases[] = {
        { "receipt", &service(), &kav::purchaseReceiptKind(), "select jh_sl,jh_zsl,dw_name from qmv_jhsp where gl_djh=?",
            "cj", "0//2" },
        { "return", &returns(), &kav::purchaseReturnKind(), "select th_sl,th_zsl,dw_name from qmv_thsp where gl_djh=?",
            "ct", "0//-2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kav::LineEditor e(s(), *c.kind, { kav::LineEditMode::New, "A", 0, c.service->newNumber(today), today, "100001",
                                            "100001" });
        e.unitChanged("盒");
        e.priceChanged(24);
        e.quantityChanged(2);
        ASSERT_TRUE(e.confirm(prompt.yes())) << prompt.last().toStdString();
        EXPECT_EQ(row(c.line, { e.djh() }), "2/0/盒");
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        const auto r = c.service->save(prompt, input(e.djh(), 0, 1));
        ASSERT_TRUE(r.saved) << prompt.last().toStdString();
        prompt.clear();
        EXPECT_EQ(c.service->approveSelected(prompt, r.djh), ApproveResult::Posted) << prompt.last().toStdString();
        EXPECT_EQ(row("select gl_sl,gl_dj,gl_sysl from qmv_goodslist where gl_djh=? and gl_flag=?", { r.djh, c.flag }),
            QString::fromUtf8(c.ledger));
    }
    EXPECT_EQ(text("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "10");
}

} // namespace
} // namespace kavtest
