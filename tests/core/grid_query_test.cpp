/*
 * Runs GridQuery against a small table and compares what comes back after sorting, filtering,
 * totalling and paging. The fixture creates five rows and gives q one select statement; each test
 * then changes the sort or filters on q and reads the g_sn codes in result order. Sort and filters
 * stay in force until they are replaced or cleared, so the steps inside a test build on one
 * another.
 */
#include "core/grid_query.h"
#include "temp_program.h"

#include <gtest/gtest.h>

using kav::FilterGroup;
using kav::FilterItem;
using kav::GridQuery;

namespace {

class GridQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        db().exec("create table g (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32) COLLATE NOCASE, "
                  "g_name varchar(64) COLLATE NOCASE, gc_sn varchar(16), g_kc REAL, g_jy bit NOT NULL DEFAULT 0)");
        // The g_kc values add up to 5 + 2.5 - 1 + 10 + 0 = 16.5, the total expected without a
        // filter. Ids follow this order, so C20 comes first in the statement below.
        const char* rows[][4] = {
            { "A01", "联想笔记本", "1000001", "5" },
            { "A02", "戴尔显示器", "1000002", "2.5" },
            { "B10", "罗技鼠标 50%", "1001", "-1" },
            { "b11", "键盘_K1", "1001001", "10" },
            { "C20", "网线", "1002", "0" },
        };
        for (auto& r : rows)
            db().exec("insert into g (g_sn, g_name, gc_sn, g_kc) values (?, ?, ?, ?)",
                { QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                    QString::fromUtf8(r[3]).toDouble() });
        q.setSql("select * from g order by id desc;");
    }
    kav::Db& db() { return prog.db(); }
    QStringList codes(const kav::Rows& r)
    {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "g_sn");
        return out;
    }
    kavtest::TempProgram prog;
    // Initialised from prog.db(), so it must stay declared after prog. This happens before SetUp
    // opens the account set.
    GridQuery q { prog.db() };
};

TEST_F(GridQueryTest, KeepsTheStatementOrderUntilAColumnIsSorted)
{
    EXPECT_EQ(codes(q.all()), (QStringList { "C20", "b11", "B10", "A02", "A01" }));
    q.setSort("g_kc", true);
    // True sorts downwards: 10, 5, 2.5, 0, -1.
    EXPECT_EQ(codes(q.all()), (QStringList { "b11", "A01", "A02", "C20", "B10" }));
    q.setSort("g_sn"); // text columns sort without regard to Latin case
    EXPECT_EQ(codes(q.all()), (QStringList { "A01", "A02", "B10", "b11", "C20" }));
    q.clearSort();
    EXPECT_EQ(codes(q.all()), (QStringList { "C20", "b11", "B10", "A02", "A01" }));
}

TEST_F(GridQueryTest, CountAndSumsFollowTheFilters)
{
    auto t = q.totals({ "g_kc" });
    EXPECT_EQ(t.count, 5);
    EXPECT_DOUBLE_EQ(t.sums["g_kc"], 16.5);

    // Search: the key in any of the columns.
    q.setFilter(FilterGroup::search({ "g_sn", "g_name" }, "b1"));
    // Matches b11 and B10 alike, still in id order; their sum is 10 - 1 = 9.
    EXPECT_EQ(codes(q.all()), (QStringList { "b11", "B10" }));
    t = q.totals({ "g_kc" });
    EXPECT_EQ(t.count, 2);
    EXPECT_DOUBLE_EQ(t.sums["g_kc"], 9);

    // Filter row: every column condition must hold as well.
    q.setColumnFilter("g_name", QString::fromUtf8("鼠标"));
    EXPECT_EQ(codes(q.all()), (QStringList { "B10" }));
    q.clearColumnFilters();

    // Category: the code and every code under it.
    q.setFilter({ false, { { "gc_sn", FilterItem::Op::StartsWith, "1001" } } });
    // 1001 and 1001001 begin with the code; 1000001 does not.
    EXPECT_EQ(codes(q.all()), (QStringList { "b11", "B10" }));
    q.setFilter({});
    EXPECT_EQ(q.totals({}).count, 5);
}

TEST_F(GridQueryTest, OperatorTextIsDataNotSql)
{
    const struct {
        const char* key;
        QStringList expect;
    } cases[] = {
        { "50%", { "B10" } }, // % is a plain character in "contains"
        { "_", { "b11" } }, // so is _
        { "%", { "B10" } },
        { "' or 1=1 --", {} },
        { "]) or ([g_sn", {} },
    };
    for (const auto& c : cases) {
        q.setFilter(FilterGroup::search({ "g_name" }, QString::fromUtf8(c.key)));
        EXPECT_EQ(codes(q.all()), c.expect) << c.key;
    }
    // A column name cannot be bound as a value, so an unknown one has to be refused as soon as it
    // is set.
    EXPECT_THROW(q.setSort("g_sn] desc; drop table g; --"), kav::DbError);
    EXPECT_TRUE(db().tableExists("g"));
}

TEST_F(GridQueryTest, PagesAndColumnsComeFromTheFilteredResult)
{
    q.setSort("g_sn");
    // The first argument is a row offset, not a page number: skipping one row of A01, A02, B10,
    // b11, C20 and taking two gives A02 and B10.
    EXPECT_EQ(codes(q.page(1, 2)), (QStringList { "A02", "B10" }));
    EXPECT_EQ(codes(q.page(4, 10)), (QStringList { "C20" }));
    EXPECT_EQ(q.columns(), (QStringList { "id", "g_sn", "g_name", "gc_sn", "g_kc", "g_jy" }));
    // Yes/no columns still read as True/False through the wrapping.
    EXPECT_EQ(q.page(0, 1).text(0, "g_jy"), "False");
}

} // namespace
