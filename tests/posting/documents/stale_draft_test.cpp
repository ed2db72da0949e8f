// The same login on two PCs shares its drafts: while one PC's entry tab
// still shows a draft, the other saves (and approves) it. The lines under
// the number are then that document's: the first PC's grid edit, 修改 (the
// line editor) and 删除 are refused with the program's text and write
// nothing; a scan, the picker and a new goods' line begin a fresh draft
// instead of adding to the saved document. A draft line another PC deleted
// or changed is told likewise. Run on both engines.
#include "approval_fixture.h"
#include "documents/told.h"

#include "interrupting_prompt.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <functional>
#include <memory>

using namespace kav;

namespace kavtest {
namespace {

const QString kDay = QStringLiteral("2025-03-10");

struct DraftKind {
    const char* code;
    const DocKind& (*kind)();
};

const DraftKind kKinds[] = {
    { "CJ", purchaseReceiptKind },
    { "CT", purchaseReturnKind },
    { "CD", purchaseOrderKind },
    { "XS", salesBillKind },
    { "XT", salesReturnKind },
    { "XD", salesOrderKind },
};

class StaleDraftTest : public ApprovalTest {
public:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 50, 5, "2025-02-01 09:00");
        stockIn("B", 20, 3, "2025-02-01 09:00");
        db().exec("update qmv_goods set g_sptm='6900001' where g_sn='A'");
        other_ = otherCopy(prog.dir(), s());
        useTestSettings(*other_);
    }
    Session& other() { return *other_; }

    // A draft of goods A and B under a new number of the day.
    QString draft(DocumentService& service)
    {
        QString n = service.newNumber(kDay);
        for (const char* g : { "A", "B" }) {
            DocLineValues v;
            v.goods = QString::fromLatin1(g);
            v.unit = QStringLiteral("个");
            v.price = v.taxPrice = 4;
            v.qty = v.baseQty = 2;
            v.amount = v.total = 8;
            n = service.insertLine(n, kDay, v);
        }
        return n;
    }
    DocHeaderInput header(const DocKind& k, const QString& djh)
    {
        DocHeaderInput in;
        in.djh = djh;
        in.date = kDay;
        in.party = QStringLiteral("100001");
        const PartyTable p = partyTable(k.party);
        in.partyName = text(QStringLiteral("select %1 from %2 where %3=?").arg(p.name, p.table, p.code), { in.party });
        in.warehouse = W1;
        in.handler = QStringLiteral("100001");
        in.extra.insert(QStringLiteral("paid"), 16);
        in.extra.insert(QStringLiteral("jsfs"), 1);
        in.extra.insert(QStringLiteral("kmmc"), QStringLiteral("现金"));
        return in;
    }
    // Everything under the number: headers, lines, ledger rows.
    QString state(const DocKind& k, const QString& djh)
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
    qint64 lineOf(const DocKind& k, const QString& djh, const char* goods)
    {
        return text(QStringLiteral("select id from %1 where gl_djh=? and g_sn=?").arg(k.lineTable),
            { djh, QString::fromLatin1(goods) })
            .toLongLong();
    }

private:
    std::unique_ptr<Session> other_;
};

// One write of the entry tab into its draft `djh`, at its line of goods A:
// `open` is what the window reads first (an editor opened); the action it
// returns writes, true when it wrote into the draft.
using Write = std::function<bool(ScriptedPrompt&)>;
struct DraftWrite {
    const char* name;
    std::function<Write(StaleDraftTest&, const DocKind&, const QString& djh, qint64 line)> open;
};

