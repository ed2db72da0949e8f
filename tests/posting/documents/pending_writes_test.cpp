// Writes into a pending document another PC approved, changed or deleted
// after the window read it: the picker's 确定, the grid edit of a line, the
// line editor, 删除商品, 删除单据 and 审核. A document approved, deleted, or
// deleted with a newer one saved under its number, is refused with the
// program's text and nothing is written (an approved document un-approved
// afterwards gives back exactly what was posted); one changed in a column
// the window shows gets what a window opened now would write, or, where the
// write would undo the change, is refused. Every kind with a pending tab;
// run on both engines, the other PC being a second session on the same
// account set.
#include "approval_fixture.h"
#include "documents/told.h"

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

    // The document as the pending list read it: its number and header row.
    DocRef listed(const DocKind& k, const QString& djh)
    {
        return { djh,
            text(QStringLiteral("select id from %1 where gl_djh=?").arg(k.headerTable), { djh }).toLongLong() };
    }
    // Everything a write into the document could change: its header rows,
    // its lines and its ledger rows.
    QString documentState(const DocKind& k, const QString& djh)
    {
        QStringList out;
        for (const QString& table : { k.headerTable, k.lineTable, QStringLiteral("qmv_goodslist") }) {
            const Rows r = db().rows(QStringLiteral("select * from %1 where gl_djh=? order by id").arg(table), { djh });
            for (int i = 0; i < r.size(); ++i) {
                QStringList row;
                for (int c = 0; c < r.columnCount(); ++c)
                    row << r.text(i, c);
                out << table + ':' + row.join(',');
            }
        }
        return out.join('\n');
    }

    // Another PC adds a line of `goods` to the pending document `djh` with
    // its picker.
    void addLineElsewhere(const DocKind& k, const QString& djh, const QString& goods)
    {
        GoodsPicker picker(other(), k);
        picker.clearStaging();
        other().db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values (?,?,1,1,1,1)")
                              .arg(k.stagingTable),
            { goods, other().login.a_name });
        PickerTarget target;
        target.pending = true;
        target.djh = djh;
        target.warehouse = W1;
        target.party = QStringLiteral("100001");
        ScriptedPrompt quiet;
        ASSERT_EQ(picker.confirm(target, &quiet), djh) << quiet.texts().join('|').toStdString();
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

