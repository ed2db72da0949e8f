#include "stock/stock_query.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "posting/kinds/posting_settings.h"
#include "stock/stock_scope.h"

namespace kav {

namespace {

// The quantity comparisons the find dialog offers; anything else is ignored.
bool isComparison(const QString& op)
{
    static const QStringList ops { QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
        QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<") };
    return ops.contains(op);
}

} // namespace

StockQuery::StockQuery(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

ComboList StockQuery::warehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::Always);
}

ComboList StockQuery::asOfWarehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::Never);
}

ComboList StockQuery::serialWarehouses() const
{
    return stockWarehouseList(session_, AllWarehousesItem::UnlessBound);
}

SqlQuery StockQuery::currentStock(const CurrentStockFilter& f) const
{
    const SystemSettings& st = session_.settings;
    const int qtyDec = st.qtyDecimals;
    const int amountDec = st.amountDecimals;
    const int valueDec = st.totalDecimals();
    SqlQuery q;

    // Conditions on the goods and their summed stock, shared by both forms.
    Params fp;
    QString filters;
    if (!f.classCode.isEmpty()) {
        filters += QStringLiteral(" and a.gc_sn like ? ");
        fp.push_back(f.classCode + QStringLiteral("%"));
    }
    filters += likeAny(
        { QStringLiteral("a.g_sn"), QStringLiteral("a.g_jm"), QStringLiteral("a.g_name"), QStringLiteral("a.g_sccs"),
            QStringLiteral("a.gg_name"), QStringLiteral("a.g_sptm"), QStringLiteral("a.color_name") },
        f.key, fp);
    if (f.hideZero)
        filters += QStringLiteral(" and b.kcsl<>0 ");
    if (!f.showDisabled)
        filters += QStringLiteral(" and a.g_jy=0 ");
    if (f.find) {
        if (f.find->supplierTyped) {
            filters += QStringLiteral(" and a.ghs_sn=? ");
            fp.push_back(f.find->supplier);
        }
        if (isComparison(f.find->op)) {
            filters += QStringLiteral(" and b.kcsl %1 ? ").arg(f.find->op);
            fp.push_back(f.find->quantity);
        }
    }

    if (!isAllWarehouses(f.warehouse)) {
        q.sql = QStringLiteral(
            "select a.*,c.gc_name,b.kcsl,b.kczsl,b.xssl,b.cbjj,roundto(kcsl/g_zhxs,?) as fzkc,"
            "roundto(b.kc_zcb,?) as kczje,a.g_sj*b.kcsl as xszje "
            "from qmv_goods a,qmv_goodsclass c,(select g_sn,kc_sl as kcsl,kc_zsl as kczsl,kc_xssl as xssl,"
            "roundto(kc_cbj,?) as cbjj,kc_zcb from qmv_kcsp where ck_sn=?) b "
            "where a.g_sn=b.g_sn and a.g_sn<>'00000000' and a.gc_sn=c.gc_sn ");
        q.params = { qtyDec, valueDec, amountDec, f.warehouse };
        q.sql += filters + QStringLiteral(" order by a.g_sn");
        q.params.insert(q.params.end(), fp.begin(), fp.end());
        return q;
    }
    // All warehouses: the average is the summed value over the summed book
    // quantity, made positive; stock rows of removed warehouses do not count.
    // The summed quantities are rounded to 8 decimals: stock quantities are
    // doubles, and warehouses holding 0.1, 0.2 and -0.3 add up to a remainder
    // of about 0.00000000000000006 instead of 0. Summed raw, such goods would
    // show an average cost of 0 (or one of many digits) instead of the goods'
    // own average, and would stay listed when zero stock is hidden.
    Params scopeParams;
    const QString scope = boundWarehouseCondition(session_, QStringLiteral("x.ck_sn"), scopeParams);
    q.sql = QStringLiteral(
        "select *,roundto(zje,?) as kczje,roundto(kcsl/g_zhxs,?) as fzkc "
        "from (select a.*,c.gc_name,b.kcsl,b.kczsl,b.xssl,"
        "iif(b.kczsl<>0,abs(roundto(b.zje/b.kczsl,?)),a.g_pjjj) as cbjj,a.g_sj*b.kcsl as xszje,b.zje "
        "from qmv_goods a,qmv_goodsclass c,(select g_sn,round(sum(kc_sl),8) as kcsl,round(sum(kc_zsl),8) as kczsl,"
        "sum(kc_xssl) as xssl,sum(kc_sl*kc_cbj) as zcbj,sum(kc_zcb) as zje from qmv_kcsp x,qmv_ckxx y "
        "where x.ck_sn=y.ck_sn and g_sn<>'00000000' ");
    q.params = { valueDec, qtyDec, amountDec };
    q.sql += scope;
    q.params.insert(q.params.end(), scopeParams.begin(), scopeParams.end());
    q.sql += QStringLiteral("group by g_sn) b where a.g_sn=b.g_sn and a.g_sn<>'00000000' and a.gc_sn=c.gc_sn ");
    q.sql += filters + QStringLiteral(") DERIVEDTBL order by g_sn");
    q.params.insert(q.params.end(), fp.begin(), fp.end());
    return q;
}

