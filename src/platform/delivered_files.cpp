/*
 * Copies a tree of delivered files into the program folder and decides for each target, by
 * SHA-256, whether to write, replace or keep it. The manifest is read first, changed in memory
 * while the sorted files are handled one by one, and saved at the end or when an error breaks off
 * the run. The files and the manifest itself go through the same atomic write.
 */
#include "platform/delivered_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

#include <stdexcept>

namespace kav {

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Written beside the target and renamed when complete, so an interrupted
// build leaves either the old file or the new one.
void writeAtomically(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("cannot make the folder of %1").arg(path));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// "<sha256>  <relative path>" per line, as sha256sum writes and checks it.
QMap<QString, QByteArray> readManifest(const QString& path)
{
    QMap<QString, QByteArray> m;
    QFile f(path);
    // No manifest yet is no error: the map stays empty.
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int gap = line.indexOf("  ");
        // A SHA-256 in hex has 64 digits, so a line with its separator elsewhere is skipped, as is
        // the empty piece after the last newline.
        if (gap == 64)
            m.insert(QString::fromUtf8(line.mid(gap + 2)), line.left(gap));
    }
    return m;
}

void writeManifest(const QString& path, const QMap<QString, QByteArray>& m)
{
    QByteArray out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out += it.value() + "  " + it.key().toUtf8() + '\n';
    writeAtomically(path, out);
}

} // namespace

Delivery deliverFiles(const QString& source, const QString& programDir)
{
    const QDir from(source);
    const QDir to(programDir);
    if (!from.exists())
        fail(QStringLiteral("no folder %1").arg(source));
    const QString manifestPath = to.filePath(kDeliveredManifest);
    QMap<QString, QByteArray> manifest = readManifest(manifestPath);
    const QMap<QString, QByteArray> before = manifest;
    Delivery d;
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << from.relativeFilePath(it.next());
    files.sort();
    try {
        for (const QString& rel : files) {
            const QByteArray bytes = readAll(from.filePath(rel));
            const QByteArray hash = hashOf(bytes);
            const QString target = to.filePath(rel);
            if (!QFileInfo::exists(target)) {
                writeAtomically(target, bytes);
                d.written << rel;
            } else {
                const QByteArray current = hashOf(readAll(target));
                if (current != hash) {
                    // A path without an entry gives an empty value, which never equals a hash.
                    // Example: the entry says A, the shop's file hashes to B and the new one to C;
                    // B is neither, so the file is kept and the entry stays A.
                    if (manifest.value(rel) != current) {
                        d.kept << rel;
                        continue;
                    }
                    writeAtomically(target, bytes);
                    d.replaced << rel;
                }
            }
            // Also reached when the target already equals the delivered file: it gains an entry,
            // so a later delivery can replace it.
            manifest.insert(rel, hash);
        }
    } catch (...) {
        // Files already written need their new hashes on disk; with the old entries a later
        // delivery would take them for changed by the shop.
        if (manifest != before)
            writeManifest(manifestPath, manifest);
        throw;
    }
    if (manifest != before || !QFileInfo::exists(manifestPath))
        writeManifest(manifestPath, manifest);
    return d;
}

} // namespace kav
