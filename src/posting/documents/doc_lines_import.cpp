#include "posting/documents/doc_lines_import.h"

#include "core/db/stored_number.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "posting/documents/doc_service.h"

#include <cmath>

namespace kav {

Rows findImportGoods(
    Session& session, const QString& code, const QString& name, const std::optional<QString>& warehouse)
{
    // The texts are compared exactly and bound, so a quote in a cell is
    // only a character of the name.
    Db& db = session.db();
    const QString from = !warehouse
        ? QStringLiteral("select a.* from qmv_goods a where ")
        : QStringLiteral("select a.* from qmv_goods a,qmv_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and ");
    auto find = [&](const QString& column, const QString& value) {
        Params p;
        if (warehouse)
            p.push_back(*warehouse);
        p.push_back(value);
        return db.rows(from + QStringLiteral("a.%1=? order by a.id limit 1").arg(column), p);
    };
    Rows r = find(QStringLiteral("g_sn"), code);
    if (r.empty())
        r = find(QStringLiteral("g_name"), name);
    return r;
}

namespace {

// The reading's own messages (a workbook that cannot be read, one too
// large, memory run out) come with the information icon, as every message
// of the wizard; a cell that stops the reading is told as an error is.
class ReadingPrompt : public Prompt {
public:
    explicit ReadingPrompt(Prompt& to)
        : to_(to)
    { }
    void info(const QString& text) override { to_.info(text); }
    void warn(const QString& text) override
    {
        if (text == ExcelStaging::kUnreadable || text == ExcelStaging::kTooLarge || text == ExcelStaging::kNoMemory)
            to_.info(text);
        else
            to_.warn(text);
    }
    bool ask(const QString& text) override { return to_.ask(text); }
    Answer askYesNoCancel(const QString& text) override { return to_.askYesNoCancel(text); }

private:
    Prompt& to_;
};

// A cell that reads as a number (infinity included, "nan" not), but one no
// column holds.
bool isNumberText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && !std::isnan(v);
}

} // namespace

void stopAtCellThatIsNoNumber(const SheetTable& t, int row, std::initializer_list<int> columns)
{
    for (const int col : columns) {
        const QString cell = t.cell(row, col).trimmed();
        if (!cell.isEmpty() && !isNumberText(cell) && !t.isFaulty(row, col))
            throw StagingStopped { ExcelStaging::cellPlace(t, row, col)
                + QStringLiteral("的“%1”%2！").arg(cell, kCellNotNumber) };
    }
}

std::optional<double> checkGoodsAndQty(const Rows& goods, const QString& qtyText, StagedRow& row)
{
    namespace key = doc_import_keys;
    using namespace doc_import_texts;
    auto g = [&goods](const QString& column) { return goods.empty() ? QString() : goods.text(0, column); };
    for (const QString& k : { key::goods, key::name, key::unit, key::model })
        row.values[k] = g(k);
    // Each failing check overwrites the text of the one before: the last
    // failure is the one shown.
    if (goods.empty())
        row.refuse(notFound);
    const std::optional<double> qty = cellNumber(qtyText);
    if (qtyText.isEmpty())
        row.refuse(qtyEmpty);
    else if (!qty)
        row.refuse(isNumberText(qtyText) ? qtyOutOfRange : qtyNotNumber);
    // A quantity below the column's 8 decimals would be stored as 0: a line
    // without quantity, refused as the zero it becomes.
    else if (*qty <= 0 || numeric8(*qty) == 0)
        row.refuse(qtyNotPositive);
    return qty;
}

std::optional<double> checkPrice(const QString& priceText, StagedRow& row)
{
    const std::optional<double> price = cellNumber(priceText);
    if (!price)
        row.refuse(isNumberText(priceText) ? doc_import_texts::priceOutOfRange : doc_import_texts::priceNotNumber);
    return price;
}

void showPriceAndQty(StagedRow& row, const std::optional<double>& price, const QString& priceText,
    const std::optional<double>& qty, const QString& qtyText)
{
    row.values[doc_import_keys::price] = price ? numberText(*price) : priceText;
    row.values[doc_import_keys::qty] = qty ? numberText(*qty) : qtyText;
}

