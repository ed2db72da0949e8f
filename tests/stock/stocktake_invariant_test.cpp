// Stocktakes counted, sales posted back-dated around them, stocktakes
// approved and taken back, in seeded random orders: after every step the
// stock of the warehouse equals what its stock card adds up to.
#include "kcdb_fixture.h"

#include "core/db/db.h"
#include "posting/ledger/stock_ledger.h"
#include "stock/kcpd_doc.h"

#include <QDate>

#include <random>

namespace kavtest {
namespace {

class StocktakeInvariantTest : public StockDocTest {
protected:
    kav::DocumentService service { s(), kav::stocktakeKind() };
    const QDate start { 2024, 1, 1 };

    static QString dayText(const QDate& d, int hour)
    {
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" %1:00").arg(hour, 2, 10, QLatin1Char('0'));
    }

    void addGoods(const QString& goods)
    {
        kav::Transaction tx(db());
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                  "dw_name,g_sptm,gc_sn,g_gdcbj) values (?,?,?,0,5,0,20,0,0,0,0,0,'个','','',0)",
            { goods, goods, goods });
        db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,0,0,0,0,0)",
            { goods, W1 });
        tx.commit();
    }

    // A posted movement of `qty` (a receipt in, a sale out) on `date`: its
    // ledger row, the stock and the goods' total moved, the card replayed.
    void move(const QString& goods, const QString& flag, double qty, const QString& date, const QString& djh)
    {
        const double in = flag == QLatin1String("xs") ? 0.0 - qty : qty;
        kav::Transaction tx(db());
        db().exec(
            "insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
            "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,u_name,a_name) values (?,?,?,?,?,?,?,5,?,?,?,0,0,0,0,0,'','admin')",
            { flag, djh, date, goods, goods, W1, qty, qty * 5, qty * 5, flag == QLatin1String("xs") ? qty * 5 : 0.0 });
        const qint64 id = db().insertId();
        db().exec("update qmv_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?", { in, in, goods, W1 });
        db().exec("update qmv_goods set g_kc=g_kc+? where g_sn=?", { in, goods });
        kav::recalcGoodsList(s(), id);
        tx.commit();
    }

    // A pending stocktake of `goods` on `date` counting `counted`, its line
    // made now with the stock of now as its book.
    QString count(const QString& goods, double counted, const QString& date, const QString& djh)
    {
        const double book = stock(goods, W1);
        kav::Transaction tx(db());
        db().exec("insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,pd_dj,pd_zje,id2,kc_sl,kc_zsl,g_xlh,g_xlh2,a_name) "
                  "values (?,?,?,5,?,0,?,?,'','','admin')",
            { djh, goods, counted, (counted - book) * 5, book, book });
        db().exec("insert into qmv_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,ck_sn,u_sn,"
                  "a_name) values (?,?,?,0,?,'','','',?,?,'admin')",
            { djh, counted, book, date, W1, Handler });
        tx.commit();
        return djh;
    }

    // The stock and the goods' total against the card: its rows added up,
    // and the quantity its last row carries after the replays.
    void expectOneFigure(const QString& goods, const std::string& where)
    {
        const double added = number("select coalesce(sum(case when gl_flag='xs' then 0-gl_sl else gl_sl end),0) "
                                    "from qmv_goodslist where g_sn=? and ck_sn=?",
            { goods, W1 });
        const double carded = number("select gl_kc from qmv_goodslist where g_sn=? and ck_sn=? "
                                     "order by gl_kdrq desc,id desc limit 1",
            { goods, W1 });
        const double onHand = stock(goods, W1);
        ASSERT_EQ(onHand, added) << where;
        ASSERT_EQ(carded, added) << where;
        ASSERT_EQ(number("select g_kc from qmv_goods where g_sn=?", { goods }), added) << where;
    }
};

TEST_F(StocktakeInvariantTest, StockEqualsItsCardAfterEveryCountSaleApprovalAndUnapproval)
{
    std::mt19937 rng(20261218);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int sequences = 2000;
    for (int seq = 0; seq < sequences; ++seq) {
        const QString goods = QStringLiteral("T%1").arg(seq, 5, 10, QLatin1Char('0'));
        addGoods(goods);
        // Each sequence on days of its own: day 0 its first receipt.
        int day = 1;
        move(goods, QStringLiteral("cj"), pick(40) + 10, dayText(start, 8), QStringLiteral("CJ") + goods);
        QString pending, approved; // the stocktake pending, the one approved last
        int pendingDay = 0, approvedDay = 0, made = 0;
        std::string trail = goods.toStdString();
        const int steps = 4 + pick(6);
        for (int step = 0; step < steps; ++step) {
            kav::ScriptedPrompt p;
            p.defaultAnswer = kav::Prompt::Answer::Yes;
            switch (pick(4)) {
            case 0: // a count on a later day
                if (!pending.isEmpty())
                    break;
                day += 1 + pick(3);
                pendingDay = day;
                pending = count(goods, std::max(0, int(stock(goods, W1)) + pick(11) - 5),
                    dayText(start.addDays(day), 10), QStringLiteral("PD%1%2").arg(goods).arg(++made));
                trail += " count";
                break;
            case 1: { // a sale, mostly back-dated before the count, else on a day after it
                const bool later = pick(4) == 0;
                const int on = later ? day + 1 : std::max(1, (pending.isEmpty() ? day : pendingDay) - pick(2));
                move(goods, QStringLiteral("xs"), 1 + pick(5), dayText(start.addDays(on), later ? 9 : 7),
                    QStringLiteral("XS%1%2").arg(goods).arg(++made));
                trail += later ? " later-sale" : " back-dated-sale";
                break;
            }
            case 2: // approval: refused after a later sale of the goods
                if (pending.isEmpty())
                    break;
                if (service.approve(p, pending) == kav::ApproveResult::Posted) {
                    approved = pending;
                    approvedDay = pendingDay;
                    pending.clear();
                    trail += " approved";
                } else {
                    trail += " approval-refused";
                }
                break;
            case 3: // un-approval: refused after any later movement of the goods
                if (approved.isEmpty() || !pending.isEmpty())
                    break;
                if (service.unapprove(p, approved) == kav::UnapproveResult::Done) {
                    pending = approved;
                    pendingDay = approvedDay;
                    approved.clear();
                    trail += " taken-back";
                } else {
                    trail += " unapproval-refused";
                }
                break;
            }
            expectOneFigure(goods, trail);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
} // namespace kavtest
