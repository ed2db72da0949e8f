// Generated collections and payments of one document, and generated date
// changes of approved documents paid at entry and later, under amount
// decimals 0 to 4: what is typed into an amount box is stored at the amount
// decimals (halves up), or the action is refused; a figure the dialog filled
// in and the operator left is stored as it was. The figures are worked out
// here on whole units of 1e-8 (what a numeric(28,8) column holds), apart
// from the program.
#include "amount_units.h"
#include "approval_fixture.h"

#include "core/number_text.h"
#include "posting/approval/approval_frame.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/trade_header_change.h"
#include "posting/kinds/trade_kinds.h"

#include <cmath>
#include <cstdint>
#include <random>

using namespace kav;

namespace kavtest {
namespace {

const char* const kKinds[] = { "CJ", "CT", "XS", "XT" };

class TypedAmountsTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        stockIn("A", 1000000, 1);
    }

    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    void decimals(int d)
    {
        setting("cs_xsws", QString::number(d));
        s().settings.amountDecimals = d;
    }
    // A random amount above 0, at most `most`, with `decimals` places.
    Units amountAt(int decimals, long long most)
    {
        const Units step = stepOf(decimals);
        return Units(1 + next(std::uint64_t(most * 100000000LL / step))) * step;
    }
    // What an operator types: up to `most`, with 0 to 8 decimals.
    Units typed(long long most)
    {
        return amountAt(int(next(9)), most);
    }

    std::mt19937_64 rng { 20251217 };
};

// Collections and payments of generated documents of every kind: the amount
// offered, another amount of any decimals, a refund, a half of the last
// place, something that rounds to nothing, or nothing. One document in ten
// has amounts of two more places than the set has now (its decimals were
// lowered since): the offered amount is taken whole there.
TEST_F(TypedAmountsTest, ACollectionStoresTheTypedAmountAtTheAmountDecimals)
{
    const int cases = 2000;
    int refused = 0, wholeOffer = 0, cut = 0;
    for (int i = 0; i < cases; ++i) {
        const int d = i % 5;
        decimals(d);
        const QString kind = kKinds[(i / 5) % 4];
        const trade::TradeKind& k = trade::tradeKind(kind);
        const bool approveOnSave = next(3) == 0;
        setting("cs_shdj", approveOnSave ? "True" : "False");
        const bool finer = next(10) == 0;
        const Units price = amountAt(finer ? d + 2 : d, 500);
        const int qty = 1 + int(next(5));
        const Units due = price * qty;
        const Units paid = next(3) == 0 ? 0 : rounded(Units(next(std::uint64_t(due))), finer ? d + 2 : d);
        QString n;
        {
            Transaction tx(db()); // one commit for the document
            n = tradeDoc(kind, "2025-03-10 09:00", { { "A", amount(price), double(qty) } }, amount(paid), "1",
                { { k.h + "status", 1 } });
            tx.commit();
        }
        const double sign = k.ret ? -1 : 1;
        const Units open = Units(sign) * (due - paid);
        const Units half = stepOf(d) / 2;
        const Units choices[] = { open, Units(sign) * typed(2000), -Units(sign) * typed(50), half, -half,
            Units(next(std::uint64_t(half))), 0 };
        const Units t = choices[next(7)];
        const Units expect = t == open ? open : rounded(t, d);
        SCOPED_TRACE(QStringLiteral("case %1 %2: decimals %3 open %4 typed %5 approve %6")
                         .arg(i)
                         .arg(n)
                         .arg(d)
                         .arg(numberText(amount(open)), numberText(amount(t)))
                         .arg(int(approveOnSave))
                         .toStdString());
        const QString registered = text("select count(*) from qmv_ysyfk_dj");
        DocPayment pay(s(), prompt, n);
        ASSERT_TRUE(pay.found());
        ASSERT_EQ(units(pay.document().open()), open);
        const DocPayment::Result r = pay.save({ amount(t), "100001", "现金", "2025-03-12", "" });
        const Units later
            = units(num(QStringLiteral("select %1hkje from %2 where gl_djh=?").arg(k.h, k.header), { n }));
        if (expect == 0) {
            ++refused;
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(prompt.last(), "收款不能为0！");
            EXPECT_EQ(text("select count(*) from qmv_ysyfk_dj"), registered);
            EXPECT_EQ(later, 0);
            continue;
        }
        ASSERT_TRUE(r.saved) << prompt.last().toStdString();
        wholeOffer += finer && t == open && rounded(t, d) != t ? 1 : 0;
        cut += expect != t ? 1 : 0;
        EXPECT_EQ(units(num("select k_sfje from qmv_ysyfk_dj where gl_djh=?", { r.number })), expect);
        EXPECT_EQ(r.amountText, numberText(amount(expect)));
        EXPECT_EQ(later, expect);
        if (approveOnSave) {
            EXPECT_EQ(units(num("select k_sfje from qmv_ysyfk where gl_djh=?", { r.number })), expect);
        }
    }
    // The generator reaches every outcome.
    EXPECT_GT(refused, cases / 10);
    EXPECT_GT(wholeOffer, 0);
    EXPECT_GT(cut, cases / 5);
}

