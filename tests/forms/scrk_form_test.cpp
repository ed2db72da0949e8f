#include "accounts/forms/dept.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date_ly.h"
#include "docui/party_panel.h"
#include "forms_test.h"
#include "stock/forms/scrk.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// One product without stock; approve-on-save off, negative stock forbidden.
class ScrkFormTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.session().login.zt_dbname = QStringLiteral("qmv.mdb");
        set.session().login.zt_name = QString::fromUtf8("默认帐套");
        set.db().exec("update qmv_xtcs set cs_shdj=0,cs_kc=0,cs_cgdj=0");
        kav::loadSystemSettings(set.session());
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,g_sptm,"
                      "gc_sn) values ('20010001',?,'JXG',80,80,80,120,0,0,0,?,'6920010001','')",
            { QString::fromUtf8("机箱"), QString::fromUtf8("个") });
        set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                      "('20010001','100001',0,0,0,0,0)");
        kav::checkYhspKc(set.session());
        kav::registerForms();
    }

    // A production document of today 08:00 (a return with `flag` -1) of one
    // goods 20010001 at 80, its header total 80.
    void document(const QString& number, int flag, int status)
    {
        const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 08:00";
        set.db().exec("insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_flag,a_name,"
                      "sc_checker,sc_chkrq,sc_note) select ?,'100001',de_sn,'100001',?,80,80,?,?,'admin','','','' "
                      "from qmv_dept order by id limit 1",
            { number, now, status, flag });
        set.db().exec("insert into qmv_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values "
                      "(?,'20010001',1,80,80,?,'admin')",
            { number, flag });
    }

    // The receipt's window (the return's with `ret`) shown on its pending tab.
    std::unique_ptr<kav::TF_Scrk> pendingTab(bool ret)
    {
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->show();
        f->FormActivate();
        f->cxPage->setCurrentIndex(1);
        return f;
    }
};

TEST_F(ScrkFormTest, ReceiptAndReturnFromTheMainWindow)
{
    kav::TF_MainForm main(set.session(), &prompt);
    main.FormActivate();
    bool opened = false;
    onModal<kav::TF_Scrk>([&](kav::TF_Scrk* f) {
        opened = true;
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("生产入库"));
        EXPECT_TRUE(f->jsn->text().startsWith("SC"));
        // Two scans make two lines at the average cost.
        for (int i = 0; i < 2; ++i) {
            f->tSptm->setText("6920010001");
            QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        }
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        // A scan reopens the lines on their first row (the row an edit after
        // scanning opens).
        EXPECT_EQ(f->gridLines->currentRow(), 0);
        EXPECT_EQ(f->gridLines->value(0, "sc_dj").toDouble(), 80.0);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        EXPECT_EQ(set.db().value("select kc_sl from qmv_kcsp where g_sn='20010001' and ck_sn='100001'").toDouble(), 2);
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid31View->value(0, "zsl").toDouble(), 2);
        f->rHzb->click();
        ASSERT_EQ(f->cxGrid33View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid34View->rowCount(), 2);
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn5"));
    ASSERT_TRUE(opened) << prompt.last().toStdString();

    bool returned = false;
    onModal<kav::TF_Sctk>([&](kav::TF_Sctk* f) {
        returned = true;
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("生产退库"));
        EXPECT_TRUE(f->jsn->text().startsWith("ST"));
        // The picker lists the produced goods; the editor refuses more than the stock.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            ASSERT_EQ(p->gridGoods->rowCount(), 1);
            p->gridGoods->setCurrentRow(0);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            sel->select(p->gridGoods->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("生产退库商品设置"));
                e->tsl->setText("3");
                emit e->tsl->textEdited("3");
                e->btnOKClick();
                EXPECT_EQ(prompt.last(), QString::fromUtf8("库存数量小于退货数量，不能退货！"));
                e->tsl->setText("1");
                emit e->tsl->textEdited("1");
                e->btnOKClick();
            });
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid2View->value(0, "sc_yfje").toDouble(), -80.0);
        // "更改" stays on without the right to change dates; the return's
        // lines have no pop-up menu.
        set.session().settings.canModiDjRq = false;
        f->FormActivate();
        EXPECT_TRUE(f->btn_Date->isEnabled());
        EXPECT_EQ(f->gridLines->view()->contextMenuPolicy(), Qt::NoContextMenu);
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn4"));
    EXPECT_TRUE(returned) << prompt.last().toStdString();
}