SqlQuery StockQuery::stockAsOf(
    const QString& warehouse, const QString& date, const QString& classCode, const QString& key)
{
    Db& db = session_.db();
    const QString op = session_.login.a_name;
    const QString cutOff = date + QStringLiteral(" 23:59:00");
    {
        Transaction tx(db);
        db.exec(QStringLiteral("delete from qmv_qmvhz where a_name=?"), { op });
        // The last ledger row of each goods item: latest date text, then highest id.
        db.exec(QStringLiteral("insert into qmv_qmvhz (id2,a_name) select max(x.id),? from qmv_goodslist x,"
                               "(select max(gl_kdrq) as kdrq,g_sn,ck_sn from qmv_goodslist where ck_sn=? and "
                               "gl_kdrq<=? group by g_sn,ck_sn) y where x.g_sn=y.g_sn and x.ck_sn=y.ck_sn and "
                               "x.gl_kdrq=y.kdrq group by x.g_sn,x.ck_sn"),
            { op, warehouse, cutOff });
        tx.commit();
    }
    SqlQuery q;
    q.sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.g_pjjj,b.kc_sl,b.kc_zsl,b.ck_sn,d.ck_name,a.gg_name,a.color_name,"
        "d.gl_kc,d.gl_pjjj,gl_kczje,c.gc_name from qmv_goods a,qmv_kcsp b,qmv_goodsclass c,"
        "(select g_sn,ck_sn,gl_kc,gl_kczje,gl_pjjj,ck_name from qmv_goodslist where id in "
        "(select id2 from qmv_qmvhz where a_name=?)) d where a.g_sn=b.g_sn and b.g_sn=d.g_sn and b.ck_sn=d.ck_sn and "
        "a.gc_sn=c.gc_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? ");
    q.params = { op, warehouse };
    if (!classCode.isEmpty()) {
        q.sql += QStringLiteral(" and a.gc_sn like ? ");
        q.params.push_back(classCode + QStringLiteral("%"));
    }
    q.sql += likeAny({ QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                         QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"), QStringLiteral("d.ck_name") },
        key, q.params);
    q.sql += QStringLiteral(" order by a.g_sn");
    return q;
}

