#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kav {

class Prompt;
class Session;

struct AccountSetItem {
    QString name;    // zt_name, shown
    QString dbname;  // zt_dbname, the file under data/
};

struct OperatorItem {
    QString name;  // a_name, shown
    QString sn;    // a_sn
};

// The steps of the login window, without the window.
class LoginLogic {
public:
    LoginLogic(Session& session, Prompt& prompt) : session_(session), prompt_(prompt) {}

    // The account sets not forbidden, by default flag and then code.
    QList<AccountSetItem> loadAccountSets();
    // Connects to the account set and lists the operators who may log in.
    QList<OperatorItem> setAdminValue(const AccountSetItem& zt);
    // "初始密码为空" when the operator has no password, else "".
    QString passwordHint(const QString& operatorName);
    // Checks the password and, when it matches, fills the session and runs
    // the login sequence (log, settings, upgrade, member gifts). On a wrong
    // password tells the operator and answers false.
    // `passwordAccepted` runs once the password matched, before the sequence.
    bool login(const QString& operatorName, const QString& typedPassword, const AccountSetItem& zt,
        const std::function<void()>& passwordAccepted = {});

private:
    void loginSequence(const QString& typedPassword, const QString& storedPassword);

    Session& session_;
    Prompt& prompt_;
};

inline const QString kWrongPassword = QStringLiteral("用户密码不正确，请重新输入！");
inline const QString kEmptyPasswordHint = QStringLiteral("初始密码为空");

}  // namespace kav
