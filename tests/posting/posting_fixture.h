#pragma once

#include "account_set.h"
#include "core/db/db.h"
#include "core/session.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace kavtest {

// One stock-ledger row as a posting writes it, before the replay.
struct Move {
    const char* flag;
    const char* date;
    double sl; // base-unit quantity, signed as stored
    double dj = 0; // price per base unit
    double je = 0; // amount before tax
    double zcb = 0; // cost of an issued line
    const char* djh = "";
};

// The running columns of a ledger row as stored, read back as text.
struct CardRow {
    QString sqsl, sqje, pjjj, kc, kczje;
};

// A fresh account set, settings with 2 decimals
// everywhere, goods G in warehouse W with a stock row, operator "admin".
class PostingTest : public ::testing::Test {
protected:
    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }

    void addGoods(const QString& goods, double pjjj = 0, bool fixedCost = false, double jj = 0);
    void addStockRow(const QString& goods, const QString& warehouse, double sl = 0, double cbj = 0);
    // Inserts a ledger row of goods G in warehouse W (or the given ones) with placeholders.
    qint64 addMove(
        const Move& m, const QString& goods = QStringLiteral("G"), const QString& warehouse = QStringLiteral("W"));
    // Inserts the row and replays the card from it, as a posting does.
    qint64 post(
        const Move& m, const QString& goods = QStringLiteral("G"), const QString& warehouse = QStringLiteral("W"));
    CardRow card(qint64 id);
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    // Rows inserted, updated or deleted through this connection so far (on a
    // server: within the open transaction), to tell that an action wrote nothing.
    qint64 rowsWritten()
    {
        return (db().isServer() ? text("select coalesce(sum(n_tup_ins+n_tup_upd+n_tup_del),0) from "
                                       "pg_stat_xact_user_tables")
                                : text("select total_changes()"))
            .toLongLong();
    }

    AccountSet prog;
};

} // namespace kavtest