// Date and header changes of generated approved documents of every kind,
// paid at entry and, one in two, later: each amount box either left as
// loaded or typed with 0 to 8 decimals; moved to another day or not. The
// header holds each typed amount at the amount decimals and each amount left
// as it was stored; the later collection stays counted and follows the
// document's number. (Settled on account, so that no balancing moves the
// amount paid: the balancing has its own generated cases.)
TEST_F(TypedAmountsTest, ADateChangeStoresTheTypedAmountsAtTheAmountDecimals)
{
    const int cases = 600;
    int moved = 0, cut = 0, kept = 0;
    for (int i = 0; i < cases; ++i) {
        const int d = i % 5;
        decimals(d);
        const QString kind = kKinds[(i / 5) % 4];
        const trade::TradeKind& k = trade::tradeKind(kind);
        setting("cs_shdj", next(2) == 0 ? "True" : "False");
        const bool finer = next(10) == 0;
        const Units price = amountAt(finer ? d + 2 : d, 500);
        const int qty = 1 + int(next(5));
        const Units due = price * qty;
        const Units paid = next(3) == 0 ? 0 : rounded(Units(next(std::uint64_t(due))), finer ? d + 2 : d);
        const QString n = tradeDoc(kind, "2025-03-10 09:00", { { "A", amount(price), double(qty) } }, amount(paid));
        ScriptedPrompt quiet;
        const auto approve = kind == "CJ" ? checkCgjh : kind == "CT" ? checkCgth : kind == "XS" ? checkSpxs : checkXsth;
        ASSERT_EQ(approve(s(), quiet, n, {}), ApproveResult::Posted) << quiet.last().toStdString();
        const double sign = k.ret ? -1 : 1;
        Units laterPaid = 0;
        QString collection;
        if (next(2) == 0 && due != paid) {
            laterPaid = Units(sign) * rounded(Units(next(std::uint64_t(due - paid))) + 1, d);
            if (laterPaid != 0) {
                const DocPayment::Result r
                    = DocPayment(s(), prompt, n).save({ amount(laterPaid), "100001", "现金", "2025-03-12", "" });
                ASSERT_TRUE(r.saved) << prompt.last().toStdString();
                collection = r.number;
            }
        }

        TradeHeaderChange c(s(), prompt, n, true);
        ASSERT_TRUE(c.found());
        const bool move = next(2) == 0;
        if (move) {
            ASSERT_TRUE(c.dateStep().dateChanged(QStringLiteral("2025-03-%1").arg(11 + int(next(5)))));
        }
        TradeHeaderChange::Input in = c.unchanged();
        // The box's figure and the stored one for each amount box.
        struct Box {
            double* value;
            Units loaded, expect = 0;
        };
        Box boxes[] = { { &in.paid, paid }, { &in.freight, 0 }, { &in.packing, 0 }, { &in.invoiceAmount, 0 } };
        QString typing;
        for (Box& b : boxes) {
            ASSERT_EQ(units(*b.value), b.loaded);
            if (next(2) == 0) {
                const Units t = typed(next(4) == 0 ? 5 : 3000);
                *b.value = amount(t);
                b.expect = t == b.loaded ? t : rounded(t, d);
                cut += b.expect != t ? 1 : 0;
            } else {
                b.expect = b.loaded;
                ++kept;
            }
            typing += numberText(*b.value) + QLatin1Char(' ');
        }
        SCOPED_TRACE(QStringLiteral("case %1 %2: decimals %3 due %4 paid %5 later %6 typed %7 moved %8")
                         .arg(i)
                         .arg(n)
                         .arg(d)
                         .arg(numberText(amount(due)), numberText(amount(paid)), numberText(amount(laterPaid)), typing)
                         .arg(int(move))
                         .toStdString());
        prompt.yes();
        const TradeHeaderChange::Result r = c.save(in);
        ASSERT_TRUE(r.close) << prompt.last().toStdString();
        ASSERT_FALSE(r.number.isEmpty()) << prompt.last().toStdString();
        moved += r.number != n ? 1 : 0;
        const QString p = k.h;
        const Rows h = db().rows(
            QStringLiteral("select %1yfje as due,%1sfje as paid,%1fpje as invoice,%1hkje as later,%1status as status,%2 "
                           "from %3 where gl_djh=?")
                .arg(p, k.ret ? QStringLiteral("0 as freight,0 as packing") : p + "yf as freight," + p + "bzf as packing",
                    k.header),
            { r.number });
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(units(h.number(0, "due")), Units(sign) * due);
        EXPECT_EQ(units(h.number(0, "paid")), Units(sign) * boxes[0].expect);
        EXPECT_EQ(units(h.number(0, "invoice")), boxes[3].expect);
        if (!k.ret) {
            EXPECT_EQ(units(h.number(0, "freight")), boxes[1].expect);
            EXPECT_EQ(units(h.number(0, "packing")), boxes[2].expect);
        }
        EXPECT_EQ(units(h.number(0, "later")), laterPaid);
        EXPECT_EQ(h.text(0, "status"), "1");
        if (!collection.isEmpty()) {
            EXPECT_EQ(text("select gl_djh2 from qmv_ysyfk_dj where gl_djh=?", { collection }), r.number);
        }
    }
    EXPECT_GT(moved, cases / 4);
    EXPECT_GT(cut, cases / 2);
    EXPECT_GT(kept, cases);
}

} // namespace
} // namespace kavtest
