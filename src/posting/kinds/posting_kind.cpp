/*
 * Keeps the registered document kinds in one list that lives until the program ends. Registration
 * fills it and then has the ledger row lookups rebuilt; searches by code or number prefix hand out
 * pointers into it, not copies.
 */
#include "posting/kinds/posting_kind.h"

#include "core/db/db.h"

#include <deque>

namespace kav {

namespace {

// A deque keeps every descriptor where it is while more are registered, so
// references handed out stay valid.
std::deque<PostingKind>& registry()
{
    static std::deque<PostingKind> kinds;
    return kinds;
}

PostingKind* findIn(std::deque<PostingKind>& kinds, const QString& code)
{
    for (PostingKind& k : kinds) {
        if (k.code == code)
            return &k;
    }
    return nullptr;
}

} // namespace

PostingKind basePostingKind(const QString& code, const QString& headerTable, const QString& lineTable,
    const QString& prefix, const QString& dateCol)
{
    PostingKind k;
    k.code = code;
    k.headerTable = headerTable;
    k.lineTable = lineTable;
    k.prefix = prefix;
    k.statusCol = prefix + QStringLiteral("status");
    k.dateCol = dateCol;
    k.noteCol = prefix + QStringLiteral("note");
    return k;
}

void registerPostingKind(const PostingKind& kind)
{
    // Overwriting in place keeps the descriptor's address and its place in the order, so pointers
    // already handed out show the new content.
    if (PostingKind* known = findIn(registry(), kind.code))
        *known = kind;
    else
        registry().push_back(kind);
    // Comes after the store, so that the rebuilt lookups take in this descriptor.
    rebuildLedgerRowKinds();
}

const PostingKind* findPostingKind(const QString& code)
{
    return code.isEmpty() ? nullptr : findIn(registry(), code);
}

const PostingKind& postingKind(const QString& code)
{
    if (const PostingKind* k = findPostingKind(code))
        return *k;
    throw DbError(QStringLiteral("no document kind %1").arg(code));
}

const PostingKind* postingKindOfNumber(const QString& djh)
{
    // Registration order decides between codes that start alike: with C registered before CJ,
    // number CJ01 would give C.
    for (const PostingKind& k : registry()) {
        if (djh.startsWith(k.code))
            return &k;
    }
    return nullptr;
}

std::vector<const PostingKind*> postingKinds()
{
    std::vector<const PostingKind*> out;
    for (const PostingKind& k : registry())
        out.push_back(&k);
    return out;
}

} // namespace kav