// One write of a window into the pending document `doc` (as its list read
// it): `open` is what the window reads before (the line it stands on, the
// picker's staged goods, an editor opened); the action it returns writes,
// true when it wrote, its refusal told to the prompt.
using Write = std::function<bool(ScriptedPrompt&)>;
// What a write does to a document another PC changed in a column the window
// shows (the remark of the header and the quantity of the line the window
// stands on): written as a window opened now would write, or refused.
enum class OnChange { Written, Refused };
struct PendingWrite {
    const char* name;
    // The text when the document was approved meanwhile.
    const QString& approvedText;
    std::function<Write(PendingWritesTest&, const DocKind&, const DocRef& doc)> open;
    OnChange onChange = OnChange::Written;
    // It writes into the line the window stands on.
    bool intoLine = false;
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
            [](T& t, const DocKind& k, const DocRef& doc) -> Write {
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
                target.djh = doc.number;
                target.docId = doc.id;
                target.warehouse = ApprovalTest::W1;
                target.party = QStringLiteral("100001");
                return [picker, target](ScriptedPrompt& p) { return !picker->confirm(target, &p).isEmpty(); };
            } },
        // A quantity typed into the pending lines' grid.
        { "grid edit", DocumentService::kApprovedNoChange,
            [](T& t, const DocKind& k, const DocRef& doc) -> Write {
                const qint64 id = firstLine(t, k, doc.number);
                return [&t, &k, doc, id](ScriptedPrompt& p) {
                    return DocumentService(t.s(), k).setPendingChange(doc, id, "sl", "1", &p)
                        == DocumentService::PendingEdit::Changed;
                };
            },
            OnChange::Written, true },
        // 修改商品: the line editor opened on the focused line, its quantity
        // changed, then 确定.
        { "line editor", DocumentService::kApprovedNoChange,
            [](T& t, const DocKind& k, const DocRef& doc) -> Write {
                const QString& djh = doc.number;
                const qint64 id = firstLine(t, k, djh);
                if (&k == &departmentReturnKind()) {
                    auto e = std::make_shared<ReturnLineEditor>(
                        t.s(), ReturnLineEditor::Mode::PendingModi, id, ApprovalTest::W1, "2025-03-02", doc.id);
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
                    LineEditorTarget {
                        LineEditMode::PendingModi, goods, id, djh, "2025-03-01", ApprovalTest::W1, "100001", doc.id });
                e->quantityChanged(1);
                return [e](ScriptedPrompt& p) {
                    const bool written = e->confirm(p);
                    EXPECT_EQ(e->changedMeanwhile(), !written) << p.texts().join('|').toStdString();
                    return written;
                };
            },
            OnChange::Refused, true },
        // 删除商品 on the focused line.
        { "delete line", DocumentService::kApprovedNoDelete,
            [](T& t, const DocKind& k, const DocRef& doc) -> Write {
                const qint64 id = firstLine(t, k, doc.number);
                return [&t, &k, doc, id](ScriptedPrompt& p) {
                    const auto r = DocumentService(t.s(), k).deletePendingLine(p, doc, id);
                    return r == DocumentService::LineDeleted::Line || r == DocumentService::LineDeleted::Document;
                };
            },
            OnChange::Written, true },
        // 删除单据.
        { "delete document", DocumentService::kApprovedNoDelete,
            [](T& t, const DocKind& k, const DocRef& doc) -> Write {
                return [&t, &k, doc](ScriptedPrompt& p) { return DocumentService(t.s(), k).deletePending(p, doc); };
            } },
    };
    return writes;
}

// 审核 of the pending list's current document (its own question answered Yes).
Write approveListed(PendingWritesTest& t, const DocKind& k, const DocRef& doc)
{
    return [&t, &k, doc](ScriptedPrompt& p) {
        p.yes();
        return DocumentService(t.s(), k).approveSelected(p, doc, "2025-03-01") == ApproveResult::Posted;
    };
}