TEST_F(ScrkFormTest, AReturnLocksItsWarehouseWhileItHasLinesAReceiptDoesNot)
{
    set.db().exec(
        "insert into qmv_ckxx (ck_sn,ck_name,ck_default) values ('100002',?,0)", { QString::fromUtf8("分仓库") });
    const struct {
        bool ret;
        bool lockedWithLines;
    } cases[] = { { true, true }, { false, false } };
    for (const auto& c : cases) {
        std::unique_ptr<kav::TF_Scrk> f = c.ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                                : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->FormActivate();
        EXPECT_TRUE(f->comCk->isEnabled()) << c.ret;
        // A draft line left under the number (as a picker leaves it).
        set.db().exec(
            "insert into qmv_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,a_name) values (?,'20010001',80,1,"
            "80,?,?)",
            { f->jsn->text(), c.ret ? -1 : 1, set.session().login.a_name });
        f->FormActivate();
        ASSERT_EQ(f->gridLines->rowCount(), 1) << c.ret;
        // The activation opens the choice over the left line; the line's
        // button state locks a return's.
        EXPECT_TRUE(f->comCk->isEnabled()) << c.ret;
        f->updateBottomJe();
        EXPECT_EQ(f->comCk->isEnabled(), !c.lockedWithLines) << c.ret;
        // Deleting the last line frees it.
        f->gridLines->setCurrentRow(0);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnDel->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0) << c.ret;
        EXPECT_TRUE(f->comCk->isEnabled()) << c.ret;
    }
}

// The production line editor: cost price, quantity, note and serials only;
// a return offers the serials in stock; the serial page shows also to an
// operator who may not see costs.
TEST_F(ScrkFormTest, TheLineEditorTakesCostQuantityNoteAndSerials)
{
    set.db().exec(
        "insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_jhrq,t_sl,t_sele) values ('20010001','100001','SN-1','',1,0)");
    for (const bool ret : { true, false }) {
        set.session().settings.canSeeCbj = !ret;
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->FormActivate();
        set.db().exec(
            "insert into qmv_scrksp (gl_djh,g_sn,sc_dj,sc_sl,sc_zje,sc_flag,a_name) values (?,'20010001',80,1,"
            "80,?,?)",
            { f->jsn->text(), ret ? -1 : 1, set.session().login.a_name });
        f->FormActivate();
        ASSERT_EQ(f->gridLines->rowCount(), 1) << ret;
        f->gridLines->setCurrentRow(0);
        bool shown = false;
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            shown = true;
            const auto closer = qScopeGuard([e] { e->reject(); });
            for (QWidget* w :
                { static_cast<QWidget*>(e->ttax), static_cast<QWidget*>(e->ttaxdj), static_cast<QWidget*>(e->tdzl),
                    static_cast<QWidget*>(e->tzje), static_cast<QWidget*>(e->comDw), static_cast<QWidget*>(e->gscjj) })
                EXPECT_FALSE(w->isVisibleTo(e)) << ret;
            EXPECT_EQ(e->tgpjjj->isVisibleTo(e), !ret); // the cost only for those who see costs
            EXPECT_EQ(e->pages->indexOf(e->gridHistory), -1);
            EXPECT_TRUE(e->pages->isVisibleTo(e)) << ret;
            EXPECT_EQ(e->pages->tabText(e->pages->indexOf(e->serialPage)), QString::fromUtf8("商品串号"));
            EXPECT_EQ(e->serialChoice != nullptr, ret);
            EXPECT_EQ(e->tnote->maxLength(), 60);
            const std::pair<QWidget*, const char*> captions[] = { { e->tgpjjj, "成本价：" }, { e->dwname, "单位：" },
                { e->colorname, "颜色：" }, { e->gbz, "备注：" } };
            for (QLabel* l : e->findChildren<QLabel*>())
                for (const auto& [value, caption] : captions)
                    if (l->buddy() == value) {
                        EXPECT_EQ(l->text(), QString::fromUtf8(caption)) << ret;
                    }
            // The serial page's one label, above the memo.
            QStringList labels;
            for (QLabel* l : e->serialPage->findChildren<QLabel*>())
                if (l->isVisibleTo(e) && !l->text().isEmpty() && l->text() != QString::fromUtf8("可选串号："))
                    labels << l->text();
            EXPECT_EQ(labels, QStringList { QString::fromUtf8("输入串号,支持手工输入或扫描输入") }) << ret;
            EXPECT_TRUE(e->txlh->placeholderText().isEmpty()) << ret;
        });
        f->btnModi->click();
        EXPECT_TRUE(shown) << ret;
    }
}

