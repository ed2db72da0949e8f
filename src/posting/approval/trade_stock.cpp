#include "posting/approval/trade_stock.h"

#include "core/db/db.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/kinds/posting_settings.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/serial_stock.h"
#include "posting/ledger/stock_ledger.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace kav::trade {

namespace {

// One ledger row's movement.
struct Move {
    QString goods;
    double price = 0; // gl_dj
    double dSl = 0, dZsl = 0, dXssl = 0;
    QString serials;
};

// So many goods go through one turn at most: the statements bind a few
// parameters per goods, well within what either engine takes.
constexpr int kTurnGoods = 400;

QString marks(int n, const QString& one)
{
    QStringList all;
    for (int i = 0; i < n; ++i)
        all << one;
    return all.join(QLatin1Char(','));
}

// Ids (column 0) by code (column 1), codes as the engines compare them.
QHash<QString, QList<qint64>> rowsByCode(const Rows& r)
{
    QHash<QString, QList<qint64>> out;
    for (int i = 0; i < r.size(); ++i)
        out[asciiLower(r.text(i, 1))].append(r.raw(i, 0).toLongLong());
    return out;
}

// One turn: rows of distinct goods, each gone through as the row alone
// would be.
void postTurn(Session& s, const TradeKind& k, const std::vector<Move>& moves, const std::vector<int>& turn,
    const QString& warehouse, const QString& date, const QString& party)
{
    Db& db = s.db();
    QStringList goods;
    Params codes;
    for (int i : turn) {
        goods << moves[size_t(i)].goods;
        codes.push_back(moves[size_t(i)].goods);
    }
    const QString in = marks(int(goods.size()), QStringLiteral("?"));
    Params stockKeys { warehouse };
    stockKeys.insert(stockKeys.end(), codes.begin(), codes.end());
    const std::vector<Rows> read = db.rowsTogether({
        { QStringLiteral("select id,g_sn from qmv_kcsp where ck_sn=? and g_sn in (%1) order by id").arg(in),
            stockKeys },
        { QStringLiteral("select id,g_sn from qmv_goods where g_sn in (%1) order by id").arg(in), codes },
    });
    const QHash<QString, QList<qint64>> stockRows = rowsByCode(read[0]);
    const QHash<QString, QList<qint64>> goodsRows = rowsByCode(read[1]);
    // The cards, before the goods' average moves.
    const std::vector<CardEnd> ends = replayStockCardsTogether(s, warehouse, goods, date);

    // The stock rows there are take the movement and the card's end; a
    // first movement makes its row with both.
    Params moved, made;
    int movedRows = 0, madeRows = 0;
    for (size_t j = 0; j < turn.size(); ++j) {
        const Move& m = moves[size_t(turn[j])];
        const QList<qint64> ids = stockRows.value(asciiLower(m.goods));
        for (qint64 id : ids) {
            moved.insert(moved.end(), { id, m.dSl, m.dZsl, m.dXssl, ends[j].average, ends[j].value });
            ++movedRows;
        }
        if (ids.isEmpty()) {
            made.insert(made.end(), { m.dSl, ends[j].average, m.dXssl, m.goods, warehouse, m.dZsl, ends[j].value });
            ++madeRows;
        }
    }
    if (movedRows > 0)
        db.exec(QStringLiteral("update qmv_kcsp set kc_sl=numeric8(kc_sl+cast(v.column2 as real)),"
                               "kc_zsl=numeric8(kc_zsl+cast(v.column3 as real)),"
                               "kc_xssl=numeric8(kc_xssl+cast(v.column4 as real)),kc_cbj=cast(v.column5 as real),"
                               "kc_zcb=cast(v.column6 as real) from (values %1) as v "
                               "where qmv_kcsp.id=cast(v.column1 as bigint)")
                    .arg(marks(movedRows, QStringLiteral("(?,?,?,?,?,?)"))),
            moved);
    if (madeRows > 0)
        db.exec(QStringLiteral("insert into qmv_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl,kc_zcb) values %1")
                    .arg(marks(madeRows, QStringLiteral("(?,?,?,?,?,?,?)"))),
            made);

    // The goods: stock and count; a purchase sets the last purchase.
    Params counted;
    Params averaged { PostingSettings::from(s).amountDecimals };
    int goodsCount = 0;
    if (k.setsLastPurchase)
        counted.push_back(party);
    for (size_t j = 0; j < turn.size(); ++j) {
        const Move& m = moves[size_t(turn[j])];
        for (qint64 id : goodsRows.value(asciiLower(m.goods))) {
            counted.insert(counted.end(), { id, m.dSl, double(k.counter) });
            if (k.setsLastPurchase)
                counted.push_back(m.price);
            averaged.insert(averaged.end(), { id, generalNumber(m.price) });
            ++goodsCount;
        }
    }
    if (goodsCount == 0)
        return;
    const QString lastPurchase = k.setsLastPurchase ? QStringLiteral(",g_scjj=cast(v.column4 as real),ghs_sn=?")
                                                    : QString();
    db.exec(QStringLiteral("update qmv_goods set g_kc=numeric8(g_kc+cast(v.column2 as real)),"
                           "%1=%1+cast(v.column3 as real)%2 from (values %3) as v "
                           "where qmv_goods.id=cast(v.column1 as bigint)")
                .arg(k.counterCol(), lastPurchase,
                    marks(goodsCount, k.setsLastPurchase ? QStringLiteral("(?,?,?,?)") : QStringLiteral("(?,?,?)"))),
        counted);
    if (k.sales)
        return;
    // The goods-wide average of the stock rows as they now stand
    // (updateGoodsAverage): weighted by book quantity; the row's price where
    // no warehouse holds a book quantity (-1). The weighted average is never
    // negative, so a negative average can only be that price again.
    db.exec(
        QStringLiteral("update qmv_goods set g_pjjj=coalesce(numeric8(nullif((select "
                       "iif(round(sum(k.kc_zsl),8)<>0,abs(roundcomputed(sum(k.kc_cbj*k.kc_zsl)/sum(k.kc_zsl),?)),-1) "
                       "from qmv_kcsp k where k.g_sn=qmv_goods.g_sn),-1)),cast(v.column2 as real)) "
                       "from (values %1) as v where qmv_goods.id=cast(v.column1 as bigint)")
            .arg(marks(goodsCount, QStringLiteral("(?,?)"))),
        averaged);
}

} // namespace

