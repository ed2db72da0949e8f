#include "app/main_form.h"
#include "app/register_forms.h"
#include "docui/party_panel.h"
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
#include "screenshots.h"
#include "stock/forms/reminders_form.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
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
    // An open order of the product, saved through the order editor.
    kav::RepairOrderFields savedOrder(const QString& product)
    {
        kav::RepairOrderEditor editor(set.session(), prompt);
        kav::RepairOrderFields f = editor.newOrder();
        f.spmc = product;
        f.clerk = "100001";
        EXPECT_EQ(editor.save(f), kav::RepairOrderEditor::Result::Saved);
        return f;
    }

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
            EXPECT_EQ(e->tsfje->text(), "￥20.00");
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

// The state dialog edits per mode: the repair state only in 维修状态, the
// pickup state and time only in 客户取件, the settlement in all three.
TEST_F(RepairWindowsTest, StateDialogEditsWhatItsModeSets)
{
    const QString n = savedOrder("笔记本电脑").number;
    using Mode = kav::TF_Wxgl_Set::Mode;
    const struct {
        const char* name;
        Mode mode;
        bool zt, qz;
    } cases[] = { { "wxgl_zt", Mode::State, true, false }, { "wxgl_qz", Mode::Pickup, false, true },
        { "wxgl_zt2", Mode::Settlement, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kav::TF_Wxgl_Set d(set.session(), nullptr, &prompt, kav::RepairOrders(set.session(), prompt).shown(n), c.mode);
        d.show();
        EXPECT_EQ(d.comZt->isEnabled(), c.zt);
        EXPECT_EQ(d.comQz->isEnabled(), c.qz);
        EXPECT_EQ(d.tqjrq->isEnabled(), c.qz);
        EXPECT_TRUE(d.comJszt->isEnabled());
        EXPECT_TRUE(d.tjsrq->isEnabled());
        d.reject();
    }
}

// The price, fee and amount boxes of the repair windows hold every figure
// their columns hold: a figure the program fills in is saved back whole.
// The search boxes of the open orders tell "回车键开始查询" as their hint,
// not as text in the empty box.
TEST_F(RepairWindowsTest, OpenOrderSearchBoxesHintTheEnterKey)
{
    kav::TF_Wxgl w(set.session(), nullptr, &prompt);
    const struct {
        QLineEdit* box;
        const char* name;
    } boxes[] = { { w.tdjh1, "tdjh1" }, { w.tkh, "tkh" }, { w.tbxdh, "tbxdh" } };
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->toolTip(), "回车键开始查询") << b.name;
        EXPECT_TRUE(b.box->placeholderText().isEmpty()) << b.name;
    }
}

// The line buttons under the order list stay where they are whether or not
// an order is selected: the product name of the selected order does not
// push them aside.
TEST_F(RepairWindowsTest, LineButtonsKeepTheirPlaceWhenAnOrderIsSelected)
{
    savedOrder("笔记本电脑主板维修");
    kav::TF_Wxgl w(set.session(), nullptr, &prompt);
    w.show();
    QApplication::processEvents();
    auto places = [&w] {
        QApplication::processEvents();
        QList<QPoint> at;
        for (QPushButton* b : { w.btnAdd, w.btnAddFw, w.btnTab2Modi, w.btnDele })
            at << b->mapTo(&w, QPoint(0, 0));
        return at;
    };
    // No order listed, so none selected.
    w.tdjh1->setText("none such");
    w.btnSearch1Click();
    ASSERT_EQ(w.cxGrid11View->rowCount(), 0);
    ASSERT_TRUE(w.khname->text().isEmpty());
    const QList<QPoint> without = places();
    w.tdjh1->clear();
    w.btnSearch1Click();
    ASSERT_EQ(w.cxGrid11View->rowCount(), 1);
    w.cxGrid11View->setCurrentRow(0);
    ASSERT_EQ(w.khname->text(), "笔记本电脑主板维修");
    EXPECT_EQ(places(), without);
    w.hide();
}

