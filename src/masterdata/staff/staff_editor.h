#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// One staff member as the add and modify dialogs edit it.
struct StaffFields {
    QString name;
    QString duty;
    int method = 0; // commission on 0 the sales amount, 1 the gross profit
    double rate = 0; // commission rate in percent
    double threshold = 0; // gross profit per goods item above which commission counts
    QString tele, address, note;
    bool purchase = true, sales = true, stock = true; // may act in these documents
    bool disabled = false;
    QString ckSn = kExtraItemCode; // warehouse scope, "-1" for all
    QString ckName = QStringLiteral("所有仓库");
};

// Staff members (qmv_user): adding, changing and renaming them. A renamed
// member's name is carried into the rows that keep staff by name.
class StaffEditor {
public:
    StaffEditor(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // Captions of the commission methods, by method.
    static QString methodCaption(int method);

    // The warehouse scopes offered: the operator's own warehouses followed by
    // "所有仓库" when operators are bound to warehouses (and the operator is
    // not an administrator), else "所有仓库" followed by every warehouse. A new
    // member starts with the first entry.
    ComboList warehouses() const;
    // Is the warehouse scope shown at all (cs_shtc)?
    bool warehouseScopeShown() const;

    // The member with row id `id`; false when there is none. The row read is
    // what modify() writes over.
    bool load(qint64 id, StaffFields& f, QString* code = nullptr);

    // Checks and appends a new member; returns its code, empty when refused.
    QString add(const StaffFields& f);
    // Checks and changes member `id`; a new name is carried into the ledgers
    // and the customers' salesman lists, all in one transaction. The built-in
    // member keeps its warehouse scope. Writes only what the operator changed
    // over what load() read. False when refused; refused with nothing
    // written, and reread() set, when the member is gone meanwhile or another
    // PC changed a value this operator changes too.
    bool modify(qint64 id, const StaffFields& f);
    // The last save was refused because of another PC's change: the dialog
    // closes and the list reads the staff again.
    bool reread() const { return reread_; }

    // Edit limits of the dialogs.
    static constexpr int kNameLength = 16;
    static constexpr int kDutyLength = 16;
    static constexpr int kTeleLength = 32;
    static constexpr int kAddressLength = 64;
    static constexpr int kNoteLength = 100;

private:
    bool checkName(const QString& name, qint64 id) const;
    void carryRename(const QString& oldName, const QString& newName);

    Session& s_;
    Prompt& prompt_;
    ShownRow shown_;
    bool reread_ = false;
};

} // namespace kav
