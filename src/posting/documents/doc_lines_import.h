#pragma once

#include "core/db/db.h"
#include "platform/excel/excel_staging.h"
#include "posting/kinds/doc_kind.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kav {

class DocumentService;
class Progress;
class Prompt;
class Session;

// What the opener's entry tab holds when a workbook is read and imported.
struct DocImportTarget {
    QString djh; // the draft's provisional number
    QString date; // yyyy-MM-dd
    QString warehouse; // code of the document's warehouse
    QString party = {}; // the document's supplier or customer (the customer's prices)
};

// Keys of StagedRow::values that every import of lines fills for the review
// list: the goods found and the price and quantity as staged.
namespace doc_import_keys {
inline const QString goods = QStringLiteral("g_sn");
inline const QString name = QStringLiteral("g_name");
inline const QString unit = QStringLiteral("dw_name");
inline const QString model = QStringLiteral("gg_name");
inline const QString price = QStringLiteral("ts_dj");
inline const QString qty = QStringLiteral("ts_sl");
} // namespace doc_import_keys

// The line a sheet row becomes: the values every kind writes, and columns
// of this import beyond them (they win over the kind's own of that name).
struct DocImportLine {
    DocLineValues values;
    QList<QPair<QString, QVariant>> extras;
    // The row, importable or not, as the operator's scratch line table
    // (LineImportRules::scratchTable) holds it while the rows are reviewed (the operator's
    // name, the row's status and its text are added by the import); empty:
    // the import keeps no scratch row.
    QList<QPair<QString, QVariant>> scratch;
};

// The rules of one Excel import of document lines: the window's texts, its
// template and the checks that turn a sheet row into a line. The document
// the lines go to (tables, number prefix, line columns, received quantity,
// the kind's extra columns) is the opener's DocKind.
struct LineImportRules {
    QString caption; // the window's caption ("采购单据导入")
    QString templateName; // 模板文件/<name>.xlsx offered by the template link
    QString listTitle; // title of the review step
    QStringList hints; // lines shown under both steps; may be empty
    // Checks one sheet row, which starts as Ok with "可顺利导入", fills the
    // review values (doc_import_keys) and the line it would write.
    std::function<void(Session&, const DocImportTarget&, const SheetTable&, StagedRow&, DocImportLine&)> check;
    // The scratch row's column of the row's status (0 can be imported, 2
    // cannot); its text goes to ts_note.
    QString scratchStatusColumn = QStringLiteral("ts_dzl");
    // The operator's scratch line table the rows go to.
    QString scratchTable = QStringLiteral("qmv_tempspxf2");
    // The window: N and P move between its steps (false: only the buttons'
    // Alt keys do), its rows are numbered beside their marks, and its
    // template link turns red under the mouse.
    bool stepKeys = true;
    bool rowNumbers = true;
    bool linkHover = false;
    // Activation, "上一步" and closing leave the rows read (and the scratch
    // rows) as they are: only reading another workbook replaces them.
    bool keepsRows = false;
    // The window's set-up runs again each time it comes back from another
    // program, back at the first step (false: only when it is shown).
    bool activatedOnReturn = false;
};

// The goods a sheet row names: by exact code, else the first by exact name
// (lowest id). With a warehouse only goods with a stock row there count (none
// when the document has no warehouse). Empty rows when neither matches.
Rows findImportGoods(
    Session& session, const QString& code, const QString& name, const std::optional<QString>& warehouse = {});

// Status texts of the checks that the imports of lines share. A quantity or
// price that is too large for its column is refused on its own row: stored,
// it would become infinity or lose its digits.
namespace doc_import_texts {
inline const QString notFound = QStringLiteral("商品不存在");
// A cell with an error value or a formula without its result: the row is
// refused with the text that names the cell.
inline const QString qtyNotNumber = QStringLiteral("数量必须为数字");
inline const QString priceNotNumber = QStringLiteral("单价必须为数字");
inline const QString qtyEmpty = QStringLiteral("数量不能为空");
inline const QString qtyNotPositive = QStringLiteral("数量不能为零或负数");
inline const QString qtyOutOfRange = QStringLiteral("数量超出范围（整数部分最多20位）");
inline const QString priceOutOfRange = QStringLiteral("单价超出范围（整数部分最多20位）");
inline const QString amountOutOfRange = QStringLiteral("金额超出范围（整数部分最多20位）");
} // namespace doc_import_texts

