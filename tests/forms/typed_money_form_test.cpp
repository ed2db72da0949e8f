// Money typed into the amount boxes of the document windows (paid or
// received, invoice amount) is stored as the figure the box holds, rounded
// to the total decimals when totals keep their own, whatever the set's amount
// and total decimals and the engine: never a third value. Cases come from a
// seeded generator; every key goes to the box as the operator's own.
//
// The boxes are amount edits: they take as many decimals as the set's amount
// decimals and as many characters as their length; a key beyond either is
// refused. What the box then holds is the typed figure.
#include "forms_test.h"

#include "core/db/db.h"
#include "core/number_format.h"
#include "core/system_settings.h"
#include "docui/modi_date_jh.h"
#include "docui/yfkgl_fk.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/xsth.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The amount and total decimals of the settings record.
struct Decimals {
    int amount; // cs_xsws
    bool ownTotals; // cs_zjews
    int total; // cs_jews, read only with ownTotals
};

// Every setting that changes what an amount box takes or what is stored of it.
std::vector<Decimals> everySetting()
{
    std::vector<Decimals> all;
    for (int a = 0; a <= 8; ++a) {
        all.push_back({ a, false, a });
        for (int t = 0; t <= 8; ++t)
            all.push_back({ a, true, t });
    }
    return all;
}

std::string describe(const Decimals& d)
{
    return "amount decimals " + std::to_string(d.amount)
        + (d.ownTotals ? ", totals at " + std::to_string(d.total) : std::string(", totals as amounts"));
}

// A figure as an exact count of 10^-9: what the operator typed, and what the
// rounding rule makes of it, without binary arithmetic between.
using Units = __int128;
constexpr int kUnitDecimals = 9;

