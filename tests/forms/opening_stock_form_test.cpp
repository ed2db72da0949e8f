#include "app/main_form.h"
#include "app/register_forms.h"
#include "forms_test.h"
#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/tmdy.h"
#include "masterdata/sets/forms/bbsj.h"
#include "masterdata/staff/forms/staff_dialogs.h"
#include "masterdata/staff/forms/user.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class MasterdataWindowsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        for (const char* g : { "A", "B" })
            set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc,g_jy,gc_sn,g_sptm,g_sj) "
                          "values (?,?,?,'个',5,0,0,'1000',?,9.9)",
                { g, QStringLiteral("商品") + g, g, QStringLiteral("690") + g });
    }
    template <class F> std::unique_ptr<F> open(const char* name)
    {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, set.session(), nullptr));
        auto* f = dynamic_cast<F*>(d.get());
        EXPECT_NE(f, nullptr) << name;
        d.release();
        return std::unique_ptr<F>(f);
    }
    QString value(const QString& sql) { return set.db().value(sql); }
};

TEST_F(MasterdataWindowsTest, OpeningStockSetUpChangeBatchAndRemoval)
{
    kav::TF_Qcjz w(set.session(), nullptr, &prompt);
    w.show();
    EXPECT_EQ(w.windowTitle(), "库存商品期初建帐");
    EXPECT_GE(w.comCkxx->count(), 1);
    ASSERT_EQ(w.gridGoods->rowCount(), 2);
    EXPECT_EQ(w.gridStock->rowCount(), 0);

    // Set up A: 3 at a typed cost of 4.5, with a serial number. Without the
    // right to see costs the preset purchase price is not proposed; the
    // operator types the cost of his new row.
    onModal<kav::TF_Qcjz_Add>([](kav::TF_Qcjz_Add* d) {
        EXPECT_EQ(d->btnFlag, "1");
        EXPECT_EQ(d->gsn->text(), "A");
        EXPECT_EQ(d->tcbj->value(), 0);
        EXPECT_TRUE(d->tcbj->isVisibleTo(d));
        d->tsl->setValue(3);
        d->tcbj->setValue(4.5);
        d->tch->setPlainText("SN-1");
        d->saveValue();
    });
    w.gridGoods->setCurrentRow(0);
    set.session().settings.canSeeCbj = false;
    w.btnAddClick();
    set.session().settings.canSeeCbj = true;
    ASSERT_EQ(w.gridStock->rowCount(), 1);
    EXPECT_EQ(w.gridStock->text(0, "kc_sl"), "3");
    EXPECT_EQ(w.gridStock->text(0, "kc_cbj"), "4.5");
    EXPECT_EQ(value("select kc_zcb from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "13.5");
    // A second set-up of A is refused before the dialog opens.
    w.gridGoods->locate("g_sn", "A");
    w.btnAddClick();
    EXPECT_EQ(prompt.last(), "当前仓库中已存在该商品，不能重复建账！");

    // Change it to 2 pieces.
    onModal<kav::TF_Qcjz_Add>([](kav::TF_Qcjz_Add* d) {
        EXPECT_EQ(d->btnFlag, "2");
        EXPECT_EQ(d->oldSl, 3);
        EXPECT_EQ(d->tch->toPlainText(), "SN-1");
        d->tsl->setValue(2);
        d->saveValue();
    });
    w.btnModiClick();
    EXPECT_EQ(w.gridStock->text(0, "kc_sl"), "2");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_sn='A'"), "2");

    // The class page and the batch set-up of the class: B joins at 1 piece.
    w.pcGoods->setCurrentIndex(1);
    EXPECT_EQ(w.tvClass->currentValue("gc_sn").toString(), "1000");
    ASSERT_EQ(w.gridClass->rowCount(), 2);
    onModal<kav::TF_Qcjz_Pl>([](kav::TF_Qcjz_Pl* d) {
        EXPECT_EQ(d->lClass->text(), "默认类别");
        d->btnOKClick();
    });
    w.btnPlClick();
    EXPECT_TRUE(set.session().dlg.seleSn.isEmpty());
    ASSERT_EQ(w.gridStock->rowCount(), 2);
    EXPECT_EQ(value("select kc_sl from qmv_kcsp where g_sn='B' and ck_sn='100001'"), "1");
    EXPECT_EQ(value("select kc_cbj from qmv_kcsp where g_sn='B' and ck_sn='100001'"), "5");

    // Search, then remove both. Enter in the search text runs no search: the
    // search is its button's (or F4's).
    w.tkey2->setText("b");
    QTest::keyClick(w.tkey2, Qt::Key_Return);
    EXPECT_EQ(w.gridStock->rowCount(), 2);
    w.btnSearchClick();
    EXPECT_EQ(w.gridStock->rowCount(), 1);
    w.actAllClick();
    EXPECT_EQ(w.gridStock->rowCount(), 2);
    w.gridStock->setCurrentRow(0);
    onModal<kav::TF_Qcjz_Dele>([this](kav::TF_Qcjz_Dele* d) {
        EXPECT_EQ(d->lCount->text(), "1");
        prompt.yes();
        d->btnOKClick();
        EXPECT_EQ(prompt.last(), "成功删除：1  个商品信息。");
        d->reject();
    });
    w.actDeleClick();
    EXPECT_EQ(w.gridStock->rowCount(), 1);
}

// The stored costs of the stock grid show only to an operator who may see
// costs.
TEST_F(MasterdataWindowsTest, OpeningStockShowsTheCostOnlyWithTheRightToSeeCosts)
{
    for (const bool canSee : { true, false }) {
        set.session().settings.canSeeCbj = canSee;
        kav::TF_Qcjz w(set.session(), nullptr, &prompt);
        w.show();
        EXPECT_EQ(w.gridStock->isColumnShown("kc_cbj"), canSee);
    }
    set.session().settings.canSeeCbj = true;
}

TEST_F(MasterdataWindowsTest, OpeningStockWithoutWarehousesOpensTheWarehouseList)
{
    set.db().exec("delete from qmv_ckxx");
    bool listed = false;
    onModal<kav::TF_Qcjz>([this, &listed](kav::TF_Qcjz*) {
        onModal<kav::TF_Ckgl>([&listed](kav::TF_Ckgl* list) {
            listed = true;
            list->reject();
        });
    });
    kav::TF_Qcjz w(set.session(), nullptr, &prompt);
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_TRUE(listed);
    EXPECT_EQ(prompt.last(), "没有仓库信息，需要先添加仓库信息！");
}

TEST_F(MasterdataWindowsTest, AChangeDialogWhoseRowIsGoneClosesAtOnce)
{
    // Another operator deleted the member after the list was read.
    kav::TF_User_Modi d(set.session(), nullptr, &prompt, 9999);
    EXPECT_EQ(d.exec(), QDialog::Rejected);
}

TEST_F(MasterdataWindowsTest, StaffListFromTheMainWindow)
{
    set.session().login = { "100001", "admin", "100001", "qmv.mdb", "默认帐套" };
    kav::TF_MainForm main(set.session(), &prompt);
    main.show();
    main.FormActivate();
    bool ran = false;
    onModal<kav::TF_User>([this, &ran](kav::TF_User* list) {
        EXPECT_EQ(list->windowTitle(), "员工信息");
        ASSERT_EQ(list->grid->rowCount(), 1);
        EXPECT_EQ(list->grid->footerText("u_name"), "合计人数：1");
        onModal<kav::TF_User_Add>([](kav::TF_User_Add* add) {
            add->tname->setText("张三");
            add->ttele->setText("13800");
            add->btnOKClick();
        });
        list->btn_AddClick();
        EXPECT_EQ(list->grid->rowCount(), 2);
        EXPECT_EQ(list->grid->currentText("u_name"), "张三"); // the added member is current
        // A change does not open the list anew: the member modified stays current.
        onModal<kav::TF_User_Modi>([](kav::TF_User_Modi* modi) {
            modi->tduty->setText("采购");
            modi->btnOKClick();
        });
        list->btn_ModiClick();
        EXPECT_EQ(list->grid->currentRow(), 1);
        EXPECT_EQ(list->grid->text(1, "u_duty"), "采购");
        onModal<kav::TF_User_Search>([](kav::TF_User_Search* s) {
            s->ttele->setText("138");
            s->btnOKClick();
        });
        list->btnSearchClick();
        ASSERT_EQ(list->grid->rowCount(), 1);
        EXPECT_EQ(list->grid->currentText("u_name"), "张三");
        list->btnAllClick();
        EXPECT_EQ(list->grid->rowCount(), 2);
        ran = true;
        list->reject();
    });
    main.moduleButton("btn_Menu6_Btn9")->click();
    EXPECT_TRUE(ran);
    main.hide();

    // The built-in member stays.
    kav::TF_User list(set.session(), nullptr, &prompt);
    list.show();
    list.grid->setCurrentRow(0);
    list.btn_DeleClick();
    EXPECT_EQ(prompt.last(), "系统内置员工，不能删除！");
    EXPECT_EQ(list.grid->rowCount(), 2);
}

// The staff list's quick search runs on F2 and its button, not on Enter.
TEST_F(MasterdataWindowsTest, StaffQuickSearchRunsOnF2NotOnEnter)
{
    set.db().exec("insert into qmv_user (u_sn,u_name,u_jm,u_jy) values ('100002','张三','ZS',0)");
    kav::TF_User list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 2);
    list.tkey->setFocus();
    QTest::keyClicks(list.tkey, "ZX");
    QTest::keyClick(list.tkey, Qt::Key_Backspace);
    QTest::keyClicks(list.tkey, "S");
    ASSERT_EQ(list.tkey->text(), "ZS");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    EXPECT_EQ(list.grid->rowCount(), 2);
    QTest::keyClick(list.tkey, Qt::Key_F2);
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->currentText("u_name"), "张三");
}

