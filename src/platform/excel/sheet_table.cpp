#include "platform/excel/sheet_table.h"

namespace kav {

SheetTable SheetTable::fromCells(const QString& sheetName, const SparseCells& cells)
{
    SheetTable t;
    t.sheetName_ = sheetName;
    // Rows without a single non-empty cell do not count as used.
    std::map<int, const std::map<int, QString>*> used;
    int width = 0;
    for (const auto& [r, cols] : cells) {
        for (const auto& [c, text] : cols) {
            if (!text.isEmpty()) {
                used[r] = &cols;
                width = std::max(width, c + 1);
            }
        }
    }
    if (used.empty())
        return t;
    const int first = used.begin()->first;
    const int last = used.rbegin()->first;
    auto rowAt = [&](int r) {
        QStringList out;
        out.reserve(width);
        for (int c = 0; c < width; ++c)
            out << QString();
        auto it = used.find(r);
        if (it != used.end())
            for (const auto& [c, text] : *it->second)
                if (c < width)
                    out[c] = text;
        return out;
    };
    t.header_ = rowAt(first);
    // A column without a caption gets the name the Excel drivers give it.
    for (int c = 0; c < width; ++c)
        if (t.header_[c].trimmed().isEmpty())
            t.header_[c] = QStringLiteral("F%1").arg(c + 1);
    for (int r = first + 1; r <= last; ++r)
        t.rows_.push_back(rowAt(r));
    return t;
}

int SheetTable::column(const QString& caption) const
{
    const QString want = caption.trimmed();
    for (int c = 0; c < header_.size(); ++c)
        if (header_[c].trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString SheetTable::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return QString();
    return rows_[size_t(row)][col];
}

} // namespace kav
