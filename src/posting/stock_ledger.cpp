#include "posting/stock_ledger.h"

#include "core/db/db.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/ledger_number.h"
#include "posting/posting_settings.h"

#include <QHash>

#include <cmath>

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
    for (const char* f : {"cj", "ct", "pd", "sc", "st", "kb", "ws", "jg"})
        m.insert(QString::fromLatin1(f), inbound);
    for (const char* f : {"xs", "xt", "ly", "lt"})
        m.insert(QString::fromLatin1(f), issued);
    for (const char* f : {"bs", "by", "pl", "bf", "wp", "wt", "hh"})
        m.insert(QString::fromLatin1(f), adjust);
    // A transfer's outgoing row re-averages but never takes its price at zero stock.
    m.insert(QStringLiteral("db"), rule(Qty::Add, false, When::Always, When::PositiveQty));
    // Opening rows never take their price at zero stock.
    m.insert(QStringLiteral("qc"), rule(Qty::Add, false, When::Always, When::Never));
    for (const char* f : {"bh", "cf"})
        m.insert(QString::fromLatin1(f), rule(Qty::Add, false, When::PositiveQty, When::PositiveQty));
    for (const char* f : {"dh", "jh"})
        m.insert(QString::fromLatin1(f), rule(Qty::Subtract, false, When::Never, When::Never));
    return m;
}

bool applies(When w, double qty)
{
    return w == When::Always || (w == When::PositiveQty && qty > 0);
}

// Where a card starts: the running figures after the last row strictly before
// the date, else nothing in stock at the goods' average.
struct CardState {
    double q = 0;  // quantity
    double c = 0;  // average cost
    double v = 0;  // value
};

CardState cardStart(Db& db, const QString& goods, const QString& warehouse, const QString& date)
{
    const Rows prev = db.rows(QStringLiteral("select gl_kc,gl_pjjj,gl_kczje from qmv_goodslist where g_sn=? and ck_sn=? "
                                             "and gl_kdrq<? order by gl_kdrq desc,id desc limit 1"),
                              {goods, warehouse, date});
    CardState s;
    if (!prev.empty()) {
        s.q = prev.number(0, QStringLiteral("gl_kc"));
        s.c = prev.number(0, QStringLiteral("gl_pjjj"));
        s.v = prev.number(0, QStringLiteral("gl_kczje"));
    } else {
        const Rows g = db.rows(QStringLiteral("select g_pjjj from qmv_goods where g_sn=? order by id limit 1"), {goods});
        s.c = g.empty() ? 0.0 : g.number(0, QStringLiteral("g_pjjj"));
    }
    return s;
}

const QString kWriteRunning = QStringLiteral(
    "update qmv_goodslist set gl_sqsl=?,gl_sqje=?,gl_pjjj=?,gl_kc=?,gl_kczje=? where id=?");

void writeRunning(Db& db, qint64 id, const CardState& before, const CardState& after)
{
    db.exec(kWriteRunning, {generalNumber(before.q), generalNumber(before.v), generalNumber(after.c),
                            generalNumber(after.q), generalNumber(after.v), id});
}

void writeStockRow(Db& db, const QString& goods, const QString& warehouse, const CardState& s)
{
    db.exec(QStringLiteral("update qmv_kcsp set kc_cbj=?,kc_zcb=? where ck_sn=? and g_sn=?"),
            {generalNumber(s.c), generalNumber(s.v), warehouse, goods});
}

// One row of the moving-average replay. `s` holds the figures after the
// previous row and becomes the figures after this one.
void stepAverage(CardState& s, const StockKindRule& rule, double S, double J, double Z, double U,
                 const PostingSettings& ps)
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
    // The averages below stay unrounded: the card carries them as computed.
    if (s.q > 0 && s.v >= 0)
        s.c = std::fabs(s.v / s.q);
    if ((s.q < 0 || s.v <= 0) && s.q != 0) {
        // Negative (or worthless) stock is valued at the average of what was
        // there and what this row moved, counted without signs.
        Qp = std::fabs(Qp) + std::fabs(Sp);
        Vp = std::fabs(Vp) + std::fabs(Jp);
        if (Qp != 0)
            s.c = std::fabs(Vp / Qp);
        s.v = s.c * s.q;
    }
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
    const Rows row =
        db.rows(QStringLiteral("select gl_kdrq,gl_djh,g_sn,ck_sn from qmv_goodslist where id=?"), {ledgerId});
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
    return isTrueValue(db.value(QStringLiteral("select g_gdcbj from qmv_goods where g_sn=? order by id limit 1"), {goods}));
}

}  // namespace