// The quantity box typed as the operator does: a digit, both deleted, the
// code added with the box empty is refused and stores nothing; a digit typed
// again is stored.
TEST_F(MasterdataWindowsTest, AnEmptiedLabelCountIsRefusedAndStoresNothing)
{
    kav::TF_Tmdy w(set.session(), nullptr, &prompt);
    w.show();
    ASSERT_EQ(w.tsl->text(), "1");
    w.tsl->setFocus();
    w.tsl->end(false);
    QTest::keyClicks(w.tsl, "2");
    EXPECT_EQ(w.tsl->text(), "12");
    QTest::keyClick(w.tsl, Qt::Key_Backspace);
    QTest::keyClick(w.tsl, Qt::Key_Backspace);
    EXPECT_EQ(w.tsl->text(), "");
    QTest::keyClicks(w.tgsn, "A");
    w.btnAddClick();
    EXPECT_EQ(prompt.last(), "请输入打印数量！");
    EXPECT_EQ(value("select count(*) from qmv_tm"), "0");
    // From the goods panel as well.
    w.tgsn->clear();
    QTest::keyClicks(w.tgsn, "690");
    ASSERT_TRUE(w.RzPanel_Goods->isVisible());
    w.gridGoods->setCurrentRow(0);
    w.btnGoodsOKClick();
    EXPECT_EQ(value("select count(*) from qmv_tm"), "0");

    w.tsl->setFocus();
    QTest::keyClicks(w.tsl, "3");
    w.tgsn->clear();
    QTest::keyClicks(w.tgsn, "A");
    w.btnAddClick();
    EXPECT_EQ(value("select count(*) from qmv_tm"), "1");
    EXPECT_EQ(value("select tm_sl from qmv_tm where g_sn='A'"), "3");
    w.hide();
}

