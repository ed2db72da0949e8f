/*
 * Turns a sheet into the records of a BIFF8 workbook stream and, for a file, wraps that stream in
 * a compound file. Cell records are collected in a stream of their own first, since text cells
 * only carry an index into the shared strings, which fill up meanwhile. The main stream then takes
 * the workbook globals with the finished string table, the worksheet's opening records, the
 * collected cells and the merges. Positions stored in the stream count from its first byte, so the
 * string table is written straight into it and the sheet's position is filled in once known.
 */
#include "platform/excel/biff8_writer.h"

#include "platform/excel/compound_file.h"
#include "platform/excel/excel_error.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

#include <vector>

namespace kav {

namespace {

constexpr int kMaxRecord = 8224;
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;
// XF indexes count the 0x00E0 records in the order biff8Workbook writes them, so a format added or
// moved there shifts these three.
constexpr quint16 kXfDefault = 15;
constexpr quint16 kXfBold = 21;
constexpr quint16 kXfGroup = 22; // bold, centred: the group captions over the header
// A full MERGEDCELLS body takes 2 + 1026 * 8 = 8210 bytes, which stays below kMaxRecord.
constexpr int kMergesPerRecord = 1026;

// Builds a record body, little-endian whatever the host. The appenders return the object itself so
// calls can be chained; integers wider than the field lose their upper bits.
class Bytes {
public:
    Bytes& u8(int v)
    {
        b_.append(char(v & 0xFF));
        return *this;
    }
    Bytes& u16(int v)
    {
        char tmp[2];
        qToLittleEndian(quint16(v), tmp);
        b_.append(tmp, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char tmp[4];
        qToLittleEndian(v, tmp);
        b_.append(tmp, 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        char tmp[8];
        qToLittleEndian(v, tmp);
        b_.append(tmp, 8);
        return *this;
    }
    Bytes& utf16(const QString& s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
        return *this;
    }
    // cch (8 bit), flags, characters as UTF-16.
    Bytes& shortString(const QString& s) { return u8(int(s.size())).u8(1).utf16(s); }
    int size() const { return int(b_.size()); }
    const QByteArray& data() const { return b_; }

private:
    QByteArray b_;
};

class Stream {
public:
    void record(int type, const Bytes& body) { record(type, body.data()); }
    void record(int type, const QByteArray& body)
    {
        char tmp[4];
        qToLittleEndian(quint16(type), tmp);
        qToLittleEndian(quint16(body.size()), tmp + 2);
        out_.append(tmp, 4);
        out_.append(body);
    }
    int pos() const { return int(out_.size()); }
    QByteArray& data() { return out_; }

private:
    QByteArray out_;
};

Bytes bof(int kind)
{
    return std::move(Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
}

Bytes font(bool bold)
{
    Bytes b;
    b.u16(220).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0x86).u8(0);
    b.shortString(QStringLiteral("宋体"));
    return b;
}

Bytes xf(int fontIndex, bool style, int usedFlags, bool centred = false)
{
    Bytes b;
    b.u16(fontIndex).u16(0);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent, a cell XF has XF 0
    // The low bits of the alignment byte centre the text horizontally. usedFlags tells which
    // attributes the cell format sets itself: 0x08 for the font, 0x18 for font and alignment.
    b.u8(centred ? 0x22 : 0x20).u8(0).u8(0).u8(usedFlags);
    b.u32(0).u32(0).u16(0x20C0);
    return b;
}

// The shared string table, split into CONTINUE records where it outgrows one
// record. A string is never cut inside its header; when its characters are
// cut, the continuation starts with the option byte again.
class SharedStrings {
public:
    int add(const QString& s)
    {
        // Counts every use, while strings_ holds each text once: adding a, b, a returns 0, 1, 0
        // with a total of 3 and 2 unique strings.
        ++total_;
        auto it = index_.constFind(s);
        if (it != index_.constEnd())
            return *it;
        const int i = int(strings_.size());
        strings_.push_back(s);
        index_.insert(s, i);
        return i;
    }

    void write(Stream& st) const
    {
        const int unique = int(strings_.size());
        // Strings per index mark, at least 8, and enough to keep the marks to 128: 2000 strings
        // give buckets of 16 and 125 marks.
        const int bucket = qMax(8, (unique + 127) / 128);
        std::vector<QByteArray> bodies(1);
        struct Mark {
            size_t body;
            int offset;
        };
        std::vector<Mark> marks;
        Bytes head;
        head.u32(quint32(total_)).u32(quint32(unique));
        bodies.back() = head.data();
        auto room = [&] { return kMaxRecord - int(bodies.back().size()); };
        for (int i = 0; i < unique; ++i) {
            const QString& s = strings_[size_t(i)];
            // The 3-byte header must stay in one piece and, unless the string is empty, together
            // with its first character.
            if (room() < 3 + (s.isEmpty() ? 0 : 2))
                bodies.emplace_back();
            if (i % bucket == 0)
                marks.push_back({ bodies.size() - 1, int(bodies.back().size()) });
            Bytes h;
            h.u16(int(s.size())).u8(1);
            bodies.back() += h.data();
            int done = 0;
            while (done < s.size()) {
                // Only whole UTF-16 units are placed. A first string of 5000 characters finds 8216
                // bytes after the 8-byte head and 3 go to its header, so 4106 characters fit; one
                // spare byte makes n 0, and the other 894 follow the option byte of a new body.
                int n = room() / 2;
                if (n == 0) {
                    bodies.emplace_back();
                    bodies.back().append(char(1));
                    n = room() / 2;
                }
                n = qMin(n, int(s.size()) - done);
                Bytes chars;
                chars.utf16(s.mid(done, n));
                bodies.back() += chars.data();
                done += n;
            }
        }
        std::vector<int> starts;
        for (size_t r = 0; r < bodies.size(); ++r) {
            starts.push_back(st.pos());
            st.record(r == 0 ? 0x00FC : 0x003C, bodies[r]);
        }
        // Offsets in a body exclude the record header, hence the 4 below. The first string lies at
        // offset 8, so its mark is 12 bytes past the start of the 0x00FC record. This holds only
        // while st is the whole workbook stream from its beginning.
        Bytes ext;
        ext.u16(bucket);
        for (const Mark& m : marks)
            ext.u32(quint32(starts[m.body] + 4 + m.offset)).u16(4 + m.offset).u16(0);
        st.record(0x00FF, ext);
    }

private:
    std::vector<QString> strings_;
    QHash<QString, int> index_;
    int total_ = 0;
};

QString limited(const QVariant& v)
{
    // 32767 characters is the most an Excel cell holds; the rest is cut off.
    return v.toString().left(32767);
}

} // namespace

QByteArray biff8Workbook(const SheetData& sheet)
{
    const int rows = sheet.sheetRows();
    int cols = qMax(int(sheet.header.size()), int(sheet.bands.size()));
    for (const auto& r : sheet.rows)
        cols = qMax(cols, int(r.size()));
    cols = qMax(cols, int(sheet.footer.size()));
    if (rows > kMaxRows || cols > kMaxCols)
        throw ExcelError(QStringLiteral("too many rows or columns for .xls"));

    // Cells first, so the shared string table is complete before it is written.
    SharedStrings sst;
    Stream cells;
    auto put = [&](int r, int c, const QVariant& v, quint16 xfIndex) {
        switch (cellKind(v)) {
        case CellKind::Empty:
            // An empty cell needs a record only to carry a format other than the default.
            if (xfIndex != kXfDefault)
                cells.record(0x0201, Bytes().u16(r).u16(c).u16(xfIndex));
            break;
        case CellKind::Number:
            cells.record(0x0203, Bytes().u16(r).u16(c).u16(xfIndex).f64(v.toDouble()));
            break;
        case CellKind::Boolean:
            cells.record(0x0205, Bytes().u16(r).u16(c).u16(xfIndex).u8(v.toBool() ? 1 : 0).u8(0));
            break;
        case CellKind::Text:
            cells.record(0x00FD, Bytes().u16(r).u16(c).u16(xfIndex).u32(quint32(sst.add(limited(v)))));
            break;
        }
    };
    const std::vector<SheetData::Band> bands
        = sheet.headerRows() > 1 ? sheet.bandSpans() : std::vector<SheetData::Band>();
    for (const SheetData::Band& b : bands) {
        put(0, b.first, b.caption, kXfGroup);
        for (int c = b.first + 1; c <= b.last; ++c)
            put(0, c, QVariant(), kXfGroup);
    }
    sheet.forEachCell([&](int r, int c, const QVariant& v, bool bold) { put(r, c, v, bold ? kXfBold : kXfDefault); });

    Stream st;
    st.record(0x0809, bof(0x0005));
    st.record(0x00E1, Bytes().u16(0x04B0));
    st.record(0x00C1, Bytes().u16(0));
    st.record(0x00E2, Bytes());
    {
        Bytes w;
        const QString user = QStringLiteral("kavrend");
        w.u16(int(user.size())).u8(0);
        for (QChar ch : user)
            w.u8(ch.toLatin1());
        while (w.size() < 112)
            w.u8(0x20);
        st.record(0x005C, w);
    }
    st.record(0x0042, Bytes().u16(0x04B0));
    st.record(0x0161, Bytes().u16(0));
    st.record(0x013D, Bytes().u16(1));
    st.record(0x0019, Bytes().u16(0));
    st.record(0x0012, Bytes().u16(0));
    st.record(0x0013, Bytes().u16(0));
    st.record(0x0040, Bytes().u16(0));
    st.record(0x008D, Bytes().u16(0));
    st.record(0x003D, Bytes().u16(0).u16(0).u16(0x3000).u16(0x1E00).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
    st.record(0x0022, Bytes().u16(0));
    st.record(0x000E, Bytes().u16(1));
    st.record(0x00DA, Bytes().u16(0));
    // Font index 4 does not exist in BIFF, so the bold font written fifth is index 5.
    for (int i = 0; i < 4; ++i)
        st.record(0x0031, font(false));
    st.record(0x0031, font(true));
    // Records 0 to 14 and 16 to 20 are style formats; their number puts the cell formats at
    // indexes 15, 21 and 22.
    for (int i = 0; i < 15; ++i)
        st.record(0x00E0, xf(0, true, i == 0 ? 0x00 : 0xF4));
    st.record(0x00E0, xf(0, false, 0x00)); // 15: default cell format
    for (int i = 16; i < 21; ++i)
        st.record(0x00E0, xf(0, true, 0xF4));
    st.record(0x00E0, xf(5, false, 0x08)); // 21: bold cells (header, footer)
    st.record(0x00E0, xf(5, false, 0x18, true)); // 22: bold centred cells (group captions)
    st.record(0x0293, Bytes().u16(0x8000).u8(0).u8(0xFF));
    const int boundSheetAt = st.pos();
    {
        Bytes bs;
        bs.u32(0).u8(0).u8(0);
        QString name = sheet.name.left(31);
        if (name.isEmpty())
            name = QStringLiteral("Sheet1");
        bs.shortString(name);
        st.record(0x0085, bs);
    }
    st.record(0x008C, Bytes().u16(86).u16(86));
    sst.write(st);
    st.record(0x000A, Bytes());

    const quint32 sheetPos = quint32(st.pos());
    // Skips the 4-byte record header. Overwriting four bytes in place moves nothing, so the
    // positions noted for the string table stay right.
    qToLittleEndian(sheetPos, st.data().data() + boundSheetAt + 4);

    st.record(0x0809, bof(0x0010));
    st.record(0x0055, Bytes().u16(8));
    // Widths are stored in 1/256 of a character, 12.5 as 3200, and capped at 255 characters to fit
    // 16 bits. A width of zero or less writes no record and leaves the column at the default.
    for (size_t c = 0; c < sheet.widths.size() && int(c) < kMaxCols; ++c)
        if (sheet.widths[c] > 0)
            st.record(0x007D,
                Bytes()
                    .u16(int(c))
                    .u16(int(c))
                    .u16(int(qMin(255.0, sheet.widths[c]) * 256))
                    .u16(kXfDefault)
                    .u16(0)
                    .u16(0));
    st.record(0x0200, Bytes().u32(0).u32(quint32(rows)).u16(0).u16(cols).u16(0));
    // Cell records hold no stream positions, so they can be built apart and appended here.
    st.data() += cells.data();
    st.record(0x023E, Bytes().u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
    // MERGEDCELLS: the group captions spread over their columns.
    std::vector<SheetData::Band> merged;
    for (const SheetData::Band& b : bands)
        if (b.last > b.first)
            merged.push_back(b);
    for (size_t i = 0; i < merged.size(); i += kMergesPerRecord) {
        const size_t n = qMin(merged.size() - i, size_t(kMergesPerRecord));
        Bytes m;
        m.u16(int(n));
        for (size_t j = i; j < i + n; ++j)
            m.u16(0).u16(0).u16(merged[j].first).u16(merged[j].last);
        st.record(0x00E5, m);
    }
    st.record(0x000A, Bytes());
    return st.data();
}

void writeXls(const QString& path, const SheetData& sheet)
{
    // The whole file is built before the target is opened, so a sheet that does not fit leaves an
    // existing file alone.
    const QByteArray file = compoundFile(QStringLiteral("Workbook"), biff8Workbook(sheet));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size() || !f.commit())
        throw ExcelError(QStringLiteral("cannot write %1").arg(path));
}

} // namespace kav
