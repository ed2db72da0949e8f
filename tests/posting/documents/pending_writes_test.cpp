// Writes into a pending document another PC approved or deleted after the
// window read it: the picker's 确定, the grid edit of a line, the line
// editor, 删除商品 and 删除单据 are refused with the program's text and write
// nothing; an approved document un-approved afterwards gives back exactly
// what was posted. Every kind with a pending tab; run on both engines, the
// other PC being a second session on the same account set.
#include "approval_fixture.h"

#include "interrupting_prompt.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bmth_doc.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"

#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

using Shown = DocumentService::Shown;

class PendingWritesTest : public ApprovalTest {
public:
    // Stock of A, B and P in W1, so that every kind's lines can go out.
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-02-01 09:00");
        stockIn("B", 20, 3, "2025-02-01 09:00");
        stockIn("P", 10, 6, "2025-02-01 09:00");
        other_ = otherCopy(prog.dir(), s());
        useTestSettings(*other_);
    }

    Session& other() { return *other_; }

    // What a write must leave as it was: the document's lines (count and
    // quantities) and its ledger rows.
    QString linesAndLedger(const DocKind& k, const QString& djh)
    {
        return fields(QStringLiteral("select count(*),coalesce(sum(%1),0) from %2 where gl_djh=?")
                          .arg(k.line.qty, k.lineTable),
                   { djh })
            + QStringLiteral(" / ledger ")
            + text(QStringLiteral("select count(*) from qmv_goodslist where gl_djh=?"), { djh });
    }
    // The stock of every goods item in every warehouse.
    QString stockCards()
    {
        const Rows r = db().rows(
            QStringLiteral("select g_sn,ck_sn,kc_sl,kc_zsl from qmv_kcsp order by g_sn,ck_sn"));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "g_sn") + '@' + r.text(i, "ck_sn") + '=' + r.text(i, "kc_sl") + '/' + r.text(i, "kc_zsl");
        return out.join(' ');
    }

    // What the operator was told (the questions left out).
    static QString told(const ScriptedPrompt& p)
    {
        QStringList out;
        for (const auto& e : p.log)
            if (e.kind == QLatin1String("info") || e.kind == QLatin1String("warn"))
                out << e.text;
        return out.join('|');
    }

private:
    std::unique_ptr<Session> other_;
};

// A kind with a pending tab and a pending document of it (goods A among its
// lines, in W1, party 100001).
struct PendingKind {
    const char* code;
    const DocKind& (*kind)();
    std::function<QString(PendingWritesTest&)> make;
};

QString makeOrder(PendingWritesTest& t)
{
    // Orders are saved through the service, as the window saves them.
    t.setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    DocumentService svc(t.s(), purchaseOrderKind());
    DocLineValues v;
    v.goods = QStringLiteral("A");
    v.unit = QStringLiteral("个");
    v.price = v.taxPrice = 4;
    v.qty = v.baseQty = 3;
    v.amount = v.total = 12;
    const QString draft = svc.insertLine(svc.newNumber(QStringLiteral("2025-03-01")), QStringLiteral("2025-03-01"), v);
    DocHeaderInput in;
    in.djh = draft;
    in.date = QStringLiteral("2025-03-01");
    in.party = in.warehouse = in.handler = QStringLiteral("100001");
    in.partyName = t.text("select ghs_name from qmv_ghsxx where ghs_sn=?", { in.party });
    ScriptedPrompt yes;
    const DocumentService::SaveResult r = svc.save(yes, in);
    if (!r.saved)
        throw std::runtime_error("order not saved: " + yes.texts().join('|').toStdString());
    return r.djh;
}

