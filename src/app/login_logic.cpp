#include "app/login_logic.h"

#include "core/combo_lists.h"
#include "core/db/checked_writes.h"
#include "core/operation_log.h"
#include "core/password.h"
#include "core/prompt.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "posting/approval/member_gifts.h"

#include <QDate>

namespace kav {

QList<AccountSetItem> LoginLogic::loadAccountSets()
{
    QList<AccountSetItem> out;
    const ComboList sets = setZtComList(session_, QStringLiteral("qmv_xtzt"), QStringLiteral("zt_name"),
        QStringLiteral("zt_dbname"), QStringLiteral("zt_sn"));
    for (const ComboItem& item : sets)
        out.append({ item.text, item.code });
    return out;
}

QList<OperatorItem> LoginLogic::setAdminValue(const AccountSetItem& zt)
{
    session_.dm().connectDb(zt.dbname);
    Db& db = session_.db();
    Rows r;
    try {
        r = db.rows(QStringLiteral("select a_name, a_sn from qmv_admin where a_jyt=0 order by id"));
    } catch (const DbError& e) {
        if (!e.isMissingObject())
            throw;
        // An older account set without the disabled flag offers every operator.
        r = db.rows(QStringLiteral("select a_name, a_sn from qmv_admin order by id"));
    }
    QList<OperatorItem> out;
    for (int i = 0; i < r.size(); ++i)
        out.append({ r.text(i, "a_name"), r.text(i, "a_sn") });
    return out;
}

QString LoginLogic::passwordHint(const QString& operatorName)
{
    const QString stored
        = session_.db().value(QStringLiteral("select a_pwd from qmv_admin where a_name=?"), { operatorName });
    return stored.isEmpty() ? kEmptyPasswordHint : QString();
}

bool LoginLogic::login(const QString& operatorName, const QString& typedPassword, const AccountSetItem& zt,
    const std::function<void()>& passwordAccepted)
{
    // The set could not be opened when it was chosen (another copy held it
    // busy): confirming tries again. Whatever set is open otherwise (the one
    // before, when the chosen one was refused), the login never goes on in
    // it under the chosen set's name.
    // (connectDb keeps a file it has open; a server set is opened anew.)
    const Db& open = session_.db();
    if (!(Db::isServerLocation(zt.dbname) && open.isServer() && open.path() == zt.dbname))
        session_.dm().connectDb(zt.dbname);
    Db& db = session_.db();
    const Rows r
        = db.rows(QStringLiteral("select a_name, a_sn, r_sn, a_pwd from qmv_admin where a_name=?"), { operatorName });
    int match = -1;
    for (int i = 0; i < r.size() && match < 0; ++i)
        if (checkPassword(typedPassword, r.text(i, "a_pwd")))
            match = i;
    if (match < 0) {
        prompt_.info(kWrongPassword);
        return false;
    }
    if (passwordAccepted)
        passwordAccepted();
    LoginSession s;
    s.a_name = r.text(match, "a_name");
    s.a_sn = r.text(match, "a_sn");
    s.r_sn = r.text(match, "r_sn");
    s.zt_dbname = zt.dbname;
    s.zt_name = zt.name;
    // The session changes only when the whole login succeeded: a session
    // naming an operator whose login failed halfway would let the main window
    // go on as if he had logged in.
    const LoginSession previous = session_.login;
    session_.login = s;
    try {
        loginSequence(typedPassword, r.text(match, "a_pwd"));
    } catch (...) {
        session_.login = previous;
        throw;
    }
    return true;
}

void LoginLogic::loginSequence(const QString& typedPassword, const QString& storedPassword)
{
    Db& db = session_.db();
    const LoginSession& s = session_.login;

    // A set whose tables tell of damage is refused before the login writes
    // anything into it, its log row included (the upgrade refuses it too,
    // but only after that row).
    refuseDamagedTables(session_.dm());
    // What the login writes waits until the set is known sound: on a large
    // set the rest of its check runs in the background while the operator
    // already works, and a damaged set must get none of it, not even the
    // log row (written with the time of the login, under its operator).
    // A password still stored in plain text from an older release becomes a hash.
    whenChecked(db, [&db, name = s.a_name, typedPassword, storedPassword] {
        upgradeStoredPassword(db, name, typedPassword, storedPassword);
    });
    saveLogWhenChecked(session_, QStringLiteral("登录系统"));
    try {
        loadSystemSettings(session_);
    } catch (const std::exception&) {
        // The login goes on with whatever settings could be read.
    }
    // An older set whose tables must be upgraded first waits for the check.
    // A step of the upgrade that fails is told; the login goes on with the
    // rest of the upgrade done. Stopping here with the confirm button off
    // would leave a login already logged (and, at a re-login, the set
    // already switched) while the operator could not enter a set that is
    // usable: at the first start only Esc would be left, ending the program,
    // for a step whose stamp is written and which is never tried again.
    const UpgradeResult upgrade = upgradeDatabase(session_.dm());
    if (!upgrade.failures.isEmpty())
        prompt_.warn(upgrade.message());
    Session& session = session_;
    whenChecked(db, [&session, today = QDate::currentDate()] { grantHyZs(session, today); });
}

} // namespace kav