// Any key released in the label window's code box shows the goods list,
// filtered by the box's text: an arrow key or Home as much as a letter. Esc
// puts the list away again.
TEST_F(MasterdataWindowsTest, AnyKeyReleasedInTheLabelCodeBoxShowsTheGoods)
{
    kav::TF_Tmdy w(set.session(), nullptr, &prompt);
    w.show();
    QApplication::setActiveWindow(&w);
    w.tgsn->setFocus();
    ASSERT_FALSE(w.RzPanel_Goods->isVisible());
    QTest::keyClick(w.tgsn, Qt::Key_Home);
    EXPECT_TRUE(w.RzPanel_Goods->isVisible());
    EXPECT_EQ(w.gridGoods->rowCount(), 2);
    QTest::keyClick(w.tgsn, Qt::Key_Escape);
    EXPECT_FALSE(w.RzPanel_Goods->isVisible());
    EXPECT_TRUE(w.isVisible());

    QTest::keyClicks(w.tgsn, "690a");
    w.RzPanel_Goods->hide();
    QTest::keyClick(w.tgsn, Qt::Key_Left);
    ASSERT_TRUE(w.RzPanel_Goods->isVisible());
    EXPECT_EQ(w.gridGoods->rowCount(), 1);
    w.RzPanel_Goods->hide();
    QTest::keyClick(w.tgsn, Qt::Key_Shift);
    EXPECT_TRUE(w.RzPanel_Goods->isVisible());

    // F4 pressed in the quantity adds the code typed and focuses the code
    // box, where the key is released: the queue stays in view.
    w.tgsn->clear();
    QTest::keyClicks(w.tgsn, "A");
    w.tsl->setFocus();
    EXPECT_FALSE(w.RzPanel_Goods->isVisible());
    QTest::keyPress(w.tsl, Qt::Key_F4);
    EXPECT_EQ(value("select tm_sl from qmv_tm where g_sn='A'"), "1");
    ASSERT_TRUE(w.tgsn->hasFocus());
    QTest::keyRelease(w.tgsn, Qt::Key_F4);
    EXPECT_FALSE(w.RzPanel_Goods->isVisible());
    w.hide();
}

