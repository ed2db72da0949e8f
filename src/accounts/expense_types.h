#pragma once

#include "core/combo_lists.h"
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

    // "确定(F5)" of "类型设置": a new type (id 0) or the type with this id
    // renamed. False when nothing was saved.
    bool save(Direction d, qint64 id, const QString& name, const QString& note);
    // "删除" after its checks and question.
    bool remove(qint64 id);

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
