/*
 * Fills in the dictionary dialog for areas: its captions, columns and search, with saving and
 * deleting passed on to the area functions. The base class runs the grid and panel and calls these
 * overrides.
 */
#include "masterdata/partners/forms/zone.h"

#include "masterdata/partners/area_editor.h"
#include "widgets/data_grid.h"

#include <QLineEdit>

namespace kav {

std::vector<GridColumn> zoneColumns(bool withDefault)
{
    std::vector<GridColumn> cols { GridColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 70),
        GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 140),
        GridColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 80) };
    // Callers that pass false get the same list without the default flag.
    if (withDefault)
        cols.push_back(GridColumn(QStringLiteral("z_default"), QStringLiteral("默认选择"), 70));
    return cols;
}

// The name is held to three columns because an area's name also appears in the customer and
// supplier views.
TF_Zone::TF_Zone(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerDictionaryDialog(session, parent, prompt,
        { QStringLiteral("基本资料设置"), QStringLiteral("所属地区设置"), kZoneListSql, zoneColumns(true),
            QStringLiteral("所属地区："), 16, QStringLiteral("输入地区信息查询："),
            { QStringLiteral("qmv_zone.z_name"), QStringLiteral("qmv_khxx.z_name"), QStringLiteral("qmv_ghsxx.z_name") },
            { QStringLiteral("qmv_zone.z_sn"), QStringLiteral("qmv_zone.z_name"), QStringLiteral("qmv_zone.z_jm") } })
{ }

bool TF_Zone::saveEntry(const ShownRow& entry, const QString& name, bool isDefault)
{
    return saveArea(session_, *prompt_, entry, name, isDefault);
}

bool TF_Zone::deleteEntry(const ShownRow& entry)
{
    return deleteArea(session_, *prompt_, entry);
}

void TF_Zone::searchChanged(const QString& text)
{
    // Each change of the text replaces the grid's whole statement, with its parameters passed
    // separately.
    const SqlQuery q = areaQuery(text);
    grid->setQuery(q.sql, q.params);
}

} // namespace kav
