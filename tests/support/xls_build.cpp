/*
 * Builds small .xls files byte by byte, including cells an ordinary writer would not produce. The
 * XlsBuilder cell methods append finished records to cells_ in call order, and stream() puts the
 * workbook part before them and closes the sheet. save() wraps that stream in a compound file,
 * choosing the container by the stream's size. writeXlsSheet drives the builder from a table of
 * variants, where special strings stand for errors and formulas.
 */
#include "xls_build.h"

#include "platform/excel/compound_file.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace kavtest {

namespace {

void u8(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
}
void u16(QByteArray& b, int v)
{
    char t[2];
    qToLittleEndian(quint16(v), t);
    b.append(t, 2);
}
void u32(QByteArray& b, quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    b.append(t, 4);
}
void f64(QByteArray& b, double v)
{
    char t[8];
    qToLittleEndian(v, t);
    b.append(t, 8);
}
// The length is stored in 16 bits and a long body is not split over several records, so bodies
// must stay small; BIFF8 allows 8224 bytes.
void record(QByteArray& out, int type, const QByteArray& body)
{
    u16(out, type);
    u16(out, int(body.size()));
    out += body;
}
// xf is an index into the cell formats that stream() writes: 15 is general, 16 is the date.
QByteArray cellHead(int row, int col, int xf = 15)
{
    QByteArray b;
    u16(b, row);
    u16(b, col);
    u16(b, xf);
    return b;
}
// The count is in UTF-16 units, and the flag 1 says that two bytes follow for each. "A" becomes 01
// 00 01 41 00.
void unicode16(QByteArray& b, const QString& s)
{
    u16(b, int(s.size()));
    u8(b, 1);
    for (QChar ch : s)
        u16(b, ch.unicode());
}
// The result must be exactly 8 bytes, as f64 and specialResult make it. Since the formula itself
// is =1 in every cell, a reader that shows another value took it from the stored result.
QByteArray formulaHead(int row, int col, const QByteArray& result)
{
    QByteArray b = cellHead(row, col);
    b += result;
    u16(b, 0); // options
    u32(b, 0);
    // The formula's tokens: =1 (tInt).
    u16(b, 3);
    u8(b, 0x1E);
    u16(b, 1);
    return b;
}
// The closing 0xFFFF tells a reader that these 8 bytes are not a double; the first byte then gives
// the kind, 0 for text and 2 for an error.
QByteArray specialResult(int kind, int value)
{
    QByteArray r;
    u8(r, kind);
    u8(r, 0);
    u8(r, value);
    u8(r, 0);
    u8(r, 0);
    u8(r, 0);
    u16(r, 0xFFFF);
    return r;
}

} // namespace

XlsBuilder& XlsBuilder::text(int row, int col, const QString& s)
{
    QByteArray b = cellHead(row, col);
    unicode16(b, s);
    record(cells_, 0x0204, b);
    return *this;
}

XlsBuilder& XlsBuilder::number(int row, int col, double v, bool date)
{
    QByteArray b = cellHead(row, col, date ? 16 : 15);
    f64(b, v);
    record(cells_, 0x0203, b);
    return *this;
}

XlsBuilder& XlsBuilder::rk(int row, int col, qint32 v)
{
    QByteArray b = cellHead(row, col);
    // The value moves up two bits to make room for two flags, of which 0x02 marks an integer: 5 is
    // stored as 22. Values that need more than 30 bits lose their top bits.
    u32(b, (quint32(v) << 2) | 0x02);
    record(cells_, 0x027E, b);
    return *this;
}

XlsBuilder& XlsBuilder::boolean(int row, int col, bool v)
{
    QByteArray b = cellHead(row, col);
    u8(b, v ? 1 : 0);
    u8(b, 0);
    record(cells_, 0x0205, b);
    return *this;
}

XlsBuilder& XlsBuilder::error(int row, int col, int code)
{
    QByteArray b = cellHead(row, col);
    u8(b, code);
    // Errors and booleans share a record type; this last byte tells them apart, 1 here and 0 in
    // boolean().
    u8(b, 1);
    record(cells_, 0x0205, b);
    return *this;
}

XlsBuilder& XlsBuilder::formulaNumber(int row, int col, double cached)
{
    QByteArray r;
    f64(r, cached);
    record(cells_, 0x0006, formulaHead(row, col, r));
    return *this;
}