TEST_F(RepairWindowsTest, AmountBoxesKeepWholeFigures)
{
    const kav::RepairOrderFields f = savedOrder("服务器");
    set.db().exec("update qmv_goods set g_sj=123456.78,g_jj=10 where g_sn='A'");
    set.db().exec(
        "insert into qmv_wxsp (gl_djh,g_sn,wx_xmmc,wx_pj,wx_pjtxt,wx_dj,wx_dzl,wx_sl,wx_zje,wx_zhje,wx_bz,"
        "a_name,idck,gl_djh2) values (?,'A','内存条',0,'维修配件',123456.78,1,1,123456.78,12,'','admin',0,'')",
        { f.number });
    const qint64 part = set.db().value("select max(id) from qmv_wxsp").toLongLong();
    set.db().exec("insert into qmv_wxsp (gl_djh,g_sn,wx_xmmc,wx_pj,wx_pjtxt,wx_dj,wx_dzl,wx_sl,wx_zje,wx_bz,a_name) "
                  "values (?,'','整机调试',1,'维修服务',123456.78,0,1,123456.78,'','admin')",
        { f.number });
    const qint64 service = set.db().value("select max(id) from qmv_wxsp").toLongLong();

    // A new part line takes the preset price whole.
    kav::TF_Wxgl_Sele add(set.session(), nullptr, &prompt, kav::TF_Wxgl_Sele::Target::New, "A", f.number, 0);
    add.show();
    EXPECT_EQ(add.tgsj->text(), "123456.78");
    EXPECT_EQ(add.lzje->text(), "123456.78");
    add.reject();

    kav::TF_Wxgl_Sele line(set.session(), nullptr, &prompt, kav::TF_Wxgl_Sele::Target::OrderLine, "A", f.number, part);
    line.show();
    EXPECT_EQ(line.tgsj->text(), "123456.78");
    line.btnOKClick();
    EXPECT_EQ(
        value(QStringLiteral("select wx_dj||'|'||wx_zje from qmv_wxsp where id=%1").arg(part)), "123456.78|123456.78");

    kav::TF_Wxgl_SeleFw fee(
        set.session(), nullptr, &prompt, kav::RepairOrders(set.session(), prompt).shown(f.number), service);
    fee.show();
    EXPECT_EQ(fee.tgsj->text(), "123456.78");
    fee.btnOKClick();
    EXPECT_EQ(value(QStringLiteral("select wx_dj||'|'||wx_zje from qmv_wxsp where id=%1").arg(service)),
        "123456.78|123456.78");

    // The editor shows and saves back the fees the lines gave the order.
    set.db().exec("update qmv_wxsp set wx_dj=1234567.125,wx_zje=1234567.125 where id=?", { part });
    set.db().exec("update qmv_wxd set wx_pjfy=1234567.125,wx_gsje=123456.78,wx_hjfy=1358023.905,wx_sfje=1358023.905 "
                  "where gl_djh=?",
        { f.number });
    kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, f.number);
    e.show();
    // Each amount box shows the currency form and holds the whole value.
    const struct {
        QLineEdit* box;
        const char* held;
        const char* shown;
    } boxes[] = { { e.tpjfy, "1234567.125", "￥1,234,567.13" }, { e.tgsje, "123456.78", "￥123,456.78" },
        { e.twxfy, "0.00", "￥0.00" }, { e.tclje, "0.00", "￥0.00" }, { e.thjfy, "1358023.905", "￥1,358,023.91" },
        { e.tsfje, "1358023.905", "￥1,358,023.91" } };
    for (const auto& b : boxes) {
        EXPECT_EQ(kav::numberBoxText(b.box), b.held) << b.held;
        EXPECT_EQ(b.box->text(), b.shown) << b.held;
    }
    e.btnOKClick();
    EXPECT_EQ(value("select wx_pjfy||'|'||wx_gsje||'|'||wx_sfje from qmv_wxd"), "1234567.125|123456.78|1358023.905");
}

