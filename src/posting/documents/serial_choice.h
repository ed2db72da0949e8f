#pragma once

#include "core/db/db.h"
#include "core/grid_query.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Session;

// The list "可选串号：" of a line editor: the serial numbers of one goods item
// in one warehouse that the line may take, each with its tick (qmv_tkc.t_sele).
// Lines going out choose among the serials in stock, lines coming back among
// those gone out of the warehouse. Ticked serials are moved into the line's
// serial memo, one per line. The transfer's list takes the serials whose
// stock mark is exactly 1 (InStockMarked), the others every mark above 0.
class SerialChoice {
public:
    enum class Listing { InStock, InStockMarked, GoneOut };

    SerialChoice(Session& session, QString goods, QString warehouse, Listing listing = Listing::InStock);

    // What opening an editor does to the ticks of the goods' serials: most
    // editors untick those of the warehouse, the loss and overflow editor
    // those of every warehouse; the stocktake's ticks them all, in every
    // warehouse, so that its arrow takes the whole list.
    enum class Opening { ClearWarehouse, ClearEveryWarehouse, TickEveryWarehouse };
    void open(Opening how);
    // Opening the editor: no serial of the goods in the warehouse is ticked.
    void clearTicks();
    // The serials offered, oldest first.
    SqlQuery listQuery() const;
    // The list's search: the serial contains the key.
    static FilterGroup search(const QString& key);
    // Ticks or unticks one serial of the list.
    void setTick(qint64 id, bool on);
    // The memo after the move: every ticked serial of the list (as `filter`
    // narrows it) that is not yet a line of the memo becomes a new line, in
    // the list's order; every ticked serial of it is unticked.
    QString take(const QString& memo, const FilterGroup& filter = {});

private:
    QString condition() const;

    Session& s_;
    QString goods_, warehouse_;
    Listing listing_;
};

} // namespace kav
