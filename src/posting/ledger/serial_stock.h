#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class Session;

// Serial-number stock (qmv_tkc): per goods, warehouse and serial number whether
// that unit is in stock (t_sl 1) or gone out (0). A serial list is the text of a
// document line (g_xlh); an empty list makes every routine do nothing.

// The items of a serial list: split at commas, blanks, tabs and line breaks; a
// double-quoted item may hold any of these ("" inside quotes is one quote);
// empty items are skipped.
QStringList splitSerialList(const QString& list);

// Inserts every item as in stock, dated `date`.
void addXlhIn(
    Session& session, const QString& goods, const QString& warehouse, const QString& serials, const QString& date);
// Sets every item in (`inStock`) or out of stock, inserting a row when missing.
void setXlhSl(Session& session, const QString& goods, const QString& warehouse, const QString& serials, bool inStock,
    const QString& date);
// A stocktake: every serial of the goods in the warehouse goes out, then the
// listed ones are set as setXlhSl does.
void setXlhPd(Session& session, const QString& goods, const QString& warehouse, const QString& serials, bool inStock,
    const QString& date);
// Removes the listed serials of the goods in every warehouse.
void deleteXlh(Session& session, const QString& goods, const QString& serials);
// Removes the listed serials of the goods in one warehouse.
void deleteXlhCk(Session& session, const QString& goods, const QString& warehouse, const QString& serials);

// The checks return the offending items, each followed by CR LF; empty when
// every item passes.
// Items not in stock in the warehouse (before accepting an outgoing line).
QString findXlhNotInKc(Session& session, const QString& serials, const QString& goods, const QString& warehouse);
// Items not registered as gone out of the warehouse (before a sales-return line).
QString findXlhNotSold(Session& session, const QString& serials, const QString& goods, const QString& warehouse);
// Items already known for the goods in any warehouse.
QString findXlhUsed(Session& session, const QString& serials, const QString& goods);

// A memo's serial text as a line's serial list is stored: one serial a line,
// the lines separated by CR LF whatever break the memo gave them.
QString serialMemoText(const QString& memo);

// The oldest serial in stock of the goods in the warehouse, empty when none.
QString getFirstKcXlh(Session& session, const QString& goods, const QString& warehouse);

} // namespace kav
