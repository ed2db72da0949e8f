#include "app/main_form.h"
#include "app/register_forms.h"
#include "forms_test.h"
#include "frontdesk/forms/wxgl.h"
#include "frontdesk/forms/wxgl_add.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "frontdesk/forms/wxgl_selefw.h"
#include "frontdesk/forms/wxgl_set.h"
#include "frontdesk/wxgl_orders.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

class RepairWindowsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc,g_jy,gc_sn,g_sptm,g_sj,g_xspl) "
                      "values ('A','内存条','NCT','条',10,5,0,'1000','690A',30,0)");
        set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                      "values ('A','100001',5,5,0,12,60)");
        set.db().exec("update qmv_goods set g_pjjj=12 where g_sn='A'");
    }
    QString value(const QString& sql) { return set.db().value(sql); }
    void sheet(const QString& number);

    // KAV_SCREENSHOT_DIR names a folder for pictures of the windows (run under
    // Xvfb to see real windows).
    static void picture(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(dir + "/" + name + ".png");
    }
};

// The shipped order sheet over the order's data.
void RepairWindowsTest::sheet(const QString& number)
{
    kav::RepairOrders::Sheet data = kav::RepairOrders(set.session(), prompt).sheet(number);
    kav::Report report;
    report.loadFromFile(
        kav::reportTemplatePath(QStringLiteral(KAV_SOURCE_DIR "/resources/program"), kav::RepairOrders::sheetReport()));
    for (const auto& [name, value] : data.variables)
        report.setVariable(name, value);
    report.setDataSet(QStringLiteral("frxDBDataset1"), data.parts);
    report.setDataSet(QStringLiteral("frxDBDataset6"), data.services);
    ASSERT_GE(report.prepare(), 1);
    const QString page = report.pageTexts(0).join('|');
    for (const QString& shown : { number, QStringLiteral("内存条"), QStringLiteral("更换主板"),
             QStringLiteral("笔记本电脑"), QStringLiteral("普通客户") })
        EXPECT_TRUE(page.contains(shown)) << shown.toStdString();
    const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QSizeF mm = report.pageSizeMm();
    QImage img(int(mm.width() * 4), int(mm.height() * 4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    report.renderPage(painter, 0, 4.0);
    painter.end();
    img.save(dir + "/wxgl_sheet.png");
}

// The road of one repair order from the main window: intake, a part and a
// service, pickup with the parts sale, withdrawal.
TEST_F(RepairWindowsTest, RepairOrderFromTheMainWindow)
{
    set.session().login = { "100001", "admin", "100001", "qmv.mdb", "默认帐套" };
    kav::TF_MainForm main(set.session(), &prompt);
    main.show();
    main.FormActivate();
    bool ran = false;
    onModal<kav::TF_Wxgl>([this, &ran](kav::TF_Wxgl* w) {
        EXPECT_EQ(w->windowTitle(), "维修管理");
        EXPECT_EQ(w->cxGrid11View->rowCount(), 0);
        EXPECT_TRUE(w->btn_QuJian->isEnabled());

        onModal<kav::TF_Wxgl_Add2>([](kav::TF_Wxgl_Add2* e) {
            EXPECT_EQ(e->windowTitle(), "修改维修单");
            EXPECT_TRUE(e->gldjh->text().startsWith("WX"));
            EXPECT_EQ(e->comBxlx->currentText(), "非保修");
            e->comSpmc->setCurrentText("笔记本电脑");
            e->tggxh->setText("ThinkPad X1");
            e->comGzms->setCurrentText("不能开机");
            e->twxfy->setText("20");
            e->twxfy->textEdited("20");
            EXPECT_EQ(e->tsfje->text(), "20.00");
            picture(e, "wxgl_editor");
            e->btnOKClick();
        });
        w->btn_AddClick();
        ASSERT_EQ(w->cxGrid11View->rowCount(), 1);
        const QString n = w->currentOpen();
        EXPECT_EQ(w->khname->text(), "笔记本电脑");

        onModal<kav::TF_Wxgl_SeleFw>([](kav::TF_Wxgl_SeleFw* s) {
            s->txmmc->setText("更换主板");
            s->tgsj->setText("50");
            s->btnOKClick();
        });
        w->btnAddFwClick();

        onModal<kav::TF_Wxgl_Add>([this](kav::TF_Wxgl_Add* picker) {
            ASSERT_EQ(picker->cxGridView->rowCount(), 1);
            onModal<kav::TF_Wxgl_Sele>([](kav::TF_Wxgl_Sele* line) {
                EXPECT_EQ(line->gname->text(), "内存条");
                EXPECT_EQ(line->gkc->text(), "5");
                line->tsl->setText("2");
                line->tsl->textEdited("2");
                EXPECT_EQ(line->lzje->text(), "60");
                line->btnOKClick();
            });
            picker->btnSeleClick();
            ASSERT_EQ(picker->cxGrid1View->rowCount(), 1);
            picture(picker, "wxgl_picker");
            picker->btnOKClick();
        });
        w->btnAddClick();
        ASSERT_EQ(w->cxGrid12View->rowCount(), 2);
        EXPECT_EQ(w->cxGrid11View->currentText("wx_hjfy"), "130");
        picture(w, "wxgl_workbench");

        onModal<kav::TF_Wxgl_Set>([](kav::TF_Wxgl_Set* st) {
            EXPECT_EQ(st->windowTitle(), "维修状态设置");
            st->comQz->setCurrentText("已完成");
            EXPECT_EQ(st->comZt->currentText(), "已维修");
            EXPECT_EQ(st->comJszt->currentText(), "己结算");
            st->btnOKClick();
        });
        w->btn_QuJianClick();
        EXPECT_EQ(w->cxGrid11View->rowCount(), 0);
        const QString sale = value("select wx_bcxx from qmv_wxd");
        EXPECT_TRUE(sale.startsWith("XS"));
        EXPECT_EQ(value("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "3");

        w->tabs->setCurrentIndex(1);
        ASSERT_EQ(w->cxGrid21View->rowCount(), 1);
        EXPECT_EQ(w->wxdbh->text(), n);
        EXPECT_EQ(w->cxGrid22View->rowCount(), 2);
        picture(w, "wxgl_archived");
        sheet(n);
        w->rMxb->setChecked(true);
        EXPECT_EQ(w->cxGrid5View->rowCount(), 2);
        // The main window hands its scripted prompt on to the windows it opens.
        prompt.clear();
        w->btn_UnChkClick();
        EXPECT_EQ(prompt.last(), "撤回维修单操作只能在“单据表”进行。");
        w->rDjb->setChecked(true);
        prompt.clear();
        prompt.yes();
        w->btn_UnChkClick();
        ASSERT_FALSE(prompt.log.empty());
        EXPECT_EQ(prompt.log.front().text, "您的操作将撤回当前选中的维修单据：" + n + "，确认吗？");
        EXPECT_EQ(w->cxGrid21View->rowCount(), 0);
        EXPECT_EQ(value("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn='100001'"), "5");
        EXPECT_EQ(value("select count(*) from qmv_lsxsd"), "0");
        w->tabs->setCurrentIndex(0);
        EXPECT_EQ(w->cxGrid11View->rowCount(), 1);
        ran = true;
        w->reject();
    });
    main.btn_Wxgl->click();
    EXPECT_TRUE(ran);
    main.hide();
}

} // namespace
