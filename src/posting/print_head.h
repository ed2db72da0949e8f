#pragma once

#include "core/db/db.h"
#include "posting/posting_kind.h"
#include "report/report_variables.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace kav {

class Session;

// The header every trading slip and order prints from its header row.
struct TradeSlip {
    QString table; // header table
    QString prefix; // the header's column prefix ("j_")
    QString dateCol;
    bool account = true; // Kmmc: the payment account text
    bool amounts = true; // xxyf / xxsf: due and paid; aName: the operator; gldjh2: the source number
    QString headerSql; // how the row is read (one parameter: the number); empty: the standard header
    static TradeSlip of(const PostingKind& kind);
};

// Puts together the header variables of one stored document for its template
// (setPrinDjHead). A kind's printing hook opens its header row and names the
// variables it fills; the partner, balance and capitals steps read the open
// row. Every value is plain data: a quote in a customer's name prints as
// typed.
class PrintHead {
public:
    PrintHead(Session& session, const QString& number);

    ReportVariables vars;

    // Variable name -> column of the header row.
    struct Field {
        const char* var;
        const char* col;
    };

    // Reads the first row of `sql` (one parameter: the document number).
    void open(const QString& sql);
    QString col(const QString& name) const;
    double number(const char* col) const;
    void fields(std::initializer_list<Field> list);

    // The standard header query: the header row with its warehouse and handler.
    void standardHeader(const char* table);

    // Company, then the header row of `slip` with its warehouse (ckName),
    // handler (uName), date (jhDate), note, checker and approval date, and
    // what the slip says it prints besides.
    void tradeHeader(const TradeSlip& slip);
    // yf and sf from the due and paid columns under `prefix`.
    void amountCapitals(const QString& prefix);

    // The company variables; production documents print without contact and note.
    void company(bool full = true);

    // Partner data from its master row; the header row must be open.
    void supplier(bool withCode = false);
    void customer(bool withNote = true);

    // yf and sf: the due and paid amounts in capitals.
    void capitals(const char* due, const char* paid);

    // khqk / ljqkje: the partner's balance before and after this document.
    // The balance is the account's latest one; an approved document booked to
    // the account is already in it and is taken out for "before", a pending
    // one is added for "after".
    void balances(const QString& type, const char* partyCol, const char* status, const char* jsfs, const char* due,
        const char* paid);
    // Both balances are the account's latest one (a document never booked).
    void currentBalance(const QString& type, const char* partyCol);

    Session& session() { return s_; }
    const QString& docNumber() const { return number_; }

private:
    Session& s_;
    QString number_;
    Rows row_;
};

// The printing of a trading document or order: its header key, the header
// of `slip` (PrintHead::tradeHeader) followed by the kind's own steps `rest`;
// its variables replace the template's own. The kind adds its lines.
PostingKind::Printing tradePrinting(
    const QString& headKey, const TradeSlip& slip, const std::function<void(PrintHead&, const TradeSlip&)>& rest);

// The printed lines of a return (purchase or sales): every line of `lineTable`
// with its goods' names, in entry order.
QString returnPrintLinesSql(const QString& lineTable);

} // namespace kav
