#pragma once

#include "account_set.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

namespace kavtest {

// A fresh account set for the front desk: the administrator logged in, two
// decimals, selling at zero stock refused (cs_kc off), approve questions off;
// the category "电脑配件" (1001) with the leaves CPU (1001100), 主板 (1001101)
// and 内存 (1001102); goods CPU1, MB1, MEM1 in them (sale prices 2999, 1299,
// 405); stock comes in by approved purchase receipts into the main warehouse.
class FrontDeskTest : public ::testing::Test {
protected:
    static inline const QString W = QStringLiteral("100001");
    static inline const QString Customer = QStringLiteral("100001");
    static inline const QString Adviser = QStringLiteral("100001");

    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    double number(const QString& sql, const kav::Params& params = {}) { return text(sql, params).toDouble(); }
    // The first row's values as the program shows them, joined by "/".
    QString row(const QString& sql, const kav::Params& params = {});

    // An approved purchase receipt of `qty` pieces of `goods` at `price` into W.
    void receive(const QString& goods, double qty, double price);
    double stock(const QString& goods)
    {
        return number("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=?", { goods, W });
    }
    double balance() { return number("select kh_lwje from qmv_khxx where kh_sn=?", { Customer }); }

    // A second operator working on the same account set through its own
    // connection, as a second copy of the program would.
    std::unique_ptr<kav::Session> otherOperator(const QString& name);

    AccountSet prog;
    kav::ScriptedPrompt prompt;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

} // namespace kavtest