Units pow10u(int n)
{
    Units p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// What an amount box holds after `keys` typed over its whole text: a digit
// after the point beyond `decimals` decimals, a digit before it beyond the
// 20 an amount column holds, or any key beyond `chars` characters, is
// refused.
QString held(const QString& keys, int decimals, int chars)
{
    QString t;
    int whole = 0;
    for (const QChar c : keys) {
        if (t.size() >= chars)
            continue;
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        if (c.isDigit() && dot >= 0 && t.size() - dot - 1 >= decimals)
            continue;
        if (c.isDigit() && dot < 0 && whole >= kav::kNumberIntegerDigits)
            continue;
        whole += c.isDigit() && dot < 0 ? 1 : 0;
        t += c;
    }
    return t;
}

// The figure of a box's text (thousands separators are no part of it).
Units figureOf(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    Units u = 0;
    for (const QChar c : whole)
        u = u * 10 + (c.unicode() - u'0');
    u *= pow10u(kUnitDecimals);
    for (int i = 0; i < fraction.size(); ++i)
        u += Units(fraction.at(i).unicode() - u'0') * pow10u(kUnitDecimals - 1 - i);
    return negative ? -u : u;
}

// 0.000000001 added, then halves away from zero at `decimals` places.
Units rounded(Units u, int decimals)
{
    u += 1;
    const Units step = pow10u(kUnitDecimals - decimals);
    const bool negative = u < 0;
    const Units m = negative ? -u : u;
    Units q = m / step;
    if ((m % step) * 2 >= step)
        ++q;
    return (negative ? -q : q) * step;
}

QString textOf(Units u)
{
    const bool negative = u < 0;
    Units m = negative ? -u : u;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    while (digits.size() <= kUnitDecimals)
        digits.prepend(QLatin1Char('0'));
    QString t = digits.left(digits.size() - kUnitDecimals) + QLatin1Char('.') + digits.right(kUnitDecimals);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return negative && t != QLatin1String("0") ? QLatin1Char('-') + t : t;
}

// The same figure, as the number the program holds: equal when it has no
// more than 15 significant digits, else within the 15 a double keeps.
::testing::AssertionResult sameFigure(double got, Units expected, const QString& keys)
{
    const QString text = textOf(expected);
    const double e = text.toDouble();
    QString digits = text;
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const bool exact = digits.size() <= 15;
    if (exact ? got == e : std::fabs(got - e) <= std::fabs(e) * 1e-15)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "keys " << keys.toStdString() << ": got "
                                         << QString::number(got, 'g', 17).toStdString() << ", expected "
                                         << text.toStdString();
}

// The keys of one amount: mostly what the box takes, also more decimals than
// it takes, more characters than its length, thousands separators, a
// leading minus and a point with nothing after it.
class Keys {
public:
    explicit Keys(unsigned seed)
        : gen_(seed)
    { }

    QString amount(int decimals, int chars)
    {
        const bool negative = pick(100) < 10;
        const int room = std::max(1, chars - (negative ? 1 : 0) - (decimals > 0 ? decimals + 1 : 0));
        const int r = pick(100);
        const int whole = r < 70 ? 1 + pick(std::min(room, 6)) : r < 90 ? 1 + pick(room) : chars + 2;
        QString digits;
        for (int i = 0; i < whole; ++i)
            digits += QChar(u'0' + (i == 0 && whole > 1 ? 1 + pick(9) : pick(10)));
        const int d = pick(100);
        const int places = d < 60 ? pick(decimals + 1) : d < 85 ? decimals + 1 + pick(3) : 0;
        QString fraction;
        for (int i = 0; i < places; ++i)
            fraction += QChar(u'0' + pick(10));
        QString grouped = digits;
        const int separators = (whole - 1) / 3;
        const int length = (negative ? 1 : 0) + whole + separators + (places > 0 ? 1 + places : 0);
        if (whole >= 4 && length <= chars && pick(100) < 12) {
            grouped.clear();
            for (int i = 0; i < whole; ++i) {
                if (i > 0 && (whole - i) % 3 == 0)
                    grouped += QLatin1Char(',');
                grouped += digits.at(i);
            }
        }
        QString keys = (negative ? QStringLiteral("-") : QString()) + grouped;
        if (places > 0)
            keys += QLatin1Char('.') + fraction;
        else if (d >= 85 && pick(3) == 0)
            keys += QLatin1Char('.');
        return keys;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

// A window's amount box and the figure its save takes from it.
struct MoneyBox {
    const char* name;
    QLineEdit* box;
    std::function<double()> figure; // what the save reads
    int chars; // characters the box takes; 0: the amount edit format's own, kColumnChars: its column's
    const char* column; // header column it is stored in
    bool negated; // returns store their amounts negative
    bool roundedByTotals; // rounded to the total decimals when totals keep their own
};

// A box of no length of its own takes as many characters as its column
// holds at the amount decimals: sign, 20 digits with their separators, the
// point and the decimals.
constexpr int kColumnChars = -1;
// What the test types into one: at most 15 digits.
constexpr int kColumnTyped = 16;

// A document window of the test: its boxes, a goods line and its header table.
struct Window {
    const char* name;
    std::unique_ptr<kav::TradeDocForm> form;
    std::vector<MoneyBox> boxes;
    QString header;
};

// The document windows, with what their save reads within reach.
template <class F> class Probe : public F {
public:
    explicit Probe(kav::Session& s, kav::Prompt* p)
        : F(s, nullptr, p)
    { }
    double figure(const QString& key) const { return this->headerInput().number(key); }
};

class TypedMoneyTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::Db& db = set.db();
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                "dw_name,g_sptm,gc_sn) values ('30010001','A4','A4',12.5,12.5,12.5,35,35,100000,0,0,0,'pc',"
                "'6930010001','')");
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) values ('30010001','100001',100000,"
                "100000,12.5,1250000)");
        // Saved pending; paid and received start at zero and stay as typed;
        // invoices shown; stock may go below zero.
        db.exec("update qmv_xtcs set cs_shdj=0,cs_cgje=1,cs_xsje=1,cs_kp=1,cs_kddy=1,cs_kc=1,cs_xsjgts='1'");
    }

    // The settings record with `d`, read again as the program reads it.
    void use(const Decimals& d, const QString& symbol)
    {
        set.db().exec("update qmv_xtcs set cs_xsws=?,cs_zjews=?,cs_jews=?,cs_hbfh=?",
            { d.amount, d.ownTotals ? 1 : 0, d.total, symbol });
        kav::loadSystemSettings(set.session());
        ASSERT_EQ(set.session().settings.amountDecimals, d.amount);
        ASSERT_EQ(set.session().settings.totalDecimals(), d.ownTotals ? d.total : d.amount);
    }

    std::vector<Window> windows()
    {
        kav::Session& s = set.session();
        std::vector<Window> all;
        {
            auto* f = new Probe<kav::TF_Cgjh>(s, &prompt);
            all.push_back({ "TF_Cgjh", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实付金额", f->tsfje, [f] { return f->figure("paid"); }, 0, "j_sfje", false, true },
                    { "发票金额", f->tfpje, [f] { return f->figure("fpje"); }, 0, "j_fpje", false, false },
                    { "运费", f->tyf, [f] { return f->figure("yf"); }, kColumnChars, "j_yf", false, false },
                    { "包装费", f->tbzf, [f] { return f->figure("bzf"); }, kColumnChars, "j_bzf", false, false } },
                "qmv_jhd" });
        }
        {
            auto* f = new Probe<kav::TF_Cgd>(s, &prompt);
            all.push_back({ "TF_Cgd", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实付金额", f->tsfje, [f] { return f->figure("paid"); }, kColumnChars, "j_sfje", false, true } },
                "qmv_cgd" });
        }
        {
            auto* f = new Probe<kav::TF_Cgth>(s, &prompt);
            all.push_back({ "TF_Cgth", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实付金额", f->tsfje, [f] { return f->figure("paid"); }, 0, "th_sfje", true, true },
                    { "发票金额", f->tfpje, [f] { return f->figure("fpje"); }, 0, "th_fpje", true, false } },
                "qmv_thd" });
        }
        {
            auto* f = new Probe<kav::TF_Xsth>(s, &prompt);
            all.push_back({ "TF_Xsth", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实付金额", f->tsfje, [f] { return f->figure("paid"); }, 0, "th_sfje", true, true },
                    { "发票金额", f->tfpje, [f] { return f->figure("fpje"); }, kColumnChars, "th_fpje", true, false } },
                "qmv_xsthd" });
        }
        {
            auto* f = new Probe<kav::TF_Spdd>(s, &prompt);
            all.push_back({ "TF_Spdd", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实收金额", f->tsfje, [f] { return f->figure("paid"); }, 0, "ls_sfje", false, true } },
                "qmv_xsd" });
        }
        {
            auto* f = new Probe<kav::TF_Spxs>(s, &prompt);
            all.push_back({ "TF_Spxs", std::unique_ptr<kav::TradeDocForm>(f),
                { { "实收金额", f->tssje, [f] { return f->figure("paid"); }, 0, "ls_sfje", false, true },
                    { "发票金额", f->tfpje, [f] { return f->figure("fpje"); }, kColumnChars, "ls_fpje", false, false },
                    { "运费", f->tyf, [f] { return f->figure("yf"); }, kColumnChars, "ls_yf", false, false },
                    { "包装费", f->tbzf, [f] { return f->figure("bzf"); }, kColumnChars, "ls_bzf", false, false } },
                "qmv_lsxsd" });
        }
        return all;
    }

    // Shows `w` anew, as the program shows a kept window again: it takes the
    // settings of the moment.
    static void showAgain(kav::TradeDocForm* w)
    {
        w->hide();
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
        ASSERT_TRUE(w->isActiveWindow());
    }

    // Types `keys` over the whole text of `box`, one key at a time, and
    // leaves the box.
    static void typeInto(kav::TradeDocForm* w, QLineEdit* box, const QString& keys)
    {
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(box, keys);
        w->tnote->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(box->hasFocus());
    }

    // One goods line on the draft: scanned, or where the window has no
    // barcode box (the purchase return) put in as its picker puts it.
    void addLine(Window& w)
    {
        kav::TradeDocForm* f = w.form.get();
        if (w.header != QLatin1String("qmv_thd")) {
            f->tSptm->setText(QStringLiteral("6930010001"));
            QMetaObject::invokeMethod(f->tSptm, "returnPressed");
            return;
        }
        set.db().exec("insert into qmv_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_dzl,th_tax,th_taxdj,th_je,"
                      "th_taxje,th_zje,dw_name,g_sptm,idck,gl_djh2) values (?,'30010001','admin',12.5,1,1,1,0,12.5,"
                      "12.5,0,12.5,'pc','6930010001',0,'')",
            { f->jsn->text() });
        f->openGridViewData(f->jsn->text());
        f->updateBottomJe();
    }

    static int charsOf(const MoneyBox& b, const Decimals& d)
    {
        if (b.chars == kColumnChars)
            return kav::numberBoxLength(d.amount);
        return b.chars > 0 ? b.chars : d.amount + 13;
    }
    // The keys of one amount for `b`: a box of its column's length is given
    // no more than 15 digits, which the figures of the test hold exactly
    // (its length is the sweep's to check).
    static QString keysFor(Keys& keys, const MoneyBox& b, const Decimals& d)
    {
        if (b.chars != kColumnChars)
            return keys.amount(d.amount, charsOf(b, d));
        return held(keys.amount(d.amount, kColumnTyped), d.amount, kColumnTyped);
    }
    // What the box holds after `keys`.
    static QString heldIn(const MoneyBox& b, const Decimals& d, const QString& keys)
    {
        return held(keys, d.amount, charsOf(b, d));
    }

    // What the box holds after `keys`, as stored.
    static Units storedOf(const MoneyBox& b, const Decimals& d, const QString& keys)
    {
        Units u = figureOf(heldIn(b, d, keys));
        if (b.roundedByTotals && d.ownTotals)
            u = rounded(u, d.total);
        return b.negated ? -u : u;
    }
};

