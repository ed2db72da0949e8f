#include "account_set.h"
#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "grid_captions.h"
#include "posting/approval/approve_trade.h"
#include "report/report.h"
#include "sales/forms/register_sales_forms.h"
#include "posting/documents/lines_gone.h"
#include "sales/forms/xsth.h"
#include "sales/forms/xsth_search.h"
#include "screenshots.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class XsthFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
        auto& v = acc.session().settings.values;
        v.insert("cs_shdj", "0");
        v.insert("cs_possk", "1");
        v.insert("cs_xsje", "0");
        v.insert("cs_xt", "0");
        v.insert("cs_xsdj", "0");
        const struct {
            const char* sn;
            const char* name;
            double price;
        } goods[] = { { "20010001", "惠普墨盒803", 20 }, { "20010002", "得力A4纸", 8 } };
        for (const auto& g : goods)
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                          "g_jy,dw_name,g_sptm,gc_sn,g_gdcbj) values (?,?,?,0,0,0,?,?,0,0,0,0,?,?,'',0)",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn) });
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

    void scan(kav::TF_Xsth& f, const QString& code)
    {
        f.tSptm->setText(code);
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    }

    // An approved sales bill of two pieces of the first goods to the default customer.
    QString approvedSale()
    {
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString djh = kav::getNewDjhByDate(acc.session(), "qmv_lsxsd", "gl_djh", "XS", today);
        acc.db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,ls_je,ls_zje,ls_tax,ls_taxdj,ls_taxje,"
                      "ls_dzl,ls_bz,g_xlh,a_name,gl_djh2,g_zhxs,ls_cbj,ls_zcb,ls_lsj,ls_cksl,g_tmbz,t_zp,dw_name,"
                      "g_sptm) values (?,'20010001',20,2,2,40,40,0,20,0,1,'','','admin','',1,0,0,20,2,'','','个','')",
            { djh });
        acc.db().exec(
            "insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_hkje,"
            "ls_fpno,ls_fpje,ls_status,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,ls_yhje,ls_yf,ls_bzf,ls_yffs,hy_sn,"
            "ls_dhbz,ls_th,ls_fdmc) values (?,'100001','100001',?,40,40,'100001','退回','admin',0,'',0,0,"
            "'','',1,'现金',0,0,0,'','',0,0,'')",
            { djh, today + " 09:00" });
        kav::ScriptedPrompt quiet;
        EXPECT_EQ(kav::checkSpxs(acc.session(), quiet, djh), kav::ApproveResult::Posted);
        return djh;
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(XsthFormTest, ScanPickSaveApproveAndQuery)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("销售退货"));
    EXPECT_TRUE(f.jsn->text().startsWith("XT"));
    EXPECT_EQ(f.btnAddOld->text(), QString::fromUtf8("添加商品(F2)"));
    EXPECT_FALSE(f.tkh->text().isEmpty());
    // The customer comes from the floating customer list.
    f.showCustomerPanel(QString::fromUtf8("普通"));
    ASSERT_EQ(f.gridKh->rowCount(), 1);
    f.tkh->clear();
    f.chooseCustomer();
    EXPECT_FALSE(f.RzPanelKh->isVisible());
    EXPECT_EQ(f.tkh->text(), QString::fromUtf8("普通客户"));
    EXPECT_EQ(acc.session().dlg.curKhSn, "100001");

    // Two scans of one barcode add up on one line.
    scan(f, "6920010001");
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.gridLines->currentValue("th_sl").toDouble(), 2.0);
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "40.00");
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "40.00");
    EXPECT_FALSE(f.tkh->isEnabled());

    // F7 with lines on the return asks to save first.
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(&f, &f7);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("请先保存本次的退货单据！"));

    // Two more goods through the picker.
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(销售退货)"));
        ASSERT_EQ(p->gridGoods->rowCount(), 2);
        p->gridGoods->setCurrentRow(0);
        auto* sel = p->gridGoods->view()->selectionModel();
        sel->clearSelection();
        for (int r : { 0, 1 })
            sel->select(p->gridGoods->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        p->btnSele->click();
        EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
        p->btnOK->click();
    });
    f.btnAddOld->click();
    ASSERT_EQ(f.gridLines->rowCount(), 3);
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "68.00");

    const QString n = f.jsn->text();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select th_yfje from qmv_xsthd where gl_djh=?", { n }), "-68");
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    EXPECT_TRUE(f.tkh->isEnabled());

    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid3View->rowCount(), 3);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();
    EXPECT_EQ(f.cxGrid2View->rowCount(), 0);
    EXPECT_EQ(acc.db().value("select kc_sl from qmv_kcsp where g_sn='20010001' and ck_sn='100001'"), "3");

    f.cxPage->setCurrentIndex(2);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid31View->currentValue("th_yfje").toDouble(), -68.0);
    EXPECT_EQ(f.cxGrid32View->rowCount(), 3);
    f.rMxb->click();
    ASSERT_EQ(f.cxGrid5View->rowCount(), 3);
    // The detail table shows the stored negative quantities positive.
    EXPECT_EQ(f.cxGrid5View->text(0, "gl_sl").toDouble(), -2.0);
    QStringList shown;
    for (int c = 0; c < f.cxGrid5View->model()->columnCount(); ++c)
        shown << f.cxGrid5View->model()->displayText(0, c);
    EXPECT_TRUE(shown.contains("2.00")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("-2.00"));
    f.btn_UnChkClick();
    EXPECT_EQ(
        prompt.last(), QString::fromUtf8("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"));
    f.rDjb->click();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btn_UnChkClick();
    EXPECT_EQ(acc.db().value("select th_status from qmv_xsthd where gl_djh=?", { n }), "0");
    f.reject();
}

