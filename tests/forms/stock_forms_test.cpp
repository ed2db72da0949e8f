#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "core/prompt.h"
#include "core/system_settings.h"
#include "docui/party_panel.h"
#include "stock/forms/djcx.h"
#include "stock/forms/kccx.h"
#include "stock/forms/kccx_cx.h"
#include "stock/forms/kccx_hd.h"
#include "stock/forms/kccx_jj.h"
#include "stock/forms/qmvtj_tb.h"
#include "stock/forms/register_stock_forms.h"
#include "stock/forms/reminders_form.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"
#include "widgets/progress_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

class StockFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kav::registerStockForms();
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::Db& db = acc.db();
        db.exec("update qmv_xtcs set cs_mryt=0");
        db.exec("insert into qmv_ckxx (ck_sn,ck_name,ck_asn) values ('100002','副仓库','')");
        for (const char* g : { "A", "B" })
            db.exec("insert into qmv_goods (g_sn,g_name,gc_sn,g_kc,g_zdkc,g_jy,g_pjjj,g_zhxs) "
                    "values (?,?,'1000',0,5,0,0,1)",
                { QString(g), QString::fromUtf8("商品") + g });
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                "('A','100001',10,10,0,4,40),('A','100002',30,30,0,6,180),('B','100001',2,2,0,1,2)");
        db.exec("update qmv_goods set g_kc=(select sum(kc_sl) from qmv_kcsp k where k.g_sn=qmv_goods.g_sn) "
                "where g_sn in ('A','B')");
        db.exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
                "values ('cj','CJ1','2026-03-01 09:00','A','100001','主仓库',8,8,4,32)");
        kav::loadSystemSettings(acc.session());
    }

    // Runs `step` on the modal dialog of type D once it shows, then closes it.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
            d->reject();
        });
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(StockFormsTest, CurrentStockWindowFromTheMainWindow)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    bool seen = false;
    onModal<kav::TF_Kccx>([&](kav::TF_Kccx* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("当前库存查询"));
        EXPECT_EQ(w->comCk->currentText(), QString::fromUtf8("所有仓库"));
        ASSERT_EQ(w->grid1->rowCount(), 2);
        EXPECT_EQ(w->grid1->text(0, "kcsl"), "40");
        EXPECT_EQ(w->grid1->text(0, "cbjj"), "5.5"); // (40 + 180) / 40
        EXPECT_EQ(w->grid1->footerText("g_name"), "2");

        w->comCk->setCurrentIndex(w->comCk->findData("100002"));
        ASSERT_EQ(w->grid1->rowCount(), 1);
        EXPECT_EQ(w->grid1->text(0, "cbjj"), "6");
        w->tkey->setText(QString::fromUtf8("商品B"));
        w->btn_AllClick(); // back to all warehouses, key emptied
        EXPECT_EQ(w->grid1->rowCount(), 2);

        w->pcMain->setCurrentIndex(1); // stock at the end of today in the main warehouse
        ASSERT_EQ(w->grid2->rowCount(), 1);
        EXPECT_EQ(w->grid2->text(0, "gl_kc"), "8");
        w->pcMain->setCurrentIndex(2);
        EXPECT_EQ(w->grid3->rowCount(), 0);

        // The check window lists the mismatch of 10 stored against 8 in the ledger.
        w->pcMain->setCurrentIndex(0);
        QTimer::singleShot(0, [] {
            auto* hd = dynamic_cast<kav::TF_kccx_Hd*>(QApplication::activeModalWidget());
            ASSERT_NE(hd, nullptr);
            EXPECT_EQ(hd->grid->rowCount(), 1);
            EXPECT_EQ(hd->grid->text(0, "gl_kc"), "8");
            hd->reject();
        });
        w->btnKchdClick();
    });
    main.openModule(kav::stockPictureGate());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(prompt.log.empty());
}