int postStock(Session& s, const TradeKind& k, const QString& djh, const QString& warehouse, const QString& date,
    const QString& party)
{
    const Rows rows = stockRows(s.db(), k, djh);
    std::vector<Move> moves;
    moves.reserve(size_t(rows.size()));
    // Turns: a goods' n-th row goes in the n-th turn, so that the rows of one
    // goods follow each other as they do one by one; rows of different goods
    // touch different rows of every table.
    std::vector<std::vector<int>> turns;
    QHash<QString, int> seen;
    for (int i = 0; i < rows.size(); ++i) {
        Move m;
        m.goods = rows.text(i, "g_sn");
        const double sl = rows.number(i, "gl_sl");
        m.price = rows.number(i, "gl_dj");
        m.dSl = k.stockSign() * rows.number(i, "moved");
        m.dZsl = k.stockSign() * sl;
        m.dXssl = k.sales ? sl : 0.0;
        m.serials = rows.text(i, "g_xlh");
        const int t = seen[asciiLower(m.goods)]++;
        if (t >= int(turns.size()))
            turns.emplace_back();
        turns[size_t(t)].push_back(i);
        moves.push_back(m);
    }
    for (const std::vector<int>& turn : turns) {
        for (size_t from = 0; from < turn.size(); from += kTurnGoods) {
            const std::vector<int> part(turn.begin() + qsizetype(from),
                turn.begin() + qsizetype(std::min(turn.size(), from + size_t(kTurnGoods))));
            postTurn(s, k, moves, part, warehouse, date, party);
        }
    }
    // Serial numbers touch their own table only: row by row, as before.
    for (const Move& m : moves) {
        switch (k.serials) {
        case SerialMove::AddNew:
            addXlhIn(s, m.goods, warehouse, m.serials, date);
            break;
        case SerialMove::Out:
        case SerialMove::In:
            setXlhSl(s, m.goods, warehouse, m.serials, k.serials == SerialMove::In, date);
            break;
        }
    }
    return rows.size();
}

} // namespace kav::trade