// The query tab's department box of the receipt and of the return: its hint
// and the department list beside it, which fills the box and leaves the
// draft's department as it was.
TEST_F(ScrkFormTest, TheQueryDepartmentBoxHasTheDepartmentList)
{
    set.db().exec("insert into qmv_dept (de_sn,de_name) values ('100002',?)", { QString::fromUtf8("装配车间") });
    std::unique_ptr<kav::TF_Scrk> windows[] = { std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt),
        std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt) };
    for (const auto& f : windows) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        f->FormActivate();
        const QString draftDept = f->tparty->text();
        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->tKhName1->toolTip(), QString::fromUtf8("不存在的地区保存后会自动加入"));
        ASSERT_NE(f->SpeedButton1, nullptr);
        f->SpeedButton1->click();
        ASSERT_TRUE(f->partyPanel->isVisible());
        EXPECT_FALSE(f->partyPanel->btnAdd->isVisible());
        ASSERT_TRUE(f->partyPanel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
        f->partyPanel->btnOK->click();
        EXPECT_FALSE(f->partyPanel->isVisible());
        EXPECT_EQ(f->tKhName1->text(), QString::fromUtf8("装配车间"));
        EXPECT_EQ(f->tparty->text(), draftDept);
        f->hide();
    }
}

// F8 opens the department add dialog while the department list shows, on
// the entry tab and on the query tab (where the list has no add button), in
// the receipt and the return window.
TEST_F(ScrkFormTest, F8AddsADepartmentFromTheListOnEveryTab)
{
    std::unique_ptr<kav::TF_Scrk> windows[] = { std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt),
        std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt) };
    for (const auto& f : windows) {
        f->show();
        f->FormActivate();
        for (const bool query : { false, true }) {
            SCOPED_TRACE(f->objectName().toStdString() + (query ? " query tab" : " entry tab"));
            if (query) {
                f->cxPage->setCurrentIndex(2);
                f->SpeedButton1->click();
            } else {
                f->cxPage->setCurrentIndex(0);
                f->showPartyPanel(QString());
            }
            ASSERT_TRUE(f->partyPanel->isVisible());
            bool opened = false;
            onModal<kav::TF_Dept>([&](kav::TF_Dept* d) {
                opened = true;
                d->reject();
            });
            QTest::keyClick(f.get(), Qt::Key_F8);
            EXPECT_TRUE(opened);
            if (!opened)
                QApplication::processEvents();
            f->partyPanel->hide();
        }
        f->hide();
    }
}

// F2 on the production query tab does nothing; its search button searches.
TEST_F(ScrkFormTest, F2DoesNothingOnTheProductionQuery)
{
    kav::TF_Scrk f(set.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(2);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 0);
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 08:00";
    set.db().exec("insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq,sc_sfje,sc_status,sc_flag,a_name,sc_checker,"
                  "sc_chkrq,sc_note) select 'SC0001','100001',de_sn,'100001',?,80,1,1,'admin','admin','','' from "
                  "qmv_dept order by id limit 1",
        { now });
    set.db().exec("insert into qmv_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values "
                  "('SC0001','20010001',1,80,80,1,'admin')");
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    f.btnSearch1Click();
    EXPECT_EQ(f.cxGrid31View->rowCount(), 1);
}

