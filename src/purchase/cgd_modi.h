#pragma once

#include "core/combo_lists.h"
#include "posting/date_change.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The warehouses an operator may choose on purchase orders and their
// imports: every warehouse ("所有仓库" in front when `withAll`), or under
// warehouse binding only the operator's own, without that item.
ComboList orderWarehouses(Session& session, bool withAll);

// "修改开单日期" (TF_Cgd_Modi) of a pending purchase order: its date, and with
// it its number, warehouse, supplier, handler, remark, settlement, account,
// amounts and source number.
class CgdModi {
public:
    CgdModi(Session& session, Prompt& prompt, const QString& number);

    struct Header {
        QString number, dateTime, day;
        QString note, sourceNo, ckName, ghsName, uName, account;
        int jsfs = 0;
        double yfje = 0, sfje = 0;
    };
    const Header& header() const { return head_; }
    bool found() const { return found_; }

    ComboList warehouses() const;
    ComboList suppliers() const;
    ComboList handlers() const;
    ComboList accounts() const;

    DocumentDateStep& dateStep() { return step_; }

    struct Input {
        QString warehouse, supplier, handler; // codes
        QString note, account, sourceNo;
        int jsfs = 0;
        double yfje = 0, sfje = 0;
    };
    // Saves with the number and day of the date step, all in one transaction.
    // Returns the order's number afterwards; empty when refused (a handler
    // must be chosen; an order approved meanwhile is left alone).
    QString save(const Input& in);

    static constexpr int kNoteLength = 200;
    static constexpr int kSourceLength = 16;

private:
    Session& s_;
    Prompt& prompt_;
    Header head_;
    bool found_ = false;
    DocumentDateStep step_;
};

} // namespace kav
