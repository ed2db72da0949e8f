#include "platform/excel/compound_file.h"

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
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // Sectors: stream, one directory sector, FAT sectors, DIFAT sectors.
    int fat = 1;
    int difat = 0;
    for (;;) {
        const int total = streamSectors + 1 + fat + difat;
        const int needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        const int needDifat
            = needFat > kHeaderDifat ? (needFat - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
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
