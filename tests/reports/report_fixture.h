#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <utility>
#include <vector>

namespace kavtest {

using Values = std::vector<std::pair<QString, QVariant>>;

// A fresh account set with the administrator logged in and the settings
// loaded; rows are written straight into the tables, with the running
// balances of the stock ledger worked out by hand in the test.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& login = set.session().login;
        login.a_sn = "100001";
        login.a_name = "admin";
        login.r_sn = "100001";
        kav::loadSystemSettings(set.session());
    }

    kav::Session& s() { return set.session(); }
    kav::Db& db() { return set.db(); }

    void insert(const QString& table, const Values& values)
    {
        QStringList names, marks;
        kav::Params params;
        for (const auto& [n, v] : values) {
            names << n;
            marks << "?";
            params.push_back(v);
        }
        db().exec(QString("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), params);
    }

    // One stock-ledger row: kind, number, date, goods, warehouse, quantity,
    // amount (gl_je = gl_zje), cost of the line and the running stock and
    // value after it.
    void ledger(const QString& flag, const QString& djh, const QString& date, const QString& goods, const QString& ck,
        double sl, double je, double zcb, double kc, double kczje, const Values& more = {})
    {
        Values v = { { "gl_flag", flag }, { "gl_djh", djh }, { "gl_kdrq", date }, { "g_sn", goods }, { "ck_sn", ck },
            { "ck_name", ck }, { "gl_sl", sl }, { "gl_dj", sl != 0 ? je / sl : 0 }, { "gl_je", je }, { "gl_zje", je },
            { "gl_zcb", zcb }, { "gl_cbj", sl != 0 ? zcb / sl : 0 }, { "gl_lr", je - zcb }, { "gl_kc", kc },
            { "gl_kczje", kczje }, { "g_name", goods }, { "a_name", "admin" } };
        v.insert(v.end(), more.begin(), more.end());
        insert("qmv_goodslist", v);
    }

    void goods(const QString& code, const QString& name, const Values& more = {})
    {
        Values v = { { "g_sn", code }, { "g_name", name }, { "g_jm", code }, { "gc_sn", "1000" }, { "dw_name", "个" } };
        v.insert(v.end(), more.begin(), more.end());
        insert("qmv_goods", v);
    }

    AccountSet set;
    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
