/*
 * Puts a new account set into a known state before a stock test runs, then gives the tests short
 * writers for goods, stock and ledger rows. The writers insert straight into the tables, so no
 * posting logic adjusts one table to another and a test must pass figures that fit together. Add
 * goods before their ledger rows, because the ledger writer looks the name up.
 */
#include "stock_fixture.h"

namespace kavtest {

void StockTest::SetUp()
{
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        setting(QString::fromLatin1(c), QStringLiteral("2"));
    s().settings.qtyDecimals = 2;
    s().settings.amountDecimals = 2;
    setting(QStringLiteral("cs_zjews"), QStringLiteral("False"));
    setting(QStringLiteral("cs_cs009"), QStringLiteral("False"));
    setting(QStringLiteral("cs_sprk"), QStringLiteral("False"));
    setting(QStringLiteral("cs_spck"), QStringLiteral("False"));
    setting(QStringLiteral("cs_cgyh"), QStringLiteral("0"));
    setting(QStringLiteral("cs_shtc"), QStringLiteral("False"));
    s().login.a_sn = QStringLiteral("100001");
    s().login.a_name = QStringLiteral("admin");
    s().login.r_sn = QStringLiteral("100001");
    // The trailing comma belongs to the operator list: 200001 is the code that loginBoundOperator
    // logs in with, which ties op2 to this warehouse.
    db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','副仓库','200001,')");
}

// A query without rows gives an empty string; two rows of two columns read like "3/40,3/20".
QString StockTest::joined(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList rows;
    for (int i = 0; i < r.size(); ++i) {
        QStringList cols;
        for (int k = 0; k < r.columnCount(); ++k)
            cols << r.text(i, k);
        rows << cols.join('/');
    }
    return rows.join(',');
}

void StockTest::addGoods(
    const QString& goods, const QString& name, double pjjj, double minStock, const QString& classCode)
{
    db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_zdkc,gc_sn,g_kc,g_jy,ghs_sn,g_zhxs,g_sj,dw_name) "
              "values (?,?,?,?,?,?,0,0,'100001',1,0,'个')",
        { goods, name.isEmpty() ? goods : name, goods, pjjj, minStock, classCode });
}

// The value zcb is stored as passed, not worked out from sl and cbj, so a test can make them
// disagree on purpose.
void StockTest::addStockRow(const QString& goods, const QString& warehouse, double sl, double cbj, double zcb)
{
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,?,?,0,?,?)",
        { goods, warehouse, sl, sl, cbj, zcb });
}

qint64 StockTest::addLedger(const QString& flag, const QString& date, const QString& goods, const QString& warehouse,
    double sl, double kc, double pjjj, double kczje)
{
    // Without a goods row the name falls back to the code. The row's amount is sl times pjjj,
    // while kc and kczje are the running figures and are not checked against it.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_sl,gl_dj,gl_je,gl_zje,"
              "gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,'',?,?,coalesce((select g_name from qmv_goods "
              "where g_sn=? limit 1),?),?,"
              "(select ck_name from qmv_ckxx where ck_sn=?),?,?,?,?,0,0,0,?,?,?)",
        { flag, date, goods, goods, goods, warehouse, warehouse, sl, pjjj, sl * pjjj, sl * pjjj, kc, pjjj, kczje });
    return db().insertId();
}

void StockTest::loginBoundOperator()
{
    // Changes the live session, so a query object built earlier works for op2 from here on.
    setting(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
    db().exec("insert into qmv_admin (a_sn,a_name,r_sn,a_pwd,a_jy,a_jyt) values ('200001','op2','100002','',0,0)");
    s().login.a_sn = QStringLiteral("200001");
    s().login.a_name = QStringLiteral("op2");
    s().login.r_sn = QStringLiteral("100002");
}

} // namespace kavtest
