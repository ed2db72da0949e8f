/*
 * Provides the two lists of the kit picker, products and the materials of one product, with the
 * product search, and checks stock before kits go out. Both lists and the check read the bill
 * table qmv_plxx, where g_sn is the product and pl_gsn the material.
 */
#include "posting/documents/kit_materials.h"

#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/kinds/doc_kind.h"

namespace kav::kit_materials {

SqlQuery productsQuery()
{
    // The bill has a row per material, so distinct keeps a product with three materials from
    // appearing three times.
    return { QStringLiteral("select distinct a.g_sn,b.g_name,b.g_jm,b.gg_name,b.dw_name,b.color_name,b.g_sj,b.g_jj,"
                            "b.g_pjjj from qmv_plxx a,qmv_goods b where a.g_sn=b.g_sn and b.g_jy=0 order by a.g_sn"),
        {} };
}

SqlQuery materialsQuery(const QString& product)
{
    return { QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.g_kc from qmv_plxx a,qmv_goods b "
                            "where a.pl_gsn=b.g_sn and a.g_sn=? order by a.id"),
        { product } };
}

FilterGroup search(const QString& text)
{
    return FilterGroup::search(
        { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name") },
        text.trimmed());
}

bool stockCheck(Session& session, Prompt& prompt, const DocContext& doc, const QString& product, double kits)
{
    Db& db = session.db();
    // Finds a material whose stock row does not cover the kits: with 10 in stock and 3 per kit, 4
    // kits leave -2 and are short, while 3 kits leave 1 and pass. Using up the stock exactly
    // passes too.
    QString shortOf
        = db.value(QStringLiteral("select a.g_sn from qmv_kcsp a join qmv_plxx b on a.g_sn=b.pl_gsn "
                                  "where b.g_sn=? and a.ck_sn=? and a.kc_sl-b.pl_sl*?<0 order by a.id limit 1"),
            { product, doc.warehouse, kits });
    // A material with no stock row in this warehouse drops out of the join above, so it needs its
    // own query.
    if (shortOf.isEmpty())
        shortOf = db.value(QStringLiteral("select pl_gsn from qmv_plxx where g_sn=? and pl_gsn not in "
                                          "(select g_sn from qmv_kcsp where ck_sn=?) order by id limit 1"),
            { product, doc.warehouse });
    if (shortOf.isEmpty())
        return true;
    const QString head = QStringLiteral("至少一个配料：") + shortOf;
    if (!session.settings.cs_kc()) {
        prompt.warn(head + QStringLiteral("，库存数量小于出库数量，不能出库！"));
        return false;
    }
    return prompt.ask(head + QStringLiteral("，库存数量小于出库数量，出库后将产生负库存，继续出库吗?"));
}

} // namespace kav::kit_materials
