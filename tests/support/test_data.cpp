/*
 * Turns query rows, exact amounts and outcome counts into text that tests can compare, and writes
 * workbooks for them to read. Ordinary sheets go through the program's own writer. The raw .xlsx
 * is put together with libzip from three fixed parts and a sheet part, which a callback produces
 * only while the archive is being closed.
 */
#include "test_data.h"

#include "platform/excel/excel_writer.h"

#include <zip.h>

#include <cstdio>
#include <cstring>

namespace kavtest {

QString rowsText(kav::Db& db, const QString& sql, const kav::Params& params)
{
    // A query without rows gives an empty text. The separators are not escaped, so a value that
    // holds "/" or "," looks like two.
    const kav::Rows r = db.rows(sql, params);
    QStringList rows;
    for (int i = 0; i < r.size(); ++i) {
        QStringList cols;
        for (int c = 0; c < r.columnCount(); ++c)
            cols << r.text(i, c);
        rows << cols.join(QLatin1Char('/'));
    }
    return rows.join(QLatin1Char(','));
}

QString unitsText(long long units)
{
    const bool negative = units < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose positive
    // counterpart does not fit the signed type.
    const unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(units) : units;
    QString text = QString::number(u / 100000000ULL);
    // Padding to eight digits keeps the zeros after the point: 5000000 units give "05000000",
    // which is trimmed to "05" and shown as "0.05". A whole amount loses all eight digits and so
    // gets no point.
    QString fraction = QStringLiteral("%1").arg(u % 100000000ULL, 8, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QString outcomesText(const std::map<QString, int>& outcomes)
{
    // The map iterates in key order, so equal counts give the same text whatever order the
    // outcomes came in.
    QStringList seen;
    for (const auto& [what, count] : outcomes)
        seen << QStringLiteral("%1: %2").arg(what).arg(count);
    const QString text = seen.join(QStringLiteral("; "));
    std::printf("%s\n", qPrintable(text));
    return text;
}

QString writeSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
{
    kav::SheetData sheet;
    sheet.header = header;
    sheet.rows = rows;
    kav::writeWorkbook(path, sheet);
    return path;
}

namespace {

// The sheet part, produced piece by piece while the package is written so
// that a filler of any size needs no buffer of that size.
struct SheetSource {
    QByteArray head;
    qint64 filler = 0;
    QByteArray tail;
    qint64 pos = 0;

    qint64 size() const { return head.size() + filler + tail.size(); }
    // Copies from head, filler and tail in turn, with pos running over all three as if they were
    // one buffer. A result shorter than len means the end was reached, and 0 that nothing is left.
    qint64 read(char* out, qint64 len)
    {
        qint64 n = 0;
        while (n < len && pos < size()) {
            if (pos < head.size()) {
                out[n++] = head[pos++];
            } else if (pos < head.size() + filler) {
                // Takes the smaller of the room left in the request and the filler left, so one
                // call can pass from the filler into the tail.
                const qint64 k = std::min(len - n, head.size() + filler - pos);
                std::memset(out + n, ' ', size_t(k));
                n += k;
                pos += k;
            } else {
                out[n++] = tail[pos - head.size() - filler];
                ++pos;
            }
        }
        return n;
    }
};

zip_int64_t sheetCallback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* src = static_cast<SheetSource*>(user);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Each opening starts the part again from its first byte.
        src->pos = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return src->read(static_cast<char*>(data), qint64(len));
    case ZIP_SOURCE_CLOSE:
    // Nothing to release: the SheetSource belongs to writeRawXlsx.
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The full size with the filler is computed, not produced, so it can be reported before
        // anything is read.
        st->size = zip_uint64_t(src->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

void addPart(zip_t* z, const char* name, const QByteArray& text)
{
    // The last argument 0 leaves the buffer with the caller. libzip does not copy it, so the text
    // must stay alive until zip_close; the static parts of writeRawXlsx do.
    zip_source_t* s = zip_source_buffer(z, text.constData(), zip_uint64_t(text.size()), 0);
    zip_file_add(z, name, s, ZIP_FL_OVERWRITE);
}

} // namespace

QString writeRawXlsx(const QString& path, const QByteArray& sheetData, qint64 filler)
{
    static const QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    static const QByteArray workbook
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    static const QByteArray rels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // The callback gets a pointer to this local and reads it during zip_close, so it must stay in
    // scope and unchanged until then.
    SheetSource sheet;
    sheet.head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                 "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    sheet.filler = filler;
    sheet.tail = sheetData + "</sheetData></worksheet>";

    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return {};
    addPart(z, "[Content_Types].xml", types);
    addPart(z, "xl/workbook.xml", workbook);
    addPart(z, "xl/_rels/workbook.xml.rels", rels);
    zip_source_t* s = zip_source_function(z, sheetCallback, &sheet);
    zip_file_add(z, "xl/worksheets/sheet1.xml", s, ZIP_FL_OVERWRITE);
    zip_close(z);
    return path;
}

} // namespace kavtest
