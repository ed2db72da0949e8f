/*
 * Writes and reads the OLE compound file that holds a workbook stream. Writing lays out one padded
 * stream, the directory, the FAT and, for large files, DIFAT sectors one after another, with the
 * sector numbers computed before the output is put together. Reading goes the other way: the
 * header leads to the FAT sectors, the FAT gives the chains of the directory and the streams, and
 * the directory is searched for a wanted name. Small streams take a detour through the mini FAT,
 * which the writer avoids by padding.
 */
#include "platform/excel/compound_file.h"

#include "platform/excel/excel_error.h"

#include <QtEndian>

#include <vector>

namespace kav {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kIdsPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;

void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

QByteArray dirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    if (type != 0) {
        for (int i = 0; i < name.size() && i < 31; ++i)
            put16(e, i * 2, name[i].unicode());
        // Counts bytes including the closing zero: Workbook has 8 characters, so 18 is stored.
        put16(e, 64, quint16((qMin<int>(name.size(), 31) + 1) * 2));
        e[66] = char(type);
        e[67] = 1; // black
    }
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    // A stream below 4096 bytes would belong in the mini stream. Padding it keeps it in ordinary
    // sectors, and the size stored in the directory includes the padding.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // Sectors: stream, one directory sector, FAT sectors, DIFAT sectors.
    int fat = 1;
    int difat = 0;
    // The FAT also lists its own and the DIFAT sectors, so the counts are raised until they agree.
    // With 127 stream sectors, one FAT sector makes a total of 129, which needs two; two make 130,
    // which still needs two.
    for (;;) {
        const int total = streamSectors + 1 + fat + difat;
        const int needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        // A DIFAT sector holds 127 FAT sector numbers, its last slot being the link to the next
        // one. 158 FAT sectors are 49 more than the header takes, so one DIFAT sector will do.
        const int needDifat
            = needFat > kHeaderDifat ? (needFat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    // Sector numbers start behind the header, so the stream is sector 0 onwards and the others
    // follow in the order of the output at the end.
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fat);

    std::vector<quint32> table(size_t(fat) * kIdsPerSector, kFree);
    for (int i = 0; i < streamSectors; ++i)
        table[size_t(i)] = i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain;
    table[dirSector] = kEndOfChain;
    for (int i = 0; i < fat; ++i)
        table[firstFat + quint32(i)] = kFatSect;
    for (int i = 0; i < difat; ++i)
        table[firstDifat + quint32(i)] = kDifSect;

    QByteArray header(kSector, '\0');
    static const unsigned char sig[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    for (int i = 0; i < 8; ++i)
        header[i] = char(sig[i]);
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    // Sector sizes are stored as powers of two: 9 for 512 bytes, 6 for 64-byte mini sectors.
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, quint32(fat));
    put32(header, 48, dirSector);
    put32(header, 56, 0x1000);
    put32(header, 60, kEndOfChain);
    put32(header, 64, 0);
    put32(header, 68, difat ? firstDifat : kEndOfChain);
    put32(header, 72, quint32(difat));
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, i < fat ? firstFat + quint32(i) : kFree);

    QByteArray dir;
    // The root's child is entry 1, the stream, which starts at sector 0. Two unused entries bring
    // the directory to 4 * 128 = 512 bytes, a whole sector.
    dir += dirEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    dir += dirEntry(streamName, 2, kNoStream, 0, quint32(stream.size()));
    dir += dirEntry(QString(), 0, kNoStream, 0, 0);
    dir += dirEntry(QString(), 0, kNoStream, 0, 0);

    QByteArray fatBytes(int(table.size()) * 4, '\0');
    for (size_t i = 0; i < table.size(); ++i)
        put32(fatBytes, int(i) * 4, table[i]);

    QByteArray difatBytes(difat * kSector, '\0');
    for (int s = 0; s < difat; ++s) {
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            // Goes on where the header's 109 numbers stop: the second DIFAT sector begins with FAT
            // sector 109 + 127 = 236, counted from 0.
            const int f = kHeaderDifat + s * (kIdsPerSector - 1) + i;
            put32(difatBytes, s * kSector + i * 4, f < fat ? firstFat + quint32(f) : kFree);
        }
        put32(difatBytes, s * kSector + (kIdsPerSector - 1) * 4,
            s + 1 < difat ? firstDifat + quint32(s + 1) : kEndOfChain);
    }

    QByteArray out;
    out.reserve(header.size() + stream.size() + dir.size() + fatBytes.size() + difatBytes.size());
    out += header;
    out += stream;
    out += dir;
    out += fatBytes;
    out += difatBytes;
    return out;
}

} // namespace kav

