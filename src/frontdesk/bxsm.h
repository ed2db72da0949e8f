#pragma once

#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The warranty notes (qmv_bxsm) a configuration line carries. At most one is
// the default that a newly chosen part or slot gets; the first row
// "新增保修说明..." is the drop-down item that opens this list, not a note.
class WarrantyNotes {
public:
    WarrantyNotes(Session& session, Prompt& prompt);

    // The notes of the list (without the drop-down item), by id.
    static SqlQuery listQuery();
    // Every row by id, the drop-down item included: the lines grids' list.
    static SqlQuery dropDownQuery();

    // A new note or a changed one; marked as default it is the only default.
    // False when the text is empty.
    bool add(const QString& text, bool isDefault);
    bool modify(qint64 id, const QString& text, bool isDefault);
    // Asks first.
    bool remove(qint64 id);
    // The note goes into the buffer line.
    void choose(qint64 line, qint64 note);

private:
    bool save(qint64 id, const QString& text, bool isDefault);

    Session& s_;
    Prompt& p_;
};

} // namespace kav