// Every amount and total decimals setting, with and without a currency
// symbol: the figure each box shows and hands to the save is the one it
// holds after the keys.
TEST_F(TypedMoneyTest, EveryAmountBoxHandsOnTheFigureItHolds)
{
    Keys keys(20261216);
    std::vector<Window> all = windows();
    int cases = 0;
    for (const Decimals& d : everySetting()) {
        SCOPED_TRACE(describe(d));
        const QString symbol = keys.pick(2) == 0 ? QString::fromUtf8("￥") : QString();
        use(d, symbol);
        const QString pattern = kav::setJeEditFormat(set.session().settings.numberFormat()).displayFormat.value();
        for (Window& w : all) {
            SCOPED_TRACE(w.name);
            showAgain(w.form.get());
            for (const MoneyBox& b : w.boxes) {
                SCOPED_TRACE(b.name);
                for (int i = 0; i < 4; ++i) {
                    const QString k = keysFor(keys, b, d);
                    typeInto(w.form.get(), b.box, k);
                    const Units figure = figureOf(heldIn(b, d, k));
                    EXPECT_TRUE(sameFigure(b.figure(), figure, k));
                    EXPECT_EQ(b.box->text(), kav::formatNumber(textOf(figure).toDouble(), pattern))
                        << "keys " << k.toStdString();
                    ++cases;
                }
            }
        }
    }
    for (Window& w : all)
        w.form->hide();
    EXPECT_GE(cases, 3000);
}