const std::vector<PendingKind>& pendingKinds()
{
    using T = PendingWritesTest;
    static const std::vector<PendingKind> kinds {
        { "CJ", purchaseReceiptKind,
            [](T& t) { return t.purchase("CJ", "2025-03-01 08:00", { { "A", 4, 3 }, { "B", 2, 5 } }, 0); } },
        { "CT", purchaseReturnKind, [](T& t) { return t.purchase("CT", "2025-03-01 08:00", { { "A", 5, 2 } }, 0); } },
        { "CD", purchaseOrderKind, makeOrder },
        { "XS", salesBillKind,
            [](T& t) { return t.sale("XS", "2025-03-01 08:00", { { "A", 9, 2, 1, -1, 5 } }, 0); } },
        // The sales bill's gift picker and gift editor write into the bill too.
        { "XS gifts", salesGiftKind,
            [](T& t) { return t.sale("XS", "2025-03-01 08:00", { { "A", 9, 2, 1, -1, 5 } }, 0); } },
        { "XT", salesReturnKind,
            [](T& t) { return t.sale("XT", "2025-03-01 08:00", { { "A", 9, 1, 1, -1, 5 } }, 0); } },
        { "DB", stockTransferKind,
            [](T& t) {
                return t.stockDoc("DB", "2025-03-01 08:00", {},
                    { { { "g_sn", "A" }, { "db_sl", 2 }, { "db_zsl", 2 }, { "db_dj", 5 }, { "db_zje", 10 } } });
            } },
        { "BS", lossKind,
            [](T& t) {
                return t.stockDoc("BS", "2025-03-01 08:00", {},
                    { { { "g_sn", "A" }, { "bs_sl", 3 }, { "bs_dj", 5 }, { "bs_zje", 15 }, { "bs_note", "" } } });
            } },
        { "BY", overflowKind,
            [](T& t) {
                return t.stockDoc("BY", "2025-03-01 08:00", {},
                    { { { "g_sn", "A" }, { "by_sl", 3 }, { "by_dj", 5 }, { "by_zje", 15 }, { "by_note", "" } } });
            } },
        { "PD", stocktakeKind,
            [](T& t) {
                return t.stockDoc("PD", "2025-03-01 08:00", {},
                    { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 },
                        { "pd_zje", -25 } } });
            } },
        { "LY", requisitionKind,
            [](T& t) {
                return t.stockDoc("LY", "2025-03-01 08:00", { { "de_sn", "100001" }, { "ly_zje", 10 } },
                    { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 10 } } });
            } },
        { "LT", departmentReturnKind,
            [](T& t) {
                const QString ly = t.stockDoc("LY", "2025-03-01 08:00",
                    { { "de_sn", "100001" }, { "ly_zje", 20 }, { "ly_flag", 1 } },
                    { { { "g_sn", "A" }, { "ly_sl", 4 }, { "ly_zsl", 4 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 20 }, { "ly_flag", 1 } } });
                ScriptedPrompt quiet;
                if (approveStockDocument(t.s(), quiet, QStringLiteral("LY"), ly) != ApproveResult::Posted)
                    throw std::runtime_error("requisition not posted");
                const QString line = t.text("select id from qmv_bmlysp where gl_djh=?", { ly });
                return t.stockDoc("LT", "2025-03-02 08:30",
                    { { "de_sn", "100001" }, { "ly_zje", -10 }, { "ly_flag", -1 } },
                    { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 10 }, { "id2", line }, { "ly_flag", -1 } } });
            } },
        { "SC", productionReceiptKind,
            [](T& t) {
                return t.stockDoc("SC", "2025-03-01 08:00", { { "de_sn", "100001" } },
                    { { { "g_sn", "P" }, { "sc_sl", 3 }, { "sc_dj", 9 }, { "sc_zje", 27 }, { "sc_bz", "" } } });
            } },
        { "ST", productionReturnKind,
            [](T& t) {
                return t.stockDoc("ST", "2025-03-01 08:00", { { "de_sn", "100001" } },
                    { { { "g_sn", "P" }, { "sc_sl", 2 }, { "sc_dj", 6 }, { "sc_zje", 12 }, { "sc_bz", "" } } });
            } },
    };
    return kinds;
}

