// Generated receipts and sales bills saved for an amount paid other than
// their due, under every balancing setting, and generated payments and
// collections of one document. The figures the rules give are worked out
// here on whole units of 1e-8 (what a numeric(28,8) column holds), apart
// from the program, and compared with what was stored.
#include "amount_units.h"
#include "approval_fixture.h"

#include "accounts/party_statement.h"
#include "core/number_text.h"
#include "core/rounding.h"
#include "posting/documents/doc_payment.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/trade_doc_query.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/discount_balance.h"
#include "purchase/cgjh.h"
#include "purchase/jthcx.h"
#include "sales/spxs.h"
#include "sales/xsdjcx.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace kav;

namespace kavtest {
namespace {

const QString kDay = QStringLiteral("2025-03-10");
const QString kPseudo = QStringLiteral("00000000");

// One line as the generator writes it; `spread` when the balancing may take
// a share from it (a quantity above 0, and no gift).
struct GenLine {
    Units zje = 0;
    bool spread = false;
    bool pseudo = false;
};

// What the balancing leaves.
struct Settled {
    bool refused = false;
    Units due = 0, paid = 0; // the header's
    Units linesTotal = 0; // when refused: what the lines were brought to
    std::vector<GenLine> lines;
};

Units total(const std::vector<GenLine>& lines)
{
    Units t = 0;
    for (const GenLine& l : lines)
        t += l.zje;
    return t;
}

// Spreading: shares of what the lines hold above the amount paid, each
// rounded to the amount decimals, taken from every line that can give them,
// until at most 0.001 is left; a difference no pass can take any more, or
// what a last pass took beyond the amount paid, goes onto the largest line
// that can take it (the first of equals), or the save is refused. Due and
// paid both become the lines' total; a paid amount at or
// above the due leaves the lines, and both become the due. Without lines to
// spread over, the header stays as the form wrote it: due and paid both the
// amount paid.
Settled spread(std::vector<GenLine> lines, Units due, Units paid, int decimals)
{
    long long n = 0;
    for (const GenLine& l : lines)
        n += l.spread ? 1 : 0;
    if (n == 0)
        return { false, paid, paid, total(lines), lines };
    Units s = due, h = due - paid;
    bool stuck = false, overshot = false;
    while (h > 100000) {
        const Units m = units(roundComputed(amount(h) / double(n), decimals));
        bool changed = false;
        for (GenLine& l : lines) {
            if (m > 0 && l.spread && l.zje >= m) {
                l.zje -= m;
                changed = true;
            }
        }
        s = total(lines);
        if (!changed && s - paid == h) {
            stuck = true;
            break;
        }
        overshot = changed && s < paid;
        h = s - paid;
    }
    if (stuck || (overshot && s != paid)) {
        h = s - paid;
        GenLine* largest = nullptr;
        for (GenLine& l : lines)
            if (l.spread && l.zje - h >= 0 && (!largest || l.zje > largest->zje))
                largest = &l;
        if (!largest)
            return { true, 0, 0, s, {} };
        largest->zje -= h;
        s = total(lines);
    }
    return { false, s, s, s, lines };
}

class SettledAmountsTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        setting("cs_shdj", "0");
        setting("cs_cs016", "0");
        setting("cs_spck", "0");
        setting("cs_sprk", "0");
        receipts = std::make_unique<DocumentService>(s(), purchaseReceiptKind());
        bills = std::make_unique<DocumentService>(s(), salesBillKind());
    }

    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    // A random amount above 0 and at most `most`, with `decimals` places.
    Units price(int decimals, long long most)
    {
        long long step = 1;
        for (int i = decimals; i < 8; ++i)
            step *= 10;
        long long scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        return Units(1 + next(std::uint64_t(most * scale))) * step;
    }