// Each write into a fresh pending document of each kind: `body` gets the
// kind, the write and the document's number.
void eachWrite(
    PendingWritesTest& t, const std::function<void(const PendingKind&, const PendingWrite&, const QString& djh)>& body)
{
    for (const PendingKind& pk : pendingKinds()) {
        const DocKind& k = pk.kind();
        for (const PendingWrite& w : pendingWrites()) {
            SCOPED_TRACE(std::string(pk.code) + " " + w.name);
            const QString djh = pk.make(t);
            ASSERT_FALSE(djh.isEmpty());
            body(pk, w, djh);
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
    eachWrite(*this, [this](const PendingKind& pk, const PendingWrite& w, const QString& djh) {
        const DocKind& k = pk.kind();
        const QString stockBefore = stockCards();
        const QString linesBefore = linesAndLedger(k, djh);
        // The window read the document; then the other PC approves it.
        const Write write = w.open(*this, k, listed(k, djh));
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
        EXPECT_TRUE(w.open(*this, k, listed(k, djh))(again)) << again.texts().join('|').toStdString();
    });
}

// Another PC deletes the document after the window read it: the write is
// refused with "该单据已经不存在！" and leaves no line under its number.
TEST_F(PendingWritesTest, ADocumentDeletedMeanwhileTakesNoWrite)
{
    eachWrite(*this, [this](const PendingKind& pk, const PendingWrite& w, const QString& djh) {
        const DocKind& k = pk.kind();
        const QString stockBefore = stockCards();
        const Write write = w.open(*this, k, listed(k, djh));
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

// Another PC deletes the document and saves a new one, which takes its
// number (the newest number of the day goes to the next document saved):
// the window's write acts on the document it showed, which is gone, and
// not on the newer one. Refused with "该单据已经不存在！"; the newer document
// stays as saved.
TEST_F(PendingWritesTest, ADocumentReplacedUnderItsNumberTakesNoWrite)
{
    eachWrite(*this, [this](const PendingKind& pk, const PendingWrite& w, const QString& djh) {
        const DocKind& k = pk.kind();
        const Write write = w.open(*this, k, listed(k, djh));
        ScriptedPrompt there;
        ASSERT_TRUE(DocumentService(other(), k).deletePending(there.yes(), djh));
        ASSERT_EQ(pk.make(*this), djh);
        const QString newer = documentState(k, djh);
        const QString stockBefore = stockCards();
        ScriptedPrompt p;
        EXPECT_FALSE(write(p));
        EXPECT_EQ(told(p), DocumentService::kDocGone);
        EXPECT_EQ(documentState(k, djh), newer);
        EXPECT_EQ(stockCards(), stockBefore);
    });
}

// What a document holds, apart from its number and the identities of its
// rows and links: two documents that hold the same give the same text.
QString content(PendingWritesTest& t, const DocKind& k, const QString& djh)
{
    static const QStringList ignored { "id", "gl_djh", "id2", "gl_djh2", "idck", "ids", "id3" };
    QStringList out;
    for (const QString& table : { k.headerTable, k.lineTable }) {
        const Rows r = t.db().rows(QStringLiteral("select * from %1 where gl_djh=? order by id").arg(table), { djh });
        for (int i = 0; i < r.size(); ++i) {
            QStringList row;
            for (int c = 0; c < r.columnCount(); ++c)
                if (!ignored.contains(r.columns().at(c), Qt::CaseInsensitive))
                    row << r.columns().at(c) + '=' + r.text(i, c);
            out << row.join(',');
        }
    }
    return out.join('\n');
}

// Another PC changes the remark of the document and the quantity of the
// line the window stands on. A write that leaves those alone, or sets them
// as the operator typed, gives what the same write gives in a window opened
// after the change (on a twin document changed alike); the line editor,
// which would put back every box it read, is refused and writes nothing.
TEST_F(PendingWritesTest, ADocumentChangedMeanwhileGetsWhatAFreshWindowWrites)
{
    eachWrite(*this, [this](const PendingKind& pk, const PendingWrite& w, const QString& djh) {
        const DocKind& k = pk.kind();
        const auto changeElsewhere = [&](const QString& n) {
            other().db().exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(k.headerTable, k.noteCol),
                { "另一台电脑改过", n });
            ASSERT_EQ(DocumentService(other(), k).setPendingChange(listed(k, n), firstLine(*this, k, n), "sl", "5"),
                DocumentService::PendingEdit::Changed);
        };
        const Write write = w.open(*this, k, listed(k, djh));
        changeElsewhere(djh);
        const QString changed = documentState(k, djh);
        ScriptedPrompt p;
        const bool written = write(p);
        if (w.onChange == OnChange::Refused) {
            EXPECT_FALSE(written);
            EXPECT_EQ(told(p), LineEditor::kLineChanged);
            EXPECT_EQ(documentState(k, djh), changed);
            return;
        }
        EXPECT_TRUE(written) << told(p).toStdString();
        // The same write in a window opened after the change.
        const QString twin = pk.make(*this);
        changeElsewhere(twin);
        ScriptedPrompt q;
        EXPECT_TRUE(w.open(*this, k, listed(k, twin))(q)) << told(q).toStdString();
        EXPECT_EQ(content(*this, k, djh), content(*this, k, twin));
    });
}

// Another PC deletes the line the window stands on, or deletes it and adds
// a line of the same goods: the grid edit, the line editor and 删除商品 say
// the line is gone (the grid edit used to call the typed figure invalid) and
// write nothing.
TEST_F(PendingWritesTest, ALineDeletedMeanwhileIsToldGone)
{
    for (const PendingKind& pk : pendingKinds()) {
        const DocKind& k = pk.kind();
        for (const PendingWrite& w : pendingWrites()) {
            if (!w.intoLine)
                continue;
            for (const bool readded : { false, true }) {
                SCOPED_TRACE(std::string(pk.code) + " " + w.name + (readded ? ", another line added" : ""));
                const QString djh = pk.make(*this);
                // A second line, so that the document outlives its first.
                addLineElsewhere(k, djh, "B");
                const qint64 line = firstLine(*this, k, djh);
                const QString goods = text(QStringLiteral("select g_sn from %1 where id=?").arg(k.lineTable), { line });
                const Write write = w.open(*this, k, listed(k, djh));
                ScriptedPrompt there;
                ASSERT_EQ(DocumentService(other(), k).deletePendingLine(there.yes(), listed(k, djh), line),
                    DocumentService::LineDeleted::Line);
                if (readded)
                    addLineElsewhere(k, djh, goods);
                const QString before = documentState(k, djh);
                ScriptedPrompt p;
                EXPECT_FALSE(write(p));
                EXPECT_EQ(told(p), DocumentService::kLineGone);
                EXPECT_EQ(documentState(k, djh), before);
            }
        }
    }
}

// 审核 of the pending list acts on the document the list showed: deleted
// meanwhile, or deleted and its number given to a newer document, it is
// told gone and nothing is posted; changed in its remark it is approved as
// it stands; approved meanwhile it is posted once, and the operator told so.
TEST_F(PendingWritesTest, AnApprovalActsOnTheDocumentTheListShowed)
{
    for (const PendingKind& pk : pendingKinds()) {
        if (std::string(pk.code) == "XS gifts")
            continue; // the sales bill's own approval
        const DocKind& k = pk.kind();
        SCOPED_TRACE(pk.code);
        {
            SCOPED_TRACE("deleted");
            const QString djh = pk.make(*this);
            const Write approve = approveListed(*this, k, listed(k, djh));
            ScriptedPrompt there;
            ASSERT_TRUE(DocumentService(other(), k).deletePending(there.yes(), djh));
            const QString stockBefore = stockCards();
            ScriptedPrompt p;
            EXPECT_FALSE(approve(p));
            EXPECT_EQ(told(p), DocumentService::kDocGone);
            EXPECT_EQ(linesAndLedger(k, djh), "0|0 / ledger 0");
            EXPECT_EQ(stockCards(), stockBefore);
        }
        {
            SCOPED_TRACE("replaced");
            const QString djh = pk.make(*this);
            const Write approve = approveListed(*this, k, listed(k, djh));
            ScriptedPrompt there;
            ASSERT_TRUE(DocumentService(other(), k).deletePending(there.yes(), djh));
            ASSERT_EQ(pk.make(*this), djh);
            const QString newer = documentState(k, djh);
            const QString stockBefore = stockCards();
            ScriptedPrompt p;
            EXPECT_FALSE(approve(p));
            EXPECT_EQ(told(p), DocumentService::kDocGone);
            EXPECT_EQ(documentState(k, djh), newer);
            EXPECT_EQ(stockCards(), stockBefore);
        }
        {
            SCOPED_TRACE("changed");
            const QString djh = pk.make(*this);
            const Write approve = approveListed(*this, k, listed(k, djh));
            other().db().exec(
                QStringLiteral("update %1 set %2=? where gl_djh=?").arg(k.headerTable, k.noteCol), { "改过", djh });
            ScriptedPrompt p;
            EXPECT_TRUE(approve(p)) << told(p).toStdString();
            EXPECT_EQ(
                text(QStringLiteral("select %1 from %2 where gl_djh=?").arg(k.statusCol, k.headerTable), { djh }), "1");
        }
        {
            SCOPED_TRACE("approved");
            const QString djh = pk.make(*this);
            const Write approve = approveListed(*this, k, listed(k, djh));
            ScriptedPrompt there;
            ASSERT_EQ(DocumentService(other(), k).approve(there, djh), ApproveResult::Posted);
            const QString posted = documentState(k, djh);
            const QString stockPosted = stockCards();
            ScriptedPrompt p;
            EXPECT_FALSE(approve(p));
            EXPECT_EQ(told(p), kDocAlreadyApproved);
            EXPECT_EQ(documentState(k, djh), posted);
            EXPECT_EQ(stockCards(), stockPosted);
        }
    }
}

// A return line gives back no more than its requisition line still has to
// give back when the line is written: another PC's return of the same
// requisition line, approved while the editor was open, leaves less than the
// editor read at opening. The quantity typed over what is left now is
// refused with the editor's text and nothing written; the editor then knows
// the rest as it is, and a quantity within it is written. The pending
// return's line and the entry tab's draft line alike.
TEST_F(PendingWritesTest, AReturnLineGivesBackNoMoreThanIsLeftWhenItIsWritten)
{
    for (const ReturnLineEditor::Mode mode : { ReturnLineEditor::Mode::PendingModi, ReturnLineEditor::Mode::Draft }) {
        const bool pending = mode == ReturnLineEditor::Mode::PendingModi;
        SCOPED_TRACE(pending ? "pending return" : "draft return");
        // 4 of A taken; this return gives back 2 of them.
        const QString ly = stockDoc("LY", "2025-03-01 08:00", { { "de_sn", "100001" }, { "ly_zje", 20 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 4 }, { "ly_zsl", 4 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 20 },
                { "ly_flag", 1 } } });
        ScriptedPrompt quiet;
        ASSERT_EQ(approveStockDocument(s(), quiet, QStringLiteral("LY"), ly), ApproveResult::Posted);
        const QString source = text("select id from qmv_bmlysp where gl_djh=?", { ly });
        const auto aReturn = [&](double qty, const char* at) {
            return stockDoc("LT", at, { { "de_sn", "100001" }, { "ly_zje", -5 * qty }, { "ly_flag", -1 } },
                { { { "g_sn", "A" }, { "ly_sl", qty }, { "ly_zsl", qty }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                    { "ly_zje", 5 * qty }, { "id2", source }, { "ly_flag", -1 } } });
        };
        const QString mine = aReturn(2, "2025-03-02 08:30");
        if (!pending) // the operator's draft: its lines without a header
            db().exec("delete from qmv_bmlyd where gl_djh=?", { mine });
        const qint64 line = text("select id from qmv_bmlysp where gl_djh=?", { mine }).toLongLong();
        ReturnLineEditor e(s(), mode, line, W1, "2025-03-02", pending ? listed(departmentReturnKind(), mine).id : 0);
        ASSERT_TRUE(e.found());
        EXPECT_DOUBLE_EQ(e.rest, 4);
        e.qty = 3;
        // Another PC returns 2 of the same requisition line, approved.
        const QString theirs = aReturn(2, "2025-03-03 08:30");
        ASSERT_EQ(approveStockDocument(other(), quiet, QStringLiteral("LT"), theirs), ApproveResult::Posted);
        ScriptedPrompt p;
        EXPECT_FALSE(e.confirm(p));
        EXPECT_EQ(told(p), bmth::kOverRest);
        EXPECT_FALSE(e.documentGone());
        EXPECT_EQ(text("select ly_sl from qmv_bmlysp where id=?", { line }), "2");
        EXPECT_DOUBLE_EQ(e.rest, 2);
        e.qty = 2;
        e.note = QStringLiteral("退回两个");
        ScriptedPrompt again;
        EXPECT_TRUE(e.confirm(again)) << again.texts().join('|').toStdString();
        EXPECT_EQ(text("select t_ph from qmv_bmlysp where id=?", { line }), QStringLiteral("退回两个"));
        db().exec("delete from qmv_bmlysp where gl_djh in (?,?)", { mine, theirs });
        db().exec("delete from qmv_bmlyd where gl_djh in (?,?)", { mine, theirs });
    }
}

} // namespace
} // namespace kavtest