// The stock window: a click on a category box opens the category panel, Esc
// closes the window on any tab, panel shown or not; Enter in the third tab's
// key box moves on without a query; the second tab exports an empty list too.
TEST_F(StockFormsTest, CurrentStockWindowKeysAndClicks)
{
    acc.db().exec("update qmv_goods set ghs_sn='100001' where g_sn='A'");
    acc.db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN001',1)");
    for (int tab : { 0, 1, 2 }) {
        kav::TF_Kccx w(acc.session(), nullptr, &prompt);
        w.show();
        w.pcMain->setCurrentIndex(tab);
        QLineEdit* box = tab == 0 ? w.tsplb : tab == 1 ? w.tsplb2 : w.tsplb3;
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(w.RzPanel_GClass->isVisible()) << tab;
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible()) << tab;
    }

    kav::TF_Kccx w(acc.session(), nullptr, &prompt);
    w.show();
    w.pcMain->setCurrentIndex(2);
    ASSERT_EQ(w.grid3->rowCount(), 1);
    w.tName3->setText(QStringLiteral("NOSUCH"));
    QTest::keyClick(w.tName3, Qt::Key_Return);
    EXPECT_EQ(w.grid3->rowCount(), 1);
    w.btnSearch3Click();
    EXPECT_EQ(w.grid3->rowCount(), 0);

    w.pcMain->setCurrentIndex(1);
    w.tName->setText(QStringLiteral("NOSUCH"));
    w.btnSearch1Click();
    ASSERT_EQ(w.grid2->rowCount(), 0);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            fd->reject();
        }
    });
    w.btnExport1Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
}

// An operator bound to warehouses who is listed in none has no warehouse to
// choose on the serial tab and sees no serial; listed in one, he sees its
// serials only.
TEST_F(StockFormsTest, TheSerialTabOfAnOperatorWithoutWarehousesListsNoSerial)
{
    acc.db().exec("update qmv_goods set ghs_sn='100001' where g_sn='A'");
    acc.db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN001',1),"
                  "('A','100002','SN002',1)");
    acc.session().login = { "200001", "op2", "100002", "qmv.mdb", QString::fromUtf8("默认帐套") };
    kav::loadSystemSettings(acc.session());
    acc.session().settings.values.insert("cs_cgyh", "1");
    for (const bool listed : { false, true }) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        acc.db().exec("update qmv_ckxx set ck_asn=? where ck_sn='100002'", { QString(listed ? "200001," : "") });
        acc.db().exec("update qmv_ckxx set ck_asn='' where ck_sn='100001'");
        kav::TF_Kccx w(acc.session(), nullptr, &prompt);
        w.show();
        w.pcMain->setCurrentIndex(2);
        ASSERT_EQ(w.comCk3->count(), listed ? 1 : 0);
        w.btnSearch3Click();
        ASSERT_EQ(w.grid3->rowCount(), listed ? 1 : 0);
        if (listed)
            EXPECT_EQ(w.grid3->text(0, "t_xlh"), "SN002");
    }
}

// The find dialog's pick list finds a supplier by name, short code or code;
// a supplier picked stays picked while the box is typed in; Esc closes the
// dialog, its list shown or not.
TEST_F(StockFormsTest, TheFindDialogsSupplierList)
{
    acc.db().exec("update qmv_ghsxx set ghs_tele='5550002',ghs_jm='PTGHS' where ghs_sn='100001'");
    kav::TF_Kccx_Cx d(acc.session(), nullptr, &prompt);
    d.show();
    const struct {
        const char* typed;
        int rows;
    } cases[] = { { "普通", 1 }, { "ptg", 1 }, { "100001", 1 }, { "5550002", 0 } };
    for (const auto& c : cases) {
        // Typed: the box's text and its edit signal (key clicks take ASCII only).
        d.tGhs->setText(QString::fromUtf8(c.typed));
        emit d.tGhs->textEdited(d.tGhs->text());
        ASSERT_TRUE(d.ghsList->isVisible());
        EXPECT_EQ(d.ghsList->grid->rowCount(), c.rows) << c.typed;
    }
    // Any key released in the box shows the list, an arrow as much as a digit.
    d.ghsList->hide();
    d.tGhs->setFocus();
    QTest::keyClick(d.tGhs, Qt::Key_Home);
    EXPECT_TRUE(d.ghsList->isVisible());
    d.tGhs->clear();
    QTest::keyClicks(d.tGhs, QStringLiteral("100001"));
    ASSERT_TRUE(d.ghsList->choose());
    QTest::keyClicks(d.tGhs, QStringLiteral("x"));
    EXPECT_EQ(d.find().supplier, "100001");
    ASSERT_TRUE(d.ghsList->isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(StockFormsTest, RemindersOpenAfterLoginWhenSwitchedOn)
{
    acc.db().exec("update qmv_xtcs set cs_tx=1");
    kav::loadSystemSettings(acc.session());
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    bool seen = false;
    onModal<kav::TF_Sjtx>([&](kav::TF_Sjtx* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("今日事件提醒"));
        ASSERT_EQ(w->gridKc->rowCount(), 1); // goods B: 2 below its minimum of 5
        EXPECT_EQ(w->gridKc->text(0, "g_sn"), "B");
        EXPECT_TRUE(w->lFoot->text().startsWith(QString::fromUtf8("库存提醒：1 条")));
        w->pcMain->setCurrentWidget(w->tabKh);
        EXPECT_EQ(w->gridKh->rowCount(), 0);
    });
    main.Timer1Timer();
    EXPECT_TRUE(seen);

    // Switched off, nothing opens.
    acc.db().exec("update qmv_xtcs set cs_tx=0");
    kav::loadSystemSettings(acc.session());
    main.Timer1Timer();
}

TEST_F(StockFormsTest, TheStockAlarmWindowPicksFromEveryCustomer)
{
    // Under the binding of parties to warehouses, an operator outside the
    // administrator role with no warehouse of his own.
    acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values "
                  "('K9',?,0,'1000','100002')",
        { QString::fromUtf8("副库客户") });
    acc.session().login = { "200001", "op2", "100002", "qmv.mdb", QString::fromUtf8("默认帐套") };
    kav::loadSystemSettings(acc.session());
    acc.session().settings.values.insert("cs_shtc", "True");
    auto listed = [](kav::RemindersForm& w) {
        QStringList codes;
        for (int i = 0; i < w.khList->grid->rowCount(); ++i)
            codes << w.khList->grid->text(i, "kh_sn");
        return codes;
    };
    kav::TF_Kcbj kcbj(acc.session(), nullptr, &prompt);
    kcbj.show();
    EXPECT_TRUE(listed(kcbj).contains("K9"));
    kcbj.hide();
    kav::TF_Sjtx sjtx(acc.session(), nullptr, &prompt);
    sjtx.show();
    EXPECT_FALSE(listed(sjtx).contains("K9"));
    sjtx.hide();
}

