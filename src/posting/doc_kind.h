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
};

// The values of one line as a dialog or a scan computed them.
struct DocLineValues {
    QString goods, unit, barcode, note, serials, serials2;
    double price = 0, taxPrice = 0, tax = 0, discount = 1, qty = 0, baseQty = 0;
    double amount = 0, taxAmount = 0, total = 0;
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
    QString warehouse = {}; // code; empty or "-1": every warehouse
    bool withVoid = false; // void documents too (kinds that can void)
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
    QString askApproveOne; // "单据审核"; empty: the shared question
    QString onlyDocViewUnapprove; // "取消审核" outside the document view; empty: the shared text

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
    // The goods a scanned barcode stands for; nullopt when none (the message
    // is `barcodeNotFound`).
    std::function<std::optional<BarcodeHit>(Session&, const QString& barcode, const QString& warehouse)> barcodeLookup;
    QString barcodeNotFound;
    // Scans of a goods item already on the draft add to its line (with
    // cs_possk); false: every scan is a new line.
    bool scanAccumulates = true;
    // A scanned text is read up to this text; empty: all of it.
    QString barcodeStop;
    // Lines carry serial numbers: grid and staging edits keep a quantity at
    // least the line's serial count, and the picker copies staged serials.
    bool linesCarrySerials = true;
    // Price column of the materials of a kit ("g_jj").
    QString kitPriceColumn = QStringLiteral("g_jj");

    // Amounts of a pending document after its lines changed (updateCheckShdjYfje).
    std::function<void(Session&, const QString& djh)> pendingTotals;

    // Lists. Columns beyond the joined names that the pending list and the
    // document view select from the header (alias a).
    QString pendingExtraSelect;
    QString docViewExtraSelect;
    // The keyword of the document view searches these header columns.
    QStringList docViewKeyColumns;
    // Kinds that post no ledger rows query their own tables: the document
    // view, the lines below it and the detail view (unset: the ledger).
    std::function<SqlQuery(Session&, const QueryFilter&)> docViewQuery;
    std::function<SqlQuery(Session&, const QString& djh)> docLinesQuery;
    std::function<SqlQuery(Session&, const QueryFilter&)> detailQuery;

    // Printing.
    QString printHeadKind; // setPrinDjHead kind ("cgjh")
    std::function<QString(const Session&)> documentTemplate; // report file of one document
    QString pendingTemplate, docListTemplate, summaryTemplate, detailTemplate;
    QString docListTitle; // "采购业务单据表" after the party text

    QString pendingContext() const { return context + QStringLiteral("sh"); }
};

} // namespace kav
