/*
 * Puts repeatable damage into a database file, so that tests can see how it is met. Each damage
 * works out an offset from the file's size or bytes and leaves the writing to overwrite, which
 * opens the file in place and so keeps the bytes around the damage.
 */
#include "set_damage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace kavtest {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

qint64 leafPageInTheMiddle(const QString& path, int pageSize)
{
    const QByteArray b = bytesOf(path);
    const qint64 pages = b.size() / pageSize;
    for (qint64 p = pages / 2; p < pages; ++p)
        if (b[p * pageSize] == '\x0d' && quint8(b[p * pageSize + 4]) > 0)
            return p;
    return -1;
}

void eightKbOfGarbage(const QString& path)
{
    // Rounded down to a 4096-byte boundary, so the 8192 bytes cover two whole pages: a file of
    // 100000 bytes gives 50000, then 12 * 4096 = 49152.
    const qint64 middle = QFileInfo(path).size() / 2 / 4096 * 4096;
    QByteArray garbage(8192, '\0');
    // A fixed seed makes the garbage the same on every run.
    quint32 x = 12345;
    for (char& c : garbage) {
        x = x * 1103515245 + 12345;
        c = char(x >> 24);
    }
    overwrite(path, middle, garbage);
}

void oneBitFlipped(const QString& path)
{
    const qint64 page = leafPageInTheMiddle(path, 4096);
    // Stops on -1 (no such page), which would give a negative offset below.
    ASSERT_GT(page, 0);
    QByteArray b = bytesOf(path).mid(page * 4096 + 3, 1);
    b[0] = char(b[0] ^ 0x80);
    overwrite(path, page * 4096 + 3, b);
}

void oneBitFlippedInATablesSchemaText(
    const QString& path, const QByteArray& table, const QByteArray& word, int at, char bit)
{
    const QByteArray b = bytesOf(path);
    const qint64 create = b.indexOf("CREATE TABLE [" + table + "] (");
    ASSERT_GE(create, 0) << table.constData();
    const qint64 found = b.indexOf(word, create);
    ASSERT_GT(found, create) << word.constData();
    overwrite(path, found + at, QByteArray(1, char(b[found + at] ^ bit)));
}

} // namespace kavtest
