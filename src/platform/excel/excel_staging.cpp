#include "platform/excel/excel_staging.h"

#include "core/db/data_module.h"
#include "core/db/stored_number.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_error.h"
#include "platform/excel/excel_reader.h"

#include <cmath>
#include <new>

namespace kav {

std::optional<double> cellNumber(const QString& text, double whenEmpty)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return whenEmpty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // 1e308 is a number, but none that a column holds: it would be stored
    // as infinity once multiplied by a price.
    if (!ok || !fitsColumn(v))
        return std::nullopt;
    return v;
}

QString cellNumberFault(const QString& text)
{
    if (cellNumber(text))
        return {};
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && !std::isnan(v) ? kCellOutOfRange : kCellNotNumber;
}

const QString ExcelStaging::kUnreadable = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
const QString ExcelStaging::kNoData = QStringLiteral("模板中没有数据，不能进行导入操作！");
const QString ExcelStaging::kOkText = QStringLiteral("可顺利导入");
const QString ExcelStaging::kTooLarge
    = QStringLiteral("导入文件的数据超出范围（最多10万行、100万个单元格），不能进行导入操作！\r\n\r\n"
                     "请检查文件，或把数据分成几个文件导入。");
const QString ExcelStaging::kNoMemory = QStringLiteral("内存不足，导入文件无法读取，不能进行导入操作！");

QString ExcelStaging::markLegend(int mark)
{
    switch (mark) {
    case StagedRow::Ok:
        return QStringLiteral("表示数据正确");
    case StagedRow::Remark:
        return QStringLiteral("表示数据存在问题，但可导入");
    default:
        return QStringLiteral("表示不可导入");
    }
}

const QString ExcelStaging::kReadingText = QStringLiteral("正在读取数据......");

bool ExcelStaging::read(DataModule& dm, const QString& path, Prompt& prompt, Progress* progress)
{
    clear();
    dm.setExcelFile(path);
    // Whatever a workbook does to the reader ends as a message, never as a
    // crash: a file beyond the limits, one that is no workbook, or memory
    // running out on the way.
    QString refusal;
    try {
        SheetTable sheet = readWorkbook(dm.excelPath());
        dm.closeExcelFile(path);
        stage(std::move(sheet), progress);
        return true;
    } catch (const ProgressCancelled&) {
        // The operator stopped it: nothing read counts.
        clear();
        dm.closeExcelFile(path);
        return false;
    } catch (const ExcelTooLarge&) {
        refusal = kTooLarge;
    } catch (const ExcelError&) {
        refusal = kUnreadable;
    } catch (const std::bad_alloc&) {
        refusal = kNoMemory;
    } catch (const StagingStopped& stop) {
        // The rows read before the one that stopped the reading stay.
        dm.closeExcelFile(path);
        prompt.warn(stop.text);
        return false;
    }
    clear();
    dm.closeExcelFile(path);
    prompt.warn(refusal);
    return false;
}

QString ExcelStaging::faultText(const SheetTable& sheet, const CellFaultRead& f)
{
    const QString where = cellPlace(sheet, f.row, f.col);
    if (f.fault.kind == CellFault::ErrorValue)
        return where + QStringLiteral("是错误值%1，不能导入").arg(f.fault.value);
    return where + QStringLiteral("是公式，文件中没有它的计算结果，不能导入（请在Excel中重新计算并保存）");
}

QString ExcelStaging::cellPlace(const SheetTable& sheet, int row, int col)
{
    const QString caption = sheet.header().value(col).trimmed();
    if (caption.isEmpty())
        return QStringLiteral("第%1行%2列").arg(sheet.sheetRowNumber(row)).arg(columnLetters(col));
    return QStringLiteral("第%1行“%2”列（%3列）").arg(sheet.sheetRowNumber(row)).arg(caption, columnLetters(col));
}

namespace {

// Collects the faulty cells the hooks read while it lives.
class FaultWatch {
public:
    explicit FaultWatch(const SheetTable& sheet)
        : sheet_(sheet)
    {
        sheet_.watchFaults(&read_);
    }
    ~FaultWatch() { sheet_.watchFaults(nullptr); }
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;
    std::vector<CellFaultRead>& read() { return read_; }

private:
    const SheetTable& sheet_;
    std::vector<CellFaultRead> read_;
};

} // namespace

