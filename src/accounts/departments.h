#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The departments (qmv_dept) to which expenses, income, requisitions and
// production documents are booked. A department is known to documents by its
// code; the stock ledger also carries its name on requisition and production
// rows, which a rename keeps in step.
class Departments {
public:
    Departments(Session& session, Prompt& prompt);

    // The list: name or code containing the key, by id.
    SqlQuery searchQuery(const QString& key) const;
    // The department list of the expense editors: by id, then the item that
    // opens the department window.
    ComboList editorList() const;

    // Adds a department; its new code, "" when refused.
    QString add(const QString& name);
    // A department as a window reads it (by id: code and name); the one
    // with this code.
    ShownRow shownDepartment(const QString& code) const;
    // Renames the department as the editor read it; false when refused.
    // Refused with the reason, writing nothing, and reread() set, when
    // another PC deleted it (or made another under its code) or renamed it
    // meanwhile.
    bool rename(const ShownRow& department, const QString& name);
    bool rename(const QString& code, const QString& name) { return rename(shownDepartment(code), name); }
    bool reread() const { return reread_; }
    // Deletes the department as the list read it after the question; its
    // use is looked at again after it. False when refused.
    bool remove(const ShownRow& department);
    bool remove(const QString& code) { return remove(shownDepartment(code)); }
    // Is the department named by an entry, a document or a ledger row?
    bool inUse(const QString& code) const;
    QString name(const QString& code) const;

    static inline const QString kBuiltin = QStringLiteral("100001");
    static inline const QString kAddItem = QStringLiteral("添加新部门...");

private:
    bool checkName(const QString& name);

    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

} // namespace kav
