#include "posting/stock_ledger.h"

#include "core/db/db.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/ledger_number.h"
#include "posting/posting_settings.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kav {

namespace {

using Qty = StockKindRule::Qty;
using When = StockKindRule::When;

QHash<QString, StockKindRule> makeRules()
{
    auto rule = [](Qty q, bool byCost, When r1, When r2) {
        StockKindRule r;
        r.qty = q;
        r.valueByCost = byCost;
        r.averageFromSums = r1;
        r.averageFromPrice = r2;
        return r;
    };
    QHash<QString, StockKindRule> m;
    const StockKindRule inbound = rule(Qty::Add, false, When::Always, When::Always);
    const StockKindRule issued = rule(Qty::Subtract, true, When::Never, When::Never);
    const StockKindRule adjust = rule(Qty::Add, false, When::Never, When::Never);
    for (const char* f : { "cj", "ct", "pd", "sc", "st", "kb", "ws", "jg" })
        m.insert(QString::fromLatin1(f), inbound);
    for (const char* f : { "xs", "xt", "ly", "lt" })
        m.insert(QString::fromLatin1(f), issued);
    for (const char* f : { "bs", "by", "pl", "bf", "wp", "wt", "hh" })
        m.insert(QString::fromLatin1(f), adjust);
    // A transfer's outgoing row re-averages but never takes its price at zero stock.
    m.insert(QStringLiteral("db"), rule(Qty::Add, false, When::Always, When::PositiveQty));
    // Opening rows never take their price at zero stock.
    m.insert(QStringLiteral("qc"), rule(Qty::Add, false, When::Always, When::Never));
    for (const char* f : { "bh", "cf" })
        m.insert(QString::fromLatin1(f), rule(Qty::Add, false, When::PositiveQty, When::PositiveQty));
    for (const char* f : { "dh", "jh" })
        m.insert(QString::fromLatin1(f), rule(Qty::Subtract, false, When::Never, When::Never));
    return m;
}

bool applies(When w, double qty)
{
    return w == When::Always || (w == When::PositiveQty && qty > 0);
}

// The running figures of a card.
struct CardState {
    double q = 0; // quantity
    double c = 0; // average cost
    double v = 0; // value
};

// Where a card starts: the running figures after the last row strictly before
// the date, else nothing in stock at the goods' average. `goodsAverages`, when
// given, holds g_pjjj of every goods item (codes in lower case), read once for
// a replay of many cards.
CardState cardStart(Db& db, const QString& goods, const QString& warehouse, const QString& date,
    const QHash<QString, double>* goodsAverages = nullptr)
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
// Neither average is rounded: the card carries them as computed.
void averageAfterRow(CardState& s, double Qp, double Sp, double Vp, double Jp)
{
    if (s.q > 0 && s.v >= 0)
        s.c = std::fabs(s.v / s.q);
    if ((s.q < 0 || s.v <= 0) && s.q != 0) {
        Qp = std::fabs(Qp) + std::fabs(Sp);
        Vp = std::fabs(Vp) + std::fabs(Jp);
        if (Qp != 0)
            s.c = std::fabs(Vp / Qp);
        s.v = s.c * s.q;
    }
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
    s.c = roundTo(s.c, ps.amountDecimals);
    s.q = roundTo(s.q, ps.qtyDecimals);
    s.v = rule.valueByCost ? s.v - Z : s.v + J;
    averageAfterRow(s, Qp, Sp, Vp, Jp);
    if (s.q == 0)
        s.v = 0;
    s.v = roundTo(s.v, ps.totalDecimals);
}

struct LedgerRowRef {
    QString goods, warehouse, date, djh;
    bool found = false;
};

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

} // namespace

StockKindRule StockKindRule::of(const QString& flag)
{
    static const QHash<QString, StockKindRule> rules = makeRules();
    return rules.value(flag); // any other kind: quantity kept, value moves by gl_je
}

