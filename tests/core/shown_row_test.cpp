// A write to an existing row re-reads it by identity inside its transaction
// and goes on only while it is the same row, still as the window read it; it
// writes only the columns the operator changed.
#include "core/db/shown_row.h"
#include "core/prompt.h"
#include "interrupting_prompt.h"
#include "services_fixture.h"

using namespace kav;

namespace kavtest {
namespace {

class ShownRowTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_note) values ('9','北库','旧')");
        id = db().value("select id from qmv_ckxx where ck_sn='9'").toLongLong();
    }
    ShownRow read() { return readShownWhere(db(), "qmv_ckxx", "ck_sn", "9", { "ck_sn", "ck_name", "ck_note" }); }
    qint64 id = 0;
};

// Another copy of the program changes, deletes, or deletes and re-creates
// under the same code what the window read: each is told, and the key a new
// row takes is another row.
TEST_F(ShownRowTest, TheRowIsComparedByIdentityAndContent)
{
    struct Case {
        const char* name;
        const char* elsewhere;
        RowState state;
    };
    const Case cases[] = {
        { "untouched", "", RowState::AsShown },
        { "changed", "update qmv_ckxx set ck_name='南库' where ck_sn='9'", RowState::Changed },
        { "deleted", "delete from qmv_ckxx where ck_sn='9'", RowState::Gone },
        { "re-created under the same code",
            "delete from qmv_ckxx where ck_sn='9'; insert into qmv_ckxx (ck_sn,ck_name,ck_note) values ('9','北库','旧')",
            RowState::Gone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from qmv_ckxx where ck_sn='9'");
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_note) values ('9','北库','旧')");
        id = db().value("select id from qmv_ckxx where ck_sn='9'").toLongLong();
        const ShownRow shown = read();
        ASSERT_FALSE(shown.isNull());
        auto other = otherCopy(prog.dir(), s());
        for (const QString& sql : QString::fromUtf8(c.elsewhere).split(';', Qt::SkipEmptyParts))
            other->db().exec(sql.trimmed());
        Transaction tx(db());
        EXPECT_EQ(rowState(db(), shown), c.state);
        ScriptedPrompt p;
        EXPECT_EQ(rowStillShown(db(), shown, &p), c.state == RowState::AsShown);
        EXPECT_EQ(p.texts().join('|'), rowRefusal(c.state));
    }
}

// Only what the operator changed is written: a column another PC changed
// and this window left as it showed it keeps the other PC's value.
TEST_F(ShownRowTest, OnlyTheChangedColumnsAreWritten)
{
    const ShownRow shown = read();
    db().exec("update qmv_ckxx set ck_note='别处改的' where id=?", { id });
    Transaction tx(db());
    EXPECT_EQ(changedColumns(db(), shown), QStringList { "ck_note" });
    EXPECT_EQ(updateChanged(db(), shown, { { "ck_sn", "9" }, { "ck_name", "总库" }, { "ck_note", "旧" } }), 1);
    tx.commit();
    EXPECT_EQ(rowsText("select ck_sn,ck_name,ck_note from qmv_ckxx where id=?", { id }), "9/总库/别处改的");
}

// The rows of one record read together: a row changed, added, removed, or
// the whole set replaced by rows of new identities is a change.
TEST_F(ShownRowTest, TheRowsOfARecordAreComparedAsASet)
{
    struct Case {
        const char* name;
        const char* elsewhere;
        RowState state;
    };
    const Case cases[] = {
        { "untouched", "", RowState::AsShown },
        { "another record's row", "insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('Q','C',1)", RowState::AsShown },
        { "changed", "update qmv_plxx set pl_sl=3 where g_sn='P' and pl_gsn='A'", RowState::Changed },
        { "added", "insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','C',1)", RowState::Changed },
        { "removed", "delete from qmv_plxx where g_sn='P' and pl_gsn='B'", RowState::Changed },
        { "replaced as they were",
            "delete from qmv_plxx where g_sn='P'; insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','A',1); "
            "insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','B',2)",
            RowState::Changed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from qmv_plxx");
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','A',1)");
        db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','B',2)");
        const ShownRows shown = readShownRows(db(), "qmv_plxx", "g_sn", "P", { "pl_gsn", "pl_sl" });
        ASSERT_EQ(shown.rows.size(), 2);
        auto other = otherCopy(prog.dir(), s());
        for (const QString& sql : QString::fromUtf8(c.elsewhere).split(';', Qt::SkipEmptyParts))
            other->db().exec(sql.trimmed());
        Transaction tx(db());
        EXPECT_EQ(rowsState(db(), shown), c.state);
    }
}

// A column whose change has its own text says it; any other change, a
// deletion, or a new row under the same code says the general one. A check
// of the whole row as read refuses every change; a write of the name alone
// refuses only a change of the name or of a column with its own text, and
// goes on over another column's change (which it leaves as the other PC
// wrote it).
TEST_F(ShownRowTest, AColumnOfItsOwnTellsItsOwnRefusal)
{
    const QList<ColumnRefusal> own { { "ck_note", "备注已改" } };
    const ColumnValues rename { { "ck_name", "西库" } };
    const struct {
        const char* elsewhere;
        QString wholeRow, nameWrite;
    } cases[] = {
        { "", "", "" },
        { "update qmv_ckxx set ck_note='新' where ck_sn='9'", "备注已改", "备注已改" },
        { "update qmv_ckxx set ck_name='南库',ck_note='新' where ck_sn='9'", "备注已改", "备注已改" },
        { "update qmv_ckxx set ck_name='南库' where ck_sn='9'", kRowChanged, kRowChanged },
        { "update qmv_ckxx set ck_sn='8' where ck_sn='9'", kRowChanged, "" },
        { "delete from qmv_ckxx where ck_sn='9'", kRowGone, kRowGone },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elsewhere);
        db().exec("delete from qmv_ckxx where ck_sn in ('8','9')");
        db().exec("insert into qmv_ckxx (ck_sn,ck_name,ck_note) values ('9','北库','旧')");
        id = db().value("select id from qmv_ckxx where ck_sn='9'").toLongLong();
        const ShownRow shown = read();
        if (*c.elsewhere)
            db().exec(QString::fromUtf8(c.elsewhere));
        EXPECT_EQ(writeRefusal(db(), shown, {}, shown.cols, own), c.wholeRow);
        EXPECT_EQ(writeRefusal(db(), shown, rename, {}, own), c.nameWrite);
        ScriptedPrompt p;
        EXPECT_EQ(mayWrite(db(), shown, rename, &p, {}, kRowGone, kRowChanged, own), c.nameWrite.isEmpty());
        EXPECT_EQ(p.texts().join('|'), c.nameWrite);
    }
}

TEST_F(ShownRowTest, TypedValuesCompareWithWhatWasRead)
{
    EXPECT_TRUE(sameAsShown(12.5, "12.5"));
    EXPECT_TRUE(sameAsShown(10, "10"));
    EXPECT_TRUE(sameAsShown(true, "True"));
    EXPECT_TRUE(sameAsShown(0, "False"));
    EXPECT_TRUE(sameAsShown(QVariant(), ""));
    EXPECT_TRUE(sameAsShown(QStringLiteral("北库"), "北库"));
    EXPECT_FALSE(sameAsShown(12.51, "12.5"));
    EXPECT_FALSE(sameAsShown(QStringLiteral("北库 "), "北库"));
    EXPECT_FALSE(sameAsShown(1, "False"));
}

} // namespace
} // namespace kavtest