// One write of a window into the pending document `djh`: `open` is what the
// window reads before (the line it stands on, the picker's staged goods, an
// editor opened); the action it returns writes, true when it wrote, its
// refusal told to the prompt.
using Write = std::function<bool(ScriptedPrompt&)>;
struct PendingWrite {
    const char* name;
    // The text when the document was approved meanwhile.
    const QString& approvedText;
    std::function<Write(PendingWritesTest&, const DocKind&, const QString& djh)> open;
};

qint64 firstLine(PendingWritesTest& t, const DocKind& k, const QString& djh)
{
    return t.text(QStringLiteral("select id from %1 where gl_djh=? order by id limit 1").arg(k.lineTable), { djh })
        .toLongLong();
}

const std::vector<PendingWrite>& pendingWrites()
{
    using T = PendingWritesTest;
    static const std::vector<PendingWrite> writes {
        // The pending tab's 新增商品: two goods staged, then 确定.
        { "picker", DocumentService::kApprovedNoChange,
            [](T& t, const DocKind& k, const QString& djh) -> Write {
                auto picker = std::make_shared<GoodsPicker>(t.s(), k);
                picker->clearStaging(); // as every opening of the picker
                for (const char* g : { "A", "B" })
                    t.db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) "
                                               "values (?,?,1,1,1,1)")
                                    .arg(k.stagingTable),
                        { QString::fromLatin1(g), t.s().login.a_name });
                EXPECT_EQ(picker->stagedCount(), 2);
                PickerTarget target;
                target.pending = true;
                target.djh = djh;
                target.warehouse = ApprovalTest::W1;
                target.party = QStringLiteral("100001");
                return [picker, target](ScriptedPrompt& p) { return !picker->confirm(target, &p).isEmpty(); };
            } },
        // A quantity typed into the pending lines' grid.
        { "grid edit", DocumentService::kApprovedNoChange,
            [](T& t, const DocKind& k, const QString& djh) -> Write {
                const qint64 id = firstLine(t, k, djh);
                return [&t, &k, djh, id](ScriptedPrompt& p) {
                    return DocumentService(t.s(), k).setPendingChange(djh, id, "sl", "1", &p)
                        == DocumentService::PendingEdit::Changed;
                };
            } },
        // 修改商品: the line editor opened on the focused line, its quantity
        // changed, then 确定.
        { "line editor", DocumentService::kApprovedNoChange,
            [](T& t, const DocKind& k, const QString& djh) -> Write {
                const qint64 id = firstLine(t, k, djh);
                if (&k == &departmentReturnKind()) {
                    auto e = std::make_shared<ReturnLineEditor>(
                        t.s(), ReturnLineEditor::Mode::PendingModi, id, ApprovalTest::W1, "2025-03-02");
                    EXPECT_TRUE(e->found());
                    e->qty = 1;
                    return [e](ScriptedPrompt& p) {
                        const bool written = e->confirm(p);
                        EXPECT_EQ(e->documentGone(), !written);
                        return written;
                    };
                }
                const QString goods = t.text(QStringLiteral("select g_sn from %1 where id=?").arg(k.lineTable), { id });
                auto e = std::make_shared<LineEditor>(t.s(), k,
                    LineEditorTarget { LineEditMode::PendingModi, goods, id, djh, "2025-03-01", ApprovalTest::W1,
                        "100001" });
                e->quantityChanged(1);
                return [e](ScriptedPrompt& p) {
                    const bool written = e->confirm(p);
                    EXPECT_EQ(e->documentGone(), !written) << p.texts().join('|').toStdString();
                    return written;
                };
            } },
        // 删除商品 on the focused line.
        { "delete line", DocumentService::kApprovedNoDelete,
            [](T& t, const DocKind& k, const QString& djh) -> Write {
                const qint64 id = firstLine(t, k, djh);
                return [&t, &k, djh, id](ScriptedPrompt& p) {
                    const auto r = DocumentService(t.s(), k).deletePendingLine(p, djh, id);
                    return r == DocumentService::LineDeleted::Line || r == DocumentService::LineDeleted::Document;
                };
            } },
        // 删除单据.
        { "delete document", DocumentService::kApprovedNoDelete,
            [](T& t, const DocKind& k, const QString& djh) -> Write {
                return [&t, &k, djh](ScriptedPrompt& p) { return DocumentService(t.s(), k).deletePending(p, djh); };
            } },
    };
    return writes;
}