namespace {

// The rule of a kind read straight from the row's bytes: kinds are two lower
// case letters, so a 26 x 26 table answers without building a text per row.
StockKindRule ruleOf(QByteArrayView flag)
{
    static const std::vector<StockKindRule> table = [] {
        std::vector<StockKindRule> t(26 * 26);
        for (int a = 0; a < 26; ++a)
            for (int b = 0; b < 26; ++b)
                t[size_t(a * 26 + b)] = StockKindRule::of(QString(QChar('a' + a)) + QChar('a' + b));
        return t;
    }();
    if (flag.size() == 2 && flag[0] >= 'a' && flag[0] <= 'z' && flag[1] >= 'a' && flag[1] <= 'z')
        return table[size_t((flag[0] - 'a') * 26 + (flag[1] - 'a'))];
    return StockKindRule::of(QString::fromUtf8(flag));
}

// One ledger row as the replay needs it.
struct ReplayRow {
    qint64 id = 0;
    StockKindRule rule;
    double sl = 0, je = 0, zcb = 0, dj = 0;
    double stored[5] = {}; // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje as stored
    bool storedNull = false; // any of them NULL: always written
};

// The columns every replay reads, in the order ReplayRow takes them.
const QString kReplayColumns
    = QStringLiteral("id,gl_flag,gl_sl,gl_je,gl_zcb,gl_dj,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,"
                     "(gl_sqsl is null or gl_sqje is null or gl_pjjj is null or gl_kc is null or gl_kczje is null)");

ReplayRow replayRow(const RowView& v)
{
    ReplayRow r;
    r.id = v.integer(0);
    r.rule = ruleOf(v.bytes(1));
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

// Replays a card's rows in order from `s`, handing every row whose stored
// figures change to `write(id, figures)`. A row whose figures are already right
// is not written again, so a replay over a consistent card costs reads only.
template <typename Each, typename Write>
void replayRows(CardState& s, const PostingSettings& ps, Each&& forEachRow, Write&& write)
{
    bool first = true;
    forEachRow([&](const ReplayRow& r) {
        // Later rows start from figures this replay rounded; the first from
        // whatever the card held.
        const double before[2]
            = { first ? generalNumber(s.q) : storedForm(s.q), first ? generalNumber(s.v) : storedForm(s.v) };
        first = false;
        stepAverage(s, r.rule, r.sl, r.je, r.zcb, r.dj, ps);
        const double figures[5] = { before[0], before[1], generalNumber(s.c), storedForm(s.q), storedForm(s.v) };
        bool same = !r.storedNull;
        for (int k = 0; k < 5 && same; ++k)
            same = r.stored[k] == numeric8(figures[k]); // as the column holds it
        if (!same)
            write(r.id, figures);
    });
}

// Writes the running figures of many rows through one prepared statement
// that updates a block of rows at once: the per-statement cost, not the row
// itself, is what a replay pays most for. The last block is padded with
// repeats of its last row, so that every block has the same statement.
class FigureWriter {
public:
    explicit FigureWriter(Db& db)
        : db_(db)
    {
        params_.reserve(kBlock * 6);
    }
    FigureWriter(const FigureWriter&) = delete;
    FigureWriter& operator=(const FigureWriter&) = delete;

    void add(qint64 id, const double* f)
    {
        params_.push_back(id);
        for (int k = 0; k < 5; ++k)
            params_.push_back(f[k]);
        if (++count_ == kBlock)
            write();
    }

    // Writes what is pending; call before the transaction commits.
    void flush()
    {
        if (count_ == 0)
            return;
        const Params last(params_.end() - 6, params_.end());
        while (count_ < kBlock) {
            params_.insert(params_.end(), last.begin(), last.end());
            ++count_;
        }
        write();
    }

private:
    static constexpr int kBlock = 256;

    static const QString& statement()
    {
        static const QString sql = [] {
            QStringList rows;
            for (int i = 0; i < kBlock; ++i)
                rows << QStringLiteral("(?,?,?,?,?,?)");
            // The casts give the columns of the values list their types on
            // every engine (a server types untyped values as texts).
            return QStringLiteral(
                "update qmv_goodslist set gl_sqsl=cast(v.column2 as real),"
                "gl_sqje=cast(v.column3 as real),gl_pjjj=cast(v.column4 as real),"
                "gl_kc=cast(v.column5 as real),gl_kczje=cast(v.column6 as real) from (values %1) as v "
                "where qmv_goodslist.id=cast(v.column1 as bigint)")
                .arg(rows.join(QLatin1Char(',')));
        }();
        return sql;
    }

    void write()
    {
        db_.exec(statement(), params_);
        params_.clear();
        count_ = 0;
    }

    Db& db_;
    Params params_;
    int count_ = 0;
};

} // namespace

void replayStockCard(Session& session, const QString& goods, const QString& warehouse, const QString& fromDate,
    const std::optional<QString>& leaveOutDjh)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    CardState s = cardStart(db, goods, warehouse, fromDate);

