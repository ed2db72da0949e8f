#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"

#include <gtest/gtest.h>

#include <QString>

namespace kavtest {

// A fresh account set with the administrator logged in, the settings loaded
// and a scripted prompt; the six default cash accounts and the default
// department are there.
class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& login = set.session().login;
        login.a_sn = "100001";
        login.a_name = "admin";
        login.r_sn = "100001";
        kav::loadSystemSettings(set.session());
    }

    kav::Session& session() { return set.session(); }
    kav::Db& db() { return set.db(); }
    QString value(const QString& sql, const kav::Params& p = {}) { return db().value(sql, p); }
    double number(const QString& sql, const kav::Params& p = {}) { return value(sql, p).toDouble(); }

    // A staff member who can act as handler.
    void addStaff(const QString& sn, const QString& name)
    {
        db().exec("insert into qmv_user (u_sn,u_name,u_jy,ck_sn) values (?,?,0,'-1')", { sn, name });
    }

    AccountSet set;
    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