QStringList docImportInstructions()
{
    return { QStringLiteral("操作说明："),
        QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和软件提供的Excel模板中的数据格式一致。"),
        QStringLiteral("否则，会导致导入操作失败。"),
        QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个"),
        QStringLiteral("操作步骤的面板。"),
        QStringLiteral("3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。"),
        QStringLiteral("此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮"),
        QStringLiteral("导入正确的数据记录。"), QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。") };
}

DocLinesImport::DocLinesImport(Session& session, Prompt& prompt, const DocKind& kind, LineImportRules rules)
    : session_(session)
    , prompt_(prompt)
    , kind_(kind)
    , rules_(std::move(rules))
    , service_(std::make_unique<DocumentService>(session, kind))
    , staging_(hooks())
{ }

DocLinesImport::~DocLinesImport() = default;

bool DocLinesImport::lineFits(const DocImportLine& line)
{
    const DocLineValues& v = line.values;
    for (double x : { v.price, v.taxPrice, v.tax, v.discount, v.qty, v.baseQty, v.amount, v.taxAmount, v.total })
        if (!fitsColumn(x))
            return false;
    for (const auto& [column, value] : line.extras)
        if (value.typeId() == QMetaType::Double && !fitsColumn(value.toDouble()))
            return false;
    return true;
}

ExcelStaging::Hooks DocLinesImport::hooks()
{
    ExcelStaging::Hooks h;
    h.check = [this](const SheetTable& t, StagedRow& row) {
        DocImportLine& line = lines_[row.sheetRow];
        line = DocImportLine();
        if (rules_.check)
            rules_.check(session_, target_, t, row, line);
        // Quantity times price may still be a total no column holds.
        if (row.importable() && !lineFits(line))
            row.refuse(doc_import_texts::amountOutOfRange);
    };
    // The number is taken inside the import's transaction: a failed import
    // leaves the draft under the number it had.
    h.before = [this] { taking_ = service_->takeOwnNumber(target_.djh, target_.date); };
    h.write = [this](const SheetTable&, StagedRow& row) {
        const DocImportLine& line = lines_[row.sheetRow];
        service_->writeLine(taking_, line.values, line.extras);
        return QString();
    };
    return h;
}

void DocLinesImport::writeScratch()
{
    Db& db = session_.db();
    Transaction tx(db);
    clearTempSpxf(session_);
    for (const StagedRow& row : staging_.rows()) {
        const auto line = lines_.find(row.sheetRow);
        if (line == lines_.end() || line->second.scratch.isEmpty())
            continue;
        QStringList columns { QStringLiteral("a_name"), rules_.scratchStatusColumn, QStringLiteral("ts_note") };
        Params values { session_.login.a_name, row.mark, row.text };
        for (const auto& [column, value] : line->second.scratch) {
            columns << column;
            values.push_back(value);
        }
        db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(rules_.scratchTable, columns.join(QLatin1Char(',')),
                        QStringList(columns.size(), QStringLiteral("?")).join(',')),
            values);
    }
    tx.commit();
}

bool DocLinesImport::read(const QString& path, const DocImportTarget& target, Progress* progress)
{
    target_ = target;
    lines_.clear();
    clearTempSpxf(session_);
    ReadingPrompt reading(prompt_);
    const bool read = staging_.read(session_.dm(), path, reading, progress);
    // Rows read before a cell that stopped the reading stand in the
    // scratch rows too, until the next reading, Back or closing.
    writeScratch();
    return read;
}

void DocLinesImport::stage(SheetTable sheet, const DocImportTarget& target)
{
    target_ = target;
    lines_.clear();
    staging_.stage(std::move(sheet));
    writeScratch();
}

void DocLinesImport::reset()
{
    staging_.clear();
    lines_.clear();
    clearTempSpxf(session_);
}

std::optional<ExcelStaging::Summary> DocLinesImport::import(const DocImportTarget& target, Progress* progress)
{
    target_.djh = target.djh;
    target_.date = target.date;
    taking_ = target.djh;
    djh_ = target.djh;
    // Nothing read is told with the information icon, as the wizard's other messages.
    if (staging_.rows().empty()) {
        prompt_.info(ExcelStaging::kNoData);
        return std::nullopt;
    }
    auto summary = staging_.import(session_.db(), prompt_, false, progress);
    if (summary) {
        djh_ = taking_;
        clearTempSpxf(session_);
    }
    return summary;
}

} // namespace kav