// A date after today answered No puts today into the date box, and the draft
// keeps the number it had (here yesterday's), on the receipt and the return.
TEST_F(ScrkFormTest, ARefusedFutureDateLeavesTheNumberAsItWas)
{
    const QDate today = QDate::currentDate();
    for (const bool ret : { false, true }) {
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->FormActivate();
        f->dateCg->setDate(today.addDays(-1));
        const QString yesterdays = f->jsn->text();
        EXPECT_EQ(yesterdays.mid(2, 6), today.addDays(-1).toString("yyMMdd")) << ret;
        prompt.answers.push_back(kav::Prompt::Answer::No);
        f->dateCg->setDate(today.addDays(1));
        EXPECT_TRUE(prompt.last().startsWith(QString::fromUtf8("您选择的日期："))) << ret;
        EXPECT_EQ(f->dateCg->date(), today) << ret;
        EXPECT_EQ(f->jsn->text(), yesterdays) << ret;
        // Choosing a date again renumbers as before.
        f->dateCg->setDate(today.addDays(-2));
        EXPECT_EQ(f->jsn->text().mid(2, 6), today.addDays(-2).toString("yyMMdd")) << ret;
    }
}

// The department chosen in the panel stays for the documents after a save;
// a new opening of the window starts again at the first department.
TEST_F(ScrkFormTest, ANewOpeningStartsAtTheFirstDepartment)
{
    set.db().exec("insert into qmv_dept (de_sn,de_name) values ('100002',?)", { QString::fromUtf8("装配车间") });
    std::unique_ptr<kav::TF_Scrk> windows[] = { std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt),
        std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt) };
    for (const auto& f : windows) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        f->FormActivate();
        const QString first = f->tparty->text();
        ASSERT_NE(first, QString::fromUtf8("装配车间"));
        f->btnSeleParty->click();
        ASSERT_TRUE(f->partyPanel->isVisible());
        ASSERT_TRUE(f->partyPanel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
        f->partyPanel->btnOK->click();
        EXPECT_EQ(f->tparty->text(), QString::fromUtf8("装配车间"));
        // The next document of this opening (as after a save).
        f->initTab();
        EXPECT_EQ(f->tparty->text(), QString::fromUtf8("装配车间"));
        f->reject();
        f->show();
        f->FormActivate();
        EXPECT_EQ(f->tparty->text(), first);
        f->hide();
    }
}

// The production picker's "确定(F5)" acts only with staged rows: without any
// it leaves the picker open.
TEST_F(ScrkFormTest, ThePickerConfirmsOnlyWithStagedRows)
{
    for (const bool ret : { false, true }) {
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->FormActivate();
        bool shown = false, stayed = false;
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            shown = true;
            const auto closer = qScopeGuard([p] {
                if (p->isVisible())
                    static_cast<QDialog*>(p)->reject();
            });
            ASSERT_EQ(p->cxGrid1View->rowCount(), 0);
            p->btnOK->click();
            stayed = p->isVisible();
        });
        f->btnAddOld->click();
        EXPECT_TRUE(shown) << ret;
        EXPECT_TRUE(stayed) << ret;
    }
}

// After goods were added from the pending tab to a pending document, the
// return's list shows its first document again; the receipt's stays on the
// document the goods went to.
TEST_F(ScrkFormTest, AfterAddingToAPendingReturnItsListShowsTheFirstDocument)
{
    set.db().exec("update qmv_kcsp set kc_sl=5 where g_sn='20010001'");
    // The approved receipt that lets the return's picker list the goods.
    document("SC0001", 1, 1);
    for (const bool ret : { false, true }) {
        const QString prefix = ret ? "ST" : "SC";
        document(prefix + "0002", ret ? -1 : 1, 0);
        document(prefix + "0003", ret ? -1 : 1, 0);
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->show();
        f->FormActivate();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 2) << ret;
        f->cxGrid2View->setCurrentRow(1);
        f->setShspList();
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            ASSERT_GE(p->gridGoods->rowCount(), 1);
            p->gridGoods->setCurrentRow(0);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            sel->select(p->gridGoods->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) { e->btnOKClick(); });
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAdd->click();
        EXPECT_EQ(set.db().value("select count(*) from qmv_scrksp where gl_djh=?", { prefix + "0003" }), "2") << ret;
        EXPECT_EQ(f->cxGrid2View->currentRow(), ret ? 0 : 1) << ret;
        f->hide();
    }
}

