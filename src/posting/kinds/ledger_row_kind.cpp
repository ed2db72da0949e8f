#include "posting/kinds/ledger_row_kind.h"

#include "core/db/db.h"
#include "posting/kinds/posting_kind.h"
#include "posting/kinds/posting_settings.h"

#include <QHash>

#include <array>
#include <cmath>
#include <deque>

namespace kav {

namespace {

// Kinds of row written by code that is not a document kind. A deque keeps
// every description where it is while more are registered.
std::deque<LedgerRowKind>& otherKinds()
{
    static std::deque<LedgerRowKind> kinds;
    return kinds;
}

// The lookups of the registered kinds of row, built at each registration so
// the replays only read them.
struct Lookup {
    QHash<QString, const LedgerRowKind*> byFlag;
    std::vector<const LedgerRowKind*> ordered; // as byFlag, in the order of registration
    std::array<StockKindRule, 26 * 26> rules {}; // any unregistered flag: the default rule
};

Lookup& lookup()
{
    static Lookup l;
    return l;
}

} // namespace

StockKindRule StockKindRule::inbound()
{
    StockKindRule r;
    r.qty = Qty::Add;
    r.averageFromSums = When::Always;
    r.averageFromPrice = When::Always;
    return r;
}

StockKindRule StockKindRule::issued()
{
    StockKindRule r;
    r.qty = Qty::Subtract;
    r.valueByCost = true;
    return r;
}

StockKindRule StockKindRule::adjusting()
{
    StockKindRule r;
    r.qty = Qty::Add;
    return r;
}

StockKindRule StockKindRule::of(const QString& flag)
{
    const LedgerRowKind* k = findLedgerRowKind(flag);
    return k ? k->rule : StockKindRule {};
}

LedgerRowKind ledgerRowKind(const QString& flag, const StockKindRule& rule)
{
    LedgerRowKind k;
    k.flag = flag;
    k.rule = rule;
    return k;
}

LedgerRowKind issueAtAverage(const QString& flag)
{
    LedgerRowKind k = ledgerRowKind(flag, StockKindRule::issued());
    k.revalueNegatesQty = true;
    k.revalueAtAverage = true;
    return k;
}

void registerLedgerRowKind(const LedgerRowKind& kind)
{
    bool replaced = false;
    for (LedgerRowKind& k : otherKinds()) {
        if (k.flag == kind.flag) {
            k = kind;
            replaced = true;
        }
    }
    if (!replaced)
        otherKinds().push_back(kind);
    rebuildLedgerRowKinds();
}

const LedgerRowKind* findLedgerRowKind(const QString& flag)
{
    return lookup().byFlag.value(flag);
}

std::vector<const LedgerRowKind*> ledgerRowKinds()
{
    return lookup().ordered;
}

const StockKindRule* ledgerRuleTable()
{
    return lookup().rules.data();
}

void rebuildLedgerRowKinds()
{
    Lookup l;
    // The first description of a flag counts: the document kinds' before the others.
    auto add = [&l](const LedgerRowKind& k) {
        if (!l.byFlag.contains(k.flag)) {
            l.byFlag.insert(k.flag, &k);
            l.ordered.push_back(&k);
        }
    };
    for (const PostingKind* p : postingKinds())
        for (const LedgerRowKind& k : p->ledgerRows)
            add(k);
    for (const LedgerRowKind& k : otherKinds())
        add(k);
    for (auto it = l.byFlag.cbegin(); it != l.byFlag.cend(); ++it) {
        const QString& f = it.key();
        if (f.size() == 2 && f[0] >= u'a' && f[0] <= u'z' && f[1] >= u'a' && f[1] <= u'z')
            l.rules[size_t((f[0].unicode() - u'a') * 26 + (f[1].unicode() - u'a'))] = (*it)->rule;
    }
    lookup() = std::move(l);
}

} // namespace kav
