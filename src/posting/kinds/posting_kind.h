#pragma once

#include "core/figure_rights.h"
#include "core/system_settings.h"
#include "posting/kinds/ledger_row_kind.h"
#include "posting/kinds/stock_rules.h"
#include "posting/kinds/trade_kinds.h"
#include "posting/kinds/unapprove_kind.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

namespace kav {

class PrintHead;
class Session;
struct DocKind;

// How a pending document of a kind moves to another day.
enum class DateChange {
    None, // never moved; the date-change dialog proposes no number for it
    Numbered, // the date-change dialog proposes numbers of the new day (the kind writes the move itself)
    NumberedWithPlaces, // ... in the dialog that also shows warehouse, department and handler
    Plain, // moveStockDocument: number, day and note
    WithPlaces, // ModiDateLy: number, day, warehouse, department, handler and note
};

// What the shared posting code (approval, un-approval, the duplicate-number
// repair, the date change, the stock checks and printing) needs to know of a
// document kind. Each kind defines its descriptor once, in its own kind file,
// and it is registered by registerPostingKind; the shared code reads it by the
// number's prefix and never asks for a kind's code.
struct PostingKind {
    QString code; // number prefix ("CJ")
    QString headerTable, lineTable; // lineTable: also where the numbers of a day are drawn from
    QString prefix; // prefix of the header's own columns ("j_")
    QString statusCol, dateCol, noteCol; // header columns
    QString ledgerFlag; // gl_flag of its stock-ledger rows ("cj")
    // The document's short name where a shared print names it ("借货").
    QString docName;
    // The descriptor of the kind's own window (its kind file's accessor);
    // nullptr for a kind without one.
    const DocKind& (*window)() = nullptr;

    // Several operators saving under one number at once are sorted out before
    // the document is approved (resolveDupDjh).
    bool repairsDupNumbers = false;

    // The date change.
    DateChange dateChange = DateChange::None;
    // The new date is stored without the time of day (a stocktake's count
    // stands for the whole day).
    bool movesDayOnly = false;
    // A move to another warehouse is refused while a goods item of the lines
    // has no stock row there.
    bool moveNeedsGoodsInWarehouse = false;
    // A move to another warehouse asks the stock question of the kind.
    bool moveChecksStock = false;

    // The stock check (getKcbzMsg): the line column of the base-unit quantity
    // the document takes out of its warehouse (empty: the kind is not
    // checked) and what the message says would be refused or go negative.
    QString shortageQty;
    QString shortageVerb;

    // Printing: the setting that chooses the template of its documents
    // (nullptr: none does), and the setting that makes every print ask for the
    // template variant first (empty: none).
    QString ReportFiles::*chosenTemplate = nullptr;
    QString printChoiceSetting;

    // How a stored document of the kind is bound to its template
    // (setPrinDjHead / getPrinSpSql, posting/print/print_binding.h). Kinds that
    // share a slip (a loan and its settlement) name the same keys and build
    // them alike; the first kind registered under a key answers for it.
    struct Printing {
        // The header variables: their key ("cgjh"; empty: the kind prints no
        // header of its own), whether they replace the template's own
        // variables, and how they are put together (posting/print/print_head.h).
        QString headKey;
        bool headReplacesAll = false;
        std::function<void(PrintHead&)> head;
        // The printed lines: their key (empty: the code), their statement
        // (one parameter: the number; empty: none), the text of the print's
        // log row, whether the print order of the settings (cs_dysx) is
        // appended, and the line table staged to pad the lines to the page
        // size of the setting `pageSizeSetting` (empty: never padded).
        QString linesKey;
        QString linesSql;
        QString linesLog;
        bool linesOrdered = false;
        QString padTable;
        QString pageSizeSetting;
        const QString& lines(const QString& code) const { return linesKey.isEmpty() ? code : linesKey; }
        // Lines in the print order of the settings, padded with blank rows to
        // the page size of `setting` through the staged rows of `table`.
        void padTo(const QString& table, const QString& setting)
        {
            linesOrdered = true;
            padTable = table;
            pageSizeSetting = setting;
        }
        // The template variants (caption, file) offered before a print when
        // printChoiceSetting asks; the one chosen goes into chosenTemplate.
        QList<QPair<QString, QString>> variants;
        // How its printed lines and header figures are priced, for the rights
        // over figures (core/figure_rights.h): purchase and stock documents at
        // cost, sales at sale prices; empty: unknown (both rights).
        std::function<PriceBasis(const Session&)> prices;
    } printing;

    // How the trading routines approve, pay, change and take it back (trading
    // documents; empty code: none).
    trade::TradeKind trade;

    // How approveStockDocument posts it (stock documents).
    stockapproval::Rules stock;

    // Un-approval: the right, texts, checks and reversal of the kind, put
    // together from the building blocks of posting/approval/unapprove_frame.h.
    // A kind without a reversal is never un-approved (unCheckByNumber).
    unapproval::Kind unapprove;
    bool unapprovable() const { return bool(unapprove.reverse); }

    // The kinds of stock-ledger row (gl_flag) its documents write: how the
    // replays treat them and what the revaluing replay rewrites of them and of
    // the document (posting/kinds/ledger_row_kind.h).
    std::vector<LedgerRowKind> ledgerRows;
};

// The part of a descriptor every kind fills alike: its code and tables, and
// the header's status, date and note columns under the header's column prefix
// ("j_" -> j_status, j_note).
PostingKind basePostingKind(const QString& code, const QString& headerTable, const QString& lineTable,
    const QString& prefix, const QString& dateCol);

// Registers a kind (a kind registered again replaces its former descriptor).
// The program and the test programs register every kind at start
// (registerDocumentKinds), before any document is posted.
void registerPostingKind(const PostingKind& kind);

// The kind of a code or of a number's prefix; nullptr when no kind has it.
const PostingKind* findPostingKind(const QString& code);
// As above; throws DbError for an unknown code.
const PostingKind& postingKind(const QString& code);
// The kind whose code starts `djh`; nullptr for none.
const PostingKind* postingKindOfNumber(const QString& djh);
// Every registered kind, in the order of registration.
std::vector<const PostingKind*> postingKinds();

} // namespace kav
