/*
 * Drives the purchase and sales query windows against a real account set: documents are posted in
 * the database, a window is opened on them, its buttons are clicked, and lists, colours, messages
 * and stored rows are compared. The windows are constructed directly or reached through the main
 * window, a return window and its whole-return button. Modal dialogs block the code that opens
 * them, so what happens inside one is queued with onModal() before the opening click. Windows and
 * dialogs hand document numbers to each other through the slots in session().dlg, and questions
 * take their answers from a scripted prompt, queued before the action that asks.
 */
#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/modi_date_jh.h"
#include "docui/yfkgl_fk.h"
#include "posting/approval/approve_trade.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgjh.h"
#include "purchase/forms/cgth.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "purchase/forms/jthcx.h"
#include "report/report.h"
#include "report/report_template.h"
#include "sales/forms/xsdjcx.h"
#include "sales/forms/xsth.h"
#include "screenshots.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The query windows of approved purchase and sales documents, opened from
// the return windows the main window opens.
class TradeQueryFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fields of the login are filled by hand because no login window runs here. The
        // settings row is updated in the database before loadSystemSettings() reads it, so the
        // session starts with the changed values; the other way round it would keep the old ones.
        kav::Session& s = acc.session();
        s.login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        acc.db().exec("update qmv_xtcs set cs_shdj=0,cs_kc=1");
        kav::loadSystemSettings(s);
        const struct {
            const char* sn;
            const char* name;
            double price;
        } goods[] = { { "10010001", "金士顿内存条8G", 168 }, { "10010002", "希捷硬盘1TB", 289 } };
        // Both goods start with a stock of 0. Three purchase prices equal the listed price, and
        // the two selling prices are 1.3 and 1.5 times it: 168 gives 218.4 and 252, and sell()
        // writes the same 168 and 252 as literals, so the two places must change together.
        for (const auto& g : goods)
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                          "g_jy,dw_name,gc_sn,g_gdcbj) values (?,?,?,?,?,?,?,?,0,0,0,0,?,'',0)",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    g.price, g.price * 1.3, g.price * 1.5, QString::fromUtf8("个") });
        // QFile::copy() creates no directories, so the target directory has to exist before the
        // templates are copied. The printing tests need these templates in the account set.
        QDir().mkpath(acc.path("report"));
        // The macro is joined to the path as adjacent string literals, so the build has to define
        // it as a quoted string.
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
        kav::registerForms();
    }

    // An approved receipt of 5 of each goods from supplier 100001.
    QString receive()
    {
        kav::Session& s = acc.session();
        kav::DocumentService r(s, kav::purchaseReceiptKind());
        QString n = r.newNumber(today);
        // insertLine() returns the document number, which is fed into the next call and then into
        // the header, so both lines and the header end up under one number even if the first
        // insertion changes it.
        for (const char* g : { "10010001", "10010002" }) {
            kav::DocLineValues v;
            v.goods = QString::fromUtf8(g);
            v.unit = QString::fromUtf8("个");
            v.qty = v.baseQty = 5;
            // The price is read back from the goods row instead of being repeated here, so a
            // changed price in SetUp() carries through to the receipt, though not to the literal
            // totals some tests expect.
            v.price = v.taxPrice = acc.db().value("select g_jj from qmv_goods where g_sn=?", { v.goods }).toDouble();
            v.amount = v.total = v.price * 5;
            n = r.insertLine(n, today, v);
        }
        kav::DocHeaderInput in;
        in.djh = n;
        in.date = today;
        in.party = "100001";
        in.partyName = acc.db().value("select ghs_name from qmv_ghsxx where ghs_sn='100001'");
        in.warehouse = in.handler = "100001";
        in.extra.insert(kav::cgjh_keys::jsfs, 1);
        // From here on the number counts as save() reports it, and approval uses that one rather
        // than n. A failed approval is only recorded by EXPECT_EQ, so the calling test goes on
        // with an unapproved receipt.
        const auto saved = r.save(prompt.yes(), in);
        EXPECT_EQ(kav::checkCgjh(s, prompt, saved.djh), kav::ApproveResult::Posted);
        return saved.djh;
    }

    // An approved sales bill of `qty` of the first goods at 200 on `day`.
    QString sell(double qty, const QString& day)
    {
        // The bill is written straight into the line and header tables, without the sales window,
        // and then goes through the ordinary approval. This lets a test choose the day freely,
        // both for the number and for the stored date.
        const QString djh = kav::getNewDjhByDate(acc.session(), "qmv_lsxsd", "gl_djh", "XS", day);
        // Apart from the quantity the line is fixed: price 200, unit cost 168. A quantity of 2
        // therefore stores amounts of 400 and a total cost of 336.
        acc.db().exec(
            "insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,ls_je,ls_zje,ls_tax,ls_taxdj,ls_taxje,"
            "ls_dzl,ls_bz,g_xlh,a_name,gl_djh2,g_zhxs,ls_cbj,ls_zcb,ls_lsj,ls_cksl,g_tmbz,t_zp,dw_name,"
            "g_sptm) values (?,'10010001',200,?,?,?,?,0,200,0,1,'','','admin','',1,168,?,252,?,'','','个','')",
            { djh, qty, qty, qty * 200, qty * 200, qty * 168, qty });
        // The header's two amounts both equal the line's amount, as the bill has a single line.
        // Line and header must both be stored before the approval below looks the bill up by its
        // number.
        acc.db().exec(
            "insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_hkje,"
            "ls_fpno,ls_fpje,ls_status,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,ls_yhje,ls_yf,ls_bzf,ls_yffs,hy_sn,"
            "ls_dhbz,ls_th,ls_fdmc) values (?,'100001','100001',?,?,?,'100001','','admin',0,'',0,0,"
            "'','',1,'现金',0,0,0,'','',0,0,'')",
            { djh, day + " 10:00", qty * 200, qty * 200 });
        // The approval gets a prompt of its own, so its question neither uses up an answer queued
        // in the fixture's prompt nor changes the message that prompt.last() returns to the test.
        kav::ScriptedPrompt quiet;
        quiet.answers.push_back(kav::Prompt::Answer::Yes);
        EXPECT_EQ(kav::checkSpxs(acc.session(), quiet, djh), kav::ApproveResult::Posted);
        return djh;
    }

    // Runs `step` on the modal dialog of type D that the next call opens. It has to be called
    // before that call, which blocks; calls may be nested, one inside the step of another, to
    // follow a dialog opened from a dialog. The step must close its dialog, or the opening call
    // does not return.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        // A zero timer fires as soon as an event loop runs, here the one the dialog starts. The
        // step is captured by value because the timer outlives this function's parameter. What the
        // step itself captures by reference stays valid while the opening call is still blocked in
        // the test.
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            // A fatal assertion leaves only this lambda, not the test: with another dialog, or
            // none, on top the failure is recorded and the step is skipped.
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    // The text colour of the first row's cell under `caption`.
    static QColor cellColor(kav::DataGrid* g, const QString& caption)
    {
        // The column is found by its visible caption, so the result does not depend on column
        // order. The colour returned is invalid when the model sets none for the cell, and also
        // when no column has this caption or the list is empty.
        auto* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return m->data(m->index(0, c), Qt::ForegroundRole).value<QColor>();
        return {};
    }

    // The date `offset` days from today, in the same form as `today`: day(-1) is yesterday.
    static QString day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

    // Each list view (document table, summary, detail) of both query windows,
    // shown, with its grid.
    void forEachListView(const std::function<void(kav::TradeQueryForm*, QRadioButton*, kav::DataGrid*)>& check)
    {
        // Both windows exist for the whole run, but each is shown only for its own turn. The casts
        // give the two classes the common pointer type the loop's list needs.
        kav::TF_Jthcx j(acc.session(), nullptr, &prompt);
        kav::TF_Xsdjcx x(acc.session(), nullptr, &prompt);
        for (kav::TradeQueryForm* q : { static_cast<kav::TradeQueryForm*>(&j), static_cast<kav::TradeQueryForm*>(&x) }) {
            SCOPED_TRACE(q->windowTitle().toStdString());
            q->show();
            for (QRadioButton* view : { q->rDjb, q->rHzb, q->rMxb }) {
                SCOPED_TRACE(view->text().toStdString());
                view->click();
                // The view's button is clicked before its grid is handed over, so the check sees a
                // list that is already showing. A fatal assertion inside a check ends that check
                // only, and the remaining views are still visited.
                check(q, view, view == q->rDjb ? q->gridDocs : (view == q->rHzb ? q->gridSum : q->gridDetail));
            }
            q->close();
        }
    }

    kavtest::AccountSet acc;
    // Shared by the windows under test: queued answers are used up in order, and last() tells
    // which message was shown most recently.
    kav::ScriptedPrompt prompt;
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
};

