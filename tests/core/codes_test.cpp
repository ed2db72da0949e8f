/*
 * Pins down how the next free codes and document numbers are worked out from the rows already
 * stored. The tests insert rows directly and then ask for the next number. Asking reserves
 * nothing: the same question gives the same answer until a row with that number is stored.
 * Document numbers are built from a prefix, the date and a counter, while goods and class codes
 * build on the code of their class. The last test covers the plain row lookups.
 */
#include "core/codes.h"
#include "services_fixture.h"

using kavtest::ServicesTest;

namespace {

class CodesTest : public ServicesTest {
protected:
    // The table name is put into the statement text because SQL cannot bind a name; the values are
    // bound. The operator matters only to the check for numbers used by others, where admin stands
    // for the current one.
    void addDjh(const QString& table, const QString& number, const QString& aName = QStringLiteral("admin"))
    {
        db().exec(QStringLiteral("insert into %1 (gl_djh, a_name) values (?, ?)").arg(table), { number, aName });
    }
    QString next(const QString& table, const QString& prefix, const QString& date = QStringLiteral("2024-03-07"))
    {
        return kav::getNewDjhByDate(s(), table, QStringLiteral("gl_djh"), prefix, date);
    }
};

TEST_F(CodesTest, MasterCodesStartAt100001AndFollowTheLargest)
{
    EXPECT_EQ(kav::getNewSn(s(), "qmv_zone", "z_sn"), "100004"); // after the three default areas
    db().exec("delete from qmv_zone");
    EXPECT_EQ(kav::getNewSn(s(), "qmv_zone", "z_sn"), "100001");
    // Nine codes up to 100009 must be followed by 100010.
    for (int k = 100001; k <= 100009; ++k)
        db().exec("insert into qmv_zone (z_sn) values (?)", { QString::number(k) });
    EXPECT_EQ(kav::getNewSn(s(), "qmv_zone", "z_sn"), "100010");
    db().exec("insert into qmv_zone (z_sn) values ('abc')");
    // A code that is not a number makes the call throw, whereas the goods codes further down skip
    // such a row.
    EXPECT_THROW(kav::getNewSn(s(), "qmv_zone", "z_sn"), std::runtime_error);
}

TEST_F(CodesTest, RegistryCodes)
{
    EXPECT_EQ(kav::getNewSnZt(s(), "qmv_xtzt", "zt_sn"), "100002");
    // The call must work with the registry closed and leave it closed. If the caller had opened it
    // before, it has to stay open, so the state found on entry decides.
    EXPECT_FALSE(s().dm().connZt().isOpen());
    s().dm().connectZtDb();
    EXPECT_EQ(kav::getNewSnZt(s(), "qmv_xtzt", "zt_sn"), "100002");
    EXPECT_TRUE(s().dm().connZt().isOpen()); // left open by its owner
}

TEST_F(CodesTest, FirstNumberOfTheDayAndContinuation)
{
    // The number is the prefix, the date as two digits each for year, month and day, and a counter
    // that begins at 10001: XS + 240307 + 10001. A time after the date changes nothing.
    EXPECT_EQ(next("qmv_lsxssp", "XS"), "XS24030710001");
    EXPECT_EQ(next("qmv_lsxssp", "XS", "2024-03-07 15:30"), "XS24030710001");
    addDjh("qmv_lsxssp", "XS24030710041");
    addDjh("qmv_lsxssp", "XS24030810099"); // another day
    addDjh("qmv_lsxssp", "XT24030710500"); // another prefix in the same table
    EXPECT_EQ(next("qmv_lsxssp", "XS"), "XS24030710042");
    // The counter belongs to one prefix and one day. The 10099 stored for 8 March leads to 10100
    // there, but did not affect 7 March, and 9 March starts again at 10001.
    EXPECT_EQ(next("qmv_lsxssp", "XS", "2024-03-08"), "XS24030810100");
    EXPECT_EQ(next("qmv_lsxssp", "XS", "2024-03-09"), "XS24030910001");
    EXPECT_THROW(next("qmv_lsxssp", "XS", "07.03.2024"), std::invalid_argument);
}

TEST_F(CodesTest, SalesAndPartyNumbersCountTheirOtherTables)
{
    struct Case {
        const char* prefix;
        const char* otherTable;
        bool counts;
    };
    const Case cases[] = {
        { "XS", "qmv_pzzctmp", true },
        { "XS", "qmv_pzzc", true },
        { "XS", "qmv_posxssp", true },
        { "XS", "qmv_lsxssptemp", true },
        { "YS", "qmv_ysyfk_dj", true },
        { "SK", "qmv_ysyfk_dj", true },
        { "YF", "qmv_ysyfk_dj", true },
        { "FK", "qmv_ysyfk_dj", true },
        { "CJ", "qmv_pzzctmp", false },
        { "XT", "qmv_posxssp", false },
        { "CJ", "qmv_ysyfk_dj", false },
    };
    // The number is asked for qmv_jhsp even with a sales prefix, so the prefix decides which other
    // tables count. With 10041 in qmv_jhsp and 10057 in the other table, the answer is 10058 if
    // that table counts and 10042 if not.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " " + c.otherTable);
        db().exec("delete from qmv_jhsp");
        db().exec(QStringLiteral("delete from %1").arg(c.otherTable));
        addDjh("qmv_jhsp", QString(c.prefix) + "24030710041");
        addDjh(c.otherTable, QString(c.prefix) + "24030710057");
        EXPECT_EQ(next("qmv_jhsp", c.prefix), QString(c.prefix) + (c.counts ? "24030710058" : "24030710042"));
    }
}

