#pragma once

#include <QString>

namespace kav {

// What the operator is told of an account set that cannot be written: the
// folder (where SQLite keeps the set's journal beside it) or the file, with
// its full path. SQLite would only say "unable to open database file" or,
// at the first write, "attempt to write a readonly database".
QString notWritableFolderText(const QString& dir);
QString notWritableFileText(const QString& file);
// A registered account set whose file is missing, and a missing account-set
// registry (data/codeinfo.dll): each names the file with its full path (the
// engine would say "cannot open database qmv_100002.mdb: file not found").
QString missingSetText(const QString& path);
QString missingRegistryText(const QString& path);
// A database file the engine cannot open (not a database, damaged, no
// access): names the file with its full path, the engine's first line after
// it. The engine's own text would name neither the file nor the folder.
QString cannotOpenText(const QString& path, const QString& engineWords);

// Whether this process can make a file in the folder `dir` (tried for real,
// as checkWritable does).
bool isFolderWritable(const QString& dir);
// Whether an error's message is one of the two texts above.
bool isNotWritableText(const QString& message);

// Throws DbError with one of the texts above when the account-set file
// `path` or its folder cannot be written by this process. Tried for real
// rather than judged from the file modes, which say nothing of who runs the
// program: a file made and removed in the folder, the set opened for writing
// (it is not changed).
void checkWritable(const QString& path);

} // namespace kav