// Three windows are nested here: openModule() opens the purchase return, whose button opens the
// query. Everything inside the steps runs during the openModule() call near the end, so the checks
// after it see the finished return.
TEST_F(TradeQueryFormTest, TheReturnWindowsQueryPrintsASummaryAndTakesAReceiptWhole)
{
    const QString receipt = receive();
    kav::TF_MainForm main(acc.session(), &prompt);
    // The test does not show the main window, so its activation handler is called by hand.
    main.FormActivate();
    QString saved;
    onModal<kav::TF_Cgth>([&](kav::TF_Cgth* f) {
        f->tghs->setText(acc.db().value("select ghs_name from qmv_ghsxx where ghs_sn='100001'"));
        // The supplier is given in two places: the name in the edit field and the number in the
        // session's dialog slot.
        acc.session().dlg.curGhsSn = "100001";
        onModal<kav::TF_Jthcx>([&](kav::TF_Jthcx* q) {
            EXPECT_EQ(q->windowTitle(), QString::fromUtf8("进退货查询"));
            ASSERT_EQ(q->gridDocs->rowCount(), 1);
            EXPECT_EQ(q->gridDocs->currentText("djh"), receipt);
            EXPECT_EQ(q->gridLines->rowCount(), 2);
            // The summary prints through its template.
            q->rHzb->click();
            ASSERT_EQ(q->gridSum->rowCount(), 2);
            QStringList texts;
            // The hook receives the report in place of a preview on screen. It must be set before
            // printList(), and the report has to be prepared before its page texts can be read.
            q->previewHook = [&](kav::Report& r) {
                EXPECT_GE(r.prepare(), 1);
                texts = r.pageTexts(0);
            };
            q->printList();
            EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("希捷硬盘1TB")));
            EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("采购进货退货汇总表")));
            // Back in the document table the receipt goes to the return window.
            q->rDjb->click();
            ASSERT_EQ(q->gridDocs->rowCount(), 1);
            q->btn_Zdth->click();
        });
        // This click blocks until the query step above has clicked the whole-return button; only
        // then can the source receipt and its two lines be checked.
        f->btnZdth->click();
        EXPECT_EQ(f->sourceReceipt(), receipt);
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        // The return's number is kept before the document is confirmed, because the last check
        // compares it with the number stored in the receipt.
        saved = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        // Taken a second time from the query, the receipt is refused there.
        onModal<kav::TF_Jthcx>([&](kav::TF_Jthcx* q) {
            ASSERT_EQ(q->gridDocs->rowCount(), 1);
            // The type of a receipt returned whole shows in red, its open amount too.
            EXPECT_EQ(cellColor(q->gridDocs, QString::fromUtf8("单据类型")), QColor(Qt::red));
            EXPECT_EQ(cellColor(q->gridDocs, QString::fromUtf8("欠款金额")), QColor(Qt::red));
            q->btn_Zdth->click();
            EXPECT_EQ(prompt.last(), QString::fromUtf8("该单据已经进行过整单退货，不能重复退货！"));
            // The refusal leaves the query open, so the step has to close it itself. The return
            // window then gets no receipt, and its lines stay at 0.
            q->btn_Exit->click();
        });
        f->tghs->setText(acc.db().value("select ghs_name from qmv_ghsxx where ghs_sn='100001'"));
        f->btnZdth->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn2"));
    // One query reads both marks the return leaves on the receipt: the flag, now 1, and the number
    // of the return that took it.
    EXPECT_EQ(acc.db().value("select j_th||'/'||j_dhdid from qmv_jhd where gl_djh=?", { receipt }), "1/" + saved);
}

