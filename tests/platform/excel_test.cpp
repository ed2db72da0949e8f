#include "platform/excel/biff8_writer.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_reader.h"
#include "platform/excel/excel_writer.h"
#include "platform/excel/xlsx_writer.h"
#include "test_data.h"
#include "xls_build.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

using kav::ExcelError;
using kav::SheetData;
using kav::SheetTable;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

SheetData sample()
{
    SheetData s;
    s.name = u("商品");
    s.header = { u("商品编码"), u("商品名称"), u("数量"), u("单价"), u("备注") };
    s.rows = {
        { u("A001"), u("联想笔记本"), 1.0, 12.5, u("1.0") },
        { u("A002"), u("显示器"), 1000000, -0.125, QVariant() },
        { QVariant(), QVariant(), QVariant(), QVariant(), QVariant() }, // an interior blank row
        { u("A003"), u("键盘 \"K1\""), 3, 1.0 / 3, u("备注") },
    };
    s.widths = { 12, 30, 8, 8, 20 };
    return s;
}

class ExcelRoundTrip : public ::testing::TestWithParam<const char*> {
protected:
    QTemporaryDir dir;
};

TEST_P(ExcelRoundTrip, OurWriterAndReaderAgreeOnCaptionsAndValues)
{
    const QString path = dir.filePath(u("导出.") + QString::fromLatin1(GetParam()));
    SheetData s = sample();
    s.footer = { u("合计："), QVariant(), 1000004.0, QVariant(), QVariant() };
    kav::writeWorkbook(path, s);

    const SheetTable t = kav::readWorkbook(path);
    EXPECT_EQ(t.sheetName(), u("商品"));
    EXPECT_EQ(t.header(), s.header);
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.cell(0, u("商品名称")), u("联想笔记本"));
    EXPECT_EQ(t.cell(0, u("数量")), "1"); // the number 1.0
    EXPECT_EQ(t.cell(0, u("备注")), "1.0"); // the text "1.0" stays as typed
    EXPECT_EQ(t.cell(0, u("单价")), "12.5");
    EXPECT_EQ(t.cell(1, u("数量")), "1000000");
    EXPECT_EQ(t.cell(1, u("单价")), "-0.125");
    EXPECT_EQ(t.cell(1, u("备注")), "");
    EXPECT_EQ(t.row(2), (QStringList { "", "", "", "", "" }));
    EXPECT_EQ(t.cell(3, u("商品名称")), u("键盘 \"K1\""));
    EXPECT_EQ(t.cell(3, u("单价")), "0.333333333333333"); // 15 significant digits
    EXPECT_EQ(t.cell(4, 0), u("合计："));
    EXPECT_EQ(t.cell(4, u("数量")), "1000004");
    // Captions match trimmed and without Latin case; a missing column reads "".
    EXPECT_EQ(t.column(u(" 数量 ")), 2);
    EXPECT_EQ(t.column(u("颜色")), -1);
    EXPECT_EQ(t.cell(0, u("颜色")), "");
    EXPECT_EQ(t.cell(99, 0), "");
}

// Whatever the format, a cell reads as a spreadsheet shows it: numbers to
// 15 significant digits, booleans in one form.
TEST_P(ExcelRoundTrip, NumbersAndBooleansReadTheSameInEveryFormat)
{
    const QString path = dir.filePath(u("值.") + QString::fromLatin1(GetParam()));
    SheetData s;
    s.header = { "a", "b", "c", "d", "e", "f" };
    s.rows = { { 0.1 + 0.2, 1.0 / 3, 123456.789, 2.0 / 3 * 1e6, true, false },
        { -0.1 - 0.2, 1e15 + 0.3, 0.0000001, 99999999999999.99, 1.0, 0.0 } };
    kav::writeWorkbook(path, s);

    const SheetTable t = kav::readWorkbook(path);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.row(0), (QStringList { "0.3", "0.333333333333333", "123456.789", "666666.666666667", "1", "0" }));
    EXPECT_EQ(t.row(1), (QStringList { "-0.3", "1000000000000000", "0.0000001", "100000000000000", "1", "0" }));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExcelRoundTrip, ::testing::Values("xlsx", "xls", "XLS"));

