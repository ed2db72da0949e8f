/*
 * Runs the purchase return window, its picker, line editor, searches and printing through the
 * widgets a user would press, then checks the widgets and the database rows they leave. The
 * fixture seeds a supplier and goods, and an approved receipt supplies the stock and purchase
 * history that returns draw on. Modal windows block the call that opens them, so the steps to take
 * inside are queued on the event loop beforehand. Replies to questions are queued in a scripted
 * prompt whose last text shows which message came up. Windows pass choices such as the current
 * supplier or a receipt to return through the session's dialog state, so the order of openings
 * matters.
 */
#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "purchase/forms/cgth_sele.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "purchase/forms/register_purchase_forms.h"
#include "report/report.h"
#include "sales/forms/xsth_search.h"
#include "screenshots.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Google Test builds a new fixture for each test, so the database, the session and the queued
// answers do not carry over from one test to the next.
class CgthFormTest : public ::testing::Test {
protected:
    // The order counts: the settings row is written before it is loaded into the session, and the
    // goods exist before a test can receive them. A test that goes through the main window must
    // change settings in the database, because the main window reads them again; a test that
    // builds a window directly may change the session's copy alone.
    void SetUp() override
    {
        kav::Session& s = acc.session();
        s.login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        // The main window reloads the settings: they are set in the account set.
        acc.db().exec("update qmv_xtcs set cs_shdj=0,cs_ct=1,cs_kc=0");
        // Copies the settings row just updated into the session; loaded before the update, the
        // session would hold the old values.
        kav::loadSystemSettings(s);
        acc.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                      "values ('100002','华联电子批发','HLDZPF','王经理','0755-8123456','深圳华强北路1号',0,'-1')");
        // The amounts expected further down are worked out from these prices. The third item is
        // never received, so a picker that lists two goods shows that it filters by what the
        // supplier delivered.
        const struct {
            const char* sn;
            const char* name;
            double price;
        } goods[] = { { "10010001", "金士顿内存条8G", 168 }, { "10010002", "希捷硬盘1TB", 289 },
            { "10010003", "罗技无线鼠标", 59 } };
        // One price fills all three price columns, so a result does not depend on which of them a
        // window reads. Stock starts at zero and comes only from an approved receipt.
        for (const auto& g : goods)
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_kc,g_cgpl,g_jy,dw_name,gc_sn) "
                          "values (?,?,?,?,?,?,0,0,0,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    g.price, QString::fromUtf8("个") });
        // The shipped report templates beside the program.
        QDir().mkpath(acc.path("report"));
        // Only the templates whose names start with cgth are copied, which is enough for the
        // printing tests; printing another kind of document here would need its template added to
        // the filter.
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "cgth*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
        // The program's own registrations; the main window hands its scripted prompt on.
        kav::registerPurchaseForms();
    }

    // An approved receipt from 华联 of 5 of each of the first two goods.
    QString receive()
    {
        // Posts 5 × 168 + 5 × 289 = 2285.00 of goods and leaves 5 of each in warehouse 100001. The
        // number returned by each insertLine call is carried into the next line and the header,
        // and the caller gets the number that save reports.
        kav::Session& s = acc.session();
        kav::DocumentService r(s, kav::purchaseReceiptKind());
        QString n = r.newNumber(today);
        for (const char* g : { "10010001", "10010002" }) {
            kav::DocLineValues v;
            v.goods = QString::fromUtf8(g);
            v.unit = QString::fromUtf8("个");
            v.qty = v.baseQty = 5;
            v.price = v.taxPrice = acc.db().value("select g_jj from qmv_goods where g_sn=?", { v.goods }).toDouble();
            v.amount = v.total = v.price * 5;
            n = r.insertLine(n, today, v);
        }
        kav::DocHeaderInput in;
        in.djh = n;
        in.date = today;
        in.party = "100002";
        in.partyName = QString::fromUtf8("华联电子批发");
        in.warehouse = in.handler = "100001";
        in.extra.insert(kav::cgjh_keys::jsfs, 1);
        const auto saved = r.save(prompt.yes(), in);
        // Stock is booked only if the approval posts. EXPECT is used because Google Test's ASSERT
        // macros need a function returning void, and this one returns the number.
        EXPECT_EQ(kav::checkCgjh(s, prompt, saved.djh), kav::ApproveResult::Posted);
        return saved.djh;
    }

    // Queues a step for the modal window that the caller is about to open. The zero timer fires
    // once that window's own event loop runs, so this must be called before the click or exec that
    // blocks. The step has to close the window, or the blocked call does not return. It is
    // captured by copy because this function has returned by then, and D must be named by the
    // caller since it cannot be deduced from a lambda.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    // Needs at least one row, as the first one becomes the current row. That is done before the
    // selection is cleared, so a selection made by moving the current row does not mix with the
    // rows asked for.
    static void selectRows(kav::DataGrid* g, std::initializer_list<int> rows)
    {
        g->setCurrentRow(*rows.begin());
        auto* sel = g->view()->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the warehouse that receive() books into. The quantity comes back as text, so callers
    // convert it before adding.
    QString stock(const char* goods)
    {
        return acc.db().value(
            "select kc_sl from qmv_kcsp where ck_sn='100001' and g_sn=?", { QString::fromUtf8(goods) });
    }

    kavtest::AccountSet acc;
    // Answers are pushed just before the action that asks for them, and last() gives the latest
    // message. Windows get a pointer to this object, so it must outlive them.
    kav::ScriptedPrompt prompt;
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
};

