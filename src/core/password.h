#pragma once

#include <QString>

namespace kav {

class Db;

// Operator passwords. The typed text is trimmed and cleaned the one way the
// operator dialogs, the password change and the login all use; the stored
// form is a salted hash, except that an empty password stays empty. Latin
// letters compare without case, as passwords always have in this program.
QString normalizePassword(const QString& typed);
QString hashPassword(const QString& typed);
bool checkPassword(const QString& typed, const QString& stored);
bool isPasswordHash(const QString& stored);

// Replaces a password stored in plain text by older releases with its hash.
void upgradeStoredPassword(Db& db, const QString& operatorName, const QString& typed, const QString& stored);

}  // namespace kav
