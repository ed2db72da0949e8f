#pragma once

#include <QString>

namespace kav {

class Db;

// The account-set registry data/codeinfo.dll: table qmv_xtzt with the row of
// the first account set (qmv.mdb). Made by the build and by test fixtures;
// the program itself only reads and maintains it.
void createRegistryTables(Db& zt);

// Writes a new registry file at `path`, replacing one that exists.
void makeRegistryFile(const QString& path);

} // namespace kav