// Follows one return from the entry lines through saving and approval to the ledger and the stock,
// with the main window opening the module as it does for a user.
TEST_F(CgthFormTest, PickSupplierAddGoodsSaveAndApproveFromTheMainWindow)
{
    receive();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    // Kept outside the step because the database checks need the number after the return window
    // has closed.
    QString saved;
    // Queued here but run inside openModule below. That call blocks until the step presses the
    // exit button, so the locals captured by reference are still alive.
    onModal<kav::TF_Cgth>([&](kav::TF_Cgth* f) {
        EXPECT_TRUE(f->jsn->text().startsWith("CT"));
        EXPECT_FALSE(f->RzPanel_Tm->isVisible());
        // The picker wants a supplier first.
        f->tghs->clear();
        f->btnAddOld->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("请选择供货商！"));

        // A part of the name is enough to narrow the panel to one row. Choosing it puts the
        // supplier's code in the session, where the following windows find it.
        f->tghs->setText(QString::fromUtf8("华联"));
        f->showSupplierPanel(f->tghs->text());
        ASSERT_EQ(f->RzPanelGhs->grid->rowCount(), 1);
        f->RzPanelGhs->choose();
        EXPECT_EQ(acc.session().dlg.curGhsSn, "100002");

        // Only the supplier's goods are offered; two of them staged at quantity 1.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->objectName(), "TF_Cgth_Add");
            ASSERT_EQ(p->gridGoods->rowCount(), 2);
            selectRows(p->gridGoods, { 0, 1 });
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(kav::numberBoxText(f->tyfje), "457.00"); // 168 + 289
        // Once lines exist the supplier is locked, since the lines were picked from that
        // supplier's goods; it is released when saving empties the entry page.
        EXPECT_FALSE(f->tghs->isEnabled());

        // The line editor: more than the stock is refused.
        onModal<kav::TF_Cgth_Sele>([&](kav::TF_Cgth_Sele* e) {
            // A return line's total follows its prices: there is no total box.
            EXPECT_FALSE(e->tzje->isVisible());
            // The receipt left 5 in stock, so 9 is refused and the editor stays open. The same
            // editor then takes 2, and the second press of the button closes it.
            e->tsl->setText("9");
            e->logic().quantityChanged(9);
            e->btnOK->click();
            EXPECT_EQ(prompt.last(), QString::fromUtf8("库存数量小于退货数量，不能退货！"));
            e->logic().quantityChanged(2);
            e->btnOK->click();
        });
        f->gridLines->setCurrentRow(0);
        f->btnModi->click();
        // The order of the two lines is not assumed. If the edited row is 10010001 the total is 2
        // × 168 + 289 = 625.00, otherwise 168 + 2 × 289 = 746.00.
        EXPECT_EQ(kav::numberBoxText(f->tyfje), f->gridLines->currentText("g_sn") == "10010001" ? "625.00" : "746.00");

        // Read before saving, because the entry page is emptied for the next draft afterwards.
        saved = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        EXPECT_TRUE(f->tghs->isEnabled());

        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 2);
        // The entry page shows a positive amount, but a return is stored negative, as money the
        // supplier owes back.
        EXPECT_LT(f->cxGrid2View->currentValue("th_yfje").toDouble(), 0);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        // Approval moves the document from the pending page to the approved one, hence no row here
        // and one row with two lines on the next page.
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);

        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn2"));
    EXPECT_EQ(acc.db().value("select th_status from qmv_thd where gl_djh=?", { saved }), "1");
    EXPECT_EQ(acc.db().value("select count(*) from qmv_goodslist where gl_flag='ct' and gl_djh=?", { saved }), "2");
    // The two stocks are added because it is not fixed which item was returned twice: 5 + 5
    // received less 2 + 1 returned leaves 7 either way.
    const double left = stock("10010001").toDouble() + stock("10010002").toDouble();
    EXPECT_EQ(left, 10 - 3);
}