// A line changed from the pending tab: the receipt's list is reopened and
// shows the new total at once; the return's list stays as it was until the
// next search, while the header already holds the new total.
TEST_F(ScrkFormTest, AChangedPendingLineReopensTheReceiptsListNotTheReturns)
{
    set.db().exec("update qmv_kcsp set kc_sl=5 where g_sn='20010001'");
    for (const bool ret : { false, true }) {
        const QString number = ret ? "ST0009" : "SC0009";
        const int flag = ret ? -1 : 1;
        document(number, flag, 0);
        std::unique_ptr<kav::TF_Scrk> f = pendingTab(ret);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1) << ret;
        ASSERT_EQ(f->cxGrid3View->rowCount(), 1) << ret;
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            e->tsl->selectAll();
            QTest::keyClicks(e->tsl, QStringLiteral("2"));
            e->btnOKClick();
        });
        f->btnTab2Modi->click();
        EXPECT_EQ(set.db().value("select sc_sfje from qmv_scrkd where gl_djh=?", { number }).toDouble(), 160 * flag)
            << ret;
        EXPECT_EQ(f->cxGrid3View->currentText(QStringLiteral("sc_sl")).toDouble(), 2) << ret;
        EXPECT_EQ(f->cxGrid2View->currentText(QStringLiteral("sc_sfje")).toDouble(), ret ? 80 : 160) << ret;
        f->hide();
        set.db().exec("delete from qmv_scrksp where gl_djh=?", { number });
        set.db().exec("delete from qmv_scrkd where gl_djh=?", { number });
    }
}

// The receipt's lines menu: add, change and delete, then, set apart, the
// barcode panel's item; no print sub-menu.
TEST_F(ScrkFormTest, TheReceiptLinesMenuHasNoPrintItems)
{
    kav::TF_Scrk f(set.session(), nullptr, &prompt);
    QMenu m;
    f.fillEntryMenu(m);
    QStringList texts;
    for (QAction* a : m.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->menu() ? QStringLiteral(">") : QString());
    EXPECT_EQ(texts.join('|'), QString::fromUtf8("添加产品(&W)|修改商品(&X)|删除商品(&Y)|-|隐藏条码输入面板(&Z)"));
}

// Each activation empties the query tab's department box.
TEST_F(ScrkFormTest, TheActivationEmptiesTheQueryDepartmentBox)
{
    std::unique_ptr<kav::TF_Scrk> windows[] = { std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt),
        std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt) };
    for (const auto& f : windows) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->FormActivate();
        f->tKhName1->setText(QString::fromUtf8("装配"));
        f->FormActivate();
        EXPECT_TRUE(f->tKhName1->text().isEmpty());
    }
}

} // namespace

// The pending document's lines carry no label of the department: only the
// grid, the serial link and the three line buttons.
TEST_F(ScrkFormTest, ThePendingLinesHaveNoDepartmentLabel)
{
    for (const bool ret : { false, true }) {
        document(ret ? "ST0001" : "SC0001", ret ? -1 : 1, 0);
        std::unique_ptr<kav::TF_Scrk> f = pendingTab(ret);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1) << ret;
        EXPECT_EQ(f->cxGrid3View->rowCount(), 1) << ret;
        EXPECT_FALSE(f->lShParty->isVisible()) << ret;
        EXPECT_FALSE(f->lShPartyName->isVisible()) << ret;
        EXPECT_TRUE(f->linkMx->isVisible()) << ret;
        EXPECT_TRUE(f->btnAdd->isVisible() && f->btnTab2Modi->isVisible() && f->btnDele->isVisible()) << ret;
        f->hide();
    }
}

