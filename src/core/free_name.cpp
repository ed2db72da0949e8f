#include "core/free_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kav {

namespace {

constexpr int kMostNames = 100000;

// Moves `from` to `to` unless `to` exists; 0 or the error number.
int moveUnlessTaken(const QByteArray& from, const QByteArray& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // A file system without that rename: a hard link fails as well when the
    // name exists.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Nor links (a FAT disk): the name is first held by an empty file made
    // only where none exists, and the rename replaces that file alone.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (::rename(from.constData(), to.constData()) == 0)
        return 0;
    const int e = errno;
    ::unlink(to.constData());
    return e;
}

bool companionExists(const QString& name, const QStringList& companions)
{
    for (const QString& c : companions)
        if (QFileInfo::exists(name + c))
            return true;
    return false;
}

} // namespace

QString nthFreeName(const QString& wanted, int n, const QString& end)
{
    if (n <= 1)
        return wanted;
    const QFileInfo fi(wanted);
    const QString name = fi.fileName();
    const qsizetype dot
        = !end.isEmpty() && name.endsWith(end) ? name.size() - end.size() : name.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral("(%1)").arg(n);
    const QString numbered = dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
    return fi.dir().filePath(numbered);
}

QString claimFreeName(
    const QString& from, const QString& wanted, const QStringList& companions, QString* why, const QString& end)
{
    const QByteArray source = QFile::encodeName(from);
    for (int n = 1; n <= kMostNames; ++n) {
        const QString name = nthFreeName(wanted, n, end);
        if (companionExists(name, companions))
            continue;
        const int e = moveUnlessTaken(source, QFile::encodeName(name));
        if (e == 0)
            return name;
        if (e != EEXIST) {
            if (why)
                *why = QString::fromLocal8Bit(std::strerror(e));
            return {};
        }
    }
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(EEXIST));
    return {};
}

} // namespace kav
