/*
 * Prepares a small, known set of books and posts stock-ledger rows into it. SetUp fixes the
 * settings first, then adds goods G with an empty stock row in warehouse W, which the default
 * arguments of addMove and post rely on. A posting inserts its row with zeroed running columns,
 * recalculates from the new id, and returns that id so card can read the results back.
 */
#include "posting_fixture.h"

#include "posting/ledger/stock_ledger.h"

namespace kavtest {

void PostingTest::SetUp()
{
    // Settings as the loader leaves them: 2 decimals everywhere.
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        setting(QString::fromLatin1(c), QStringLiteral("2"));
    s().settings.qtyDecimals = 2;
    s().settings.amountDecimals = 2;
    setting(QStringLiteral("cs_zjews"), QStringLiteral("False"));
    setting(QStringLiteral("cs_kc"), QStringLiteral("True"));
    setting(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
    setting(QStringLiteral("cs_cs009"), QStringLiteral("False"));
    s().login.a_name = QStringLiteral("admin");
    addGoods(QStringLiteral("G"));
    addStockRow(QStringLiteral("G"), QStringLiteral("W"));
}

void PostingTest::addGoods(const QString& goods, double pjjj, bool fixedCost, double jj)
{
    db().exec("insert into qmv_goods (g_sn,g_name,g_pjjj,g_gdcbj,g_jj,g_kc) values (?,?,?,?,?,0)",
        { goods, goods, pjjj, fixedCost ? 1 : 0, jj });
}

void PostingTest::addStockRow(const QString& goods, const QString& warehouse, double sl, double cbj)
{
    // The one quantity fills both kc_sl and kc_zsl, and the total cost is derived from it: 10 at
    // cost 2.5 stores 25.
    db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,?,?,0,?,?)",
        { goods, warehouse, sl, sl, cbj, sl * cbj });
}

qint64 PostingTest::addMove(const Move& m, const QString& goods, const QString& warehouse)
{
    // The amount goes into both gl_je and gl_zje, so the row carries no tax difference.
    db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
              "gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje) values (?,?,?,?,?,?,?,?,?,?,0,0,0,0,0)",
        { QString::fromUtf8(m.flag), QString::fromUtf8(m.djh), QString::fromUtf8(m.date), goods, warehouse, m.sl, m.dj,
            m.je, m.je, m.zcb });
    return db().insertId();
}

qint64 PostingTest::post(const Move& m, const QString& goods, const QString& warehouse)
{
    const qint64 id = addMove(m, goods, warehouse);
    kav::recalcGoodsList(s(), id);
    return id;
}

CardRow PostingTest::card(qint64 id)
{
    const kav::Rows r
        = db().rows("select gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from qmv_goodslist where id=?", { id });
    return { r.text(0, "gl_sqsl"), r.text(0, "gl_sqje"), r.text(0, "gl_pjjj"), r.text(0, "gl_kc"),
        r.text(0, "gl_kczje") };
}

} // namespace kavtest
