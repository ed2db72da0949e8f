#pragma once

#include "widgets/data_grid.h"
#include "widgets/grid_model.h"

#include <QAbstractItemView>
#include <QStringList>
#include <QTableView>

namespace kavtest {

// The captions of the columns a grid shows, left to right.
inline QStringList shownCaptions(const kav::DataGrid& grid)
{
    QStringList shown;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.view()->isColumnHidden(c))
            shown << grid.model()->headerData(c, Qt::Horizontal).toString();
    return shown;
}

} // namespace kavtest