// Each write into a fresh pending document of each kind: `body` gets the
// kind, the write and the document's number.
void eachWrite(PendingWritesTest& t,
    const std::function<void(const DocKind&, const PendingWrite&, const QString& djh)>& body)
{
    for (const PendingKind& pk : pendingKinds()) {
        const DocKind& k = pk.kind();
        for (const PendingWrite& w : pendingWrites()) {
            SCOPED_TRACE(std::string(pk.code) + " " + w.name);
            const QString djh = pk.make(t);
            ASSERT_FALSE(djh.isEmpty());
            body(k, w, djh);
            t.db().exec(QStringLiteral("delete from %1 where a_name=?").arg(k.stagingTable), { t.s().login.a_name });
        }
    }
}

// Another PC approves the document after the window read it: the write is
// refused with "该单据已审核，不能修改！" (deletes: "…不能删除！"), the lines
// and ledger rows stay as posted, and the un-approval that follows takes
// back exactly what was posted.
TEST_F(PendingWritesTest, ADocumentApprovedMeanwhileTakesNoWrite)
{
    eachWrite(*this, [this](const DocKind& k, const PendingWrite& w, const QString& djh) {
        const QString stockBefore = stockCards();
        const QString linesBefore = linesAndLedger(k, djh);
        // The window read the document; then the other PC approves it.
        const Write write = w.open(*this, k, djh);
        ScriptedPrompt there;
        ASSERT_EQ(DocumentService(other(), k).approve(there, djh), ApproveResult::Posted)
            << there.texts().join('|').toStdString();
        const QString posted = linesAndLedger(k, djh);
        const QString stockPosted = stockCards();
        ScriptedPrompt p;
        EXPECT_FALSE(write(p));
        EXPECT_EQ(told(p), w.approvedText);
        EXPECT_EQ(linesAndLedger(k, djh), posted);
        EXPECT_EQ(stockCards(), stockPosted);
        // Un-approved, the document is as it was saved.
        ScriptedPrompt yes;
        ASSERT_EQ(DocumentService(other(), k).unapprove(yes, djh), UnapproveResult::Done)
            << yes.texts().join('|').toStdString();
        EXPECT_EQ(linesAndLedger(k, djh), linesBefore);
        EXPECT_EQ(stockCards(), stockBefore);
        // Pending again, the same write goes through.
        ScriptedPrompt again;
        EXPECT_TRUE(w.open(*this, k, djh)(again)) << again.texts().join('|').toStdString();
    });
}

// Another PC deletes the document after the window read it: the write is
// refused with "该单据已经不存在！" and leaves no line under its number.
TEST_F(PendingWritesTest, ADocumentDeletedMeanwhileTakesNoWrite)
{
    eachWrite(*this, [this](const DocKind& k, const PendingWrite& w, const QString& djh) {
        const QString stockBefore = stockCards();
        const Write write = w.open(*this, k, djh);
        ScriptedPrompt there;
        ASSERT_TRUE(DocumentService(other(), k).deletePending(there.yes(), djh));
        const QString gone = linesAndLedger(k, djh);
        ScriptedPrompt p;
        EXPECT_FALSE(write(p));
        EXPECT_EQ(told(p), DocumentService::kDocGone);
        EXPECT_EQ(linesAndLedger(k, djh), gone);
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(k.headerTable), { djh }), "0");
        EXPECT_EQ(stockCards(), stockBefore);
    });
}

} // namespace
} // namespace kavtest
