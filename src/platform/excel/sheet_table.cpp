#include "platform/excel/sheet_table.h"

#include "platform/excel/excel_error.h"

namespace kav {

SheetTable SheetTable::fromCells(const QString& sheetName, const SparseCells& cells)
{
    SheetTable t;
    t.sheetName_ = sheetName;
    // Rows without a single non-empty cell do not count as used.
    int first = -1;
    int last = -1;
    int width = 0;
    for (const auto& [r, cols] : cells) {
        for (const auto& [c, text] : cols) {
            if (text.isEmpty())
                continue;
            if (first < 0)
                first = r;
            last = r;
            width = std::max(width, c + 1);
        }
    }
    if (first < 0)
        return t;
    if (last - first > WorkbookLimits::kMaxRows)
        throw ExcelTooLarge(QStringLiteral("%1 data rows").arg(last - first));
    t.rowCount_ = last - first;
    for (int c = 0; c < width; ++c)
        t.header_ << QString();
    for (const auto& [c, text] : cells.at(first))
        t.header_[c] = text;
    // A column without a caption gets the name the Excel drivers give it.
    for (int c = 0; c < width; ++c) {
        if (t.header_[c].trimmed().isEmpty())
            t.header_[c] = QStringLiteral("F%1").arg(c + 1);
        // Looked up once per cell read, so a wide sheet must not be searched.
        const QString key = t.header_[c].trimmed().toCaseFolded();
        if (!t.columns_.contains(key))
            t.columns_.insert(key, c);
    }
    for (auto it = cells.upper_bound(first); it != cells.end() && it->first <= last; ++it)
        for (const auto& [c, text] : it->second)
            if (!text.isEmpty())
                t.rows_[it->first - first - 1][c] = text;
    return t;
}

int SheetTable::column(const QString& caption) const
{
    return columns_.value(caption.trimmed().toCaseFolded(), -1);
}

QString SheetTable::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QString();
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return QString();
    const auto c = r->second.find(col);
    return c == r->second.end() ? QString() : c->second;
}

QStringList SheetTable::row(int row) const
{
    QStringList out;
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out << cell(row, c);
    return out;
}

} // namespace kav