StockKindRule StockKindRule::of(const QString& flag)
{
    static const QHash<QString, StockKindRule> rules = makeRules();
    return rules.value(flag);  // any other kind: quantity kept, value moves by gl_je
}

void replayStockCard(Session& session, const QString& goods, const QString& warehouse, const QString& fromDate,
                     const std::optional<QString>& leaveOutDjh)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    CardState s = cardStart(db, goods, warehouse, fromDate);

    QString sql = QStringLiteral("select id,gl_flag,gl_sl,gl_je,gl_zcb,gl_dj from qmv_goodslist "
                                 "where g_sn=? and ck_sn=? and gl_kdrq>=?");
    Params params{goods, warehouse, fromDate};
    if (leaveOutDjh) {
        sql += QStringLiteral(" and gl_djh<>?");
        params.push_back(*leaveOutDjh);
    }
    sql += QStringLiteral(" order by gl_kdrq,id");
    const Rows rows = db.rows(sql, params);

    const int cId = rows.columnIndex(QStringLiteral("id"));
    const int cFlag = rows.columnIndex(QStringLiteral("gl_flag"));
    QString lastFlag;
    StockKindRule rule = StockKindRule::of(lastFlag);
    for (int i = 0; i < rows.size(); ++i) {
        const QString flag = rows.text(i, cFlag);
        if (i == 0 || flag != lastFlag) {
            rule = StockKindRule::of(flag);
            lastFlag = flag;
        }
        const CardState before = s;
        stepAverage(s, rule, rows.number(i, QStringLiteral("gl_sl")), rows.number(i, QStringLiteral("gl_je")),
                    rows.number(i, QStringLiteral("gl_zcb")), rows.number(i, QStringLiteral("gl_dj")), ps);
        writeRunning(db, rows.raw(i, cId).toLongLong(), before, s);
    }
    writeStockRow(db, goods, warehouse, s);
    tx.commit();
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
void rewriteDocumentCost(Db& db, const QString& flag, bool fixedCost, const QString& goods, const QString& djh,
                         double avg, double cost)
{
    const double a = generalNumber(avg), k = generalNumber(cost);
    auto headerProfit = [&](const QString& sumSql, const QString& updateSql) {
        const Rows sum = db.rows(sumSql, {djh});
        const double lr = sum.empty() ? 0.0 : sum.number(0, QStringLiteral("lr"));
        db.exec(updateSql, {generalNumber(lr), djh});
    };
    if (flag == QLatin1String("xs") && !fixedCost) {
        db.exec(QStringLiteral("update qmv_lsxssp set ls_cbj=?,ls_cbj2=?,ls_zcb=? where g_sn=? and gl_djh=?"),
                {a, a, k, goods, djh});
        headerProfit(QStringLiteral("select sum(ls_je-ls_zcb) as lr from qmv_lsxssp where gl_djh=?"),
                     QStringLiteral("update qmv_lsxsd set ls_lr=? where gl_djh=?"));
    } else if (flag == QLatin1String("xt") && !fixedCost) {
        db.exec(QStringLiteral("update qmv_xsthsp set th_cbj=?,th_zcb=? where g_sn=? and gl_djh=?"), {a, k, goods, djh});
        headerProfit(QStringLiteral("select sum(th_zcb-th_je) as lr from qmv_xsthsp where gl_djh=?"),
                     QStringLiteral("update qmv_xsthd set th_lr=? where gl_djh=?"));
    } else if (flag == QLatin1String("ly") || flag == QLatin1String("lt")) {
        db.exec(QStringLiteral("update qmv_bmlysp set ly_dj=?,ly_zje=? where g_sn=? and gl_djh=?"), {a, k, goods, djh});
    } else if (flag == QLatin1String("bs")) {
        db.exec(QStringLiteral("update qmv_bssp set bs_dj=?,bs_zje=? where g_sn=? and gl_djh=?"), {a, k, goods, djh});
    } else if (flag == QLatin1String("by")) {
        db.exec(QStringLiteral("update qmv_bysp set by_dj=?,by_zje=? where g_sn=? and gl_djh=?"), {a, k, goods, djh});
    } else if (flag == QLatin1String("pd")) {
        db.exec(QStringLiteral("update qmv_kcpdsp set pd_dj=?,pd_zje=? where g_sn=? and gl_djh=?"), {a, k, goods, djh});
    } else if (flag == QLatin1String("pl")) {
        db.exec(QStringLiteral("update qmv_scjgdpl set pl_dj=?,pl_zcb=? where pl_gsn=? and gl_djh=?"), {a, k, goods, djh});
    } else if (flag == QLatin1String("wp")) {
        db.exec(QStringLiteral("update qmv_wfjgdpl set pl_dj=?,pl_zcb=? where pl_gsn=? and gl_djh=?"), {a, k, goods, djh});
    }
}

