#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date.h"
#include "docui/serial_choice_panel.h"
#include "report/report.h"
#include "screenshots.h"
#include "stock/forms/bsby.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock_form_fixture.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace {

class KcdbFormTest : public kavtest::StockFormTest {
protected:
    static void scan(kav::TF_Kcdb* f, const QString& code)
    {
        f->tSptm->setText(code);
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
    }
    // The window shown at 1200×800 with one scanned line of goods 10010001.
    void showWithOneLine(kav::TF_Kcdb& f)
    {
        f.resize(1200, 800);
        f.show();
        f.FormActivate();
        scan(&f, "6910010001");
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
            [](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(库存调拨)"));
                // How serials are typed, in a label above the memo.
                const QList<QLabel*> labels = e->serialPage->findChildren<QLabel*>();
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [e](QLabel* l) {
                    return l->isVisibleTo(e) && l->text() == QString::fromUtf8("输入串号,支持手工输入或扫描输入");
                }));
                EXPECT_TRUE(e->txlh->placeholderText().isEmpty());
            });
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

// A draft between two warehouses that share a name is neither previewed nor
// saved; the line editor takes the ticks off the goods' serial numbers in
// every warehouse, not only in the sending one.
TEST_F(KcdbFormTest, OneWarehouseNameOnBothSidesAndTheEditorsTicks)
{
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    showWithOneLine(f);
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    QDir().mkpath(acc.path("report"));
    QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/kcdbd.fr3"), acc.path("report/kcdbd.fr3"));
    int previews = 0;
    f.previewHook = [&](kav::Report&) { ++previews; };
    acc.db().exec("update qmv_ckxx set ck_name=(select ck_name from qmv_ckxx where ck_sn='100001') where "
                  "ck_sn='100002'");
    f.FormActivate();
    ASSERT_EQ(f.comCk->currentText(), f.comCk2->currentText());
    ASSERT_NE(kav::currentComSn(f.comCk), kav::currentComSn(f.comCk2));
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    f.printDraft(true);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("调出仓库与调入仓库不能相同！"));
    EXPECT_EQ(previews, 0);
    f.btnOK->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("调出仓库与调入仓库不能相同！"));
    EXPECT_EQ(acc.db().value("select count(*) from qmv_kcdbd"), "0");

    for (const char* w : { "100001", "100002" })
        acc.db().exec("insert into qmv_tkc (g_sn,t_jhrq,t_xlh,t_sl,ck_sn,t_sele) values ('10010001','2020-01-01',?,1,?,1)",
            { QStringLiteral("SN") + QString::fromUtf8(w), QString::fromUtf8(w) });
    QString ticked = "-";
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        ticked = acc.db().value("select count(*) from qmv_tkc where t_sele<>0");
        e->reject();
    });
    f.btnModi->click();
    EXPECT_EQ(ticked, "0");
    f.close();
}

// The line editor offers the serials of the sending warehouse whose stock
// mark is 1: not those gone out (0), nor a row marked otherwise (2).
TEST_F(KcdbFormTest, TheEditorOffersTheSerialsMarkedInStock)
{
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    showWithOneLine(f);
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    for (const auto& [serial, mark, warehouse] : { std::tuple { "S1", 1, "100001" }, std::tuple { "S2", 2, "100001" },
             std::tuple { "S0", 0, "100001" }, std::tuple { "W1", 1, "100002" } })
        acc.db().exec(
            "insert into qmv_tkc (g_sn,t_jhrq,t_xlh,t_sl,ck_sn,t_sele) values ('10010001','2020-01-01',?,?,?,0)",
            { QString::fromUtf8(serial), mark, QString::fromUtf8(warehouse) });
    QStringList offered { QStringLiteral("-") };
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        offered.clear();
        if (e->serialChoice)
            for (int r = 0; r < e->serialChoice->gridCh->rowCount(); ++r)
                offered << e->serialChoice->gridCh->text(r, QStringLiteral("t_xlh"));
        e->reject();
    });
    f.btnModi->click();
    EXPECT_EQ(offered, QStringList { QStringLiteral("S1") });
    f.close();
}

