// Generated edits of the lines grid of a pending document or a draft
// (price, quantity, price with tax, tax rate, discount) on purchase receipts
// and returns and sales bills and returns, under every setting that changes
// them (price and amount decimals, totals rounded on their own, quantity
// decimals, unit factors, paid kept on account, the lowest discount, fixed
// sale prices), with figures of every size up to and beyond what a column
// holds. Whatever is typed, the line and the header hold the figures worked
// out here apart from the program (exactly, on whole units of 1e-8, for
// figures of ordinary size), or the edit is refused and nothing changes.
#include "approval_fixture.h"
#include "test_data.h"

#include "core/db/stored_number.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <random>

using namespace kav;

namespace kavtest {
namespace {

using Big = __int128;

// Powers stay exact up to 10^38, the largest that a signed 128-bit integer holds. A negative n
// would give 1, so callers keep the exponent at zero or above.
Big pow10(int n)
{
    Big p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// num / (den * 10^k) (den > 0, k >= 9) to n decimals as the program rounds:
// 0.000000001 added, then half away from zero; in units of 1e-8.
Big roundScaled(Big num, Big den, int k, int n)
{
    // The 0.000000001 is added at the scale of num, which is why k may not go below 9. For the
    // value 2.345 to 2 decimals (num 2345000000, den 1, k 9), num becomes 2345000001, step is
    // 10000000 and q is 235, returned as 235000000 units, or 2.35.
    num += pow10(k - 9) * den;
    const Big step = pow10(k - n) * den;
    // Integer division cuts toward zero, so the half step is added to the absolute value and the
    // sign is put back after. The small addition above keeps its own direction: 2.5 to no decimals
    // gives 3, but -2.5 becomes -2.499999999 and gives -2.
    const Big a = num < 0 ? -num : num;
    const Big q = (a + step / 2) / step;
    return (num < 0 ? -q : q) * pow10(8 - n);
}

// A decimal text (at most 8 decimals) in units.
Big unitsOf(const QString& text)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith('-');
    if (negative)
        t = t.mid(1);
    // Padding the fraction to 8 digits lets whole and fraction be read as one integer: "0.5"
    // becomes "0" and "50000000". More than 8 decimals would not be cut and would shift the scale,
    // and characters other than digits are not caught, so callers pass plain decimal figures only.
    const QString whole = t.section('.', 0, 0), frac = t.section('.', 1, 1).leftJustified(8, '0');
    Big u = 0;
    for (QChar c : whole + frac)
        u = u * 10 + (c.unicode() - '0');
    return negative ? -u : u;
}

// A stored figure's text in units.
Big units128(const QString& text)
{
    // A text with an exponent cannot be read digit by digit, so it goes through a double. The
    // 64-bit result of llround limits this path to figures below about 9.2e10.
    if (text.contains('e') || text.contains('E'))
        return static_cast<Big>(std::llround(text.toDouble() * 1e8));
    return unitsOf(text.isEmpty() ? QStringLiteral("0") : text);
}

// Turns units back into a plain value, for the parameters written to the database, the range
// checks and the messages. The exact comparisons stay on the integers.
long double asValue(Big u)
{
    return static_cast<long double>(u) / 1e8L;
}

// What one line holds, as worked out here.
struct Line {
    // Apart from the id, the fields are in units of 1e-8: a price of 12.5 is 1250000000, and a
    // discount or factor of 1 is 100000000.
    qint64 id = 0;
    Big price = 0, taxPrice = 0, tax = 0, discount = 0, qty = 0, baseQty = 0, amount = 0, taxAmount = 0, total = 0;
    Big cost = 0, totalCost = 0, factor = 0;
};

// The sales flag brings in the cost columns and the unit factor; ret turns the header's sign.
// Fixed prices and the lowest discount act only where sales is set and ret is not.
struct KindCase {
    const char* code;
    const DocKind& (*kind)();
    bool sales, ret;
};

// The generator has a fixed seed, so the case number in a failure's trace leads back to the same
// case on the next run of the same build. Adding or removing a draw shifts the cases after it.
class PendingCellInvariantTest : public ApprovalTest {
protected:
    // The result runs from 0 to n - 1, and n must not be zero.
    std::uint64_t next(std::uint64_t n) { return rng() % n; }
    // A random decimal text of at most `most` before the point and `decimals` places.
    QString decimalText(std::uint64_t most, int decimals)
    {
        // The whole part may equal most and the fraction comes on top, so decimalText(500, 2)
        // reaches 500.99.
        QString t = QString::number(next(most + 1));
        if (decimals > 0) {
            QString f;
            for (int i = 0; i < decimals; ++i)
                f += QChar('0' + int(next(10)));
            t += '.' + f;
        }
        return t;
    }
    // A typed cell: ordinary figures of the field, nothing, below zero, not a
    // figure, or figures of every size near and beyond what a column holds.
    QString typedFor(const QString& field, bool huge, bool& big, bool& garbage)
    {
        // The flags tell the test how to judge the text: big means compare as floating point
        // instead of exact units, garbage means the edit must come back as Invalid. Both are
        // cleared first because the early returns below leave them as they are.
        big = garbage = false;
        const std::uint64_t r = next(20);
        if (r == 0)
            return QString();
        if (r == 1)
            return QStringLiteral("0");
        if (r == 2) {
            garbage = true;
            return next(2) == 0 ? QStringLiteral("12a") : QStringLiteral("1,5");
        }
        if (r == 3)
            return '-' + decimalText(500, int(next(4)));
        // Three draws in twenty give an extreme figure. The index drawn below must stay within the
        // 13 entries of the list.
        if (r <= 6) {
            big = true;
            static const char* sizes[] = { "99999999999999999999", "100000000000000000000", "1e20", "1e21",
                "100000000000000000001", "50000000000000000000", "9999999999999999", "12345678901234567.5",
                "-99999999999999999999", "1e19", "3e10", "70000000000", "45000000000000000000" };
            // Beside a line of 6e19, a line that fits may take the total beyond.
            if (huge && next(2) == 0)
                return QStringLiteral("45000000000000000000");
            return QString::fromLatin1(sizes[next(13)]);
        }
        if (field == "sl")
            return decimalText(next(4) == 0 ? 5000 : 60, int(next(7)));
        if (field == "tax")
            return decimalText(30, int(next(4)));
        // The text drawn is "0." and digits, and mid(2) keeps the digits only, so the discount
        // runs from 0.0 to 1.9999. Values above 1 are accepted, and 0 tests the fallback to 1.
        if (field == "dzl")
            return (next(3) == 0 ? QStringLiteral("1.") : QStringLiteral("0.")) + decimalText(0, 1 + int(next(4))).mid(2);
        // Up to 8 decimals, the most that unitsOf can read.
        return decimalText(next(4) == 0 ? 20000 : 800, int(next(9)));
    }

