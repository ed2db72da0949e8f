// How statements reach a server: prepared once per connection when sent
// again, and inside a transaction undone as a whole sent together with the
// next statement whose answer is needed. Failures must still name their
// statement and leave nothing half done. These run only against the test
// server (ctest label pgsql).
#include "account_set.h"
#include "test_server.h"

#include "core/db/db.h"

#include <gtest/gtest.h>

using namespace kav;

namespace kavtest {
namespace {

class ServerStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onServer()) << "run through ctest (label pgsql): KAV_TEST_ENGINE=pgsql";
        db().exec(QStringLiteral("create table kav_probe (id bigserial primary key, n bigint, t text)"));
    }
    Db& db() { return prog.db(); }
    QString count() { return db().value(QStringLiteral("select count(*) from kav_probe")); }

    AccountSet prog;
};

// A failed statement of a whole transaction is not answered at once: the
// next statement that needs an answer fails with its text, the commit too,
// and nothing of the transaction stays.
TEST_F(ServerStatements, AWholeTransactionFailsAtItsNextAnswerAndKeepsNothing)
{
    const struct {
        const char* name;
        bool readAfter; // a read follows the failed statement (else the commit)
    } cases[] = { { "read", true }, { "commit", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Transaction tx(db(), Transaction::Undo::Whole);
            db().exec(QStringLiteral("insert into kav_probe (n) values (1)"));
            db().exec(QStringLiteral("insert into kav_missing (n) values (2)"));
            if (c.readAfter)
                db().value(QStringLiteral("select count(*) from kav_probe"));
            tx.commit();
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("kav_missing"))) << e.message().toStdString();
            EXPECT_TRUE(e.isMissingObject());
        }
        EXPECT_EQ(count(), QStringLiteral("0"));
        // The connection goes on.
        Transaction tx(db());
        db().exec(QStringLiteral("insert into kav_probe (n) values (3)"));
        tx.commit();
        EXPECT_EQ(count(), QStringLiteral("1"));
        db().exec(QStringLiteral("delete from kav_probe"));
    }
}

// Nested transactions keep their savepoints, also when their statements
// wait to be sent: an inner one rolled back leaves the outer work, an inner
// failure rolled back there is the inner one's alone.
TEST_F(ServerStatements, InnerTransactionsOfAWholeOneUndoTheirOwnWork)
{
    {
        Transaction tx(db(), Transaction::Undo::Whole);
        db().exec(QStringLiteral("insert into kav_probe (n) values (1)"));
        {
            Transaction inner(db());
            db().exec(QStringLiteral("insert into kav_probe (n) values (2)"));
        }
        {
            Transaction empty(db());
            empty.commit();
        }
        db().exec(QStringLiteral("insert into kav_probe (n) values (3)"));
        tx.commit();
    }
    EXPECT_EQ(db().value(QStringLiteral("select string_agg(cast(n as text),',' order by n) from kav_probe")),
        QStringLiteral("1,3"));
    // A whole transaction inside an ordinary one: its failure is thrown
    // where it is undone, and the outer transaction goes on.
    {
        Transaction outer(db());
        db().exec(QStringLiteral("insert into kav_probe (n) values (4)"));
        try {
            Transaction inner(db(), Transaction::Undo::Whole);
            db().exec(QStringLiteral("insert into kav_probe (n) values (5)"));
            db().exec(QStringLiteral("insert into kav_missing (n) values (6)"));
            inner.commit();
            ADD_FAILURE() << "no failure";
        } catch (const DbError&) { }
        db().exec(QStringLiteral("insert into kav_probe (n) values (7)"));
        outer.commit();
    }
    EXPECT_EQ(db().value(QStringLiteral("select string_agg(cast(n as text),',' order by n) from kav_probe")),
        QStringLiteral("1,3,4,7"));
}

// A statement prepared on the server runs on when its table changes shape,
// outside a transaction and inside one that goes on after a failure.
TEST_F(ServerStatements, APreparedStatementFollowsItsTableWhenAColumnIsAdded)
{
    db().exec(QStringLiteral("insert into kav_probe (n,t) values (1,'a')"));
    const QString sql = QStringLiteral("select * from kav_probe where n=?");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db().rows(sql, { 1 }).columnCount(), 3);
    db().exec(QStringLiteral("alter table kav_probe add column u text"));
    EXPECT_EQ(db().rows(sql, { 1 }).columnCount(), 4);
    EXPECT_EQ(db().rows(sql, { 1 }).columnCount(), 4);
    Transaction tx(db());
    db().exec(QStringLiteral("alter table kav_probe add column v text"));
    EXPECT_EQ(db().rows(sql, { 1 }).columnCount(), 5);
    tx.commit();
}

// Statements sent again and again are prepared once: the same statement a
// hundred times in a whole transaction takes one round trip, with the commit.
TEST_F(ServerStatements, QueuedStatementsGoInOneRoundTrip)
{
    const qint64 before = db().roundTrips();
    Transaction tx(db(), Transaction::Undo::Whole);
    for (int i = 0; i < 100; ++i)
        db().exec(QStringLiteral("insert into kav_probe (n) values (?)"), { i });
    tx.commit();
    // The begin with its lock, and the statements with the commit.
    EXPECT_EQ(db().roundTrips() - before, 2);
    EXPECT_EQ(count(), QStringLiteral("100"));
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from pg_prepared_statements where statement ilike "
                                        "'insert into kav_probe%'")),
        QStringLiteral("1"));
}

} // namespace
} // namespace kavtest