namespace {

// The serial rows the third tab lists; `select` names what is read.
SqlQuery serialRows(const SerialFilter& f, const QString& select)
{
    SqlQuery q;
    q.sql = select
        + QStringLiteral(" from qmv_tkc a,qmv_goods b,qmv_ckxx c,qmv_ghsxx d,qmv_kcsp e where "
                         "a.g_sn=b.g_sn and a.ck_sn=c.ck_sn and b.ghs_sn=d.ghs_sn and b.g_jy=0 and a.g_sn=e.g_sn "
                         "and a.ck_sn=e.ck_sn ");
    q.sql += f.gone ? QStringLiteral(" and a.t_sl=0 ") : QStringLiteral(" and a.t_sl>0 ");
    // Only "-1" lists every warehouse's serials: an empty code read as all
    // would show an operator bound to warehouses who has none the serials
    // of every warehouse.
    if (f.warehouse != kExtraItemCode) {
        q.sql += QStringLiteral(" and a.ck_sn=? ");
        q.params.push_back(f.warehouse);
    }
    if (!f.classCode.isEmpty()) {
        q.sql += QStringLiteral(" and b.gc_sn like ? ");
        q.params.push_back(f.classCode + QStringLiteral("%"));
    }
    q.sql += likeAny(
        { QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name"), QStringLiteral("a.t_xlh") },
        f.key, q.params);
    return q;
}

} // namespace

SqlQuery StockQuery::serials(const SerialFilter& f) const
{
    SqlQuery q = serialRows(f,
        QStringLiteral("select a.*,b.g_name,b.g_kc,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,e.kc_cbj,"
                       "b.g_bz,c.ck_name,d.ghs_name"));
    q.sql += QStringLiteral(" order by a.g_sn,a.id");
    return q;
}

int StockQuery::deleteGoneSerials()
{
    if (!prompt_.ask(kDeleteGoneSerialsQuestion))
        return -1;
    Db& db = session_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_tkc where t_sl=0"));
    const int n = db.changes();
    tx.commit();
    return n;
}

bool StockQuery::changeAverage(const QString& goods, const QString& warehouse, double average)
{
    if (average < 0) {
        prompt_.info(kNegativeAverageMessage);
        return false;
    }
    Db& db = session_.db();
    const PostingSettings ps = PostingSettings::from(session_);
    const double p = average;
    // One transaction: a failure part way would leave the stock rows at the
    // new average and the ledger's last rows at the old one.
    Transaction tx(db);

    // The last ledger row of the goods in one warehouse takes the new
    // average and its value at it (stored at eight decimals).
    auto setLastRow = [&](const QString& w) {
        const Rows last = db.rows(QStringLiteral("select id,gl_kc from qmv_goodslist where g_sn=? and ck_sn=? "
                                                 "order by gl_kdrq desc,id desc limit 1"),
            { goods, w });
        if (!last.empty())
            db.exec(QStringLiteral("update qmv_goodslist set gl_pjjj=?,gl_kczje=? where id=?"),
                { p, numeric8(last.number(0, QStringLiteral("gl_kc")) * p), last.integer(0, QStringLiteral("id")) });
    };

    // The stock rows take the new average only: their stock value kc_zcb is
    // left as it is.
    if (!isAllWarehouses(warehouse)) {
        db.exec(QStringLiteral("update qmv_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"), { p, goods, warehouse });
        setLastRow(warehouse);
        // The quantity is rounded as the stock query rounds it: a remainder
        // left by adding doubles would pass for stock, and the goods would take
        // the value divided by that remainder as their average cost.
        const QString avg = db.value(QStringLiteral("select iif(round(sum(kc_zsl),8)<>0,abs(roundto(sum(kc_cbj*kc_zsl)/"
                                                    "sum(kc_zsl),?)),0) as pjjj from qmv_kcsp where g_sn=?"),
            { ps.amountDecimals, goods });
        if (avg.toDouble() != 0)
            db.exec(QStringLiteral("update qmv_goods set g_pjjj=?,g_cbj=? where g_sn=?"),
                { avg.toDouble(), avg.toDouble(), goods });
    } else {
        db.exec(QStringLiteral("update qmv_kcsp set kc_cbj=? where g_sn=?"), { p, goods });
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=?,g_cbj=? where g_sn=?"), { p, p, goods });
        const Rows ws = db.rows(QStringLiteral("select ck_sn from qmv_ckxx order by ck_sn"));
        for (int i = 0; i < ws.size(); ++i)
            setLastRow(ws.text(i, 0));
    }
    tx.commit();
    return true;
}

} // namespace kav
