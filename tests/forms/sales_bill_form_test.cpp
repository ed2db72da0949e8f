#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "posting/line_editor.h"
#include "sales/forms/price.h"
#include "sales/forms/sales_columns.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import_dd.h"
#include "sales/spxs.h"
#include "screenshots.h"
#include "widgets/data_grid.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

class SpxsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kav::registerForms();
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
        auto& v = acc.session().settings.values;
        v.insert("cs_shdj", "0");
        v.insert("cs_xsje", "0");
        v.insert("cs_kc", "0");
        acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kh_lwje,kt_sn,"
                      "ck_sn) select '100002','海川贸易公司','HCMYGS','李经理','020-8765432','广州天河路8号',0,0,kt_sn,"
                      "ck_sn from qmv_khxx where kh_sn='100001'");
        const struct {
            const char* sn;
            const char* name;
            double price;
            int gift;
        } goods[] = { { "30010001", "佳能相纸A4", 35, 0 }, { "30010002", "晨光中性笔", 3, 0 },
            { "30010003", "帆布购物袋", 6, 1 } };
        for (const auto& g : goods) {
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                          "g_jy,dw_name,g_sptm,gc_sn,g_iszp) values (?,?,?,1,1,1,?,?,10,0,0,0,?,?,'',?)",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn), g.gift });
            acc.db().exec(
                "insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values (?,'100001',10,1)", { QString::fromUtf8(g.sn) });
        }
        QDir().mkpath(acc.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
    }

    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    static void selectRows(kav::DataGrid* g, std::initializer_list<int> rows)
    {
        g->setCurrentRow(*rows.begin());
        auto* sel = g->view()->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(SpxsFormTest, FromTheMainWindowToTheStockOfTheGoodsList)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString saved;
    onModal<kav::TF_Spxs>([&](kav::TF_Spxs* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("商品销售"));
        EXPECT_TRUE(f->jsn->text().startsWith("XS"));
        // The customer from the customer list.
        f->tkh->setText(QString::fromUtf8("海川"));
        f->showCustomerPanel(f->tkh->text());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        f->RzPanelKh->choose();
        EXPECT_EQ(f->tkh->text(), QString::fromUtf8("海川贸易公司"));
        EXPECT_EQ(acc.session().dlg.curKhSn, "100002");

        // Two goods through the picker.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(商品销售)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 3);
            ASSERT_TRUE(p->gridGoods->locate("g_sn", "30010001"));
            const int first = p->gridGoods->currentRow();
            ASSERT_TRUE(p->gridGoods->locate("g_sn", "30010002"));
            selectRows(p->gridGoods, { first, p->gridGoods->currentRow() });
            p->tsl->setText("2");
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->tyfje->text(), "76.00"); // 2 x 35 + 2 x 3
        EXPECT_EQ(f->tssje->text(), "76.00");

        // A gift: only gift goods are offered, the gift editor stages it.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(商品赠送)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 1);
            p->gridGoods->setCurrentRow(0);
            selectRows(p->gridGoods, { 0 });
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(商品赠送)"));
                e->btnOK->click();
            });
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 1);
            p->btnOK->click();
        });
        f->btnZpAdd->click();
        ASSERT_EQ(f->gridLines->rowCount(), 3);
        EXPECT_EQ(f->tyfje->text(), "76.00");

        const QString n = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        saved = n;
        EXPECT_EQ(acc.db().value("select ls_yfje from qmv_lsxsd where gl_djh=?", { n }), "76");
        EXPECT_EQ(f->gridLines->rowCount(), 0);

        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 3);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);

        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 3);
        f->rHzb->click();
        f->btn_Zdth->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("整单退货只能在单据表进行！"));
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn1"));
    ASSERT_FALSE(saved.isEmpty()) << prompt.last().toStdString();
    EXPECT_EQ(acc.db().value("select ls_status from qmv_lsxsd where gl_djh=?", { saved }), "1");

    kav::TF_Spxxgl list(acc.session(), nullptr, &prompt);
    list.show();
    const struct {
        const char* goods;
        double stock;
    } expected[] = { { "30010001", 8 }, { "30010002", 8 }, { "30010003", 9 } };
    for (const auto& e : expected) {
        ASSERT_TRUE(list.grid->locate("g_sn", QString::fromUtf8(e.goods)));
        EXPECT_EQ(list.grid->currentValue("g_kc").toDouble(), e.stock) << e.goods;
    }
}

} // namespace

