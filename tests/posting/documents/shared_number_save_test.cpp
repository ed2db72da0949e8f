// Two operators drafting under one provisional number: the save moves the
// saving operator's lines to a fresh number. The payable and the paid amount
// stored are always a pair the operator saw: when the move changes the
// payable shown (the other operator's lines counted in it), nothing but the
// move is written and the operator is told the new figure; the save that
// follows stores what the window then shows. Run on both engines.
#include "approval_fixture.h"

#include "core/rounding.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/lines_gone.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <random>

using namespace kav;

namespace kavtest {
namespace {

const QString kDay = QStringLiteral("2025-03-10");
const QString kOther = QStringLiteral("李四");

struct SavedKind {
    const char* name;
    const DocKind& (*kind)();
    const char* party; // supplier or customer code
    const char* due; // header columns
    const char* paid;
    int sign; // returns store their figures negative
};

const SavedKind kKinds[] = {
    { "purchase receipt", purchaseReceiptKind, "100001", "j_yfje", "j_sfje", 1 },
    { "purchase order", purchaseOrderKind, "100001", "j_yfje", "j_sfje", 1 },
    { "purchase return", purchaseReturnKind, "100001", "th_yfje", "th_sfje", -1 },
    { "sales bill", salesBillKind, "100001", "ls_yfje", "ls_sfje", 1 },
    { "sales order", salesOrderKind, "100001", "ls_yfje", "ls_sfje", 1 },
    { "sales return", salesReturnKind, "100001", "th_yfje", "th_sfje", -1 },
};

class SharedNumberSaveTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        setting("cs_shdj", "0");
        setting("cs_xsjgts", "1");
    }

    // One line of `total` (quantity 1) under `djh` by the operator logged in.
    QString ownLine(DocumentService& service, const QString& djh, double total)
    {
        DocLineValues v;
        v.goods = QStringLiteral("A");
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = v.amount = v.total = total;
        v.qty = v.baseQty = 1;
        return service.insertLine(djh, kDay, v);
    }

    // Another operator's draft line of `total` under `djh`.
    void otherLine(const DocKind& k, const QString& djh, double total)
    {
        db().exec(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,%2,%3,%4) values (?,'B',?,?,1,?)")
                      .arg(k.lineTable, k.line.total, k.line.qty, k.line.price),
            { djh, kOther, total, total });
    }

    DocHeaderInput header(const SavedKind& c, const QString& djh, double seen, double paid)
    {
        DocHeaderInput in;
        in.djh = djh;
        in.date = kDay;
        in.party = QString::fromLatin1(c.party);
        in.warehouse = W1;
        in.handler = QStringLiteral("100001");
        in.extra.insert(QStringLiteral("paid"), paid);
        in.extra.insert(QStringLiteral("jsfs"), 1);
        in.extra.insert(QStringLiteral("kmmc"), QStringLiteral("现金"));
        in.payableSeen = seen;
        return in;
    }

    // The stored due and paid of the header under `djh`, as the window shows them.
    QString stored(const SavedKind& c, const QString& djh)
    {
        const Rows r = db().rows(QStringLiteral("select %1,%2 from %3 where gl_djh=?")
                                     .arg(QString::fromLatin1(c.due), QString::fromLatin1(c.paid), c.kind().headerTable),
            { djh });
        if (r.empty())
            return QStringLiteral("none");
        return QString::number(c.sign * r.text(0, 0).toDouble(), 'f', 2) + QLatin1Char('/')
            + QString::number(c.sign * r.text(0, 1).toDouble(), 'f', 2);
    }
};

