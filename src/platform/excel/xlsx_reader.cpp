/*
 * Turns the first worksheet of an .xlsx package into a SheetTable, streaming each XML part it
 * needs through QXmlStreamReader. The workbook part yields the sheet's name and relationship id,
 * and the relationships part turns that id into a part name and also points to the shared strings
 * and the styles. Those two are loaded before the sheet, because its cells refer to them by index
 * only. Cell texts and faults are then collected sparsely, by row and column, and handed to
 * SheetTable::fromCells at the end. Missing required parts and malformed XML surface as
 * ExcelError, exceeded limits as ExcelTooLarge.
 */
#include "platform/excel/xlsx_reader.h"

#include "core/number_text.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/excel_error.h"

#include <zip.h>

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <memory>

namespace kav {

namespace {

// Owns the zip handle for as long as the workbook is being read. Copying is disabled because two
// owners would both discard the same handle. An exception thrown while reading still releases it
// through the destructor.
class Package {
public:
    explicit Package(const QString& path)
    {
        int err = 0;
        zip_ = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &err);
        if (!zip_)
            throw ExcelError(QStringLiteral("not a zip package: %1").arg(path));
    }
    ~Package()
    {
        // The archive is opened read-only, so there are no changes to save and discarding is
        // enough.
        if (zip_)
            zip_discard(zip_);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& name) const { return locate(name) >= 0; }

    // The inflated part, read in pieces so that a part inflating beyond what
    // any workbook needs is refused at the limit, whatever its header claims.
    QByteArray read(const QString& name) const
    {
        const zip_int64_t idx = locate(name);
        if (idx < 0)
            throw ExcelError(QStringLiteral("missing part %1").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, zip_uint64_t(idx), 0, &st) != 0)
            throw ExcelError(QStringLiteral("unreadable part %1").arg(name));
        // A declared size over the limit is refused here, before anything is inflated. The size
        // may be absent from the entry, so the read loop keeps its own count as well.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(WorkbookLimits::kMaxPartBytes))
            throw ExcelTooLarge(QStringLiteral("part %1 inflates to %2 bytes").arg(name).arg(st.size));
        zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(idx), 0);
        if (!f)
            throw ExcelError(QStringLiteral("unreadable part %1").arg(name));
        QByteArray data;
        // Only a size that passed the check above gets here, so the reservation stays within
        // kMaxPartBytes.
        if (st.valid & ZIP_STAT_SIZE)
            data.reserve(qsizetype(st.size));
        char buf[64 * 1024];
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buf, sizeof buf)) > 0) {
            // Tested before appending, so data never grows past the limit. The part handle has no
            // owning object, which is why it is closed by hand before the throw.
            if (data.size() + got > WorkbookLimits::kMaxPartBytes) {
                zip_fclose(f);
                throw ExcelTooLarge(QStringLiteral("part %1 inflates beyond the limit").arg(name));
            }
            data.append(buf, qsizetype(got));
        }
        // The loop ends on 0 at the end of the part or on a negative value for a read error.
        // Closing comes before that test so both outcomes release the handle.
        zip_fclose(f);
        if (got < 0)
            throw ExcelError(QStringLiteral("unreadable part %1").arg(name));
        return data;
    }

private:
    // Returns the entry's index, or a negative value when there is none. Zip entries carry no
    // leading slash while absolute part names do, so "/xl/workbook.xml" is looked up as
    // "xl/workbook.xml". Case is ignored in the match.
    zip_int64_t locate(const QString& name) const
    {
        QString n = name;
        if (n.startsWith(QLatin1Char('/')))
            n.remove(0, 1);
        return zip_name_locate(zip_, n.toUtf8().constData(), ZIP_FL_NOCASE);
    }
    zip_t* zip_ = nullptr;
};

QString attr(const QXmlStreamReader& x, QLatin1String name)
{
    return x.attributes().value(name).toString();
}

// The relationship id of a <sheet>, whatever prefix the relationships
// namespace carries.
QString relationshipId(const QXmlStreamReader& x)
{
    // Matching on the local name plus the namespace finds the id under any prefix; the sheet's
    // unqualified attributes do not match. The literal "r:id" below is the fallback when no
    // namespace matched.
    for (const auto& a : x.attributes())
        if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
            return a.value().toString();
    return attr(x, QLatin1String("r:id"));
}

// To be called after each parsing loop: atEnd() also turns true on an XML error, so without this
// check a truncated part would pass for a shorter, complete one.
void checkXml(const QXmlStreamReader& x, const QString& part)
{
    if (x.hasError())
        throw ExcelError(QStringLiteral("bad XML in %1: %2").arg(part, x.errorString()));
}

// Text of a string item (<si> or <is>): its <t> runs, without phonetic runs.
QString readStringItem(QXmlStreamReader& x)
{
    // The reader must stand on the opening tag. Remembering its name lets one function serve both
    // <si> and <is>, and on return the reader stands on the matching end tag.
    const QString endName = x.name().toString();
    QString text;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // Rich text splits one string over several runs, whose <t> texts are joined: runs "ab"
            // and "c" give "abc". A <t> inside <rPh> is a reading aid, not cell text, and is
            // skipped while the counter is above 0.
            if (x.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (x.name() == QLatin1String("t") && phonetic == 0)
                text += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh"))
                --phonetic;
            else if (x.name() == endName)
                break;
        }
    }
    return text;
}

