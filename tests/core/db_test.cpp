/*
 * Runs the data layer on account sets in a temporary program folder, then checks what the operator
 * is told when it fails. The DbTest cases share a fixture that opens an empty set and creates
 * table t before the body runs; what a case inserts is read back as text through value() or
 * rows(). The remaining cases build their own TempProgram, or call functions that need no set.
 * Failures travel as a DbError, whose message goes to describeException(), which returns the text
 * to show and whether the program must quit.
 */
#include "core/db/db.h"
#include "core/db/stored_number.h"
#include "core/db/db_faults.h"
#include "core/db/disk_full.h"
#include "core/db/not_writable.h"
#include "core/db/set_check.h"
#include "core/exception_text.h"
#include "core/rounding.h"
#include "logged_while.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include <limits>

using kav::DataModule;
using kav::DbError;

namespace {

using kavtest::loggedWhile;

// GoogleTest builds a new fixture for each case, so t starts empty and its ids start from one
// whatever ran before.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The set has to be open before db() is used to create the table.
        prog.openEmptyAccountSet();
        // The column types carry the cases below: NOCASE text compares without regard to case,
        // REAL keeps fractions in a division, and bit reads back as True or False.
        db().exec("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, a varchar(8) COLLATE NOCASE null, "
                  "n REAL null, i int null, flag bit NOT NULL DEFAULT 0)");
    }
    kav::Db& db() { return prog.db(); }
    kavtest::TempProgram prog;
};

// An absent row and a null in a row give the same empty text, so a caller of value() cannot tell
// them apart. getFirstValue() follows the same rule.
TEST_F(DbTest, ValueGivesEmptyTextForNoRowAndNull)
{
    EXPECT_EQ(db().value("select a from t"), "");
    db().exec("insert into t (a) values (null)");
    EXPECT_EQ(db().value("select a from t"), "");
    EXPECT_EQ(prog.session().dm().getFirstValue("select a from t where 1>2"), "");
}

TEST_F(DbTest, NumbersReadBackInShortestPlainForm)
{
    db().exec("insert into t (n, i) values (?, ?)", { 10.0, 7 });
    db().exec("insert into t (n) values (?)", { 12.5 });
    db().exec("insert into t (n) values (?)", { 1000000.0 });
    db().exec("insert into t (n) values (?)", { -0.125 });
    // Ordered by id, so row numbers follow the inserts: row 0 holds 10 and 7, row 3 holds -0.125.
    const kav::Rows r = db().rows("select n, i from t order by id");
    EXPECT_EQ(r.text(0, "n"), "10");
    // Column names are found without regard to case: "I" reaches i.
    EXPECT_EQ(r.text(0, "I"), "7");
    EXPECT_EQ(r.text(1, "n"), "12.5");
    EXPECT_EQ(r.text(2, "n"), "1000000");
    EXPECT_EQ(r.text(3, "n"), "-0.125");
    // The nearest double to 0.3 is another number than 0.1 + 0.2, so the shortest text that reads
    // back as the same double needs all 17 digits.
    EXPECT_EQ(kav::numberText(0.1 + 0.2), "0.30000000000000004");
}

// No number a numeric(28,8) column cannot hold reaches a table, whatever
// computed or typed it: infinity, NaN and more than 20 digits before the
// point are refused with the program's message.
TEST_F(DbTest, NumbersNoColumnHoldsAreNeverWritten)
{
    // 1e22 has 23 digits before the point, well past the 20 the column holds, yet is an ordinary
    // finite double. It checks the range rule apart from the infinity and NaN rules.
    const double huge = 1e22;
    for (double v : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), huge, -huge, 1e308 * 10 }) {
        try {
            db().exec("insert into t (n) values (?)", { v });
            // ADD_FAILURE notes the fault and lets the loop go on, so one value that slips through
            // does not hide the others.
            ADD_FAILURE() << "written: " << v;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(kav::kNumberOutOfRange)) << e.message().toStdString();
        }
    }
    // The refusal must come before the write: a row stored and then complained about would be
    // counted here.
    EXPECT_EQ(db().value("select count(*) from t"), "0");
    // The largest the column holds, and the smallest step, still go.
    db().exec("insert into t (n) values (?)", { 99999999999999999999.99999999 });
    db().exec("insert into t (n) values (?)", { -0.00000001 });
    EXPECT_EQ(db().value("select count(*) from t"), "2");
    // Near 1e20 neighbouring doubles lie 16384 apart, so the literal 99999999999999999999.99999999
    // above is already 1e20 once compiled. The limit therefore has to include 1e20 itself, or the
    // column's largest value would be refused.
    EXPECT_TRUE(kav::fitsColumn(1e20));
    EXPECT_FALSE(kav::fitsColumn(1.0000001e20));
}