// A number left in the whole-return slot by an earlier choice is gone once
// either query window opens: only a document taken there is returned whole.
TEST_F(TradeQueryFormTest, OpeningAQueryWindowEmptiesTheWholeReturnSlot)
{
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The slot is filled before the window is constructed and read after it is shown, so the
        // test does not care which of the two steps empties it.
        acc.session().dlg.zdthRequested = i == 0 ? "CJ20260101001" : "XS20260101001";
        std::unique_ptr<QDialog> q(i == 0 ? static_cast<QDialog*>(new kav::TF_Jthcx(acc.session(), nullptr, &prompt))
                                          : new kav::TF_Xsdjcx(acc.session(), nullptr, &prompt));
        q->show();
        EXPECT_TRUE(acc.session().dlg.zdthRequested.isEmpty());
    }
}

// The items of the menu a right click on `view` opens, with their states.
QMap<QString, bool> menuOf(QAbstractItemView* view)
{
    // The map stays empty when no menu opens. As value() returns false for an absent text, a
    // caller that expects a disabled item has to check contains() first. The keys are the full
    // item texts, with the shortcut marks such as (&W).
    QMap<QString, bool> items;
    QTimer::singleShot(0, [&items] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                items.insert(a->text(), a->isEnabled());
            m->close();
        }
    });
    // The signal is emitted directly instead of sending a mouse event. If the menu blocks, the
    // timer fires in its event loop; if it only pops up, processEvents() fires it. Either way this
    // happens before `items`, captured by reference, goes out of scope.
    Q_EMIT view->customContextMenuRequested(QPoint(5, 5));
    QApplication::processEvents();
    return items;
}

