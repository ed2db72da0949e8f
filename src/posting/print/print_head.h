#pragma once

#include "core/db/db.h"
#include "posting/kinds/posting_kind.h"
#include "report/report_variables.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace kav {

class Session;

// What a trading slip or order prints of its header row and its partner.
struct TradeSlip {
    enum class Party { Supplier, Customer };
    enum class Balance {
        None,
        BeforeAndAfter, // khqk / ljqkje: the partner's balance before and after the document
        Current, // both the account's latest balance (a document never booked)
    };
    QString table; // header table
    QString prefix; // the header's column prefix ("j_")
    QString dateCol;
    QString headerSql; // how the row is read (one parameter: the number); empty: the standard header
    bool account = true; // Kmmc: the payment account text
    bool amounts = true; // xxyf / xxsf: due and paid; aName: the operator; gldjh2: the source number
    // Further variables and the columns of the header row they print ("yunfei" <- "j_yf").
    QList<QPair<QString, QString>> more;
    Party party = Party::Supplier;
    bool partyCode = false; // ghsBh: the supplier's code
    bool partyNote = true; // khNote: the customer's note
    Balance balance = Balance::BeforeAndAfter;
    bool capitals = true; // yf / sf: due and paid in capitals
    static TradeSlip of(const PostingKind& kind, Party party);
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
    double number(const QString& col) const;
    void fields(std::initializer_list<Field> list);

    // The standard header query: the header row with its warehouse and handler.
    void standardHeader(const char* table);

    // Company, then the header row of `slip` with its warehouse (ckName),
    // handler (uName), date (jhDate), note, checker and approval date, what
    // the slip says it prints besides, the partner and its balance.
    void tradeHeader(const TradeSlip& slip);
    // The header row of a document a department takes goods with or brings
    // back (requisitions, production): warehouse, department, handler, date,
    // checker, approval date and note under the header's column prefix.
    void departmentHeader(const QString& table, const QString& prefix, const QString& dateCol);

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
    void balances(const QString& type, const QString& partyCol, const QString& status, const QString& jsfs,
        const QString& due, const QString& paid);
    // Both balances are the account's latest one (a document never booked).
    void currentBalance(const QString& type, const char* partyCol);

    Session& session() { return s_; }
    const QString& docNumber() const { return number_; }

private:
    Session& s_;
    QString number_;
    Rows row_;
};

// The printing of a stock document: its header key and hook, its lines and
// the text of the print's log row; the template's own variables stay.
PostingKind::Printing slipPrinting(
    const QString& headKey, const std::function<void(PrintHead&)>& head, const QString& linesSql, const QString& log);

// The printing of a document a department takes goods with or brings back:
// the company (`fullCompany` false: without its contact and note), the
// kind's header row (PrintHead::departmentHeader), its lines and the text of
// the print's log row.
PostingKind::Printing departmentPrinting(const PostingKind& kind, const QString& headKey, bool fullCompany,
    const QString& linesSql, const QString& log);

// The printing of a trading document or order: its header key, the header
// of `slip` (PrintHead::tradeHeader) followed by the kind's own steps `rest`
// (may be unset);
// its variables replace the template's own; its lines and the text of the
// print's log row.
PostingKind::Printing tradePrinting(const QString& headKey, const TradeSlip& slip,
    const std::function<void(PrintHead&)>& rest, const QString& linesSql, const QString& log);

// The printing of a return (purchase or sales): its header without the
// amounts' columns, every line with its goods' names in entry order.
PostingKind::Printing returnPrinting(const QString& headKey, const TradeSlip& slip,
    const std::function<void(PrintHead&)>& rest, const QString& lineTable, const QString& log);

} // namespace kav