    // Writes the generated draft lines of one document in one statement;
    // returns them. With one line in ten a gift (sales), one document in ten
    // of 20 to 30 lines, one in six with a pseudo-goods line.
    std::vector<GenLine> writeLines(bool sales, const QString& djh)
    {
        std::vector<GenLine> out;
        QStringList rows;
        Params params;
        const QString c = sales ? "ls_" : "jh_";
        // Every line's columns, in this order.
        auto add = [&](const QString& goods, double price, double qty, double factor, double dzl, double tax, double dj,
                       double je, double zje, const QString& gift) {
            params.insert(params.end(),
                { djh, goods, dj, qty, qty * factor, je, zje, tax, price, numeric8(zje - je), dzl, s().login.a_name,
                    factor == 1 ? "个" : "箱", sales ? factor : qty });
            QString marks = QStringLiteral("?,").repeated(14) + QStringLiteral("'','','',''");
            if (sales) {
                params.insert(params.end(), { qty, gift });
                marks += QStringLiteral(",0,0,0,?,'',?,''");
            }
            rows << QLatin1Char('(') + marks + QLatin1Char(')');
        };
        const int count = next(10) == 0 ? 20 + int(next(11)) : 1 + int(next(8));
        for (int i = 0; i < count; ++i) {
            const bool gift = sales && next(10) == 0;
            const double qty = double(1 + next(12));
            const double factor = next(3) == 0 ? 12 : 1;
            const Units p = gift ? 0 : price(2 + int(next(3)), next(4) == 0 ? 3 : 500);
            const int dzl = sales ? (next(3) == 0 ? 90 + 5 * int(next(2)) : 100) : 100; // hundredths
            const double tax = next(3) == 0 ? 13 : 0;
            const Units zje = p * Units(qty) * dzl / 100;
            const double dj = roundTo(amount(p) / (1 + tax / 100), 4);
            const double je = numeric8(dj * qty * dzl / 100);
            add(QString(QChar(u"ABP"[next(3)])), amount(p), qty, factor, dzl / 100.0, tax, dj, je, amount(zje),
                gift ? QStringLiteral("赠品") : QString(""));
            out.push_back({ zje, !gift, false });
        }
        if (next(6) == 0) {
            const Units t = -price(2, 20);
            add(kPseudo, 0, 0, 1, 1, 0, 0, amount(t), amount(t), QString(""));
            out.push_back({ t, false, true });
        }
        QString cols
            = QStringLiteral("gl_djh,g_sn,%1dj,%1sl,%1zsl,%1je,%1zje,%1tax,%1taxdj,%1taxje,%1dzl,a_name,dw_name,"
                             "%2,%1bz,g_xlh,gl_djh2,g_sptm")
                  .arg(c, sales ? QStringLiteral("g_zhxs") : QStringLiteral("jh_rksl"));
        if (sales)
            cols += QStringLiteral(",ls_cbj,ls_zcb,ls_lsj,ls_cksl,g_tmbz,t_zp,ghs_sn");
        db().exec(QStringLiteral("insert into %1 (%2) values %3")
                      .arg(sales ? "qmv_lsxssp" : "qmv_jhsp", cols, rows.join(QLatin1Char(','))),
            params);
        return out;
    }

    std::vector<Units> storedLines(bool sales, const QString& djh)
    {
        const Rows r = db().rows(QStringLiteral("select %1zje from %2 where gl_djh=? order by id")
                                     .arg(sales ? "ls_" : "jh_", sales ? "qmv_lsxssp" : "qmv_jhsp"),
            { djh });
        std::vector<Units> out;
        for (int i = 0; i < r.size(); ++i)
            out.push_back(units(r.text(i, 0).toDouble()));
        return out;
    }

    std::mt19937_64 rng { 20250310 };
    std::unique_ptr<DocumentService> receipts, bills;
};

std::vector<Units> zjes(const std::vector<GenLine>& lines)
{
    std::vector<Units> out;
    for (const GenLine& l : lines)
        out.push_back(l.zje);
    return out;
}