// Viewing a saved return on the query tab leaves the current customer alone
// in every view: the entry tab's draft is saved under that customer.
// F7 starts a whole-document return from every tab, as F2 opens the picker;
// while the pending tab's customer list shows, only F5 and Esc act.
TEST_F(XsthFormTest, F7ActsFromEveryTabButNotOverThePendingCustomerList)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    f.cxPage->setCurrentIndex(1);
    const auto press = [&f](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&f, &e);
    };
    press(Qt::Key_F7);
    ASSERT_FALSE(prompt.log.empty());
    EXPECT_EQ(prompt.last(), QString::fromUtf8("请先保存本次的退货单据！"));

    ASSERT_NE(f.btnPartyList2, nullptr);
    f.btnPartyList2->click();
    ASSERT_TRUE(f.partyList->isVisible());
    prompt.log.clear();
    // A window a key would open is closed again and counted.
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && m != &f) {
            ++opened;
            m->reject();
        }
    });
    closer.start(20);
    for (Qt::Key key : { Qt::Key_F7, Qt::Key_F2, Qt::Key_F9 }) {
        press(key);
        QTest::qWait(60);
    }
    closer.stop();
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(f.partyList->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(f.partyList->isVisible());
    EXPECT_TRUE(f.isVisible());
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

TEST_F(XsthFormTest, ViewingASavedReturnKeepsTheDraftsCustomer)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();
    f.cxPage->setCurrentIndex(2);
    f.previewHook = [](kav::Report&) {};
    for (QRadioButton* view : { f.rDjb, f.rHzb, f.rMxb }) {
        SCOPED_TRACE(view->text().toStdString());
        view->click();
        kav::DataGrid* g = view == f.rDjb ? f.cxGrid31View : (view == f.rHzb ? f.cxGrid34View : f.cxGrid5View);
        ASSERT_GT(g->rowCount(), 0);
        g->setCurrentRow(0);
        acc.session().dlg.curKhSn = "999999";
        f.btn_Chakan3->click();
        EXPECT_EQ(acc.session().dlg.curKhSn, "999999");
    }
}