// Targets are relative to the workbook part's folder, or absolute in the package.
QString resolveTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString base = QStringLiteral("xl/");
    QString t = target;
    // The base folder is one level deep, so the first "../" already reaches the package root:
    // "../custom/a.xml" becomes "custom/a.xml", while "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml".
    while (t.startsWith(QLatin1String("../"))) {
        t.remove(0, 3);
        base.clear();
    }
    return base + t;
}

// "AB12" -> column 27 (0-based), row 11 (0-based). False for anything else.
bool parseCellRef(QStringView ref, int& row, int& col)
{
    int i = 0;
    int c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters are digits in base 26 with A as 1: for "AB" c goes 1, then 1*26+2 = 28, and the
        // final minus 1 gives column 27. Checking against 16384, Excel's last column XFD, inside
        // the loop also keeps a long run of letters from overflowing c.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
        if (c > 16384)
            return false;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    // The outputs are written only on success, so after a false return the caller's row and col
    // are unchanged.
    row = r - 1;
    col = c - 1;
    return true;
}

// What the workbook part and its relationships tell about the file. sheetPart is filled whenever
// readWorkbookPart returns; sharedStringsPart and stylesPart may stay empty, which their readers
// take as an empty list or set.
struct Workbook {
    QString sheetName;
    QString sheetPart;
    QString sharedStringsPart;
    QString stylesPart;
    bool date1904 = false;
};

// Needs two passes, because the workbook part names a sheet's relationship id but not its file;
// only the relationships part links the two.
Workbook readWorkbookPart(const Package& pkg)
{
    Workbook wb;
    QString firstRid;
    {
        const QByteArray data = pkg.read(QStringLiteral("xl/workbook.xml"));
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QString v = attr(x, QLatin1String("date1904"));
                wb.date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.name() == QLatin1String("sheet") && firstRid.isEmpty()) {
                // The first <sheet> with a relationship id wins. One without an id leaves firstRid
                // empty, so the next sheet replaces its name as well.
                wb.sheetName = attr(x, QLatin1String("name"));
                firstRid = relationshipId(x);
            }
        }
        checkXml(x, QStringLiteral("workbook"));
    }
    if (firstRid.isEmpty())
        throw ExcelError(QStringLiteral("workbook has no worksheet"));
    const QByteArray rels = pkg.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    QXmlStreamReader x(rels);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        const QString id = attr(x, QLatin1String("Id"));
        const QString type = attr(x, QLatin1String("Type"));
        const QString target = resolveTarget(attr(x, QLatin1String("Target")));
        // The id is compared first since it alone identifies the chosen sheet; other worksheets
        // match no branch. The types are compared by their ending because the strict and
        // transitional forms of the format use different URI prefixes.
        if (id == firstRid)
            wb.sheetPart = target;
        else if (type.endsWith(QLatin1String("/sharedStrings")))
            wb.sharedStringsPart = target;
        else if (type.endsWith(QLatin1String("/styles")))
            wb.stylesPart = target;
    }
    checkXml(x, QStringLiteral("workbook relationships"));
    if (wb.sheetPart.isEmpty())
        throw ExcelError(QStringLiteral("first worksheet has no part"));
    return wb;
}

// The position in the returned list is the index that cells of type "s" store, so every <si> must
// add one entry, even an empty one. Without the part the list is empty, and any such cell then
// fails the index check in readXlsx.
QStringList readSharedStrings(const Package& pkg, const QString& part)
{
    QStringList out;
    if (part.isEmpty() || !pkg.has(part))
        return out;
    const QByteArray data = pkg.read(part);
    QXmlStreamReader x(data);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si")) {
            if (out.size() >= WorkbookLimits::kMaxCells)
                throw ExcelTooLarge(QStringLiteral("more than %1 shared texts").arg(WorkbookLimits::kMaxCells));
            out << readStringItem(x);
        }
    }
    checkXml(x, QStringLiteral("shared strings"));
    return out;
}

// Which cell styles (indexes of <cellXfs>) show dates.
QSet<int> readDateStyles(const Package& pkg, const QString& part)
{
    QSet<int> dates;
    if (part.isEmpty() || !pkg.has(part))
        return dates;
    const QByteArray data = pkg.read(part);
    QXmlStreamReader x(data);
    QSet<int> customDates;
    // <xf> elements also occur in <cellStyleXfs>. Counting those would shift the indexes, because
    // a cell's "s" attribute counts within <cellXfs> only.
    bool inCellXfs = false;
    int xfIndex = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                // The format puts the <numFmt> definitions ahead of <cellXfs>, so the custom date
                // ids are known by the time an <xf> is tested against them.
                if (isDateFormatCode(attr(x, QLatin1String("formatCode"))))
                    customDates.insert(attr(x, QLatin1String("numFmtId")).toInt());
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                const int fmt = attr(x, QLatin1String("numFmtId")).toInt();
                if (customDates.contains(fmt) || isBuiltinDateFormat(fmt))
                    dates.insert(xfIndex);
                // Advances for non-date styles too: three <xf> entries of which only the second
                // shows a date give the set {1}.
                ++xfIndex;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    checkXml(x, QStringLiteral("styles"));
    return dates;
}

} // namespace

