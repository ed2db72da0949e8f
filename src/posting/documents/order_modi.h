#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "posting/approval/date_change.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

struct OrderTables;

// "修改开单日期" (TF_Cgd_Modi, TF_Spdd_Modi) of a pending order: its date, and
// with it its number, warehouse, party, handler, remark, settlement, account,
// amounts and source number.
//
// The save acts on the header row read (by its id), writes only what the
// operator changed and never the amount due (the lines' figure, shown
// read-only); another PC's change of a column the operator changed too, or
// of the amounts a new paid amount or settlement was chosen beside, refuses it.
class OrderModi {
public:
    // `docId`: the header row as the opener's list read it (0: the number's).
    OrderModi(Session& session, Prompt& prompt, const OrderTables& tables, const QString& number, qint64 docId = 0);

    struct Header {
        QString number, dateTime, day;
        QString note, sourceNo, ckName, partyName, uName, account;
        int jsfs = 0;
        double yfje = 0, sfje = 0;
    };
    const Header& header() const { return head_; }
    bool found() const { return found_; }

    ComboList warehouses() const;
    ComboList parties() const;
    ComboList handlers() const;
    ComboList accounts() const;

    DocumentDateStep& dateStep() { return step_; }

    struct Input {
        QString warehouse, party, handler; // codes
        QString note, account, sourceNo;
        int jsfs = 0;
        double yfje = 0, sfje = 0;
    };
    // Saves with the number and day of the date step, all in one transaction.
    // Returns the order's number afterwards; empty when refused (a handler
    // must be chosen; every goods of the order needs a stock row in the
    // warehouse when the kind checks it; an order approved, deleted or
    // changed meanwhile is left alone, and gone() tells it). Input::yfje is
    // not written.
    QString save(const Input& in);
    // The last save found the order no longer as the dialog read it
    // (another PC approved, deleted or changed it): the dialog has nothing
    // left to change and closes.
    bool gone() const { return gone_; }

    static constexpr int kNoteLength = 200;
    static constexpr int kSourceLength = 16;

    // The refusal of a warehouse without a stock row of one of the goods.
    static QString noStockRowText(const QString& goods);

private:
    Session& s_;
    Prompt& prompt_;
    bool gone_ = false;
    const OrderTables& tables_;
    // What the dialog read of the header row (filled as head_ is read).
    ShownRow shown_;
    Header head_;
    bool found_ = false;
    DocumentDateStep step_;
};

} // namespace kav
