#pragma once

#include "posting/kinds/doc_kind.h"
#include "posting/kinds/doc_state.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace kav {

class Session;

// Where a whole-document return comes from: an approved purchase receipt for
// a purchase return, an approved sales bill for a sales return. Tables and
// columns are data; the return kind's own file describes its source.
struct WholeReturnSource {
    QString prefix; // numbers that may be returned whole: "CJ", "XS"
    QString headerTable, lineTable; // qmv_jhd / qmv_jhsp
    QString statusCol; // j_status: only approved documents (1) go back whole
    QString returnedCol; // j_th: 1 once a return was saved from it
    QString returnNoCol; // j_dhdid: the number of that return
    QString partyCol; // ghs_sn, kh_sn
    // Header columns the return's entry tab takes over; without invoice
    // columns the return starts with no invoice of its own.
    QString dueCol, paidCol, noteCol, invoiceNoCol, invoiceAmountCol;
    // Columns of the return's line table and the source line expressions
    // they are copied from (every line, full quantities, serial numbers).
    QList<QPair<QString, QString>> lineCopy;
    // The source took its goods in (a receipt: a copied line takes back its
    // stock-in ids) or out (a sale: its stock-out ids); `ledgerFlag` is the
    // source's flag in those lists ("cj", "xs").
    bool stockIn = true;
    QString ledgerFlag;

    // "单据…不能退货，只有“CJ”开头的单据才能退货！" for a number of another kind.
    QString notSourceText(const QString& number) const;
};

// What a return marks on its source and the source header columns its entry
// tab takes over (without invoice columns the return starts with no invoice).
struct WholeReturnMarks {
    QString returned, returnNo; // j_th, j_dhdid
    QString due, paid; // j_yfje, j_sfje
    QString invoiceNo = {}, invoiceAmount = {};
};

// The source of `returnKind` described by the source document's own kind: its
// prefix, tables, status, note, party and ledger flag. A copied line takes
// the source line's goods, unit, barcode, serial numbers, prices, quantities,
// amounts, tax, discount, note and costs into the return kind's columns of the
// same meaning, linked to the source line (gl_djh2, idck); `extraCopy` adds
// columns only the return kind has (return column, source expression).
WholeReturnSource wholeReturnSource(const DocKind& source, const DocKind& returnKind, const WholeReturnMarks& marks,
    bool stockIn, const QList<QPair<QString, QString>>& extraCopy = {});

// The source header as the return's entry tab takes it over.
struct WholeReturnHeader {
    QString number, party, partyName, warehouse, warehouseName, handler, handlerName, note, invoiceNo;
    qint64 id = 0; // the source's header row: the return is of that document, not a newer one under its number
    double due = 0, paid = 0, invoiceAmount = 0;
};

// The whole-document return of one return kind. Both ways into it use these
// steps: the query window that picks the source document and the document
// window that hands its own document over. So the same rule refuses a
// document returned before, and the lines are copied one way (serial
// numbers and stock ids included), exactly once.
class WholeReturn {
public:
    WholeReturn(Session& session, const DocKind& returnKind, const WholeReturnSource& source);

    // Why `number` cannot be returned whole ("" when it can): another kind's
    // number, or a document a saved return was made from already.
    QString refusal(const QString& number) const;
    // The approved source document with its names; nullopt when there is none.
    std::optional<WholeReturnHeader> header(const QString& number) const;
    // Copies every line of `number` into this operator's draft `draft` (a
    // fresh number first when another operator uses it) in one transaction
    // and returns the draft's number. Lines copied before from the same
    // document into that draft are not copied twice. `serials`: the lines'
    // serial numbers come along.
    QString copyLines(const QString& number, const QString& draft, const QString& date, bool serials = true) const;
    // After the return's header was written: marks the source returned by
    // `returnNo`, refused when another return took it meanwhile, or when the
    // source is no longer the approved document the lines were copied from
    // (`source.id`: its header row as read then).
    StepResult mark(const QString& returnNo, const DocRef& source) const;
    // A pending return that was deleted frees its source document.
    void release(const QString& returnNo) const;

    static const QString kAlreadyReturned;

private:
    Session& s_;
    const DocKind& kind_;
    const WholeReturnSource& src_;
};

// A return kind's whole-return steps as plain functions, for the callers that
// name them (cgth::readReceipt); `Of` gives the kind's WholeReturn.
template <WholeReturn (*Of)(Session&)> struct WholeReturnSteps {
    static QString refusal(Session& s, const QString& number) { return Of(s).refusal(number); }
    static std::optional<WholeReturnHeader> header(Session& s, const QString& number) { return Of(s).header(number); }
};

} // namespace kav
