// A window acts on the document it listed, by the identity of its header row:
// deleted by another PC and its number given to a newer document (the newest
// number of the day goes to the next one saved), the listed document is gone,
// and no command of the window touches the newer one: 取消审核, 全部取消, the
// header and date changes, 付款 / 收款, 整单退货 and the return's save, 单据作废,
// 核销. Changed meanwhile, a write keeps the other PC's change or is refused.
// Run on both engines; the other PC is a second session on the same set.
#include "approval_fixture.h"
#include "documents/told.h"

#include "interrupting_prompt.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/approval/date_change.h"
#include "posting/approval/unapprove.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"
#include "posting/documents/order_modi.h"
#include "posting/documents/trade_doc_query.h"
#include "posting/documents/trade_header_change.h"
#include "posting/kinds/posting_kind.h"
#include "purchase/cgd.h"
#include "purchase/cgth.h"
#include "purchase/jthcx.h"
#include "sales/spdd.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bmth_doc.h"

#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

const QString kDay = QStringLiteral("2025-03-02");

class ReusedNumberTest : public ApprovalTest {
public:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-03-01 09:00");
        setting("cs_shdj", "0");
        other_ = otherCopy(prog.dir(), s());
        useTestSettings(*other_);
    }
    Session& other() { return *other_; }
    // What a trading document saved by pending() has paid of its 18.
    double paid_ = 18;

    // A pending document of `kind`: A 2 at 9.
    QString pending(const QString& kind)
    {
        const QString at = kDay + QStringLiteral(" 09:00");
        if (kind == "DB")
            return stockDoc(kind, at, {},
                { { { "g_sn", "A" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 5 }, { "db_zje", 10 } } });
        if (kind == "BS")
            return stockDoc(kind, at, {},
                { { { "g_sn", "A" }, { "bs_sl", 2 }, { "bs_dj", 5 }, { "bs_zje", 10 }, { "bs_note", "" } } });
        if (kind == "LY")
            return stockDoc(kind, at, { { "de_sn", "100001" }, { "ly_zje", 10 }, { "ly_flag", 1 } },
                { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
                    { "ly_flag", 1 } } });
        if (kind == "CD" || kind == "XD")
            return order(kind);
        return tradeDoc(kind, at, { { "A", 9, 2, 1, -1, 5 } }, paid_);
    }
    // An order saved through the service, as its window saves it.
    QString order(const QString& kind)
    {
        DocumentService svc(s(), kind == "CD" ? purchaseOrderKind() : salesOrderKind());
        DocLineValues v;
        v.goods = QStringLiteral("A");
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = 9;
        v.qty = v.baseQty = 2;
        v.amount = v.total = 18;
        const QString draft = svc.insertLine(svc.newNumber(kDay), kDay, v);
        DocHeaderInput in;
        in.djh = draft;
        in.date = kDay;
        in.party = in.warehouse = in.handler = QStringLiteral("100001");
        in.partyName = kind == "CD" ? text("select ghs_name from qmv_ghsxx where ghs_sn='100001'")
                                    : text("select kh_name from qmv_khxx where kh_sn='100001'");
        in.extra.insert(QStringLiteral("paid"), 0);
        in.extra.insert(QStringLiteral("jsfs"), 1);
        ScriptedPrompt yes;
        const DocumentService::SaveResult r = svc.save(yes.yes(), in);
        EXPECT_TRUE(r.saved) << yes.texts().join('|').toStdString();
        return r.djh;
    }
    static const OrderTables& tablesOf(const QString& n)
    {
        return n.startsWith("CD") ? purchaseOrderTables() : salesOrderTables();
    }
    static ApproveResult approve(Session& on, const QString& n)
    {
        ScriptedPrompt quiet;
        const QString kind = n.left(2);
        if (kind == "CD" || kind == "XD")
            return orders::approve(on, tablesOf(n), n);
        if (const PostingKind* k = stockDocKindOf(n))
            return approveStockDocument(on, quiet, k->code, n);
        return approveTrade(on, quiet, trade::tradeKind(kind), n);
    }
    QString approved(const QString& kind)
    {
        const QString n = pending(kind);
        EXPECT_EQ(approve(s(), n), ApproveResult::Posted);
        return n;
    }
    DocRef listed(const QString& n) { return { n, DocumentService::idOf(s(), n) }; }

    // Another PC deletes `n` (taking it back first when approved) and saves
    // a new document of the kind, which takes the number; approved, when
    // the one it replaces was.
    void replaceElsewhere(const QString& n)
    {
        const QString kind = n.left(2);
        ScriptedPrompt quiet;
        UnapproveOptions batch;
        batch.batch = true;
        const bool wasApproved = kind == "CD" || kind == "XD"
            ? orders::unapprove(other(), quiet, tablesOf(n), n, batch) == UnapproveResult::Done
            : unCheckByNumber(other(), quiet, n, batch) == UnapproveResult::Done;
        const DocKind& k = kind == "CD" ? purchaseOrderKind()
            : kind == "XD"              ? salesOrderKind()
                                        : postingKindOfNumber(n)->window();
        const QString& header = k.headerTable;
        const QString& lines = k.lineTable;
        other().db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(lines), { n });
        other().db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(header), { n });
        ASSERT_EQ(pending(kind), n);
        if (wasApproved) {
            ASSERT_EQ(approve(other(), n), ApproveResult::Posted);
        }
    }