const std::vector<DraftWrite>& editWrites()
{
    using T = StaleDraftTest;
    static const std::vector<DraftWrite> writes {
        { "grid edit",
            [](T& t, const DocKind& k, const QString& djh, qint64 line) -> Write {
                return [&t, &k, djh, line](ScriptedPrompt& p) {
                    return DocumentService(t.s(), k).setDraftChange(djh, line, "sl", "9", &p)
                        == DocumentService::LineEdit::Changed;
                };
            } },
        { "line editor",
            [](T& t, const DocKind& k, const QString& djh, qint64 line) -> Write {
                auto e = std::make_shared<LineEditor>(t.s(), k,
                    LineEditorTarget { LineEditMode::Draft, "A", line, djh, kDay, ApprovalTest::W1, "100001" });
                e->quantityChanged(9);
                return [e](ScriptedPrompt& p) {
                    const bool written = e->confirm(p);
                    EXPECT_EQ(e->changedMeanwhile(), !written);
                    return written;
                };
            } },
        { "delete",
            [](T& t, const DocKind& k, const QString& djh, qint64 line) -> Write {
                return [&t, &k, djh, line](ScriptedPrompt& p) {
                    p.yes();
                    return DocumentService(t.s(), k).deleteDraftLine(p, djh, line)
                        == DocumentService::LineDeleted::Line;
                };
            } },
    };
    return writes;
}

// The other PC saves the draft (approving it on save) after this one read
// its lines: grid edit, line editor and delete are refused with
// "该单据已经保存…" and the saved document stays as saved and posted.
TEST_F(StaleDraftTest, TheLinesOfADraftSavedElsewhereTakeNoEdit)
{
    for (const DraftKind& dk : kKinds) {
        const DocKind& k = dk.kind();
        for (const DraftWrite& w : editWrites()) {
            SCOPED_TRACE(std::string(dk.code) + " " + w.name);
            DocumentService mine(s(), k);
            const QString n = draft(mine);
            const qint64 line = lineOf(k, n, "A");
            const Write write = w.open(*this, k, n, line);
            ScriptedPrompt there;
            there.yes();
            const DocumentService::SaveResult saved = DocumentService(other(), k).save(there, header(k, n));
            ASSERT_TRUE(saved.saved) << there.texts().join('|').toStdString();
            ASSERT_EQ(saved.djh, n);
            const QString before = state(k, n);
            ScriptedPrompt p;
            EXPECT_FALSE(write(p));
            EXPECT_EQ(told(p), DocumentService::kDraftSaved);
            EXPECT_EQ(state(k, n), before);
        }
    }
}

// A scan, the picker and a new goods' line after the other PC saved the
// draft: the line begins a draft of its own under a fresh number (as in a
// window opened now), and the saved document keeps its lines.
TEST_F(StaleDraftTest, LinesAddedToADraftSavedElsewhereBeginAFreshDraft)
{
    using Add = std::function<QString(StaleDraftTest&, const DocKind&, const QString& djh)>;
    const std::vector<std::pair<const char*, Add>> adds {
        { "scan",
            [](StaleDraftTest& t, const DocKind& k, const QString& djh) {
                ScriptedPrompt p;
                const DocumentService::ScanResult r = DocumentService(t.s(), k).scanBarcode(
                    p.yes(), djh, kDay, "6900001", ApprovalTest::W1, {}, QStringLiteral("100001"));
                EXPECT_TRUE(r.added) << p.texts().join('|').toStdString();
                return r.djh;
            } },
        { "picker",
            [](StaleDraftTest& t, const DocKind& k, const QString& djh) {
                GoodsPicker picker(t.s(), k);
                picker.clearStaging();
                t.db().exec(QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values "
                                           "('A',?,1,1,1,1)")
                                .arg(k.stagingTable),
                    { t.s().login.a_name });
                PickerTarget target;
                target.djh = djh;
                target.date = kDay;
                target.warehouse = ApprovalTest::W1;
                target.party = QStringLiteral("100001");
                ScriptedPrompt p;
                return picker.confirm(target, &p);
            } },
        { "new goods line",
            [](StaleDraftTest& t, const DocKind& k, const QString& djh) {
                LineEditor e(t.s(), k, { LineEditMode::New, "B", 0, djh, kDay, ApprovalTest::W1, "100001" });
                e.quantityChanged(1);
                ScriptedPrompt p;
                EXPECT_TRUE(e.confirm(p)) << p.texts().join('|').toStdString();
                return e.djh();
            } },
    };
    for (const DraftKind& dk : kKinds) {
        const DocKind& k = dk.kind();
        for (const auto& [name, add] : adds) {
            if (std::string(name) == "scan" && !k.lines.barcode)
                continue; // the kind takes no scans
            SCOPED_TRACE(std::string(dk.code) + " " + name);
            DocumentService mine(s(), k);
            const QString n = draft(mine);
            ScriptedPrompt there;
            ASSERT_TRUE(DocumentService(other(), k).save(there.yes(), header(k, n)).saved)
                << there.texts().join('|').toStdString();
            const QString before = state(k, n);
            const QString fresh = add(*this, k, n);
            EXPECT_FALSE(fresh.isEmpty());
            EXPECT_NE(fresh, n);
            EXPECT_EQ(state(k, n), before);
            EXPECT_EQ(mine.draftLineCount(fresh), 1);
            mine.discardDraft(fresh);
        }
    }
}

