#include "forms_test.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "app/register_forms.h"
#include "docui/trade_doc_form.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_dw.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "stock/forms/kccx_jj.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The amount boxes of the account, cash, goods and stock dialogs show their
// value in the set's amount format (currency symbol, thousands separators,
// amount decimals) while the operator is not typing in them, and the plain
// number while they are.
class AmountBoxesFormatTest : public kavtest::FormsTest {
protected:
    struct Box {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<QDoubleSpinBox*(QDialog*)> box;
    };

    // Types "12345.6", takes the 6 back and types 67 in its place, and
    // leaves the box: it holds 12345.67 and shows it as an amount.
    void typeAndLeave(QDialog* d, QDoubleSpinBox* box)
    {
        d->show();
        QApplication::setActiveWindow(d);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("12345.6"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("67"));
        EXPECT_EQ(box->text(), QStringLiteral("12345.67"));
        EXPECT_DOUBLE_EQ(box->value(), 12345.67);
        d->findChild<QPushButton*>()->setFocus();
        ASSERT_FALSE(box->hasFocus());
        EXPECT_EQ(box->text(), QString::fromUtf8("￥12,345.67"));
        box->setValue(-1234.5);
        EXPECT_EQ(box->text(), QString::fromUtf8("-￥1,234.50"));
        box->setFocus();
        EXPECT_EQ(box->text(), QStringLiteral("-1234.50"));
    }
};

