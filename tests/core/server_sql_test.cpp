#include "core/db/server_sql.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    const char* server;
    int params;
};

TEST(ServerSql, PlaceholdersNamesAndWordsAreRewritten)
{
    const Case cases[] = {
        { "select a from t where b=? and c<?", "select a from t where b=$1 and c<$2", 2 },
        // A numbered parameter used twice is one parameter.
        { "delete from t where d<=?1 and id not in (select id from t where d<=?1)",
            "delete from t where d<=$1 and id not in (select id from t where d<=$1)", 1 },
        { "select ?2, ?1", "select $2, $1", 2 },
        { "select '?' from [Qmv_Goods] where n like ?", "select '?' from \"qmv_goods\" where n ilike $1", 1 },
        { "select ifnull(x,0) from t order by n collate nocase", "select coalesce(x,0) from t order by n ", 0 },
        // An exact comparison keeps the column's own on the server, which
        // has no collation of that name.
        { "select 1 from t where n=? collate binary and id<>? limit 1",
            "select 1 from t where n=$1  and id<>$2 limit 1", 2 },
        // A derived table without an alias gets one (the server refuses it
        // without); one with an alias, and subqueries elsewhere, are left.
        { "select * from (select a from t) order by a", "select * from (select a from t) as kav_derived1 order by a",
            0 },
        { "select * from (select a from t union all select b from u) where a>?",
            "select * from (select a from t union all select b from u) as kav_derived1 where a>$1", 1 },
        { "select * from (select a from (select a from t)) where 1>2",
            "select * from (select a from (select a from t) as kav_derived1) as kav_derived2 where 1>2", 0 },
        { "select count(*) from (select a from t)", "select count(*) from (select a from t) as kav_derived1", 0 },
        { "select * from (select a from t) x join (select b from u) on 1=1",
            "select * from (select a from t) x join (select b from u) as kav_derived1 on 1=1", 0 },
        { "select * from (select a from t) DERIVEDTBL where a in (select a from u) and (a>0)",
            "select * from (select a from t) DERIVEDTBL where a in (select a from u) and (a>0)", 0 },
    };
    for (const Case& c : cases) {
        int n = -1;
        EXPECT_EQ(kav::serverSql(QString::fromUtf8(c.sql), &n), QString::fromUtf8(c.server)) << c.sql;
        EXPECT_EQ(n, c.params) << c.sql;
    }
}

} // namespace