namespace {

TEST_F(SpxsFormTest, ThePriceLevelsPutTheChosenPriceIntoTheEditor)
{
    acc.db().exec("update qmv_goods set g_sj1=33,g_sj2=31,g_sj3=0,g_sj4=0,g_sj5=0 where g_sn='30010001'");
    kav::TF_Price levels(acc.session(), "30010001", QString::fromUtf8("佳能相纸A4"), nullptr, &prompt);
    EXPECT_EQ(levels.windowTitle(), QString::fromUtf8("商品售价选择"));
    EXPECT_EQ(levels.tspsj[0]->text(), "35.00");
    EXPECT_EQ(levels.tspsj[2]->text(), "31.00");
    EXPECT_EQ(levels.tspsj[5]->text(), "0.00");

    // From the sales line editor: the button beside the price.
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    const kav::LineEditorTarget t { kav::LineEditMode::New, "30010001", 0, f.jsn->text(),
        QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
    kav::DocLineEditorDialog d(acc.session(), kav::salesBillKind(), t, "x", nullptr, &prompt);
    kav::SalesColumnRules r;
    r.sale = true;
    r.p = "ls_";
    kav::configureSalesEditor(d, r, QString::fromUtf8("参考售价："), false);
    auto* button = d.findChild<QToolButton*>("btnSpsj");
    ASSERT_NE(button, nullptr);
    onModal<kav::TF_Price>([](kav::TF_Price* p) { p->buttons[1]->click(); });
    button->click();
    EXPECT_EQ(d.tgpjjj->text(), "33");
    EXPECT_DOUBLE_EQ(d.logic().figures().price, 33);
    EXPECT_DOUBLE_EQ(d.logic().figures().total, 33);
    // Esc leaves the price as it was.
    onModal<kav::TF_Price>([](kav::TF_Price* p) { p->reject(); });
    button->click();
    EXPECT_EQ(d.tgpjjj->text(), "33");
}

// 销售订单 from the main window: an order saved and approved, then imported
// into 商品销售 and sold; the order is delivered.
TEST_F(SpxsFormTest, AnOrderFromTheMainWindowIsImportedIntoABillAndDelivered)
{
    // The main window reads the settings afresh: sales orders on in the account set.
    acc.db().exec("update qmv_xtcs set cs_cs008='1'");
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString order;
    onModal<kav::TF_Spdd>([&](kav::TF_Spdd* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("销售订单"));
        EXPECT_TRUE(f->jsn->text().startsWith("XD"));
        f->tkh->setText(QString::fromUtf8("海川"));
        f->showCustomerPanel(f->tkh->text());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        f->RzPanelKh->choose();
        for (const char* code : { "6930010001", "6930010002" }) {
            f->tSptm->setText(QString::fromUtf8(code));
            QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        }
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->tyfje->text(), "38.00");
        order = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(acc.db().value("select ls_status from qmv_xsd where gl_djh=?", { order }), "0");

        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("您确定审核选中的单据吗？"));
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        EXPECT_EQ(f->cxGrid32View->value(0, "dsl").toDouble(), 1.0);
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn3"));
    ASSERT_EQ(acc.db().value("select ls_status from qmv_xsd where gl_djh=?", { order }), "1")
        << prompt.last().toStdString();

    QString bill;
    onModal<kav::TF_Spxs>([&](kav::TF_Spxs* f) {
        EXPECT_TRUE(f->btnCgdImport->isVisible());
        onModal<kav::TF_Spxs_ImportDD>([&](kav::TF_Spxs_ImportDD* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("导入销售订单"));
            ASSERT_EQ(d->gridOrders->rowCount(), 1);
            EXPECT_EQ(d->gridOrderLines->rowCount(), 2);
            d->btnOKClick();
        });
        f->btnCgdImport->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        // The draft with the order's lines: its lines can be changed, deleted and printed.
        EXPECT_TRUE(f->btnModi->isVisible());
        EXPECT_TRUE(f->btnDel->isVisible());
        EXPECT_TRUE(f->btnPrin->isVisible());
        EXPECT_FALSE(f->comCk->isEnabled());
        EXPECT_EQ(f->tkh->text(), QString::fromUtf8("海川贸易公司"));
        EXPECT_EQ(f->tsn2->text(), order);
        EXPECT_EQ(f->tyfje->text(), "38.00");
        bill = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        // The pending list's first columns as wide as the bill asks.
        const struct {
            const char* field;
            int width;
        } widths[] = { { "gl_djh", 124 }, { "ls_xsrq", 138 }, { "kh_name", 180 } };
        for (const auto& w : widths)
            EXPECT_EQ(f->cxGrid2View->view()->columnWidth(f->cxGrid2View->model()->columnOf(w.field)), w.width)
                << w.field;
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn1"));
    EXPECT_EQ(acc.db().value("select ls_status from qmv_lsxsd where gl_djh=?", { bill }), "1")
        << prompt.last().toStdString();
    EXPECT_EQ(acc.db().value(
                  "select group_concat(cast(ls_cksl as integer)||':'||ls_dhbz,' ') from (select * from qmv_xssp where "
                  "gl_djh=? order by id)",
                  { order }),
        "1:1 1:1");
}

} // namespace

#ifdef KAV_SCREENSHOTS
namespace {

// The entry tab with lines and a gift, the pending tab and the saved bill's print preview.
TEST_F(SpxsFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    for (const char* code : { "6930010001", "6930010002", "6930010002" }) {
        f.tSptm->setText(QString::fromUtf8(code));
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    }
    kav::LineEditor gift(acc.session(), kav::salesGiftKind(),
        { kav::LineEditMode::New, "30010003", 0, f.jsn->text(), QDate::currentDate().toString("yyyy-MM-dd"), "100001",
            "100001" });
    ASSERT_TRUE(gift.confirm(prompt));
    f.openGridViewData(gift.djh());
    f.tnote->setText(QString::fromUtf8("门店批发"));
    f.updateBottomJe();
    QApplication::processEvents();
    f.grab().save(dir + "/spxs_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    f.grab().save(dir + "/spxs_pending.png");
    f.previewHook = [&](kav::Report& r) {
        kav::ReportPreview pv(r);
        pv.resize(1000, 900);
        pv.show();
        QApplication::processEvents();
        pv.grab().save(dir + "/spxs_preview.png");
    };
    f.btn_ChaKanClick();
    prompt.answers.push_back(kav::Prompt::Answer::No);
}

} // namespace
#endif