TEST_F(AmountBoxesFormatTest, AmountBoxesShowTheAmountFormat)
{
    auto& db = set.db();
    const qint64 account = db.value("select id from qmv_yhzh where yh_name='工行帐号'").toLongLong();
    kav::AccountDocs receivables(set.session(), prompt, kav::receivableKind());
    kav::AccountDocs receipts(set.session(), prompt, kav::receiptKind());
    auto accountDoc = [&](kav::AccountDocs& logic) {
        return [&] {
            set.session().dlg.openMode = QStringLiteral("add");
            return std::unique_ptr<QDialog>(
                new kav::AccountDocEditor(set.session(), logic, "100001", nullptr, &prompt));
        };
    };
    const Box boxes[] = {
        { "期初余额", [&] { return std::unique_ptr<QDialog>(new kav::TF_Yhzh_Add(set.session(), nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Yhzh_Add*>(d)->tzje; } },
        { "期初金额",
            [&] { return std::unique_ptr<QDialog>(new kav::TF_Yhzh_Qcjz(set.session(), account, nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Yhzh_Qcjz*>(d)->tfyje; } },
        { "出款金额",
            [&] { return std::unique_ptr<QDialog>(new kav::TF_Xjyh_Ck(set.session(), -1, nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Xjyh_Ck*>(d)->tfyje; } },
        { "转账金额", [&] { return std::unique_ptr<QDialog>(new kav::TF_Xjyh_Zz(set.session(), nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Xjyh_Zz*>(d)->tfyje; } },
        { "应收金额", accountDoc(receivables),
            [](QDialog* d) { return static_cast<kav::AccountDocEditor*>(d)->tgsj; } },
        { "收款金额", accountDoc(receipts), [](QDialog* d) { return static_cast<kav::AccountDocEditor*>(d)->tgsj; } },
        { "抹零金额", accountDoc(receipts), [](QDialog* d) { return static_cast<kav::AccountDocEditor*>(d)->tmlje; } },
        { "新均价",
            [&] {
                return std::unique_ptr<QDialog>(
                    new kav::TF_Kccx_Jj(set.session(), nullptr, &prompt, "00000001", "商品", "100001", "默认仓库", 12));
            },
            [](QDialog* d) { return static_cast<kav::TF_Kccx_Jj*>(d)->tjj; } },
        { "预设进价", [&] { return std::unique_ptr<QDialog>(new kav::TF_Spxxgl_Add(set.session(), nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Spxxgl_Add*>(d)->tjj; } },
        { "预设售价", [&] { return std::unique_ptr<QDialog>(new kav::TF_Spxxgl_Add(set.session(), nullptr, &prompt)); },
            [](QDialog* d) { return static_cast<kav::TF_Spxxgl_Add*>(d)->tsj; } },
        { "辅助单位预设售价",
            [&] {
                set.session().dlg.openMode = QStringLiteral("spxxgl_add");
                return std::unique_ptr<QDialog>(new kav::TF_Spxxgl_Dw(
                    set.session(), nullptr, &prompt, kav::ExtraRowContext {}, kav::UnitPrices {}));
            },
            [](QDialog* d) { return static_cast<kav::TF_Spxxgl_Dw*>(d)->tsj; } },
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        std::unique_ptr<QDialog> d = b.open();
        typeAndLeave(d.get(), b.box(d.get()));
        d->hide();
        set.session().dlg.openMode.clear();
    }
}

// The opening stock of a new goods item and the quantity of the batch
// set-up show in the quantity format ("#0.00;-#.00" with two decimals).
TEST_F(AmountBoxesFormatTest, OpeningQuantitiesShowTheQuantityFormat)
{
    kav::TF_Spxxgl_Add add(set.session(), nullptr, &prompt);
    kav::TF_Qcjz_Pl batch(set.session(), nullptr, &prompt, "100001");
    for (QDoubleSpinBox* box : { add.tqckc, batch.tsl }) {
        box->window()->show();
        box->setValue(-0.5);
        EXPECT_EQ(box->text(), QStringLiteral("-.50"));
        box->setValue(1234.5);
        EXPECT_EQ(box->text(), QStringLiteral("1234.50"));
    }
}

// The amounts due and paid of the document windows, and the invoice amount
// of a purchase receipt and return, show in the set's amount format while
// the operator is not typing in them; what was typed stays behind it.
TEST_F(AmountBoxesFormatTest, DocumentWindowsShowTheirAmountsInTheAmountFormat)
{
    kav::registerForms();
    const char* const windows[]
        = { "TF_Cgjh", "TF_Cgth", "TF_Xsth", "TF_Spdd", "TF_Spxs", "TF_Bmly", "TF_Bmth", "TF_Scrk", "TF_Sctk" };
    const QString zero = QString::fromUtf8("￥0.00");
    for (const char* name : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> d(
            kav::FormRegistry::instance().create(QLatin1String(name), set.session(), nullptr, &prompt));
        auto* f = dynamic_cast<kav::TradeDocForm*>(d.get());
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->tyfje->text(), zero);
        QLineEdit* invoice = nullptr;
        if (auto* r = dynamic_cast<kav::TF_Cgjh*>(f))
            invoice = r->tfpje;
        else if (auto* t = dynamic_cast<kav::TF_Cgth*>(f))
            invoice = t->tfpje;
        if (invoice)
            EXPECT_EQ(invoice->text(), zero);
        if (f->tsfje->isVisible()) {
            f->tsfje->setFocus();
            ASSERT_TRUE(f->tsfje->hasFocus());
            f->tsfje->selectAll();
            QTest::keyClicks(f->tsfje, QStringLiteral("2345.6"));
            EXPECT_EQ(f->tsfje->text(), QStringLiteral("2345.6"));
            f->tnote->setFocus();
            EXPECT_EQ(f->tsfje->text(), QString::fromUtf8("￥2,345.60"));
            EXPECT_EQ(kav::numberBoxText(f->tsfje), QStringLiteral("2345.6"));
        }
        f->hide();
    }
}

// An amount or quantity box takes as many typed characters as its format's
// length, the decimals and 13 (15 at two decimals), whatever value they make;
// a range of values would have refused the thirteenth digit.
TEST_F(AmountBoxesFormatTest, NumberBoxesTakeTheirFormatsLengthOfTypedCharacters)
{
    kav::TF_Yhzh_Add account(set.session(), nullptr, &prompt);
    kav::TF_Qcjz_Pl batch(set.session(), nullptr, &prompt, "100001");
    for (QDoubleSpinBox* box :
        { static_cast<QDoubleSpinBox*>(account.tzje), static_cast<QDoubleSpinBox*>(batch.tsl) }) {
        box->window()->show();
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("12345678901234567"));
        EXPECT_EQ(box->text(), QStringLiteral("123456789012345"));
        EXPECT_DOUBLE_EQ(box->value(), 123456789012345.0);
        box->window()->hide();
    }
}

} // namespace
