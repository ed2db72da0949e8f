// Generated saves of trade documents with what an operator types into the
// freight, packing fee and invoice amount boxes of the purchase receipt and
// the sales bill, the invoice amount of both returns and the paid amount of
// the purchase order, under amount decimals 0 to 4 (and the totals' own
// decimals for the paid amount): each figure is stored rounded to the
// decimals the box shows (halves up), or the save is refused with nothing
// written. The figures are worked out here on whole units of 1e-8 (what a
// numeric(28,8) column holds), apart from the program.
#include "amount_units.h"
#include "receipt_fixture.h"

#include "core/db/db.h"
#include "posting/documents/order_docs.h"
#include "purchase/cgd.h"
#include "purchase/cgth.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace kavtest {
namespace {

// A box of a document and where its save stores it.
struct Box {
    const char* key; // the header input's key
    const char* column;
    int sign; // returns store the invoice amount negative
    bool total; // rounded to the totals' decimals when they have their own;
                // else the payable it follows is stored whole
};

struct Kind {
    const char* code;
    const kav::DocKind& (*kind)();
    bool customer;
    std::vector<Box> boxes;
};

class TypedFeesTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        setting(QStringLiteral("cs_kc"), QStringLiteral("1"));
        setting(QStringLiteral("cs_cs007"), QStringLiteral("1"));
        setting(QStringLiteral("cs_spck"), QStringLiteral("0"));
        setting(QStringLiteral("cs_cs001"), QStringLiteral("0"));
        setting(QStringLiteral("cs_zdzk"), QStringLiteral("0"));
    }

    std::uint64_t next(std::uint64_t n) { return rng() % n; }

    // What an operator types: digits with 0 to 8 decimals, now and then a
    // minus sign, a half of the last place the set keeps, or nothing.
    QString typed(int decimals)
    {
        switch (next(8)) {
        case 0:
            return QString();
        case 1: {
            const QString half = kav::numberText(double(stepOf(decimals) / 2) / 1e8);
            return next(2) ? half : QStringLiteral("-") + half;
        }
        default: {
            const int places = int(next(9));
            QString t = QString::number(next(100000));
            if (places > 0) {
                QString frac;
                for (int i = 0; i < places; ++i)
                    frac += QChar(u'0' + int(next(10)));
                t += QLatin1Char('.') + frac;
            }
            return next(10) == 0 ? QStringLiteral("-") + t : t;
        }
        }
    }

    std::mt19937_64 rng { 20261217 };
};

TEST_F(TypedFeesTest, TheFeesInvoiceAndOrderPaidAmountsAreStoredAtTheBoxsDecimals)
{
    using namespace kav;
    const Kind kinds[] = {
        { "CJ", &purchaseReceiptKind, false,
            { { "yf", "j_yf", 1, false }, { "bzf", "j_bzf", 1, false }, { "fpje", "j_fpje", 1, false } } },
        { "XS", &salesBillKind, true,
            { { "yf", "ls_yf", 1, false }, { "bzf", "ls_bzf", 1, false }, { "fpje", "ls_fpje", 1, false } } },
        { "CT", &purchaseReturnKind, false, { { "fpje", "th_fpje", -1, false } } },
        { "XT", &salesReturnKind, true, { { "fpje", "th_fpje", -1, false } } },
        { "CD", &purchaseOrderKind, false, { { "paid", "j_sfje", 1, true } } },
    };
    std::vector<std::unique_ptr<DocumentService>> services;
    for (const Kind& k : kinds)
        services.push_back(std::make_unique<DocumentService>(s(), k.kind()));
    const QString customerName = text("select kh_name from qmv_khxx where kh_sn='100001'");
    const int cases = 2000;
    int saved = 0;
    for (int i = 0; i < cases; ++i) {
        const int d = i % 5;
        const Kind& k = kinds[(i / 5) % std::size(kinds)];
        DocumentService& service = *services[(i / 5) % std::size(kinds)];
        s().settings.amountDecimals = d;
        setting(QStringLiteral("cs_xsws"), QString::number(d));
        // The totals' own decimals, for the paid amount.
        const bool ownTotals = next(4) == 0;
        const int totals = int(next(5));
        setting(QStringLiteral("cs_zjews"), ownTotals ? QStringLiteral("1") : QStringLiteral("0"));
        setting(QStringLiteral("cs_jews"), QString::number(totals));
        const QString n = service.newNumber(today);
        // A price of up to four decimals, so that the payable may have more
        // than the set keeps.
        const Units price = Units(1 + next(2000000)) * 10000;
        const int qty = 1 + int(next(5));
        addLine(n, QStringLiteral("A"), qty, double(price) / 1e8, &service);
        const Units due = price * qty;
        DocHeaderInput in = input(n, 0, 1);
        if (k.customer)
            in.partyName = customerName;
        in.extra.insert(QStringLiteral("jsfs"), 1);
        std::vector<Units> expected;
        QStringList typedTexts;
        for (const Box& b : k.boxes) {
            // The paid amount may be left at the payable it follows.
            const bool follows = b.total && next(4) == 0;
            const QString t = follows ? kav::numberText(double(due) / 1e8) : typed(d);
            typedTexts << t;
            const double figure = t.toDouble(); // an empty box is 0
            in.extra.insert(QString::fromLatin1(b.key), figure);
            if (b.total && ownTotals)
                expected.push_back(rounded(units(figure), totals));
            else if (b.total && units(figure) == due)
                expected.push_back(due);
            else
                expected.push_back(Units(b.sign) * rounded(units(figure), d));
        }
        SCOPED_TRACE(QStringLiteral("case %1 %2 %3: amount decimals %4, totals %5 %6, typed %7")
                         .arg(i)
                         .arg(QString::fromLatin1(k.code), n)
                         .arg(d)
                         .arg(int(ownTotals))
                         .arg(totals)
                         .arg(typedTexts.join(QStringLiteral(" | ")))
                         .toStdString());
        prompt.answers.push_back(Prompt::Answer::Yes);
        const auto r = service.save(prompt, in);
        const QString table = k.kind().headerTable;
        if (!r.saved) {
            EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(table), { n }), "0");
            ADD_FAILURE() << "refused: " << prompt.last().toStdString();
            continue;
        }
        ++saved;
        for (std::size_t b = 0; b < k.boxes.size(); ++b) {
            const double stored = number(
                QStringLiteral("select %1 from %2 where gl_djh=?").arg(QString::fromLatin1(k.boxes[b].column), table),
                { r.djh });
            EXPECT_EQ(units(stored), expected[b]) << k.boxes[b].column;
        }
    }
    EXPECT_EQ(saved, cases);
}

} // namespace
} // namespace kavtest