// Un-approval and the whole return act only while their buttons are enabled:
// their menu items are enabled with the buttons, so that an operator without
// the right is not offered an item that does nothing; the lines' return item
// needs lines and the whole return's button.
TEST_F(TradeQueryFormTest, TheMenuItemsAreEnabledWithTheirButtons)
{
    receive();
    sell(1, today);
    // Every right, or every right but un-approving and returning whole.
    const struct {
        bool sales;
        bool rights;
    } cases[] = { { false, true }, { false, false }, { true, true }, { true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sales " << c.sales << " rights " << c.rights);
        // Each round inserts the same role number again, so the row of the round before has to go
        // first; in the first round the deletion may find nothing.
        acc.db().exec("delete from qmv_role where r_sn='200001'");
        // Each character of the two strings is one right, '1' for granted. The positions listed
        // below count from 1, hence p - 1: position 16 of the sales string is the character at
        // index 15.
        QString cggl(20, QLatin1Char('1')), xsgl(21, QLatin1Char('1'));
        if (!c.rights) {
            for (int p : { 2, 3, 6 })
                cggl[p - 1] = QLatin1Char('0');
            for (int p : { 2, 3, 6, 16 })
                xsgl[p - 1] = QLatin1Char('0');
        }
        acc.db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl) values ('200001',?,?,?)",
            { QString::fromUtf8("店员"), cggl, xsgl });
        // The role must be stored and set in the session before the window is built, since the
        // window's buttons are expected to follow it.
        acc.session().login.r_sn = "200001";
        std::unique_ptr<kav::TradeQueryForm> q(c.sales
                ? static_cast<kav::TradeQueryForm*>(new kav::TF_Xsdjcx(acc.session(), nullptr, &prompt))
                : new kav::TF_Jthcx(acc.session(), nullptr, &prompt));
        q->show();
        // The button states are asserted first because the menu items are compared with the same
        // flag; if the buttons were wrong, the comparison would prove nothing about the two
        // agreeing.
        ASSERT_EQ(q->btn_UnChk->isEnabled(), c.rights);
        ASSERT_EQ(q->btn_Zdth->isEnabled(), c.rights);
        ASSERT_EQ(q->gridDocs->rowCount(), 1);
        const QMap<QString, bool> docs = menuOf(q->gridDocs->view());
        // Without this check a missing item would pass as a disabled one in the rounds without
        // rights.
        ASSERT_TRUE(docs.contains(QString::fromUtf8("取消审核(&W)")));
        EXPECT_EQ(docs.value(QString::fromUtf8("取消审核(&W)")), c.rights);
        EXPECT_EQ(docs.value(QString::fromUtf8("整单退货(&X)")), c.rights);
        if (!c.sales) {
            ASSERT_EQ(q->gridLines->rowCount(), 2);
            EXPECT_EQ(menuOf(q->gridLines->view()).value(QString::fromUtf8("退货(&Z)")), c.rights);
        }
    }
}

