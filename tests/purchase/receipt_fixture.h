#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgjh.h"

#include "qt_print.h"

#include <QDate>

#include <gtest/gtest.h>

namespace kavtest {

// A fresh account set, the administrator logged in, goods A (12.00) and B
// (5.00) with barcodes, and helpers that walk a receipt through the frame.
class ReceiptTest : public ::testing::Test {
protected:
    void SetUp() override;

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    void setting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }
    QString text(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }
    // The first row's values as the program shows them, joined by "/".
    QString row(const QString& sql, const kav::Params& params = {});
    double number(const QString& sql, const kav::Params& params = {}) { return text(sql, params).toDouble(); }

    void addGoods(const QString& code, double price, const QString& barcode = {});
    // Logs in as another operator (same role).
    void loginAs(const QString& name);
    // A draft line of `goods` with quantity and price, as the picker would write
    // it, into the receipt's draft or the one of `other` service's kind.
    QString addLine(const QString& djh, const QString& goods, double qty, double price,
        kav::DocumentService* other = nullptr);
    // The header input of the entry tab with the defaults of a new draft.
    kav::DocHeaderInput input(const QString& djh, double paid, int jsfs = 0);
    // Saves through the frame answering Yes; returns the number saved under.
    QString save(const kav::DocHeaderInput& in);

    kav::DocumentService& service() { return *service_; }

    AccountSet prog;
    kav::ScriptedPrompt prompt;
    std::unique_ptr<kav::DocumentService> service_;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
};

} // namespace kavtest
