#pragma once

#include "platform/excel/sheet_table.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace kav {

class DataModule;
class Db;
class Progress;
class Prompt;

// The number in a workbook cell (its trimmed text); `whenEmpty` for an empty
// cell, nothing when the text is no number a numeric(28,8) column can hold
// (not a number, infinite, or more than 20 digits before the point).
std::optional<double> cellNumber(const QString& text, double whenEmpty = 0);

// Why cellNumber reads no number in `text`: kCellNotNumber for a text that is
// none, kCellOutOfRange for a number no numeric(28,8) column holds; "" when
// it reads one.
inline const QString kCellNotNumber = QStringLiteral("不是有效的数值");
inline const QString kCellOutOfRange = QStringLiteral("超出范围");
QString cellNumberFault(const QString& text);

// Thrown by a row's check to stop reading the sheet at that row: the rows
// checked before it stay staged, and the reading reports `text` and fails.
struct StagingStopped {
    QString text;
};

// One sheet row offered for import, with its outcome.
struct StagedRow {
    enum Mark { Ok = 0, Remark = 1, Refused = 2 };

    int sheetRow = 0; // index of the data row in the sheet
    int mark = Ok; // Ok and Remark rows are importable
    QString text; // status text shown beside the row
    bool ticked = true; // chosen for import by the operator
    bool imported = false;
    bool failed = false; // refused while importing
    QVariantMap values; // what the checks found, for the write and the view

    void refuse(const QString& why)
    {
        mark = Refused;
        text = why;
    }
    void remark(const QString& why)
    {
        if (mark == Ok)
            mark = Remark;
        text = why;
    }
    bool importable() const { return mark != Refused; }
};

// The pattern every Excel import follows: read the first sheet of the
// operator's workbook, check each row into a staged row with a mark and a
// status text, let the operator review them, then import the ticked,
// importable rows in one transaction and say how it went. Each import only
// supplies its checks and its write.
class ExcelStaging {
public:
    static const QString kUnreadable; // "您没有安装Excel或导入文件不是Excel，不能进行导入操作！"
    static const QString kNoData; // "模板中没有数据，不能进行导入操作！"
    static const QString kOkText; // "可顺利导入"
    static const QString kTooLarge; // a workbook beyond the readers' limits
    static const QString kNoMemory; // memory ran out reading or importing
    static QString markLegend(int mark); // "表示数据正确", ...

    struct Hooks {
        // Whether a sheet row takes part at all (default: every row). Rows
        // passed over are not staged, and not counted unless
        // `passedOverFail`.
        std::function<bool(const SheetTable&, int row)> take;
        // Checks one row; the row starts as Ok with kOkText.
        std::function<void(const SheetTable&, StagedRow&)> check;
        // Writes one row inside the import's transaction; returns "" when
        // written, else the reason it was refused (its writes are undone).
        std::function<QString(const SheetTable&, StagedRow&)> write;
        // Status text of a written row ("" keeps the text of the check).
        QString importedText;
        // Runs inside the import's transaction before the first row is
        // written (a document number taken for the rows, say).
        std::function<void()> before;
        // Rows passed over by `take` count as failed rows of each import
        // (in n and k of the summary).
        bool passedOverFail = false;
        // Staged rows the import passes over: neither written nor counted,
        // and their status stays as staged.
        std::function<bool(const SheetTable&, const StagedRow&)> passOver;
        // Runs inside the import's transaction after the last row (a check
        // list kept in a table emptied, say).
        std::function<void()> after;
    };

    struct Summary {
        int rows = 0; // n: rows taken into account
        int imported = 0; // m
        int failed = 0; // k = n - c - m
        int cancelled = 0; // c: rows the operator unticked
    };

    explicit ExcelStaging(Hooks hooks)
        : hooks_(std::move(hooks))
    { }

    // Reads the workbook through the data module's Excel connection and
    // stages its rows. An unreadable file, one beyond the readers' limits and
    // running out of memory are told to the operator and leave the staged
    // rows empty. With `progress` the rows' checks show how far they came
    // and may be cancelled: then nothing stays staged and false is returned
    // without a message.
    bool read(DataModule& dm, const QString& path, Prompt& prompt, Progress* progress = nullptr);
    // Stages the rows of a sheet already read; throws ProgressCancelled
    // when the operator cancelled through `progress`.
    void stage(SheetTable sheet, Progress* progress = nullptr);
    static const QString kReadingText; // "正在读取数据......"
    void clear();

    const SheetTable& sheet() const { return sheet_; }
    std::vector<StagedRow>& rows() { return rows_; }
    const std::vector<StagedRow>& rows() const { return rows_; }
    int refusedCount() const;
    void tickAll(bool on);

    // Imports in one transaction; a database error undoes the whole import and
    // leaves the staged rows as they were. Rows an earlier run imported are
    // neither written again nor counted. With nothing staged the operator is
    // told kNoData and nothing is returned. The summary is shown (with the
    // cancelled count when `withCancelled`) and returned.
    std::optional<Summary> import(Db& db, Prompt& prompt, bool withCancelled = false, Progress* progress = nullptr);

    static QString summaryText(const Summary& s, bool withCancelled);
    // Where a cell stands, as a refusal names it: "第3行“数量”列（C列）"
    // ("第3行C列" under an empty caption).
    static QString cellPlace(const SheetTable& sheet, int row, int col);
    // "第3行“数量”列（C列）是错误值#DIV/0!，不能导入", or the text of a formula
    // without its result.
    static QString faultText(const SheetTable& sheet, const CellFaultRead& fault);

private:
    Hooks hooks_;
    SheetTable sheet_;
    std::vector<StagedRow> rows_;
};

} // namespace kav
