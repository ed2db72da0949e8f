#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kav {

// One worksheet to write. A cell holding a number (int or double) is written
// as a number, a bool as a boolean, a null or invalid value as an empty cell,
// anything else as text. The header row and the footer row are bold.
struct SheetData {
    QString name = QStringLiteral("Sheet1");
    QStringList header;
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> footer; // empty: no footer row
    std::vector<double> widths; // per column, in characters; 0 or missing: default

    int rowCount() const { return int(rows.size()); }
    // Every cell in writing order: header, rows, footer; `bold` for header and footer.
    void forEachCell(const std::function<void(int row, int col, const QVariant& v, bool bold)>& f) const;
};

enum class CellKind { Empty, Number, Boolean, Text };
CellKind cellKind(const QVariant& v);

} // namespace kav