TEST(ExcelReader, ReadsWhatOtherWritersPut)
{
    // Formulas with cached values, booleans, dates, inline strings, sparse rows
    // and a header cell left empty: as another program would save them.
    for (bool inlineStrings : { false, true }) {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.xlsx");
        lxw_workbook_options opt {};
        opt.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(path.toUtf8().constData(), &opt);
        lxw_worksheet* first = workbook_add_worksheet(wb, "第一页");
        workbook_add_worksheet(wb, "Second");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(first, 0, 0, "名称", nullptr);
        worksheet_write_string(first, 0, 2, "金额", nullptr);
        worksheet_write_string(first, 0, 3, "日期", nullptr);
        worksheet_write_string(first, 0, 4, "有效", nullptr);
        worksheet_write_string(first, 1, 0, "甲", nullptr);
        worksheet_write_string(first, 1, 1, "no caption", nullptr);
        worksheet_write_formula_num(first, 1, 2, "=2*3", nullptr, 6);
        lxw_datetime dt = { 2024, 3, 7, 0, 0, 0 };
        worksheet_write_datetime(first, 1, 3, &dt, date);
        worksheet_write_boolean(first, 1, 4, 1, nullptr);
        worksheet_write_string(first, 4, 0, "乙", nullptr); // rows 3 and 4 missing in the file
        worksheet_write_number(first, 4, 2, 2.5, nullptr);
        worksheet_write_boolean(first, 4, 4, 0, nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

        const SheetTable t = kav::readWorkbook(path);
        EXPECT_EQ(t.sheetName(), u("第一页"));
        EXPECT_EQ(t.header(), (QStringList { u("名称"), "F2", u("金额"), u("日期"), u("有效") }));
        ASSERT_EQ(t.rowCount(), 4);
        EXPECT_EQ(t.cell(0, "F2"), "no caption");
        EXPECT_EQ(t.cell(0, u("金额")), "6");
        EXPECT_EQ(t.cell(0, u("日期")), "2024-03-07");
        EXPECT_EQ(t.cell(0, u("有效")), "1");
        EXPECT_EQ(t.row(1), (QStringList { "", "", "", "", "" }));
        EXPECT_EQ(t.row(2), (QStringList { "", "", "", "", "" }));
        EXPECT_EQ(t.cell(3, u("名称")), u("乙"));
        EXPECT_EQ(t.cell(3, u("金额")), "2.5");
        EXPECT_EQ(t.cell(3, u("有效")), "0");
    }
}

TEST(ExcelReader, RefusesWhatIsNoWorkbook)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("note.xlsx");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("名称,数量\n甲,1\n");
    f.close();

    // A zip package without a workbook part (a renamed archive).
    const QString zipPath = dir.filePath("archive.xlsx");
    int err = 0;
    zip_t* z = zip_open(zipPath.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    static const char body[] = "hello";
    zip_source_t* src = zip_source_buffer(z, body, sizeof body - 1, 0);
    zip_file_add(z, "readme.txt", src, ZIP_FL_OVERWRITE);
    ASSERT_EQ(zip_close(z), 0);

    // A compound file that holds no workbook stream.
    const QString cfb = dir.filePath("broken.xls");
    QFile g(cfb);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
    g.close();

    for (const QString& p : { text, zipPath, cfb, dir.filePath("missing.xls") })
        EXPECT_THROW(kav::readWorkbook(p), ExcelError) << p.toStdString();
}

TEST(ExcelReader, EmptySheetHasNoCaptionsAndNoRows)
{
    QTemporaryDir dir;
    for (const char* ext : { "xlsx", "xls" }) {
        const QString path = dir.filePath(QStringLiteral("empty.") + QLatin1String(ext));
        kav::writeWorkbook(path, SheetData {});
        const SheetTable t = kav::readWorkbook(path);
        EXPECT_EQ(t.columnCount(), 0) << ext;
        EXPECT_EQ(t.rowCount(), 0) << ext;
    }
}

TEST(ExcelReader, FarApartCellsCostTwoCells)
{
    // The first and the last cell a sheet can have side by side: the rows in
    // between are there, but only the two filled cells are kept.
    QTemporaryDir dir;
    const QString path = kavtest::writeRawXlsx(dir.filePath("sparse.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>名称</t></is></c></row>"
        "<row r=\"20000\"><c r=\"XFD20000\" t=\"inlineStr\"><is><t>远</t></is></c></row>");
    const SheetTable t = kav::readWorkbook(path);
    EXPECT_EQ(t.rowCount(), 19999);
    ASSERT_EQ(t.columnCount(), 16384);
    EXPECT_EQ(t.header().first(), u("名称"));
    EXPECT_EQ(t.header().last(), "F16384");
    EXPECT_EQ(t.cell(19998, 16383), u("远"));
    EXPECT_EQ(t.cell(19998, 0), "");
    EXPECT_EQ(t.cell(500, u("名称")), "");
}

TEST(ExcelReader, SheetsBeyondTheRowLimitAreRefused)
{
    QTemporaryDir dir;
    // Rows: a caption in A1 and one cell a million rows below.
    const QString tall = kavtest::writeRawXlsx(dir.filePath("tall.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>名称</t></is></c></row>"
        "<row r=\"1048576\"><c r=\"A1048576\"><v>1</v></c></row>");
    EXPECT_THROW(kav::readWorkbook(tall), kav::ExcelTooLarge);
}

TEST(ExcelReader, SheetsBeyondTheCellLimitAreRefused)
{
    QTemporaryDir dir;
    // Cells: more filled cells than any import takes, in few rows.
    QByteArray many = "<row r=\"1\">";
    for (int c = 0; c <= kav::WorkbookLimits::kMaxCells; ++c)
        many += "<c><v>1</v></c>";
    many += "</row>";
    const QString wide = kavtest::writeRawXlsx(dir.filePath("wide.xlsx"), many);
    EXPECT_THROW(kav::readWorkbook(wide), kav::ExcelTooLarge);
}

TEST(ExcelReader, ADeflateBombIsRefused)
{
    QTemporaryDir dir;
    // Size: a sheet part that inflates beyond the limit (a deflate bomb of a
    // few hundred kilobytes).
    const QString bomb = kavtest::writeRawXlsx(dir.filePath("bomb.xlsx"), "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
        kav::WorkbookLimits::kMaxPartBytes + 1);
    EXPECT_LT(QFileInfo(bomb).size(), 1024 * 1024);
    EXPECT_THROW(kav::readWorkbook(bomb), kav::ExcelTooLarge);
}

TEST(ExcelReader, ErrorCellsKeepTheirText)
{
    // #DIV/0! and #N/A must not read as empty: an empty cell passes as 0 in a
    // numeric column.
    QTemporaryDir dir;
    const QString path = kavtest::writeRawXlsx(dir.filePath("errors.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>金额</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"e\"><v>#N/A</v></c></row>");
    const SheetTable t = kav::readWorkbook(path);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.cell(0, 0), "#DIV/0!");
    EXPECT_EQ(t.cell(1, 0), "#N/A");
}

// An .xls as other programs write it: error cells and formulas are told
// apart from values, formulas read as the result the file keeps, and the
// cells that cannot be taken are marked for the imports.
TEST(XlsReader, ErrorCellsAndFormulasAsTheFileKeepsThem)
{
    QTemporaryDir dir;
    for (bool small : { true, false }) {
        kavtest::XlsBuilder b;
        // Past 4096 bytes the stream lives in ordinary sectors, below in the
        // mini stream: a cell written over and over makes the difference.
        for (int i = 0; i < (small ? 0 : 300); ++i)
            b.text(1, 0, u("填充"));
        b.text(0, 0, u("名称")).text(0, 1, u("数量")).text(0, 2, u("单价")).text(0, 3, u("日期"));
        b.text(1, 0, u("甲")).error(1, 1, 0x07).formulaNumber(1, 2, 12.5).number(1, 3, 45358, true);
        b.text(2, 0, u("乙")).error(2, 1, 0x00).formulaText(2, 2, u("七")).rk(2, 3, 42);
        b.text(3, 0, u("丙")).boolean(3, 1, true).formulaWithoutResult(3, 2).formulaError(3, 3, 0x2A);
        EXPECT_EQ(b.stream().size() < 4096, small);
        const QString path = b.save(dir.filePath(small ? "small.xls" : "large.xls"));
        const SheetTable t = kav::readWorkbook(path);
        EXPECT_EQ(t.header(), (QStringList { u("名称"), u("数量"), u("单价"), u("日期") }));
        ASSERT_EQ(t.rowCount(), 3);
        // Error cells keep their text (#DIV/0! read as 1 and #NULL! as 0 before).
        EXPECT_EQ(t.row(0), (QStringList { u("甲"), "#DIV/0!", "12.5", "2024-03-07" }));
        EXPECT_EQ(t.row(1), (QStringList { u("乙"), "#NULL!", u("七"), "42" }));
        EXPECT_EQ(t.row(2), (QStringList { u("丙"), "1", "", "#N/A" }));
        // The faulty cells, as an import reads them.
        std::vector<kav::CellFaultRead> read;
        t.watchFaults(&read);
        for (int r = 0; r < 3; ++r)
            t.row(r);
        t.watchFaults(nullptr);
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[0].row, 0);
        EXPECT_EQ(read[0].col, 1);
        EXPECT_EQ(read[0].fault.value, "#DIV/0!");
        EXPECT_EQ(read[1].fault.value, "#NULL!");
        EXPECT_EQ(read[2].col, 2);
        EXPECT_EQ(read[2].fault.kind, kav::CellFault::NoCachedValue);
        EXPECT_EQ(read[3].fault.value, "#N/A");
        EXPECT_EQ(t.sheetRowNumber(0), 2);
    }
}

TEST(XlsxReader, FormulaWithoutResultIsMarked)
{
    QTemporaryDir dir;
    const QString path = kavtest::writeRawXlsx(dir.filePath("formulas.xlsx"),
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>单价</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><f>B2*2</f><v>6</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><f>B3*2</f></c></row>");
    const SheetTable t = kav::readWorkbook(path);
    ASSERT_EQ(t.rowCount(), 2);
    std::vector<kav::CellFaultRead> read;
    t.watchFaults(&read);
    EXPECT_EQ(t.cell(0, 0), "6");
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(t.cell(1, 0), "");
    t.watchFaults(nullptr);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fault.kind, kav::CellFault::NoCachedValue);
}

// A few kilobytes that claim the largest sheet the format holds (one cell at
// IV65536) cost what their cells cost, not what the sheet's size would.
TEST(XlsReader, ASmallFileClaimingAHugeSheetReadsItsCellsOnly)
{
    QTemporaryDir dir;
    kavtest::XlsBuilder b;
    b.dimensions(65536, 256).text(0, 0, u("名称")).text(65535, 255, u("远"));
    const QString path = b.save(dir.filePath("huge.xls"));
    EXPECT_LT(QFileInfo(path).size(), 6 * 1024);
    const SheetTable t = kav::readWorkbook(path);
    EXPECT_EQ(t.rowCount(), 65535);
    ASSERT_EQ(t.columnCount(), 256);
    EXPECT_EQ(t.cell(65534, 255), u("远"));
    EXPECT_EQ(t.cell(100, 0), "");
    // The same sheet (with a #DIV/0! in B2) as another program stored it:
    // its 557-byte stream in the compound file's mini stream.
    const SheetTable other
        = kav::readWorkbook(QStringLiteral(KAV_SOURCE_DIR "/tests/platform/data/one_cell_at_iv65536.xls"));
    EXPECT_EQ(other.rowCount(), 65535);
    EXPECT_EQ(other.cell(0, 0), u("甲"));
    EXPECT_EQ(other.cell(0, 1), "#DIV/0!");
    EXPECT_EQ(other.cell(65534, 255), u("远"));
}

TEST(XlsReader, DamagedCompoundFilesAreRefused)
{
    QTemporaryDir dir;
    kavtest::XlsBuilder b;
    b.text(0, 0, u("名称")).text(1, 0, u("甲"));
    QByteArray good = kavtest::compoundFileWithMiniStream("Workbook", b.stream());
    // A FAT sector beyond the file, the directory pointed at the data, a cut
    // file, a stream longer than the mini stream (the directory is the
    // second sector from the end).
    auto at32 = [](QByteArray f, int at, quint32 v) {
        qToLittleEndian(v, f.data() + at);
        return f;
    };
    const std::vector<QByteArray> bad = { at32(good, 76, 9999), at32(good, 48, 0), good.left(700),
        at32(good, int(good.size()) - 1024 + 128 + 120, 3000) };
    int i = 0;
    for (const QByteArray& f : bad) {
        const QString path = dir.filePath(QStringLiteral("bad%1.xls").arg(i++));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f);
        out.close();
        EXPECT_THROW(kav::readWorkbook(path), ExcelError) << i;
    }
}

TEST(Biff8Writer, SharedStringsSpanContinueRecords)
{
    // Enough distinct texts, one longer than a record, to need CONTINUE records.
    // (FreeXL reads no cell text beyond 8192 characters, so the long one stays below.)
    SheetData s;
    s.header = { u("文本") };
    const QString longText = QString(u("长")).repeated(6000);
    for (int i = 0; i < 1500; ++i)
        s.rows.push_back({ i == 700 ? longText : u("第%1行").arg(i) });
    QTemporaryDir dir;
    const QString path = dir.filePath("long.xls");
    kav::writeXls(path, s);
    const SheetTable t = kav::readWorkbook(path);
    ASSERT_EQ(t.rowCount(), 1500);
    EXPECT_EQ(t.cell(0, 0), u("第0行"));
    EXPECT_EQ(t.cell(700, 0), longText);
    EXPECT_EQ(t.cell(1499, 0), u("第1499行"));
}

TEST(Biff8Writer, RefusesMoreRowsThanTheFormatHolds)
{
    SheetData s;
    s.header = { "n" };
    s.rows.assign(65536, { 1 });
    EXPECT_THROW(kav::biff8Workbook(s), ExcelError);
}

} // namespace

