#pragma once

#include <QByteArray>
#include <QString>

namespace kavtest {

// Damages of an account-set file shaped as a failing disk or a copy cut
// short leaves them, and what a test reads of a file byte for byte.

// The file's bytes ("missing" when it cannot be read).
QByteArray bytesOf(const QString& path);
// Writes `bytes` over the file at offset `at`.
void overwrite(const QString& path, qint64 at, const QByteArray& bytes);
// The page number of a leaf page of a table from the middle of the file; -1
// when there is none.
qint64 leafPageInTheMiddle(const QString& path, int pageSize);
// 8 KB of garbage in the middle of the file.
void eightKbOfGarbage(const QString& path);
// The high bit of the cell count of a table page in the middle of the file.
void oneBitFlipped(const QString& path);
// One bit of the schema text the file keeps of a table: the first byte of
// `word` found after the table's create statement begins, xor `bit`.
void oneBitFlippedInATablesSchemaText(
    const QString& path, const QByteArray& table, const QByteArray& word, int at, char bit);

} // namespace kavtest