TEST_F(TradeQueryFormTest, TheSalesQueryChartsTheDaysAndHandsABillToTheReturn)
{
    receive();
    // Three bills on three days, of 1, 2 and 1 pieces at 200, make the middle day stand out: 2
    // pieces and an amount of 400.
    sell(1, day(-2));
    sell(2, day(-1));
    const QString last = sell(1, day(0));
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    onModal<kav::TF_Xsth>([&](kav::TF_Xsth* f) {
        ASSERT_FALSE(f->tkh->text().isEmpty());
        // The operator dated the return earlier and chose another account:
        // the bill taken whole dates it today with the first account.
        f->comYhzh->addItem(QString::fromUtf8("工行"));
        f->comYhzh->setCurrentIndex(f->comYhzh->count() - 1);
        ASSERT_GT(f->comYhzh->currentIndex(), 0);
        f->dateCg->setFocus();
        // The Down key steps the date's current section back, as an operator at the keyboard would
        // do it. The next line makes sure that the date really moved, otherwise the later check
        // for today's date would pass without any change.
        QTest::keyClick(f->dateCg, Qt::Key_Down);
        ASSERT_NE(f->dateCg->date(), QDate::currentDate());
        onModal<kav::TF_Xsdjcx>([&](kav::TF_Xsdjcx* q) {
            EXPECT_EQ(q->windowTitle(), QString::fromUtf8("销售退货查询"));
            // The period is widened to reach the oldest bill, two days back, before the search is
            // run again.
            q->tdate1->setDate(QDate::currentDate().addDays(-2));
            q->btnSearch->click();
            ASSERT_EQ(q->gridDocs->rowCount(), 3);
            q->rChart->click();
            ASSERT_EQ(q->chartValues().size(), 3u);
            EXPECT_EQ(q->comContent->currentText(), QString::fromUtf8("销售总数量"));
            // The chart has one value for each day, oldest first, so index 1 is yesterday. The
            // same point reads 2 by quantity and 400 after the content is switched to the first
            // entry, the amount.
            EXPECT_DOUBLE_EQ(q->chartValues()[1].value, 2);
            q->comContent->setCurrentIndex(0);
            EXPECT_DOUBLE_EQ(q->chartValues()[1].value, 400);
            q->rLine->setChecked(true);
            EXPECT_EQ(q->chartValues().size(), 3u);
            // No whole return from the chart.
            q->btn_Zdth->click();
            EXPECT_EQ(prompt.last(), QString::fromUtf8("整单退货不能在统计图界面完成！"));
            q->rHzb->click();
            QStringList texts;
            q->previewHook = [&](kav::Report& r) {
                EXPECT_GE(r.prepare(), 1);
                texts = r.pageTexts(0);
            };
            q->printList();
            EXPECT_TRUE(texts.join(' ').contains(QString::fromUtf8("金士顿内存条8G")));
            q->rDjb->click();
            // Three bills are listed, and the whole return takes the current one, so the wanted
            // bill is made current first.
            ASSERT_TRUE(q->gridDocs->locate("djh", last));
            q->btn_Zdth->click();
        });
        f->btnZdthClick();
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        // The return's line keeps the number of the bill it came from. The return's own number is
        // built from its date, so the prefix checked below also shows that it was numbered for
        // today and not for the earlier date chosen above.
        EXPECT_EQ(f->gridLines->text(0, "gl_djh2"), last);
        EXPECT_EQ(f->dateCg->date(), QDate::currentDate());
        EXPECT_EQ(f->comYhzh->currentIndex(), 0);
        EXPECT_TRUE(f->jsn->text().startsWith("XT" + QDate::currentDate().toString("yyMMdd")))
            << f->jsn->text().toStdString();
        f->reject();
    });
    prompt.answers.push_back(kav::Prompt::Answer::No); // the unsaved return is given up
    main.openModule(*kav::findGate("btn_Menu2_Btn4"));
}

// The chart view offers its content, its form and one goods item; it is
// neither printed nor saved as a picture.
TEST_F(TradeQueryFormTest, TheChartViewHasNoPrintOrPictureCommand)
{
    kav::TF_Xsdjcx q(acc.session(), nullptr, &prompt);
    q.show();
    // findChildren() searches all levels and returns hidden buttons too, so the chart view need
    // not be opened for its buttons to be covered.
    for (const QPushButton* b : q.findChildren<QPushButton*>())
        for (const char* gone : { "打印图表", "导出图片" })
            EXPECT_NE(b->text(), QString::fromUtf8(gone));
}

