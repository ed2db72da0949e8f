#pragma once

#include "core/db/db.h"
#include "core/lookups.h"
#include "posting/approval.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kav {

class Prompt;
class Session;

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
// a_name, dw_name, g_sptm, g_xlh and g_xlh2 under those names.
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
    // Columns only some kinds have; empty when the kind has none.
    QString serials2 = QStringLiteral("g_xlh2"); // serial numbers on one line
    QString cost = {}; // cost price per line unit
    QString costTotal = {}; // cost times quantity
    QString retail = {}; // retail price
    QString factor = {}; // base units per line unit
};

// The values of one line as a dialog or a scan computed them.
struct DocLineValues {
    QString goods, unit, barcode, note, serials, serials2;
    double price = 0, taxPrice = 0, tax = 0, discount = 1, qty = 0, baseQty = 0;
    double amount = 0, taxAmount = 0, total = 0;
    // Written only to the columns a kind has (DocLineColumns::cost ...); a
    // retail price left unset is the kind's default (DocKind::completeLine).
    double cost = 0, factor = 1;
    std::optional<double> retail;
};

// Where a line is being written: what a kind needs to complete it.
struct LineContext {
    QString warehouse, date, party;
};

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
    double tax = 0; // tax rate of the new line in percent
    QString refusal; // set: the scan is refused with this text (the box keeps it)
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
};

// One document kind of the document frame: its tables, columns, texts and
// the hooks through which it differs from the others. A new kind is a new
// DocKind value; the service, the picker, the line editor and the frame
// windows stay as they are.
struct DocKind {
    // Identity.
    QString code; // number prefix, stock-check kind and print line kind ("CJ")
    QString context; // picker context of the entry tab ("cgjh"); the pending tab adds "sh"
    QString ledgerFlag; // gl_flag of its stock-ledger rows ("cj"); empty when it posts none
    QString headerTable, lineTable;

    // Header columns.
    QString dateCol, statusCol, checkerCol, chkDateCol, noteCol, handlerCol;
    QString warehouseCol = QStringLiteral("ck_sn");
    QString contractCol; // contract code column, empty when the kind has none
    DocLineColumns line;

    PartyKind party = PartyKind::None;
    int warehouses = 1;
    // Staff flag of the handler list ("u_cg", "u_xs") and the price kind of
    // the column rights ("cj" purchase prices, "xs" sale prices).
    QString handlerFlag = QStringLiteral("u_cg");
    QString priceKind = QStringLiteral("cj");
    // Returns keep their amounts positive on the lines and store the header
    // negative; pending and query lists show header amounts times this sign.
    double pendingSign = 1;

    // Rights (module column and positions; 0 = not checked).
    QString rightModule;
    int rightEntry = 0, rightApprove = 0, rightUnapprove = 0, rightDelete = 0, rightPendingAdd = 0;

    // Texts.
    QString emptyText = QStringLiteral("单据中没有业务发生，不能保存！");
    QString askSavePending; // the save question when the document stays pending
    QString askSaveApprove; // ... when it is approved on save
    QString saveLogText; // %1 number, %2 line count
    QString deleteLogText; // followed by the number
    QString lastLineLogText; // followed by the number

    // Save.
    // Header checks in their order; the first refusal text, empty when all pass.
    std::function<QString(Session&, const DocHeaderInput&)> headerCheck;
    // Stock check at save (getKcbzMsg with the kind's code).
    bool stockCheckAtSave = false;
    // Appends the header row with status 0 under in.djh.
    std::function<void(Session&, const DocHeaderInput&)> writeHeader;
    // Steps after the header, inside the save's transaction (balancing,
    // marking a source document). A refusal rolls the whole save back.
    std::function<StepResult(Session&, const DocHeaderInput&)> afterHeader;

    // Approval and un-approval of one document.
    std::function<ApproveResult(Session&, Prompt&, const QString& djh)> approve;
    std::function<UnapproveResult(Session&, Prompt&, const QString& djh, const UnapproveOptions&)> unapprove;

    // Lines.
    // Quantity that moves stock when a line's quantity becomes q (0 with the
    // kind's "receive later" setting).
    std::function<double(Session&, double q)> moveQtyFor;
    // Columns of a new line the kind sets beyond the common ones.
    std::function<void(Session&, QList<QPair<QString, QVariant>>&)> newLineExtras;
    // The price proposed for a goods item in a unit (first unit = base unit).
    std::function<double(Session&, const QString& goods, const QString& unit)> proposedPrice;
    // The price proposed to a party (customer price lists); replaces
    // proposedPrice where the party is known.
    std::function<double(Session&, const QString& party, const QString& goods, const QString& unit)> partyPrice;
    // Completes a line before it is written (cost, unit factor, retail price).
    std::function<void(Session&, const LineContext&, DocLineValues&)> completeLine;
    // The line editor's history of the goods for the party; empty sql: the
    // kind's own approved lines.
    std::function<SqlQuery(Session&, const QString& goods, const QString& party)> history;
    // The line editor's check of its serial numbers before writing; false
    // keeps the editor open (the kind has said why).
    std::function<bool(Session&, Prompt&, const QString& goods, const QString& warehouse, const QString& serials)>
        serialCheck;
    // The picker's goods list when the kind decides it (nullopt: the shared lists).
    std::function<std::optional<SqlQuery>(
        Session&, const QString& warehouse, const QString& party, const QString& category)>
        pickerGoods;
    // The goods a scanned barcode stands for; nullopt when none (the message
    // is `barcodeNotFound`).
    std::function<std::optional<BarcodeHit>(Session&, const QString& barcode, const QString& warehouse)> barcodeLookup;
    QString barcodeNotFound;
    // Price column of the materials of a kit ("g_jj").
    QString kitPriceColumn = QStringLiteral("g_jj");

    // Amounts of a pending document after its lines changed (updateCheckShdjYfje).
    std::function<void(Session&, const QString& djh)> pendingTotals;
    // After a pending document was deleted, inside the deletion's transaction.
    std::function<void(Session&, const QString& djh)> afterDelete;

    // Lists. Columns beyond the joined names that the pending list and the
    // document view select from the header (alias a).
    QString pendingExtraSelect;
    QString docViewExtraSelect;
    // The keyword of the document view searches these header columns.
    QStringList docViewKeyColumns;

    // Printing.
    QString printHeadKind; // setPrinDjHead kind ("cgjh")
    std::function<QString(const Session&)> documentTemplate; // report file of one document
    QString pendingTemplate, docListTemplate, summaryTemplate, detailTemplate;
    QString docListTitle; // "采购业务单据表" after the party text

    QString pendingContext() const { return context + QStringLiteral("sh"); }
    // The price of a new line: partyPrice when the kind has one, else proposedPrice.
    double priceFor(Session& s, const QString& party, const QString& goods, const QString& unit) const
    {
        if (partyPrice)
            return partyPrice(s, party, goods, unit);
        return proposedPrice ? proposedPrice(s, goods, unit) : 0.0;
    }
};

} // namespace kav