// The windows share a frame but differ in wording and shortcut letters, so the exact texts are
// compared for each of them. The windows are built without being shown, as filling a menu does not
// need them on screen.
TEST_F(CgthFormTest, MenusOfTheEntryLinesAndThePendingListByWindow)
{
    kav::TF_Cgjh receipt(acc.session(), nullptr, &prompt);
    kav::TF_Cgth ret(acc.session(), nullptr, &prompt);
    kav::TF_Cgd order(acc.session(), nullptr, &prompt);
    // Separators are left out and the texts joined, so one string checks wording and order
    // together. The texts are collected before the local menu and its actions are destroyed.
    auto texts = [](kav::DocFrameForm& f, bool pending) {
        QMenu m;
        if (pending)
            f.fillPendingMenu(m);
        else
            f.fillEntryMenu(m);
        QStringList out;
        for (QAction* a : m.actions())
            if (!a->isSeparator())
                out << a->text();
        return out.join('|');
    };
    const struct {
        kav::DocFrameForm* form;
        bool pending;
        const char* items;
    } cases[] = {
        { &receipt, false, "新增商品(&V)|修改商品(&W)|删除商品(&X)|打印单据(&Y)" },
        { &receipt, true, "单据审核(&W)|查看单据(&X)|删除单据(&Y)|更改日期(&Z)|导出Excel表(&E)" },
        { &ret, false, "增加商品(&W)|修改商品(&X)|删除商品(&Y)|打印单据(&Z)" },
        { &ret, true, "审核单据(&W)|查看单据(&X)|删除单据(&Y)|更改日期(&Z)|导出Excel表(&E)" },
        { &order, true, "单据审核(&V)|查看单据(&W)|删除单据(&X)|更改日期(&Y)|导出Excel表(&E)" },
    };
    for (const auto& c : cases) {
        const QString got = texts(*c.form, c.pending);
        // Only the beginning is compared, so a window may add items after these, but not before or
        // between them.
        EXPECT_TRUE(got.startsWith(QString::fromUtf8(c.items))) << got.toStdString();
    }
}

// The receiving-account panel opens on the received amount; entering the
// date, like the other header boxes, the lines or the remark, puts it away.
TEST_F(CgthFormTest, EnteringTheDateClosesTheAccountPanel)
{
    acc.session().settings.values.insert("cs_xjyh", "1");
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    // The amount box reopens the panel before each closing widget, so every closing is proved by
    // the widget entered and not by the one before it.
    const struct {
        QWidget* entered;
        bool shown;
    } steps[] = { { f.tsfje, true }, { f.dateCg, false }, { f.tsfje, true }, { f.gridLines->view(), false },
        { f.tsfje, true }, { f.tnote, false } };
    for (const auto& s : steps) {
        // The focus event is sent straight to the widget, which keeps the test independent of
        // whether the desktop really gives the window the focus.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(s.entered, &in);
        EXPECT_EQ(f.accountPanel->isVisibleTo(&f), s.shown) << s.entered->metaObject()->className();
    }
}

