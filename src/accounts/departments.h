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
    // The department row `id`, or the department of `code`, as a window
    // reads it at this moment (code and name, by its `id`); null when gone.
    ShownRow shown(qint64 id) const;
    ShownRow shownByCode(const QString& code) const;
    // Renames the department the window read (`shown`) while it is still
    // that row, as read; false when refused (told why).
    bool rename(const ShownRow& shown, const QString& name);
    bool rename(const QString& code, const QString& name) { return rename(shownByCode(code), name); }
    // Deletes the department the window listed after the question, while it
    // is still that row, as listed, and no document names it; false when
    // refused.
    bool remove(const ShownRow& listed);
    bool remove(const QString& code) { return remove(shownByCode(code)); }
    // Is the department named by an entry, a document or a ledger row?
    bool inUse(const QString& code) const;
    QString name(const QString& code) const;

    static inline const QString kBuiltin = QStringLiteral("100001");
    static inline const QString kAddItem = QStringLiteral("添加新部门...");

private:
    bool checkName(const QString& name);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
