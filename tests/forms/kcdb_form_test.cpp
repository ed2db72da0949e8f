#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "report/report.h"
#include "screenshots.h"
#include "stock/forms/kcdb.h"
#include "stock_form_fixture.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class KcdbFormTest : public kavtest::StockFormTest {
protected:
    static void scan(kav::TF_Kcdb* f, const QString& code)
    {
        f->tSptm->setText(code);
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
    }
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
        pickRow([f] { f->btnAddOld->click(); }, 1, "2",
            [](kav::DocPickerDialog* p) {
                EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(库存调拨)"));
                EXPECT_EQ(p->gridGoods->rowCount(), 2);
            },
            [](kav::DocLineEditorDialog* e) { EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(库存调拨)")); });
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

        // Pending: both warehouse names, found by the receiving one's; approve.
        f->cxPage->setCurrentIndex(1);
        f->tchkKey->setText(QString::fromUtf8("门店"));
        f->btnSearch2Click();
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

// The transfer window's own ways on the frame: its add button, a refused
// future date puts today back, a draft within one warehouse is not
// previewed, the picker picks one goods at a time and asks about its staged
// rows in its own words, the pending lines name their document, the query
// tab starts on this month and lists a goods' transfers below it.
TEST_F(KcdbFormTest, TheTransferWindowsOwnWaysOnTheFrame)
{
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    EXPECT_EQ(f.btnAddOld->text(), QString::fromUtf8("添加商品(F2)"));
    EXPECT_FALSE(f.btnAddNew->isVisibleTo(&f));
    // The note and the pending search take none of the characters that upset a search.
    for (QLineEdit* e : { f.tnote, f.tchkKey }) {
        e->clear();
        QTest::keyClicks(e, QStringLiteral("A'1,%"));
        EXPECT_EQ(e->text(), QStringLiteral("A1"));
        e->clear();
    }

    const QDate today = QDate::currentDate();
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.dateCg->setDate(today.addDays(2));
    EXPECT_TRUE(prompt.last().startsWith(QString::fromUtf8("您选择的日期：")));
    EXPECT_EQ(f.dateCg->date(), today);
    EXPECT_TRUE(f.jsn->text().startsWith(QStringLiteral("DB") + today.toString(QStringLiteral("yyMMdd"))));

    scan(&f, "6910010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    QDir().mkpath(acc.path("report"));
    QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/kcdbd.fr3"), acc.path("report/kcdbd.fr3"));
    int previews = 0;
    f.previewHook = [&](kav::Report&) { ++previews; };
    f.comCk2->setCurrentIndex(0);
    f.printDraft(true);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("调出仓库与调入仓库不能相同！"));
    EXPECT_EQ(previews, 0);
    f.comCk2->setCurrentIndex(1);
    f.printDraft(true);
    EXPECT_EQ(previews, 1) << prompt.last().toStdString();

    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        EXPECT_EQ(p->gridGoods->view()->selectionMode(), QAbstractItemView::SingleSelection);
        // A row staged before (by the line editor) is still there at closing.
        acc.db().exec("insert into qmv_tempspxf2 (g_sn,ts_sl,ts_dj,ts_zje,a_name) values ('10010002',1,260,260,?)",
            { acc.session().login.a_name });
        prompt.answers.push_back(kav::Prompt::Answer::No);
        p->btnCancel->click();
    });
    f.btnAddOld->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("所选商品还未保存，是否保存？"));
    EXPECT_EQ(acc.db().value("select count(*) from qmv_tempspxf2"), "0");

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    const QString n = f.cxGrid2View->value(0, "gl_djh").toString();
    EXPECT_EQ(f.lShParty->text(), QString::fromUtf8("单据编号："));
    EXPECT_EQ(f.lShPartyName->text(), n);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();

    f.tdate11->setDate(QDate(2020, 1, 1));
    f.cxPage->setCurrentIndex(2);
    EXPECT_EQ(f.tdate11->date(), QDate(today.year(), today.month(), 1));
    // The period and the advanced query are the only filters.
    EXPECT_FALSE(f.tKey3->isVisibleTo(&f));
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    f.rHzb->click();
    ASSERT_EQ(f.cxGrid33View->rowCount(), 1);
    ASSERT_EQ(f.cxGrid34View->rowCount(), 1);
    EXPECT_TRUE(f.cxGrid34View->isColumnShown("gl_djh"));
    EXPECT_TRUE(f.cxGrid34View->isColumnShown("drck"));
    EXPECT_EQ(f.cxGrid34View->text(0, "gl_djh"), n);
    f.close();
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