    QString sql
        = QStringLiteral("select %1 from qmv_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=?").arg(kReplayColumns);
    Params params { goods, warehouse, fromDate };
    if (leaveOutDjh) {
        sql += QStringLiteral(" and gl_djh<>?");
        params.push_back(*leaveOutDjh);
    }
    sql += QStringLiteral(" order by gl_kdrq,id");
    std::vector<ReplayRow> card;
    db.each(sql, params, [&card](const RowView& v) { card.push_back(replayRow(v)); });
    FigureWriter writer(db);
    replayRows(
        s, ps,
        [&card](auto&& step) {
            for (const ReplayRow& r : card)
                step(r);
        },
        [&writer](qint64 id, const double* f) { writer.add(id, f); });
    writer.flush();
    writeStockRow(db, goods, warehouse, s);
    tx.commit();
}

int replayStockCardsFrom(Session& session, const QString& fromDate, const QString& warehouse, Progress* progress)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);

    QString where = QStringLiteral(" where gl_kdrq>=?");
    Params params { fromDate };
    if (!warehouse.isEmpty()) {
        where += QStringLiteral(" and ck_sn=?");
        params.push_back(warehouse);
    }
    // The cards: those of the stock rows, with the average and value they
    // hold (codes compare without case).
    QHash<QString, std::pair<double, double>> cards;
    {
        QString sql = QStringLiteral("select g_sn,ck_sn,kc_cbj,kc_zcb,kc_cbj is null or kc_zcb is null from qmv_kcsp "
                                     "where g_sn<>'00000000'");
        Params p;
        if (!warehouse.isEmpty()) {
            sql += QStringLiteral(" and ck_sn=?");
            p.push_back(warehouse);
        }
        db.each(sql, p, [&cards](const RowView& v) {
            const double nan = std::nan("");
            cards.insert(v.text(0).toLower() + QChar(0x1f) + v.text(1).toLower(),
                v.integer(4) ? std::pair(nan, nan) : std::pair(v.number(2), v.number(3)));
        });
    }
    QHash<QString, double> goodsAverages;
    db.each(QStringLiteral("select g_sn,g_pjjj from qmv_goods order by id desc"), {},
        [&goodsAverages](const RowView& v) { goodsAverages.insert(v.text(0).toLower(), v.number(1)); });
    // Which rows make each card, in replay order: the card index answers
    // both without touching the rows themselves.
    struct Group {
        QString goods, warehouse;
        qint64 count;
    };
    std::vector<Group> groups;
    db.each(QStringLiteral("select g_sn,ck_sn,count(*) from qmv_goodslist%1 group by g_sn,ck_sn order by g_sn,ck_sn")
                .arg(where),
        params, [&groups](const RowView& v) {
            groups.push_back({ v.text(0), v.text(1), v.integer(2) });
        });
    std::vector<qint64> order;
    db.each(QStringLiteral("select id from qmv_goodslist%1 order by g_sn,ck_sn,gl_kdrq,id").arg(where), params,
        [&order](const RowView& v) { order.push_back(v.integer(0)); });
    // The rows themselves, read once in storage order, and where each id sits
    // (a table by id while ids are dense enough, else a search).
    std::vector<ReplayRow> rows;
    rows.reserve(order.size());
    db.each(QStringLiteral("select %1 from qmv_goodslist%2 order by id").arg(kReplayColumns, where), params,
        [&rows](const RowView& v) { rows.push_back(replayRow(v)); });
    const qint64 maxId = rows.empty() ? 0 : rows.back().id;
    std::vector<qint32> slot;
    if (!rows.empty() && rows.front().id >= 0 && maxId < qint64(rows.size()) * 4 + 1000000) {
        slot.assign(size_t(maxId + 1), -1);
        for (size_t i = 0; i < rows.size(); ++i)
            slot[size_t(rows[i].id)] = qint32(i);
    }
    auto rowById = [&](qint64 id) -> const ReplayRow* {
        if (!slot.empty())
            return id >= 0 && id <= maxId && slot[size_t(id)] >= 0 ? &rows[size_t(slot[size_t(id)])] : nullptr;
        const auto it
            = std::lower_bound(rows.begin(), rows.end(), id, [](const ReplayRow& r, qint64 key) { return r.id < key; });
        return it != rows.end() && it->id == id ? &*it : nullptr;
    };

    std::vector<std::pair<qint64, std::array<double, 5>>> writes;
    int replayed = 0;
    size_t at = 0;
    if (progress)
        progress->begin(QStringLiteral("正在重新计算..."), int(groups.size()));
    int step = 0;
    for (const Group& g : groups) {
        if (progress && ++step % 64 == 0) {
            progress->advance(step);
            checkCancelled(progress);
        }
        const size_t begin = at;
        at += size_t(g.count);
        const auto card = cards.constFind(g.goods.toLower() + QChar(0x1f) + g.warehouse.toLower());
        if (card == cards.constEnd())
            continue;
        ++replayed;
        // No row of the card lies between the date and its first row, so the
        // card starts where it stood before the date.
        CardState s = cardStart(db, g.goods, g.warehouse, fromDate, &goodsAverages);
        replayRows(
            s, ps,
            [&](auto&& step) {
                for (size_t i = begin; i < at && i < order.size(); ++i)
                    if (const ReplayRow* r = rowById(order[i]))
                        step(*r);
            },
            [&writes](qint64 id, const double* f) {
                writes.push_back({ id, { f[0], f[1], f[2], f[3], f[4] } });
            });
        if (generalNumber(s.c) != card->first || generalNumber(s.v) != card->second)
            writeStockRow(db, g.goods, g.warehouse, s);
    }
    // Written in storage order, so that each page is visited once.
    std::sort(writes.begin(), writes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FigureWriter writer(db);
    for (const auto& w : writes)
        writer.add(w.first, w.second.data());
    writer.flush();
    checkCancelled(progress);
    tx.commit();
    return replayed;
}