TEST_F(DbTest, RealColumnsDivideAsReal)
{
    // The whole number 10 is stored as 10.0 because the column is REAL. In an integer column 10/4
    // would be cut to 2.
    db().exec("insert into t (n) values (10)");
    EXPECT_EQ(db().value("select n/4 from t"), "2.5");
}

TEST_F(DbTest, BitColumnsReadAsTrueFalseAndNeverNull)
{
    db().exec("insert into t (a) values ('x')");
    db().exec("insert into t (a, flag) values ('y', ?)", { true });
    // This row never named flag, so the value comes from the column's default of 0.
    EXPECT_EQ(db().value("select flag from t where a='x'"), "False");
    EXPECT_EQ(db().value("select flag from t where a='Y'"), "True"); // NOCASE text
    // True and False are only how the value reads as text; SQL still compares the stored number
    // with 0.
    EXPECT_EQ(db().value("select count(*) from t where flag=0"), "1");
}

TEST_F(DbTest, AutoincrementNumbersFromOne)
{
    for (int k = 0; k < 3; ++k)
        db().exec("insert into t (a) values (?)", { QString::number(k) });
    EXPECT_EQ(db().value("select group_concat(id) from t"), "1,2,3");
    EXPECT_EQ(db().insertId(), 3);
}

TEST_F(DbTest, BoundParametersAreNeverSql)
{
    // Spliced into the statement text, this value would close the string and drop t. Bound, it has
    // to come back character for character.
    const QString evil = "x'); drop table t; --";
    db().exec("insert into t (a) values (?)", { evil });
    EXPECT_EQ(db().value("select a from t"), evil);
    EXPECT_TRUE(db().tableExists("t"));
    // A second statement after the semicolon makes the whole call fail, even with nothing bound.
    EXPECT_THROW(db().exec("insert into t (a) values (1); drop table t"), DbError);
    // One placeholder with no value is an error, not a silent null.
    EXPECT_THROW(db().exec("insert into t (a) values (?)", {}), DbError);
}