TEST_F(StockFormsTest, SynchronisationFromTheCheckWindowClearsTheList)
{
    kav::loadSystemSettings(acc.session());
    kav::TF_kccx_Hd hd(acc.session(), nullptr, &prompt);
    hd.show();
    ASSERT_EQ(hd.grid->rowCount(), 1);
    QTimer::singleShot(0, [] {
        auto* tb = dynamic_cast<kav::TF_Kccx_Tb*>(QApplication::activeModalWidget());
        ASSERT_NE(tb, nullptr);
        tb->btnOKClick();
    });
    hd.btnTbClick();
    EXPECT_EQ(hd.grid->rowCount(), 0);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("同步完成！"));
    EXPECT_EQ(acc.db().value("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "8");
}

// The check list and the reminders show their quantities and amounts as
// stored: no column format of their own, only the footer sums take the
// quantity style.
TEST_F(StockFormsTest, TheCheckListAndTheRemindersShowTheirFiguresAsStored)
{
    acc.db().exec("update qmv_kcsp set kc_sl=10.5 where g_sn='A' and ck_sn='100001'");
    acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values ('K7',?,0,'1000','-1')",
        { QString::fromUtf8("七号客户") });
    acc.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_yfje,k_sfje,k_ljje,k_fkfs,k_djtxt,u_sn) "
                  "values ('XS1','2026-03-01 09:00','kh','K7',50.5,0,50.5,'','','100001')");
    const auto shown = [](kav::DataGrid* grid, const char* field) {
        const kav::GridModel* m = grid->model();
        return m->data(m->index(0, m->columnOf(QString::fromLatin1(field))), Qt::DisplayRole).toString();
    };
    kav::TF_kccx_Hd hd(acc.session(), nullptr, &prompt);
    hd.show();
    ASSERT_EQ(hd.grid->rowCount(), 1);
    EXPECT_EQ(shown(hd.grid, "kc_sl"), "10.5");
    EXPECT_EQ(shown(hd.grid, "gl_kc"), "8");
    hd.hide();

    kav::TF_Sjtx sjtx(acc.session(), nullptr, &prompt);
    sjtx.show();
    ASSERT_EQ(sjtx.gridKc->rowCount(), 1); // B: 2 below its minimum 5
    EXPECT_EQ(shown(sjtx.gridKc, "kc"), "2");
    EXPECT_EQ(shown(sjtx.gridKc, "g_zdkc"), "5");
    sjtx.pcMain->setCurrentWidget(sjtx.tabKh);
    ASSERT_EQ(sjtx.gridKh->rowCount(), 1);
    EXPECT_EQ(shown(sjtx.gridKh, "k_ljje"), "50.5");
    sjtx.hide();
}