void recalcGoodsList(Session& session, qint64 ledgerId, ReplayMode mode)
{
    const LedgerRowRef r = ledgerRow(session.db(), ledgerId);
    if (!r.found)
        return;
    replayStockCard(session, r.goods, r.warehouse, r.date,
        mode == ReplayMode::LeaveOutDocument ? std::optional<QString>(r.djh) : std::nullopt);
}

namespace {

// The source-document lines whose cost figures the revaluing replay rewrites.
void rewriteDocumentCost(
    Db& db, const QString& flag, bool fixedCost, const QString& goods, const QString& djh, double avg, double cost)
{
    const double a = generalNumber(avg), k = generalNumber(cost);
    if (flag == QLatin1String("xs") && !fixedCost) {
        db.exec(QStringLiteral("update qmv_lsxssp set ls_cbj=?,ls_cbj2=?,ls_zcb=? where g_sn=? and gl_djh=?"),
            { a, a, k, goods, djh });
    } else if (flag == QLatin1String("xt") && !fixedCost) {
        db.exec(
            QStringLiteral("update qmv_xsthsp set th_cbj=?,th_zcb=? where g_sn=? and gl_djh=?"), { a, k, goods, djh });
    } else if (flag == QLatin1String("ly") || flag == QLatin1String("lt")) {
        db.exec(
            QStringLiteral("update qmv_bmlysp set ly_dj=?,ly_zje=? where g_sn=? and gl_djh=?"), { a, k, goods, djh });
    } else if (flag == QLatin1String("bs")) {
        db.exec(QStringLiteral("update qmv_bssp set bs_dj=?,bs_zje=? where g_sn=? and gl_djh=?"), { a, k, goods, djh });
    } else if (flag == QLatin1String("by")) {
        db.exec(QStringLiteral("update qmv_bysp set by_dj=?,by_zje=? where g_sn=? and gl_djh=?"), { a, k, goods, djh });
    } else if (flag == QLatin1String("pd")) {
        db.exec(
            QStringLiteral("update qmv_kcpdsp set pd_dj=?,pd_zje=? where g_sn=? and gl_djh=?"), { a, k, goods, djh });
    } else if (flag == QLatin1String("pl")) {
        db.exec(QStringLiteral("update qmv_scjgdpl set pl_dj=?,pl_zcb=? where pl_gsn=? and gl_djh=?"),
            { a, k, goods, djh });
    } else if (flag == QLatin1String("wp")) {
        db.exec(QStringLiteral("update qmv_wfjgdpl set pl_dj=?,pl_zcb=? where pl_gsn=? and gl_djh=?"),
            { a, k, goods, djh });
    } else {
        return;
    }
    refreshDocumentTotals(db, flag, djh);
}

bool isOneOf(const QString& flag, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (flag == QLatin1String(k))
            return true;
    return false;
}

} // namespace