// Lines of 5 beside another operator's 7 under one number, the window showing
// a payable of 12 and paid 12: the lines move to a fresh number, no header is
// written and the operator is told the payable is now 5.00; saved again as
// the window then shows it (5, paid 5), the pair 5/5 is stored.
TEST_F(SharedNumberSaveTest, AMoveThatChangesThePayableStoresNothingUntilTheOperatorSavesAgain)
{
    for (const SavedKind& c : kKinds) {
        SCOPED_TRACE(c.name);
        const DocKind& k = c.kind();
        DocumentService service(s(), k);
        const QString n = ownLine(service, service.newNumber(kDay), 5);
        otherLine(k, n, 7);
        ScriptedPrompt prompt;
        prompt.answers.push_back(Prompt::Answer::Yes);
        const DocumentService::SaveResult first = service.save(prompt, header(c, n, 12, 12));
        EXPECT_FALSE(first.saved);
        EXPECT_TRUE(first.totalChanged);
        EXPECT_NE(first.djh, n);
        EXPECT_EQ(prompt.last(), kTotalChanged.arg(QStringLiteral("5.00")));
        EXPECT_EQ(stored(c, n), "none");
        EXPECT_EQ(stored(c, first.djh), "none");
        EXPECT_EQ(text(QStringLiteral("select a_name from %1 where gl_djh=?").arg(k.lineTable), { n }), kOther);
        EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name=?").arg(k.lineTable),
                      { first.djh, s().login.a_name }),
            "1");
        prompt.clear();
        prompt.answers.push_back(Prompt::Answer::Yes);
        const DocumentService::SaveResult second = service.save(prompt, header(c, first.djh, 5, 5));
        ASSERT_TRUE(second.saved) << prompt.last().toStdString();
        EXPECT_EQ(second.djh, first.djh);
        EXPECT_EQ(stored(c, second.djh), "5.00/5.00");
        db().exec(QStringLiteral("delete from %1").arg(k.lineTable));
    }
}

// Generated drafts under a shared number: the operator's lines and the other
// operator's (none in a third of the cases, and in a third drafted after the
// window last read its payable), any amount typed as paid. Whatever is
// stored is the payable the window showed beside the paid amount typed; a
// save that stores nothing has moved the lines, and the save of what the
// window shows then stores that.
TEST_F(SharedNumberSaveTest, EveryStoredPairIsOneTheWindowShowed)
{
    std::mt19937_64 rng(20250310);
    auto cents = [&](int most) { return double(1 + rng() % (most * 100)) / 100.0; };
    const int documents = 2400;
    int moved = 0, stopped = 0;
    for (int i = 0; i < documents; ++i) {
        const SavedKind& c = kKinds[i % std::size(kKinds)];
        const DocKind& k = c.kind();
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QString::fromLatin1(c.name)).arg(i).toStdString());
        DocumentService service(s(), k);
        const int lines = 1 + int(rng() % 3);
        QString n = service.newNumber(kDay);
        double own = 0;
        for (int l = 0; l < lines; ++l) {
            const double t = cents(300);
            n = ownLine(service, n, t);
            own += t;
        }
        const int others = int(rng() % 3); // 0 none, 1 seen by the window, 2 drafted after
        const double theirs = others == 0 ? 0.0 : cents(300);
        if (others == 1)
            otherLine(k, n, theirs);
        const double seen = roundTo(own + (others == 1 ? theirs : 0.0), 2);
        if (others == 2)
            otherLine(k, n, theirs);
        const double typed = rng() % 2 ? seen : cents(900);
        ScriptedPrompt prompt;
        prompt.answers.push_back(Prompt::Answer::Yes);
        DocumentService::SaveResult r = service.save(prompt, header(c, n, seen, typed));
        QString expected = QString::number(seen, 'f', 2) + QLatin1Char('/') + QString::number(typed, 'f', 2);
        moved += others != 0 ? 1 : 0;
        if (!r.saved) {
            ASSERT_TRUE(r.totalChanged) << prompt.last().toStdString();
            ++stopped;
            EXPECT_EQ(stored(c, r.djh), "none");
            // The window shows the operator's lines alone under the new number.
            const double now = roundTo(own, 2);
            prompt.clear();
            prompt.answers.push_back(Prompt::Answer::Yes);
            r = service.save(prompt, header(c, r.djh, now, typed));
            ASSERT_TRUE(r.saved) << prompt.last().toStdString();
            expected = QString::number(now, 'f', 2) + QLatin1Char('/') + QString::number(typed, 'f', 2);
        }
        EXPECT_EQ(stored(c, r.djh), expected);
        db().exec(QStringLiteral("delete from %1").arg(k.lineTable));
    }
    EXPECT_GT(moved, documents / 2);
    EXPECT_GT(stopped, documents / 4);
}

} // namespace
} // namespace kavtest