TEST_F(MasterdataWindowsTest, LabelQueueAndTemplateCatalogue)
{
    auto labels = open<kav::TF_Tmdy>("TF_Tmdy");
    ASSERT_TRUE(labels);
    labels->show();
    labels->tgsn->setText("690");
    emit labels->tgsn->textEdited(labels->tgsn->text());
    EXPECT_TRUE(labels->RzPanel_Goods->isVisible());
    EXPECT_EQ(labels->gridGoods->rowCount(), 2);
    labels->gridGoods->setCurrentRow(1);
    labels->tsl->setText("4");
    labels->btnGoodsOKClick();
    EXPECT_FALSE(labels->RzPanel_Goods->isVisible());
    labels->tgsn->setText("A");
    labels->btnAddClick();
    ASSERT_EQ(labels->gridTm->rowCount(), 2);
    EXPECT_EQ(labels->gridTm->text(0, "g_sn"), "B");
    EXPECT_EQ(labels->gridTm->text(0, "tm_sl"), "4");
    onModal<kav::TF_Tmdy_Modi>([](kav::TF_Tmdy_Modi* d) {
        EXPECT_EQ(d->tsl->value(), 4);
        d->tsl->setValue(6);
        d->btnSaveClick();
    });
    labels->gridTm->setCurrentRow(0);
    labels->btnModiClick();
    EXPECT_EQ(value("select tm_sl from qmv_tm where g_sn='B'"), "6");
    // A double click on the queue opens nothing: changing a number is "修改".
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            d->reject();
        }
    });
    emit labels->gridTm->activated(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    auto catalogue = open<kav::TF_Bbsj>("TF_Bbsj");
    ASSERT_TRUE(catalogue);
    catalogue->show();
    EXPECT_EQ(catalogue->grid->rowCount(), 123);
    catalogue->comLx->setCurrentIndex(6);
    catalogue->comLxChange();
    EXPECT_EQ(catalogue->grid->rowCount(), 6);
    EXPECT_EQ(catalogue->grid->text(3, "b_file"), "user.fr3");
    // Design, read and exit: no button restores a default template.
    for (const QPushButton* b : catalogue->findChildren<QPushButton*>())
        EXPECT_NE(b->text(), "恢复默认报表");
}

} // namespace