// What the operator types into the repair boxes is limited: price and fee 8
// characters with 2 decimals, discount 4 with 2, quantity and the editor's
// amounts 9; a longer value the program filled in is still shown whole.
TEST_F(RepairWindowsTest, TypedFiguresKeepTheirLimits)
{
    const kav::RepairOrderFields f = savedOrder("服务器");
    kav::TF_Wxgl_Sele part(set.session(), nullptr, &prompt, kav::TF_Wxgl_Sele::Target::New, "A", f.number, 0);
    part.show();
    kav::TF_Wxgl_SeleFw fee(
        set.session(), nullptr, &prompt, kav::RepairOrders(set.session(), prompt).shown(f.number), 0);
    fee.show();
    kav::TF_Wxgl_Add2 order(set.session(), nullptr, &prompt, f.number);
    order.show();
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* kept;
    } cases[] = {
        { part.tgsj, "123456789", "12345678" },
        { part.tgsj, "1234.567", "1234.56" },
        { part.tdzl, "0.855", "0.85" },
        { part.tdzl, "12345", "1234" },
        { part.tsl, "1234567890", "123456789" },
        { fee.tgsj, "99.999", "99.99" },
        { fee.tgsj, "123456789", "12345678" },
        { order.tsfje, "1234567890", "123456789" },
        { order.twxfy, "1234567.125", "1234567.1" },
    };
    for (const auto& c : cases) {
        c.box->clear();
        // Typed into the focused box, as the operator types.
        c.box->window()->activateWindow();
        QApplication::processEvents();
        c.box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(c.box->hasFocus()) << c.typed;
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
    // A filled-in figure longer than the limit stays whole and can be shortened.
    part.tgsj->setText("123456.78");
    part.tgsj->end(false);
    QTest::keyClick(part.tgsj, Qt::Key_9);
    EXPECT_EQ(part.tgsj->text(), "123456.78");
    QTest::keyClick(part.tgsj, Qt::Key_Backspace);
    EXPECT_EQ(part.tgsj->text(), "123456.7");
    part.reject();
    fee.reject();
    order.reject();
}

// The order editor's text boxes, typed into beyond what their columns hold:
// each stops at its column's width (the customer name and the purchase date
// at the window's shorter length), and the saved order holds every text as
// the box shows it. A product longer than its column was taken up to 200
// characters and its order refused in English.
TEST_F(RepairWindowsTest, OrderTextBoxesStopAtTheirColumnsAndTheOrderStoresThem)
{
    set.session().login = { "100001", "admin", "100001", "qmv.mdb", "默认帐套" };
    kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, QString());
    e.show();
    const struct {
        const char* name;
        QLineEdit* box;
        const char* column;
        int chars;
    } cases[] = {
        { "维修产品", e.comSpmc->lineEdit(), "wx_spmc", 64 },
        { "故障描述", e.comGzms->lineEdit(), "wx_gzms", 200 },
        { "保修期限", e.tbxqx, "wx_bxqx", 8 },
        { "维修人员", e.comWxry->lineEdit(), "wx_wxry", 16 },
        { "维修员代号", e.twxrdh, "wx_wxrdh", 16 },
        { "报修单号", e.tbxdh, "wx_bxdh", 32 },
        { "品牌型号", e.tggxh, "wx_ggxh", 64 },
        { "购买日期", e.tgmrq, "wx_gmrq", 16 },
        { "产品配置", e.tcppz, "wx_cppz", 200 },
        { "自购材料名称", e.tclmc, "wx_clmc", 64 },
        { "联系地址", e.taddress, "wx_address", 64 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, QString(c.chars + 10, QLatin1Char('x')));
        EXPECT_EQ(c.box->text().size(), c.chars);
    }
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    e.btnOKClick();
    EXPECT_FALSE(e.isVisible()) << prompt.texts().join(" | ").toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(set.db().value(QStringLiteral("select %1 from qmv_wxd order by id desc limit 1").arg(c.column)),
            c.box->text())
            << c.name;
}

