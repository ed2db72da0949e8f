#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kav {

// What a saved grid layout holds: column order, widths, the columns the
// operator hid and the texts of the filter row, by field name, so a layout
// survives added or removed columns.
struct GridLayoutState {
    QStringList order;
    QHash<QString, int> widths;
    QStringList hidden;
    QHash<QString, QString> filters; // the filter row's texts; none when the row is off

    bool empty() const { return order.isEmpty(); }
    // Layout\<name>.ini style files; false when the file cannot be read or written.
    bool save(const QString& path) const;
    static GridLayoutState load(const QString& path);
};

} // namespace kav