// The amount paid that follows the lines is the exact amount due, not the
// box's two decimals: no balancing line, and the header keeps 10.7445 both ways.
TEST_F(CgthFormTest, ThePaidAmountThatFollowsIsTheExactPayable)
{
    receive();
    acc.session().settings.values.insert("cs_cgje", "0");
    acc.session().settings.values.insert("cs_xsjgts", "1");
    kav::TF_Cgjh receipt(acc.session(), nullptr, &prompt);
    kav::TF_Cgth ret(acc.session(), nullptr, &prompt);
    kav::TF_Cgd order(acc.session(), nullptr, &prompt);
    // The same line is run through the receipt, the return and the order. The return keeps the
    // same figure with a minus sign.
    const struct {
        kav::PurchaseDocForm* form;
        const kav::DocKind& kind;
        const char* header;
        const char* stored;
    } cases[] = {
        { &receipt, kav::purchaseReceiptKind(), "select j_yfje||'/'||j_sfje from qmv_jhd where gl_djh=?",
            "10.7445/10.7445" },
        { &ret, kav::purchaseReturnKind(), "select th_yfje||'/'||th_sfje from qmv_thd where gl_djh=?",
            "-10.7445/-10.7445" },
        { &order, kav::purchaseOrderKind(), "select j_yfje||'/'||j_sfje from qmv_cgd where gl_djh=?",
            "10.7445/10.7445" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        kav::PurchaseDocForm& f = *c.form;
        f.show();
        f.setParty("100002", QString::fromUtf8("华联电子批发"));
        kav::DocLineValues v;
        v.goods = "10010001";
        v.unit = QString::fromUtf8("个");
        v.qty = v.baseQty = 1;
        // 11.31 × 0.95 = 10.7445, which the box shows as 10.74. Reading the payment back from the
        // box would lose 0.0045, and the header would then differ from the amount due.
        v.price = v.taxPrice = 11.31;
        v.discount = 0.95;
        v.amount = v.total = 10.7445;
        // The line goes into the database without the picker, so the window has to be brought up
        // to date by hand: the number returned is put in its box, the lines are read again and the
        // totals worked out from them.
        const QString n = kav::DocumentService(acc.session(), c.kind).insertLine(f.jsn->text(), today, v);
        f.jsn->setText(n);
        f.openGridViewData(n);
        f.updateBottomJe();
        EXPECT_EQ(kav::numberBoxText(f.tsfje), "10.74");
        EXPECT_DOUBLE_EQ(f.paidAmount(), 10.7445);
        if (f.comJsfs)
            f.comJsfs->setCurrentIndex(0);
        // More answers are queued than a window may ask for; what is left is cleared at the end of
        // each round, so the next window does not start with old replies.
        prompt.answers.assign(3, kav::Prompt::Answer::Yes);
        f.btnOK->click();
        EXPECT_EQ(acc.db().value(c.header, { n }), c.stored) << prompt.last().toStdString();
        EXPECT_EQ(acc.db().value("select count(*) from qmv_jhsp where g_sn='00000000'"), "0");
        prompt.answers.clear();
        f.hide();
    }
}

// The receipt window closes with a number left in the session, and the main window then opens the
// return built from it. Both sides are checked: the receipt is marked with the return's number,
// and each return line names the receipt it came from.
TEST_F(CgthFormTest, TheReceiptQueryHandsAWholeReceiptToTheReturn)
{
    const QString receipt = receive();
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    onModal<kav::TF_Cgjh>([&](kav::TF_Cgjh* f) {
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        f->btn_Zdth->click(); // closes the receipt window with the number handed over
    });
    QString saved;
    // The extra timer delays the step by one round. Both timers are already waiting when the
    // receipt window's loop starts, so a step queued directly could look for the return window
    // before it has opened.
    QTimer::singleShot(0, [&] {
        // The main window opens the return next; it is built from the receipt.
        onModal<kav::TF_Cgth>([&](kav::TF_Cgth* f) {
            EXPECT_EQ(f->sourceReceipt(), receipt);
            ASSERT_EQ(f->gridLines->rowCount(), 2);
            EXPECT_EQ(f->tghs->text(), QString::fromUtf8("华联电子批发"));
            EXPECT_FALSE(f->comCk->isEnabled());
            // The whole receipt comes back: 5 × 168 + 5 × 289 = 840 + 1445 = 2285.00.
            EXPECT_EQ(kav::numberBoxText(f->tyfje), "2285.00");
            saved = f->jsn->text();
            prompt.answers.push_back(kav::Prompt::Answer::Yes);
            f->btnOK->click();
            EXPECT_EQ(f->gridLines->rowCount(), 0);
            f->btnExit->click();
        });
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn1"));
    EXPECT_EQ(acc.db().value("select j_th||'/'||j_dhdid from qmv_jhd where gl_djh=?", { receipt }), "1/" + saved);
    EXPECT_EQ(acc.db().value("select count(*) from qmv_thsp where gl_djh=? and gl_djh2=?", { saved, receipt }), "2");
    // The request is cleared once taken up; if it stayed, the next opening of the return window
    // would build from the same receipt again.
    EXPECT_TRUE(acc.session().dlg.zdthRequested.isEmpty());

    // A second hand-over of the same receipt is refused.
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    EXPECT_FALSE(f.buildWholeReturn(receipt, true));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_EQ(f.gridLines->rowCount(), 0);
}

// A receipt handed over when the window opens builds the return in place of
// a new draft: the date box keeps the day it showed, the number is of today,
// the serial numbers come along; a window opened without one starts a new
// draft of today.
TEST_F(CgthFormTest, AReceiptHandedOverAtOpeningKeepsTheDateBox)
{
    const QString receipt = receive();
    acc.db().exec("update qmv_jhsp set g_xlh='SN-1' where gl_djh=? and g_sn='10010001'", { receipt });
    const QDate now = QDate::currentDate();
    const QDate earlier = now.addDays(-3);
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    EXPECT_EQ(f.dateCg->date(), now);
    // A date other than today is set so that the date box, which must keep it, can be told apart
    // from the document number, which must carry today's date.
    f.dateCg->setDate(earlier);
    f.hide();

    acc.session().dlg.zdthRequested = receipt;
    f.show();
    EXPECT_TRUE(acc.session().dlg.zdthRequested.isEmpty());
    EXPECT_EQ(f.sourceReceipt(), receipt);
    EXPECT_EQ(f.dateCg->date(), earlier);
    EXPECT_TRUE(f.jsn->text().startsWith("CT" + now.toString("yyMMdd"))) << f.jsn->text().toStdString();
    ASSERT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_EQ(
        acc.db().value("select g_xlh from qmv_thsp where gl_djh=? and g_sn='10010001'", { f.jsn->text() }), "SN-1");
    // The lines of the draft are stored as soon as it is built, so they are removed before the
    // window is opened again without a request.
    acc.db().exec("delete from qmv_thsp where gl_djh=?", { f.jsn->text() });
    f.hide();

    f.show();
    EXPECT_EQ(f.dateCg->date(), now);
    EXPECT_TRUE(f.sourceReceipt().isEmpty());
    EXPECT_EQ(f.gridLines->rowCount(), 0);
}

// A receipt settled by the amount paid keeps its due amount and balances the
// difference on a discount line: returned whole, the amount due back is what
// its copied lines come to, discount line included, not the stored due
// amount, which would have the supplier owe back a discount never given.
TEST_F(CgthFormTest, AWholeReturnOfADiscountedReceiptIsDueWhatItsLinesComeTo)
{
    const QString receipt = receive(); // 2285.00 of goods
    acc.db().exec("insert into qmv_jhsp (gl_djh,g_sn,a_name,dw_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_zje,jh_dzl,jh_tax,"
                  "jh_taxdj,jh_taxje,id2) values (?,'00000000','admin','',0,0,0,-85,-85,1,0,0,0,0)",
        { receipt });
    // The header now says 2285 due and 2200 paid, and the line of -85 inserted above makes up the
    // difference. The copied lines come to 840 + 1445 - 85 = 2200, so a result of 2285.00 would
    // show that the stored header amount was used.
    acc.db().exec("update qmv_jhd set j_yfje=2285,j_sfje=2200,j_jsfs=0 where gl_djh=?", { receipt });
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.buildWholeReturn(receipt, false));
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "2200.00");
    EXPECT_EQ(kav::numberBoxText(f.tsfje), "2200.00");
}

// The receipt query shown beside the return: a whole return waits until it is closed.
TEST_F(CgthFormTest, AWholeReturnWhileTheReceiptQueryIsOpenIsRefused)
{
    // The query is created by name through the registry and shown without blocking, so it is open
    // beside the return window when the button is pressed.
    std::unique_ptr<QDialog> query(kav::FormRegistry::instance().create("TF_Jthcx", acc.session(), nullptr));
    ASSERT_TRUE(query);
    query->show();
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    // The supplier box is filled so that an empty one cannot be the reason the click is turned
    // down.
    f.tghs->setText(QString::fromUtf8("华联电子批发"));
    f.btnZdthClick();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
}

// A receipt taken earlier and then emptied out of the draft is forgotten
// once the query opens again: what is saved next does not mark it returned.
TEST_F(CgthFormTest, OpeningTheReceiptQueryAgainForgetsTheReceiptTakenBefore)
{
    const QString receipt = receive();
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.buildWholeReturn(receipt, true));
    acc.db().exec("delete from qmv_thsp where gl_djh=?", { f.jsn->text() });
    f.openGridViewData(f.jsn->text());
    ASSERT_EQ(f.gridLines->rowCount(), 0);
    // The query is closed without a choice, so the empty receipt number found afterwards comes
    // from opening it and not from a new selection.
    onModal<QDialog>([&](QDialog* q) {
        EXPECT_EQ(q->objectName(), "TF_Jthcx");
        q->reject();
    });
    f.btnZdthClick();
    EXPECT_TRUE(f.sourceReceipt().isEmpty());
}

