#pragma once

#include "core/db/shown_row.h"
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

    // The columns of a note the list shows.
    static const QStringList kColumns;
    // The note as a list that reads it now shows it.
    ShownRow shown(qint64 id) const;

    // A new note or a changed one (as the list showed it); marked as default
    // it is the only default. False when the text is empty, or (told) when
    // another PC changed or deleted the note meanwhile.
    bool add(const QString& text, bool isDefault);
    bool modify(const ShownRow& note, const QString& text, bool isDefault);
    bool modify(qint64 id, const QString& text, bool isDefault) { return modify(shown(id), text, isDefault); }
    // Asks first.
    bool remove(const ShownRow& note);
    bool remove(qint64 id) { return remove(shown(id)); }
    // The note (as the list showed it) goes into the buffer line.
    bool choose(qint64 line, const ShownRow& note);
    bool choose(qint64 line, qint64 note) { return choose(line, shown(note)); }

private:
    bool save(const ShownRow* note, const QString& text, bool isDefault);

    Session& s_;
    Prompt& p_;
};

} // namespace kav