TEST_F(CodesTest, OldShortCounterRestartsAt10001AndTheCounterStopsAt99999)
{
    // The counter 00012 lies below the starting value, so the next number is 10001 and not 00013.
    addDjh("qmv_jhsp", "CJ24030700012");
    EXPECT_EQ(next("qmv_jhsp", "CJ"), "CJ24030710001");
    addDjh("qmv_jhsp", "CJ24030799999");
    EXPECT_EQ(next("qmv_jhsp", "CJ"), "CJ240307100000");
    addDjh("qmv_jhsp", "CJ240307100000");
    // The 14-character number sorts below ...99999, so the limit repeats.
    EXPECT_EQ(next("qmv_jhsp", "CJ"), "CJ240307100000");
}

TEST_F(CodesTest, NumbersLookedUpByAnIndexedRange)
{
    // A day's numbers are found as a range from the prefix and date up to, but not including, the
    // following day's: CJ240307 to CJ240308. The expected plan text names the index
    // ix_<table>_gl_djh with both bounds, so renaming an index or searching without one fails
    // here.
    for (const char* table :
        { "qmv_jhsp", "qmv_lsxssp", "qmv_posxssp", "qmv_lsxssptemp", "qmv_pzzc", "qmv_pzzctmp", "qmv_ysyfk_dj" }) {
        const kav::Rows plan
            = db().rows(QStringLiteral("explain query plan select gl_djh from %1 where gl_djh>=? and gl_djh<? "
                                       "order by gl_djh desc limit 1")
                            .arg(table),
                { QStringLiteral("CJ240307"), QStringLiteral("CJ240308") });
        ASSERT_FALSE(plan.empty());
        EXPECT_TRUE(
            plan.text(0, "detail").contains(QStringLiteral("INDEX ix_%1_gl_djh (gl_djh>? AND gl_djh<?)").arg(table)))
            << plan.text(0, "detail").toStdString();
    }
}

TEST_F(CodesTest, NumberUsedByOtherOperators)
{
    addDjh("qmv_jhsp", "CJ24030710001", "admin");
    addDjh("qmv_jhsp", "CJ24030710002", "lily");
    addDjh("qmv_jhsp", "CJ24030710003", "admin");
    addDjh("qmv_jhsp", "CJ24030710003", "lily");
    addDjh("qmv_lsxssptemp", "XS24030710005", "admin");
    addDjh("qmv_posxssp", "XS24030710006", "admin");
    addDjh("qmv_lsxssp", "XS24030710007", "admin");
    struct Case {
        const char* table;
        const char* number;
        bool used;
    };
    const Case cases[] = {
        { "qmv_jhsp", "CJ24030710001", false }, // only my own drafts
        { "qmv_jhsp", "CJ24030710002", true }, // another operator's
        { "qmv_jhsp", "CJ24030710003", true }, // both
        { "qmv_jhsp", "CJ24030710004", false }, // nobody's
        { "qmv_lsxssp", "XS24030710005", true }, // a sales number held elsewhere, whoever's
        { "qmv_lsxssp", "XS24030710006", true },
        { "qmv_lsxssp", "XS24030710007", false },
    };
    // The operator is not passed in; it comes from the services. A number held by both admin and
    // lily counts as used, because one foreign row is enough.
    for (const Case& c : cases)
        EXPECT_EQ(kav::isDjhUsedByOther(s(), c.table, "gl_djh", c.number), c.used) << c.number;
}

TEST_F(CodesTest, GoodsClassCodes)
{
    db().exec("delete from qmv_goodsclass");
    // Keys are given explicitly so that a class can name its parent. An empty gc_sn stands for a
    // class that has no code yet.
    auto addClass = [this](int key, int parent, const QString& sn) {
        db().exec(
            "insert into qmv_goodsclass (gc_key, gc_pid, gc_sn, gc_name) values (?, ?, ?, 'x')", { key, parent, sn });
    };
    addClass(1, 0, "");
    addClass(2, 1, "");
    // Class 1 has an empty code, so its children are numbered from 1000 with nothing in front.
    EXPECT_EQ(kav::getNewGcSn(s(), 2), "1000");
    db().exec("update qmv_goodsclass set gc_sn='1000' where gc_key=2");
    addClass(3, 1, "");
    EXPECT_EQ(kav::getNewGcSn(s(), 3), "1001");
    addClass(4, 2, "");
    // Below a class with a code, the child gets the parent's code followed by a counter from 100:
    // 1000 + 100.
    EXPECT_EQ(kav::getNewGcSn(s(), 4), "1000100");
    db().exec("update qmv_goodsclass set gc_sn='1000100' where gc_key=4");
    addClass(5, 2, "");
    EXPECT_EQ(kav::getNewGcSn(s(), 5), "1000101");
    db().exec("update qmv_goodsclass set gc_sn='1000999' where gc_key=5");
    addClass(6, 2, "");
    // After 1000999 the counter gains a digit, so the code becomes 1000 + 1000 and is one
    // character longer than its siblings.
    EXPECT_EQ(kav::getNewGcSn(s(), 6), "10001000");
}

