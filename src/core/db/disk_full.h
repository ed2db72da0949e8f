#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class DbError;

// A full disk in the operator's words, with the place that could not be
// written. SQLite would only say "database or disk is full", and a file copy
// nothing at all.

// Did the error come from a disk with no room left?
bool isDiskFull(const DbError& e);

// Did the opening of the set at `path` fail with SQLite's result `rc`
// because its disk is full? SQLite says only "disk I/O error" or "unable to
// open database file" of the files it cannot make beside the set.
bool openingFoundTheDiskFull(int rc, const QString& path);
// An account set whose disk is full: the set's file, with its full path.
QString diskFullText(const QString& file);
// Is the message the text above? The application's handler shows it as it is.
bool isDiskFullText(const QString& message);

// Of the folders (or files) written by one action, the one on the disk with
// the least room left: the one a full disk stopped.
QString fullestPlace(const QStringList& places);

// A backup that the full disk of its folder stopped.
QString backupDiskFullText(const QString& folder);
// A restore that a full disk stopped before anything was replaced, at `place`.
QString restoreDiskFullText(const QString& place);
// Is there less room at `folder` than `bytes` (or no room at all)?
bool lacksRoom(const QString& folder, qint64 bytes);

} // namespace kav