void ExcelStaging::stage(SheetTable sheet, Progress* progress)
{
    rows_.clear();
    sheet_ = std::move(sheet);
    FaultWatch watch(sheet_);
    const int total = sheet_.rowCount();
    const ProgressEnd ends(progress);
    if (progress)
        progress->begin(kReadingText, total);
    const int step = progressStep(total);
    for (int r = 0; r < total; ++r) {
        reportProgress(progress, r, step);
        if (hooks_.take && !hooks_.take(sheet_, r))
            continue;
        StagedRow row;
        row.sheetRow = r;
        row.text = kOkText;
        watch.read().clear();
        if (hooks_.check)
            hooks_.check(sheet_, row);
        // An error value or a formula without its result in a cell the row
        // takes refuses the row, whatever the row's own checks found: read
        // as a value it would become a wrong quantity or price.
        if (!watch.read().empty())
            row.refuse(faultText(sheet_, watch.read().front()));
        rows_.push_back(std::move(row));
    }
}

void ExcelStaging::clear()
{
    sheet_ = SheetTable();
    rows_.clear();
}

int ExcelStaging::refusedCount() const
{
    int n = 0;
    for (const StagedRow& r : rows_)
        n += r.importable() ? 0 : 1;
    return n;
}

void ExcelStaging::tickAll(bool on)
{
    for (StagedRow& r : rows_)
        r.ticked = on;
}

std::optional<ExcelStaging::Summary> ExcelStaging::import(
    Db& db, Prompt& prompt, bool withCancelled, Progress* progress)
{
    if (rows_.empty()) {
        prompt.warn(kNoData);
        return std::nullopt;
    }
    // Outcomes are kept aside until the transaction commits, so a failed
    // import leaves the review list as it was.
    std::vector<StagedRow> out = rows_;
    Summary s;
    // Rows a former run wrote are left out: pressing the import command
    // again must not write the same rows twice (with automatic codes every
    // goods item would be created once more).
    for (const StagedRow& row : out)
        s.rows += row.imported ? 0 : 1;
    const ProgressEnd ends(progress);
    if (progress)
        progress->begin(QStringLiteral("正在导入数据......"), s.rows);
    try {
        // One transaction for the whole import: written row by row, a failure
        // part way would leave the rows before it written while the review
        // list still offers them, and importing again would write them twice.
        Transaction tx(db);
        FaultWatch watch(sheet_);
        if (hooks_.before)
            hooks_.before();
        for (size_t i = 0; i < out.size(); ++i) {
            StagedRow& row = out[i];
            if (progress)
                progress->advance(int(i));
            if (row.imported)
                continue;
            if (hooks_.passOver && hooks_.passOver(sheet_, row)) {
                --s.rows;
                continue;
            }
            if (!row.ticked) {
                ++s.cancelled;
                continue;
            }
            if (!row.importable())
                continue;
            Transaction rowTx(db);
            watch.read().clear();
            QString refusal = hooks_.write ? hooks_.write(sheet_, row) : QString();
            // A faulty cell read by the write refuses the row as at staging,
            // whatever the write made of it.
            if (!watch.read().empty())
                refusal = faultText(sheet_, watch.read().front());
            if (refusal.isEmpty()) {
                rowTx.commit();
                row.imported = true;
                row.failed = false;
                if (!hooks_.importedText.isEmpty())
                    row.text = hooks_.importedText;
                ++s.imported;
            } else {
                row.failed = true;
                row.text = refusal;
            }
        }
        if (hooks_.after)
            hooks_.after();
        tx.commit();
    } catch (const std::bad_alloc&) {
        // The transaction is undone; the staged rows stay for another try.
        prompt.warn(kNoMemory);
        return std::nullopt;
    }
    if (hooks_.passedOverFail)
        s.rows += sheet_.rowCount() - int(rows_.size());
    s.failed = s.rows - s.cancelled - s.imported;
    rows_ = std::move(out);
    prompt.info(summaryText(s, withCancelled));
    return s;
}

QString ExcelStaging::summaryText(const Summary& s, bool withCancelled)
{
    QString t = QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条")
                    .arg(s.rows)
                    .arg(s.imported)
                    .arg(s.failed);
    if (withCancelled)
        t += QStringLiteral("\r\n\r\n取消导入%1条").arg(s.cancelled);
    return t;
}

} // namespace kav
