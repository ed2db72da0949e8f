/*
 * Builds the kit queries and the goods search filter; running them is left to the caller.
 */
#include "posting/kit_materials.h"

namespace kav::kit_materials {

SqlQuery productsQuery()
{
    // A product has a row per material, hence distinct.
    return { QStringLiteral("select distinct a.g_sn,b.g_name,b.g_jm,b.gg_name,b.dw_name,b.color_name,b.g_sj,b.g_jj,"
                            "b.g_pjjj from qmv_plxx a,qmv_goods b where a.g_sn=b.g_sn and b.g_jy=0 order by a.g_sn"),
        {} };
}

SqlQuery materialsQuery(const QString& product)
{
    // Goods are joined on pl_gsn, so name and stock are the material's, not the product's.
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

} // namespace kav::kit_materials
