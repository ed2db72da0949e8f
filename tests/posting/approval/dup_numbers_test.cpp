/*
 * Saves several headers under one document number, has kav::resolveDupDjh settle the clash, and
 * checks which header keeps the number, which gets a new one and which is deleted. Headers are
 * read back by row id because their number may change. Lines are tied to a header only by number
 * and operator name, so they are checked per operator.
 */
#include "db_faults.h"
#include "posting/approval/dup_numbers.h"
#include "posting_fixture.h"

namespace {

// Kind CJ, day 260301, then 10001. With the default date of receipt(), the next free number is
// therefore CJ26030110002.
const QString kN = QStringLiteral("CJ26030110001");

class DupNumbersTest : public kavtest::PostingTest {
protected:
    // A saved purchase receipt header with one line, by operator `op`.
    qint64 receipt(const QString& op, int status, const QString& djh = kN, const char* date = "2026-03-01 10:00")
    {
        db().exec("insert into qmv_jhd (gl_djh,a_name,j_status,j_jhrq) values (?,?,?,?)", { djh, op, status, date });
        // Read before the line is inserted, since that insert would replace the last id with the
        // line's own.
        const qint64 id = db().insertId();
        db().exec("insert into qmv_jhsp (gl_djh,a_name,g_sn) values (?,?,'G')", { djh, op });
        return id;
    }
    QString numberOf(qint64 headerId) { return text("select gl_djh from qmv_jhd where id=?", { headerId }); }
    QString lineNumbers(const QString& op)
    {
        // Several lines would come back joined by commas, so comparing with a single number also
        // proves the operator has just one line.
        return text("select group_concat(gl_djh) from qmv_jhsp where a_name=?", { op });
    }
};

TEST_F(DupNumbersTest, OneHeaderIsNoCollision)
{
    const qint64 a = receipt("A", 0);
    db().exec("insert into qmv_jhsp (gl_djh,a_name) values (?,'B')", { kN }); // lines alone do not count
    kav::resolveDupDjh(s(), kN, "CJ");
    EXPECT_EQ(numberOf(a), kN);
    EXPECT_EQ(lineNumbers("B"), kN);
}

TEST_F(DupNumbersTest, TheEarliestSavedHeaderKeepsTheNumber)
{
    const qint64 b = receipt("B", 0); // saved first, though "A" sorts first
    // Both headers carry the same date and status, so the order of saving is what separates them.
    const qint64 a = receipt("A", 0);
    kav::resolveDupDjh(s(), kN, "CJ");
    EXPECT_EQ(numberOf(b), kN);
    EXPECT_EQ(lineNumbers("B"), kN);
    EXPECT_EQ(numberOf(a), "CJ26030110002");
    EXPECT_EQ(lineNumbers("A"), "CJ26030110002");
}

TEST_F(DupNumbersTest, AnApprovedDocumentKeepsTheNumberAndItsOperatorsDuplicatesGo)
{
    const qint64 approved = receipt("A", 1);
    const qint64 aPending = receipt("A", 0);
    const qint64 b = receipt("B", 0, kN, "2026-03-02 08:00");
    kav::resolveDupDjh(s(), kN, "CJ");
    EXPECT_EQ(numberOf(approved), kN);
    EXPECT_EQ(numberOf(aPending), ""); // deleted
    EXPECT_EQ(numberOf(b), "CJ26030210001"); // a number of its own date
    EXPECT_EQ(lineNumbers("B"), "CJ26030210001");
}

TEST_F(DupNumbersTest, AMovedOperatorKeepsOnlyHisEarliestHeader)
{
    const qint64 a = receipt("A", 0);
    const qint64 b1 = receipt("B", 0);
    const qint64 b2 = receipt("B", 0);
    kav::resolveDupDjh(s(), kN, "CJ");
    EXPECT_EQ(numberOf(a), kN);
    EXPECT_EQ(numberOf(b1), "CJ26030110002");
    EXPECT_EQ(numberOf(b2), "");
    // The line saved with the deleted header b2 is kept and moves too, so B's one remaining header
    // ends up with both lines.
    EXPECT_EQ(text("select count(*) from qmv_jhsp where a_name='B' and gl_djh='CJ26030110002'"), "2");
}

TEST_F(DupNumbersTest, OtherKindsUseTheirOwnTablesAndUnknownKindsDoNothing)
{
    const QString xs = QStringLiteral("XS26030110001");
    db().exec("insert into qmv_lsxsd (gl_djh,a_name,ls_status,ls_xsrq) values (?,'A',0,'2026-03-01 10:00')", { xs });
    db().exec("insert into qmv_lsxsd (gl_djh,a_name,ls_status,ls_xsrq) values (?,'B',0,'2026-03-01 10:00')", { xs });
    db().exec("insert into qmv_lsxssp (gl_djh,a_name) values (?,'B')", { xs });
    db().exec("insert into qmv_pzzc (gl_djh) values ('XS26030110007')"); // configuration sheets count for XS
    // The kind passed in decides, not the prefix of the number: with ZZ both XS headers stay as
    // they are.
    kav::resolveDupDjh(s(), xs, "ZZ");
    EXPECT_EQ(text("select count(*) from qmv_lsxsd where gl_djh=?", { xs }), "2");
    kav::resolveDupDjh(s(), xs, "XS");
    // The sheet ending in 0007 is the highest number of that day, so B gets 0008 and not 0002.
    EXPECT_EQ(text("select gl_djh from qmv_lsxsd where a_name='B'"), "XS26030110008");
    EXPECT_EQ(text("select gl_djh from qmv_lsxssp where a_name='B'"), "XS26030110008");
}

} // namespace

// A renumbering that fails part way moves nothing: not a header under its new
// number with its lines still under the old one.
TEST_F(DupNumbersTest, ARenumberingThatFailsMovesNothing)
{
    const qint64 a = receipt("A", 0);
    const qint64 b = receipt("B", 0);
    // The fault hits the update of the lines, so a header already renumbered by then has to be
    // rolled back.
    kavtest::injectFault(db(), "before update on qmv_jhsp");
    EXPECT_THROW(kav::resolveDupDjh(s(), kN, "CJ"), kav::DbError);
    kavtest::removeFault(db());
    EXPECT_EQ(numberOf(a), kN);
    EXPECT_EQ(numberOf(b), kN);
    EXPECT_EQ(lineNumbers("B"), kN);
    // The same call now succeeds and still gives 10002, so the failed attempt used up no number.
    kav::resolveDupDjh(s(), kN, "CJ");
    EXPECT_EQ(numberOf(b), "CJ26030110002");
    EXPECT_EQ(lineNumbers("B"), "CJ26030110002");
}