// Receipts and bills saved "按实付款结算" (and some on account) for amounts
// around their due, under every combination of the balancing settings: the
// header holds the due and paid amounts the rules give, the lines the
// amounts they give, or the save is refused with its message and writes
// nothing. Spread over the lines, due and paid both equal the lines' total.
TEST_F(SettledAmountsTest, BalancedSavesHoldTheFiguresOfTheRules)
{
    const int documents = 2000;
    int refused = 0, spreadRuns = 0, belowPaid = 0, atPaid = 0;
    for (int i = 0; i < documents; ++i) {
        const bool sales = i % 2 == 1;
        const int combo = (i / 2) % 12;
        const bool pseudoGoods = combo % 2 == 1;
        const bool roundTotals = (combo / 2) % 2 == 1;
        const int totalDecimals = combo / 4;
        const int decimals = 2 + int(next(3));
        setting("cs_xsjgts", pseudoGoods ? "1" : "0");
        setting("cs_zjews", roundTotals ? "True" : "False");
        setting("cs_jews", QString::number(totalDecimals));
        setting("cs_xsws", QString::number(decimals));
        s().settings.amountDecimals = decimals;

        DocumentService& service = sales ? *bills : *receipts;
        const QString djh = service.newNumber(kDay);
        std::vector<GenLine> lines;
        {
            Transaction tx(db()); // one commit for the draft's lines
            lines = writeLines(sales, djh);
            tx.commit();
        }
        Units due = 0;
        for (const GenLine& l : lines)
            due += l.pseudo ? 0 : l.zje;
        if (roundTotals)
            due = units(roundTo(amount(due), totalDecimals));
        // The amount typed: the due, a thousandth, a cent or some cents below
        // or above it, a share of it, nothing, a refund, or some amount of 4
        // decimals below it.
        const Units cents = Units(2 + next(98)) * 1000000;
        const Units typedChoices[] = { due, due - 100000, due - 1000000, due - cents,
            units(roundTo(amount(due) * (0.5 + double(next(50)) / 100), 2)), due + 1000000, due + cents, 0,
            -Units(1 + next(10)) * 100000000, due - Units(1 + next(5000)) * 10000 };
        const Units typed = typedChoices[next(10)];
        const Units paid = roundTotals ? units(roundTo(amount(typed), totalDecimals)) : typed;
        const int jsfs = next(7) == 0 ? 1 : 0;
        SCOPED_TRACE(QStringLiteral("document %1 %2: due %3 typed %4 jsfs %5 xsjgts %6 zjews %7 jews %8 xsws %9")
                         .arg(i)
                         .arg(djh, numberText(amount(due)), numberText(amount(typed)))
                         .arg(jsfs)
                         .arg(int(pseudoGoods))
                         .arg(int(roundTotals))
                         .arg(totalDecimals)
                         .arg(decimals)
                         .toStdString());

        // The figures of the rules.
        Settled expect { false, due, paid, 0, lines };
        const bool balanced = jsfs == 0 && std::llabs(due - paid) >= 100;
        if (jsfs == 0 && !pseudoGoods)
            expect.due = paid; // the header as the form writes it, before any balancing
        if (balanced && pseudoGoods) {
            bool found = false;
            for (GenLine& l : expect.lines)
                if (l.pseudo) {
                    l.zje = paid - due;
                    found = true;
                }
            if (!found)
                expect.lines.push_back({ paid - due, false, true });
        }
        bool spreading = false; // the passes run
        if (balanced && !pseudoGoods) {
            expect = spread(lines, due, paid, decimals);
            for (const GenLine& l : lines)
                spreading = spreading || (l.spread && due - paid > 100000);
            spreadRuns += spreading ? 1 : 0;
        }

        DocHeaderInput in;
        in.djh = djh;
        in.date = kDay;
        in.party = "100001";
        in.partyName = text(sales ? "select kh_name from qmv_khxx where kh_sn='100001'"
                                  : "select ghs_name from qmv_ghsxx where ghs_sn='100001'");
        in.warehouse = W1;
        in.handler = "100001";
        in.extra.insert(sales ? spxs_keys::received : cgjh_keys::paid, amount(typed));
        in.extra.insert(sales ? spxs_keys::jsfs : cgjh_keys::jsfs, jsfs);
        in.extra.insert(sales ? spxs_keys::account : cgjh_keys::account, QStringLiteral("现金"));
        prompt.answers.push_back(Prompt::Answer::Yes);
        const DocumentService::SaveResult r = service.save(prompt, in);
        prompt.answers.clear();

        const QString header = sales ? "qmv_lsxsd" : "qmv_jhd", h = sales ? "ls_" : "j_";
        const QString lt = sales ? "qmv_lsxssp" : "qmv_jhsp", lp = sales ? "ls_" : "jh_";
        if (expect.refused) {
            ++refused;
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(prompt.last(), unbalancedText(amount(paid), amount(expect.linesTotal)));
            EXPECT_EQ(text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(header), { djh }), "0");
            EXPECT_EQ(storedLines(sales, djh), zjes(lines)); // the draft as it was
            db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(lt), { djh });
            continue;
        }
        ASSERT_TRUE(r.saved) << prompt.last().toStdString();
        ASSERT_EQ(r.djh, djh);
        const Rows stored = db().rows(
            QStringLiteral("select %1yfje as due,%1sfje as paid from %2 where gl_djh=?").arg(h, header), { djh });
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(units(stored.number(0, "due")), expect.due);
        EXPECT_EQ(units(stored.number(0, "paid")), expect.paid);
        EXPECT_EQ(storedLines(sales, djh), zjes(expect.lines));
        if (spreading) {
            // Never a third amount: the lines' total, which is the amount
            // paid unless the last pass went below it.
            const QString sum = QStringLiteral("select numeric8(sum(%1zje)) from %2 where gl_djh=?").arg(lp, lt);
            const Units lines = units(text(sum, { djh }).toDouble());
            EXPECT_EQ(units(stored.number(0, "due")), lines);
            EXPECT_EQ(units(stored.number(0, "paid")), lines);
            belowPaid += lines < paid ? 1 : 0;
            atPaid += lines == paid ? 1 : 0;
            // Every line's amount and tax still make up its total.
            const QString apart = QStringLiteral("select count(*) from %2 where gl_djh=? and %1sl>0 and "
                                                 "abs(%1je+%1taxje-%1zje)>0.0000001")
                                      .arg(lp, lt);
            EXPECT_EQ(text(apart, { djh }), "0");
        }
    }
    // The generator reaches every outcome.
    EXPECT_GT(refused, 0);
    EXPECT_GT(spreadRuns, 100);
    EXPECT_GT(belowPaid, 0);
    EXPECT_GT(atPaid, 0);
}

