/*
 * Resolves a barcode in two steps: one query finds the goods code through the barcode tables
 * joined with the warehouse's stock rows, then further reads settle the unit and its factor.
 */
#include "stock/stock_barcode.h"

#include "core/db/db.h"
#include "core/session.h"

namespace kav {

std::optional<BarcodeHit> stockedBarcodeGoods(Session& s, const QString& warehouse, const QString& code)
{
    Db& db = s.db();
    QString inner = QStringLiteral("select g_sn from qmv_goods where g_sptm=?");
    Params params { code };
    if (s.settings.cs_fzdw()) {
        inner += QStringLiteral(" union select g_sn from qmv_goodsdw where g_sptm=? union select g_sn from qmv_goodstm "
                                "where g_sptm=?");
        // These two must go in before the warehouse, because values bind in the order of the
        // question marks.
        params.insert(params.end(), { code, code });
    }
    QString sql = QStringLiteral("select a.g_sn from (") + inner
        + QStringLiteral(") a,qmv_kcsp b where a.g_sn=b.g_sn and b.ck_sn=?");
    params.push_back(warehouse);
    if (!s.settings.cs_kc())
        sql += QStringLiteral(" and b.kc_sl>0");
    const QString goods = db.value(sql + QStringLiteral(" order by a.g_sn limit 1"), params);
    if (goods.isEmpty())
        return std::nullopt;
    BarcodeHit hit;
    hit.goods = goods;
    hit.unit = db.value(QStringLiteral("select dw_name from qmv_goods where g_sn=?"), { goods });
    if (s.settings.cs_fzdw()) {
        const Rows u = db.rows(
            QStringLiteral("select dw_name,g_zhxs from qmv_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
            { goods, code });
        // A unit's barcode overrides the base unit, even when the goods carry the same code
        // themselves; a match from qmv_goodstm alone keeps the base unit.
        if (!u.empty()) {
            hit.unit = u.text(0, "dw_name");
            hit.factor = u.number(0, "g_zhxs");
        }
    }
    return hit;
}

} // namespace kav
