#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"

#include "qt_print.h"

#include <QDate>
#include <QMap>

#include <gtest/gtest.h>

namespace kavtest {

// A fresh account set for the stock documents: the administrator logged in,
// approve-on-save off, auxiliary units on, negative stock allowed; warehouses
// W1 "100001" (default) and W2 "100002"; goods A (purchase price 7, sale
// price 20, barcode 6900001, carton 箱 of 12 with barcode 6900012, purchase
// price 80, sale price 230) and B (barcode 6900002), with zero stock rows in
// both warehouses. Stock comes in by approved purchase receipts.
class StockDocTest : public ::testing::Test {
protected:
    static inline const QString W1 = QStringLiteral("100001");
    static inline const QString W2 = QStringLiteral("100002");
    static inline const QString Handler = QStringLiteral("100001");

    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    double number(const QString& sql, const kav::Params& params = {}) { return text(sql, params).toDouble(); }

    // An approved purchase receipt of `qty` pieces at `price` into `warehouse`.
    void receive(const QString& goods, double qty, double price, const QString& warehouse = W1);
    // Saves the purchase receipt draft `n` paid with `paid` into `warehouse`
    // and approves it.
    void approveReceipt(const QString& n, double paid, const QString& warehouse = W1);
    double stock(const QString& goods, const QString& warehouse)
    {
        return number("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=?", { goods, warehouse });
    }
    // The stock value of a goods item over every warehouse (quantity times cost).
    double value(const QString& goods)
    {
        return number("select sum(kc_sl*kc_cbj) from qmv_kcsp where g_sn=?", { goods });
    }

    // A draft line of `qty` pieces at `price` under a new number of `kind`.
    QString draft(
        kav::DocumentService& service, const QString& goods, double qty, double price = 0, const QString& djh = {});
    // The entry tab's header.
    kav::DocHeaderInput input(const QString& djh, const QString& warehouse, const QString& warehouse2 = {});
    // Saves as pending answering Yes to every question; the number saved under.
    QString save(kav::DocumentService& service, const kav::DocHeaderInput& in);

    // The first row's values as the program shows them, joined by "|".
    QString row(const QString& sql, const kav::Params& params = {});
    // Every row of the tables a posting touches (and the headers), as text, for before/after comparisons.
    // `more` names further tables to take.
    QMap<QString, QStringList> postingTables(const QStringList& more = {});

    AccountSet prog;
    kav::ScriptedPrompt prompt;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

} // namespace kavtest