namespace kav {

namespace {

// The position is 64-bit because it may come from numbers in the file; a read that would pass the
// end throws.
quint16 get16(const QByteArray& b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        throw ExcelError(QStringLiteral("compound file cut short"));
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 get32(const QByteArray& b, qint64 at)
{
    if (at < 0 || at + 4 > b.size())
        throw ExcelError(QStringLiteral("compound file cut short"));
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Reads a compound file held in memory. Every sector number, chain and
// directory link is checked against the file's size, so a damaged or crafted
// file ends as an ExcelError, never as a read outside the file or a loop.
class CompoundReader {
public:
    explicit CompoundReader(const QByteArray& file)
        : f_(file)
    {
        static const QByteArray sig("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        if (f_.size() < 512 || !f_.startsWith(sig))
            fail("not a compound file");
        const int shift = get16(f_, 30);
        if (shift != 9 && shift != 12)
            fail("bad sector size");
        sector_ = 1 << shift;
        const int miniShift = get16(f_, 32);
        if (miniShift != 6)
            fail("bad mini sector size");
        // Sectors after the header, a last partial one included: 1537 bytes with 512-byte sectors
        // give 1536 / 512 = 3. It is the bound for the sector numbers checked later.
        sectors_ = f_.size() > sector_ ? quint32((f_.size() - 1) / sector_) : 0;
        readFat();
        dir_ = chain(get32(f_, 48), fat_);
        cutoff_ = get32(f_, 56);
        miniFatStart_ = get32(f_, 60);
    }

    QByteArray stream(const QStringList& names, qint64 limit)
    {
        const qint64 entries = qint64(dir_.size()) * (sector_ / 128);
        if (entries == 0)
            fail("no directory");
        const QByteArray root = entry(0);
        if (quint8(root[66]) != 5)
            fail("no root entry");
        // The root's children form a tree through their left and right links.
        std::vector<quint32> todo { get32(root, 76) };
        std::vector<bool> seen(size_t(entries), false);
        // Links are followed for each entry, stream or not, before its type is looked at; storages
        // are not entered. An entry reached twice is an error, which also ends loops.
        while (!todo.empty()) {
            const quint32 id = todo.back();
            todo.pop_back();
            if (id == kNoStream)
                continue;
            if (id >= quint32(entries) || seen[id])
                fail("bad directory link");
            seen[id] = true;
            const QByteArray e = entry(id);
            todo.push_back(get32(e, 68));
            todo.push_back(get32(e, 72));
            if (quint8(e[66]) != 2)
                continue;
            // Leaves out the closing zero and holds a wrong length within the 64-byte name field.
            const int nameBytes = qBound(0, int(get16(e, 64)) - 2, 62);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(e.constData()), nameBytes / 2);
            for (const QString& wanted : names)
                if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                    return content(e, limit);
        }
        fail("no workbook stream");
        return {};
    }

private:
    [[noreturn]] static void fail(const char* what) { throw ExcelError(QString::fromUtf8(what)); }

    // The header takes the place of one sector, so with 512 bytes sector 3 starts at 2048.
    qint64 offset(quint32 sector) const { return qint64(sector + 1) * sector_; }

    void readFat()
    {
        const quint32 fatCount = get32(f_, 44);
        if (fatCount > sectors_)
            fail("bad FAT size");
        std::vector<quint32> fatSectors;
        for (int i = 0; i < kHeaderDifat && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(get32(f_, 76 + i * 4));
        quint32 difat = get32(f_, 68);
        quint32 hops = 0;
        const int perSector = sector_ / 4;
        while (fatSectors.size() < fatCount) {
            if (difat >= sectors_ || ++hops > sectors_)
                fail("bad DIFAT");
            for (int i = 0; i < perSector - 1 && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(get32(f_, offset(difat) + i * 4));
            difat = get32(f_, offset(difat) + (perSector - 1) * 4);
        }
        fat_.reserve(fatSectors.size() * size_t(perSector));
        for (quint32 s : fatSectors) {
            if (s >= sectors_)
                fail("bad FAT sector");
            for (int i = 0; i < perSector; ++i)
                fat_.push_back(get32(f_, offset(s) + i * 4));
        }
    }

    // The sector numbers of a chain, checked against `table` and `limit`.
    static std::vector<quint32> follow(quint32 start, const std::vector<quint32>& table, quint32 limit)
    {
        std::vector<quint32> out;
        for (quint32 s = start; s != kEndOfChain;) {
            // A chain longer than its table must repeat a sector, so the length check ends loops.
            // A free or special number also fails, being beyond the limit.
            if (s >= limit || s >= table.size() || out.size() > table.size())
                fail("bad sector chain");
            out.push_back(s);
            s = table[s];
        }
        return out;
    }
    std::vector<quint32> chain(quint32 start, const std::vector<quint32>& table) const
    {
        return follow(start, table, sectors_);
    }

    // Expects an id below the number of directory entries. With 512-byte sectors, entry 5 is the
    // second one in the second directory sector.
    QByteArray entry(quint32 id) const
    {
        const int perSector = sector_ / 128;
        QByteArray e = f_.mid(offset(dir_[id / perSector]) + qint64(id % perSector) * 128, 128);
        if (e.size() != 128)
            fail("directory cut short");
        return e;
    }

    QByteArray readChain(const std::vector<quint32>& sectors, qint64 size) const
    {
        QByteArray out;
        out.reserve(size);
        for (quint32 s : sectors) {
            // Sectors beyond the size are ignored, and the last one needed is cut to the remaining
            // bytes.
            if (out.size() >= size)
                break;
            out.append(f_.mid(offset(s), qMin<qint64>(sector_, size - out.size())));
        }
        if (out.size() < size)
            fail("stream shorter than its size");
        return out;
    }

    QByteArray content(const QByteArray& e, qint64 limit)
    {
        const qint64 size = get32(e, 120);
        // Checked before any memory is reserved for the content.
        if (size > limit)
            throw ExcelTooLarge(QStringLiteral("stream of %1 bytes").arg(size));
        const quint32 start = get32(e, 116);
        if (size >= cutoff_)
            return readChain(chain(start, fat_), size);
        // A small stream lives in the mini stream, the root entry's content,
        // in 64-byte sectors numbered by the mini FAT.
        const QByteArray root = entry(0);
        const qint64 miniSize = get32(root, 120);
        if (miniSize > limit)
            throw ExcelTooLarge(QStringLiteral("mini stream of %1 bytes").arg(miniSize));
        const QByteArray mini = readChain(chain(get32(root, 116), fat_), miniSize);
        std::vector<quint32> miniFat;
        // The mini FAT itself lies in ordinary sectors, so its chain comes from the main FAT.
        for (quint32 s : chain(miniFatStart_, fat_))
            for (int i = 0; i < sector_ / 4; ++i)
                miniFat.push_back(get32(f_, offset(s) + i * 4));
        QByteArray out;
        out.reserve(size);
        // Mini sector numbers are bounded by the mini stream, not by the file: 1024 bytes hold 16
        // of them.
        for (quint32 s : follow(start, miniFat, quint32(miniSize / 64))) {
            if (out.size() >= size)
                break;
            out.append(mini.mid(qint64(s) * 64, qMin<qint64>(64, size - out.size())));
        }
        if (out.size() < size)
            fail("small stream shorter than its size");
        return out;
    }

    // Only a reference, so the file's bytes must outlive the reader; compoundStream uses it up
    // within one statement.
    const QByteArray& f_;
    int sector_ = 512;
    quint32 sectors_ = 0;
    std::vector<quint32> fat_;
    std::vector<quint32> dir_;
    qint64 cutoff_ = 4096;
    quint32 miniFatStart_ = kEndOfChain;
};

} // namespace

QByteArray compoundStream(const QByteArray& file, const QStringList& names, qint64 limit)
{
    return CompoundReader(file).stream(names, limit);
}

} // namespace kav