namespace {

// A group caption over several columns is one merged cell in either format;
// a group of one column needs no merge.
TEST(ExcelWriter, GroupCaptionsAreMergedOverTheirColumns)
{
    SheetData s;
    s.header = { u("商品编号"), u("数量"), u("金额"), u("数量") };
    s.bands = { "", u("上期结存"), u("上期结存"), u("本期入库") };
    s.rows = { { "A", 1, 2.5, 3 } };

    // .xls: the MERGEDCELLS record of the sheet (first row, columns 1 to 2).
    const QByteArray xls = kav::biff8Workbook(s);
    QList<QByteArray> merges;
    for (int at = 0; at + 4 <= xls.size();) {
        const int type = qFromLittleEndian<quint16>(xls.constData() + at);
        const int len = qFromLittleEndian<quint16>(xls.constData() + at + 2);
        if (type == 0x00E5)
            merges << xls.mid(at + 4, len);
        at += 4 + len;
    }
    ASSERT_EQ(merges.size(), 1);
    EXPECT_EQ(merges[0].toHex(),
        QByteArray("0100"
                   "0000"
                   "0000"
                   "0100"
                   "0200"));

    // .xlsx: the sheet's mergeCells.
    QTemporaryDir dir;
    const QString path = dir.filePath("groups.xlsx");
    kav::writeXlsx(path, s);
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st), 0);
    QByteArray xml(int(st.size), '\0');
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, xml.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    zip_close(z);
    EXPECT_TRUE(xml.contains("<mergeCells count=\"1\"><mergeCell ref=\"B1:C1\"/></mergeCells>")) << xml.toStdString();
}

} // namespace

// A workbook that cannot be written is named with its path in Chinese, the
// writer's words after it (it used to read "cannot write workbook: Error
// creating output xlsx file…" or "cannot write <path>").
TEST(ExcelWriter, AWorkbookThatCannotBeWrittenIsNamedInChinese)
{
    QTemporaryDir dir;
    for (const char* name : { "no/such/folder/list.xlsx", "no/such/folder/list.xls" }) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        SheetData s;
        s.header = { QStringLiteral("名称") };
        s.rows = { { QStringLiteral("a") } };
        QString told;
        try {
            kav::writeWorkbook(path, s);
        } catch (const kav::ExcelError& e) {
            told = e.detail();
        }
        EXPECT_TRUE(told.startsWith(QStringLiteral("无法写入文件：\r\n\r\n") + path + QStringLiteral("\r\n\r\n")))
            << told.toStdString();
    }
}