// With the warehouses deleted as well, two things are missing at once, and the message shows that
// the supplier is asked for first.
TEST_F(CgthFormTest, AddingGoodsAsksForTheSupplierFirst)
{
    acc.db().exec("delete from qmv_ckxx");
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    f.tghs->clear();
    f.btnAddOldClick();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("请选择供货商！"));
}

// The shown column captions of a grid, left to right.
QStringList shownCaptions(kav::DataGrid* g)
{
    // Hidden columns are skipped, so the result changes with the settings and rights that hide
    // them.
    QStringList c;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        if (!g->view()->isColumnHidden(i))
            c << g->model()->headerData(i, Qt::Horizontal).toString();
    return c;
}

// The return's picker: its own help texts and hint, "规格" and "合计数量" in
// the goods lists, the staged columns in its order without 折后价 and with
// colours whatever cs_cs026 says; Enter searches and stays in the search box,
// Enter in a list adds nothing; "确定" copies every staged row.
TEST_F(CgthFormTest, TheReturnsPickerShowsAndTakesGoodsItsOwnWay)
{
    receive();
    // Colour is switched off here while the picker must still show it; tax and discount are
    // switched on so that their columns appear in the staged list.
    acc.session().settings.values.insert("cs_cs026", "0");
    acc.session().settings.values.insert("cs_hs", "1");
    acc.session().settings.values.insert("cs_jhzk", "1");
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    f.tghs->setText(QString::fromUtf8("华联"));
    f.showSupplierPanel(f.tghs->text());
    ASSERT_EQ(f.RzPanelGhs->grid->rowCount(), 1);
    f.RzPanelGhs->choose();
    // The checks run inside a queued step. Without this flag, a click that opened nothing would
    // leave them unrun and the test would still pass.
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            if (l->isVisible())
                labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("请输入商品编号或名称查询商品,双击列表可以选择商品")));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")));
        for (const QString& l : labels)
            EXPECT_FALSE(l.startsWith(QString::fromUtf8("步骤"))) << l.toStdString();
        EXPECT_EQ(p->btnSele->toolTip(), QString::fromUtf8("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8"));
        EXPECT_TRUE(shownCaptions(p->gridGoods).contains(QString::fromUtf8("规格")));
        EXPECT_TRUE(shownCaptions(p->gridGoods).contains(QString::fromUtf8("颜色")));
        EXPECT_EQ(shownCaptions(p->cxGrid1View),
            QString::fromUtf8("商品名称,单位,规格型号,颜色,进价,打折率,税率,含税单价,数量,总金额,序列号").split(','));
        // Enter in the search box searches and keeps the focus there.
        p->activateWindow();
        p->tkey->setFocus();
        QTest::keyClick(p->tkey, Qt::Key_Return);
        EXPECT_EQ(p->focusWidget(), p->tkey);
        // Enter in a goods list adds nothing.
        ASSERT_GT(p->gridGoods->rowCount(), 0);
        p->gridGoods->setCurrentRow(0);
        // Press and release are both sent, so the check holds whichever of the two the list reacts
        // to.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(p->gridGoods->view(), &press);
        QApplication::sendEvent(p->gridGoods->view(), &release);
        EXPECT_EQ(p->cxGrid1View->rowCount(), 0);
        // A staged row without goods is copied too.
        acc.db().exec("insert into qmv_tempspxf2 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values ('','admin',0,1,0,1)");
        // The row above went straight into the staging table and the grid was not refreshed, so it
        // can reach the return only if the button copies from the table.
        p->btnOK->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(acc.db().value("select count(*) from qmv_thsp where gl_djh=? and g_sn=''", { f.jsn->text() }), "1");
}