// The pickers of the transfer, the loss and overflow and the stocktake
// windows open with their goods lists in the statement's order, however the
// operator sorted them the time before.
TEST_F(KcdbFormTest, StockPickersOpenUnsorted)
{
    kav::TF_Kcdb transfer(acc.session(), nullptr, &prompt);
    kav::TF_Bsby loss(acc.session(), nullptr, &prompt);
    kav::TF_Kcpd count(acc.session(), nullptr, &prompt);
    const struct {
        kav::DocFrameForm* form;
        const char* name;
    } forms[] = { { &transfer, "kcdb" }, { &loss, "bsby" }, { &count, "kcpd" } };
    for (const auto& c : forms) {
        kav::DocFrameForm& f = *c.form;
        f.show();
        f.FormActivate();
        if (&f == &loss) {
            loss.comDjlx->setCurrentIndex(0);
            loss.comDjlxChange();
        }
        int sorted[2] = { -2, -2 };
        for (int round = 0; round < 2; ++round) {
            onModal<kav::DocPickerDialog>([&, round](kav::DocPickerDialog* p) {
                sorted[round] = p->gridGoods->view()->horizontalHeader()->sortIndicatorSection();
                p->gridGoods->sortBy(QStringLiteral("kc_sl"), true);
                p->btnCancel->click();
            });
            f.btnAddOld->click();
        }
        EXPECT_EQ(sorted[0], -1) << c.name;
        EXPECT_EQ(sorted[1], -1) << c.name;
        f.close();
    }
}

// Leaving the date box renumbers the draft by its day, also when the day
// stayed: a number another operator saved meanwhile is left for the next.
TEST_F(KcdbFormTest, LeavingTheDateBoxRenumbersByTheDay)
{
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    const QString n = f.jsn->text();
    QMetaObject::invokeMethod(f.dateCg, "editingFinished");
    EXPECT_EQ(f.jsn->text(), n);
    acc.db().exec("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,u_sn,a_name) values "
                  "(?,'100001','100002',?,0,'100001','op2')",
        { n, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00") });
    QMetaObject::invokeMethod(f.dateCg, "editingFinished");
    EXPECT_NE(f.jsn->text(), n);
    EXPECT_TRUE(f.jsn->text().startsWith(QStringLiteral("DB") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
    f.close();
}

// A change from the pending tab gives the entry tab a number of today,
// whatever day the entry tab shows.
TEST_F(KcdbFormTest, AChangeFromThePendingTabNumbersTheEntryTabByToday)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    acc.db().exec("insert into qmv_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,u_sn,a_name) values "
                  "('DB9901010001','100001','100002',?,0,'100001','op2')",
        { yesterday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00") });
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    f.dateCg->setDate(yesterday);
    emit f.dateCg->editingFinished();
    ASSERT_TRUE(f.jsn->text().startsWith(QStringLiteral("DB") + yesterday.toString(QStringLiteral("yyMMdd"))));
    f.btnSearch2Click();
    ASSERT_GT(f.cxGrid2View->rowCount(), 0);
    f.btn_Date->setEnabled(true);
    onModal<kav::TF_ModiDate>([](kav::TF_ModiDate* d) { QTest::keyClick(d, Qt::Key_F5); });
    f.btn_DateClick();
    EXPECT_TRUE(
        f.jsn->text().startsWith(QStringLiteral("DB") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
    f.close();
}

// Goods taken through the picker lock the out-warehouse, a scan does not;
// once locked it stays so while lines are left, and an empty grid opens it.
TEST_F(KcdbFormTest, OnlyThePickerLocksTheOutWarehouse)
{
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    ASSERT_TRUE(f.comCk->isEnabled());
    scan(&f, "6910010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_TRUE(f.comCk->isEnabled());
    pickRow([&] { f.btnAddOld->click(); }, 1, "1");
    ASSERT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_FALSE(f.comCk->isEnabled());
    scan(&f, "6910010001");
    EXPECT_FALSE(f.comCk->isEnabled());
    const bool lockedAfter[] = { true, false };
    for (bool locked : lockedAfter) {
        f.gridLines->setCurrentRow(0);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f.btnDel->click();
        EXPECT_EQ(f.comCk->isEnabled(), !locked) << f.gridLines->rowCount();
    }
    ASSERT_EQ(f.gridLines->rowCount(), 0);
    f.close();
}

// The note box takes as many characters as the document keeps: 200 on a
// transfer, 100 on a loss or overflow report.
TEST_F(KcdbFormTest, TheNoteTakesAsManyCharactersAsTheDocumentKeeps)
{
    kav::TF_Kcdb transfer(acc.session(), nullptr, &prompt);
    kav::TF_Bsby loss(acc.session(), nullptr, &prompt);
    const struct {
        const char* name;
        QLineEdit* box;
        int kept;
    } cases[] = { { "transfer", transfer.tnote, 200 }, { "loss and overflow", loss.tnote, 100 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->clear();
        QTest::keyClicks(c.box, QString(250, QLatin1Char('x')));
        EXPECT_EQ(c.box->text().size(), c.kept);
    }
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