XlsBuilder& XlsBuilder::formulaText(int row, int col, const QString& cached)
{
    // The formula record only announces a text. The text itself is in the string record, which has
    // to follow directly.
    record(cells_, 0x0006, formulaHead(row, col, specialResult(0, 0)));
    QByteArray s;
    unicode16(s, cached);
    record(cells_, 0x0207, s);
    return *this;
}

XlsBuilder& XlsBuilder::formulaError(int row, int col, int code)
{
    record(cells_, 0x0006, formulaHead(row, col, specialResult(2, code)));
    return *this;
}

XlsBuilder& XlsBuilder::formulaWithoutResult(int row, int col)
{
    // Announces a text result as formulaText does, but no string record follows.
    record(cells_, 0x0006, formulaHead(row, col, specialResult(0, 0)));
    return *this;
}

XlsBuilder& XlsBuilder::dimensions(int rows, int cols)
{
    // The extent is written as given and not checked against the cells, so a test can declare one
    // that does not fit them.
    dimRows_ = rows;
    dimCols_ = cols;
    return *this;
}

QByteArray XlsBuilder::stream() const
{
    auto bof = [](int kind) {
        QByteArray b;
        u16(b, 0x0600);
        u16(b, kind);
        u16(b, 0x0DBB);
        u16(b, 0x07CC);
        u32(b, 0);
        u32(b, 6);
        return b;
    };
    QByteArray g;
    record(g, 0x0809, bof(0x0005));
    record(g, 0x0042, QByteArray("\xB0\x04", 2));
    // Cell formats 0-15 general, 16 a date (built-in format 14).
    for (int i = 0; i <= 16; ++i) {
        // Cells refer to these entries by position, so the order must match the indexes 15 and 16
        // used by cellHead and number.
        QByteArray xf;
        u16(xf, 0);
        u16(xf, i == 16 ? 14 : 0);
        u16(xf, i < 15 ? 0xFFF5 : 0x0001);
        xf += QByteArray(14, '\0');
        record(g, 0x00E0, xf);
    }
    QByteArray sheet;
    u32(sheet, 0); // patched below
    u8(sheet, 0);
    u8(sheet, 0);
    // The length of the name "Sheet1" appended below; both must change together.
    u8(sheet, 6);
    u8(sheet, 0);
    sheet += QByteArray("Sheet1");
    // The 4 skips the type and length that record() puts before the body, so this is where the
    // sheet's offset field lands in g.
    const int boundAt = int(g.size()) + 4;
    record(g, 0x0085, sheet);
    record(g, 0x000A, {});
    const quint32 sheetPos = quint32(g.size());
    // The sheet's position is known only now that the workbook part is complete, so it is written
    // over the placeholder.
    qToLittleEndian(sheetPos, g.data() + boundAt);
    record(g, 0x0809, bof(0x0010));
    QByteArray dim;
    u32(dim, 0);
    u32(dim, quint32(dimRows_));
    u16(dim, 0);
    u16(dim, dimCols_);
    u16(dim, 0);
    record(g, 0x0200, dim);
    g += cells_;
    record(g, 0x000A, {});
    return g;
}

QString XlsBuilder::save(const QString& path) const
{
    const QByteArray s = stream();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Compound files keep streams below 4096 bytes in the mini stream, in 64-byte sectors; from
    // 4096 bytes on, ordinary sectors are used.
    f.write(s.size() < 4096 ? compoundFileWithMiniStream(QStringLiteral("Workbook"), s)
                            : kav::compoundFile(QStringLiteral("Workbook"), s));
    return path;
}