// The customer pick lists of the repair order editor and the stock alarm
// window: five plain columns, no search box of their own, no 修改, and a
// typed text looked for only in the columns each window names (the contact
// person in neither).
TEST_F(RepairWindowsTest, CustomerPickListsArePlain)
{
    const QString type = value("select kt_sn from qmv_khtype order by id limit 1");
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kt_sn) values "
                  "('100002','张三电脑','ZSDN','李四','13800000000','城东路1号',0,?)",
        { type });
    kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, QString());
    e.show();
    kav::TF_Kcbj k(set.session(), nullptr, &prompt);
    k.show();
    k.pcMain->setCurrentWidget(k.tabKh);
    const struct {
        const char* window;
        kav::PartyPanel* list;
        QLineEdit* box;
        QStringList found, missed; // typed texts
    } cases[] = {
        { "TF_Wxgl_Add2", e.RzPanelKh, e.tkhname, { "张三", "ZSDN", "100002", "138000", "城东" }, { "李四" } },
        { "TF_Kcbj", k.khList, k.tKhName, { "张三", "ZSDN", "100002" }, { "李四", "138000", "城东" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            c.list->grid->sheetData().header, (QStringList { "编号", "客户名称", "联系人", "联系电话", "联系地址" }))
            << c.window;
        EXPECT_FALSE(c.list->tkey->isVisibleTo(c.list)) << c.window;
        EXPECT_FALSE(c.list->btnModi->isVisibleTo(c.list)) << c.window;
        for (const bool expected : { true, false }) {
            for (const QString& t : expected ? c.found : c.missed) {
                c.box->setText(t);
                emit c.box->textEdited(t);
                EXPECT_EQ(c.list->grid->rowCount(), expected ? 1 : 0) << c.window << " " << t.toStdString();
            }
        }
    }
    k.hide();
    e.reject();
}

// 修改 → 保存 keeps the order's warehouse and account, also when they are not
// in the editor's lists; a listed one is still taken from the list.
TEST_F(RepairWindowsTest, ModifyingKeepsWarehouseAndAccount)
{
    const kav::RepairOrderFields f = savedOrder("服务器");
    const struct {
        const char* warehouse;
        const char* account;
    } cases[] = { { "100009", "旧账户" }, { "100001", "现金" } };
    for (const auto& c : cases) {
        set.db().exec("update qmv_wxd set ck_sn=?,wx_kmmc=? where gl_djh=?", { c.warehouse, c.account, f.number });
        kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, f.number);
        e.show();
        e.btnOKClick();
        EXPECT_EQ(value("select ck_sn||' / '||wx_kmmc from qmv_wxd"), QString(c.warehouse) + " / " + c.account);
    }
}

// The editor positions the clerk combo on the stored clerk; a clerk no
// longer listed (no longer in sales) leaves it without a selection, while a
// new order starts on the first clerk.
TEST_F(RepairWindowsTest, StoredClerkNotListedLeavesNoSelection)
{
    set.db().exec("insert into qmv_user (u_sn,u_name,u_xs,u_jy,ck_sn) values ('100002','张三',1,0,'-1'),"
                  "('100003','离职员工',0,0,'-1')");
    const kav::RepairOrderFields f = savedOrder("服务器");
    const struct {
        const char* clerk; // stored u_sn; "" for a new order
        int index;
        const char* shown;
    } cases[] = { { "100002", 1, "张三" }, { "100003", -1, "" }, { "", 0, "默认员工" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clerk);
        QString number;
        if (*c.clerk) {
            set.db().exec("update qmv_wxd set u_sn=? where gl_djh=?", { c.clerk, f.number });
            number = f.number;
        }
        kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, number);
        e.show();
        EXPECT_EQ(e.comUser->currentIndex(), c.index);
        EXPECT_EQ(e.comUser->currentText(), c.shown);
        e.reject();
    }
}

// The picker's collected lines follow the window's width as it is resized.
TEST_F(RepairWindowsTest, CollectedLinesFollowTheWindowWidth)
{
    kav::TF_Wxgl_Add picker(set.session(), nullptr, &prompt, kav::ShownRow {});
    picker.show();
    QApplication::processEvents();
    const struct {
        int window;
        int collected;
    } cases[] = { { 1100, 474 }, { 1300, 474 }, { 1500, 650 }, { 1800, 800 }, { 1200, 474 } };
    for (const auto& c : cases) {
        picker.resize(c.window, 600);
        QApplication::processEvents();
        ASSERT_EQ(picker.width(), c.window);
        EXPECT_EQ(picker.groupSelected->width(), c.collected) << c.window;
    }
    picker.hide();
}

