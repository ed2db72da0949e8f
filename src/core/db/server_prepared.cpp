// Prepared statements on a server account set: a statement sent a second
// time is prepared once per connection, and one the server no longer holds
// as it was is prepared anew.
#include "core/db/server_internal.h"

namespace kav {

namespace {

// A restore made the account set's types anew (the case-insensitive text
// type among them): every statement prepared before names types that are gone.
bool typesRemade(const pg_result* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "XX000") == 0
        && QByteArray(PQresultErrorMessage(res)).contains("cache lookup failed for type");
}

// So many statements stay prepared per connection at most: the program
// sends a few hundred distinct statements again and again; texts built for
// one report or search are not prepared twice.
constexpr int kMostPrepared = 400;

} // namespace

// A prepared statement whose tables changed shape under it, or one the
// server no longer knows: prepared anew, the statement may run as it is.
bool pgsql::isStalePlan(const pg_result* res)
{
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    if (!state)
        return false;
    return qstrcmp(state, "26000") == 0
        || (qstrcmp(state, "0A000") == 0
            && QByteArray(PQresultErrorMessage(res)).contains("cached plan must not change result type"))
        || typesRemade(res);
}

void Db::Server::choosePrepared(Step& s, const QByteArray& types)
{
    s.key = s.text;
    s.key.append('\0');
    s.key.append(types);
    s.name = prepared.value(s.key);
    if (!s.name.isEmpty() || prepared.size() >= kMostPrepared)
        return;
    int& times = sentUnnamed[s.key];
    if (++times >= 2) {
        // Known as prepared from here on: later statements of this round
        // trip run it too.
        s.name = "kav_" + QByteArray::number(++lastName);
        s.preparing = true;
        sentUnnamed.remove(s.key);
        prepared.insert(s.key, s.name);
    } else if (sentUnnamed.size() > 8 * kMostPrepared) {
        sentUnnamed.clear();
    }
}

void Db::Server::forgetPrepared(const Step& s)
{
    if (s.preparing && pgsql::failed(s.prepareResult))
        prepared.remove(s.key);
    if (!s.ok() && !s.name.isEmpty() && pgsql::isStalePlan(s.outcome())) {
        prepared.remove(s.key);
        // None of the others would run either: all are prepared anew.
        if (typesRemade(s.outcome()))
            prepared.clear();
    }
}

} // namespace kav
