#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "sales/xsth.h"

#include "qt_print.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kavtest {

// A fresh account set with the administrator logged in, approve-on-save off,
// auxiliary units on, and goods A (sale price 20, retail 25, barcode 6900001,
// carton 箱 of 12 with barcode 6900012) and B (sale price 8, barcode 6900002,
// extra barcode 6900099). Stock comes in by approved purchase receipts and
// goes out by approved sales bills written as the sales window writes them.
class SalesReturnTest : public ::testing::Test {
protected:
    static inline const QString W = QStringLiteral("100001");
    static inline const QString Customer = QStringLiteral("100001");

    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    double number(const QString& sql, const kav::Params& params = {}) { return text(sql, params).toDouble(); }
    // The first row's values as the program shows them, joined by "/".
    QString row(const QString& sql, const kav::Params& params = {});

    // An approved purchase receipt of `qty` pieces at `price` into W.
    void receive(const QString& goods, double qty, double price);
    struct SaleLine {
        QString goods;
        double qty = 0, price = 0, cost = 0;
        QString serials = {};
    };
    // An approved sales bill to the customer from W; returns its number.
    QString sell(const std::vector<SaleLine>& lines, double paid);

    // A draft line written by the line editor (mode "new"); returns the number.
    QString addLine(const QString& djh, const QString& goods, double qty, double price, const QString& serials = {});
    // The entry tab's header of the default customer, warehouse and handler.
    kav::DocHeaderInput input(const QString& djh, double paid, const QString& sale = {});
    // Saves answering Yes; returns the number saved under ("" when refused).
    QString save(const kav::DocHeaderInput& in);

    kav::DocumentService& service() { return *service_; }
    double stock(const QString& goods)
    {
        return number("select kc_sl from qmv_kcsp where g_sn=? and ck_sn=?", { goods, W });
    }
    double balance() { return number("select kh_lwje from qmv_khxx where kh_sn=?", { Customer }); }

    AccountSet prog;
    kav::ScriptedPrompt prompt;
    std::unique_ptr<kav::DocumentService> service_;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

} // namespace kavtest