SheetTable readXlsx(const QString& path)
{
    Package pkg(path);
    const Workbook wb = readWorkbookPart(pkg);
    const QStringList shared = readSharedStrings(pkg, wb.sharedStringsPart);
    const QSet<int> dateStyles = readDateStyles(pkg, wb.stylesPart);

    const QByteArray data = pkg.read(wb.sheetPart);
    QXmlStreamReader x(data);
    SheetTable::SparseCells cells;
    SheetTable::CellFaults faults;
    // Both positions hold the last one seen, 0-based, so -1 makes the first row or cell without a
    // reference land on 0.
    int row = -1;
    int col = -1;
    int filled = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // The "r" attribute is optional. After a row with r="5" (row 4 here), a row without
            // the attribute becomes row 5.
            row = ok && r >= 1 ? r - 1 : row + 1;
            col = -1;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        int r = row;
        // Defaults for a cell without a reference: the column after the previous cell, so one
        // following C7 lands in D7. A present reference overwrites both values.
        int c = col + 1;
        const QStringView ref = x.attributes().value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseCellRef(ref, r, c))
            throw ExcelError(QStringLiteral("bad cell reference %1").arg(ref.toString()));
        // The cell's own reference outranks the enclosing <row>, and later cells without one
        // continue in that row.
        if (r != row)
            row = r;
        col = c;
        const QString type = attr(x, QLatin1String("t"));
        // A missing attribute converts to 0, which is the index of the default style.
        const int style = attr(x, QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        bool hasFormula = false;
        QString inlineText;
        bool hasInline = false;
        // Reads up to the closing </c>, so the outer loop only ever meets the start of the next
        // row or cell. The child elements may come in any order; their meaning is settled
        // afterwards from the cell type.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                    hasValue = true;
                } else if (x.name() == QLatin1String("f")) {
                    hasFormula = true;
                } else if (x.name() == QLatin1String("is")) {
                    inlineText = readStringItem(x);
                    hasInline = true;
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= shared.size())
                throw ExcelError(QStringLiteral("bad shared string index %1").arg(value));
            text = shared[i];
        } else if (type == QLatin1String("inlineStr")) {
            text = hasInline ? inlineText : value;
        } else if (type == QLatin1String("str")) {
            text = value;
        } else if (type == QLatin1String("b")) {
            // The form the .xls reader gives a boolean cell, so a sheet reads
            // the same saved either way.
            if (!value.isEmpty())
                text = value.trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
        } else if (type == QLatin1String("e")) {
            // An error value (#N/A, #DIV/0!) keeps its text, and the import
            // that reads it refuses the row: read as empty it would pass as 0.
            text = value.trimmed().isEmpty() ? QStringLiteral("#N/A") : value.trimmed();
            // The fault is recorded beside the text, not in place of it, so the table carries
            // both.
            faults[row][col] = { CellFault::ErrorValue, text };
        } else if (type == QLatin1String("d")) {
            // An ISO date is brought to plain text: "2024-03-05T14:30:00.000" becomes "2024-03-05
            // 14:30:00". A midnight time is cut off, its 9 characters including the space, leaving
            // just the date.
            text = value.replace(QLatin1Char('T'), QLatin1Char(' ')).section(QLatin1Char('.'), 0, 0);
            if (text.endsWith(QLatin1String(" 00:00:00")))
                text.chop(9);
        } else if (!value.isEmpty()) {
            // Numeric cells, the default type. Dates are stored as serial numbers, so only the
            // cell's style tells them from plain numbers. Content that does not parse as a number
            // is kept as it stands.
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (!ok)
                text = value;
            else if (dateStyles.contains(style))
                text = serialDateText(v, wb.date1904);
            else
                text = sheetNumberText(v);
        }
        // A formula the file holds no result of reads as nothing the
        // program could trust: the import that reads it refuses the row.
        if (hasFormula && !hasValue && !hasInline)
            faults[row][col] = { CellFault::NoCachedValue, QString() };
        // Cells without text, such as merely formatted ones, get no entry and do not count towards
        // the limit. A position given twice counts twice, and the later non-empty text wins.
        if (!text.isEmpty()) {
            if (++filled > WorkbookLimits::kMaxCells)
                throw ExcelTooLarge(QStringLiteral("more than %1 cells").arg(WorkbookLimits::kMaxCells));
            cells[row][col] = text;
        }
    }
    // Has to precede fromCells, or a sheet cut off halfway would be returned as a short but valid
    // table.
    checkXml(x, QStringLiteral("worksheet"));
    return SheetTable::fromCells(wb.sheetName, cells, faults);
}

} // namespace kav