TEST_F(XsthFormTest, AWholeBillHandedOverFillsTheReturn)
{
    const QString sale = approvedSale();
    acc.session().dlg.zdthRequested = sale;
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.gridLines->text(0, "gl_djh2"), sale);
    EXPECT_EQ(f.tnote->text(), QString::fromUtf8("退回"));
    EXPECT_FALSE(f.btnSeleKh->isVisible());
    EXPECT_FALSE(f.comCk->isEnabled());
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "40.00");

    int previews = 0;
    f.previewHook = [&](kav::Report& r) {
        ++previews;
        EXPECT_GE(r.prepare(), 1);
        EXPECT_TRUE(r.pageTexts(0).join(' ').contains(QString::fromUtf8("惠普墨盒803")));
    };
    f.printDraft(true);
    EXPECT_EQ(previews, 1);

    const QString n = f.jsn->text();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select ls_th||'/'||ls_fdmc from qmv_lsxsd where gl_djh=?", { sale }), "1/" + n);
    EXPECT_TRUE(acc.session().dlg.zdthRequested.isEmpty());

    // A second return of the same bill is refused.
    acc.session().dlg.zdthRequested = sale;
    f.FormActivate();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    f.reject();
}

// A bill handed over at activation leaves the invoice boxes as a new draft
// has them.
TEST_F(XsthFormTest, AWholeBillHandedOverLeavesTheInvoiceBoxes)
{
    const QString sale = approvedSale();
    acc.db().exec("update qmv_lsxsd set ls_fpno='FP0001',ls_fpje=40 where gl_djh=?", { sale });
    QString number, amount;
    {
        kav::TF_Xsth fresh(acc.session(), nullptr, &prompt);
        fresh.show();
        number = fresh.tfpno->text();
        amount = kav::numberBoxText(fresh.tfpje);
        fresh.reject();
    }
    acc.session().dlg.zdthRequested = sale;
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.tfpno->text(), number);
    EXPECT_EQ(kav::numberBoxText(f.tfpje), amount);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
    acc.session().dlg.zdthRequested.clear();
}

TEST_F(XsthFormTest, TheLineEditorHasNoTotalBoxAndARetailPriceBox)
{
    acc.session().settings.values.insert("cs_lsj", "1");
    const QString sale = approvedSale();
    acc.db().exec("update qmv_lsxssp set ls_lsj=22 where gl_djh=?", { sale });
    acc.session().dlg.zdthRequested = sale;
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        EXPECT_FALSE(e->tzje->isVisible());
        EXPECT_FALSE(e->tlsj->isVisible());
        ASSERT_TRUE(e->tgsj->isVisible());
        EXPECT_EQ(kav::numberBoxText(e->tgsj), "22.00"); // the bill's retail price
        EXPECT_EQ(e->tgsj->text(), QString::fromUtf8("￥22.00")); // shown as an amount
        QString caption;
        for (QLabel* l : e->findChildren<QLabel*>())
            if (l->buddy() == e->tgsj)
                caption = l->text();
        EXPECT_EQ(caption, QString::fromUtf8("零售价："));
        e->tsl->setText("1");
        e->logic().quantityChanged(1);
        e->btnOK->click();
    });
    f.gridLines->setCurrentRow(0);
    f.btnModi->click();
    EXPECT_EQ(
        acc.db().value("select th_sl||'/'||th_lsj from qmv_xsthsp where gl_djh=?", { f.jsn->text() }), "1.0/22.0");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The return's line editor: the serials gone out of the warehouse to tick
