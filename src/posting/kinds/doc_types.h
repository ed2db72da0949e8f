#pragma once

// The small types a document kind names and its service exchanges: parties,
// line columns, header input, filters, picker and line-check values.

#include "core/db/db.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kav {

// Who the counterpart of a document is.
enum class PartyKind { None, Supplier, Customer, Department };

// The master table of a party kind and the columns the lists search.
struct PartyTable {
    QString table; // qmv_ghsxx
    QString code; // ghs_sn (also the header's column)
    QString name; // ghs_name
    QString shortCode; // ghs_jm
    QString allText; // the text that lists every party ("全部供货商")
    QString currentText; // "当前供货商", also read as no filter
};
PartyTable partyTable(PartyKind kind);

// Columns of a line table. Every line table also carries id, gl_djh, g_sn,
// a_name and g_xlh under those names. A column the table lacks is left empty:
// nothing is written to it, and in amounts a missing tax counts as 0, a
// missing discount as 1 and a missing tax price as the price.
struct DocLineColumns {
    QString price; // unit price without tax
    QString taxPrice; // unit price with tax
    QString tax; // tax rate in percent
    QString discount; // discount factor (1 = none)
    QString qty; // quantity in the line's unit
    QString baseQty; // quantity in base units
    QString amount; // amount without tax
    QString taxAmount; // tax amount
    QString total; // amount with tax; documents total this column
    QString note; // line remark
    QString moveQty; // quantity that moves stock at approval; empty when the kind has none
    QString unit = QStringLiteral("dw_name"); // the line's unit
    QString barcode = QStringLiteral("g_sptm"); // the barcode scanned for it
    // The unit factor the line stores; empty when the kind keeps none (the
    // unit's factor as it stands is taken then).
    QString factor;
};

// The values of one line as a dialog or a scan computed them.
struct DocLineValues {
    QString goods, unit, barcode, note, serials, serials2;
    double price = 0, taxPrice = 0, tax = 0, discount = 1, qty = 0, baseQty = 0;
    double amount = 0, taxAmount = 0, total = 0;
};

// How typed text is cleaned before it is stored: the full routine
// (toSafeText), the one that keeps ( ) + - / (toSafeName), or not at all
// (trimmed only; the values are bound, so nothing reaches the SQL text).
enum class TextCleaning { Full, Name, None };

// What the entry tab hands to a save: the header controls as the operator
// left them. `extra` holds what only one kind has (amounts paid, freight...).
struct DocHeaderInput {
    QString djh; // provisional number; the save may renumber it
    QString date; // yyyy-MM-dd
    QString party, partyName;
    QString warehouse, warehouse2;
    QString handler, handlerName;
    QString note, sourceNo;
    QHash<QString, QVariant> extra;
    // The draft's lines as the window last showed them
    // (DocumentService::draftStamp); empty: as the save finds them when it
    // starts.
    QString linesSeen;
    // The payable the window showed beside the typed paid amount (kinds
    // whose save hooks give a payable); unset: not checked.
    std::optional<double> payableSeen;

    double number(const QString& key) const { return extra.value(key).toDouble(); }
    QString text(const QString& key) const { return extra.value(key).toString(); }
};

// The answer of a step inside the save: go on, or stop with a message (the
// whole save is then rolled back).
struct StepResult {
    bool ok = true;
    QString message;
    static StepResult go() { return {}; }
    static StepResult refuse(const QString& text) { return { false, text }; }
};

// What a barcode stands for on a new line.
struct BarcodeHit {
    QString goods, unit;
    double factor = 1;
    double price = 0;
    QString refusal; // set: the scan is refused with this text (the box keeps it)
    QString question; // set: asked first; No adds nothing (the box keeps it)
    // Columns of the new line beyond the common ones (the barcode's note, the
    // first serial number in stock...).
    QList<QPair<QString, QVariant>> columns = {};
};

// Where a line is written: what the kind's own columns of a line are
// computed from (cost at the date and warehouse, the customer's price...).
struct LinePlace {
    QString goods, unit, warehouse, party, date;
    double qty = 0; // quantity in the line's unit
    double factor = 1; // the unit's factor to the base unit
    bool staging = false; // a picker's staging row (its ts_ columns)
    bool fresh = false; // a new line or staged row, not a change of one
    // False: only the fixed marks of a new row are asked for (a staged row
    // moving into the lines, a kit's materials); the goods are not known.
    bool placed = true;
    qint64 rowId = 0; // the line or staged row being changed; 0 for a fresh one
    bool kit = false; // a kit's material added as a line of its own
    bool scanned = false; // a new line of a scanned barcode
    bool edited = false; // written by the line editor (not a pick, scan or kit)
    // The line editor's price without tax (rounded), for kinds that keep the
    // price a new line was written with.
    double price = 0;
    // The base-unit cost typed in the line editor's cost box; unset: the cost
    // at the date in the warehouse.
    std::optional<double> baseCost = {};
    // The sale price typed in the line editor's sale-price box (rounded), for
    // kinds that keep one beside the price; unset: the preset one.
    std::optional<double> salePrice = {};
};

// The document a hook works for, as the window shows it: nothing is read
// from the session's dialog slots.
struct DocContext {
    QString djh; // the draft's or pending document's number
    QString date; // yyyy-MM-dd
    QString party; // supplier, customer or department code
    QString warehouse; // ck_sn
};

// Filters of the pending list and the query tab, as typed (cleaned by the service).
struct PendingFilter {
    QString party;
    QString key;
    bool descending = false;
};
struct QueryFilter {
    QString from, to; // yyyy-MM-dd
    QString party;
    QString key;
    // Code; "-1" every warehouse. Empty too, except in the order views: there
    // an empty code is no warehouse's (an operator bound to warehouses who has
    // none to choose sees no order).
    QString warehouse = QStringLiteral("-1");
    bool withVoid = false; // void documents too (kinds that can void)
    QString warehouse2 = {}; // the second warehouse's code (transfers); empty or "-1": every one
    QString handler = {}; // handler code; empty or "-1": every handler
    QString partyCode = {}; // the summary row's party code (lines below it); empty: any
};

// Whether a filter's code filters: "" and "-1" stand for every one.
inline bool isFilterSet(const QString& code)
{
    return !code.isEmpty() && code != QLatin1String("-1");
}

// The goods list a picker asks for: a category (gc_sn, empty: all) and the
// state of its two boxes (goods of the warehouse, goods of the party).
struct PickerListFilter {
    QString category;
    bool warehouseOnly = false;
    bool partyOnly = false;
};

// What a picker's batch does with one goods item of a kind that checks it.
struct PickerStage {
    bool stage = true;
    QString serials; // the staged line's serial numbers
};

// A line as the line editor is about to write it, for the kind's own check.
// The check may change the quantity (to the count of serial numbers).
struct LineCheck {
    QString goods, unit, warehouse;
    QString date; // the document's date (costs)
    QStringList serials;
    double qty = 0;
    double factor = 1;
    QString stock; // 当前库存 as the editor showed it
    double price = 0; // price without tax per line unit, before the discount
    double discount = 1;
    std::optional<double> baseCost = {}; // the cost box, when the editor shows it
};

} // namespace kav