// Stops the reading of the workbook at sheet row `row` when one of its
// cells in `columns` (in the order given) holds a text that is no number:
// "第3行“数量”列（D列）的“<cell>”不是有效的数值！" is told, naming where the
// text stands in a sheet of many rows; the rows read before stay staged, and
// the workbook cannot be imported until it is put right. An empty cell, and
// one holding an error value or a formula without its result (which refuse
// their row), do not stop it.
void stopAtCellThatIsNoNumber(const SheetTable& t, int row, std::initializer_list<int> columns);

// The checks every import of lines starts with, in their order: the goods
// found (their review values filled; "商品不存在" when none), then the
// quantity cell: a number a column holds, above 0 (a quantity that the
// set's quantity decimals would round to 0 is imported as read). Returns
// the quantity when the cell holds a number.
std::optional<double> checkGoodsAndQty(const Rows& goods, const QString& qtyText, StagedRow& row);
// The price cell: empty counts as 0; a number no column holds refuses the row.
std::optional<double> checkPrice(const QString& priceText, StagedRow& row);
// The price and quantity as the review list shows them: the number when the
// cell held one, else the cell's text.
void showPriceAndQty(StagedRow& row, const std::optional<double>& price, const QString& priceText,
    const std::optional<double>& qty, const QString& qtyText);

// The instruction lines of the first step that every import of lines shows.
QStringList docImportInstructions();

// The Excel import of lines into the draft of a document window: reads the
// first sheet, checks each row by the rules, and imports the importable rows
// as draft lines of the operator under the draft's number, all in one
// transaction. When another operator's lines already use that number, the
// operator's draft moves to a fresh number first, so the lines entered
// before the import stay with the imported ones.
class DocLinesImport {
public:
    DocLinesImport(Session& session, Prompt& prompt, const DocKind& kind, LineImportRules rules);
    ~DocLinesImport();
    // The staging's hooks point at this object.
    DocLinesImport(const DocLinesImport&) = delete;
    DocLinesImport& operator=(const DocLinesImport&) = delete;

    const LineImportRules& rules() const { return rules_; }
    const DocKind& kind() const { return kind_; }

    // "打开文件(F2)": reads and checks every row for the document as `target`
    // has it. False (with the message) when the workbook cannot be read.
    bool read(const QString& path, const DocImportTarget& target, Progress* progress = nullptr);
    // Checks the rows of a sheet already read.
    void stage(SheetTable sheet, const DocImportTarget& target);
    ExcelStaging& staging() { return staging_; }
    // "上一步", a new activation and closing: nothing read counts any more,
    // and the operator's scratch rows go.
    void reset();

    // "导入(F5)": writes the importable rows under `target.djh` and tells the
    // summary. Nothing (after "模板中没有数据，不能进行导入操作！") when no
    // row was read. Rows already imported are never written again.
    std::optional<ExcelStaging::Summary> import(const DocImportTarget& target, Progress* progress = nullptr);
    // The number the draft has after the last import.
    const QString& djh() const { return djh_; }

private:
    ExcelStaging::Hooks hooks();
    // The rows read, in sheet order, as the operator's scratch rows (those
    // of the workbook read before go first).
    void writeScratch();
    // Whether every number of the line fits its column.
    static bool lineFits(const DocImportLine& line);

    Session& session_;
    Prompt& prompt_;
    const DocKind& kind_;
    LineImportRules rules_;
    std::unique_ptr<DocumentService> service_;
    ExcelStaging staging_;
    DocImportTarget target_;
    std::map<int, DocImportLine> lines_; // by sheet row
    QString djh_;
    QString taking_; // the number of the import under way
};

} // namespace kav
