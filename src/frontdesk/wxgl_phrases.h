#pragma once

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
    // The phrase typed into the grid.
    void rename(qint64 id, const QString& name);
    // After the question; true when deleted.
    bool remove(qint64 id);

private:
    Session& s_;
    Prompt& p_;
};

} // namespace kav