private:
    std::unique_ptr<Session> other_;
};

// One command of a window on a listed document: `open` reads what the window
// reads (the document it lists, a dialog opened on it); the action it returns
// writes, true when it wrote.
using Write = std::function<bool(ScriptedPrompt&)>;
struct ListedWrite {
    const char* name;
    QStringList kinds;
    bool approvedShown;
    std::function<Write(ReusedNumberTest&, const DocRef& doc)> open;
    // What the operator is told when the document is gone ("" for a batch).
    std::function<QString(const QString& number)> gone = [](const QString&) { return DocumentService::kDocGone; };
};

// The header and date dialog opened on `doc` from its list; its write
// saves a new remark.
Write headerChange(ReusedNumberTest& t, const DocRef& doc, bool approved)
{
    auto p = std::make_shared<ScriptedPrompt>();
    auto change = std::make_shared<TradeHeaderChange>(t.s(), *p, doc.number, approved, doc.id);
    EXPECT_TRUE(change->found());
    return [p, change](ScriptedPrompt& told) {
        TradeHeaderChange::Input in = change->unchanged();
        in.note = QStringLiteral("改了");
        p->yes();
        const bool written = !change->save(in).number.isEmpty();
        told.log = p->log;
        return written;
    };
}

const std::vector<ListedWrite>& listedWrites()
{
    using T = ReusedNumberTest;
    static const QStringList trading { "CJ", "CT", "XS", "XT" };
    static const std::vector<ListedWrite> writes {
        { "取消审核", { "CJ", "CT", "XS", "XT", "DB", "BS", "LY" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    const PostingKind* k = postingKindOfNumber(doc.number);
                    return DocumentService(t.s(), k->window()).unapprove(p.yes(), doc) == UnapproveResult::Done;
                };
            } },
        { "取消审核 of an order", { "CD", "XD" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    const DocKind& k = doc.number.startsWith("CD") ? purchaseOrderKind() : salesOrderKind();
                    return DocumentService(t.s(), k).unapprove(p.yes(), doc) == UnapproveResult::Done;
                };
            } },
        { "全部取消 of the purchase and sales queries", trading, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    const TradeDocQuery q(t.s(), doc.number.startsWith('C') ? purchaseQueryKind() : salesQueryKind());
                    return q.unapproveAll(p.yes(), { doc }).done == 1;
                };
            },
            [](const QString&) {
                return DocumentService::unapproveAllReport({ 1, 0 });
            } },
        { "修改 of an approved document", trading, true,
            [](T& t, const DocRef& doc) { return headerChange(t, doc, true); } },
        { "更改日期 of a pending document", trading, false,
            [](T& t, const DocRef& doc) { return headerChange(t, doc, false); } },
        { "付款 / 收款", trading, true,
            [](T& t, const DocRef& doc) -> Write {
                auto p = std::make_shared<ScriptedPrompt>();
                auto pay = std::make_shared<DocPayment>(t.s(), *p, doc.number, doc.id);
                EXPECT_TRUE(pay->found());
                return [p, pay, doc](ScriptedPrompt& told) {
                    DocPayment::Input in;
                    in.amount = doc.number.mid(1, 1) == "T" ? -4 : 4; // returns pay back
                    in.handler = QStringLiteral("100001");
                    const bool written = pay->save(in).saved;
                    told.log = p->log;
                    return written;
                };
            },
            [](const QString& n) {
                return DocPayment::kDocumentGone.arg(
                    n, n.startsWith('X') ? QStringLiteral("收款") : QStringLiteral("付款"));
            } },
        { "整单退货", { "CJ", "XS" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    const TradeDocQuery q(t.s(), doc.number.startsWith('C') ? purchaseQueryKind() : salesQueryKind());
                    return q.takeForReturn(p, doc);
                };
            } },
        { "the save of a whole return built before", { "CJ", "XS" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    Transaction tx(t.db());
                    const WholeReturn whole
                        = doc.number.startsWith('C') ? cgth::wholeReturn(t.s()) : xsth::wholeReturn(t.s());
                    const StepResult r = whole.mark(QStringLiteral("RETURN"), doc);
                    if (!r.ok)
                        p.info(r.message);
                    return r.ok;
                };
            } },
        { "更改日期 of a stock document", { "DB", "BS" }, false,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    return !moveStockDocument(t.s(), doc, doc.number, "2025-03-03", "改期", &p, QString()).isEmpty();
                };
            } },
        { "更改日期 of a requisition", { "LY" }, false,
            [](T& t, const DocRef& doc) -> Write {
                auto p = std::make_shared<ScriptedPrompt>();
                auto change = std::make_shared<ModiDateLy>(t.s(), *p, doc.number, doc.id);
                EXPECT_TRUE(change->found());
                return [p, change](ScriptedPrompt& told) {
                    const bool written = !change->save(ApprovalTest::W1, "100001", "100001", "改期").number.isEmpty();
                    told.log = p->log;
                    return written;
                };
            } },
        { "单据作废", { "CD", "XD" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) {
                    return orders::toggleVoid(t.s(), p.yes(), ReusedNumberTest::tablesOf(doc.number), doc);
                };
            } },
        { "修改 of a pending order", { "CD", "XD" }, false,
            [](T& t, const DocRef& doc) -> Write {
                auto p = std::make_shared<ScriptedPrompt>();
                auto change = std::make_shared<OrderModi>(
                    t.s(), *p, ReusedNumberTest::tablesOf(doc.number), doc.number, doc.id);
                EXPECT_TRUE(change->found());
                return [p, change](ScriptedPrompt& told) {
                    OrderModi::Input in;
                    in.warehouse = in.party = in.handler = QStringLiteral("100001");
                    in.note = QStringLiteral("改了");
                    in.sfje = change->header().sfje;
                    in.jsfs = change->header().jsfs;
                    const bool written = !change->save(in).isEmpty();
                    told.log = p->log;
                    return written;
                };
            } },
        { "核销", { "LY" }, true,
            [](T& t, const DocRef& doc) -> Write {
                return [&t, doc](ScriptedPrompt& p) { return bmth::writeOff(t.s(), p.yes(), doc); };
            } },
    };
    return writes;
}