// The date of the entry tab changed, or the window closed without saving,
// after the other PC saved its draft: the saved document keeps its lines
// (they used to move to the new day's number, or be deleted as the draft).
TEST_F(StaleDraftTest, ADateChangeOrACloseLeavesADraftSavedElsewhere)
{
    for (const DraftKind& dk : kKinds) {
        const DocKind& k = dk.kind();
        for (const bool close : { false, true }) {
            SCOPED_TRACE(std::string(dk.code) + (close ? " close" : " date change"));
            DocumentService mine(s(), k);
            const QString n = draft(mine);
            ScriptedPrompt there;
            ASSERT_TRUE(DocumentService(other(), k).save(there.yes(), header(k, n)).saved)
                << there.texts().join('|').toStdString();
            const QString before = state(k, n);
            if (close)
                mine.discardDraft(n);
            else
                EXPECT_NE(mine.changeDate(n, QStringLiteral("2025-03-12")), n);
            EXPECT_EQ(state(k, n), before);
        }
    }
}

// Another copy of the login deletes the draft line this window stands on
// (and adds another line of the goods), or changes it: the grid edit,
// the line editor and delete say the line is gone, and the line editor,
// which puts back every box it read, says a changed line was changed; a grid
// edit of a changed line sets the cell typed, as a window opened now would.
TEST_F(StaleDraftTest, ADraftLineDeletedOrChangedElsewhereIsTold)
{
    for (const DraftKind& dk : kKinds) {
        const DocKind& k = dk.kind();
        for (const DraftWrite& w : editWrites()) {
            for (const char* act : { "deleted", "replaced", "changed" }) {
                SCOPED_TRACE(std::string(dk.code) + " " + w.name + " " + act);
                DocumentService mine(s(), k);
                const QString n = draft(mine);
                const qint64 line = lineOf(k, n, "A");
                const Write write = w.open(*this, k, n, line);
                DocumentService theirs(other(), k);
                ScriptedPrompt there;
                if (std::string(act) == "changed") {
                    ASSERT_EQ(theirs.setDraftChange(n, line, "sl", "5", &there), DocumentService::LineEdit::Changed);
                } else {
                    ASSERT_EQ(theirs.deleteDraftLine(there.yes(), n, line), DocumentService::LineDeleted::Line);
                    if (std::string(act) == "replaced") {
                        DocLineValues v;
                        v.goods = QStringLiteral("A");
                        v.price = v.taxPrice = 4;
                        v.qty = v.baseQty = 2;
                        v.amount = v.total = 8;
                        ASSERT_EQ(theirs.insertLine(n, kDay, v), n);
                    }
                }
                const QString before = state(k, n);
                ScriptedPrompt p;
                const bool written = write(p);
                if (std::string(act) != "changed") {
                    EXPECT_FALSE(written);
                    EXPECT_EQ(told(p), DocumentService::kLineGone);
                    EXPECT_EQ(state(k, n), before);
                } else if (std::string(w.name) == "line editor") {
                    EXPECT_FALSE(written);
                    EXPECT_EQ(told(p), LineEditor::kLineChanged);
                    EXPECT_EQ(state(k, n), before);
                } else {
                    EXPECT_TRUE(written) << told(p).toStdString();
                }
                mine.discardDraft(n);
            }
        }
    }
}

} // namespace
} // namespace kavtest
