/*
 * Checks kav::BulkUpdate on a table of 200 rows. Values are queued with add or addStored, written
 * by write, and the table is then compared as one text with the expected one, so a change to a row
 * that was not queued shows up too. The updates run on the caller's connection and inside the
 * caller's transaction, so a Transaction that ends without commit puts the old rows back for the
 * next comparison.
 */
#include "core/db/bulk_update.h"
#include "core/db/db.h"
#include "core/rounding.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class BulkUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        db().exec("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, a varchar(8) null, n REAL null, m REAL null)");
        kav::Transaction tx(db());
        // The table is new, so AUTOINCREMENT gives row i the id i, and row 12 reads as
        // 12:r12:12:-1. The expected texts and the final check on m depend on this start state.
        for (int i = 1; i <= 200; ++i)
            db().exec("insert into t (a,n,m) values (?,?,?)", { QStringLiteral("r%1").arg(i), double(i), -1.0 });
        tx.commit();
    }
    kav::Db& db() { return prog.db(); }
    QString figures(const QString& where = QStringLiteral("1=1"))
    {
        QStringList out;
        const kav::Rows r = db().rows("select id,a,n,m from t where " + where + " order by id");
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, 0) + ':' + r.text(i, 1) + ':' + r.text(i, 2) + ':' + r.text(i, 3);
        return out.join(' ');
    }
    kavtest::TempProgram prog;
};

// Rows close together are written by one walk over their range, many
// scattered rows by one statement seeking each, a few one by one: all give
// the same table.
TEST_F(BulkUpdateTest, WritesTheGivenRowsOnlyInAnyOrderTheLastValuesOfAnIdCounting)
{
    struct Case {
        const char* name;
        std::vector<qint64> ids;
    };
    const Case cases[] = {
        { "close together", { 12, 10, 11, 14, 10 } },
        { "scattered", { 150, 3, 3 } },
        { "many scattered", { 190, 3, 40, 77, 120, 5, 160, 99, 3 } },
    };
    for (const bool given : { false, true })
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(given ? "values given in the stored form" : "values taken to the stored form");
        kav::Transaction tx(db()); // rolled back after each case
        const QString before = figures();
        kav::BulkUpdate w(db(), "t", { "n", "m" });
        for (size_t i = 0; i < c.ids.size(); ++i) {
            if (given) {
                // In doubles 0.1 + 0.2 is slightly more than 0.3. addStored gets the value already
                // rounded by numeric8, add gets it raw, and both must read back as 0.3 plus the
                // index.
                const double v[2] = { kav::numeric8(0.1 + 0.2 + double(i)), -double(c.ids[i]) };
                w.addStored(c.ids[i], v);
            } else {
                const double v[2] = { 0.1 + 0.2 + double(i), -double(c.ids[i]) }; // stored as numeric(28,8)
                w.add(c.ids[i], v);
            }
        }
        // The size counts the entries added, not the distinct ids: the first case gives 5 although
        // id 10 comes twice. Writing empties the queue.
        EXPECT_EQ(w.size(), qsizetype(c.ids.size()));
        w.write();
        EXPECT_EQ(w.size(), 0);
        QString expected = before;
        // The set visits an id once even if it was added twice. Id 10 of the first case was last
        // added at index 4, so 10:r10:10:-1 becomes 10:r10:4.3:-10.
        for (qint64 id : std::set<qint64>(c.ids.begin(), c.ids.end())) {
            size_t last = 0;
            for (size_t i = 0; i < c.ids.size(); ++i)
                if (c.ids[i] == id)
                    last = i;
            const QString old = QStringLiteral("%1:r%1:%1:-1").arg(id);
            const QString now
                = QStringLiteral("%1:r%1:%2:%3").arg(id).arg(kav::numberText(0.3 + double(last))).arg(-id);
            // Replacing a text that is not there would change nothing, so its presence is checked
            // first.
            ASSERT_TRUE(expected.contains(old));
            expected.replace(old, now);
        }
        EXPECT_EQ(figures(), expected);
        EXPECT_EQ(db().value("select n from t where id=?", { c.ids.back() }),
            kav::numberText(0.3 + double(c.ids.size() - 1)));
    }
    EXPECT_EQ(db().value("select count(*) from t where m<>-1"), "0");
}

TEST_F(BulkUpdateTest, RunsInTheCallersTransactionAndWritesNothingWhenEmpty)
{
    const QString before = figures();
    {
        kav::Transaction tx(db());
        kav::BulkUpdate w(db(), "t", { "n" });
        w.write(); // nothing added
        const double v = 7;
        w.add(5, &v);
        w.write();
        EXPECT_EQ(db().value("select n from t where id=5"), "7");
    } // not committed
    EXPECT_EQ(figures(), before);
    // The statements the connection keeps prepared still work afterwards.
    EXPECT_EQ(db().value("select a from t where id=?", { 5 }), "r5");
}

TEST_F(BulkUpdateTest, AFailingWriteThrowsAndLeavesNoFunctionBehind)
{
    // The unknown column is accepted here and by add; the error comes from write.
    kav::BulkUpdate w(db(), "t", { "nosuchcolumn" });
    const double v = 1;
    w.add(1, &v);
    EXPECT_THROW(w.write(), kav::DbError);
    EXPECT_THROW(db().exec("select kav_bulk_has(1)"), kav::DbError);
    EXPECT_EQ(db().value("select n from t where id=1"), "1");
}

} // namespace