// Each command on a listed document that another PC deleted and replaced
// with a newer one under its number: refused (the document shown is gone),
// and nothing at all is written.
TEST_F(ReusedNumberTest, NoCommandActsOnANewerDocumentUnderTheListedNumber)
{
    for (const ListedWrite& w : listedWrites()) {
        for (const QString& kind : w.kinds) {
            SCOPED_TRACE(std::string(w.name) + " " + kind.toStdString());
            const QString n = w.approvedShown ? approved(kind) : pending(kind);
            const Write write = w.open(*this, listed(n));
            replaceElsewhere(n);
            const Snapshot before = snapshot();
            ScriptedPrompt p;
            EXPECT_FALSE(write(p));
            EXPECT_EQ(told(p), w.gone(n));
            EXPECT_EQ(difference(before, snapshot()), "");
        }
    }
}

// 付款 / 收款 after another PC paid the same document: the open amount the
// dialog proposed, left as it stands, is no longer what the document owes;
// refused, nothing paid (a typed amount is paid as a fresh dialog pays it).
// 单据作废 after another PC voided the order: the command would take the void
// back; refused.
TEST_F(ReusedNumberTest, APaymentOrVoidOfADocumentChangedMeanwhileIsRefused)
{
    paid_ = 0; // the documents owe their 18
    for (const char* kind : { "CJ", "CT", "XS", "XT" }) {
        SCOPED_TRACE(kind);
        const QString n = approved(kind);
        ScriptedPrompt p;
        DocPayment mine(s(), p, n, DocumentService::idOf(s(), n));
        ASSERT_TRUE(mine.found());
        DocPayment::Input in;
        in.amount = QString(kind).endsWith('T') ? -4 : 4;
        in.handler = QStringLiteral("100001");
        ScriptedPrompt there;
        ASSERT_TRUE(DocPayment(other(), there, n).save(in).saved);
        const Snapshot before = snapshot();
        // The operator leaves the open amount the dialog proposed.
        in.amount = mine.document().open();
        ASSERT_NE(in.amount, 0);
        EXPECT_FALSE(mine.save(in).saved);
        EXPECT_EQ(p.last(), kDocChanged);
        EXPECT_EQ(difference(before, snapshot()), "");
    }
    paid_ = 18;
    for (const char* kind : { "CD", "XD" }) {
        SCOPED_TRACE(kind);
        const QString n = approved(kind);
        const DocRef doc = listed(n);
        ScriptedPrompt there;
        ASSERT_TRUE(orders::toggleVoid(other(), there.yes(), tablesOf(n), n));
        const Snapshot before = snapshot();
        ScriptedPrompt p;
        // The list showed the order not void: its command reads 单据作废.
        EXPECT_FALSE(orders::toggleVoid(s(), p.yes(), tablesOf(n), doc, false));
        EXPECT_EQ(told(p), orders::alreadyVoid);
        EXPECT_EQ(difference(before, snapshot()), "");
    }
}