TEST_F(TradeQueryFormTest, PaymentAndDateChangeOfAnApprovedReceiptGoThroughTheirDialogs)
{
    const QString receipt = receive();
    kav::Session& s = acc.session();
    // Both settings are changed in the session only, not in the database, and before the window is
    // constructed.
    s.settings.values.insert("cs_barunique", "1");
    s.settings.canModiDjRq = true;
    kav::TF_Jthcx q(s, nullptr, &prompt);
    q.show();
    ASSERT_TRUE(q.btn_Pay->isVisible());
    EXPECT_EQ(q.btn_Pay->text(), QString::fromUtf8("采购付款"));
    ASSERT_EQ(q.gridDocs->rowCount(), 1);
    // Five of each goods at their purchase prices: 5 x 168 + 5 x 289 = 840 + 1445 = 2285.
    EXPECT_EQ(q.gridDocs->currentText("wfje"), "2285");

    // The payment dialog proposes the open amount; the list shows it paid.
    onModal<kav::TF_Yfkgl_Fk>([&](kav::TF_Yfkgl_Fk* d) {
        EXPECT_EQ(d->tje->text(), "2285");
        d->btnSaveClick();
    });
    q.btn_Pay->click();
    ASSERT_EQ(q.gridDocs->rowCount(), 1);
    EXPECT_EQ(q.gridDocs->currentText("wfje"), "0");
    EXPECT_EQ(q.gridDocs->currentText("hkje"), "2285");
    EXPECT_EQ(cellColor(q.gridDocs, QString::fromUtf8("付款金额")), QColor(Qt::blue));
    // The red of an open amount is gone once nothing is open: the cell then has no colour of its
    // own.
    EXPECT_FALSE(cellColor(q.gridDocs, QString::fromUtf8("欠款金额")).isValid());
    // No step is queued for this second click, because only a message is expected and no payment
    // dialog.
    q.btn_Pay->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("该单据不需要付款！"));

    // The date change moves the approved receipt to yesterday's number; its
    // payment follows it and the list stays on it.
    const QString yesterday = day(-1);
    QString moved;
    onModal<kav::TF_ModiDateJh>([&](kav::TF_ModiDateJh* d) {
        // The mode slot tells the dialog which window called it. It is set while the dialog is
        // open and must be empty again afterwards, as checked below.
        EXPECT_EQ(acc.session().dlg.dateChgMode, "jthcx");
        d->dateCg->setDate(QDate::currentDate().addDays(-1));
        prompt.answers.push_back(kav::Prompt::Answer::Yes); // the un-approval under the old number
        d->btnSaveClick();
        // The slot holds the new number once saving is done, so it is read here, after
        // btnSaveClick() and inside the step.
        moved = acc.session().dlg.dateChgDjh;
    });
    // The list's period must include yesterday before the change, or the moved receipt would drop
    // out of the list when it is queried again.
    q.tdate1->setDate(QDate::currentDate().addDays(-1));
    q.btn_Modi->click();
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_NE(moved, receipt);
    EXPECT_TRUE(acc.session().dlg.dateChgMode.isEmpty());
    // The status of 1 shows that the receipt is approved again under its new number. The stored
    // date may carry a time, so only its first ten characters are compared.
    EXPECT_EQ(acc.db().value("select j_status||'/'||substr(j_jhrq,1,10) from qmv_jhd where gl_djh=?", { moved }),
        "1/" + yesterday);
    EXPECT_EQ(acc.db().value("select gl_djh2 from qmv_ysyfk_dj where k_djlx='FK'"), moved);
    EXPECT_EQ(q.gridDocs->currentText("djh"), moved);
    EXPECT_EQ(q.gridDocs->currentText("hkje"), "2285");
}

// "修改" acts on the document list's current document in every view of
// both query windows.
TEST_F(TradeQueryFormTest, TheDateChangeTakesTheListedDocumentInEveryView)
{
    const QString receipt = receive();
    const QString sale = sell(1, today);
    acc.session().settings.canModiDjRq = true;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<kav::TradeQueryForm> q(i == 0
                ? static_cast<kav::TradeQueryForm*>(new kav::TF_Jthcx(acc.session(), nullptr, &prompt))
                : new kav::TF_Xsdjcx(acc.session(), nullptr, &prompt));
        q->show();
        ASSERT_EQ(q->gridDocs->rowCount(), 1);
        for (QRadioButton* view : { q->rHzb, q->rMxb }) {
            view->click();
            QString asked;
            // Each query window opens a date dialog of its own, so the step takes any QDialog. It
            // only notes the number handed over and rejects, which leaves the document unchanged
            // for the next view.
            onModal<QDialog>([&](QDialog* d) {
                asked = acc.session().dlg.dateChgDjh;
                d->reject();
            });
            q->btn_Modi->click();
            EXPECT_EQ(asked, i == 0 ? receipt : sale);
        }
    }
}

TEST_F(TradeQueryFormTest, AdvancedSearchFiltersOutliveTheWindowAndTheKindFilterDoesNot)
{
    receive();
    kav::TF_Jthcx q(acc.session(), nullptr, &prompt);
    q.show();
    ASSERT_EQ(q.gridDocs->rowCount(), 1);
    onModal<kav::TF_Cgth_Zdth_Search>([&](kav::TF_Cgth_Zdth_Search* d) {
        // The added operator has made no document, so choosing it must empty the list.
        d->comUser->addItem(QString::fromUtf8("别人"));
        d->comUser->setCurrentIndex(d->comUser->count() - 1);
        d->btnOK->click();
    });
    q.btn_Search->click();
    EXPECT_EQ(q.gridDocs->rowCount(), 0);
    q.setKindFilter("ct");
    q.close();

    // Opened again: the operator filter still holds, the kind filter is gone.
    kav::TF_Jthcx again(acc.session(), nullptr, &prompt);
    again.show();
    EXPECT_EQ(again.filter().operatorName, QString::fromUtf8("别人"));
    EXPECT_TRUE(again.filter().kind.isEmpty());
    // The dialog is confirmed without choosing anything, which replaces the remembered operator
    // with none and brings the receipt back.
    onModal<kav::TF_Cgth_Zdth_Search>([&](kav::TF_Cgth_Zdth_Search* d) { d->btnOK->click(); });
    again.btn_Search->click();
    EXPECT_TRUE(again.filter().operatorName.isEmpty());
    EXPECT_EQ(again.gridDocs->rowCount(), 1);
}

