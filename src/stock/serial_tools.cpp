/*
 * Builds the SQL for looking up serial numbers in qmv_goodslist and changes or deletes single
 * serial rows in qmv_tkc. The two lookups only return a query with its bound values; running it is
 * left to the caller. A row change is written at once, in its own transaction.
 */
#include "stock/serial_tools.h"

#include "core/db/db.h"
#include "core/like_pattern.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

SerialTools::SerialTools(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QStringList SerialTools::actions()
{
    return { kKeepSerial, kCancelSerial, kDeleteSerial };
}

bool SerialTools::setSerial(qint64 id, const QString& action)
{
    Db& db = session_.db();
    if (action == kDeleteSerial) {
        // Asked before the transaction opens, so none is held while the operator decides.
        if (!prompt_.ask(kDeleteSerialQuestion))
            return false;
        Transaction tx(db);
        db.exec(QStringLiteral("delete from qmv_tkc where id=?"), { id });
        tx.commit();
        return true;
    }
    Transaction tx(db);
    // Every action but cancel and delete stores 1, even a text that actions() does not offer.
    db.exec(QStringLiteral("update qmv_tkc set t_sl=? where id=?"), { action == kCancelSerial ? 0 : 1, id });
    tx.commit();
    return true;
}

SqlQuery SerialTools::history(const QString& serial) const
{
    SqlQuery q;
    // The case has no else, so a row with another flag, such as 'qc', is listed with a null djlx.
    q.sql = QStringLiteral(
        "select gl_djh,gl_kdrq,ck_name,ghs_name,g_sn,g_name,dw_name,gg_name,color_name,u_name,g_xlh,"
        "case gl_flag when 'xs' then '商品销售' when 'xt' then '顾客退货' when 'cj' then '采购进货' "
        "when 'ct' then '采购退货' when 'bs' then '商品报损单' when 'by' then '商品报溢单' when 'cf' then '商品拆分单' "
        "when 'kb' then '商品捆绑单' when 'db' then '库存调拨单' end as djlx "
        "from qmv_goodslist where g_xlh like ? escape '\\' order by gl_kdrq desc");
    q.params = { likeContaining(serial) };
    return q;
}

SqlQuery SerialTools::documents(const QString& key, const QString& party) const
{
    SqlQuery q;
    const QString k1 = toSafeText(key.trimmed());
    const QString k2 = toSafeText(party.trimmed());
    if (key.trimmed().isEmpty()) {
        // With no key the query keeps the djlx column but yields no row and needs no values.
        q.sql = QStringLiteral("select *,'' as djlx from qmv_goodslist where 1=0");
        return q;
    }
    const QString l1 = likeContaining(k1);
    const QString l2 = likeContaining(k2);
    q.sql = QStringLiteral(
        "select *,case gl_flag when 'xs' then '商品销售' when 'xt' then '顾客退货' when 'cj' then '采购进货' "
        "when 'ct' then '采购退货' end as djlx from qmv_goodslist where gl_djh<>'' and gl_djh is not null "
        "and (g_xlh like ? escape '\\' or g_sn like ? escape '\\' or g_name like ? escape '\\' or g_jm like ? escape "
        "'\\') and (ghs_sn like ? escape '\\' or ghs_name like ? escape '\\') "
        "and g_xlh not like '' and g_xlh is not null order by gl_kdrq desc");
    // Bound in the order of the question marks: four key columns, then two party columns.
    q.params = { l1, l1, l1, l1, l2, l2 };
    return q;
}

} // namespace kav
