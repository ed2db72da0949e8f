#pragma once

#include "core/db/shown_row.h"

#include "core/combo_lists.h"
#include "core/grid_query.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// One operator as the add and modify dialogs edit him. The two password texts
// are what was typed; a stored password is never read back into them.
struct OperatorFields {
    QString name;
    QString roleSn;
    double zreoje = 0; // largest rounding-off amount he may grant
    QString pwd;
    QString pwd2;
    bool pos = false; // POS supervisor (not shown)
    bool disabled = false;
};

// What "复制操作员" keeps for "粘贴操作员".
struct OperatorCopy {
    QString namePrefix; // "复制 " + the copied name
    QString roleSn;
    QString pwd; // the stored (hashed) password, copied as it is
    double zreoje = 0;
};

// The operators (qmv_admin), the login accounts: the list "操作员设置" and its
// dialogs. Passwords are stored as salted hashes (core/password.h). The
// built-in operator 100001 keeps the administrator role, is never disabled and
// never deleted, so the account set always has an operator who can log in and
// manage the others.
class Operators {
public:
    Operators(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // The list: operators whose role exists, enabled ones first, then by id.
    // The password column is left out.
    static QString listSql();
    // The list's search: the cleaned key in the name or the code.
    static FilterGroup searchFilter(const QString& typed);
    // The roles offered, by id, each with its code.
    ComboList roles() const;

    // The operator with row id `id`; the password texts stay empty. The row
    // read is what modify() writes over.
    bool load(qint64 id, OperatorFields& f, QString* sn = nullptr);
    static bool isBuiltIn(const QString& sn) { return sn == QLatin1String("100001"); }

    // Checks and appends an operator; returns his code, empty when refused.
    QString add(const OperatorFields& f);
    // Checks and changes operator `id`. Empty password texts keep the stored
    // password. A new name is carried into the warehouses' operator lists and,
    // for the operator who is logged in, into the session. False when refused.
    // Writes only what the operator changed over what load() read; refused
    // with nothing written, and reread() set, when the operator is gone
    // meanwhile or another PC changed a value changed here too.
    bool modify(qint64 id, const OperatorFields& f);
    bool reread() const { return reread_; }
    // Deletes the operator as the list read him (by id: code and name) after
    // the checks and the question; his business is looked at again after it.
    bool remove(const ShownRow& op);
    bool remove(qint64 id);
    static const QStringList& listColumns();

    OperatorCopy copy(qint64 id) const;
    // Appends the copied operator under a new code; returns the code. He is
    // enabled, like an added operator, so he is offered at login.
    QString paste(const OperatorCopy& c);

    static constexpr int kNameLength = 16;
    static constexpr int kPasswordLength = 16;

private:
    bool check(const OperatorFields& f, qint64 id) const;
    void renameInWarehouses(const QString& oldName, const QString& newName);
    bool hasBusiness(const QString& name) const;

    Session& s_;
    Prompt& prompt_;
    ShownRow shown_;
    bool reread_ = false;
};

// "修改密码": the logged-in operator changes his own password.
class PasswordChange {
public:
    PasswordChange(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // Checks the repetition and the current password, stores the new one as a
    // hash and confirms. False when refused.
    bool change(const QString& current, const QString& newPwd, const QString& repeated);

private:
    Session& s_;
    Prompt& prompt_;
};

} // namespace kav