// A sample of the settings through a whole save, on each engine: the header
// row holds the typed figure, rounded as the save rounds it.
TEST_F(TypedMoneyTest, ASavedDocumentHoldsTheTypedFigure)
{
    Keys keys(1612);
    std::vector<Window> all = windows();
    const std::vector<Decimals> every = everySetting();
    std::vector<Decimals> sample = { { 2, false, 2 }, { 0, false, 0 }, { 8, false, 8 }, { 2, true, 0 }, { 4, true, 1 },
        { 0, true, 8 }, { 3, true, 2 } };
    while (sample.size() < 12)
        sample.push_back(every.at(std::size_t(keys.pick(int(every.size())))));
    int cases = 0;
    for (const Decimals& d : sample) {
        SCOPED_TRACE(describe(d));
        use(d, QString::fromUtf8("￥"));
        for (Window& w : all) {
            SCOPED_TRACE(w.name);
            kav::TradeDocForm* f = w.form.get();
            showAgain(f);
            for (int i = 0; i < 5; ++i) {
                addLine(w);
                ASSERT_GE(f->gridLines->rowCount(), 1) << prompt.texts().join('|').toStdString();
                if (f->comJsfs)
                    f->comJsfs->setCurrentIndex(1);
                std::vector<std::pair<const MoneyBox*, QString>> typed;
                for (const MoneyBox& b : w.boxes) {
                    const QString k = keysFor(keys, b, d);
                    typeInto(f, b.box, k);
                    typed.push_back({ &b, k });
                }
                const QString number = f->jsn->text();
                const std::size_t asked = prompt.log.size();
                // A figure of more integer digits than an amount column holds
                // (20) cannot be typed: the box refuses the digit beyond, and
                // the save stores the figure the box holds.
                QString refusal;
                try {
                    f->btnOK->click();
                } catch (const std::exception& e) {
                    refusal = QString::fromUtf8(e.what());
                }
                ASSERT_GT(prompt.log.size(), asked);
                const kav::Rows r
                    = set.db().rows(QStringLiteral("select * from %1 where gl_djh=?").arg(w.header), { number });
                ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                ASSERT_EQ(r.size(), 1) << prompt.texts().join('|').toStdString();
                for (const auto& [b, k] : typed) {
                    SCOPED_TRACE(b->name);
                    EXPECT_TRUE(sameFigure(r.number(0, QString::fromLatin1(b->column)), storedOf(*b, d, k), k));
                }
                ++cases;
            }
        }
    }
    for (Window& w : all)
        w.form->hide();
    EXPECT_GE(cases, 300);
}

