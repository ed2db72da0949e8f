#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "screenshots.h"
#include "stock/forms/kcdb.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Stock of two goods in the main warehouse "100001", a second warehouse
// "100002"; negative stock forbidden, approve-on-save off, repeated scans add up.
class KcdbFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        // The main window reads the settings anew when it starts.
        acc.db().exec("update qmv_xtcs set cs_shdj=0,cs_kc=0,cs_possk=1,cs_dbdj=0");
        kav::loadSystemSettings(acc.session());
        acc.db().exec(
            "insert into qmv_ckxx (ck_sn,ck_name,ck_default) values ('100002',?,0)", { QString::fromUtf8("门店仓库") });
        const struct {
            const char* sn;
            const char* name;
            double cost, stock;
        } goods[] = { { "10010001", "金士顿内存条8G", 150, 20 }, { "10010002", "希捷硬盘1TB", 260, 8 } };
        for (const auto& g : goods) {
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,"
                          "g_sptm,gc_sn) values (?,?,?,?,?,?,?,?,0,0,?,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.cost, g.cost, g.cost,
                    g.cost * 1.2, g.stock, QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn) });
            acc.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                          "(?,'100001',?,?,0,?,?)",
                { QString::fromUtf8(g.sn), g.stock, g.stock, g.cost, g.cost * g.stock });
            acc.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                          "(?,'100002',0,0,0,0,0)",
                { QString::fromUtf8(g.sn) });
        }
        kav::checkYhspKc(acc.session());
        kav::registerForms();
    }

    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    static void scan(kav::TF_Kcdb* f, const QString& code)
    {
        f->tSptm->setText(code);
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(KcdbFormTest, TransferFromTheMainWindowThroughApprovalAndUnapproval)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    bool opened = false;
    onModal<kav::TF_Kcdb>([&](kav::TF_Kcdb* f) {
        opened = true;
        // A failed assertion leaves the step early: the window closes all the same.
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("库存调拨"));
        EXPECT_TRUE(f->jsn->text().startsWith("DB"));
        EXPECT_EQ(f->comCk->currentText(), QString::fromUtf8("主仓库"));
        EXPECT_EQ(f->comCk2->currentText(), QString::fromUtf8("门店仓库"));

        // Three scans of one barcode: one line of three at the cost price.
        for (int i = 0; i < 3; ++i)
            scan(f, "6910010001");
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_EQ(f->gridLines->value(0, "db_sl").toDouble(), 3.0);
        EXPECT_EQ(f->gridLines->value(0, "db_dj").toDouble(), 150.0);

        // One more through the picker and the transfer line editor.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(库存调拨)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 2);
            p->gridGoods->setCurrentRow(1);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            sel->select(p->gridGoods->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(库存调拨)"));
                e->tsl->setText("2");
                e->btnOKClick();
            });
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->gridLines->value(1, "db_dj").toDouble(), 260.0);

        // The same warehouse on both sides is refused.
        f->comCk2->setCurrentIndex(0);
        f->btnOK->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("调出仓库与调入仓库不能相同！"));
        f->comCk2->setCurrentIndex(1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);

        // Pending: both warehouse names; approve.
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid2View->value(0, "drck").toString(), QString::fromUtf8("门店仓库"));
        EXPECT_EQ(f->cxGrid3View->rowCount(), 2);
        const QString n = f->cxGrid2View->value(0, "gl_djh").toString();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        EXPECT_EQ(acc.db().value("select kc_sl from qmv_kcsp where g_sn='10010001' and ck_sn='100002'").toDouble(), 3);

        // Query: documents, goods totals and lines; un-approval only in the document view.
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        f->rHzb->click();
        EXPECT_EQ(f->cxGrid33View->rowCount(), 2);
        f->btn_UnChkClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("取消审核操作只能在“单据表”进行。"));
        f->rMxb->click();
        EXPECT_EQ(f->cxGrid5View->rowCount(), 2);
        f->rDjb->click();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btn_UnChkClick();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 0);
        EXPECT_EQ(acc.db().value("select db_status from qmv_kcdbd where gl_djh=?", { n }), "0");
    });
    main.openModule(*kav::findGate("btn_Menu3_Btn1"));
    EXPECT_TRUE(opened) << prompt.last().toStdString();
}

#ifdef KAV_SCREENSHOTS
// The transfer's entry tab for the screenshot tool.
TEST_F(KcdbFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    f.FormActivate();
    for (const char* code : { "6910010001", "6910010001", "6910010002" })
        scan(&f, QString::fromUtf8(code));
    f.tnote->setText(QString::fromUtf8("门店补货"));
    QApplication::processEvents();
    f.grab().save(dir + "/kcdb_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::No);
}
#endif

} // namespace