// beside the memo, its own captions, a remark of 60 characters, no photo
// button and no price after discount.
TEST_F(XsthFormTest, TheLineEditorListsTheSerialsGoneOutUnderItsOwnCaptions)
{
    acc.session().settings.values.insert("cs_jhzk", "1");
    acc.session().settings.values.insert("cs_hs", "1");
    acc.db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_sele) values ('20010001','100001','SN-OUT',0,1),"
                  "('20010001','100001','SN-IN',1,0),('20010001','100002','SN-ELSE',0,1)");
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    bool shown = false;
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        shown = true;
        ASSERT_NE(e->serialChoice, nullptr);
        EXPECT_EQ(e->pages->currentWidget(), e->serialPage);
        ASSERT_EQ(e->serialChoice->gridCh->rowCount(), 1);
        EXPECT_EQ(e->serialChoice->gridCh->text(0, "t_xlh"), "SN-OUT");
        // Opening the editor unticks the goods' serials in every warehouse.
        EXPECT_EQ(acc.db().value("select t_sele from qmv_tkc where t_xlh='SN-OUT'"), "False");
        EXPECT_EQ(acc.db().value("select t_sele from qmv_tkc where t_xlh='SN-ELSE'"), "False");
        EXPECT_EQ(e->txlh->placeholderText(), QString::fromUtf8("输入串号,支持手工输入或扫描输入"));
        EXPECT_EQ(e->tnote->maxLength(), 60);
        EXPECT_FALSE(e->btnPic->isVisible());
        EXPECT_FALSE(e->lzhj->isVisible());
        QStringList captions;
        for (const QLabel* l : e->findChildren<QLabel*>())
            if (l->isVisible())
                captions << l->text();
        for (const char* c : { "单        位：", "备        注：", "含税价：", "元" })
            EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
        EXPECT_FALSE(captions.contains(QString::fromUtf8("含税单价：")));
        e->reject();
    });
    f.gridLines->setCurrentRow(0);
    f.btnModi->click();
    EXPECT_TRUE(shown);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// Once hidden the barcode panel stays hidden: the lines' menu offers no item
// that shows it again.
TEST_F(XsthFormTest, AHiddenBarcodePanelStaysHidden)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.RzPanel_Tm->isVisible());
    QMenu m;
    f.fillEntryMenu(m);
    QStringList items;
    for (const QAction* a : m.actions())
        items << a->text();
    EXPECT_FALSE(items.contains(QString::fromUtf8("隐藏条码输入面板(&Z)")));
    EXPECT_FALSE(items.contains(QString::fromUtf8("显示条码输入面板(&Z)")));
    // Hidden, it stays so when the window is activated again.
    f.setBarcodePanelVisible(false);
    f.FormActivate();
    EXPECT_FALSE(f.RzPanel_Tm->isVisible());
    f.reject();
}

// An operator whose role may not enter returns (xsgl 4) is shown no
// barcode panel: scanning would add the lines his rights refuse.
TEST_F(XsthFormTest, WithoutTheEntryRightTheBarcodePanelIsNotShown)
{
    QString xsgl(21, QLatin1Char('1'));
    xsgl[3] = QLatin1Char('0');
    acc.db().exec("insert into qmv_role (r_sn,r_name,xsgl) values ('200001',?,?)", { QString::fromUtf8("店员"), xsgl });
    acc.session().login.r_sn = "200001";
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    EXPECT_FALSE(f.btnAddOld->isEnabled());
    EXPECT_FALSE(f.RzPanel_Tm->isVisible());
    f.reject();
}

// With sale prices fixed (cs_xgdj "0") the return's editor takes no typed
// price: neither the price nor the price with tax that would make one.
TEST_F(XsthFormTest, FixedSalePricesLockThePriceAndThePriceWithTax)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    for (const char* xgdj : { "0", "1" }) {
        acc.session().settings.values.insert("cs_xgdj", xgdj);
        const bool open = QLatin1String(xgdj) == QLatin1String("1");
        bool shown = false;
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            shown = true;
            EXPECT_EQ(e->tgpjjj->isEnabled(), open) << xgdj;
            EXPECT_EQ(e->ttaxdj->isEnabled(), open) << xgdj;
            e->reject();
        });
        f.gridLines->setCurrentRow(0);
        f.btnModi->click();
        EXPECT_TRUE(shown);
    }
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The amount paid back follows the exact amount due, not the box's two
// decimals: the header keeps 10.7445 both ways.
TEST_F(XsthFormTest, ThePaidAmountThatFollowsIsTheExactDue)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    const QString n = f.jsn->text();
    acc.db().exec("update qmv_xsthsp set th_dj=11.31,th_taxdj=11.31,th_dzl=0.95,th_je=10.7445,th_zje=10.7445 "
                  "where gl_djh=?",
        { n });
    f.openGridViewData(n);
    f.updateBottomJe();
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "10.74");
    EXPECT_DOUBLE_EQ(f.paidAmount(), 10.7445);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select th_yfje||'/'||th_sfje from qmv_xsthd where gl_djh=?", { n }), "-10.7445/-10.7445");
    f.reject();
}

