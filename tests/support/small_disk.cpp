/*
 * Mounts a small tmpfs over a folder and can fill it, so that writes there run out of space. The
 * constructor copies the folder's files aside, mounts, and copies them onto the new disk. The
 * destructor unmounts, after which the folder's original files show again and what was written on
 * the disk is gone.
 */
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace kavtest {

SmallDisk::SmallDisk(const QString& folder, int megabytes)
    : folder_(QFileInfo(folder).absoluteFilePath())
{
    QDir().mkpath(folder_);
    // What the folder holds waits beside it while the disk is mounted on it.
    const QString aside = folder_ + QStringLiteral(".aside");
    QDir().mkpath(aside);
    // Only files directly in the folder are listed: subfolders are not carried over.
    const QStringList files = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        QFile::copy(QDir(folder_).filePath(f), QDir(aside).filePath(f));
    const QByteArray target = QFile::encodeName(folder_);
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        error_ = QStringLiteral("cannot mount a small disk on %1: %2").arg(folder_, QString::fromUtf8(std::strerror(errno)));
        QDir(aside).removeRecursively();
        return;
    }
    // From here on a failed copy sets error_ but leaves mounted() true, so the destructor still
    // unmounts.
    mounted_ = true;
    for (const QString& f : files) {
        const QString to = QDir(folder_).filePath(f);
        if (!QFile::copy(QDir(aside).filePath(f), to))
            error_ = QStringLiteral("cannot carry %1 onto the small disk").arg(f);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    QDir(aside).removeRecursively();
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 leave)
{
    QFile filler(QDir(folder_).filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QByteArray block(64 * 1024, '\0');
    qint64 written = filler.size();
    for (;;) {
        const qint64 n = filler.write(block);
        // The flush hands QFile's buffer to the system, so a full disk shows at this block and not
        // at a later one.
        if (n <= 0 || !filler.flush())
            break;
        written += n;
    }
    filler.close();
    // What did not fit is not on the disk; the last block may be in part.
    written = QFileInfo(filler.fileName()).size();
    // Shortening the filler gives `leave` bytes back; a `leave` beyond its size empties it.
    QFile::resize(filler.fileName(), std::max<qint64>(0, written - leave));
}

} // namespace kavtest