// The freight, packing fee and invoice amount of no length of their own, at
// two amount decimals: "3.333" typed, then a Backspace and "4", leaves
// "3.34" in the box, shown so, and the saved document stores 3.34 (returns
// negated), not the 3.333 the column would keep.
TEST_F(TypedMoneyTest, FeesAndInvoiceAmountsStoreTheAmountDecimalsTheyShow)
{
    use({ 2, false, 2 }, QString());
    std::vector<Window> all = windows();
    int boxes = 0;
    for (Window& w : all) {
        SCOPED_TRACE(w.name);
        kav::TradeDocForm* f = w.form.get();
        showAgain(f);
        addLine(w);
        ASSERT_GE(f->gridLines->rowCount(), 1) << prompt.texts().join('|').toStdString();
        if (f->comJsfs)
            f->comJsfs->setCurrentIndex(1);
        std::vector<const MoneyBox*> typed;
        for (const MoneyBox& b : w.boxes) {
            if (b.chars != kColumnChars)
                continue;
            SCOPED_TRACE(b.name);
            typeInto(f, b.box, QStringLiteral("3.333"));
            EXPECT_EQ(b.box->text(), QStringLiteral("3.33"));
            // "\b" is the Backspace key.
            typeInto(f, b.box, QStringLiteral("3.333\b4"));
            EXPECT_EQ(b.box->text(), QStringLiteral("3.34"));
            EXPECT_EQ(b.figure(), 3.34);
            typed.push_back(&b);
        }
        if (typed.empty())
            continue;
        const QString number = f->jsn->text();
        f->btnOK->click();
        const kav::Rows r = set.db().rows(QStringLiteral("select * from %1 where gl_djh=?").arg(w.header), { number });
        ASSERT_EQ(r.size(), 1) << prompt.texts().join('|').toStdString();
        for (const MoneyBox* b : typed) {
            SCOPED_TRACE(b->name);
            EXPECT_EQ(r.number(0, QString::fromLatin1(b->column)), b->negated ? -3.34 : 3.34);
            ++boxes;
        }
        f->hide();
    }
    EXPECT_EQ(boxes, 7);
}

