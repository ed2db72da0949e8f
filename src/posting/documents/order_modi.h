#pragma once

#include "core/combo_lists.h"
#include "posting/approval/date_change.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

struct OrderTables;

// "修改开单日期" (TF_Cgd_Modi, TF_Spdd_Modi) of a pending order: its date, and
// with it its number, warehouse, party, handler, remark, settlement, account,
// amounts and source number.
class OrderModi {
public:
    OrderModi(Session& session, Prompt& prompt, const OrderTables& tables, const QString& number);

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
    // warehouse when the kind checks it; an order approved or deleted
    // meanwhile is left alone, and gone() tells it).
    QString save(const Input& in);
    // The last save found the order no longer pending (another PC approved or
    // deleted it): the dialog has nothing left to change and closes.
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
    Header head_;
    bool found_ = false;
    DocumentDateStep step_;
};

} // namespace kav