// The list prints of both query windows: every field a template prints is a
// column of the rows it is printed from, and every row of the last query is
// printed: the filter row of the grid narrows what it shows, not what is
// printed.
TEST_F(TradeQueryFormTest, ListPrintsTakeEveryRowOfTheQuery)
{
    // Two documents of each sort give the document lists at least two rows, which the filter check
    // below needs.
    receive();
    receive();
    sell(1, today);
    sell(2, today);
    // The first group is the data set's name and the second the field: Docs."djh" gives Docs and
    // djh. The delimiter `re` is needed because the pattern itself contains a bracket followed by
    // a quote, which would end a plain raw string.
    static const QRegularExpression fieldRef(QStringLiteral(R"re((\w+)\."(\w+)")re"));
    forEachListView([&](kav::TradeQueryForm* q, QRadioButton* view, kav::DataGrid* g) {
        const int all = g->rowCount();
        ASSERT_GE(all, 1);
        kav::Report* printed = nullptr;
        // Only the pointer is kept, and it is used after printList() has returned, so the window
        // has to keep the report alive until then. The hook refers to a local of this step; the
        // next view sets a new hook before it prints.
        q->previewHook = [&](kav::Report& r) { printed = &r; };
        q->printList();
        ASSERT_NE(printed, nullptr);
        // The grid's own statement is run again with its parameters to get the column names the
        // template may use.
        const kav::GridQuery& gq = g->model()->query();
        const kav::Rows rows = acc.db().rows(gq.sql(), gq.sqlParams());
        QString master;
        for (const kav::Band& b : printed->reportTemplate().bands)
            for (const kav::ReportObject& o : b.objects)
                for (auto m = fieldRef.globalMatch(o.text); m.hasNext();) {
                    const auto hit = m.next();
                    // The first data set named in the template is taken as the one whose rows are
                    // counted below. A template without any field reference fails the assertion
                    // after the loops.
                    if (master.isEmpty())
                        master = hit.captured(1);
                    EXPECT_GE(rows.columnIndex(hit.captured(2)), 0)
                        << printed->fileName().toStdString() << ": no column " << hit.captured(2).toStdString();
                }
        ASSERT_FALSE(master.isEmpty());
        printed->prepare();
        EXPECT_EQ(printed->printedRows(master), all) << printed->fileName().toStdString();
        // In a list of one row, a filter on that row's own value hides nothing, so there is no
        // narrowing to test.
        if (all < 2)
            return;
        const QString field = view == q->rHzb ? QStringLiteral("g_sn")
            : view == q->rDjb                 ? QStringLiteral("djh")
                                              : QStringLiteral("gl_djh");
        g->setFilterRowVisible(true);
        // Filtering by the first row's value keeps that row and hides those with another value: of
        // two receipts, one stays. The assertion below makes sure that something was hidden before
        // the printed rows are counted again.
        g->setColumnFilterText(field, g->text(0, field));
        ASSERT_LT(g->rowCount(), all);
        // Cleared so that the assertion after the second print proves that the hook ran again, and
        // not just that the first report is still there.
        printed = nullptr;
        q->printList();
        ASSERT_NE(printed, nullptr);
        printed->prepare();
        EXPECT_EQ(printed->printedRows(master), all) << printed->fileName().toStdString();
        g->setColumnFilterText(field, QString());
    });
}

// An empty list is printed too: its template is previewed with no rows, in
// each view of both query windows.
TEST_F(TradeQueryFormTest, AnEmptyListIsPreviewedToo)
{
    forEachListView([](kav::TradeQueryForm* q, QRadioButton*, kav::DataGrid* g) {
        // Nothing has been posted in this test, so the lists have no rows to show.
        ASSERT_EQ(g->rowCount(), 0);
        int previews = 0;
        q->previewHook = [&](kav::Report&) { ++previews; };
        q->printList();
        EXPECT_EQ(previews, 1);
    });
}