// Shown again while its draft lines stand under its number, the return
// starts its new draft as an empty one: the lines show, the amounts stay 0,
// 修改, 删除 and 打印 stay hidden and the customer box is open.
TEST_F(XsthFormTest, ShownAgainWithDraftLinesTheReturnStartsAsAnEmptyDraft)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "20.00");
    EXPECT_FALSE(f.tkh->isEnabled());
    f.hide();
    f.show();
    QApplication::processEvents();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "0");
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "0");
    EXPECT_FALSE(f.btnModi->isVisibleTo(&f));
    EXPECT_FALSE(f.btnDel->isVisibleTo(&f));
    EXPECT_FALSE(f.btnPrin->isVisibleTo(&f));
    EXPECT_TRUE(f.tkh->isEnabled());
    f.hide();
}

// Another operator's draft line of 7 under the return's number counts in the
// payable shown (27); the save moves the operator's line to a new number,
// stores nothing and says the amount is now 20.00, which the window then
// shows under the new number; saved again, the return holds 20/20.
TEST_F(XsthFormTest, ASaveMovedOffAnotherOperatorsLinesShowsTheNewTotalFirst)
{
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    scan(f, "6920010001");
    const QString n = f.jsn->text();
    acc.db().exec("insert into qmv_xsthsp (gl_djh,g_sn,a_name,th_sl,th_dj,th_zje) values (?,'20010002',?,1,7,7)",
        { n, QString::fromUtf8("李四") });
    f.openGridViewData(n);
    f.updateBottomJe();
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "27.00");
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "27.00");
    prompt.clear();
    f.btnOK->click();
    EXPECT_EQ(prompt.last(), kav::kTotalChanged.arg("20.00"));
    EXPECT_NE(f.jsn->text(), n);
    EXPECT_EQ(acc.db().value("select count(*) from qmv_xsthd"), "0");
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "20.00");
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "20.00");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    const QString moved = f.jsn->text();
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select th_yfje||'/'||th_sfje from qmv_xsthd where gl_djh=?", { moved }), "-20/-20");
    f.reject();
}

// The return's picker shows the preset sale price, its staged rows their
// price as "价格" with no tax rate or serial column, its own help texts and
// the return's hint on the add button.
TEST_F(XsthFormTest, ThePickerOfAReturnShowsItsOwnColumnsAndTexts)
{
    acc.session().settings.values.insert("cs_hs", "1");
    acc.session().settings.values.insert("cs_jhzk", "1");
    acc.session().settings.values.insert("cs_cs026", "1");
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        auto captions = [](kav::DataGrid* g) {
            QStringList c;
            for (int i = 0; i < g->model()->columnCount(); ++i)
                if (!g->view()->isColumnHidden(i))
                    c << g->model()->headerData(i, Qt::Horizontal).toString();
            return c.join(',');
        };
        EXPECT_EQ(captions(p->gridGoods), QString::fromUtf8("商品编号,商品名称,单位,规格型号,颜色,预设售价,库存数"));
        EXPECT_EQ(captions(p->cxGrid1View),
            QString::fromUtf8("商品名称,单位,规格型号,颜色,价格,打折率,含税单价,数量,总金额"));
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            if (l->isVisible())
                labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("请输入商品编号或名称查询商品,双击列表可以直接选择商品")));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")));
        EXPECT_FALSE(labels.join('|').contains(QString::fromUtf8("步骤")));
        // The key on a line of its own.
        EXPECT_EQ(p->btnSele->toolTip(), QString::fromUtf8("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));
        p->btnCancel->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
}

// The entry tab's lines show the discount before the quantity and the
// amount after it; the amount boxes take 10 typed characters.
TEST_F(XsthFormTest, TheEntryLinesAndAmountBoxes)
{
    for (const char* c : { "cs_hs", "cs_jhzk", "cs_lsj" })
        acc.session().settings.values.insert(QString::fromLatin1(c), "1");
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    const QStringList shown = kavtest::shownCaptions(*f.gridLines);
    const QStringList order
        = QString::fromUtf8("商品编号,商品名称,单位,规格型号,颜色,零售价,单价,打折率,数量,金额,税率,"
                            "含税单价,税额,总金额,序列号,备注")
              .split(',');
    QStringList expected;
    for (const QString& c : order)
        if (shown.contains(c))
            expected << c;
    EXPECT_EQ(shown, expected);
    for (const char* c : { "打折率", "数量", "金额", "税率", "序列号", "备注" })
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c))) << c;
    // Typed as the operator types: into the box that has the focus.
    QApplication::setActiveWindow(&f);
    f.tsfje->setFocus();
    ASSERT_TRUE(f.tsfje->hasFocus());
    f.tsfje->clear();
    // The amount edit format's length (decimals + 13), not the layout's 10.
    QTest::keyClicks(f.tsfje, "1234567890123456");
    EXPECT_EQ(kav::numberBoxText(f.tsfje).size(), 15);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

