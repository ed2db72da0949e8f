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
    };
    for (const Case& c : cases) {
        int n = -1;
        EXPECT_EQ(kav::serverSql(QString::fromUtf8(c.sql), &n), QString::fromUtf8(c.server)) << c.sql;
        EXPECT_EQ(n, c.params) << c.sql;
    }
}

} // namespace
