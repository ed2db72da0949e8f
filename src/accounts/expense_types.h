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

    // The type row `id` as a window reads it at this moment (name, remark,
    // direction); null when gone.
    ShownRow shown(qint64 id) const;
    // "确定(F5)" of "类型设置": a new type (`shown` of no table) or the type
    // the editor read renamed, while it is still that row, as read. False
    // when nothing was saved (told why).
    bool save(Direction d, const ShownRow& shown, const QString& name, const QString& note);
    bool save(Direction d, qint64 id, const QString& name, const QString& note)
    {
        return save(d, id > 0 ? shown(id) : ShownRow {}, name, note);
    }
    // "删除" of the listed type after its checks and question, while it is
    // still that row, as listed, and no entry names it.
    bool remove(const ShownRow& listed);
    bool remove(qint64 id) { return remove(shown(id)); }

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
