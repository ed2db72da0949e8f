#pragma once

#include <QHash>
#include <QString>

namespace kav {

// The settings record of the open account set (the row of qmv_xtcs and the
// company data), as loaded after login. The loader fills `values` with every
// column as text; typed accessors interpret them.
struct SystemSettings {
    QHash<QString, QString> values;  // column name (lower case) -> text
    QHash<QString, QString> company; // qmv_company column -> text

    QString text(const QString& column) const { return values.value(column.toLower()); }
};

}  // namespace kav
