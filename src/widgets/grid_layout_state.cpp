/*
 * Writes a grid's layout to an ini file and reads it back, with order and hidden columns under one
 * group and one key per field name under the groups for widths and filters.
 */
#include "widgets/grid_layout_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kav {

bool GridLayoutState::save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    // Without this, the width or filter of a field that is no longer in the maps would stay in the
    // file from an earlier save and come back with load().
    ini.clear();
    ini.beginGroup(QStringLiteral("Columns"));
    ini.setValue(QStringLiteral("order"), order);
    ini.setValue(QStringLiteral("hidden"), hidden);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Widths"));
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        ini.setValue(it.key(), it.value());
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Filters"));
    for (auto it = filters.constBegin(); it != filters.constEnd(); ++it)
        ini.setValue(it.key(), it.value());
    ini.endGroup();
    // setValue() may only change the values in memory; the sync writes them, so the status is
    // asked after it.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

GridLayoutState GridLayoutState::load(const QString& path)
{
    GridLayoutState s;
    // A missing file gives a state whose empty() is true.
    if (!QFileInfo::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Columns"));
    s.order = ini.value(QStringLiteral("order")).toStringList();
    s.hidden = ini.value(QStringLiteral("hidden")).toStringList();
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Widths"));
    for (const QString& k : ini.childKeys())
        s.widths.insert(k, ini.value(k).toInt());
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Filters"));
    for (const QString& k : ini.childKeys())
        s.filters.insert(k, ini.value(k).toString());
    ini.endGroup();
    return s;
}

} // namespace kav