void recalcGoodsListCbj(Session& session, qint64 ledgerId, bool rewriteDocuments)
{
    Db& db = session.db();
    const LedgerRowRef r = ledgerRow(db, ledgerId);
    if (!r.found)
        return;
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    const bool fixedCost = goodsHasFixedCost(db, r.goods);
    CardState s = cardStart(db, r.goods, r.warehouse, r.date);
    double a0 = s.c; // the average in force before the current row

    const Rows rows = db.rows(QStringLiteral("select id,gl_flag,gl_djh,gl_sl,gl_je,gl_zcb from qmv_goodslist "
                                             "where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq,id"),
        { r.goods, r.warehouse, r.date });
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.raw(i, QStringLiteral("id")).toLongLong();
        const QString flag = rows.text(i, QStringLiteral("gl_flag"));
        const double S = rows.number(i, QStringLiteral("gl_sl"));
        const double J = rows.number(i, QStringLiteral("gl_je"));
        const double Z = rows.number(i, QStringLiteral("gl_zcb"));
        const CardState before = s;

        double Qp = s.q, Sp = S, Vp = s.v, Jp = J;
        const double Sm = isOneOf(flag, { "xt", "lt", "xs", "ly", "dh" }) ? -S : S;
        double M = J;
        if (isOneOf(flag, { "xt", "lt", "xs", "ly" }))
            M = Sm * a0;
        if (fixedCost && isOneOf(flag, { "xs", "xt" }))
            M = -Z; // a fixed-cost goods leaves stock at its stored cost
        s.q += Sm;
        s.v += M;
        if ((Sm > 0 && s.q < 0) || (Sm < 0 && s.q > 0)) {
            Qp = std::fabs(s.q);
            Sp = std::fabs(Sm);
            Jp = std::fabs(M);
            Vp = std::fabs(s.v);
        }
        s.q = roundTo(s.q, ps.qtyDecimals);
        averageAfterRow(s, Qp, Sp, Vp, Jp);
        s.c = roundTo(s.c, ps.amountDecimals);
        const double K = roundTo(S * a0, ps.totalDecimals);
        s.v = s.q == 0 ? 0.0 : roundTo(s.v, ps.totalDecimals);
        writeRunning(db, id, before, s);

        if (isOneOf(flag, { "xs", "xt" }) && !fixedCost) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_cbj=?,gl_zcb=?,gl_lr=numeric8(gl_je-?) where id=?"),
                { generalNumber(a0), K, K, id });
        }
        if (isOneOf(flag, { "ly", "lt", "bs", "by", "pd", "bh", "cf", "kb", "pl", "wp", "wt" })) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_dj=?,gl_je=?,gl_zje=? where id=?"),
                { generalNumber(a0), K, K, id });
        }
        if (rewriteDocuments)
            rewriteDocumentCost(db, flag, fixedCost, r.goods, rows.text(i, QStringLiteral("gl_djh")), a0, K);
        a0 = s.c;
    }
    writeStockRow(db, r.goods, r.warehouse, s);
    tx.commit();
}

void refreshDocumentTotals(Db& db, const QString& flag, const QString& djh)
{
    auto resum = [&](const QString& sumSql, const QString& updateSql) {
        const Rows sum = db.rows(sumSql, { djh });
        const double total = sum.empty() ? 0.0 : sum.number(0, QStringLiteral("total"));
        db.exec(updateSql, { generalNumber(total), djh });
    };
    if (flag == QLatin1String("xs")) {
        resum(QStringLiteral("select sum(ls_je-ls_zcb) as total from qmv_lsxssp where gl_djh=?"),
            QStringLiteral("update qmv_lsxsd set ls_lr=? where gl_djh=?"));
    } else if (flag == QLatin1String("xt")) {
        resum(QStringLiteral("select sum(th_zcb-th_je) as total from qmv_xsthsp where gl_djh=?"),
            QStringLiteral("update qmv_xsthd set th_lr=? where gl_djh=?"));
    } else if (flag == QLatin1String("ly") || flag == QLatin1String("lt")) {
        resum(QStringLiteral("select sum(ly_zje) as total from qmv_bmlysp where gl_djh=?"),
            QStringLiteral("update qmv_bmlyd set ly_zje=? where gl_djh=?"));
    }
}

void updateGoodsAverage(Session& session, const QString& goods, double linePrice)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    const QString avg = db.value(QStringLiteral("select iif(sum(kc_zsl)<>0,abs(roundto(sum(kc_cbj*kc_zsl)/sum(kc_zsl),"
                                                "?)),-1) as cbj from qmv_kcsp where g_sn=?"),
        { ps.amountDecimals, goods });
    const double price = generalNumber(linePrice);
    if (avg == QLatin1String("-1") || avg.isEmpty())
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), { price, goods });
    else
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), { avg.toDouble(), goods });
    db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_pjjj<0 and g_sn=?"), { price, goods });
    tx.commit();
}

} // namespace kav
