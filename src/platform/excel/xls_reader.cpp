#include "platform/excel/xls_reader.h"

#include "core/number_text.h"
#include "platform/excel/cell_values.h"
#include "platform/excel/compound_file.h"
#include "platform/excel/excel_error.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace kav {

namespace {

// Record types of the BIFF5 and BIFF8 streams the reader looks at.
enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

[[noreturn]] void fail(const QString& what)
{
    throw ExcelError(QStringLiteral("damaged .xls workbook: %1").arg(what));
}

struct Record {
    quint16 type = 0;
    qint64 pos = 0; // of its header in the stream
    QByteArray body;
};

class Records {
public:
    explicit Records(const QByteArray& stream)
        : s_(stream)
    { }
    void seek(qint64 pos) { pos_ = pos; }
    bool atEnd() const { return pos_ + 4 > s_.size(); }
    quint16 peekType() const { return atEnd() ? 0 : qFromLittleEndian<quint16>(s_.constData() + pos_); }
    Record next()
    {
        Record r;
        r.pos = pos_;
        r.type = qFromLittleEndian<quint16>(s_.constData() + pos_);
        const quint16 len = qFromLittleEndian<quint16>(s_.constData() + pos_ + 2);
        if (pos_ + 4 + len > s_.size())
            fail(QStringLiteral("record beyond the stream"));
        r.body = s_.mid(pos_ + 4, len);
        pos_ += 4 + len;
        return r;
    }
    // The bodies of the CONTINUE records that follow.
    std::vector<QByteArray> continuations()
    {
        std::vector<QByteArray> out;
        while (peekType() == kContinue)
            out.push_back(next().body);
        return out;
    }

private:
    const QByteArray& s_;
    qint64 pos_ = 0;
};

// A record and its CONTINUE records read as one. Where a string's characters
// run into the next record, that record starts with a new option byte that
// says how wide its characters are.
class Segments {
public:
    Segments(QByteArray first, std::vector<QByteArray> more)
    {
        parts_.push_back(std::move(first));
        for (QByteArray& m : more)
            parts_.push_back(std::move(m));
    }
    bool atEnd()
    {
        settle();
        return part_ >= parts_.size();
    }
    quint8 u8()
    {
        settle();
        if (part_ >= parts_.size())
            fail(QStringLiteral("record cut short"));
        return quint8(parts_[part_][at_++]);
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(qint64 n)
    {
        while (n > 0) {
            settle();
            if (part_ >= parts_.size())
                fail(QStringLiteral("record cut short"));
            const qint64 step = qMin<qint64>(n, parts_[part_].size() - at_);
            at_ += step;
            n -= step;
        }
    }
    // A BIFF8 string after its character count: option byte, run and
    // extension sizes, the characters (continued across records), then the
    // runs and the extension skipped.
    QString unicodeChars(int count)
    {
        const quint8 flags = u8();
        const int runs = (flags & 0x08) ? u16() : 0;
        const qint64 ext = (flags & 0x04) ? u32() : 0;
        bool wide = flags & 0x01;
        QString out;
        out.reserve(count);
        while (out.size() < count) {
            if (part_ >= parts_.size())
                fail(QStringLiteral("string cut short"));
            if (at_ >= parts_[part_].size()) {
                // The characters go on in the next record, after its own
                // option byte.
                if (++part_ >= parts_.size() || parts_[part_].isEmpty())
                    fail(QStringLiteral("string cut short"));
                at_ = 0;
                wide = quint8(parts_[part_][at_++]) & 0x01;
                continue;
            }
            const QByteArray& p = parts_[part_];
            if (wide) {
                if (at_ + 2 > p.size())
                    fail(QStringLiteral("character split between records"));
                out += QChar(char16_t(quint8(p[at_]) | (quint8(p[at_ + 1]) << 8)));
                at_ += 2;
            } else {
                out += QChar(char16_t(quint8(p[at_++])));
            }
        }
        skip(qint64(runs) * 4 + ext);
        return out;
    }

private:
    void settle()
    {
        while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
            ++part_;
            at_ = 0;
        }
    }
    std::vector<QByteArray> parts_;
    size_t part_ = 0;
    qint64 at_ = 0;
};

quint16 u16At(const QByteArray& b, int at)
{
    if (at + 2 > b.size())
        fail(QStringLiteral("record cut short"));
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32At(const QByteArray& b, int at)
{
    if (at + 4 > b.size())
        fail(QStringLiteral("record cut short"));
    return qFromLittleEndian<quint32>(b.constData() + at);
}
double f64At(const QByteArray& b, int at)
{
    if (at + 8 > b.size())
        fail(QStringLiteral("record cut short"));
    return qFromLittleEndian<double>(b.constData() + at);
}

// An RK value: a double's high 30 bits or a 30-bit integer, perhaps /100.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

class Workbook {
public:
    explicit Workbook(const QByteArray& stream)
        : stream_(stream)
        , records_(stream)
    {
        readGlobals();
    }

    SheetTable firstSheet()
    {
        if (sheetPos_ < 0)
            throw ExcelError(QStringLiteral("workbook has no worksheet"));
        records_.seek(sheetPos_);
        if (records_.atEnd() || records_.next().type != kBof)
            fail(QStringLiteral("worksheet without BOF"));
        int depth = 1;
        while (!records_.atEnd() && depth > 0) {
            const Record r = records_.next();
            if (r.type == kBof) {
                ++depth; // an embedded chart's substream
                continue;
            }
            if (r.type == kEof) {
                --depth;
                continue;
            }
            if (depth == 1)
                cellRecord(r);
        }
        return SheetTable::fromCells(sheetName_, cells_, faults_);
    }

private:
    void readGlobals()
    {
        if (records_.atEnd())
            fail(QStringLiteral("empty stream"));
        const Record bof = records_.next();
        if (bof.type != kBof)
            fail(QStringLiteral("no BOF"));
        const quint16 version = u16At(bof.body, 0);
        if (version == 0x0600)
            biff8_ = true;
        else if (version == 0x0500)
            biff8_ = false;
        else
            throw ExcelError(QStringLiteral("unsupported BIFF version %1").arg(version, 0, 16));
        QHash<int, QString> formats;
        std::vector<int> xfFormats;
        while (!records_.atEnd()) {
            Record r = records_.next();
            if (r.type == kEof)
                break;
            switch (r.type) {
            case kFilePass:
                throw ExcelError(QStringLiteral("the workbook is protected by a password"));
            case kCodePage:
                setCodePage(u16At(r.body, 0));
                break;
            case kDateMode:
                date1904_ = u16At(r.body, 0) == 1;
                break;
            case kFormat: {
                Segments s(r.body, {});
                const int id = s.u16();
                formats.insert(id, biff8_ ? s.unicodeChars(s.u16()) : byteString(s, s.u8()));
                break;
            }
            case kXf:
                xfFormats.push_back(u16At(r.body, 2));
                break;
            case kSst:
                readSst(Segments(std::move(r.body), records_.continuations()));
                break;
            case kBoundSheet:
                boundSheet(r.body);
                break;
            default:
                break;
            }
        }
        for (size_t i = 0; i < xfFormats.size(); ++i) {
            const int f = xfFormats[i];
            if (isBuiltinDateFormat(f) || (formats.contains(f) && isDateFormatCode(formats.value(f))))
                dateXfs_.insert(int(i));
        }
    }

    void setCodePage(int cp)
    {
        if (cp == 1200 || cp == 367 || biff8_)
            return;
        QString name;
        switch (cp) {
        case 936:
            name = QStringLiteral("GBK");
            break;
        case 950:
            name = QStringLiteral("Big5");
            break;
        case 932:
            name = QStringLiteral("Shift_JIS");
            break;
        case 949:
            name = QStringLiteral("windows-949");
            break;
        case 32768:
        case 10000:
            name = QStringLiteral("macintosh");
            break;
        default:
            name = cp >= 1250 && cp <= 1258 ? QStringLiteral("windows-%1").arg(cp) : QStringLiteral("IBM%1").arg(cp);
        }
        codec_ = name.toLatin1();
    }

    // A BIFF5 string of bytes in the workbook's code page.
    QString byteString(Segments& s, int count)
    {
        QByteArray bytes;
        bytes.reserve(count);
        for (int i = 0; i < count; ++i)
            bytes.append(char(s.u8()));
        if (!codec_.isEmpty()) {
            QStringDecoder dec(codec_.constData());
            if (dec.isValid())
                return dec.decode(bytes);
        }
        // Without a code page each byte is the low byte of its UTF-16 unit.
        QString out;
        out.reserve(bytes.size());
        for (char b : bytes)
            out += QChar(char16_t(uchar(b)));
        return out;
    }

    void readSst(Segments s)
    {
        s.u32(); // total references
        const quint32 unique = s.u32();
        if (unique > quint32(WorkbookLimits::kMaxCells))
            throw ExcelTooLarge(QStringLiteral("%1 shared texts").arg(unique));
        sst_.reserve(int(unique));
        for (quint32 i = 0; i < unique && !s.atEnd(); ++i)
            sst_ << s.unicodeChars(s.u16());
    }

    void boundSheet(const QByteArray& body)
    {
        Segments s(body, {});
        const quint32 pos = s.u32();
        s.u8(); // visibility
        const int kind = s.u8();
        const int count = s.u8();
        const QString name = biff8_ ? s.unicodeChars(count) : byteString(s, count);
        // The first worksheet, as the imports take it; chart and macro
        // sheets before it are passed over.
        if (kind == 0 && sheetPos_ < 0) {
            if (qint64(pos) + 4 > stream_.size())
                fail(QStringLiteral("worksheet beyond the stream"));
            sheetPos_ = pos;
            sheetName_ = name;
        }
    }

    void put(int row, int col, const QString& text)
    {
        if (text.isEmpty())
            return;
        if (++filled_ > WorkbookLimits::kMaxCells)
            throw ExcelTooLarge(QStringLiteral("more than %1 cells").arg(WorkbookLimits::kMaxCells));
        cells_[row][col] = text;
    }
    void putNumber(int row, int col, int xf, double v)
    {
        put(row, col, dateXfs_.contains(xf) ? serialDateText(v, date1904_) : sheetNumberText(v));
    }
    void putError(int row, int col, int code)
    {
        const QString text = xlsErrorText(code);
        faults_[row][col] = { CellFault::ErrorValue, text };
        put(row, col, text);
    }

    void cellRecord(const Record& r)
    {
        const QByteArray& b = r.body;
        switch (r.type) {
        case kNumber:
            putNumber(u16At(b, 0), u16At(b, 2), u16At(b, 4), f64At(b, 6));
            break;
        case kRk:
            putNumber(u16At(b, 0), u16At(b, 2), u16At(b, 4), rkValue(u32At(b, 6)));
            break;
        case kMulRk: {
            const int row = u16At(b, 0);
            const int first = u16At(b, 2);
            const int count = (int(b.size()) - 6) / 6;
            for (int i = 0; i < count; ++i)
                putNumber(row, first + i, u16At(b, 4 + i * 6), rkValue(u32At(b, 6 + i * 6)));
            break;
        }
        case kLabelSst: {
            const quint32 i = u32At(b, 6);
            if (i >= quint32(sst_.size()))
                fail(QStringLiteral("shared text %1 out of range").arg(i));
            put(u16At(b, 0), u16At(b, 2), sst_[int(i)]);
            break;
        }
        case kLabel:
        case kRString: {
            Segments s(b, {});
            const int row = s.u16();
            const int col = s.u16();
            s.u16();
            const int count = s.u16();
            put(row, col, biff8_ ? s.unicodeChars(count) : byteString(s, count));
            break;
        }
        case kBoolErr:
            if (b.size() < 8)
                fail(QStringLiteral("record cut short"));
            if (b[7])
                putError(u16At(b, 0), u16At(b, 2), quint8(b[6]));
            else
                // The form the .xlsx reader gives a boolean cell.
                put(u16At(b, 0), u16At(b, 2), b[6] ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case kFormula:
            formula(b);
            break;
        default:
            break;
        }
    }

    // A formula cell reads as the result the file keeps beside it.
    void formula(const QByteArray& b)
    {
        const int row = u16At(b, 0);
        const int col = u16At(b, 2);
        const int xf = u16At(b, 4);
        if (b.size() < 14)
            fail(QStringLiteral("record cut short"));
        if (u16At(b, 12) != 0xFFFF) {
            putNumber(row, col, xf, f64At(b, 6));
            return;
        }
        switch (quint8(b[6])) {
        case 0: { // text, in the STRING record that follows
            // Shared, array and table formula records may come in between.
            while (records_.peekType() == 0x04BC || records_.peekType() == 0x0221 || records_.peekType() == 0x0036)
                records_.next();
            if (records_.peekType() != kString) {
                faults_[row][col] = { CellFault::NoCachedValue, QString() };
                return;
            }
            const Record str = records_.next();
            Segments s(str.body, records_.continuations());
            const int count = s.u16();
            put(row, col, biff8_ ? s.unicodeChars(count) : byteString(s, count));
            return;
        }
        case 1:
            put(row, col, b[8] ? QStringLiteral("1") : QStringLiteral("0"));
            return;
        case 2:
            putError(row, col, quint8(b[8]));
            return;
        case 3: // an empty text
            return;
        default:
            faults_[row][col] = { CellFault::NoCachedValue, QString() };
        }
    }

    const QByteArray& stream_;
    Records records_;
    bool biff8_ = true;
    bool date1904_ = false;
    QByteArray codec_;
    QStringList sst_;
    QSet<int> dateXfs_;
    qint64 sheetPos_ = -1;
    QString sheetName_;
    SheetTable::SparseCells cells_;
    SheetTable::CellFaults faults_;
    int filled_ = 0;
};

} // namespace

SheetTable readXls(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ExcelError(QStringLiteral("cannot open %1").arg(path));
    // The file itself is bounded too: an .xls beyond what any import takes
    // is refused before it is read into memory.
    if (f.size() > WorkbookLimits::kMaxPartBytes)
        throw ExcelTooLarge(QStringLiteral("file of %1 bytes").arg(f.size()));
    const QByteArray file = f.readAll();
    const QByteArray stream
        = compoundStream(file, { QStringLiteral("Workbook"), QStringLiteral("Book") }, WorkbookLimits::kMaxPartBytes);
    // Only the filled cells are kept: a sheet whose one cell sits at IV65536
    // costs one cell.
    return Workbook(stream).firstSheet();
}

} // namespace kav
