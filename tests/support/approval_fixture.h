#pragma once

#include "account_set.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "db_faults.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QVariant>

#include <utility>
#include <vector>

namespace kavtest {

using Fields = std::vector<std::pair<QString, QVariant>>;

// One line of a trading document: `qty` in the line's unit of `factor` base
// units; `moved` the received / delivered quantity (-1: all of it); `cost` the
// sales cost price per line unit.
struct TradeLine {
    QString goods = {};
    double price = 0;
    double qty = 0;
    double factor = 1;
    double moved = -1;
    double cost = 0;
    QString serials = {};
};

// A fresh account set with goods A, B, P (pieces) and S (serial numbers),
// warehouses W1 "100001" (default) and W2 "100002", zero stock rows for each,
// the default supplier, customer, handler and department, and the
// administrator logged in. Settings: 2 decimals, negative stock allowed,
// invoice register on, orders off.
class ApprovalTest : public ::testing::Test {
public: // the document builders are shared by tables of cases
    static inline const QString W1 = QStringLiteral("100001");
    static inline const QString W2 = QStringLiteral("100002");

    void SetUp() override;
    // The settings and the login these tests run with (kept in memory only),
    // for another session on the same account set.
    static void useTestSettings(kav::Session& session);

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    // The columns of the first row, as the program reads them, joined by '|'.
    QString fields(const QString& sql, const kav::Params& params = {});
    double num(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params).toDouble(); }

    void insert(const QString& table, const Fields& fields);
    void addGoods(const QString& goods, const QString& unit = QStringLiteral("个"));

    // Pending documents; each returns its number. Header amounts of returns
    // are stored negative as the forms store them.
    QString tradeDoc(const QString& kind, const QString& date, const std::vector<TradeLine>& lines, double paid,
        const QString& jsfs = QStringLiteral("1"), const Fields& header = {});
    QString purchase(const QString& kind, const QString& date, const std::vector<TradeLine>& lines, double paid,
        const QString& jsfs = QStringLiteral("1"), const Fields& header = {})
    {
        return tradeDoc(kind, date, lines, paid, jsfs, header);
    }
    QString sale(const QString& kind, const QString& date, const std::vector<TradeLine>& lines, double paid,
        const QString& jsfs = QStringLiteral("1"), const Fields& header = {})
    {
        return tradeDoc(kind, date, lines, paid, jsfs, header);
    }
    // A stock document of `kind` (DB BS BY PD LY LT SC ST) with its header
    // fields and lines as given; the common fields are filled in.
    QString stockDoc(const QString& kind, const QString& date, const Fields& header, const std::vector<Fields>& lines);
    // A receipt (SK) or payment (FK) of `amount` with rounding-off `rounding`.
    QString payment(
        const QString& kind, const QString& date, double amount, double rounding = 0, const QString& settled = {});

    // Stock brought in by an approved purchase receipt in W (so that the
    // stock cards are consistent): qty pieces of `goods` at `price`.
    QString stockIn(const QString& goods, double qty, double price,
        const QString& date = QStringLiteral("2025-01-02 08:00"), const QString& warehouse = W1,
        const QString& serials = {});

    // Every table but the operation log; `without` names columns left out
    // ("table.column") and whole tables ("table"); without its id a table's
    // rows are compared in content order.
    Snapshot snapshot(const QStringList& without = {});
    // The first differences of two snapshots, empty when equal.
    static QString difference(const Snapshot& before, const Snapshot& after);

    double stock(const QString& goods, const QString& warehouse = W1, const QString& column = QStringLiteral("kc_sl"))
    {
        return num(
            QStringLiteral("select %1 from qmv_kcsp where g_sn=? and ck_sn=?").arg(column), { goods, warehouse });
    }
    double goods(const QString& goods, const QString& column)
    {
        return num(QStringLiteral("select %1 from qmv_goods where g_sn=?").arg(column), { goods });
    }
    QString lastLog() { return text(QStringLiteral("select log_note from qmv_log order by id desc limit 1")); }

    AccountSet prog;
    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
