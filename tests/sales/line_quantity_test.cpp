// The quantity a line editor stores: the figure its box shows, at the kind's
// quantity decimals (the quantity decimals setting, or the kind's own), and
// the line's total the one the box made of it; a quantity that rounds to
// nothing is refused. Checked on a table of cases and on generated lines of
// every kind the trade and stock windows share the editor with. The figures
// are worked out here on whole units of 1e-8, apart from the program.
#include "sales_return_fixture.h"

#include "amount_units.h"
#include "core/number_text.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/bsby_doc.h"
#include "stock/kcdb_doc.h"

#include <cstdint>
#include <random>

namespace kavtest {
namespace {

class LineQuantityTest : public SalesReturnTest {
protected:
    void SetUp() override
    {
        SalesReturnTest::SetUp();
        receive("A", 100000, 5);
        setting("cs_dbdj", "0");
        prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    }

    struct Kind {
        const char* name;
        const kav::DocKind& kind;
        QString party;
        int ownDecimals; // -1: the quantity decimals setting
    };
    std::vector<Kind> kinds()
    {
        return { { "CJ", kav::purchaseReceiptKind(), "100001", -1 }, { "CT", kav::purchaseReturnKind(), "100001", -1 },
            { "CD", kav::purchaseOrderKind(), "100001", -1 }, { "XS", kav::salesBillKind(), Customer, -1 },
            { "XT", kav::salesReturnKind(), Customer, -1 }, { "XD", kav::salesOrderKind(), Customer, -1 },
            { "DB", kav::stockTransferKind(), QString(), -1 }, { "BS", kav::lossKind(), QString(), 2 } };
    }
    void quantityDecimals(int d)
    {
        setting("cs_cbjs", QString::number(d));
        s().settings.qtyDecimals = d;
    }

    // A line of `k` through its editor: price `price` without tax, quantity
    // `qty`. The stored quantity and total ("" when the line was refused).
    struct Stored {
        bool confirmed;
        QString qty, total;
    };
    Stored enter(const Kind& k, bool staged, double price, double qty)
    {
        const kav::LineEditMode mode = staged ? kav::LineEditMode::StageAdd : kav::LineEditMode::New;
        kav::LineEditor e(s(), k.kind, { mode, "A", 0, "", today, W, k.party });
        e.taxChanged(0);
        e.priceChanged(price);
        e.quantityChanged(qty);
        const kav::DocLineColumns c = staged ? kav::GoodsPicker::stagingColumns(k.kind) : k.kind.line;
        const QString table = staged ? k.kind.stagingTable : k.kind.lineTable;
        const QString count = QStringLiteral("select count(*) from %1").arg(table);
        const QString before = text(count);
        Stored r { e.confirm(prompt), {}, {} };
        if (!r.confirmed) {
            EXPECT_EQ(text(count), before);
            return r;
        }
        const kav::Rows row = db().rows(
            QStringLiteral("select %1 as q,%2 as t from %3 order by id desc limit 1").arg(c.qty, c.total, table));
        r.qty = kav::numberText(row.number(0, "q"));
        r.total = kav::numberText(row.number(0, "t"));
        return r;
    }

    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    std::mt19937_64 rng { 20261217 };
};

// Quantities typed with more decimals than the box shows, at quantity
// decimals 0, 2 and 4: stored as the box shows them (halves up), refused when
// they show as 0. The loss keeps its own two decimals.
TEST_F(LineQuantityTest, AQuantityIsStoredAsItsBoxShowsItOrRefused)
{
    const struct {
        int decimals;
        double typed;
        const char* stored; // nullptr: refused
        const char* lossStored;
    } cases[] = {
        { 2, 0.001, nullptr, nullptr },
        { 4, 0.001, "0.001", nullptr },
        { 2, 7.12345676, "7.12", "7.12" },
        { 4, 7.12345676, "7.1235", "7.12" },
        { 0, 7.12345676, "7", "7.12" },
        { 2, 2.345, "2.35", "2.35" },
        { 0, 2.5, "3", "2.5" },
        { 0, 0.4, nullptr, "0.4" },
    };
    for (const auto& c : cases) {
        quantityDecimals(c.decimals);
        for (const Kind& k : kinds()) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 decimals: %3").arg(k.name).arg(c.decimals).arg(c.typed).toStdString());
            const char* expected = k.ownDecimals < 0 ? c.stored : c.lossStored;
            const Stored r = enter(k, true, 10, c.typed);
            ASSERT_EQ(r.confirmed, expected != nullptr) << prompt.last().toStdString();
            if (!expected) {
                EXPECT_EQ(prompt.last(),
                    k.kind.qtyRefusedText.isEmpty() ? kav::LineEditor::kQtyRefused : k.kind.qtyRefusedText);
                continue;
            }
            EXPECT_EQ(r.qty, QString::fromLatin1(expected));
        }
    }
}

// A quantity typed into a staged row's 数量 cell and into a draft line's:
// stored as the cell shows it at the quantity decimals, and one that shows
// as 0 becomes 1 as an empty one does.
TEST_F(LineQuantityTest, AQuantityCellStoresWhatItShows)
{
    const struct {
        int decimals;
        const char* typed;
        const char* stored;
    } cases[] = { { 2, "7.12345676", "7.12" }, { 4, "7.12345676", "7.1235" }, { 0, "2.5", "3" }, { 2, "0.001", "1" } };
    for (const Kind& k : kinds()) {
        if (!k.kind.picker.stagedEditable)
            continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 decimals: %3").arg(k.name).arg(c.decimals).arg(c.typed).toStdString());
            quantityDecimals(c.decimals);
            ASSERT_TRUE(enter(k, true, 10, 1).confirmed) << prompt.last().toStdString();
            const QString staged = QStringLiteral("select id,%1 as q from %2 order by id desc limit 1")
                                       .arg(kav::GoodsPicker::stagingColumns(k.kind).qty, k.kind.stagingTable);
            kav::GoodsPicker picker(s(), k.kind);
            ASSERT_TRUE(picker.editStaged(qint64(db().rows(staged).number(0, "id")), "sl", c.typed, &prompt));
            EXPECT_EQ(kav::numberText(db().rows(staged).number(0, "q")), QString::fromLatin1(c.stored));
            ASSERT_TRUE(enter(k, false, 10, 1).confirmed) << prompt.last().toStdString();
            const QString line = QStringLiteral("select id,%1 as q from %2 order by id desc limit 1")
                                     .arg(k.kind.line.qty, k.kind.lineTable);
            kav::DocumentService service(s(), k.kind);
            ASSERT_TRUE(service.setChange(qint64(db().rows(line).number(0, "id")), "sl", c.typed, &prompt));
            EXPECT_EQ(kav::numberText(db().rows(line).number(0, "q")), QString::fromLatin1(c.stored));
        }
    }
}

