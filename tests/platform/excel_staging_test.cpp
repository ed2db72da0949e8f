/*
 * Takes a small workbook through staging and import and checks which rows reach the database, what
 * each staged row says afterwards and what the user is told. The fixture supplies an account set
 * with two tables, the workbook, a scripted prompt and three hooks that pick, check and write
 * rows. A test calls read() first, which stages rows and runs the checks, then import(), which
 * calls the write hook and reports a summary. Tests replace single hooks to provoke failures, then
 * compare both tables with the row states.
 */
#include "core/prompt.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_staging.h"
#include "platform/excel/excel_writer.h"
#include "temp_program.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <QFile>

using kav::ExcelStaging;
using kav::SheetTable;
using kav::StagedRow;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The workbook's five data rows cover the outcomes: A01 is good, A02 has quantity 0, the third is
// blank, A03 has the text "x" as quantity, and A04 passes the check but is refused on writing.
class ExcelStagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account set must be open before db() can create the tables.
        prog.openEmptyAccountSet();
        db().exec("create table lines (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32), sl REAL)");
        db().exec("create table notes (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32))");
        kav::SheetData s;
        s.header = { u("商品编号"), u("商品名称"), u("数量") };
        s.rows = { { "A01", u("甲"), 2 }, { "A02", u("乙"), 0 }, { QVariant(), QVariant(), QVariant() },
            { "A03", u("丙"), u("x") }, { "A04", u("丁"), 5 } };
        path = prog.path(u("导入.xlsx"));
        kav::writeWorkbook(path, s);
    }

    // The write hook keeps the fixture pointer, so the returned hooks must not outlive the test.
    ExcelStaging::Hooks hooks()
    {
        ExcelStaging::Hooks h;
        // A row without goods code is not taken into account.
        h.take = [](const SheetTable& t, int r) { return !t.cell(r, u("商品编号")).trimmed().isEmpty(); };
        h.check = [](const SheetTable& t, StagedRow& row) {
            const QString q = t.cell(row.sheetRow, u("数量")).trimmed();
            bool ok = false;
            const double v = q.toDouble(&ok);
            if (!ok)
                row.refuse(u("数量不能为空"));
            else if (v <= 0)
                row.refuse(u("数量不能为零或负数"));
            row.values["sl"] = v;
        };
        // A returned text refuses this row alone, while an empty string means it was written. The
        // note goes in before the A04 refusal on purpose, so that there is something to undo.
        h.write = [this](const SheetTable& t, StagedRow& row) -> QString {
            const QString code = t.cell(row.sheetRow, u("商品编号"));
            db().exec("insert into notes (g_sn) values (?)", { code });
            if (code == "A04")
                return u("导入失败,商品编号已经存在!"); // its note row must go again
            db().exec("insert into lines (g_sn, sl) values (?, ?)", { code, row.values["sl"] });
            return QString();
        };
        h.importedText = u("导入成功");
        return h;
    }

    kav::Db& db() { return prog.db(); }
    kavtest::TempProgram prog;
    kav::ScriptedPrompt prompt;
    QString path;
};

TEST_F(ExcelStagingTest, StagesChecksImportsAndSummarises)
{
    ExcelStaging st(hooks());
    ASSERT_TRUE(st.read(prog.session().dm(), path, prompt));
    EXPECT_EQ(prog.session().dm().excelKind(), kav::DataModule::ExcelKind::None); // closed again
    ASSERT_EQ(st.rows().size(), 4u);
    EXPECT_EQ(st.rows()[0].text, ExcelStaging::kOkText);
    EXPECT_EQ(st.rows()[1].text, u("数量不能为零或负数"));
    EXPECT_EQ(st.rows()[2].sheetRow, 3); // the blank row was passed over
    EXPECT_EQ(st.rows()[2].text, u("数量不能为空"));
    // A02 and A03; A04 is still importable here, as only its write fails.
    EXPECT_EQ(st.refusedCount(), 2);

    const auto s = st.import(db(), prompt);
    ASSERT_TRUE(s);
    // The 3 failures are the two refused by the check plus A04.
    EXPECT_EQ(prompt.last(), u("导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入1条\r\n\r\n失败3条"));
    EXPECT_EQ(db().value("select group_concat(g_sn) from lines"), "A01");
    // A04's note is gone while A01's stays, so a refused row is undone without touching the
    // others.
    EXPECT_EQ(db().value("select group_concat(g_sn) from notes"), "A01");
    EXPECT_EQ(st.rows()[0].text, u("导入成功"));
    EXPECT_TRUE(st.rows()[3].failed);
    EXPECT_EQ(st.rows()[3].text, u("导入失败,商品编号已经存在!"));
}

TEST_F(ExcelStagingTest, UntickedRowsCountAsCancelled)
{
    ExcelStaging st(hooks());
    ASSERT_TRUE(st.read(prog.session().dm(), path, prompt));
    st.rows()[0].ticked = false;
    const auto s = st.import(db(), prompt, true);
    ASSERT_TRUE(s);
    // The unticked A01 is counted apart from failures: 4 rows are 0 imported, 3 failed and 1
    // cancelled.
    EXPECT_EQ(s->cancelled, 1);
    EXPECT_EQ(s->imported, 0);
    EXPECT_EQ(prompt.last(), u("导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入0条\r\n\r\n失败3条\r\n\r\n取消导入1条"));
}

