#pragma once

#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The five phrase lists of the repair orders (qmv_wxcs): products,
// accessories, faults, repair outcomes and technicians. Orders store the
// text, so a phrase changed or deleted here changes no order.
class RepairPhrases {
public:
    RepairPhrases(Session& session, Prompt& prompt);

    // The lists in cs_flag order ('1'..'5').
    static QStringList listNames();
    static SqlQuery listQuery(int list);
    // A new empty entry of the list; returns its id.
    qint64 add(int list);
    // The columns of an entry the grid shows.
    static const QStringList kColumns;
    // The entry as a grid that reads it now shows it.
    ShownRow shown(qint64 id) const;
    // The phrase typed into the grid over the entry as the grid showed it;
    // false (told) when another PC changed or deleted it meanwhile.
    bool rename(const ShownRow& entry, const QString& name);
    // After the question; true when deleted.
    bool remove(const ShownRow& entry);

private:
    Session& s_;
    Prompt& p_;
};

} // namespace kav