// The entry tab's department box of both windows tells that a department
// not yet known is added when the document is saved.
TEST_F(ScrkFormTest, TheEntryDepartmentBoxTellsThatANewOneIsAddedOnSaving)
{
    for (const bool ret : { false, true }) {
        std::unique_ptr<kav::TF_Scrk> f = pendingTab(ret);
        EXPECT_EQ(f->tparty->toolTip(), QString::fromUtf8("不存在的地区保存后会自动加入")) << ret;
        f->hide();
    }
}

// 查看单据 of the pending tab previews the selected document: the return's
// only when the document also has lines to show, the receipt's whenever the
// list has a row.
TEST_F(ScrkFormTest, ThePendingPreviewOfTheReturnWantsLines)
{
    QDir().mkpath(set.path("report"));
    for (const char* name : { "scrkd.fr3", "sctkd.fr3" })
        QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + QLatin1String(name),
            set.path(QStringLiteral("report/") + QLatin1String(name)));
    const struct {
        bool ret, withLines;
        int previews;
    } cases[] = { { false, true, 1 }, { false, false, 1 }, { true, true, 1 }, { true, false, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "return " << c.ret << " lines " << c.withLines);
        const QString number = c.ret ? "ST0001" : "SC0001";
        document(number, c.ret ? -1 : 1, 0);
        if (!c.withLines)
            set.db().exec("delete from qmv_scrksp where gl_djh=?", { number });
        std::unique_ptr<kav::TF_Scrk> f = pendingTab(c.ret);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), c.withLines ? 1 : 0);
        int previews = 0;
        f->previewHook = [&](kav::Report&) { ++previews; };
        f->btn_ChaKan->click();
        EXPECT_EQ(previews, c.previews) << prompt.last().toStdString();
        f->hide();
        set.db().exec("delete from qmv_scrksp where gl_djh=?", { number });
        set.db().exec("delete from qmv_scrkd where gl_djh=?", { number });
    }
}

namespace {

// A saved change from the pending tab gives the entry tab the next number of
// today, whatever day the entry tab shows, in the receipt and the return
// window alike.
TEST_F(ScrkFormTest, ASavedChangeFromThePendingTabNumbersTheEntryTabByToday)
{
    const QDate today = QDate::currentDate();
    const QString now = today.toString("yyyy-MM-dd") + " 08:00";
    set.db().exec("update qmv_kcsp set kc_sl=5 where g_sn='20010001'");
    for (const bool ret : { false, true }) {
        const QString number = ret ? "ST0001" : "SC0001";
        set.db().exec("insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_flag,a_name,"
                      "sc_checker,sc_chkrq,sc_note) select ?,'100001',de_sn,'100001',?,80,80,0,?,'admin','','','' "
                      "from qmv_dept order by id limit 1",
            { number, now, ret ? -1 : 1 });
        set.db().exec("insert into qmv_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values "
                      "(?,'20010001',1,80,80,?,'admin')",
            { number, ret ? -1 : 1 });
        std::unique_ptr<kav::TF_Scrk> f = ret ? std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt)
                                              : std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt);
        f->show();
        f->FormActivate();
        f->dateCg->setDate(today.addDays(-1));
        ASSERT_EQ(f->jsn->text().mid(2, 6), today.addDays(-1).toString("yyMMdd")) << ret;
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1) << ret;
        f->btn_Date->setEnabled(true);
        onModal<kav::TF_ModiDateLy>([](kav::TF_ModiDateLy* d) { d->btnSaveClick(); });
        f->btn_DateClick();
        EXPECT_EQ(f->jsn->text().left(8), (ret ? "ST" : "SC") + today.toString("yyMMdd")) << ret;
        EXPECT_EQ(f->dateCg->date(), today.addDays(-1)) << ret;
        f->hide();
    }
}

} // namespace
