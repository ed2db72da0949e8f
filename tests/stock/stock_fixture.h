#pragma once

#include "account_set.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/session.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace kavtest {

// A fresh account set with 2 decimals everywhere, the administrator logged
// in, the delivered warehouse 100001 "主仓库" and a second one 100002 "副仓库".
class StockTest : public ::testing::Test {
protected:
    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    int count(const QString& sql, const kav::Params& params = {}) { return text(sql, params).toInt(); }
    // The columns of the first row as the program shows them, joined by "/";
    // the rows one after the other, joined by ",".
    QString joined(const QString& sql, const kav::Params& params = {});
    // The rows of a query as the windows open it.
    kav::Rows open(const kav::SqlQuery& q) { return db().rows(q.sql, q.params); }

    void addGoods(const QString& goods, const QString& name = {}, double pjjj = 0, double minStock = 0,
        const QString& classCode = QStringLiteral("1000"));
    void addStockRow(const QString& goods, const QString& warehouse, double sl, double cbj = 0, double zcb = 0);
    // A ledger row with its running figures as given.
    qint64 addLedger(const QString& flag, const QString& date, const QString& goods, const QString& warehouse,
        double sl, double kc, double pjjj = 0, double kczje = 0);
    // A non-administrator operator "op2" (code 200001) listed in warehouse 100002 only.
    void loginBoundOperator();

    AccountSet prog;
    kav::ScriptedPrompt prompt;
};

// A progress that asks to stop after `stopAfter` advances.
class CancellingProgress : public kav::Progress {
public:
    explicit CancellingProgress(int stopAfter)
        : stopAfter_(stopAfter)
    { }
    void begin(const QString&, int) override { }
    void advance(int) override { ++advances_; }
    void end() override { ended = true; }
    bool cancelled() override { return advances_ >= stopAfter_; }
    bool ended = false;

private:
    int stopAfter_;
    int advances_ = 0;
};

} // namespace kavtest