// The document query's two search boxes drop what search boxes never take,
// as they are typed: ! " % & ' , = ? @ [ \ ] ^
TEST_F(StockFormsTest, TheDocumentQueryBoxesDropTheSearchCharacters)
{
    kav::TF_Djcx w(acc.session(), nullptr, &prompt);
    w.show();
    for (QLineEdit* box : { w.txlh, w.tkey2 }) {
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1("S!N\"1%&'2,=?@[\\]^3"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("4"));
        EXPECT_EQ(box->text(), "SN124");
    }
    w.hide();
}

TEST_F(StockFormsTest, DocumentQueryBySerialNumber)
{
    acc.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,g_xlh,ghs_name) "
                  "values ('xs','XS1','2026-03-02 09:00','A','商品A','100001','SN77','客户')");
    kav::TF_Djcx w(acc.session(), nullptr, &prompt);
    w.show();
    EXPECT_EQ(w.grid->rowCount(), 0);
    w.txlh->setText("SN7");
    // Enter only moves on to the next box; 查询(F2) runs the query.
    for (QLineEdit* box : { w.txlh, w.tkey2 }) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(w.grid->rowCount(), 0);
    }
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_EQ(w.grid->rowCount(), 1);
    EXPECT_EQ(w.grid->text(0, "djlx"), QString::fromUtf8("商品销售"));
}

} // namespace

namespace {

// Enter in the key box of the stock check and of the stock alarm moves on to
// the next control; the query runs on 查询(F2).
TEST_F(StockFormsTest, EnterInTheKeyBoxRunsNoQuery)
{
    kav::TF_kccx_Hd hd(acc.session(), nullptr, &prompt);
    kav::TF_Kcbj kcbj(acc.session(), nullptr, &prompt);
    const struct {
        const char* name;
        QDialog* window;
        QLineEdit* box;
        kav::DataGrid* grid;
        std::function<void()> query;
    } cases[] = {
        { "TF_kccx_Hd", &hd, hd.tKey, hd.grid, [&] { hd.btnSearchClick(); } },
        { "TF_Kcbj", &kcbj, kcbj.tkey, kcbj.gridKc, [&] { kcbj.alarmQuery(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        ASSERT_EQ(c.grid->rowCount(), 1);
        c.box->setText("zzz");
        c.box->setFocus();
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(c.grid->rowCount(), 1);
        c.query();
        EXPECT_EQ(c.grid->rowCount(), 0);
        c.window->hide();
    }
}

// The foot line of both reminder windows: the stock alarm count from the
// start, the receivable caption alone until the receivable list has been
// read, then with its count.
TEST_F(StockFormsTest, TheFootLineShowsACountWithEveryCaption)
{
    acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values ('K7',?,0,'1000','-1')",
        { QString::fromUtf8("七号客户") });
    acc.db().exec("insert into qmv_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_yfje,k_sfje,k_ljje,k_fkfs,k_djtxt,u_sn) "
                  "values ('XS1','2026-03-01 09:00','kh','K7',50,0,50,'',?,'100001')",
        { QString::fromUtf8("销售出库") });
    kav::TF_Kcbj kcbj(acc.session(), nullptr, &prompt);
    kav::TF_Sjtx sjtx(acc.session(), nullptr, &prompt);
    for (kav::RemindersForm* w : { static_cast<kav::RemindersForm*>(&kcbj), static_cast<kav::RemindersForm*>(&sjtx) }) {
        SCOPED_TRACE(w->metaObject()->className());
        for (int showing = 0; showing < 2; ++showing) {
            w->show();
            EXPECT_EQ(w->lFoot->text(), QString::fromUtf8("库存提醒：1 条    欠款提醒："));
            w->pcMain->setCurrentWidget(w->tabKh);
            ASSERT_EQ(w->gridKh->rowCount(), 1);
            EXPECT_EQ(w->lFoot->text(), QString::fromUtf8("库存提醒：1 条    欠款提醒：1 条"));
            w->hide();
        }
    }
}

// F5 while the customer pick list shows takes the customer, in both reminder
// windows.
TEST_F(StockFormsTest, F5TakesTheCustomerOfThePickList)
{
    acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values ('K7',?,0,'1000','-1')",
        { QString::fromUtf8("七号客户") });
    kav::TF_Kcbj kcbj(acc.session(), nullptr, &prompt);
    kav::TF_Sjtx sjtx(acc.session(), nullptr, &prompt);
    for (kav::RemindersForm* w : { static_cast<kav::RemindersForm*>(&kcbj), static_cast<kav::RemindersForm*>(&sjtx) }) {
        acc.session().dlg.curKhSn.clear();
        w->show();
        w->pcMain->setCurrentWidget(w->tabKh);
        w->khList->showBelow(w->tKhName, QString::fromUtf8("七号"));
        ASSERT_TRUE(w->khList->isVisible());
        QTest::keyClick(w, Qt::Key_F5);
        EXPECT_FALSE(w->khList->isVisible());
        EXPECT_EQ(w->tKhName->text(), QString::fromUtf8("七号客户"));
        EXPECT_EQ(acc.session().dlg.curKhSn, "K7");
        w->hide();
    }
}

// In the start-up reminder typing in the customer box does not filter the
// pick list, so its button shows every customer; in the stock alarm window
// the list keeps to the typed text.
TEST_F(StockFormsTest, ThePickListButtonFiltersOnlyWhereTypingDoes)
{
    for (const char* k : { "K7", "K8" })
        acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values (?,?,0,'1000','-1')",
            { QString(k), QString::fromUtf8("客户") + k });
    kav::TF_Kcbj kcbj(acc.session(), nullptr, &prompt);
    kav::TF_Sjtx sjtx(acc.session(), nullptr, &prompt);
    for (kav::RemindersForm* w : { static_cast<kav::RemindersForm*>(&kcbj), static_cast<kav::RemindersForm*>(&sjtx) }) {
        const bool atLogin = w == &sjtx;
        SCOPED_TRACE(atLogin);
        w->show();
        w->pcMain->setCurrentWidget(w->tabKh);
        const int all = w->khList->grid->rowCount();
        ASSERT_GE(all, 2);
        w->khList->hide();
        w->tKhName->setText("K7");
        QPushButton* pick = nullptr;
        for (QPushButton* b : w->tabKh->findChildren<QPushButton*>())
            if (b->text() == "...")
                pick = b;
        ASSERT_NE(pick, nullptr);
        pick->click();
        ASSERT_TRUE(w->khList->isVisible());
        EXPECT_EQ(w->khList->grid->rowCount(), atLogin ? all : 1);
        w->hide();
    }
}

} // namespace

