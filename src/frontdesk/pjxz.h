#pragma once

#include "core/db/db.h"
#include "core/grid_query.h"
#include "core/lookups.h"
#include "frontdesk/pz_buffer.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The part picker: goods by category for one slot of a configuration (the
// front desk's sheet or a template being edited). Choosing writes the goods
// item into the slot's buffer row.
class PartPicker {
public:
    explicit PartPicker(Session& session, Prompt* prompt = nullptr);

    // The columns of a goods row the choice writes into the slot.
    static const QStringList kGoodsColumns;

    // The goods categories for the tree.
    Rows classes();
    // Enabled goods, without the pseudo goods item, with their category name.
    static SqlQuery goodsQuery();
    // The goods of a category and its sub-categories.
    static FilterGroup classFilter(const QString& gcSn);
    // Goods whose short code, name or code contains the text, in any category.
    static FilterGroup searchFilter(const QString& text);
    // The category code and name of the slot being filled.
    QString slotClass(qint64 line);
    QString slotClassName(qint64 line);
    // The goods item (as the list showed it) goes into the slot with its sale
    // price, quantity 1 and the default warranty note; false (told) when
    // another PC deleted the goods or changed its name or price meanwhile, or
    // the slot is gone.
    bool choose(qint64 line, const ShownRow& goods);
    bool choose(qint64 line, const QString& goods);

private:
    Session& s_;
    ConfigBuffer buffer_;
};

// The slot editor: empty part slots by goods category are added to, or
// removed from, the operator's buffer rows of a sheet or template number at
// once.
class SlotEditor {
public:
    SlotEditor(Session& session, const QString& number, Prompt* prompt = nullptr);

    // The operator's slots of the number, with the category name.
    SqlQuery slotsQuery() const;
    // Only a category without sub-categories makes a slot.
    bool isLeaf(const QString& gcSn);
    // A new empty slot of the category; 0 when the category has
    // sub-categories, or when another PC deleted it or gave it one meanwhile
    // (told).
    qint64 add(const QString& gcSn);
    bool remove(qint64 id);

private:
    Session& s_;
    Prompt* p_;
    ConfigBuffer buffer_;
    QString number_;
};

} // namespace kav
