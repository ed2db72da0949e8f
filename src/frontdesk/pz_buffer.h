#pragma once

#include "core/db/db.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Session;

// The rows of qmv_pzzctmp under one number: the configuration being assembled
// at the front desk (a sheet number) or a template being edited (a template
// number). Every slot is one row with its goods category; a slot without a
// part has g_sn ''. The front desk, the template editor, the part picker, the
// slot editor and the warranty-note list all change these rows through here,
// each change one statement or one transaction.
class ConfigBuffer {
public:
    // The first warranty note, which is not a note but the drop-down item that
    // opens the note list.
    static const QString kAddNoteItem;

    explicit ConfigBuffer(Session& session);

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
    // A typed price: amount = price x quantity.
    void setPrice(qint64 id, double price);
    // A typed quantity, taken as a whole number: amount = price x quantity.
    void setQuantity(qint64 id, double quantity);
    // A part chosen for the slot: its code, name and sale price, quantity 1 and
    // the default note. The slot's category and order stay. False when the
    // goods item does not exist.
    bool choosePart(qint64 id, const QString& goods);
    void setNote(qint64 id, const QString& note);
    // The line keeps its slot and goods code; name, price, quantity, amount
    // and note go.
    void clearLine(qint64 id);
    // The same on every line that `shown` (a query of the buffer's rows with
    // their ids) lists.
    void clearLines(const SqlQuery& shown);

    // A new empty slot of category `gcSn` with the default note, ordered after
    // the slots now in `number` (whatever their operator); its id.
    qint64 addSlot(const QString& number, const QString& gcSn);
    void removeSlot(qint64 id);
    // Swaps the slot with its neighbour above (or below); false at the edge.
    bool moveSlot(const QString& number, qint64 id, bool up);

    // Sum of the amounts of `number`; of one operator's rows when `op` is given.
    double total(const QString& number, const QString& op = {});
    // The rows of `number` replace the lines of template `tmpl`, whose totals
    // follow; one transaction.
    void copyToTemplate(const QString& number, const QString& tmpl);

private:
    Session& s_;
    Db& db_;
};

} // namespace kav
