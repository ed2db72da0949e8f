#pragma once

#include <QByteArray>
#include <QString>

namespace kav {

// Wraps one stream in a compound file (the OLE2 container of .xls files),
// version 3 with 512-byte sectors. Streams under 4096 bytes are padded so
// they live in ordinary sectors and no mini stream is needed.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

} // namespace kav
