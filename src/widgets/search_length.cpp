#include "widgets/search_length.h"

#include "core/schema/schema_catalog.h"

#include <QLineEdit>

#include <stdexcept>

namespace kav {

void holdSearch(QLineEdit* box, int length)
{
    box->setMaxLength(length);
}

void holdSearch(QLineEdit* box, const QStringList& columns)
{
    const int widest = SchemaCatalog::accountSet().widestColumn(columns);
    // Columns without a width (memo texts) give none: such a box states its own.
    if (widest <= 0)
        throw std::logic_error("a search box over columns without a width needs its own length");
    box->setMaxLength(widest);
}

} // namespace kav
