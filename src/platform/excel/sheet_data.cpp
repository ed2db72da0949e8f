/*
 * Works out the layout a writer needs: the kind each value is written as, the columns a group
 * caption covers and the row each cell lands in. forEachCell takes its first row from headerRows,
 * so its cells start below the group captions when there are any.
 */
#include "platform/excel/sheet_data.h"

namespace kav {

CellKind cellKind(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return CellKind::Empty;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return CellKind::Number;
    case QMetaType::Bool:
        return CellKind::Boolean;
    default:
        return v.toString().isEmpty() ? CellKind::Empty : CellKind::Text;
    }
}

std::vector<SheetData::Band> SheetData::bandSpans() const
{
    std::vector<Band> spans;
    for (int c = 0; c < bands.size(); ++c) {
        if (bands[c].isEmpty())
            continue;
        // A span grows only from the column just before: captions A, A, "", A give spans 0 to 1
        // and 3 to 3, not one across the ungrouped column.
        if (!spans.empty() && spans.back().last == c - 1 && spans.back().caption == bands[c])
            spans.back().last = c;
        else
            spans.push_back({ c, c, bands[c] });
    }
    return spans;
}

int SheetData::headerRows() const
{
    for (const QString& b : bands)
        if (!b.isEmpty())
            return 2;
    return 1;
}

void SheetData::forEachCell(const std::function<void(int, int, const QVariant&, bool)>& f) const
{
    // 0 without group captions, 1 with them.
    int r = headerRows() - 1;
    for (int c = 0; c < header.size(); ++c)
        f(r, c, header[c], true);
    for (const auto& row : rows) {
        ++r;
        for (size_t c = 0; c < row.size(); ++c)
            f(r, int(c), row[c], false);
    }
    if (!footer.empty()) {
        ++r;
        for (size_t c = 0; c < footer.size(); ++c)
            f(r, int(c), footer[c], true);
    }
}

} // namespace kav