// The draft's print names the return's supplier as the supplier list has
// it, whatever text the supplier box holds.
TEST_F(CgthFormTest, TheDraftPrintNamesTheSupplierFromItsListAndSetsOnlyItsOwnVariables)
{
    receive();
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    // The code names the supplier while the box holds only part of the name, so the full name on
    // the print can come only from a lookup by code.
    acc.session().dlg.curGhsSn = "100002";
    f.tghs->setText(QString::fromUtf8("华联"));
    const QString n
        = kav::DocumentService(acc.session(), kav::purchaseReturnKind()).insertLine(f.jsn->text(), today, [] {
              kav::DocLineValues v;
              v.goods = "10010002";
              v.unit = QString::fromUtf8("个");
              v.qty = v.baseQty = 1;
              v.price = v.taxPrice = v.amount = v.total = 289;
              return v;
          }());
    f.openGridViewData(n);
    f.updateBottomJe();
    f.tfpno->setText("F-7");
    QString name;
    QStringList set;
    // The hook receives the report, so its variables can be read without a preview window.
    f.previewHook = [&](kav::Report& r) {
        name = r.variable(QStringLiteral("ghsName"));
        for (const auto& v : r.variables())
            set << v.first;
    };
    f.printDraft(true);
    EXPECT_EQ(name, QString::fromUtf8("华联电子批发"));
    // The return's draft sets its own variables only, none of the receipt's.
    for (const char* v : { "comName", "ghsName", "ghsLxr", "ghsTele", "ghsAddress", "ckName", "jhDate", "Note", "uName",
             "Kmmc", "checker", "chkrq", "yf", "sf" })
        EXPECT_TRUE(set.contains(QString::fromUtf8(v), Qt::CaseInsensitive)) << v;
    for (const char* v : { "khqk", "aName", "gldjh2", "yunfei", "baozfei", "fpno", "xxyh", "xxyf", "xxsf", "ljqkje" })
        EXPECT_FALSE(set.contains(QString::fromUtf8(v), Qt::CaseInsensitive)) << v;
}

