#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kav {

// Wraps one stream in a compound file (the OLE2 container of .xls files),
// version 3 with 512-byte sectors. Streams under 4096 bytes are padded so
// they live in ordinary sectors and no mini stream is needed.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

// The first of `names` (compared without Latin case) found among the streams
// of a compound file's root storage, versions 3 and 4, small streams from the
// mini stream. Throws ExcelError when the file is no compound file, is
// damaged, or holds none of the streams; ExcelTooLarge when the stream is
// longer than `limit` bytes.
QByteArray compoundStream(const QByteArray& file, const QStringList& names, qint64 limit);

} // namespace kav