TEST_F(DbTest, FailedStatementInTransactionLeavesNothing)
{
    try {
        // The second insert throws before commit() is reached. Unwinding destroys tr, which rolls
        // back, and only then does the catch body run, so the first row is gone by the time the
        // rows are counted.
        kav::Transaction tr(db());
        db().exec("insert into t (a) values ('kept?')");
        db().exec("insert into missing_table values (1)");
        tr.commit();
    } catch (const DbError& e) {
        // Also shows that the failure came from the missing table and not from the first insert,
        // whose question mark stands inside a quoted string and is no placeholder.
        EXPECT_TRUE(e.isMissingObject());
    }
    EXPECT_EQ(db().value("select count(*) from t"), "0");
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(DbTest, NestedTransactionsUseSavepoints)
{
    // An inner Transaction undoes or keeps only its own work. The first inner one ends without
    // commit(), so 'inner' goes while 'outer' stays; the second commits, and its row becomes
    // lasting with outer.commit().
    kav::Transaction outer(db());
    db().exec("insert into t (a) values ('outer')");
    {
        kav::Transaction inner(db());
        db().exec("insert into t (a) values ('inner')");
    } // rolled back
    {
        kav::Transaction inner(db());
        db().exec("insert into t (a) values ('inner2')");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(db().value("select group_concat(a) from t"), "outer,inner2");
}

TEST_F(DbTest, DropTableIfExists)
{
    // A missing table is no error here, so callers need not look first. A name that is not an
    // identifier is passed over in the same quiet way, without throwing.
    auto& dm = prog.session().dm();
    EXPECT_NO_THROW(dm.dropTableIfExists("qmv_nothing"));
    dm.dropTableIfExists("t");
    EXPECT_FALSE(db().tableExists("t"));
    // A name that is no identifier is never composed into SQL.
    EXPECT_NO_THROW(dm.dropTableIfExists("t; drop table x"));
}

TEST_F(DbTest, CachedSelectSeesColumnsAddedAndDropped)
{
    db().exec("insert into t (a, n) values ('x', 1)");
    // Runs the statement once with five columns. The same text is used again after each change to
    // the table, so a column list remembered from this run would show up as a wrong count or a
    // misplaced value.
    EXPECT_EQ(db().rows("select * from t").columnCount(), 5);
    db().exec("alter table t add b varchar(8) COLLATE NOCASE null");
    db().exec("update t set b='new'");
    kav::Rows r = db().rows("select * from t");
    EXPECT_EQ(r.columnCount(), 6);
    EXPECT_EQ(r.text(0, "b"), "new");
    // Column a stood before n, so dropping it shifts the positions of those after it. Reading n
    // and b by name proves that names and values still line up.
    db().exec("alter table t drop column a");
    r = db().rows("select * from t");
    EXPECT_EQ(r.columnIndex("a"), -1);
    EXPECT_EQ(r.text(0, "n"), "1");
    EXPECT_EQ(r.text(0, "b"), "new");
}

// A tiny amount, 0.000000001, is added before rounding half away from zero, and this makes the two
// signs differ: 2.5 becomes 2.500000001 and gives 3, while -2.5 becomes -2.499999999 and gives -2.
// It also lifts 1.005, stored as a double slightly below that, over the half to 1.01. The C++
// function, the SQL function and the plain SQL form must agree, or a figure would change with the
// place it is computed.
TEST(Rounding, HalfAwayFromZeroAfterEpsilonInCppAndSql)
{
    struct Case {
        double v;
        int d;
        double want;
    };
    const Case cases[] = { { 12.345, 2, 12.35 }, { -12.345, 2, -12.34 }, { 2.5, 0, 3 }, { -2.5, 0, -2 },
        { 1.005, 2, 1.01 }, { 0.0049999, 2, 0 }, { 123.456789, 8, 123.456789 }, { 10, 2, 10 }, { -0.001, 2, 0 } };
    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(kav::roundTo(c.v, c.d), c.want) << c.v << " " << c.d;
        EXPECT_DOUBLE_EQ(prog.db().value("select roundto(?, ?)", { c.v, c.d }).toDouble(), c.want) << c.v;
        // The documented SQL form: round(expression + 0.000000001, n).
        EXPECT_DOUBLE_EQ(prog.db().value("select round(? + 0.000000001, ?)", { c.v, c.d }).toDouble(), c.want);
    }
    // Compared as text because a double comparison takes -0 and 0 as equal; the operator must not
    // read "-0".
    EXPECT_EQ(prog.db().value("select roundto(-0.001, 2)"), "0");
}

TEST(SqlFunctions, AccessFunctions)
{
    kavtest::TempProgram prog;
    prog.openEmptyAccountSet();
    auto v = [&](const char* sql) { return prog.db().value(sql); };
    // Characters are counted, not bytes: two Chinese ones and three letters make 5.
    EXPECT_EQ(v("select len('商品abc')"), "5");
    // LEFT and RIGHT are keywords in SQLite: the functions are called quoted.
    EXPECT_EQ(v("select \"left\"('XS24030710001', 8)"), "XS240307");
    // The functions from here on count positions from one: mid starting at 3 skips "XS" and takes
    // six characters.
    EXPECT_EQ(v("select \"right\"('XS24030710001', 5)"), "10001");
    EXPECT_EQ(v("select mid('XS24030710001', 3, 6)"), "240307");
    EXPECT_EQ(v("select isnumeric('12.5')||isnumeric('abc')||isnumeric('')"), "100");
    EXPECT_EQ(v("select val('12abc')"), "12");
    EXPECT_EQ(v("select nz(null, 5)"), "5");
    EXPECT_EQ(v("select format(3.14159, '0.00')"), "3.14");
    EXPECT_EQ(v("select format('2024-03-07 09:05', 'yyyy-mm-dd')"), "2024-03-07");
    // Minutes are written nn, since mm already means the month.
    EXPECT_EQ(v("select format('2024-03-07 09:05', 'yyyymmdd hh:nn')"), "20240307 09:05");
    // The search starts at position 3, past the first a, but the answer is counted from the start
    // of the text, hence 4.
    EXPECT_EQ(v("select instr(3, 'abcabc', 'a')"), "4");
    EXPECT_EQ(v("select iif(1>2, 'a', 'b')"), "b");
    EXPECT_EQ(v("select year('2024-03-07')||'-'||month('2024-03-07')"), "2024-3");
    // Months are counted by calendar boundaries crossed, not by elapsed days: one day over New
    // Year counts as 1.
    EXPECT_EQ(v("select datediff('m', '2023-12-31', '2024-01-01')"), "1");
    EXPECT_EQ(v("select datediff('d', '2024-03-07 10:00', '2024-03-01')"), "-6");
    // February has no 31st, so the day is drawn back to the month's last, the 29th in the leap
    // year 2024.
    EXPECT_EQ(v("select dateadd('m', -1, '2024-03-31')"), "2024-02-29");
}

TEST(DataModule, ExcelReaderByLowerCaseExtension)
{
    // The extension is compared without regard to case. A csv file and a name with no extension
    // both go to the Xlsx kind.
    EXPECT_EQ(DataModule::excelKindFor("/a/b/GOODS.XLS"), DataModule::ExcelKind::Xls);
    EXPECT_EQ(DataModule::excelKindFor("/a/b/goods.xlsx"), DataModule::ExcelKind::Xlsx);
    EXPECT_EQ(DataModule::excelKindFor("/a/b/goods.csv"), DataModule::ExcelKind::Xlsx);
    EXPECT_EQ(DataModule::excelKindFor("/a/b/goods"), DataModule::ExcelKind::Xlsx);
}

TEST(DataModule, UnreadableAccountSetEndsTheProgram)
{
    kavtest::TempProgram prog;
    QFile f(prog.path("data/qmv.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Filled with the letter x, the file is not empty but lacks the header a SQLite database
    // begins with, so create() has to refuse it.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        prog.session().dm().create();
        FAIL() << "opening garbage must fail";
    } catch (const DbError& e) {
        // describeException() runs inside loggedWhile() because it both returns the operator's
        // text and writes the log line; the two are checked from a single call.
        const QStringList logged = loggedWhile([&] {
            const kav::ExceptionOutcome out = kav::describeException(e.message());
            EXPECT_TRUE(out.quit);
            EXPECT_EQ(out.text, QString::fromUtf8("数据库格式不可识别！\r\n\r\n系统将退出！"));
        });
        // The operator's message leaves the file out; the log names it.
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains(QDir::toNativeSeparators(prog.path("data/qmv.mdb")))) << logged[0].toStdString();
    }
    const auto other = kav::describeException("Some ERROR in QMV_GOODS");
    EXPECT_FALSE(other.quit);
    EXPECT_EQ(other.text, "some error in qmv_goods");
    // The first set's file name is recognised in any case, while QMV_GOODS above only resembles it
    // and does not end the program.
    EXPECT_TRUE(kav::describeException("file QMV.MDB is locked").quit);
    // A set another copy holds for a moment is busy, not broken.
    const auto busy = kav::describeException("Cannot open database qmv.mdb: database is locked");
    EXPECT_FALSE(busy.quit);
    EXPECT_EQ(busy.text, kav::kDatabaseBusy);
    EXPECT_FALSE(kav::describeException(kav::kAccountSetBusy).quit);
}

// Every uncaught error is shown in lower case and the program goes on; one
// that names the first account set's file says the file cannot be read and
// ends the program, unless the file itself is sound (held by another copy,
// not writable, on a full disk).
TEST(DataModule, TheHandlerShowsErrorsInLowerCaseAndEndsOnlyForAnUnreadableFirstSet)
{
    const QString unreadable = QString::fromUtf8("数据库格式不可识别！\r\n\r\n系统将退出！");
    // Shown as they are: their own words are Chinese, and a path keeps its case.
    const struct {
        QString message;
        bool quit;
        bool asItIs = false;
        QString told = {}; // an engine's refusal, told in Chinese
    } cases[] = {
        { kav::unusableSetText("/opt/Shop/data/qmv.mdb", kav::SetFault::Damaged), true },
        { kav::unusableSetText("/opt/Shop/data/qmv.mdb", kav::SetFault::Empty), true },
        { kav::unusableSetText("/opt/Shop/data/qmv.mdb", kav::SetFault::Foreign), true },
        { kav::unusableSetText("/opt/Shop/data/qmv.mdb", kav::SetFault::Damaged, true), true },
        { "Cannot open database QMV.MDB: file is not a database", true },
        { kav::unusableSetText("/opt/Shop/data/qmv_100002.mdb", kav::SetFault::Damaged), false, true },
        { kav::unusableSetText("/opt/Shop/data/qmv_100002.mdb", kav::SetFault::Foreign, true), false, true },
        { kav::kServerRefused.arg("postgresql://kav@DB1:5432/Shop"), false, true },
        { kav::notWritableFolderText("/opt/Shop/data"), false, true },
        { kav::notWritableFileText("/opt/Shop/data/qmv.mdb"), false, true },
        { kav::diskFullText("/opt/Shop/data/qmv.mdb"), false, true },
        { "Cannot open database qmv.mdb: database is locked", false, false, kav::kDatabaseBusy },
        { "Cannot open database qmv_100002.mdb: database is locked", false, false, kav::kDatabaseBusy },
        { kav::kAccountSetBusy, false, true },
        { kav::kAccountSetRestored, false, true },
        { "attempt to write a readonly database\nSQL: insert into qmv_log ...", false, false, kav::kReadOnly },
        { "No such table: QMV_GOODS", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const kav::ExceptionOutcome out = kav::describeException(c.message);
        EXPECT_EQ(out.quit, c.quit);
        // The order of the choices matters: a message that ends the program shows the fixed text
        // whatever else it says, then comes an engine's refusal in Chinese, then a text kept as it
        // is, and lower case is what remains.
        EXPECT_EQ(out.text,
            c.quit               ? unreadable
                : !c.told.isEmpty() ? c.told
                : c.asItIs          ? c.message
                                    : c.message.toLower());
    }
}

// Only a message's own words are lower-cased: a path or a server location
// inside it keeps its case, since "Shop2" and "shop2" are two folders (and
// two databases on a server).
TEST(DataModule, TheHandlerKeepsTheCaseOfPathsInAMessage)
{
    // The rows show where a place ends. "备份 1.DAT" continues past its space and stops at the
    // colon; a bracket, a quote or a space closes the others. A slash inside a word starts no
    // path, so "I/O" and "A/B" are lowered.
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        { "Cannot Restore From /home/Kav/Shop2/备份 1.DAT: Not A Database",
            "cannot restore from /home/Kav/Shop2/备份 1.DAT: not a database" },
        { "Cannot open database QMV_100002.MDB: Disk I/O Error\nSQL: SELECT A/B FROM T",
            "cannot open database qmv_100002.mdb: disk i/o error\nsql: select a/b from t" },
        { "Backup Failed (/srv/Shop2/数据备份/帐套一.DAT), Try Again",
            "backup failed (/srv/Shop2/数据备份/帐套一.DAT), try again" },
        { "Lost postgresql://kav@DB1:5432/Shop2 At COMMIT", "lost postgresql://kav@DB1:5432/Shop2 at commit" },
        { "Folder \"/mnt/Shop2/Data\" Is Read-Only", "folder \"/mnt/Shop2/Data\" is read-only" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(kav::describeException(c.message).text, c.shown);
    }
    // The operator's texts that name a place show it as it is.
    for (const QString& text : { kav::notWritableFolderText("/home/kav/Shop2/data"),
             kav::diskFullText("/home/kav/Shop2/data/qmv_100002.mdb"),
             kav::unusableSetText("/home/kav/Shop2/data/qmv_100002.mdb", kav::SetFault::Damaged),
             kav::kServerLostNotSaved.arg("postgresql://kav@DB1:5432/Shop2") }) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(kav::describeException(text).text, text);
    }
}

TEST(DataModule, ReadOnlyAccountSetIsMadeWritable)
{
    kavtest::TempProgram prog;
    {
        // The inner scope ends d before the permissions change, so the file is no longer held by
        // this connection when create() opens it.
        kav::Db d;
        d.open(prog.path("data/qmv.mdb"), false);
        d.exec("create table x (a int)");
    }
    // Leaves the owner read rights only. The insert below can succeed only if create() has given
    // the write right back.
    QFile::setPermissions(prog.path("data/qmv.mdb"), QFile::ReadOwner | QFile::ReadUser);
    prog.session().dm().create();
    EXPECT_NO_THROW(prog.db().exec("insert into x values (1)"));
}

// Neither a step up to the parent folder nor an absolute path may name a set; both are refused
// with a DbError.
TEST(DataModule, AccountSetNameStaysInsideDataFolder)
{
    kavtest::TempProgram prog;
    EXPECT_THROW(prog.session().dm().connectDb("../qmv.mdb"), DbError);
    EXPECT_THROW(prog.session().dm().connectDb("/etc/passwd"), DbError);
}

} // namespace

// A restore whose link broke while the server committed may have been
// stored: only that fault is told apart, so its refusal does not claim the
// data stayed as it was.
TEST(ServerFaultTexts, OnlyALinkLostDuringTheCommitLeavesTheOutcomeUnknown)
{
    const QString at = QStringLiteral("postgresql://kav@DB1:5432/Shop2");
    // Both the text and the code have to fit. The next two lines change one of them at a time, and
    // either change makes the outcome a known one.
    EXPECT_TRUE(kav::isCommitUnknown(kav::DbError(kav::kServerLostUnknown.arg(at), kav::kServerConnectionLost)));
    EXPECT_FALSE(kav::isCommitUnknown(kav::DbError(kav::kServerLostNotSaved.arg(at), kav::kServerConnectionLost)));
    EXPECT_FALSE(kav::isCommitUnknown(kav::DbError(kav::kServerLostUnknown.arg(at), kav::kServerUnreachable)));
}
