#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "frontdesk/pz_buffer.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace kav {

class Prompt;
class Session;

// What the assembly window shows of the sheet besides its lines.
struct QtSheetHeader {
    QString djh; // the sheet's number
    QString khSn; // the customer taken from the panel (or the default)
    QString khText; // the text of the customer field
    QString ckSn; // warehouse code
    QString uSn; // adviser's staff code
    QString kmmc; // cash or bank account name
    QDateTime date; // the picked date (and time)
    QString note;
    // The customer's row as it was taken (QtSheet::customerRow); without
    // one the customer is looked up by its code.
    ShownRow customer = {};
};

// The amounts of the settlement dialog.
struct QtSettlement {
    double total = 0; // 应收金额: the sum of the lines
    double settled = 0; // 结算金额
    double discount = 0; // 优惠金额
    // 记账金额: what goes on the customer's account.
    double onAccount() const { return total - settled - discount; }
};

// The front desk's assembly of a PC configuration sheet for a customer: the
// operator's buffer rows of the sheet number, the default template, the lines
// edited in place, the date change, templates in and out, and the submission
// that stores the sheet and turns it into an approved sales bill.
class QtSheet {
public:
    QtSheet(Session& session, Prompt& prompt);

    ConfigBuffer& buffer() { return buffer_; }

    // Starts a sheet: a new XS number, the default customer and the default
    // template's parts. An activation clears every buffer row of the operator
    // and loads the template with its prices; a new sheet after a save or a
    // submission clears only its own number and loads the parts without
    // prices. Returns the number.
    QString start(bool activation);
    const QString& number() const { return djh_; }
    // A saved sheet recalled into the buffer under its own number.
    void adopt(const QString& djh);
    // The operator's default template: the first of theirs marked default,
    // else the built-in "xt0001".
    QString defaultTemplate();

    // The list of the lines grid: the operator's lines that hold a goods item
    // (with the category of the goods and its costs); after a template import
    // until the sheet starts again, is recalled or renumbered by a date
    // change, every slot of the number, those without a part too.
    SqlQuery gridQuery() const;
    int lineCount();
    // The lines that hold a part.
    int partCount();

    // The window's lists.
    ComboList advisers(const QString& shownBefore);
    ComboList warehouses();
    ComboList accounts();
    static QString customerListSql();

    // The columns of a customer the panel lists.
    static const QStringList kCustomerColumns;
    // The customer `code` as a list that reads it now shows it.
    ShownRow customerRow(const QString& code);
    // 删除 of the customer panel on the customer as the panel showed it:
    // refused while the customer has postings and for the built-in customer,
    // then asked; removes only the customer row. True when deleted; false
    // (told) also when another PC changed or deleted the customer meanwhile.
    bool deleteCustomer(const ShownRow& customer);
    bool deleteCustomer(const QString& code) { return deleteCustomer(customerRow(code)); }

    // A typed price; below the cost of the goods in the warehouse it asks
    // first. False when the operator keeps the line as it was.
    bool enterPrice(qint64 line, const QString& warehouse, double price);
    bool enterQuantity(qint64 line, double quantity);
    // The warranty note chosen in the drop-down. False when it is the item
    // that opens the note list, which the window then shows.
    bool chooseNote(qint64 line, const QString& note);
    // After the note list closed without writing a note into the line.
    void noteListLeft(qint64 line);
    // Asks first; false when the operator keeps the lines.
    bool clearAll();

    // A new date renumbers the sheet to the next free number of that day;
    // the same day as last time changes nothing. Errors leave the number.
    QString dateChanged(const QDate& date);
    // A template chosen in the manager (as the manager showed it) replaces
    // the lines; false (told) when another PC deleted or changed it meanwhile.
    bool importTemplate(const ShownRow& tmpl);
    bool importTemplate(const QString& tmpl);
    // The sheet's rows become the lines of the new template `tmpl`.
    bool saveAsTemplate(const QString& tmpl);
    // After the slot editor: nothing to write, the grid re-reads.

    // The refusals before the settlement dialog, in their order; the total
    // the dialog shows when the sheet may go on.
    bool checkSubmit(const QtSheetHeader& h);
    double total();

    enum class Outcome { Posted, Saved, Refused };
    struct Result {
        Outcome outcome = Outcome::Refused;
        QString djh; // the number the sheet was stored under
    };
    // Stores the sheet (with the settlement's amounts) and, unless `saveOnly`,
    // writes and posts its sales bill; all in one transaction. A number that
    // another sheet or bill took meanwhile is replaced by the next free one.
    // Afterwards the buffer of the number is gone; the window starts a new
    // sheet.
    Result submit(const QtSheetHeader& h, const QtSettlement& settlement, bool saveOnly);

    // The print of the sheet: its variables.
    std::vector<std::pair<QString, QString>> printVariables(const QtSheetHeader& h);
    Rows printRows();

    // Closing the window: the buffer of the number goes and the exit is
    // logged, errors ignored.
    void close();

private:
    // The lines grid and its part count under the number `djh`.
    SqlQuery sheetQuery(const QString& djh) const;
    int partCountOf(const QString& djh);

    Session& s_;
    Prompt& p_;
    Db& db_;
    ConfigBuffer buffer_;
    QString djh_;
    QString lastDjDate_;
    bool slotView_ = false; // the grid lists every slot (after a template import)
};

} // namespace kav