// Generated lines of every kind, staged or written to a draft, under quantity
// decimals 0 to 6 and with totals rounded or not: a quantity of any decimals
// up to 8, one lying on a half of the box's last place, or one too small to
// show. The line stores the quantity rounded to the box's decimals (halves
// up) and the price times that quantity as its total (rounded to the total
// decimals when totals are), or it is refused when the quantity shows as 0.
TEST_F(LineQuantityTest, GeneratedLinesStoreTheQuantityTheirBoxShows)
{
    const int decimals[] = { 0, 1, 2, 3, 4, 6 };
    const std::vector<Kind> all = kinds();
    const int cases = 1600;
    int refused = 0, cut = 0, halves = 0;
    for (int i = 0; i < cases; ++i) {
        const Kind& k = all[size_t(i) % all.size()];
        const int d = decimals[(size_t(i) / all.size()) % std::size(decimals)];
        quantityDecimals(d);
        const int shown = k.ownDecimals < 0 ? d : k.ownDecimals;
        const bool roundedTotals = next(2) == 0;
        const int t = int(next(3));
        setting("cs_zjews", roundedTotals ? "1" : "0");
        setting("cs_jews", QString::number(t));
        const bool staged = next(2) == 0;
        // A price of 10.00 to 209.99: above the goods' cost, at the amount decimals.
        const Units price = Units(1000 + next(20000)) * stepOf(2);
        const Units step = stepOf(shown);
        Units qty = 0;
        switch (next(4)) {
        case 0: // on a half of the box's last place
            qty = Units(next(50)) * step + step / 2;
            ++halves;
            break;
        case 1: // below half of it
            qty = 1 + Units(next(std::uint64_t(step / 2 - 1)));
            break;
        default: { // 0 to 8 decimals, up to 50
            const Units last = stepOf(int(next(9)));
            qty = Units(1 + next(std::uint64_t(50 * 100000000 / last))) * last;
            break;
        }
        }
        const Units q = rounded(qty, shown);
        SCOPED_TRACE(QStringLiteral("case %1 %2 %3: quantity decimals %4, price %5, typed %6, totals %7")
                         .arg(i)
                         .arg(k.name, staged ? "staged" : "draft")
                         .arg(d)
                         .arg(kav::numberText(amount(price)), kav::numberText(amount(qty)))
                         .arg(roundedTotals ? t : -1)
                         .toStdString());
        const Stored r = enter(k, staged, amount(price), amount(qty));
        if (q <= 0) {
            ++refused;
            EXPECT_FALSE(r.confirmed);
            continue;
        }
        ASSERT_TRUE(r.confirmed) << prompt.last().toStdString();
        cut += q != qty ? 1 : 0;
        EXPECT_EQ(r.qty, kav::numberText(amount(q)));
        // The loss prices its line at the goods' cost, not at a typed price.
        if (k.ownDecimals >= 0)
            continue;
        // Price (2 decimals) times quantity (at most 6): exact at 8 decimals.
        const Units total = price / stepOf(2) * q / 100;
        EXPECT_EQ(r.total, kav::numberText(amount(roundedTotals ? rounded(total, t) : total)));
    }
    // The generator reaches every outcome.
    EXPECT_GT(refused, cases / 10);
    EXPECT_GT(cut, cases / 3);
    EXPECT_GT(halves, cases / 10);
}

} // namespace
} // namespace kavtest