QByteArray compoundFileWithMiniStream(const QString& streamName, const QByteArray& stream)
{
    // Sectors: the mini stream's container, the mini FAT, the directory, the FAT.
    const int miniSectors = int((stream.size() + 63) / 64);
    // Pads first to whole mini sectors of 64 bytes, then to whole sectors of 512. A stream of 1000
    // bytes takes 16 mini sectors, which fill 2 sectors; the mini FAT is then sector 2, the
    // directory 3 and the FAT 4.
    QByteArray container = stream;
    container.append(QByteArray(miniSectors * 64 - stream.size(), '\0'));
    const int containerSectors = int((container.size() + 511) / 512);
    container.append(QByteArray(containerSectors * 512 - container.size(), '\0'));
    // Sector numbers start after the header and must match the order in which the parts are joined
    // at the end.
    const quint32 miniFat = quint32(containerSectors);
    const quint32 dir = miniFat + 1;
    const quint32 fat = dir + 1;

    QByteArray header(512, '\0');
    std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    auto put16 = [](QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    auto put32 = [](QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    put16(header, 24, 0x003E);
    put16(header, 26, 3);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, 1);
    put32(header, 48, dir);
    put32(header, 56, 4096);
    put32(header, 60, miniFat);
    put32(header, 64, 1);
    put32(header, 68, 0xFFFFFFFE);
    // The header has room for 109 FAT sector numbers. One is used and the rest are marked free.
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + i * 4, i == 0 ? fat : 0xFFFFFFFF);

    // Filling with 0xFF marks all entries free. Each used one then names the next mini sector, and
    // the last one ends the chain. One such sector holds 128 entries, ample for a stream under
    // 4096 bytes.
    QByteArray miniFatSector(512, '\xFF');
    for (int i = 0; i < miniSectors; ++i)
        put32(miniFatSector, i * 4, i + 1 < miniSectors ? quint32(i + 1) : 0xFFFFFFFE);

    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size(); ++i)
            put16(e, i * 2, name[i].unicode());
        // The name's length is in bytes and includes the closing zero: "Workbook" gives 18. The
        // field holds 64 bytes, so a name can have at most 31 characters.
        put16(e, 64, quint16((name.size() + 1) * 2));
        e[66] = char(type);
        e[67] = 1;
        put32(e, 68, 0xFFFFFFFF);
        put32(e, 72, 0xFFFFFFFF);
        put32(e, 76, child);
        put32(e, 116, start);
        put32(e, 120, size);
        return e;
    };
    QByteArray dirSector;
    // The root entry owns the container, and its start 0 is an ordinary sector. The start 0 of the
    // stream below counts mini sectors inside that container.
    dirSector += entry(QStringLiteral("Root Entry"), 5, 1, 0, quint32(miniSectors * 64));
    dirSector += entry(streamName, 2, 0xFFFFFFFF, 0, quint32(stream.size()));
    dirSector += QByteArray(256, '\0');
    // Two unused entries fill the directory sector. Their links must say "none", because 0 would
    // point to the root entry.
    put32(dirSector, 256 + 68, 0xFFFFFFFF);
    put32(dirSector, 256 + 72, 0xFFFFFFFF);
    put32(dirSector, 256 + 76, 0xFFFFFFFF);
    put32(dirSector, 384 + 68, 0xFFFFFFFF);
    put32(dirSector, 384 + 72, 0xFFFFFFFF);
    put32(dirSector, 384 + 76, 0xFFFFFFFF);

    QByteArray fatSector(512, '\xFF');
    for (int i = 0; i < containerSectors; ++i)
        put32(fatSector, i * 4, i + 1 < containerSectors ? quint32(i + 1) : 0xFFFFFFFE);
    // The mini FAT and the directory are chains of one sector each; the FAT marks its own sector
    // with a value of its own.
    put32(fatSector, int(miniFat) * 4, 0xFFFFFFFE);
    put32(fatSector, int(dir) * 4, 0xFFFFFFFE);
    put32(fatSector, int(fat) * 4, 0xFFFFFFFD);

    return header + container + miniFatSector + dirSector + fatSector;
}

int xlsErrorCode(const QString& text)
{
    static const std::pair<const char*, int> codes[] = { { "#NULL!", 0x00 }, { "#DIV/0!", 0x07 }, { "#VALUE!", 0x0F },
        { "#REF!", 0x17 }, { "#NAME?", 0x1D }, { "#NUM!", 0x24 }, { "#N/A", 0x2A } };
    for (const auto& [t, c] : codes)
        if (text == QLatin1String(t))
            return c;
    // An error text not in the table is written as #N/A.
    return 0x2A;
}

QString writeXlsSheet(const QString& path, const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
{
    XlsBuilder b;
    for (int c = 0; c < header.size(); ++c)
        b.text(0, c, header[c]);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = int(r) + 1;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const int col = int(c);
            // An empty value gets no record at all, which leaves a gap in the row.
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString();
                // "#REF!" becomes an error cell and "=12.5" a formula with the stored result 12.5.
                // "=?" has to be tested before the general "=", or it would become a formula with
                // the result 0.
                if (s.startsWith(QLatin1Char('#')))
                    b.error(row, col, xlsErrorCode(s));
                else if (s == QLatin1String("=?"))
                    b.formulaWithoutResult(row, col);
                else if (s.startsWith(QLatin1Char('=')))
                    b.formulaNumber(row, col, s.mid(1).toDouble());
                else
                    b.text(row, col, s);
            } else {
                b.number(row, col, v.toDouble());
            }
        }
    }
    return b.save(path);
}

} // namespace kavtest
