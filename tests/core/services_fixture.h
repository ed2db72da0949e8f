#pragma once

#include "account_set.h"
#include "core/session.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

#include "qt_print.h"
#include "test_data.h"

namespace kavtest {

// A fresh account set with its default rows, the administrator logged in.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { loginAs("100001", "admin", "100001"); }

    void loginAs(const QString& aSn, const QString& aName, const QString& rSn)
    {
        s().login.a_sn = aSn;
        s().login.a_name = aName;
        s().login.r_sn = rSn;
    }
    // The rows of a query as the program shows them: columns joined by "/",
    // rows by ",".
    QString rowsText(const QString& sql, const kav::Params& params = {})
    {
        return kavtest::rowsText(db(), sql, params);
    }
    void setSetting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    AccountSet prog;
};

} // namespace kavtest
