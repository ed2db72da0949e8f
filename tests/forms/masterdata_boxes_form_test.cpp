#include "forms_test.h"
#include "masterdata/goods/forms/bulk_forms.h"
#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_dw.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/kits/forms/bom_import_form.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/excel_staging_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using MasterdataBoxesTest = kavtest::FormsTest;

// Types `text` into a number box as an operator does, after selecting what
// it shows.
void typeInto(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A box of `chars` characters takes that many digits and refuses the next;
// after a Backspace one digit more is taken again, and then no other.
void checkTypedLength(QDoubleSpinBox* box, int chars)
{
    const QString digits = QStringLiteral("12345678901234567890");
    typeInto(box, digits.left(chars + 1));
    EXPECT_DOUBLE_EQ(box->value(), digits.left(chars).toDouble());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(box->value(), digits.left(chars - 1).toDouble());
    QTest::keyClicks(box, QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(box->value(), (digits.left(chars - 1) + QLatin1Char('9')).toDouble());
}

TEST_F(MasterdataBoxesTest, NumberBoxesTakeTheCharactersTheirDialogsAllow)
{
    struct Case {
        const char* box;
        int chars;
        std::function<void(const std::function<void(QDoubleSpinBox*)>&)> open;
    };
    kav::Session& s = set.session();
    const Case cases[] = {
        { "goods add: opening stock", 7,
            [&](const auto& check) {
                kav::TF_Spxxgl_Add d(s, nullptr, &prompt);
                d.show();
                check(d.tqckc);
            } },
        { "goods add: commission value", 6,
            [&](const auto& check) {
                kav::TF_Spxxgl_Add d(s, nullptr, &prompt);
                d.show();
                d.comTclb->setCurrentIndex(1);
                ASSERT_TRUE(d.ttc->isEnabled());
                check(d.ttc);
            } },
        { "auxiliary unit: factor", 9,
            [&](const auto& check) {
                kav::TF_Spxxgl_Dw d(s, nullptr, &prompt, kav::ExtraRowContext {}, kav::UnitPrices {});
                d.show();
                check(d.tzhxs);
            } },
        { "bulk minimum stock", 9,
            [&](const auto& check) {
                kav::TF_Spxxgl_Zdkc d(s, nullptr, &prompt, kav::GoodsSelection {});
                d.show();
                check(d.tzdkc);
            } },
        { "opening stock: quantity", 9,
            [&](const auto& check) {
                kav::TF_Qcjz_Add d(s, nullptr, &prompt, QString(), QString());
                d.show();
                check(d.tsl);
            } },
        { "opening stock: cost", 9,
            [&](const auto& check) {
                kav::TF_Qcjz_Add d(s, nullptr, &prompt, QString(), QString());
                d.show();
                check(d.tcbj);
            } },
        { "customer add: opening amount", 10,
            [&](const auto& check) {
                kav::TF_Khgl_Add d(s, nullptr, &prompt);
                d.show();
                check(d.tje);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        c.open([&c](QDoubleSpinBox* box) { checkTypedLength(box, c.chars); });
    }
}

// The opening warehouse is chosen on a panel that a click on the opening
// stock opens; its "X" closes it. In a purchase document's context the
// opening stock box hides while its caption stays.
TEST_F(MasterdataBoxesTest, OpeningWarehousePanelOpensOnAClickOnTheOpeningStock)
{
    kav::TF_Spxxgl_Add d(set.session(), nullptr, &prompt);
    d.show();
    ASSERT_NE(d.pnlCk, nullptr);
    EXPECT_FALSE(d.pnlCk->isVisible());
    EXPECT_EQ(d.comCk->parentWidget(), d.pnlCk);
    QTest::mouseClick(d.tqckc->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_TRUE(d.pnlCk->isVisible());
    EXPECT_EQ(d.comCk->currentText(), "主仓库");
    d.btnCkClose->click();
    EXPECT_FALSE(d.pnlCk->isVisible());

    set.session().dlg.djContext = "cgjh";
    kav::TF_Spxxgl_Add inDocument(set.session(), nullptr, &prompt);
    inDocument.show();
    EXPECT_FALSE(inDocument.tqckc->isVisible());
    QLabel* caption = nullptr;
    for (QLabel* l : inDocument.findChildren<QLabel*>())
        if (l->text() == "期初库存：")
            caption = l;
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    set.session().dlg.djContext.clear();
}

// Two customer types may share a name: the modify dialog shows the
// customer's own type, so saving it leaves the customer where it was.
TEST_F(MasterdataBoxesTest, CustomerModifyShowsItsOwnTypeWhenTwoTypesShareAName)
{
    auto& db = set.db();
    const QString first = db.value("select kt_sn from qmv_khtype order by id limit 1");
    const QString second = db.value("select kt_sn from qmv_khtype order by id limit 1 offset 1");
    ASSERT_FALSE(second.isEmpty());
    db.exec("update qmv_khtype set kt_name='同名' where kt_sn in (?,?)", { first, second });
    db.exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,kt_name,ck_sn) values ('100009','王',?,'同名','-1')",
        { second });
    kav::TF_Khgl_Modi d(set.session(), "100009", nullptr, &prompt);
    d.show();
    EXPECT_EQ(kav::currentComSn(d.comType), second);
    d.btnOK->click();
    EXPECT_EQ(db.value("select kt_sn from qmv_khxx where kh_sn='100009'"), second);
}

// The list's lower half is 245 pixels high up to a window height of 650,
// else half of (height - 260); its grid 36 pixels less.
TEST_F(MasterdataBoxesTest, BillOfMaterialsLayoutAndFooters)
{
    auto& db = set.db();
    db.exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('P1','主机','台',1,0)");
    db.exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('P2','显示器','台',0,0)");
    db.exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('C1','内存','条',0,0)");
    kav::TF_Cppl list(set.session(), nullptr, &prompt);
    list.show();
    for (const auto& [height, lower] : { std::pair { 600, 245 }, std::pair { 900, 320 } }) {
        list.resize(900, height);
        QApplication::processEvents();
        EXPECT_EQ(list.gridComponents->height(), lower - 36) << height;
    }

    set.session().dlg.seleSn = "P1";
    kav::TF_Cppl_Add2 editor(set.session(), nullptr, &prompt);
    editor.show();
    set.session().dlg.seleSn.clear();
    for (const auto& [width, group] : { std::pair { 1000, 484 }, std::pair { 1400, 600 } }) {
        editor.resize(width, 620);
        QApplication::processEvents();
        EXPECT_EQ(editor.grpComponents->width(), group) << width;
    }
    // "记录数：" under the code, the count under the name.
    const int candidates = editor.gridCandidates->rowCount();
    EXPECT_EQ(editor.gridCandidates->footerText("g_sn"), "记录数：");
    EXPECT_EQ(editor.gridCandidates->footerText("g_name"), QString::number(candidates));
    EXPECT_EQ(editor.gridComponents->footerText("pl_gsn"), "记录数：");
    EXPECT_EQ(editor.gridComponents->footerText("g_name"), "0");

    // Choosing a product reloads the candidates and components, not the
    // picker's own list: the chosen product is still listed there.
    editor.tspbh->setText("P2");
    editor.tspbhChange();
    ASSERT_EQ(editor.gridPicker->rowCount(), 1);
    ASSERT_EQ(editor.gridPicker->currentText("g_sn"), "P2");
    editor.pickerOkClick();
    EXPECT_EQ(db.value("select g_tssp from qmv_goods where g_sn='P2'"), "True");
    ASSERT_EQ(editor.gridPicker->rowCount(), 1);
    EXPECT_EQ(editor.gridPicker->text(0, "g_sn"), "P2");
    EXPECT_EQ(editor.gridCandidates->footerText("g_name"), QString::number(editor.gridCandidates->rowCount()));
}

// In the bill-of-materials editor F5 is "确定退出" and Esc closes, also
// while the product list shows: the list takes a product by its own button
// or a double click.
TEST_F(MasterdataBoxesTest, BillOfMaterialsEditorClosesOnF5AndEscWhileTheProductListShows)
{
    auto& db = set.db();
    db.exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('P2','显示器','台',0,0)");
    for (const Qt::Key key : { Qt::Key_F5, Qt::Key_Escape }) {
        SCOPED_TRACE(key == Qt::Key_F5 ? "F5" : "Esc");
        set.session().dlg.djContext = "new";
        kav::TF_Cppl_Add2 editor(set.session(), nullptr, &prompt);
        editor.show();
        editor.tspbh->setFocus();
        QTest::keyClicks(editor.tspbh, "P2");
        ASSERT_TRUE(editor.pickerPanel->isVisible());
        ASSERT_EQ(editor.gridPicker->rowCount(), 1);
        QTest::keyClick(editor.tspbh, key);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.result(), key == Qt::Key_F5 ? QDialog::Accepted : QDialog::Rejected);
        // No product was taken from the list.
        EXPECT_EQ(db.value("select g_tssp from qmv_goods where g_sn='P2'"), "False");
        set.session().dlg = {};
    }
}

// The warehouse list and the bill-of-materials list search on F2 (and
// their search buttons) only: Enter in the search box runs nothing.
TEST_F(MasterdataBoxesTest, ListSearchesRunOnF2NotOnEnter)
{
    auto& db = set.db();
    db.exec("insert into qmv_ckxx (ck_sn,ck_name,ck_jm) values ('100002','二号库','EHK')");
    kav::TF_Ckgl warehouses(set.session(), nullptr, &prompt);
    warehouses.show();
    ASSERT_EQ(warehouses.grid->rowCount(), 2);
    warehouses.tkey->setFocus();
    QTest::keyClicks(warehouses.tkey, "EHX");
    QTest::keyClick(warehouses.tkey, Qt::Key_Backspace);
    QTest::keyClicks(warehouses.tkey, "K");
    QTest::keyClick(warehouses.tkey, Qt::Key_Return);
    EXPECT_EQ(warehouses.grid->rowCount(), 2);
    QTest::keyClick(warehouses.tkey, Qt::Key_F2);
    EXPECT_EQ(warehouses.grid->rowCount(), 1);

    db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_tssp,g_jy) values ('P1','主机','ZJ','台',1,0)");
    db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_tssp,g_jy) values ('P2','音箱','YX','对',1,0)");
    kav::TF_Cppl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.gridProducts->rowCount(), 2);
    list.tkey->setFocus();
    QTest::keyClicks(list.tkey, "YX");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    EXPECT_EQ(list.gridProducts->rowCount(), 2);
    QTest::keyClick(list.tkey, Qt::Key_F2);
    EXPECT_EQ(list.gridProducts->rowCount(), 1);
}

// The bill-of-materials imports number their check-list rows from 1.
TEST_F(MasterdataBoxesTest, BillOfMaterialsImportsShowRowNumbers)
{
    for (const auto mode : { kav::BomImport::Mode::OneProduct, kav::BomImport::Mode::ManyProducts }) {
        kav::BomImportForm dlg(set.session(), nullptr, &prompt, mode);
        EXPECT_FALSE(dlg.grid->view()->verticalHeader()->isHidden());
    }
}

} // namespace