// Payments and collections of generated receipts, purchase returns, sales
// bills and sales returns, paid at entry and later in part, with totals of
// 2 to 4 decimals: saving the amount the dialog offers leaves the document
// owing exactly nothing, neither query nor statement offers it again, and
// the dialog would now offer 0.
TEST_F(SettledAmountsTest, PayingTheOfferedAmountLeavesNothingOpen)
{
    const TradeDocQuery purchases(s(), purchaseQueryKind()), sales(s(), salesQueryKind());
    PartyStatement payables(s(), prompt, payableStatement()), receivables(s(), prompt, receivableStatement());
    const char* kinds[] = { "CJ", "CT", "XS", "XT" };
    const int documents = 1200;
    for (int i = 0; i < documents; ++i) {
        const QString kind = kinds[i % 4];
        const trade::TradeKind& k = trade::tradeKind(kind);
        setting("cs_shdj", next(5) == 0 ? "1" : "0");
        const Units line = price(2 + int(next(3)), 800);
        const double qty = double(1 + next(9));
        const Units due = line * Units(qty);
        const Units paid = next(3) == 0 ? 0 : Units(next(std::uint64_t(due / 1000000))) * 1000000;
        Transaction tx(db()); // one commit for the document
        const QString n = tradeDoc(
            kind, kDay + " 09:00", { { "A", amount(line), qty } }, amount(paid), "1", { { k.h + "status", 1 } });
        tx.commit();
        SCOPED_TRACE(QStringLiteral("%1: due %2 paid %3")
                         .arg(n, numberText(amount(due)), numberText(amount(paid)))
                         .toStdString());
        if (next(2) == 0) {
            // Part of it paid later first, at 2 decimals.
            DocPayment first(s(), prompt, n);
            const double part = roundTo(first.document().open() * double(1 + next(9)) / 10, 2);
            if (part != 0) {
                ASSERT_TRUE(first.save({ part, "100001", "现金", kDay, "" }).saved) << prompt.last().toStdString();
            }
        }
        DocPayment pay(s(), prompt, n);
        ASSERT_TRUE(pay.found());
        const double offered = pay.document().open();
        if (offered == 0)
            continue;
        ASSERT_TRUE(pay.save({ offered, "100001", "现金", kDay, "" }).saved) << prompt.last().toStdString();

        EXPECT_EQ(DocPayment(s(), prompt, n).document().open(), 0);
        const Rows head = db().rows(
            QStringLiteral("select %1yfje as yfje,%1sfje as sfje,%2 as yhje,%1hkje as hkje from %3 where gl_djh=?")
                .arg(k.h, k.ret ? QStringLiteral("0") : k.h + "yhje", k.header),
            { n });
        ASSERT_EQ(head.size(), 1);
        const TradeDocQuery& query = k.sales ? sales : purchases;
        EXPECT_EQ(query.paymentRefusal(n, head.number(0, "yfje"), head.number(0, "sfje"), head.number(0, "yhje"),
                      head.number(0, "hkje")),
            QStringLiteral("该单据不需要%1！").arg(k.sales ? "收款" : "付款"));
        if (!k.ret) {
            EXPECT_FALSE(
                (k.sales ? receivables : payables).maySettle(true, n, head.number(0, "sfje"), head.number(0, "yfje")));
        }
    }
    TradeQueryFilter period;
    period.from = period.to = kDay;
    for (const TradeDocQuery* q : { &purchases, &sales }) {
        const SqlQuery all = q->documents(period);
        const Rows r = db().rows(all.sql, all.params);
        EXPECT_GT(r.size(), documents / 3);
        for (int i = 0; i < r.size(); ++i)
            EXPECT_EQ(r.number(i, "wfje"), 0) << r.text(i, "djh").toStdString();
        TradeQueryFilter owing = period;
        owing.kind = TradeQueryFilter::kOwing;
        const SqlQuery o = q->documents(owing);
        EXPECT_EQ(db().rows(o.sql, o.params).size(), 0);
    }
}

} // namespace
} // namespace kavtest
