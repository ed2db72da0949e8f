/*
 * Builds the SQL for the commission of salespersons. summary() fills the scratch table qmv_qmvhz
 * with one operator's rows, sums some of them up again, removes the helper rows and returns the
 * read; detail() writes nothing and returns one union over the rows behind the amounts. Both put
 * their conditions together with the small helpers at the top, which append SQL text and the
 * matching parameters to the same SqlQuery. Placeholders are positional, so parts must be added in
 * the order in which their question marks stand in the text.
 */
#include "reports/commission.h"

#include "core/session.h"

namespace kav {

namespace {

// Every insert must select these 13 columns in this order. hz_ckzje takes the commission in each
// kind. In the '101' working rows hz_kc is what was due, hz_kczje what was paid and hz_glkczje the
// rate in percent.
const char* const kScratch = "insert into qmv_qmvhz (g_sn,hz_txt1,hz_txt2,hz_flag,hz_kc,hz_kczje,hz_rksl,hz_rkzje,"
                             "hz_cksl,hz_ckzje,hz_glkc,hz_glkczje,a_name) ";

// " and <alias>.ck_sn in (the operator's warehouses)" under binding.
void bindWarehouse(SqlQuery& q, const Session& s, const QString& column)
{
    if (!reportsBindWarehouses(s))
        return;
    q.sql += QStringLiteral(" and %1 in (select ck_sn from qmv_ckxx where ck_asn like ?)").arg(column);
    q.params.push_back(QStringLiteral("%") + s.login.a_sn + QStringLiteral("%"));
}

void period(SqlQuery& q, const CommissionFilter& f, const QString& column)
{
    q.sql += QStringLiteral(" and %1>=? and %1<=?").arg(column);
    q.params.push_back(f.period.fromText());
    q.params.push_back(f.period.toText());
}

void salesperson(SqlQuery& q, const CommissionFilter& f, const QString& column)
{
    // "-1" is every salesperson; an empty code (no one listed) counts no one.
    if (f.salesperson == QLatin1String("-1"))
        return;
    q.sql += QStringLiteral(" and %1=?").arg(column);
    q.params.push_back(f.salesperson);
}

void gifts(SqlQuery& q, const CommissionFilter& f, const QString& column)
{
    if (f.giftsExcluded)
        q.sql += QStringLiteral(" and %1 not like '%(赠品)'").arg(column);
}

// Ledger sales and returns of the period with their salesperson, matched by
// name, and goods: " from qmv_goodslist x join qmv_user u ... join qmv_goods g".
void ledgerRows(SqlQuery& q, const Session& s, const CommissionFilter& f)
{
    // Both joins are inner ones: a ledger row whose u_name or g_sn finds no partner is not
    // counted, and two users of the same name would count it twice. The where clause is already
    // open, so callers go on with " and" and add their group by last.
    q.sql += QStringLiteral(" from qmv_goodslist x join qmv_user u on u.u_name=x.u_name join qmv_goods g on "
                            "g.g_sn=x.g_sn where lower(x.gl_flag) in ('xs','xt')");
    period(q, f, QStringLiteral("x.gl_kdrq"));
    bindWarehouse(q, s, QStringLiteral("x.ck_sn"));
    salesperson(q, f, QStringLiteral("u.u_sn"));
}

// The profit method counts a row when the salesperson has no minimum, or
// when its unit price less cost lies above the minimum.
const char* const kProfitRows = " and ifnull(g.g_tclb,0)=0 and u.u_tcfs=1 and u.u_tc>0 and (u.u_zdlr=0 or "
                                "(u.u_zdlr<>0 and x.gl_dj-x.gl_cbj>u.u_zdlr))";
// With gl_dj 100, gl_dzl 0.9, gl_cbj 60, u_zdlr 10 and gl_sl 3 this is (90 - 60 - 10) * 3 = 60,
// the base of the commission.
const char* const kProfitAbove = "(x.gl_dj*x.gl_dzl-x.gl_cbj-u.u_zdlr)*x.gl_sl";

} // namespace

void Commission::exec(const SqlQuery& q)
{
    s_.db().exec(q.sql, q.params);
}

// Each wanted kind inserts its own rows, then all are rounded and the helper rows removed. The
// result lives in the table, so the returned query has to be run before the next summary() of the
// same operator, which starts by deleting it.
SqlQuery Commission::summary(const CommissionFilter& f)
{
    const QString op = s_.login.a_name;
    Db& db = s_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_qmvhz where a_name=?"), { op });

    // Done in two stages: up to five '101' rows for each salesperson (three sources, then two
    // corrections), which are summed into '1001' and '1002'. With 1000 due, 800 paid, 200 sold of
    // goods with their own method and a rate of 5, '1001' pays 5% of 600 = 30 and '1002' shows
    // -200 and -10.
    if (wants(f, CommissionKind::SalesAmount)) {
        // a, b: what was due and paid on approved bills and returns; c: later
        // registrations and receipts.
        const char* const head = "select k.u_sn,u.u_name,'业务员按销售额提成','101',sum(k.k_yfje),"
                                 "sum(k.k_sfje),0,0,0,sum(k.k_sfje)*u.u_tc*0.01,0,u.u_tc,? from qmv_ysyfk k join "
                                 "qmv_user u on u.u_sn=k.u_sn where k.k_type='kh' and u.u_tcfs=0 and u.u_tc>0";
        const char* const docs[] = { "select gl_djh from qmv_lsxsd where ls_status=1",
            "select gl_djh from qmv_xsthd where th_status=1", nullptr };
        for (const char* doc : docs) {
            SqlQuery q { QString::fromUtf8(kScratch) + QString::fromUtf8(head), { op } };
            period(q, f, QStringLiteral("k.k_rq"));
            if (doc) {
                // The warehouse condition goes inside the subselect, where ck_sn is the bill's own
                // column. Its parameter thereby falls between those of the period and the
                // salesperson, as its question mark does.
                q.sql += QStringLiteral(" and k.gl_djh in (") + QString::fromUtf8(doc);
                bindWarehouse(q, s_, QStringLiteral("ck_sn"));
                q.sql += QLatin1Char(')');
            } else {
                q.sql += QStringLiteral(" and k.k_djlx in ('YS','SK')");
            }
            salesperson(q, f, QStringLiteral("k.u_sn"));
            // The salesperson's own columns go with his code (one row each).
            q.sql += QStringLiteral(" group by k.u_sn,u.u_name,u.u_tc");
            exec(q);
        }
        // d, e: the goods with their own method come out of the amount (bill
        // lines, except those marked '赠品'), and back in for their returns.
        // The sales bill marks its gift lines "(赠品)", which is not that
        // mark: they come out like any other line, whatever the gift option
        // says, as they do in the detail list.
        struct Lines {
            const char* lines;
            const char* header;
            const char* amount;
            const char* status;
            const char* date;
            QString gift;
        };
        for (const Lines& l : { Lines { "qmv_lsxssp", "qmv_lsxsd", "-sum(l.ls_zje)", "ls_status", "ls_xsrq",
                                    QStringLiteral(" and ifnull(l.t_zp,'')<>'赠品'") },
                 Lines { "qmv_xsthsp", "qmv_xsthd", "sum(l.th_zje)", "th_status", "th_xsrq", QString() } }) {
            // %1 stands for due, paid and the base of the commission. As due and paid change by
            // the same amount, the correction changes '1001' but leaves their difference, and so
            // '1002', as it was.
            SqlQuery q { QString::fromUtf8(kScratch)
                    + QStringLiteral(
                        "select h.u_sn,u.u_name,'业务员按销售额提成','101',%1,%1,0,0,0,%1*u.u_tc*0.01,0,"
                        "u.u_tc,? from %2 l join %3 h on h.gl_djh=l.gl_djh join qmv_goods g on "
                        "g.g_sn=l.g_sn join qmv_user u on u.u_sn=h.u_sn where h.%4=1 and ifnull(g.g_tclb,0)<>0 "
                        "and u.u_tcfs=0 and u.u_tc>0%5")
                          .arg(QString::fromUtf8(l.amount), QString::fromUtf8(l.lines), QString::fromUtf8(l.header),
                              QString::fromUtf8(l.status), l.gift),
                { op } };
            period(q, f, QStringLiteral("h.") + QString::fromUtf8(l.date));
            bindWarehouse(q, s_, QStringLiteral("h.ck_sn"));
            salesperson(q, f, QStringLiteral("h.u_sn"));
            q.sql += QStringLiteral(" group by h.u_sn,u.u_name,u.u_tc");
            exec(q);
        }
        // f: the commission on what was paid; g: the rate on what was billed
        // and not paid, as a negative commission.
        exec({ QString::fromUtf8(kScratch)
                + QStringLiteral("select g_sn,max(hz_txt1),'业务员按销售额提成','1001',sum(hz_kc),sum(hz_kczje),0,0,0,"
                                 "sum(hz_ckzje),0,max(hz_glkczje),? from qmv_qmvhz where a_name=? and hz_flag='101' "
                                 "group by g_sn"),
            { op, op } });
        // Of the two parameters the first fills a_name of the new row, the second selects the
        // '101' rows. All '101' rows of a salesperson carry the same u_tc, so max() just picks the
        // rate.
        exec({ QString::fromUtf8(kScratch)
                + QStringLiteral("select g_sn,max(hz_txt1),'业务员按销售额提成欠款','1002',0,"
                                 "-sum(hz_kc-hz_kczje),0,0,0,-sum(hz_kc-hz_kczje)*max(hz_glkczje)*0.01,0,"
                                 "max(hz_glkczje),? from qmv_qmvhz where a_name=? and hz_flag='101' group by g_sn"),
            { op, op } });
    }

    if (wants(f, CommissionKind::Profit)) {
        // Grouped by u_sn alone, so name, minimum and rate go through max(), which changes nothing
        // as they belong to the salesperson. hz_rksl takes the sum of gl_lr, hz_rkzje the part
        // above the minimum that the rate applies to.
        SqlQuery q { QString::fromUtf8(kScratch)
                + QStringLiteral("select u.u_sn,max(u.u_name),'业务员按利润提成','2001',0,0,sum(x.gl_lr),sum(%1),0,"
                                 "sum(%1)*max(u.u_tc)*0.01,max(u.u_zdlr),max(u.u_tc),?")
                      .arg(QString::fromUtf8(kProfitAbove)),
            { op } };
        ledgerRows(q, s_, f);
        q.sql += QString::fromUtf8(kProfitRows);
        gifts(q, f, QStringLiteral("x.g_name"));
        q.sql += QStringLiteral(" group by u.u_sn");
        exec(q);
    }

    struct GoodsKind {
        CommissionKind kind;
        int method;
        const char* flag;
        const char* text;
        const char* columns; // hz_kc,hz_kczje,hz_rksl,hz_rkzje,hz_cksl,hz_ckzje
        bool giftRule;
    };
    // g_tc is an amount per piece for the first kind and a percentage for the other two: 12 pieces
    // at 1.5 earn 18, sales of 2000 at 3 earn 60. The sales amount kind counts gift lines whatever
    // the gift option says.
    for (const GoodsKind& k : {
             GoodsKind { CommissionKind::GoodsPieces, 1, "3001", "商品按件提成",
                 "0,0,0,0,sum(x.gl_sl),sum(x.gl_sl*g.g_tc)", true },
             GoodsKind { CommissionKind::GoodsAmount, 2, "4001", "商品按金额提成",
                 "sum(x.gl_zje),sum(x.gl_zje),0,0,0,sum(x.gl_zje*g.g_tc)*0.01", false },
             GoodsKind { CommissionKind::GoodsProfit, 3, "5001", "商品按利润提成",
                 "0,0,sum(x.gl_lr),sum(x.gl_lr),0,sum(x.gl_lr*g.g_tc)*0.01", true },
         }) {
        if (!wants(f, k.kind))
            continue;
        SqlQuery q { QString::fromUtf8(kScratch)
                + QStringLiteral("select u.u_sn,max(u.u_name),'%1','%2',%3,0,0,?")
                      .arg(QString::fromUtf8(k.text), QString::fromUtf8(k.flag), QString::fromUtf8(k.columns)),
            { op } };
        ledgerRows(q, s_, f);
        // A null g_tclb counts as 0 here as in the conditions above. 0 leaves the item to the
        // salesperson's own method, so no row is paid by both the profit method and a goods
        // method.
        q.sql += QStringLiteral(" and ifnull(g.g_tclb,0)=%1").arg(k.method);
        if (k.giftRule)
            gifts(q, f, QStringLiteral("x.g_name"));
        q.sql += QStringLiteral(" group by u.u_sn");
        exec(q);
    }

    // The sums are stored as the amounts they are (eight decimals), so that a
    // debt paid in full leaves a commission of exactly 0 and its row goes.
    db.exec(QStringLiteral("update qmv_qmvhz set hz_kc=numeric8(hz_kc),hz_kczje=numeric8(hz_kczje),"
                           "hz_rksl=numeric8(hz_rksl),hz_rkzje=numeric8(hz_rkzje),hz_cksl=numeric8(hz_cksl),"
                           "hz_ckzje=numeric8(hz_ckzje),hz_glkc=numeric8(hz_glkc),hz_glkczje=numeric8(hz_glkczje) "
                           "where a_name=?"),
        { op });
    // The '101' rows have done their work once '1001' and '1002' are summed; left in, they would
    // be listed as further commission. The comparison with 0 needs the rounding done just before.
    db.exec(QStringLiteral("delete from qmv_qmvhz where a_name=? and (hz_flag in ('101','201') or "
                           "(hz_flag='1002' and hz_ckzje=0))"),
        { op });
    tx.commit();
    return { QStringLiteral("select * from qmv_qmvhz where a_name=? order by g_sn,hz_flag"), { op } };
}

// Each segment delivers the same 22 columns in the same order, because a union matches them by
// position.
SqlQuery Commission::detail(const CommissionFilter& f) const
{
    SqlQuery q;
    // Appends the select first and then lets conditions() add its text and parameters, which keeps
    // question marks and values in step across the segments. It takes union all because equal rows
    // are separate earnings; a plain union would drop one.
    auto segment = [&](const QString& select, auto&& conditions) {
        if (!q.sql.isEmpty())
            q.sql += QStringLiteral(" union all ");
        q.sql += select;
        conditions();
    };
    // 22 markers, filled by chained arg() calls that each take the lowest numbers still open:
    // nine, then ten, then three values.
    const QString out = QStringLiteral(
        "select %1 as u_sn,%2 as u_name,'%3' as tcfs,'%4' as dsort,%5 as g_sn,%6 as g_name,%7 as dw_name,"
        "%8 as gg_name,%9 as color_name,%10 as gl_djh,%11 as gl_kdrq,%12 as ghs_sn,%13 as ghs_name,%14 as gl_sl,"
        "%15 as gl_taxdj,%16 as gl_zje,%17 as gl_lr,%18 as gl_cbj,%19 as gl_zcb,%20 as u_tc,%21 as u_zdlr,"
        "%22 as tcje");
    // zje only sets the amount shown; the commission is taken from k_sfje in every case.
    auto account = [&](const QString& tcfs, const QString& zje, const QString& from) {
        return out.arg("u.u_sn", "u.u_name", tcfs, "1001", "''", "''", "''", "''", "''")
                   .arg("k.gl_djh", "k.k_rq", "k.k_ghskh", "b.kh_name", "0", "0", zje, "0", "0", "0")
                   .arg("u.u_tc", "0", "k.k_sfje*u.u_tc*0.01")
            + from;
    };
    const QString salesAmount = QStringLiteral(" and u.u_tcfs=0 and u.u_tc>0");
    // The first 15 of the 22 columns, ending in a comma: each user adds the last seven, from
    // gl_zje to tcje.
    const QString ledger = QStringLiteral("u.u_sn,u.u_name,'%1','%2',x.g_sn,x.g_name,x.dw_name,x.gg_name,"
                                          "x.color_name,x.gl_djh,x.gl_kdrq,x.ghs_sn,x.ghs_name,x.gl_sl,x.gl_taxdj,");

    if (wants(f, CommissionKind::SalesAmount)) {
        for (const char* doc : { "qmv_lsxsd", "qmv_xsthd" })
            segment(account(QStringLiteral("业务员按销售额提成"), QStringLiteral("k.k_sfje"),
                        QStringLiteral(" from qmv_ysyfk k join %1 h on h.gl_djh=k.gl_djh and h.kh_sn=k.k_ghskh "
                                       "join qmv_khxx b on b.kh_sn=k.k_ghskh join qmv_user u on u.u_sn=k.u_sn "
                                       "where k.k_type='kh' and k.k_sfje<>0")
                                .arg(QString::fromUtf8(doc))
                            + salesAmount),
                [&] {
                    period(q, f, QStringLiteral("k.k_rq"));
                    bindWarehouse(q, s_, QStringLiteral("h.ck_sn"));
                    salesperson(q, f, QStringLiteral("k.u_sn"));
                });
        segment(account(QStringLiteral("业务员按销售额提成"), QStringLiteral("k.k_sfje-k.k_yfje"),
                    QStringLiteral(" from qmv_ysyfk k join qmv_khxx b on b.kh_sn=k.k_ghskh join qmv_user u on "
                                   "u.u_sn=k.u_sn where k.k_type='kh' and k.k_djlx='SK'")
                        + salesAmount),
            [&] {
                period(q, f, QStringLiteral("k.k_rq"));
                salesperson(q, f, QStringLiteral("k.u_sn"));
            });
        segment(QStringLiteral("select ") + ledger.arg(QStringLiteral("业务员按销售额提成-扣除商品提成"), "1001")
                + QStringLiteral("-x.gl_zje,0,x.gl_cbj,x.gl_zcb,u.u_tc,0,-x.gl_zje*u.u_tc*0.01"),
            [&] {
                ledgerRows(q, s_, f);
                q.sql += QStringLiteral(" and x.gl_zje<>0 and ifnull(g.g_tclb,0)<>0") + salesAmount;
            });
        segment(out.arg("u.u_sn", "max(u.u_name)", QStringLiteral("业务员按销售额提成欠款"), "1002", "''", "''", "''",
                       "''", "''")
                    .arg("''", "?", "''", "''", "0", "0", "-sum(k.k_yfje-k.k_sfje)", "0", "0", "0")
                    .arg("max(u.u_tc)", "0", "-sum(k.k_yfje-k.k_sfje)*max(u.u_tc)*0.01")
                + QStringLiteral(" from qmv_ysyfk k join qmv_user u on u.u_sn=k.u_sn where k.k_type='kh'")
                + salesAmount,
            [&] {
                // This question mark stands in the select list, as the gl_kdrq column, so its
                // value must go in before those of the period.
                q.params.push_back(f.period.fromText()); // the date shown on the line
                period(q, f, QStringLiteral("k.k_rq"));
                salesperson(q, f, QStringLiteral("k.u_sn"));
                q.sql += QStringLiteral(" group by u.u_sn");
            });
    }
    // Uses the same conditions and formula as summary(), row by row, so the lines add up to the
    // '2001' row apart from rounding.
    if (wants(f, CommissionKind::Profit))
        segment(QStringLiteral("select ") + ledger.arg(QStringLiteral("业务员按利润提成"), "2001")
                + QStringLiteral("x.gl_zje,%1,x.gl_cbj,x.gl_zcb,u.u_tc,u.u_zdlr,%1*u.u_tc*0.01")
                      .arg(QString::fromUtf8(kProfitAbove)),
            [&] {
                ledgerRows(q, s_, f);
                q.sql += QString::fromUtf8(kProfitRows);
                gifts(q, f, QStringLiteral("x.g_name"));
            });
    struct GoodsKind {
        CommissionKind kind;
        int method;
        const char* flag;
        const char* text;
        const char* values; // gl_zje .. tcje
        bool giftRule;
    };
    for (const GoodsKind& k : {
             GoodsKind { CommissionKind::GoodsPieces, 1, "3001", "商品按件提成",
                 "x.gl_zje,0,x.gl_cbj,x.gl_zcb,g.g_tc,0,x.gl_sl*g.g_tc", true },
             GoodsKind { CommissionKind::GoodsAmount, 2, "4001", "商品按金额提成",
                 "x.gl_zje,0,x.gl_cbj,x.gl_zcb,g.g_tc,0,x.gl_zje*g.g_tc*0.01", false },
             GoodsKind { CommissionKind::GoodsProfit, 3, "5001", "商品按利润提成",
                 "x.gl_zje,x.gl_lr,x.gl_cbj,x.gl_zcb,g.g_tc,0,x.gl_lr*g.g_tc*0.01", true },
         }) {
        if (!wants(f, k.kind))
            continue;
        segment(QStringLiteral("select ") + ledger.arg(QString::fromUtf8(k.text), QString::fromUtf8(k.flag))
                + QString::fromUtf8(k.values),
            [&] {
                ledgerRows(q, s_, f);
                q.sql += QStringLiteral(" and ifnull(g.g_tclb,0)=%1").arg(k.method);
                if (k.giftRule)
                    gifts(q, f, QStringLiteral("x.g_name"));
            });
    }
    // The text is empty here only if f.kind lies outside the enum; the caller then gets an empty
    // query.
    if (q.sql.isEmpty())
        return q;
    // The wrapping select lets the order apply to the whole union. dsort is compared as text,
    // which puts '1001' before '1002'.
    q.sql = QStringLiteral("select * from (") + q.sql + QStringLiteral(") DERIVEDTBL order by u_sn,dsort,gl_kdrq desc");
    return q;
}

} // namespace kav
