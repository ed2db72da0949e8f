#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The names under which expenses (direction 0) and income (direction 1) are
// recorded (qmv_fylx). Entries hold the type by name; "费用" and "收入" are
// written by other postings and stay.
class ExpenseTypes {
public:
    ExpenseTypes(Session& session, Prompt& prompt);

    enum Direction { Expense = 0, Income = 1 };

    SqlQuery listQuery(Direction d) const;
    // The type list of an editor, by id.
    ComboList names(Direction d) const;

    // A type as a window reads it (by id: name and remark).
    ShownRow shownType(qint64 id) const;
    // "确定(F5)" of "类型设置": a new type (a null `type`) or the type as the
    // editor read it changed, writing only what the operator changed. False
    // when nothing was saved; refused with the reason, and reread() set,
    // when another PC deleted the type or changed what is changed here.
    bool save(Direction d, const ShownRow& type, const QString& name, const QString& note);
    bool save(Direction d, qint64 id, const QString& name, const QString& note)
    {
        return save(d, id > 0 ? shownType(id) : ShownRow(), name, note);
    }
    bool reread() const { return reread_; }
    // "删除" after its checks and question; the use is looked at again after it.
    bool remove(const ShownRow& type);
    bool remove(qint64 id) { return remove(shownType(id)); }

private:
    bool used(const QString& name) const;

    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

} // namespace kav