// Recompute and the outbound-cost synchronisation show their progress and
// run to the end: the progress window offers no button to stop halfway.
TEST_F(StockFormsTest, LongRunsShowTheirProgressWithoutAStopButton)
{
    const struct {
        const char* name;
        std::function<QDialog*()> open;
        std::function<void(QDialog*)> ok;
    } cases[] = {
        { "TF_Kccx_Js", [this] { return new kav::TF_Kccx_Js(acc.session(), nullptr, &prompt); },
            [](QDialog* d) { static_cast<kav::TF_Kccx_Js*>(d)->btnOKClick(); } },
        { "TF_Qmvtj_Tb", [this] { return new kav::TF_Qmvtj_Tb(acc.session(), nullptr, &prompt); },
            [](QDialog* d) { static_cast<kav::TF_Qmvtj_Tb*>(d)->btnOKClick(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> d(c.open());
        d->show();
        bool sawProgress = false;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<kav::ProgressDialog*>(w);
                if (!p || !p->isVisible())
                    continue;
                sawProgress = true;
                for (QPushButton* b : p->findChildren<QPushButton*>())
                    if (b->isVisible())
                        buttons << b->text();
            }
        });
        c.ok(d.get());
        EXPECT_TRUE(sawProgress);
        EXPECT_TRUE(buttons.isEmpty()) << buttons.join(",").toStdString();
    }
}

// The average-cost editor's caution is two lines, the second indented.
TEST_F(StockFormsTest, TheAverageCostCautionHasTwoLines)
{
    kav::TF_Kccx_Jj d(
        acc.session(), nullptr, &prompt, "A", QString::fromUtf8("商品A"), "100001", QString::fromUtf8("主仓库"), 4);
    QStringList notes;
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text().startsWith(QString::fromUtf8("(注意")))
            notes << l->text();
    EXPECT_EQ(notes,
        QStringList { QString::fromUtf8("(注意：因为成本均价是由程序累计计算得到，在计算销售毛利的时候会用到。\n"
                                        "             所以，成本均价不建议经常手动修改。)") });
}