// 增加 of the workbench: the customer list of the order editor holds the
// customers, floats below the name box over a part of the form only, closes
// on a click elsewhere and on Esc without losing the order being typed, and
// gives the order its customer.
TEST_F(RepairWindowsTest, OrderEditorCustomerList)
{
    const QString type = value("select kt_sn from qmv_khtype order by id limit 1");
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kt_sn) values "
                  "('100002','张三电脑','ZSDN','张三','13800000000','城东路1号',0,?)",
        { type });
    kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, QString());
    e.show();
    QApplication::processEvents();
    kav::PartyPanel* panel = e.RzPanelKh;
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->grid->rowCount(), 2);
    e.comSpmc->setCurrentText("台式机");

    e.tkhname->setText("张");
    emit e.tkhname->textEdited("张");
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->grid->rowCount(), 1);
    EXPECT_TRUE(e.rect().contains(panel->geometry())) << panel->x() << "," << panel->y();
    EXPECT_LE(panel->width() * panel->height(), e.width() * e.height() / 3);
    picture(&e, "wxgl_add_customer");

    // Esc closes the list, not the editor.
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.comSpmc->currentText(), "台式机");
    // A click elsewhere closes it too; a click in it does not.
    emit e.tkhname->textEdited("张");
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(panel->grid->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(e.tggxh, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());

    emit e.tkhname->textEdited("张");
    ASSERT_TRUE(panel->choose());
    EXPECT_EQ(e.tkhname->text(), "张三电脑");
    EXPECT_EQ(e.tlxr->text(), "张三");
    EXPECT_EQ(e.ttele->text(), "13800000000");
    EXPECT_EQ(e.taddress->text(), "城东路1号");
    // A long address shows from its beginning.
    const QString longAddress = "江苏省苏州市张家港市杨舍镇港城大道888号国泰时代广场12楼1208室";
    set.db().exec("update qmv_khxx set kh_address=? where kh_sn='100002'", { longAddress });
    emit e.tkhname->textEdited("张");
    ASSERT_TRUE(e.RzPanelKh->choose());
    EXPECT_EQ(e.taddress->text(), longAddress);
    EXPECT_EQ(e.taddress->cursorPosition(), 0);
    e.btnOKClick();
    EXPECT_EQ(value("select kh_sn||'/'||wx_khmc||'/'||wx_spmc from qmv_wxd"), "100002/张三电脑/台式机");
}

#ifdef KAV_SCREENSHOTS
// The repair order editor of a new order, partly typed, with a customer name
// typed and its customer list open over the form, in the program's skin.
TEST_F(RepairWindowsTest, OrderEditorCustomerListScreenshots)
{
    const QString type = value("select kt_sn from qmv_khtype order by id limit 1");
    set.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kt_sn) values "
                  "('100002','张三电脑','ZSDN','张三','13800000000','城东路1号',0,?),"
                  "('100003','张家港市华东电子科技有限公司','ZJGSHDDZKJYXGS','张经理','0512-58881234',"
                  "'江苏省苏州市张家港市杨舍镇港城大道888号国泰时代广场12楼1208室',0,?),"
                  "('100004','张记网吧','ZJWB','张老板','13912345678','人民路66号',0,?)",
        { type, type, type });
    const kavtest::SkinApplied skin;
    kav::TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, QString());
    e.show();
    QApplication::processEvents();
    e.comSpmc->setCurrentText("笔记本电脑");
    e.tggxh->setText("ThinkPad E14 Gen 4");
    e.comGzms->setCurrentText("开机无显示，风扇转");
    e.tkhname->setText("张");
    emit e.tkhname->textEdited("张");
    QApplication::processEvents();
    ASSERT_TRUE(e.RzPanelKh->isVisible());
    const QString dir = kavtest::screenshotDir();
    e.grab().save(QDir(dir).filePath("wxgl_add_customer_list.png"));
    // The editor as an operator leaves it: customer taken, list closed.
    ASSERT_TRUE(e.RzPanelKh->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("100003")));
    ASSERT_TRUE(e.RzPanelKh->choose());
    QApplication::processEvents();
    e.grab().save(QDir(dir).filePath("wxgl_add_customer_taken.png"));
    e.hide();
}
#endif

} // namespace
