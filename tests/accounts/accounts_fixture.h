#pragma once

#include "forms_test.h"

#include <QString>

namespace kavtest {

// A fresh account set with the administrator logged in, the settings loaded
// and a scripted prompt; the six default cash accounts and the default
// department are there.
class AccountsTest : public FormsTest {
protected:
    kav::Session& session() { return set.session(); }
    kav::Db& db() { return set.db(); }
    QString value(const QString& sql, const kav::Params& p = {}) { return db().value(sql, p); }

    // A staff member who can act as handler.
    void addStaff(const QString& sn, const QString& name)
    {
        db().exec("insert into qmv_user (u_sn,u_name,u_jy,ck_sn) values (?,?,0,'-1')", { sn, name });
    }
};

} // namespace kavtest
