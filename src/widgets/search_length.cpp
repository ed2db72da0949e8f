#include "widgets/search_length.h"

#include "core/schema/schema_catalog.h"

#include <QLineEdit>

#include <algorithm>
#include <stdexcept>

namespace kav {

namespace {

// Marks a box as a search: its text is matched, never stored.
void markSearch(QLineEdit* box)
{
    box->setProperty("kavSearch", true);
}

} // namespace

void holdSearch(QLineEdit* box, int length)
{
    markSearch(box);
    box->setMaxLength(length);
}

void holdSearch(QLineEdit* box, const QStringList& columns)
{
    const int widest = SchemaCatalog::accountSet().widestColumn(columns);
    // Columns without a width (memo texts) give none: such a box states its own.
    if (widest <= 0)
        throw std::logic_error("a search box over columns without a width needs its own length");
    markSearch(box);
    box->setMaxLength(widest);
}

bool holdsSearch(const QWidget* box)
{
    return box->property("kavSearch").toBool();
}

int filterRowLength(const QString& field)
{
    const SchemaCatalog& catalog = SchemaCatalog::accountSet();
    int named = 0;
    int widest = 0;
    for (const QString& name : catalog.tableNames())
        for (const ColumnDef& c : catalog.table(name).columns) {
            const int width = declaredWidth(c.type);
            widest = std::max(widest, width);
            if (c.name.compare(field, Qt::CaseInsensitive) == 0)
                named = std::max(named, width);
        }
    return named > 0 ? named : widest;
}

} // namespace kav