TEST_F(ExcelStagingTest, ADatabaseErrorUndoesTheWholeImport)
{
    auto h = hooks();
    auto write = h.write;
    h.write = [&](const SheetTable& t, StagedRow& row) -> QString {
        // Sheet rows count from 0 below the header, so 3 is A03. A01 and A02 have been written by
        // then, which gives the undo two rows to remove.
        if (row.sheetRow == 3)
            db().exec("insert into missing_table values (1)");
        return write(t, row);
    };
    h.check = nullptr; // every row importable
    ExcelStaging st(h);
    ASSERT_TRUE(st.read(prog.session().dm(), path, prompt));
    EXPECT_THROW(st.import(db(), prompt), kav::DbError);
    EXPECT_EQ(db().value("select count(*) from lines"), "0");
    EXPECT_EQ(db().value("select count(*) from notes"), "0");
    EXPECT_FALSE(st.rows()[0].imported);
}

TEST_F(ExcelStagingTest, AnUnreadableFileIsToldAndNothingIsStaged)
{
    const QString bad = prog.path("bad.xls");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    ExcelStaging st(hooks());
    EXPECT_FALSE(st.read(prog.session().dm(), bad, prompt));
    EXPECT_EQ(prompt.texts(), QStringList { ExcelStaging::kUnreadable });
    EXPECT_TRUE(st.rows().empty());
    // Importing with nothing staged fails with its own message.
    EXPECT_FALSE(st.import(db(), prompt));
    EXPECT_EQ(prompt.last(), ExcelStaging::kNoData);
}

TEST_F(ExcelStagingTest, HostileWorkbooksAreRefusedWithAMessage)
{
    // A deflate bomb: a few hundred kilobytes that inflate beyond any sheet.
    const QString bomb = kavtest::writeRawXlsx(
        prog.path("bomb.xlsx"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", kav::WorkbookLimits::kMaxPartBytes + 1);
    // Two cells a million rows apart.
    const QString tall = kavtest::writeRawXlsx(prog.path("tall.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>商品编号</t></is></c></row>"
        "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
    for (const QString& p : { bomb, tall }) {
        ExcelStaging st(hooks());
        // A fresh prompt for each file keeps the first message out of the second comparison.
        kav::ScriptedPrompt told;
        EXPECT_FALSE(st.read(prog.session().dm(), p, told)) << p.toStdString();
        EXPECT_EQ(told.texts(), QStringList { ExcelStaging::kTooLarge });
        EXPECT_TRUE(st.rows().empty());
        EXPECT_EQ(prog.session().dm().excelKind(), kav::DataModule::ExcelKind::None);
    }
}

TEST_F(ExcelStagingTest, ASparseSheetStagesItsRowsWithoutFillingTheGaps)
{
    const QString sparse = kavtest::writeRawXlsx(prog.path("sparse.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>商品编号</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>数量</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>A01</t></is></c><c r=\"B2\"><v>3</v></c></row>"
        "<row r=\"20000\"><c r=\"XFD20000\" t=\"inlineStr\"><is><t>远</t></is></c></row>");
    auto h = hooks();
    h.take = nullptr; // every sheet row is staged
    ExcelStaging st(h);
    ASSERT_TRUE(st.read(prog.session().dm(), sparse, prompt));
    // Sheet rows 2 to 20000 make 19999 staged rows, gaps included.
    ASSERT_EQ(st.rows().size(), 19999u);
    EXPECT_EQ(st.rows()[0].text, ExcelStaging::kOkText);
    // The last row has only its far cell filled, so its quantity reads as empty and is refused.
    EXPECT_EQ(st.rows()[19998].text, u("数量不能为空"));
}

TEST_F(ExcelStagingTest, RunningOutOfMemoryInAnImportIsToldAndUndone)
{
    auto h = hooks();
    auto write = h.write;
    h.write = [&](const SheetTable& t, StagedRow& row) -> QString {
        // A04 is the last row, so A01 is already written when memory runs out.
        if (row.sheetRow == 4)
            throw std::bad_alloc();
        return write(t, row);
    };
    ExcelStaging st(h);
    ASSERT_TRUE(st.read(prog.session().dm(), path, prompt));
    // Unlike a database error, this one does not reach the caller: import() returns nothing and
    // tells the user.
    EXPECT_FALSE(st.import(db(), prompt));
    EXPECT_EQ(prompt.last(), ExcelStaging::kNoMemory);
    EXPECT_EQ(db().value("select count(*) from lines"), "0");
    EXPECT_FALSE(st.rows()[0].imported);
}

TEST(CellNumber, ErrorValuesAreNoNumbers)
{
    for (const char* text : { "#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NUM!" })
        EXPECT_FALSE(kav::cellNumber(QString::fromLatin1(text))) << text;
    // Blanks around a number are accepted.
    EXPECT_EQ(kav::cellNumber(" 2.5 "), 2.5);
}

} // namespace

namespace {

TEST_F(ExcelStagingTest, ASecondImportLeavesRowsAlreadyWrittenAlone)
{
    ExcelStaging st(hooks());
    ASSERT_TRUE(st.read(prog.session().dm(), path, prompt));
    ASSERT_TRUE(st.import(db(), prompt));
    const auto again = st.import(db(), prompt);
    ASSERT_TRUE(again);
    // Of the 4 staged rows, A01 was imported the first time, which leaves 3.
    EXPECT_EQ(again->rows, 3); // the written row is no longer counted
    EXPECT_EQ(again->imported, 0);
    EXPECT_EQ(db().value("select count(*) from lines"), "1");
    EXPECT_EQ(st.rows()[0].text, u("导入成功"));
}

} // namespace