// Both query windows give the lower list of the document and summary views
// (with its caption above it) 245 pixels in a window up to 650 high, else
// half of (height - 260), the list 36 pixels lower than its panel; the
// detail view has no lower list.
TEST_F(TradeQueryFormTest, TheLowerListIsSizedByTheWindowsHeight)
{
    kav::TF_Jthcx j(acc.session(), nullptr, &prompt);
    kav::TF_Xsdjcx x(acc.session(), nullptr, &prompt);
    for (kav::TradeQueryForm* q : { static_cast<kav::TradeQueryForm*>(&j), static_cast<kav::TradeQueryForm*>(&x) }) {
        SCOPED_TRACE(q->windowTitle().toStdString());
        q->show();
        auto* panel = q->findChild<QWidget*>(QStringLiteral("lowerListPanel"));
        for (QRadioButton* view : { q->rDjb, q->rHzb }) {
            view->click();
            kav::DataGrid* lower = view == q->rDjb ? q->gridLines : q->gridGoods;
            // The heights surround the limit: 600 and 650 give a panel of 245, 651 gives 195, 740
            // gives 240 and 901 gives 320, as the division drops the half. The lists are then 209,
            // 209, 159, 204 and 284 high.
            for (int height : { 600, 650, 651, 740, 901 }) {
                q->resize(1060, height);
                // The layout follows a resize only when events are processed. The assertion on the
                // height then rules out a window that refused the size, for instance because of a
                // minimum.
                QApplication::processEvents();
                SCOPED_TRACE(testing::Message() << view->text().toStdString() << " " << q->height());
                ASSERT_EQ(q->height(), height);
                const int h = height <= 650 ? 245 : (height - 260) / 2;
                EXPECT_EQ(lower->height(), h - 36);
                ASSERT_NE(panel, nullptr);
                EXPECT_TRUE(panel->isVisible());
                EXPECT_EQ(panel->height(), h);
                EXPECT_TRUE(panel->isAncestorOf(q->lDoc));
            }
        }
        q->rMxb->click();
        if (panel)
            EXPECT_FALSE(panel->isVisible());
        q->close();
    }
}

// The date presets of both query windows drop down at the menu button's
// left edge, 26 pixels under its top; each sets the period and runs the query.
TEST_F(TradeQueryFormTest, TheDatePresetsDropDownUnderTheButton)
{
    receive();
    kav::TF_Jthcx j(acc.session(), nullptr, &prompt);
    kav::TF_Xsdjcx x(acc.session(), nullptr, &prompt);
    for (kav::TradeQueryForm* q : { static_cast<kav::TradeQueryForm*>(&j), static_cast<kav::TradeQueryForm*>(&x) }) {
        SCOPED_TRACE(q->windowTitle().toStdString());
        q->show();
        QMenu* menu = nullptr;
        QPoint at;
        // The menu's position is noted while it is open. It is then only hidden, as one of its
        // actions is triggered further down through the same pointer.
        QTimer::singleShot(0, [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu) {
                at = menu->pos();
                menu->hide();
            }
        });
        q->btnMenu->click();
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(at, q->btnMenu->mapToGlobal(QPoint(0, 26)));
        // A key that matches nothing empties the list, and the key is then cleared without running
        // a query. The receipt can therefore only reappear if the preset runs the query itself.
        q->tKey->setText(QStringLiteral("nothing"));
        q->runQuery();
        q->tKey->clear();
        menu->actions().last()->trigger(); // 所有时间(&A)
        EXPECT_EQ(q->tdate1->date(), QDate(2000, 1, 1));
        EXPECT_EQ(q->tdate2->date(), QDate(9999, 12, 31));
        // Only a receipt was posted, so the row count is checked in the purchase window alone.
        if (q == &j)
            EXPECT_EQ(q->gridDocs->rowCount(), 1);
        q->close();
    }
}

#ifdef KAV_SCREENSHOTS
// The daily sales chart for the screenshot tool.
TEST_F(TradeQueryFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    receive();
    const double qty[] = { 1, 3, 2, 4, 2 };
    for (int i = 0; i < 5; ++i)
        sell(qty[i], day(i - 4));
    kav::TF_Xsdjcx q(acc.session(), nullptr, &prompt);
    q.resize(1280, 760);
    q.show();
    q.tdate1->setDate(QDate::currentDate().addDays(-4));
    q.btnSearch->click();
    // Pending layout and paint work is done before each grab(), so that the picture shows the
    // state just set.
    QApplication::processEvents();
    q.grab().save(dir + "/xsdjcx_documents.png");
    q.rChart->click();
    q.comContent->setCurrentIndex(0);
    QApplication::processEvents();
    q.grab().save(dir + "/xsdjcx_chart.png");
    q.rLine->setChecked(true);
    QApplication::processEvents();
    q.grab().save(dir + "/xsdjcx_chart_line.png");
    kav::TF_Jthcx j(acc.session(), nullptr, &prompt);
    j.resize(1280, 760);
    j.show();
    QApplication::processEvents();
    j.grab().save(dir + "/jthcx_documents.png");
}
#endif

} // namespace
