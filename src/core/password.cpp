#include "core/password.h"

#include "core/db/db.h"
#include "core/text_clean.h"

#include <sodium.h>

namespace kav {

namespace {

bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString normalizePassword(const QString& typed)
{
    return toSafeName(typed.trimmed()).toLower();
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// Passwords are stored as salted hashes, not as the typed text: a password
// kept in the clear is a secret open to anyone who can read the account set
// or a backup of it, and the hash is the standard safe form of keeping it.
QString hashPassword(const QString& typed)
{
    const QByteArray plain = normalizePassword(typed).toUtf8();
    if (plain.isEmpty())
        return QString();
    if (!sodiumReady())
        throw DbError(QStringLiteral("密码模块初始化失败"));
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw DbError(QStringLiteral("密码加密失败：内存不足"));
    return QString::fromUtf8(out);
}

bool checkPassword(const QString& typed, const QString& stored)
{
    const QString plain = normalizePassword(typed);
    if (stored.isEmpty())
        return plain.isEmpty();
    if (!isPasswordHash(stored))
        return plain == normalizePassword(stored); // plain text of an older release
    if (!sodiumReady())
        return false;
    const QByteArray p = plain.toUtf8();
    const QByteArray s = stored.toLatin1();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

void upgradeStoredPassword(Db& db, const QString& operatorName, const QString& typed, const QString& stored)
{
    if (stored.isEmpty() || isPasswordHash(stored))
        return;
    db.exec(QStringLiteral("update qmv_admin set a_pwd=? where a_name=? and a_pwd=?"),
        { hashPassword(typed), operatorName, stored });
}

} // namespace kav
