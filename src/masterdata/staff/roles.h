#pragma once

#include "core/db/shown_row.h"
#include "masterdata/staff/rights_tree.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// A role as the role editor shows it: its name and the ticked item keys of the
// rights tree (rightKey).
struct RoleFields {
    QString name;
    QStringList checkedKeys;
};

// Roles and their rights (qmv_role): the list "角色管理" and the editor
// "增加角色". The administrator role can neither be changed nor deleted, so it
// always keeps every right; a role in use by any operator is never deleted.
class Roles {
public:
    Roles(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // The list: every role in id order (code, name and the rights columns).
    static QString listSql();

    // May the role with that code be opened for modification? Tells why not.
    bool mayModify(const QString& roleSn) const;
    // The role with row id `id`; false when there is none.
    // The row read is what modify() writes over.
    bool load(qint64 id, RoleFields& f, QString* roleSn = nullptr);
    // What a new role starts with: every right.
    static RoleFields newRole();

    // Checks and appends a role; returns its code, empty when refused.
    QString add(const RoleFields& f);
    // Checks and stores the name and rights of role `id`; the columns the tree
    // does not show (scjg, scjh) keep what they hold. False when refused.
    // Writes only the name and module rights the operator changed over what
    // load() read; refused with nothing written, and reread() set, when the
    // role is gone meanwhile or another PC changed one of them too.
    bool modify(qint64 id, const RoleFields& f);
    bool reread() const { return reread_; }
    // Deletes role `id` after the checks and the question; false when refused
    // or declined.
    // Its use is looked at again after the question, on the role the list
    // read (by id: code and name).
    bool remove(const ShownRow& role);
    bool remove(qint64 id);
    static const QStringList& listColumns();

    static constexpr int kNameLength = 16;

private:
    bool checkName(const QString& name, qint64 id) const;

    bool inUse(const QString& sn) const;

    Session& s_;
    Prompt& prompt_;
    ShownRow shown_;
    bool reread_ = false;
};

} // namespace kav
