#include "posting/ledger/stock_checks.h"

#include "core/db/db.h"
#include "core/session.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/posting_settings.h"

#include <QStringList>

namespace kav {

namespace {

const QString kShortageHead = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“");

} // namespace

QString getKcbzMsg(Session& session, const QString& djh, const QString& warehouse, const QString& kind)
{
    const PostingKind* k = findPostingKind(kind);
    if (!k || k->shortageQty.isEmpty())
        return QString();
    // A goods item without a stock row in the warehouse has nothing in stock
    // there and is reported like any other: joined only to the stock rows
    // there are, the check would pass it, and a sale of goods never held in
    // the warehouse would go through as "enough in stock" while negative
    // stock is not allowed, or, where it is allowed, take the stock below
    // zero without the question every other goods item gets.
    const QString goods = session.db().value(
        QStringLiteral(
            "select a.g_sn from (select g_sn,round(sum(%1),8) as sl from %2 where gl_djh=? and g_sn<>'00000000' "
            "group by g_sn) a left join qmv_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
            "where a.sl>coalesce(b.kc_sl,0) order by a.g_sn limit 1")
            .arg(k->shortageQty, k->lineTable),
        { djh, warehouse });
    if (goods.isEmpty())
        return QString();
    const QString tail = PostingSettings::from(session).negativeStockAllowed
        ? QStringLiteral("”：%1将会出现负库存，是否继续？").arg(k->shortageVerb)
        : QStringLiteral("”：不能%1！").arg(k->shortageVerb);
    return kShortageHead + goods + tail;
}

void resetKcspFromQc(Session& session, const QString& goods, const QString& warehouse)
{
    Db& db = session.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_kcsp where g_sn=? and ck_sn=?"), { goods, warehouse });
    db.exec(QStringLiteral("insert into qmv_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl,kc_zcb) "
                           "select gl_sl,gl_dj,0,ck_sn,g_sn,gl_sl,gl_zje from qmv_goodslist "
                           "where gl_flag='qc' and g_sn=? and ck_sn=? order by id limit 1"),
        { goods, warehouse });
    tx.commit();
}

namespace {

QString joinedIds(Db& db, const QString& sql, const Params& params)
{
    const Rows r = db.rows(sql, params);
    QStringList ids;
    for (int i = 0; i < r.size(); ++i)
        ids << r.text(i, 0);
    return ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(','));
}

} // namespace

QString getCklistIds(Session& session, const QString& djh, const QString& goods, qint64 lineId, const QString& flag)
{
    return joinedIds(session.db(),
        QStringLiteral("select id2 from qmv_cklist where gl_sysl>0 and gl_flag=? and gl_djh=? and g_sn=? "
                       "and ckid=? order by gl_kdrq,id"),
        { flag, djh, goods, lineId });
}

QString getRklistIds(Session& session, const QString& djh, const QString& goods, qint64 lineId, const QString& flag)
{
    return joinedIds(session.db(),
        QStringLiteral("select idself from qmv_rklist where gl_sysl>0 and gl_flag=? and gl_djh=? "
                       "and g_sn=? and id2=? order by gl_kdrq,id"),
        { flag, djh, goods, lineId });
}

// Asked only for overflow reports ("BY"); the batch check does not depend on
// the warehouse or the kind.
QString getPcbzMsg(Session& session, const QString& djh, const QString& /*warehouse*/, const QString& /*kind*/)
{
    const QString goods = session.db().value(
        QStringLiteral("select a.g_sn from qmv_bysp a,qmv_rklist b where a.gl_djh=b.gl_djh and a.idck=b.id2 "
                       "and a.by_sl>b.gl_sysl and a.gl_djh=? order by a.g_sn limit 1"),
        { djh });
    if (goods.isEmpty())
        return QString();
    return kShortageHead + goods + QStringLiteral("”：不能出库！");
}

} // namespace kav