// What a document holds and posted, apart from its number, dates of the
// moment and the identities of rows and links: two documents that hold the
// same give the same text.
QString content(ReusedNumberTest& t, const DocKind& k, const QString& djh)
{
    // Beside them, the running balances of the ledgers, which count the
    // documents posted before.
    static const QStringList ignored { "id", "gl_djh", "id2", "gl_djh2", "idck", "ids", "id3", "k_rq", "xj_rq",
        "gl_chkrq", "k_chkrq", "gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje", "k_ljje", "xj_ljje" };
    QStringList out;
    for (const QString& table : { k.headerTable, k.lineTable, QStringLiteral("qmv_goodslist"),
             QStringLiteral("qmv_ysyfk"), QStringLiteral("qmv_xjyh") }) {
        const Rows r = t.db().rows(QStringLiteral("select * from %1 where gl_djh=? order by id").arg(table), { djh });
        for (int i = 0; i < r.size(); ++i) {
            QStringList row;
            for (int c = 0; c < r.columnCount(); ++c)
                if (!ignored.contains(r.columns().at(c), Qt::CaseInsensitive))
                    row << r.columns().at(c) + '=' + r.text(i, c);
            out << table + ':' + row.join(',');
        }
    }
    return out.join('\n');
}

// The header and date change ("修改开单日期") of a document another PC changed
// after the dialog read it. The dialog writes only what the operator
// changed and never the amount due the lines make: a change the other PC
// made elsewhere stays, and the result is what the same change gives in a
// dialog opened after it (on a twin document changed alike), its posting
// included. When the other PC changed what the operator changed too, or
// the lines under a paid amount the operator typed, it is refused and
// nothing is written. Pending and approved trading documents, pending orders.
TEST_F(ReusedNumberTest, AHeaderChangeKeepsWhatAnotherPcChangedMeanwhile)
{
    enum class Theirs { Lines, Note, Paid };
    enum class Mine { Note, Invoice, Paid };
    struct Case {
        const char* kind;
        bool approvedShown;
        Theirs theirs;
        Mine mine;
        bool refused;
    };
    std::vector<Case> cases;
    for (const char* kind : { "CJ", "CT", "XS", "XT" }) {
        cases.push_back({ kind, false, Theirs::Lines, Mine::Note, false });
        cases.push_back({ kind, false, Theirs::Note, Mine::Invoice, false });
        cases.push_back({ kind, false, Theirs::Note, Mine::Note, true });
        cases.push_back({ kind, false, Theirs::Lines, Mine::Paid, true });
        cases.push_back({ kind, true, Theirs::Paid, Mine::Note, false });
        cases.push_back({ kind, true, Theirs::Note, Mine::Note, true });
    }
    for (const char* kind : { "CD", "XD" }) {
        cases.push_back({ kind, false, Theirs::Lines, Mine::Note, false });
        cases.push_back({ kind, false, Theirs::Lines, Mine::Paid, true });
    }
    for (const Case& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        const bool isOrder = kind == "CD" || kind == "XD";
        SCOPED_TRACE(kind.toStdString() + (c.approvedShown ? " approved" : " pending") + " theirs "
            + std::to_string(int(c.theirs)) + " mine " + std::to_string(int(c.mine)));
        const DocKind& k
            = isOrder ? (kind == "CD" ? purchaseOrderKind() : salesOrderKind()) : postingKind(kind).window();
        // The other PC's change, made through its own windows.
        const auto theirs = [&](const QString& n) {
            ScriptedPrompt q;
            q.yes();
            if (c.theirs == Theirs::Lines) {
                const qint64 line
                    = text(QStringLiteral("select id from %1 where gl_djh=?").arg(k.lineTable), { n }).toLongLong();
                ASSERT_EQ(DocumentService(other(), k).setPendingChange(listed(n), line, "sl", "5", &q),
                    DocumentService::PendingEdit::Changed);
                return;
            }
            TradeHeaderChange change(other(), q, n, c.approvedShown);
            TradeHeaderChange::Input in = change.unchanged();
            if (c.theirs == Theirs::Note)
                in.note = QStringLiteral("另一台电脑改的");
            else
                in.paid = 10;
            ASSERT_FALSE(change.save(in).number.isEmpty()) << q.texts().join('|').toStdString();
        };
        // The operator's change in a dialog opened on `doc`; its save.
        const auto mine = [&](const DocRef& doc) -> std::function<bool(ScriptedPrompt&)> {
            auto p = std::make_shared<ScriptedPrompt>();
            p->yes();
            if (isOrder) {
                auto change = std::make_shared<OrderModi>(s(), *p, tablesOf(doc.number), doc.number, doc.id);
                return [p, change, c](ScriptedPrompt& told) {
                    const OrderModi::Header& h = change->header();
                    OrderModi::Input in;
                    in.warehouse = in.party = in.handler = QStringLiteral("100001");
                    in.note = c.mine == Mine::Note ? QStringLiteral("本机改的") : h.note;
                    in.account = h.account;
                    in.sourceNo = h.sourceNo;
                    in.jsfs = h.jsfs;
                    in.yfje = h.yfje;
                    in.sfje = c.mine == Mine::Paid ? 12 : h.sfje;
                    const bool written = !change->save(in).isEmpty();
                    told.log = p->log;
                    return written;
                };
            }
            auto change = std::make_shared<TradeHeaderChange>(s(), *p, doc.number, c.approvedShown, doc.id);
            return [p, change, c](ScriptedPrompt& told) {
                TradeHeaderChange::Input in = change->unchanged();
                if (c.mine == Mine::Note)
                    in.note = QStringLiteral("本机改的");
                else if (c.mine == Mine::Invoice)
                    in.invoiceNo = QStringLiteral("FP-1");
                else
                    in.paid = 12;
                const bool written = !change->save(in).number.isEmpty();
                told.log = p->log;
                return written;
            };
        };
        const QString n = c.approvedShown ? approved(kind) : pending(kind);
        const auto save = mine(listed(n));
        theirs(n);
        const Snapshot before = snapshot();
        ScriptedPrompt p;
        const bool written = save(p);
        if (c.refused) {
            EXPECT_FALSE(written);
            EXPECT_EQ(told(p), kDocChanged);
            EXPECT_EQ(difference(before, snapshot()), "");
            continue;
        }
        EXPECT_TRUE(written) << told(p).toStdString();
        const QString twin = c.approvedShown ? approved(kind) : pending(kind);
        theirs(twin);
        ScriptedPrompt q;
        EXPECT_TRUE(mine(listed(twin))(q)) << told(q).toStdString();
        EXPECT_EQ(content(*this, k, n), content(*this, k, twin));
    }
}

} // namespace
} // namespace kavtest
