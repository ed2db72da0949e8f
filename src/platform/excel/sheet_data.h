#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kav {

// One worksheet to write. A cell holding a number (int or double) is written
// as a number, a bool as a boolean, a null or invalid value as an empty cell,
// anything else as text. The header row and the footer row are bold. When
// columns are grouped, a row of group captions stands above the header, each
// caption merged over the neighbouring columns of its group.
struct SheetData {
    QString name = QStringLiteral("Sheet1");
    QStringList header;
    // The group caption of each column, "" for a column in no group; empty
    // (or all "") when the columns are not grouped.
    QStringList bands;
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> footer; // empty: no footer row
    std::vector<double> widths; // per column, in characters; 0 or missing: default

    // A group caption over neighbouring columns, first to last.
    struct Band {
        int first = 0;
        int last = 0;
        QString caption;
    };
    std::vector<Band> bandSpans() const;
    // 2 with a row of group captions above the header, else 1.
    int headerRows() const;
    int rowCount() const { return int(rows.size()); }
    // Every row the sheet takes: group captions, header, rows, footer.
    int sheetRows() const { return headerRows() + rowCount() + (footer.empty() ? 0 : 1); }
    // Every cell below the group captions in writing order: header, rows,
    // footer; `bold` for header and footer. Rows count from the sheet's top.
    void forEachCell(const std::function<void(int row, int col, const QVariant& v, bool bold)>& f) const;
};

enum class CellKind { Empty, Number, Boolean, Text };
CellKind cellKind(const QVariant& v);

} // namespace kav