bool isOneOf(const QString& flag, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (flag == QLatin1String(k))
            return true;
    return false;
}

}  // namespace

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
    double a0 = s.c;  // the average in force before the current row

    const Rows rows = db.rows(QStringLiteral("select id,gl_flag,gl_djh,gl_sl,gl_je,gl_zcb from qmv_goodslist "
                                             "where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq,id"),
                              {r.goods, r.warehouse, r.date});
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.raw(i, QStringLiteral("id")).toLongLong();
        const QString flag = rows.text(i, QStringLiteral("gl_flag"));
        const double S = rows.number(i, QStringLiteral("gl_sl"));
        const double J = rows.number(i, QStringLiteral("gl_je"));
        const double Z = rows.number(i, QStringLiteral("gl_zcb"));
        const CardState before = s;

        double Qp = s.q, Sp = S, Vp = s.v, Jp = J;
        const double Sm = isOneOf(flag, {"xt", "lt", "xs", "ly", "dh"}) ? -S : S;
        double M = J;
        if (isOneOf(flag, {"xt", "lt", "xs", "ly"}))
            M = Sm * a0;
        if (fixedCost && isOneOf(flag, {"xs", "xt"}))
            M = -Z;  // a fixed-cost goods leaves stock at its stored cost
        s.q += Sm;
        s.v += M;
        if ((Sm > 0 && s.q < 0) || (Sm < 0 && s.q > 0)) {
            Qp = std::fabs(s.q);
            Sp = std::fabs(Sm);
            Jp = std::fabs(M);
            Vp = std::fabs(s.v);
        }
        s.q = roundTo(s.q, ps.qtyDecimals);
        if (s.q > 0 && s.v >= 0)
            s.c = std::fabs(s.v / s.q);
        if ((s.q < 0 || s.v <= 0) && s.q != 0) {
            Qp = std::fabs(Qp) + std::fabs(Sp);
            Vp = std::fabs(Vp) + std::fabs(Jp);
            if (Qp != 0)
                s.c = std::fabs(Vp / Qp);
            s.v = s.c * s.q;
        }
        s.c = roundTo(s.c, ps.amountDecimals);
        const double K = roundTo(S * a0, ps.totalDecimals);
        s.v = s.q == 0 ? 0.0 : roundTo(s.v, ps.totalDecimals);
        writeRunning(db, id, before, s);

        if (isOneOf(flag, {"xs", "xt"}) && !fixedCost) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_cbj=?,gl_zcb=?,gl_lr=gl_je-? where id=?"),
                    {generalNumber(a0), K, K, id});
        }
        if (isOneOf(flag, {"ly", "lt", "bs", "by", "pd", "bh", "cf", "kb", "pl", "wp", "wt"})) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_dj=?,gl_je=?,gl_zje=? where id=?"),
                    {generalNumber(a0), K, K, id});
        }
        if (rewriteDocuments)
            rewriteDocumentCost(db, flag, fixedCost, r.goods, rows.text(i, QStringLiteral("gl_djh")), a0, K);
        a0 = s.c;
    }
    writeStockRow(db, r.goods, r.warehouse, s);
    tx.commit();
}

void updateGoodsAverage(Session& session, const QString& goods, double linePrice)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    const QString avg = db.value(QStringLiteral("select iif(sum(kc_zsl)<>0,abs(round(sum(kc_cbj*kc_zsl)/sum(kc_zsl)"
                                                "+0.000000001,?)),-1) as cbj from qmv_kcsp where g_sn=?"),
                                 {ps.amountDecimals, goods});
    const double price = generalNumber(linePrice);
    if (avg == QLatin1String("-1") || avg.isEmpty())
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), {price, goods});
    else
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), {avg.toDouble(), goods});
    db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_pjjj<0 and g_sn=?"), {price, goods});
    tx.commit();
}

}  // namespace kav
