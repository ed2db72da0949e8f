#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "posting/approval/date_change.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The date and header change of one saved purchase receipt (CJ), purchase
// return (CT), sales bill (XS) or sales return (XT): date and with it the
// number, party, warehouse, handler, amounts, settlement, account, invoice,
// freight and packing, source number and remark. The lines only follow the
// header's number. A goods exchange (XH) is only shown.
//
// A pending document is changed in place. An approved one has its posting
// removed under the former number, is changed, and is posted again under the
// new number and data; all of that is ONE transaction, so a refused or failed
// re-posting leaves the document, its stock and its accounts as they were.
// Payments or collections registered against an approved document later stay
// with it under its new number; its party cannot change while it has any.
//
// Another PC may change the document while the dialog is open. The save
// acts on the header row the dialog read (by its id), writes only the
// columns the operator changed, never the amount due (the lines' figure,
// shown read-only), and settles on the amounts the header holds inside its
// transaction; it is refused, writing nothing, when the other PC changed a
// column the operator changed too, or the amounts the operator's new paid
// amount or settlement was decided on.
class TradeHeaderChange {
public:
    // `approved`: the opener is a query of approved documents ("jthcx");
    // otherwise a pending list ("cgjh").
    // `docId`: the header row as the opener's list read it (0: the number's).
    TradeHeaderChange(Session& session, Prompt& prompt, const QString& number, bool approved, qint64 docId = 0);

    // The document as loaded. Amounts are shown positive for returns.
    struct Header {
        QString number, kind, day, dateTime;
        QString partySn, partyName, ckSn, ckName, uSn, uName, note;
        int jsfs = 0;
        QString kmmc;
        double due = 0, paid = 0, freight = 0, packing = 0, invoiceAmount = 0;
        QString invoiceNo, source, contract;
        bool wePayFreight = false; // the hidden "我方付费" box
    };
    const Header& header() const { return head_; }
    bool found() const { return found_; }
    bool approved() const { return approved_; }
    bool sales() const;
    bool isReturn() const;
    // A goods exchange (XH) is shown, never changed.
    bool exchange() const;

    // What the dialog shows besides the always-shown rows.
    struct Visibility {
        bool settlement = false, account = false, amounts = false, freight = false, invoice = false, source = false;
    };
    Visibility visibility() const;

    ComboList warehouses() const;
    ComboList handlers() const;
    ComboList accounts() const;
    ComboList settlements() const;
    // The supplier or customer list of the party search (enabled parties,
    // in the operator's warehouse scope, by id).
    SqlQuery partyQuery() const;

    DocumentDateStep& dateStep() { return step_; }

    struct Input {
        QString partySn, ckSn, uSn, note;
        int jsfs = 0;
        QString kmmc;
        double due = 0, paid = 0, freight = 0, packing = 0, invoiceAmount = 0;
        QString invoiceNo, source;
        bool wePayFreight = false;
    };
    // The loaded header as input, for callers that change only a few fields.
    Input unchanged() const;

    struct Result {
        bool close = false; // false: refused, the dialog stays open
        QString number; // the document's number after a save; empty when nothing was written
    };
    // Saves with the number and day of the date step. The amounts are stored
    // as storedFigure() gives them: a typed one at the amount decimals, one
    // left as loaded whole.
    Result save(const Input& typed);

    static constexpr int kNoteLength = 200;

private:
    // The input with its amounts as they are stored.
    Input figures(Input in) const;
    bool stockAllows(const QString& warehouse);
    QString freeNumber(QString candidate) const;
    // The header columns the save writes and their values for `in`.
    ColumnValues headerValues(const Input& in, const QString& number, const QString& dateText) const;

    Session& s_;
    Prompt& prompt_;
    bool approved_;
    // What the dialog read of the header row (filled as head_ is read).
    ShownRow shown_;
    Header head_;
    bool found_ = false;
    DocumentDateStep step_;
};

} // namespace kav