// Prints the same return twice, first from the unsaved draft and then from the saved document, and
// looks for the goods name on the page each time.
TEST_F(CgthFormTest, DraftAndSavedReturnsPrintThroughTheirTemplate)
{
    receive();
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.show();
    acc.session().dlg.curGhsSn = "100002";
    f.tghs->setText(QString::fromUtf8("华联电子批发"));
    const QString n
        = kav::DocumentService(acc.session(), kav::purchaseReturnKind()).insertLine(f.jsn->text(), today, [] {
              kav::DocLineValues v;
              v.goods = "10010002";
              v.unit = QString::fromUtf8("个");
              v.qty = v.baseQty = 1;
              v.price = v.taxPrice = v.amount = v.total = 289;
              return v;
          }());
    f.openGridViewData(n);
    f.updateBottomJe();
    QStringList texts;
    f.previewHook = [&](kav::Report& r) {
        EXPECT_GE(r.prepare(), 1);
        texts = r.pageTexts(0);
    };
    f.printDraft(true);
    EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("希捷硬盘1TB")));
    EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("华联电子批发")));

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    // Emptied so that the second check cannot pass on texts left over from the draft's print.
    texts.clear();
    f.previewSaved(n);
    EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("希捷硬盘1TB")));
}

// The search dialog does not return its choice: it leaves the mode and the selection in the
// session's dialog state, where the window that opened it reads them after exec returns.
TEST_F(CgthFormTest, AdvancedSearchLeavesItsChoiceForTheOpener)
{
    kav::TF_Cgth_Zdth_Search d(acc.session(), nullptr, &prompt);
    onModal<kav::TF_Cgth_Zdth_Search>([&](kav::TF_Cgth_Zdth_Search* s) {
        EXPECT_EQ(s->comCk->itemText(0), QString::fromUtf8("所有仓库"));
        EXPECT_EQ(s->comUser->itemText(0), QString::fromUtf8("所有操作员"));
        EXPECT_EQ(s->date2->date(), QDate::currentDate());
        // The supplier picker fills the supplier box.
        onModal<kav::TF_Cgth_Zdth_Search_GhsSele>([&](kav::TF_Cgth_Zdth_Search_GhsSele* g) {
            g->panel->tkey->setText(QString::fromUtf8("华联"));
            g->panel->showBelow(nullptr, g->panel->tkey->text());
            ASSERT_EQ(g->panel->grid->rowCount(), 1);
            g->panel->choose();
        });
        s->btnGhsClick();
        EXPECT_EQ(s->tghs->text(), QString::fromUtf8("华联电子批发"));
        s->showCategories();
        // The tree opens on its first node; a category below it is chosen.
        EXPECT_EQ(s->treeGc->currentItem(), s->treeGc->topLevelItem(0));
        ASSERT_TRUE(s->treeGc->selectFirstLeaf());
        s->chooseCategory();
        EXPECT_FALSE(s->tgc->text().isEmpty());
        s->btnOK->click();
    });
    d.exec();
    EXPECT_EQ(acc.session().dlg.callerMode, "1");
    EXPECT_FALSE(acc.session().dlg.seleSn.isEmpty());
}