// The money boxes of the dialogs a sales bill opens, on each engine and at
// every amount decimals setting: the header change's received amount,
// freight, packing fee and invoice amount, and the collection. Each box
// takes the set's amount decimals (the received amount and the collection
// also the amount format's length, the others as many characters as their
// column holds); what it holds after the keys is what is stored. A
// collection of 0 is refused and stores nothing.
TEST_F(TypedMoneyTest, TheSalesDialogsStoreTheTypedFigure)
{
    Keys keys(9297);
    kav::Session& s = set.session();
    s.settings.values.insert("cs_kddy", "1");
    s.settings.values.insert("cs_kp", "1");
    // Typed over the box's whole text as the operator types, then left.
    const auto type = [](QLineEdit* box, const QString& k) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        QTest::keyClicks(box, k);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    int cases = 0, refusals = 0, n = 0;
    for (int d = 0; d <= 8; ++d) {
        SCOPED_TRACE(d);
        use({ d, false, d }, QString::fromUtf8("￥"));
        s.settings.values.insert("cs_kddy", "1");
        s.settings.values.insert("cs_kp", "1");
        const int format = d + 13; // the amount edit format's length
        const int column = kav::numberBoxLength(d); // an amount column's at d decimals
        for (int i = 0; i < 14; ++i) {
            const QString number = QStringLiteral("XS261216%1").arg(++n, 5, 10, QLatin1Char('0'));
            set.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_yhje,"
                          "ls_status,ls_note,a_name,ls_jsfs,ls_kmmc,ls_yf,ls_bzf) values (?,'100001','100001',"
                          "'100001','2026-12-16 09:00',1000,0,0,0,0,'','admin',1,'现金',0,0)",
                { number });
            s.dlg.dateChgDjh = number;
            s.dlg.dateChgMode = kav::date_change_opener::pending;
            const struct {
                const char* column;
                int chars;
                QString keys;
            } typed[] = { { "ls_sfje", format, keys.amount(d, std::min(format, 16)) },
                { "ls_yf", column, keys.amount(d, 16) }, { "ls_bzf", column, keys.amount(d, 16) },
                { "ls_fpje", column, keys.amount(d, 16) } };
            {
                kav::TF_ModiDateJh change(s, nullptr, &prompt);
                change.show();
                QLineEdit* const boxes[] = { change.tsfje, change.tyf, change.tbzf, change.tfpje };
                for (int b = 0; b < 4; ++b)
                    type(boxes[b], typed[b].keys);
                change.btnSaveClick();
                ASSERT_EQ(change.result(), QDialog::Accepted) << prompt.texts().join('|').toStdString();
            }
            const QString saved = s.dlg.dateChgDjh;
            const kav::Rows r = set.db().rows("select * from qmv_lsxsd where gl_djh=?", { saved });
            ASSERT_EQ(r.size(), 1);
            for (const auto& t : typed) {
                SCOPED_TRACE(t.column);
                EXPECT_TRUE(sameFigure(r.number(0, QString::fromLatin1(t.column)),
                    figureOf(held(t.keys, d, t.chars)), t.keys));
                ++cases;
            }
            set.db().exec("update qmv_lsxsd set ls_status=1 where gl_djh=?", { saved });
            s.dlg = {};
            s.dlg.seleSn = saved;
            kav::TF_Yfkgl_Fk pay(s, nullptr, &prompt);
            pay.show();
            const QString k = keys.amount(d, std::min(format, 16));
            type(pay.tje, k);
            pay.btnSaveClick();
            const Units figure = figureOf(held(k, d, format));
            const QString stored = set.db().value("select k_sfje from qmv_ysyfk_dj where gl_djh2=?", { saved });
            if (figure == 0) {
                EXPECT_NE(pay.result(), QDialog::Accepted);
                EXPECT_TRUE(stored.isEmpty());
                ++refusals;
            } else {
                ASSERT_EQ(pay.result(), QDialog::Accepted) << prompt.texts().join('|').toStdString();
                EXPECT_TRUE(sameFigure(stored.toDouble(), figure, k));
                EXPECT_TRUE(sameFigure(
                    set.db().rows("select ls_hkje from qmv_lsxsd where gl_djh=?", { saved }).number(0, "ls_hkje"),
                    figure, k));
                ++cases;
            }
            s.dlg = {};
        }
    }
    EXPECT_GE(cases + refusals, 500);
}

} // namespace
