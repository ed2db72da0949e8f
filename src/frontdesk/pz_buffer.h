#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The rows of qmv_pzzctmp under one number: the configuration being assembled
// at the front desk (a sheet number) or a template being edited (a template
// number). Every slot is one row with its goods category; a slot without a
// part has g_sn ''. The front desk, the template editor, the part picker, the
// slot editor and the warranty-note list all change these rows through here,
// each change one statement or one transaction.
//
// The rows of one window are the operator's rows of its number: two
// operators editing one template each have their own, and a window never
// shows, copies or prints the other's. A change of a line acts on the
// operator's row by its id; a row gone meanwhile (another front desk or
// editor of the same operator took the number over) is told through the
// prompt, when there is one, and nothing is written.
class ConfigBuffer {
public:
    // The first warranty note, which is not a note but the drop-down item that
    // opens the note list.
    static const QString kAddNoteItem;
    // The condition (on a row of the buffer, unqualified) that leaves out the
    // row holding a sheet's number, which is no slot.
    static const QString kSlotRows;

    explicit ConfigBuffer(Session& session, Prompt* prompt = nullptr);

    // Holds `number` for the operator's sheet from its start, also while it
    // has no line: every number taken counts the buffer's rows, so two front
    // desks started at once cannot both take it. The row has no slot
    // category and no part; it is never shown, stored, copied or sold.
    void reserve(const QString& number);

    // The note a newly chosen part or a new slot gets: the note marked as
    // default, else the first real note by id ("" when there is none).
    QString defaultNote();

    // Loads the lines of template `tmpl` whose goods item exists into the
    // operator's rows of `number` (a slot stored without its part is not
    // loaded); without prices they come with price, quantity and amount 0 and
    // no note.
    void loadTemplate(const QString& number, const QString& tmpl, bool withPrices);

    // One line, by its id.
    Rows line(qint64 id);
    // Each change of a line is false (told) when the operator's row is gone.
    // A typed price: amount = price x quantity.
    bool setPrice(qint64 id, double price);
    // A typed quantity, taken as a whole number: amount = price x quantity.
    bool setQuantity(qint64 id, double quantity);
    // A part chosen for the slot (the goods row as the picker showed it): its
    // code, name and sale price, quantity 1 and the default note. The slot's
    // category and order stay. False (told) when the goods item was deleted
    // or its name or price changed meanwhile.
    bool choosePart(qint64 id, const ShownRow& goods);
    bool choosePart(qint64 id, const QString& goods);
    bool setNote(qint64 id, const QString& note);
    // The line keeps its slot and goods code; name, price, quantity, amount
    // and note go.
    bool clearLine(qint64 id);
    // The same on every line that `shown` (a query of the buffer's rows with
    // their ids) lists.
    void clearLines(const SqlQuery& shown);

    // A new empty slot of category `gcSn` with the default note, ordered after
    // the operator's slots now in `number`; its id.
    qint64 addSlot(const QString& number, const QString& gcSn);
    bool removeSlot(qint64 id);
    // Swaps the slot with its neighbour above (or below); false at the edge.
    bool moveSlot(const QString& number, qint64 id, bool up);

    // Sum of the amounts of `number`; of one operator's rows when `op` is given.
    double total(const QString& number, const QString& op = {});
    // The operator's slots of `number` replace the lines of template `tmpl`,
    // whose totals follow; one transaction.
    void copyToTemplate(const QString& number, const QString& tmpl);

private:
    // The operator's row `id` took the change; otherwise told.
    bool changed();

    Session& s_;
    Db& db_;
    Prompt* prompt_;
};

} // namespace kav
