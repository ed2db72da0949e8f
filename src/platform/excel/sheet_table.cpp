/*
 * Turns the sparse cells and faults of a sheet into the table the imports read. fromCells finds
 * the used rows, takes the first as captions and renumbers the later ones as data rows from 0;
 * column then maps a caption to an index and cell looks up the text. A fault sink, while set, is
 * filled by cell, so reading a value is also what reports its fault.
 */
#include "platform/excel/sheet_table.h"

#include "platform/excel/excel_error.h"

namespace kav {

SheetTable SheetTable::fromCells(const QString& sheetName, const SparseCells& cells, const CellFaults& faults)
{
    SheetTable t;
    t.sheetName_ = sheetName;
    // Rows without a single non-empty cell do not count as used; a formula
    // without a result counts, so the row that holds it is not dropped.
    int first = -1;
    int last = -1;
    int width = 0;
    auto use = [&](int r, int c) {
        if (first < 0 || r < first)
            first = r;
        last = std::max(last, r);
        width = std::max(width, c + 1);
    };
    for (const auto& [r, cols] : cells)
        for (const auto& [c, text] : cols)
            if (!text.isEmpty())
                use(r, c);
    for (const auto& [r, cols] : faults)
        for (const auto& [c, fault] : cols)
            use(r, c);
    if (first < 0)
        return t;
    // The caption row is not counted: sheet rows 0 to 100000 make 100000 data rows and pass, one
    // row more throws.
    if (last - first > WorkbookLimits::kMaxRows)
        throw ExcelTooLarge(QStringLiteral("%1 data rows").arg(last - first));
    t.rowCount_ = last - first;
    t.firstRow_ = first;
    for (int c = 0; c < width; ++c)
        t.header_ << QString();
    if (const auto h = cells.find(first); h != cells.end())
        for (const auto& [c, text] : h->second)
            t.header_[c] = text;
    // A column without a caption gets the name the Excel drivers give it.
    for (int c = 0; c < width; ++c) {
        if (t.header_[c].trimmed().isEmpty())
            t.header_[c] = QStringLiteral("F%1").arg(c + 1);
        // Looked up once per cell read, so a wide sheet must not be searched.
        const QString key = t.header_[c].trimmed().toCaseFolded();
        // With a repeated caption the leftmost column keeps the name.
        if (!t.columns_.contains(key))
            t.columns_.insert(key, c);
    }
    // upper_bound leaves out the caption row. With captions in 0-based sheet row 2, sheet row 5
    // becomes data row 2.
    for (auto it = cells.upper_bound(first); it != cells.end() && it->first <= last; ++it)
        for (const auto& [c, text] : it->second)
            if (!text.isEmpty())
                t.rows_[it->first - first - 1][c] = text;
    for (auto it = faults.upper_bound(first); it != faults.end() && it->first <= last; ++it)
        t.faults_[it->first - first - 1] = it->second;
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
    // Comes before the text lookup, since a formula without a result may have no text and would
    // otherwise return unreported.
    if (faultSink_) {
        if (const auto fr = faults_.find(row); fr != faults_.end())
            if (const auto fc = fr->second.find(col); fc != fr->second.end())
                faultSink_->push_back({ row, col, fc->second });
    }
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return QString();
    const auto c = r->second.find(col);
    return c == r->second.end() ? QString() : c->second;
}

bool SheetTable::isFaulty(int row, int col) const
{
    const auto fr = faults_.find(row);
    return fr != faults_.end() && fr->second.count(col) > 0;
}

QStringList SheetTable::row(int row) const
{
    QStringList out;
    out.reserve(columnCount());
    // Goes through cell, so with a sink set every faulty cell of the row is reported, whatever
    // columns the caller uses.
    for (int c = 0; c < columnCount(); ++c)
        out << cell(row, c);
    return out;
}

} // namespace kav