// 修改 in the advanced searches' party pickers opens the party's change
// dialog; afterwards the supplier list stays as it was, the customer list
// is read again.
TEST_F(CgthFormTest, ThePartyPickersAfterAChange)
{
    // The fixture registers the purchase windows; the customer side of this test needs the change
    // dialogs of other modules too.
    kav::registerForms();
    // Each case holds a function that creates its picker, so it is built only when its turn comes;
    // the unique_ptr in the loop then owns it.
    const struct {
        const char* name;
        std::function<kav::DocSearchPartyPicker*()> make;
        const char *table, *codeCol, *nameCol, *code;
        bool reloads;
    } cases[] = {
        { "supplier", [&] { return new kav::TF_Cgth_Zdth_Search_GhsSele(acc.session(), nullptr, &prompt); },
            "qmv_ghsxx", "ghs_sn", "ghs_name", "100002", false },
        { "customer", [&] { return new kav::TF_Xsth_Search_KhSele(acc.session(), nullptr, &prompt); }, "qmv_khxx",
            "kh_sn", "kh_name", "100001", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::DocSearchPartyPicker> p(c.make());
        p->show();
        p->panel->showBelow(nullptr, QString());
        ASSERT_TRUE(p->panel->grid->locate(QString::fromUtf8(c.codeCol), QString::fromUtf8(c.code)));
        bool opened = false;
        // The name is changed in the database behind the dialog, which is then cancelled. The list
        // can show the new name only if the picker reads it again, whatever the dialog's result.
        onModal<QDialog>([&](QDialog* d) {
            opened = true;
            acc.db().exec(QStringLiteral("update %1 set %2=? where %3=?").arg(c.table, c.nameCol, c.codeCol),
                { QString::fromUtf8("改名"), QString::fromUtf8(c.code) });
            d->reject();
        });
        emit p->panel->modifyRequested(QString::fromUtf8(c.code));
        EXPECT_TRUE(opened);
        ASSERT_TRUE(p->panel->grid->locate(QString::fromUtf8(c.codeCol), QString::fromUtf8(c.code)));
        // Compares two truth values: the supplier list must still show the old name, the customer
        // list the new one.
        EXPECT_EQ(p->panel->grid->currentText(QString::fromUtf8(c.nameCol)) == QString::fromUtf8("改名"), c.reloads);
    }
}

#ifdef KAV_SCREENSHOTS
// Screenshots of the entry and pending tabs for the screenshot tool.
TEST_F(CgthFormTest, Screenshots)
{
    // Built only when KAV_SCREENSHOTS is defined. Pending events are processed before each grab so
    // that layout and painting have caught up with the last change.
    const QString dir = kavtest::screenshotDir();
    const QString receipt = receive();
    kav::TF_Cgth f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    ASSERT_TRUE(f.buildWholeReturn(receipt, true));
    QApplication::processEvents();
    f.grab().save(dir + "/cgth_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    f.grab().save(dir + "/cgth_pending.png");
}
#endif

} // namespace