    std::mt19937_64 rng { 20251219 };
};

TEST_F(PendingCellInvariantTest, APendingCellEditStoresTheFiguresOfItsStepsOrIsRefused)
{
    const KindCase kinds[] = { { "CJ", purchaseReceiptKind, false, false }, { "CT", purchaseReturnKind, false, true },
        { "XS", salesBillKind, true, false }, { "XT", salesReturnKind, true, true } };
    const char* fields[] = { "dj", "sl", "taxdj", "tax", "dzl" };
    std::map<QString, int> outcomes;
    const int cases = 3000;
    for (int i = 0; i < cases; ++i) {
        const KindCase& kc = kinds[i % 4];
        const DocKind& kind = kc.kind();
        const DocLineColumns& c = kind.line;
        // The settings.
        const int P = int(next(5)), Q = int(next(5));
        // With totals rounded on their own, amounts use their own decimals A; otherwise they
        // follow the price decimals P. The expected figures below use P for derived prices and A
        // for amounts.
        const bool zjews = next(2) == 0;
        const int A = zjews ? int(next(5)) : P;
        const bool fzdw = next(3) == 0, keptPaid = next(3) == 0, fixedPrices = kc.sales && !kc.ret && next(4) == 0;
        const bool lowest = next(3) == 0;
        // The decimals are set both on the session's settings fields and through the named
        // settings, so the two must be kept equal here.
        s().settings.amountDecimals = P;
        s().settings.qtyDecimals = Q;
        setting("cs_xsws", QString::number(P));
        setting("cs_zjews", zjews ? "True" : "False");
        setting("cs_jews", QString::number(A));
        setting("cs_fzdw", fzdw ? "True" : "False");
        setting("cs_cgje", keptPaid ? "True" : "False");
        setting("cs_xsje", keptPaid ? "1" : "0");
        setting("cs_xgdj", fixedPrices ? "0" : "1");
        setting("cs_zdzk", lowest ? "0.8" : "0");

        // The document and its lines, their figures as the rules give them.
        const int count = 1 + int(next(3));
        // These lines only create the rows. Their figures are overwritten below with ones whose
        // exact values are known.
        std::vector<TradeLine> made(count, TradeLine { "A", 1, 1 });
        Transaction setup(db()); // one commit for the document
        const QString n = tradeDoc(kc.code, "2025-03-02 10:00", made, 0, next(2) == 0 ? "1" : "0");
        const DocRef doc { n, DocumentService::idOf(s(), n) };
        const Rows ids
            = db().rows(QStringLiteral("select id from %1 where gl_djh=? order by id").arg(kind.lineTable), { n });
        std::vector<Line> lines;
        const bool huge = ids.size() > 1 && next(3) == 0;
        for (int l = 0; l < ids.size(); ++l) {
            Line x;
            x.id = ids.raw(l, 0).toLongLong();
            x.price = unitsOf(decimalText(500, 2));
            static const char* taxes[] = { "0", "13", "6.5" };
            x.tax = unitsOf(QString::fromLatin1(taxes[next(3)]));
            // 10^10 stands for 100 percent in units, so the product of price and 100 plus tax is
            // at scale 10^18. A price of 100 with tax 13 gives 10^10 * 1.13 * 10^10, which is 113.
            x.taxPrice = roundScaled(x.price * (pow10(10) + x.tax), 1, 18, P);
            x.discount = next(2) == 0 ? pow10(8) : unitsOf("0.9");
            x.qty = unitsOf(QString::number(huge ? 1 : 1 + next(40)));
            x.factor = kc.sales && next(2) == 0 ? unitsOf("12") : pow10(8);
            // The base quantity starts equal to the quantity even where the factor is 12. Only a
            // quantity edit works it out again, so edits of other cells must leave it as it is.
            x.baseQty = x.qty;
            // Three factors in units give scale 10^24. Each amount is rounded on its own, so they
            // need not add up: price 1.40 with tax 13 and P 2 has a taxed price of 1.58, and one
            // piece at A 0 stores amount 1, total 2 and tax amount 0.
            x.amount = roundScaled(x.price * x.qty * x.discount, 1, 24, A);
            x.total = roundScaled(x.taxPrice * x.qty * x.discount, 1, 24, A);
            x.taxAmount = roundScaled((x.taxPrice - x.price) * x.qty * x.discount, 1, 24, A);
            if (huge && l == 0) {
                // A line of 6e19: another line's edit may take the total beyond.
                x.price = x.taxPrice = x.amount = x.total = unitsOf("60000000000000000000");
                x.tax = x.taxAmount = 0;
                x.qty = x.baseQty = x.discount = pow10(8);
            }
            x.cost = kc.sales ? unitsOf(decimalText(300, 2)) : 0;
            x.totalCost = kc.sales ? roundScaled(x.cost * x.qty, 1, 16, A) : 0;
            QString set = QStringLiteral("%1=?,%2=?,%3=?,%4=?,%5=?,%6=?,%7=?,%8=?,%9=?")
                              .arg(c.price, c.taxPrice, c.tax, c.discount, c.qty, c.baseQty, c.amount, c.taxAmount,
                                  c.total);
            // The order must follow the column list above; the sales columns are appended next and
            // the id last, for the where clause.
            Params params { double(asValue(x.price)), double(asValue(x.taxPrice)), double(asValue(x.tax)),
                double(asValue(x.discount)), double(asValue(x.qty)), double(asValue(x.baseQty)),
                double(asValue(x.amount)), double(asValue(x.taxAmount)), double(asValue(x.total)) };
            if (kc.sales) {
                set += QStringLiteral(",%1=?,%2=?,g_zhxs=?").arg(kind.lineCost, kind.lineTotalCost);
                params.insert(params.end(),
                    { double(asValue(x.cost)), double(asValue(x.totalCost)), double(asValue(x.factor)) });
            }
            params.push_back(x.id);
            db().exec(QStringLiteral("update %1 set %2 where id=?").arg(kind.lineTable, set), params);
            lines.push_back(x);
        }
        DocumentService service(s(), kind);
        // The lines were just written by plain SQL, so this call belongs after them and before the
        // header is read as the state before the edit.
        service.pendingTotals(n);
        // One in four a draft of the entry tab: the same cell rules, no
        // header to total.
        const bool draft = next(4) == 0;
        Rows headBefore;
        const QString h = kc.ret ? "th_" : kc.sales ? "ls_" : "j_";
        const QString headerSql = QStringLiteral("select %1yfje as yfje,%1sfje as sfje,%1jsfs as jsfs from %2 where id=?")
                                      .arg(h, kind.headerTable);
        // Read before a draft's header is deleted, since the later comparisons need a header row
        // in either case.
        headBefore = db().rows(headerSql, { doc.id });
        if (draft)
            db().exec(QStringLiteral("delete from %1 where id=?").arg(kind.headerTable), { doc.id });
        setup.commit();

        // The edit.
        const int which = huge ? 1 + int(next(std::uint64_t(lines.size() - 1))) : int(next(std::uint64_t(lines.size())));
        Line& x = lines[which];
        const QString field = QString::fromLatin1(fields[next(5)]);
        bool big = false, garbage = false;
        const QString typed = typedFor(field, huge, big, garbage);
        SCOPED_TRACE(QStringLiteral("case %1 %2 line %3: %4 typed '%5'; P %6 A %7 (own %8) Q %9 fzdw %10 kept %11 "
                                    "fixed %12 lowest %13")
                         .arg(i)
                         .arg(n + (draft ? QStringLiteral(" (draft)") : QString()))
                         .arg(which)
                         .arg(field, typed)
                         .arg(P)
                         .arg(A)
                         .arg(int(zjews))
                         .arg(Q)
                         .arg(int(fzdw))
                         .arg(int(keptPaid))
                         .arg(int(fixedPrices))
                         .arg(int(lowest))
                         .toStdString());
        // Before and after are both read in id order, so the same row index means the same line.
        const QString linesSql = QStringLiteral("select * from %1 where gl_djh=? order by id").arg(kind.lineTable);
        const Rows linesBefore = db().rows(linesSql, { n });
        prompt.clear();
        using Edit = DocumentService::PendingEdit;
        Edit r = Edit::Changed;
        if (draft) {
            using L = DocumentService::LineEdit;
            const L d = service.setDraftChange(n, x.id, field, typed, &prompt);
            // A draft edit has its own result type. It is mapped onto the pending one so that the
            // same checks serve both.
            r = d == L::Changed ? Edit::Changed : d == L::Invalid ? Edit::Invalid : d == L::Told ? Edit::Told : Edit::Refused;
        } else {
            r = service.setPendingChange(doc, x.id, field, typed, &prompt);
        }
        const Rows linesAfter = db().rows(linesSql, { n });
        const Rows headAfter = draft ? headBefore : db().rows(headerSql, { doc.id });
        // Compares each column of the document's lines, not only the edited one. For a draft the
        // header half compares headBefore with itself, as no header row is left.
        const auto unchanged = [&] {
            for (int l = 0; l < linesBefore.size(); ++l)
                for (const QString& col : linesBefore.columns())
                    EXPECT_EQ(linesAfter.text(l, col), linesBefore.text(l, col)) << col.toStdString();
            EXPECT_EQ(headAfter.text(0, "yfje"), headBefore.text(0, "yfje"));
            EXPECT_EQ(headAfter.text(0, "sfje"), headBefore.text(0, "sfje"));
        };

        // The steps: not a figure, or a price of a kind whose prices are fixed.
        if (garbage || (fixedPrices && (field == "dj" || field == "taxdj"))) {
            // These refusals come without a message, which sets them apart from the range refusal,
            // where the prompt must speak.
            EXPECT_EQ(r, DocumentService::PendingEdit::Invalid);
            EXPECT_TRUE(prompt.texts().isEmpty());
            unchanged();
            ++outcomes["not stored"];
            if (HasFailure())
                break;
            continue;
        }
        // An emptied cell counts as zero; each field below then decides what zero means: a price
        // or tax of 0, but a discount or quantity of 1.
        const long double v = typed.trimmed().isEmpty() ? 0.0L : typed.trimmed().toDouble();
        const bool exact = !big;
        Big vu = exact ? (typed.trimmed().isEmpty() ? 0 : unitsOf(typed)) : 0;
        QString told;
        // The figures the edit makes, in long double (for the range) and, of
        // ordinary size, exactly.
        long double price = asValue(x.price), taxPrice = asValue(x.taxPrice), tax = asValue(x.tax),
                    discount = asValue(x.discount), qty = asValue(x.qty), baseQty = asValue(x.baseQty);
        // The copy takes the new figures while x keeps the old ones, which are still needed for an
        // amount that must not move.
        Line e = x; // exact
        bool amounts = true, amountOnly = true, costFollows = false;
        const long double factor = kc.sales ? asValue(x.factor) : 1.0L;
        if (field == "dj") {
            const bool zero = v < 0;
            price = zero ? 0 : v;
            taxPrice = price * (1 + tax / 100);
            // A typed price is kept with all its decimals; only the price derived from it is
            // rounded to P. Below zero counts as 0.
            e.price = zero ? 0 : vu;
            e.taxPrice = roundScaled(e.price * (pow10(10) + e.tax), 1, 18, P);
        } else if (field == "taxdj") {
            const bool zero = v < 0;
            taxPrice = zero ? 0 : v;
            price = taxPrice / (1 + tax / 100);
            e.taxPrice = zero ? 0 : vu;
            // The inverse of the taxed price: 113 with tax 13 is 1.13e10 * 10^20 over 1.13e10 at
            // scale 10^18, which gives back 100.
            e.price = roundScaled(e.taxPrice * pow10(20), pow10(10) + e.tax, 18, P);
        } else if (field == "tax") {
            const bool zero = v < 0;
            tax = zero ? 0 : v;
            taxPrice = price * (1 + tax / 100);
            e.tax = zero ? 0 : vu;
            e.taxPrice = roundScaled(e.price * (pow10(10) + e.tax), 1, 18, P);
            amountOnly = false; // the amount without tax stays
        } else if (field == "dzl") {
            long double d = v;
            Big du = vu;
            // With a lowest discount of 0.8, typing 0.75 on a sales bill brings the message and
            // stores 1, not 0.8. The small tolerance lets 0.8 itself through despite floating
            // point, and zero or less becomes 1 below without a message.
            if (kc.sales && !kc.ret && lowest && d > 0 && d < 0.8L - 0.0000001L) {
                told = lowestDiscountText(s(), true);
                d = 1;
                du = pow10(8);
            }
            if (d <= 0) {
                d = 1;
                du = pow10(8);
            }
            discount = d;
            e.discount = du;
        } else { // sl
            // At the quantity decimals, as the cell shows it.
            long double q = big ? v : 0;
            if (exact) {
                // The factor 10 lifts the units to scale 10^9, the smallest that roundScaled
                // takes. Rounding comes before the test for zero, so 0.4 at Q 0 becomes 0 and then
                // 1.
                e.qty = roundScaled(vu * 10, 1, 9, Q);
                q = asValue(e.qty);
            }
            if (typed.trimmed().isEmpty() || q <= 0) {
                q = 1;
                e.qty = pow10(8);
            }
            qty = q;
            const long double f = fzdw ? factor : 1.0L;
            baseQty = q * f;
            // With unit factors on, 3 pieces of factor 12 make a base quantity of 36; the division
            // takes out the second 10^8. With them off, it equals the quantity.
            e.baseQty = fzdw ? e.qty * (kc.sales ? x.factor : pow10(8)) / pow10(8) : e.qty;
            // The total cost of a sales line is worked out again only when the quantity changes.
            costFollows = kc.sales;
        }
        (void)amounts;
        // Beyond what a column holds: the line's own figures, then the
        // header's totals over every line.
        const long double amount = price * qty * discount, total = taxPrice * qty * discount;
        bool beyond = false, nearEdge = false;
        for (long double f : { price, taxPrice, tax, discount, qty, baseQty, amount, total, total - amount,
                 asValue(x.cost) * qty }) {
            // The limit is 1e20. Doubles of that size lie 16384 apart, so figures within 1e8 of it
            // are set aside as undecidable instead of being tied to one outcome.
            beyond = beyond || std::fabs(f) > 1e20L;
            nearEdge = nearEdge || std::fabs(std::fabs(f) - 1e20L) < 1e8L;
        }
        long double sum = 0;
        for (const Line& l : lines)
            sum += l.id == x.id ? total : asValue(l.total);
        // A line that fits may still push the header over: 6e19 and 4.5e19 make 1.05e20. A draft
        // has no header, so this limit does not apply to it.
        const bool sumBeyond = !draft && !beyond && std::fabs(sum) > 1e20L;
        nearEdge = nearEdge || (!draft && std::fabs(std::fabs(sum) - 1e20L) < 1e8L);
        if (nearEdge) {
            // Within the rounding of a double of 1e20: either outcome is sound.
            ++outcomes["at the edge"];
            if (r != DocumentService::PendingEdit::Changed) {
                unchanged();
            } else {
                const Rows row = db().rows(QStringLiteral("select * from %1 where id=?").arg(kind.lineTable), { x.id });
                for (const QString& col : { c.price, c.taxPrice, c.tax, c.discount, c.qty, c.baseQty, c.amount,
                         c.taxAmount, c.total })
                    EXPECT_TRUE(fitsColumn(row.text(0, col).toDouble())) << col.toStdString();
            }
            if (HasFailure())
                break;
            continue;
        }
        if (beyond || sumBeyond) {
            EXPECT_EQ(r, DocumentService::PendingEdit::Told);
            EXPECT_EQ(prompt.last(), kNumberOutOfRange);
            // The line must be unchanged too when only the header's total was too large, so the
            // edit is taken back as a whole.
            unchanged();
            ++outcomes[beyond ? "line beyond" : "total beyond"];
            if (HasFailure())
                break;
            continue;
        }
        ASSERT_EQ(r, DocumentService::PendingEdit::Changed) << prompt.texts().join('|').toStdString();
        // The lowest-discount message is the only one that may come with a stored edit.
        if (!told.isEmpty())
            EXPECT_EQ(prompt.texts().join('|'), told);
        else
            EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
        ++outcomes[exact ? "stored" : "stored, large"];
        outcomes["drafts"] += draft ? 1 : 0;
        const Rows after = db().rows(QStringLiteral("select * from %1 where id=?").arg(kind.lineTable), { x.id });
        const auto stored = [&](const QString& col) { return units128(after.text(0, col)); };
        if (exact) {
            // Amounts come from the prices as stored, after their rounding to P. A tax edit keeps
            // the old amount without tax but renews the total and the tax amount.
            e.amount = amountOnly ? roundScaled(e.price * e.qty * e.discount, 1, 24, A) : x.amount;
            e.total = roundScaled(e.taxPrice * e.qty * e.discount, 1, 24, A);
            e.taxAmount = roundScaled((e.taxPrice - e.price) * e.qty * e.discount, 1, 24, A);
            if (costFollows)
                e.totalCost = roundScaled(e.cost * e.qty, 1, 16, A);
            const std::pair<QString, Big> want[] = { { c.price, e.price }, { c.taxPrice, e.taxPrice }, { c.tax, e.tax },
                { c.discount, e.discount }, { c.qty, e.qty }, { c.baseQty, e.baseQty }, { c.amount, e.amount },
                { c.taxAmount, e.taxAmount }, { c.total, e.total } };
            for (const auto& [col, u] : want)
                EXPECT_TRUE(stored(col) == u) << col.toStdString() << " " << after.text(0, col).toStdString()
                                              << " vs " << double(asValue(u));
            if (kc.sales) {
                EXPECT_TRUE(stored(kind.lineTotalCost) == e.totalCost)
                    << after.text(0, kind.lineTotalCost).toStdString() << " vs " << double(asValue(e.totalCost));
            }
            x = e;
        } else {
            // Of 16 digits and more a double holds the figure as near as it
            // can: compared to 12 significant digits.
            const auto near = [](long double a, long double b) {
                return std::fabs(a - b) <= 1e-12L * std::max<long double>(1, std::max(std::fabs(a), std::fabs(b)));
            };
            const long double want[] = { price, taxPrice, tax, discount, qty };
            const QString cols[] = { c.price, c.taxPrice, c.tax, c.discount, c.qty };
            for (int k = 0; k < 5; ++k) {
                // Prices derived from a typed one are rounded to P.
                const bool derived = (field == "dj" || field == "tax") ? cols[k] == c.taxPrice
                                                                       : field == "taxdj" && cols[k] == c.price;
                // Only the price worked out from another cell is rounded; the typed figure is
                // compared as it was entered.
                const long double w = derived ? std::round(want[k] * std::pow(10.0L, P)) / std::pow(10.0L, P) : want[k];
                EXPECT_TRUE(near(after.text(0, cols[k]).toDouble(), w))
                    << cols[k].toStdString() << " " << after.text(0, cols[k]).toStdString() << " vs "
                    << double(w);
            }
            for (const QString& col : { c.amount, c.total, c.taxAmount, c.baseQty })
                EXPECT_TRUE(fitsColumn(after.text(0, col).toDouble())) << col.toStdString();
            // Worked out from the stored price, quantity and discount, so rounding already checked
            // above is not counted against the amount again.
            const long double je = after.text(0, c.price).toDouble() * after.text(0, c.qty).toDouble()
                * after.text(0, c.discount).toDouble();
            // At the amount decimals: within a last place of them.
            const long double lastPlace = std::pow(10.0L, -A);
            if (amountOnly) {
                EXPECT_TRUE(near(after.text(0, c.amount).toDouble(), je)
                    || std::fabs(after.text(0, c.amount).toDouble() - je) <= lastPlace)
                    << after.text(0, c.amount).toStdString() << " vs " << double(je);
            }
        }
        // The header from the lines, as its rule gives it.
        Big all = 0, goods = 0;
        for (const Line& l : lines) {
            const Big t = l.id == x.id ? units128(after.text(0, c.total)) : l.total;
            all += t;
            goods += t;
        }
        if (exact && !huge && !draft) {
            // The sum is rounded first and negated after, because rounding a negative exact half
            // would go the other way. Line totals of 30 and 12.5 on a return give -42.5 for both
            // header figures.
            const Big due = kc.ret ? -roundScaled(all * 10, 1, 9, A) : roundScaled(goods * 10, 1, 9, A);
            const Big paid = kc.ret ? due : roundScaled(all * 10, 1, 9, A);
            // The paid figure stays as it was only when the header's jsfs is "1" and the setting
            // asks for it; otherwise it follows the lines.
            const bool kept = headBefore.text(0, "jsfs") == "1" && keptPaid;
            const Big yfje = zjews ? due : (kc.ret ? -all : goods);
            const Big sfje = kept ? units128(headBefore.text(0, "sfje")) : (zjews ? paid : (kc.ret ? -all : all));
            EXPECT_TRUE(units128(headAfter.text(0, "yfje")) == yfje)
                << headAfter.text(0, "yfje").toStdString() << " vs " << double(asValue(yfje));
            EXPECT_TRUE(units128(headAfter.text(0, "sfje")) == sfje)
                << headAfter.text(0, "sfje").toStdString() << " vs " << double(asValue(sfje));
        }
        if (HasFailure())
            break;
    }
    if (HasFailure())
        return;
    outcomesText(outcomes);
    // Guards the generator: if a changed range or probability stopped reaching one of these
    // outcomes, the loop would still pass without testing it. Drafts are counted beside the stored
    // outcomes, not instead of them.
    for (const char* what : { "not stored", "line beyond", "total beyond", "stored", "stored, large", "drafts" })
        EXPECT_GT(outcomes[what], 5) << what;
}

} // namespace
} // namespace kavtest