TEST_F(XsthFormTest, AdvancedSearchFindsACustomerByHisContact)
{
    acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,ck_sn,kt_sn) values "
                  "('100002',?,'HXSM',?,'0755-1','深圳',0,'-1','1000')",
        { QString::fromUtf8("华星商贸"), QString::fromUtf8("陈小姐") });
    // An operator without any of the other rights may still change the customer here.
    acc.db().exec("update qmv_role set qtcz=? where r_sn=?", { QString(60, '0'), acc.session().login.r_sn });
    kav::registerSalesForms();
    std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Xsth_Search", acc.session(), nullptr));
    auto* search = dynamic_cast<kav::TF_Xsth_Search*>(d.get());
    ASSERT_NE(search, nullptr);
    onModal<kav::TF_Xsth_Search>([&](kav::TF_Xsth_Search* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("高级查询"));
        EXPECT_EQ(f->comCk->currentText(), QString::fromUtf8("所有仓库"));
        // The category tree starts on its first node.
        ASSERT_NE(f->treeClass->topLevelItem(0), nullptr);
        EXPECT_EQ(f->treeClass->currentItem(), f->treeClass->topLevelItem(0));
        onModal<kav::TF_Xsth_Search_KhSele>([&](kav::TF_Xsth_Search_KhSele* p) {
            // Code, name, contact, telephone and address; no type or area.
            EXPECT_FALSE(p->grid->isColumnShown("ktname"));
            EXPECT_FALSE(p->grid->isColumnShown("z_name"));
            EXPECT_FALSE(p->btnModi->isHidden());
            EXPECT_EQ(p->grid->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("客户编号"));
            p->tkey->setText(QString::fromUtf8("陈小姐"));
            ASSERT_EQ(p->grid->rowCount(), 1);
            p->grid->setCurrentRow(0);
            p->btnOKClick();
        });
        f->btnParty->click();
        EXPECT_EQ(f->tParty->text(), QString::fromUtf8("华星商贸"));
        f->btnOKClick();
    });
    acc.session().dlg.callerMode.clear();
    search->exec();
    EXPECT_EQ(acc.session().dlg.callerMode, "1");
    const kav::DocSearchConditions c = search->conditions();
    EXPECT_EQ(c.party, QString::fromUtf8("华星商贸"));
    EXPECT_EQ(c.warehouse, "-1");
    EXPECT_EQ(c.to, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_TRUE(c.category.isEmpty());
}

#ifdef KAV_SCREENSHOTS
// Screenshots of the entry and pending tabs for the screenshot tool.
TEST_F(XsthFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Xsth f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    for (const char* code : { "6920010001", "6920010002", "6920010002" })
        scan(f, QString::fromUtf8(code));
    f.tnote->setText(QString::fromUtf8("顾客退回"));
    QApplication::processEvents();
    f.grab().save(dir + "/xsth_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    f.grab().save(dir + "/xsth_pending.png");
    prompt.answers.push_back(kav::Prompt::Answer::No);
}
#endif

} // namespace
