#include "posting/ledger/card_replay.h"

#include "core/rounding.h"
#include "core/text_helpers.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/ledger_number.h"

#include <cmath>

namespace kav::cardreplay {

bool applies(When w, double qty)
{
    return w == When::Always || (w == When::PositiveQty && qty > 0);
}

// Where a card starts: the running figures after the last row strictly before
// the date, else nothing in stock at the goods' average. `goodsAverages`, when
// given, holds g_pjjj of every goods item (codes in lower case), read once for
// a replay of many cards.
CardState cardStart(Db& db, const QString& goods, const QString& warehouse, const QString& date,
    const QHash<QString, double>* goodsAverages)
{
    const Rows prev
        = db.rows(QStringLiteral("select gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where g_sn=? and ck_sn=? "
                                 "and gl_kdrq<? order by gl_kdrq desc,id desc limit 1"),
            { goods, warehouse, date });
    CardState s;
    if (!prev.empty()) {
        s.q = prev.number(0, QStringLiteral("gl_kc"));
        s.c = prev.number(0, QStringLiteral("gl_pjjj"));
        s.v = prev.number(0, QStringLiteral("gl_kczje"));
    } else if (goodsAverages) {
        s.c = goodsAverages->value(goods.toLower());
    } else {
        const Rows g
            = db.rows(QStringLiteral("select g_pjjj from qmv_goods where g_sn=? order by id limit 1"), { goods });
        s.c = g.empty() ? 0.0 : g.number(0, QStringLiteral("g_pjjj"));
    }
    return s;
}

const QString kWriteRunning
    = QStringLiteral("update qmv_goodslist set gl_sqsl=?,gl_sqje=?,gl_pjjj=?,gl_kc=?,gl_kczje=? where id=?");

void writeRunning(Db& db, qint64 id, const CardState& before, const CardState& after)
{
    db.exec(kWriteRunning,
        { generalNumber(before.q), generalNumber(before.v), generalNumber(after.c), generalNumber(after.q),
            generalNumber(after.v), id });
}

void writeStockRow(Db& db, const QString& goods, const QString& warehouse, const CardState& s)
{
    db.exec(QStringLiteral("update qmv_kcsp set kc_cbj=?,kc_zcb=? where ck_sn=? and g_sn=?"),
        { generalNumber(s.c), generalNumber(s.v), warehouse, goods });
}

// The average after a row: from the value when the stock is positive and not
// worthless; otherwise, negative (or worthless) stock is valued at the
// average of what was there and what the row moved, counted without signs.
// Neither average is rounded: the card carries them as computed. True when
// the value became the average times the quantity, a computed figure rather
// than a sum of stored amounts.
bool averageAfterRow(CardState& s, double Qp, double Sp, double Vp, double Jp)
{
    if (s.q > 0 && s.v >= 0)
        s.c = std::fabs(s.v / s.q);
    if ((s.q < 0 || s.v <= 0) && s.q != 0) {
        Qp = std::fabs(Qp) + std::fabs(Sp);
        Vp = std::fabs(Vp) + std::fabs(Jp);
        if (Qp != 0)
            s.c = std::fabs(Vp / Qp);
        s.v = s.c * s.q;
        return true;
    }
    return false;
}

// One row of the moving-average replay. `s` holds the figures after the
// previous row and becomes the figures after this one.
void stepAverage(
    CardState& s, const StockKindRule& rule, double S, double J, double Z, double U, const PostingSettings& ps)
{
    double Qp = s.q, Sp = S, Vp = s.v, Jp = J;
    if (rule.qty == Qty::Add) {
        if ((S > 0 && s.q < 0) || (S < 0 && s.q > 0)) {
            Qp = std::fabs(Qp);
            Sp = std::fabs(Sp);
            Vp = std::fabs(Vp);
            Jp = std::fabs(Jp);
        }
        s.q += S;
        Qp += Sp;
        Vp += Jp;
    } else if (rule.qty == Qty::Subtract) {
        s.q -= S;
    }
    if (applies(rule.averageFromSums, S) && s.q != 0 && Qp != 0) {
        s.q = roundTo(s.q, ps.qtyDecimals);
        if (s.q != 0)
            s.c = std::fabs(Vp / Qp);
    }
    if (applies(rule.averageFromPrice, S) && s.q == 0 && Qp != 0)
        s.c = std::fabs(U);
    // The average is a quotient: rounded as computed, while the value below
    // stays a sum of stored amounts unless it is revalued at the average.
    s.c = roundComputed(s.c, ps.amountDecimals);
    s.q = roundTo(s.q, ps.qtyDecimals);
    s.v = rule.valueByCost ? s.v - Z : s.v + J;
    const bool computed = averageAfterRow(s, Qp, Sp, Vp, Jp);
    if (s.q == 0)
        s.v = 0;
    s.v = computed ? roundComputed(s.v, ps.totalDecimals) : roundTo(s.v, ps.totalDecimals);
}

LedgerRowRef ledgerRow(Db& db, qint64 ledgerId)
{
    LedgerRowRef r;
    const Rows row
        = db.rows(QStringLiteral("select gl_kdrq,gl_djh,g_sn,ck_sn from qmv_goodslist where id=?"), { ledgerId });
    if (row.empty())
        return r;
    r.found = true;
    r.date = row.text(0, QStringLiteral("gl_kdrq"));
    r.djh = row.text(0, QStringLiteral("gl_djh"));
    r.goods = row.text(0, QStringLiteral("g_sn"));
    r.warehouse = row.text(0, QStringLiteral("ck_sn"));
    return r;
}

bool goodsHasFixedCost(Db& db, const QString& goods)
{
    return isTrueValue(
        db.value(QStringLiteral("select g_gdcbj from qmv_goods where g_sn=? order by id limit 1"), { goods }));
}

// The rule of a kind read straight from the row's bytes: kinds are two lower
// case letters, so the 26 x 26 table of the registered kinds (read once per
// replay) answers without building a text per row.
StockKindRule ruleOf(const StockKindRule* table, QByteArrayView flag)
{
    if (flag.size() == 2 && flag[0] >= 'a' && flag[0] <= 'z' && flag[1] >= 'a' && flag[1] <= 'z')
        return table[size_t((flag[0] - 'a') * 26 + (flag[1] - 'a'))];
    return StockKindRule::of(QString::fromUtf8(flag));
}

// The columns every replay reads, in the order ReplayRow takes them.
// Each value read from a statement has a price of its own, so the five NULL
// checks are one column.
const QString kReplayColumns
    = QStringLiteral("id,gl_flag,gl_sl,gl_je,gl_zcb,gl_dj,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,"
                     "(gl_sqsl is null or gl_sqje is null or gl_pjjj is null or gl_kc is null or gl_kczje is null)");

ReplayRow replayRow(const RowView& v, const StockKindRule* rules)
{
    ReplayRow r;
    r.id = v.integer(0);
    r.rule = ruleOf(rules, v.bytes(1));
    r.sl = v.number(2);
    r.je = v.number(3);
    r.zcb = v.number(4);
    r.dj = v.number(5);
    for (int k = 0; k < 5; ++k)
        r.stored[k] = v.number(6 + k);
    r.storedNull = v.integer(11) != 0;
    return r;
}

// A figure rounded by roundTo is already in the stored form while it has at
// most 15 significant digits, which holds below 10^7 at up to 8 decimals.
double storedForm(double rounded)
{
    return std::fabs(rounded) < 1e7 ? rounded : generalNumber(rounded);
}

// One row of a card's replay: `s` holds the figures after the card's
// previous row (`first` while there was none) and becomes those after `r`;
// `figures` gets the row's five running figures. True when they are not what
// the row holds, so a replay over a consistent card costs reads only.
bool replayStep(CardState& s, bool& first, const ReplayRow& r, const PostingSettings& ps, double* figures)
{
    // Later rows start from figures this replay rounded; the first from
    // whatever the card held.
    double computed[5];
    computed[0] = first ? generalNumber(s.q) : storedForm(s.q);
    computed[1] = first ? generalNumber(s.v) : storedForm(s.v);
    first = false;
    stepAverage(s, r.rule, r.sl, r.je, r.zcb, r.dj, ps);
    computed[2] = generalNumber(s.c);
    computed[3] = storedForm(s.q);
    computed[4] = storedForm(s.v);
    // As the column holds it; a figure equal to the stored one is held as it is.
    bool changed = r.storedNull;
    for (int k = 0; k < 5 && !changed; ++k)
        changed = r.stored[k] != computed[k] && r.stored[k] != numeric8(computed[k]);
    if (changed)
        for (int k = 0; k < 5; ++k)
            figures[k] = numeric8(computed[k]);
    return changed;
}

// The running figures of the ledger, written in bulk.
BulkUpdate runningFigureWriter(Db& db)
{
    return BulkUpdate(db, QStringLiteral("qmv_goodslist"),
        { QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"), QStringLiteral("gl_pjjj"), QStringLiteral("gl_kc"),
            QStringLiteral("gl_kczje") });
}

} // namespace kav::cardreplay
