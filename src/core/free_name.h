#pragma once

#include <QString>
#include <QStringList>

namespace kav {

// Gives the finished file `from` the name `wanted` while no file holds that
// name, else the next free one: "<base>(2).<suffix>", "(3)", ... (the suffix
// being what follows the name's last dot). The name is taken in one step of
// the file system that fails when the name exists, so two programs finishing
// at the same moment never take one name, and no file there is ever
// replaced. A name also counts as taken while a file of that name with one
// of `companions` appended exists (a database's journals: a journal left
// beside a name would be read as the new file's own).
//
// Answers the path taken, or "" when `from` could take no name; `why` then
// says why. `end`, when the name ends with it, is the suffix the number goes
// before ("…(2).损坏.DAT" for the end ".损坏.DAT").
QString claimFreeName(const QString& from, const QString& wanted, const QStringList& companions = {},
    QString* why = nullptr, const QString& end = {});

// The n-th name claimFreeName tries for `wanted` (n = 1 is `wanted` itself).
QString nthFreeName(const QString& wanted, int n, const QString& end = {});

} // namespace kav