TEST_F(CodesTest, SaveNewGcValueCompletesTheRow)
{
    db().exec("delete from qmv_goodsclass");
    db().exec("insert into qmv_goodsclass (gc_key, gc_pid, gc_sn, gc_name) values (1, 0, '', 'all')");
    db().exec("insert into qmv_goodsclass (gc_key, gc_pid, gc_name) values (7, 1, 'abc')");
    // The row must already exist with its key, parent and name. The call fills in the code, the
    // short form ABC taken from the name, and the key as text in gc_cid.
    kav::saveNewGcValue(s(), 7);
    const kav::Rows r = db().rows("select gc_sn, gc_jm, gc_cid from qmv_goodsclass where gc_key=7");
    EXPECT_EQ(r.text(0, "gc_sn"), "1000");
    EXPECT_EQ(r.text(0, "gc_jm"), "ABC");
    EXPECT_EQ(r.text(0, "gc_cid"), "7");
    // Renaming has to refresh gc_jm along with the name, or the two would no longer match.
    kav::saveGcName(s(), 7, "x1");
    EXPECT_EQ(db().value("select gc_name || '/' || gc_jm from qmv_goodsclass where gc_key=7"), "x1/X1");
}

TEST_F(CodesTest, GoodsCodesPadTheClassAndOverflowIntoTheNextPrefix)
{
    auto addGoods = [this](const QString& sn) { db().exec("insert into qmv_goods (g_sn) values (?)", { sn }); };
    // The class is filled with zeros on the right to three digits and followed by a five-digit
    // counter: 5 becomes 500 + 00001.
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50000001");
    EXPECT_EQ(kav::getNewSpSn(s(), "12"), "12000001");
    EXPECT_EQ(kav::getNewSpSn(s(), "123"), "12300001");
    addGoods("50000001");
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50000002");
    addGoods("ABC500"); // not numeric: ignored
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50000002");
    addGoods("50099999");
    // The counter of 500 is used up, so numbering moves to prefix 501 and begins at 00001 there,
    // not at 00000.
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50100001");
    addGoods("50100005");
    // The newest code under 500 is still 50099999, which overflows into 501.
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50100006");
    EXPECT_EQ(kav::getNewSpSn(s(), "501"), "50100006");
}

TEST_F(CodesTest, GoodsCodesFollowTheLengthOfTheNewestCode)
{
    db().exec("insert into qmv_goods (g_sn) values ('5001')");
    // The new code keeps the four digits of the newest one, so 5001 leads to 5002.
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "5002");
    db().exec("insert into qmv_goods (g_sn) values ('5000000000')"); // longer than 8: compared at 8
    // Cut to eight digits, 5000000000 is 50000000, and one more gives 50000001.
    EXPECT_EQ(kav::getNewSpSn(s(), "5"), "50000001");
}

TEST_F(CodesTest, RowLookups)
{
    db().exec("delete from qmv_zone");
    db().exec("insert into qmv_zone (z_sn, z_name) values ('100001', 'a'), ('100002', 'b'), ('100003', 'a')");
    // Two rows are named a, and the one with the smallest id is wanted. The id is read from the
    // table, so no fixed number is assumed.
    EXPECT_EQ(kav::getFirstId(s(), "qmv_zone", "z_name", "a"), db().value("select min(id) from qmv_zone"));
    EXPECT_EQ(kav::getFirstId(s(), "qmv_zone", "z_name", "c"), "");
    EXPECT_TRUE(kav::isValueExists(s(), "qmv_zone", "z_name", "b"));
    // The value has to be matched as plain text. Pasted into the statement, its quotes would make
    // the condition true for any row.
    EXPECT_FALSE(kav::isValueExists(s(), "qmv_zone", "z_name", "x' or '1'='1"));
    EXPECT_TRUE(kav::isRecExists(s(), "qmv_zone", "z_sn", "where z_name=?", { QStringLiteral("a") }));
    EXPECT_FALSE(kav::isRecExists(s(), "qmv_zone", "z_sn", "where z_name=?", { QStringLiteral("c") }));
    // Names do end up in the statement text, and one that carries a second statement must be
    // refused with an error.
    EXPECT_THROW(kav::getFirstId(s(), "qmv_zone; drop table qmv_zone", "z_name", "a"), kav::DbError);
}

} // namespace
