/*
 * Drives the stock loss and overflow window through its own widgets and handlers, then checks the
 * grids, captions, prompts and database rows that result. A document passes from the entry tab
 * (draft lines under a number starting with BS or BY) to the pending tab, where approval moves the
 * stock, and on to the query tab, where approval can be undone. Handlers for modal dialogs are
 * registered before the click that opens them, and answers to questions are queued before the
 * action that asks. Some tests open the window through the main window, others build it directly
 * and call its activation themselves.
 */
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
#include "report/report.h"
#include "screenshots.h"
#include "stock/forms/bsby.h"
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
#include <QTest>
#include <QTableView>
#include <QTimer>

namespace {

// Adds to the stock fixture one helper that enters a goods line and checks on the way that both
// dialogs carry the document kind in their titles.
class BsbyFormTest : public kavtest::StockFormTest {
protected:
    // Picks goods row `row` through the picker and the line editor with `qty`.
    void pick(kav::TF_Bsby* f, int row, const char* qty, const QString& caption)
    {
        // The click that opens the picker is passed as a lambda so that the helper can set up its
        // dialog handlers first. The two checks copy the caption, as they run later, from inside
        // the dialogs.
        pickRow([f] { f->btnAddOld->click(); }, row, QString::fromUtf8(qty),
            [=](kav::DocPickerDialog* p) {
                EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(") + caption + ")");
                EXPECT_FALSE(p->btnAdd->isVisible());
            },
            [=](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(") + caption + ")");
                // Loss and overflow lines carry no price of their own.
                EXPECT_FALSE(e->tgpjjj->isVisible());
                EXPECT_FALSE(e->tzje->isVisible());
                // The price label is looked up by its text among all labels of the editor. A label
                // with this text may exist as long as it is hidden, so visibility and text are
                // tested together.
                for (QLabel* l : e->findChildren<QLabel*>())
                    EXPECT_FALSE(l->isVisible() && l->text() == QString::fromUtf8("售价："));
            });
    }
};

TEST_F(BsbyFormTest, LossAndOverflowFromTheMainWindow)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    // The checks below sit in a handler that runs only if the window opens. Without this flag a
    // gate that refuses the module would skip them all and the test would still pass.
    bool opened = false;
    onModal<kav::TF_Bsby>([&](kav::TF_Bsby* f) {
        opened = true;
        // An ASSERT that fails in the lambda returns from the lambda only. The guard closes the
        // window on that path too; otherwise its modal loop would keep the test waiting.
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("商品报损/报溢"));
        // Index -1 means that no kind is chosen yet, which is why the attempt to add goods below
        // ends in a message and not in the picker.
        EXPECT_EQ(f->comDjlx->currentIndex(), -1);
        // The note takes no characters that would upset a search.
        QTest::keyClicks(f->tnote, QStringLiteral("a'%b"));
        EXPECT_EQ(f->tnote->text(), QStringLiteral("ab"));
        // Emptied again so that the typed trial text does not go into the document saved further
        // down.
        f->tnote->clear();
        f->btnAddOld->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("请选择单据类型！"));

        // An overflow of 2: the kind switch gives a BY number and the overflow's lines.
        f->comDjlx->setCurrentIndex(1);
        // Setting the index from code does not send the combo box's activated signal as a choice
        // by the user does, so the test calls the change handler itself after each switch.
        f->comDjlxChange();
        EXPECT_TRUE(f->jsn->text().startsWith("BY"));
        EXPECT_EQ(f->lDate->text(), QString::fromUtf8("报溢日期："));
        pick(f, 0, "2", QString::fromUtf8("商品报溢"));
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_EQ(f->gridLines->value(0, "by_sl").toDouble(), 2.0);
        // A draft line locks the kind: its number and its line belong to an overflow, and a switch
        // now would leave them under the other kind.
        EXPECT_FALSE(f->comDjlx->isEnabled());
        // A reset frees the kind selector even while the number shows a draft line.
        f->initTab();
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_TRUE(f->comDjlx->isEnabled());
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is still being handled.
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        // Saving empties the entry grid: the line now belongs to the pending document and no
        // longer to the draft.
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        // The next document keeps the kind.
        EXPECT_EQ(f->comDjlx->currentIndex(), 1);
        EXPECT_TRUE(f->jsn->text().startsWith("BY"));

        // A loss of 3 of the second goods.
        f->comDjlx->setCurrentIndex(0);
        f->comDjlxChange();
        EXPECT_TRUE(f->jsn->text().startsWith("BS"));
        pick(f, 1, "3", QString::fromUtf8("商品报损"));
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();

        // Pending: both kinds in one list; each approved by its own posting.
        f->cxPage->setCurrentIndex(1);
        // One row is the overflow of 2 and the other the loss of 3. The loss stands first although
        // it was entered last, so row 1 is the overflow.
        ASSERT_EQ(f->cxGrid2View->rowCount(), 2);
        EXPECT_FALSE(f->lComSort->isVisibleTo(f));
        EXPECT_EQ(f->lShPartyName->text(), f->cxGrid2View->currentText("gl_djh"));
        EXPECT_EQ(f->cxGrid2View->value(0, "djlx").toString(), QString::fromUtf8("商品报损"));
        EXPECT_EQ(f->cxGrid2View->value(1, "djlx").toString(), QString::fromUtf8("商品报溢"));
        f->cxGrid2View->setCurrentRow(1);
        ASSERT_EQ(f->cxGrid3View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->value(0, "sl").toDouble(), 2.0);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        // The overflow of 2 raises the stock from 20 to 22. The loss is still pending, so the
        // second goods are not touched yet.
        EXPECT_EQ(stock("10010001"), 22);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btn_CheckClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        // The loss of 3 leaves 5 of the second goods, which had 8 before. Both approvals together
        // empty the pending list.
        EXPECT_EQ(stock("10010002"), 5);

        // Query: the loss first; the kind combo switches to the overflow.
        f->cxPage->setCurrentIndex(2);
        // Two documents are approved but one row shows: the query tab lists a single kind at a
        // time, in contrast to the pending tab.
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_TRUE(f->cxGrid31View->value(0, "gl_djh").toString().startsWith("BS"));
        f->comType->setCurrentIndex(1);
        f->comTypeChange();
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        // The number is kept because it identifies the same overflow in the goods' detail list
        // and, after the approval is undone, in the database.
        const QString by = f->cxGrid31View->value(0, "gl_djh").toString();
        EXPECT_TRUE(by.startsWith("BY"));
        EXPECT_EQ(f->cxGrid31View->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("报溢单号"));
        // The advanced query of the overflow, left with every warehouse and handler.
        onModal<kav::TF_Bsby_Cx>([](kav::TF_Bsby_Cx* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("库存报溢查询"));
            EXPECT_EQ(d->comCk->currentText(), QString::fromUtf8("所有仓库"));
            d->btnOK->click();
        });
        f->btnCx->click();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->lKey3->text(), QString::fromUtf8("单号或单据备注："));
        f->rHzb->click();
        EXPECT_EQ(f->lKey3->text(), QString::fromUtf8("单号或商品备注："));
        // The goods' overflows below it, named by document; printed under the kind's title.
        ASSERT_EQ(f->cxGrid33View->rowCount(), 1);
        EXPECT_EQ(f->khmsg->text(), QString::fromUtf8("商品明细：金士顿内存条8G"));
        ASSERT_EQ(f->cxGrid34View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid34View->text(0, "gl_djh"), by);
        EXPECT_TRUE(f->cxGrid34View->isColumnShown("ck_name"));
        EXPECT_FALSE(f->cxGrid34View->isColumnShown("g_name"));
        // The folder has to exist before the copy, since QFile::copy creates no directories.
        QDir().mkpath(acc.path("report"));
        QFile::copy(
            QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/bsbyhzb.fr3"), acc.path("report/bsbyhzb.fr3"));
        QString title;
        // The hook is handed the report being previewed, which lets the test read the title
        // variable that the window has set.
        f->previewHook = [&](kav::Report& r) { title = r.variable(QStringLiteral("bTitle")); };
        f->btn_Prin3->click();
        EXPECT_EQ(title, QString::fromUtf8("商品报溢汇总表"));
        // In the summary a row stands for goods and not for a document, so there is nothing single
        // to undo. The handler answers with a message, and the same call works after the switch to
        // the document view.
        f->btn_UnChkClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("取消审核操作只能在“单据表”进行。"));
        f->rDjb->click();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btn_UnChkClick();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 0);
        // Undoing sets the status back to 0, pending, and takes the 2 pieces out again: 22 - 2 =
        // 20.
        EXPECT_EQ(acc.db().value("select by_status from qmv_byd where gl_djh=?", { by }), "0");
        EXPECT_EQ(stock("10010001"), 20);
    });
    main.openModule(*kav::findGate("btn_Menu3_Btn3"));
    EXPECT_TRUE(opened) << prompt.last().toStdString();
}

// The picker names its line editor by the entry tab's kind selector, also
// when it adds to a pending document of the other kind; opened from the
// window's own lines the editor keeps its own caption, the loss's.
TEST_F(BsbyFormTest, TheLineEditorsCaptions)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QStringList captions;
    // Appends to a list instead of comparing at once, so that the final check covers the order of
    // the dialogs and their number as well as the titles.
    const auto editorCaption = [&](kav::DocLineEditorDialog* e) { captions << e->windowTitle(); };
    onModal<kav::TF_Bsby>([&](kav::TF_Bsby* f) {
        const auto closer = qScopeGuard([f] { f->done(0); });
        f->comDjlx->setCurrentIndex(1);
        f->comDjlxChange();
        pickRow([f] { f->btnAddOld->click(); }, 0, QStringLiteral("2"), {}, editorCaption);
        // This editor is opened by the modify button and not by the picker. It is rejected so that
        // the draft line keeps its quantity.
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            editorCaption(e);
            e->reject();
        });
        f->btnModi->click();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        // The entry tab is switched to a loss while the pending document is an overflow. With the
        // two kinds different, the captions that follow show which of them each dialog goes by.
        f->comDjlx->setCurrentIndex(0);
        f->comDjlxChange();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        pickRow([f] { f->btnAdd->click(); }, 1, QStringLiteral("1"),
            [&](kav::DocPickerDialog* p) { captions << p->windowTitle(); }, editorCaption);
        ASSERT_EQ(f->cxGrid3View->rowCount(), 2);
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            editorCaption(e);
            e->reject();
        });
        f->btnTab2Modi->click();
    });
    main.openModule(*kav::findGate("btn_Menu3_Btn3"));
    // In order: the picker's editor under an overflow entry tab; the window's own editor, which
    // says loss even then; the picker on the pending overflow, named by the document; its editor,
    // named by the entry tab's loss; and the window's own editor again.
    EXPECT_EQ(captions,
        QStringList({ QString::fromUtf8("商品信息(商品报溢)"), QString::fromUtf8("商品信息(商品报损)"),
            QString::fromUtf8("增加商品(商品报溢)"), QString::fromUtf8("商品信息(商品报损)"),
            QString::fromUtf8("商品信息(商品报损)") }));
}

// Leaving the date box renumbers the draft by its day once a kind is chosen;
// before that the number waits.
TEST_F(BsbyFormTest, LeavingTheDateBoxRenumbersOnceAKindIsChosen)
{
    kav::TF_Bsby f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Stores a pending loss under the given number, as if another operator had saved one first. A
    // renumbering afterwards must pass over that number, which makes it visible.
    auto takeNumber = [&](const QString& n) {
        acc.db().exec("insert into qmv_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,u_sn,a_name) values "
                      "(?,'100001',?,0,'100001','op2')",
            { n, day + QStringLiteral(" 08:00") });
    };
    const QString n = f.jsn->text();
    takeNumber(n);
    QMetaObject::invokeMethod(f.dateCg, "editingFinished");
    // The number is already taken by now, yet it stays, because no kind is chosen that could
    // decide the new one.
    EXPECT_EQ(f.jsn->text(), n);
    f.comDjlx->setCurrentIndex(0);
    f.comDjlxChange();
    const QString m = f.jsn->text();
    // Choosing the kind has to give a number other than the taken one. Without this the second
    // half could not tell a fresh renumbering from the first.
    ASSERT_NE(m, n);
    takeNumber(m);
    QMetaObject::invokeMethod(f.dateCg, "editingFinished");
    EXPECT_NE(f.jsn->text(), m);
    f.close();
}

// A loss draft left from before shows while no kind is chosen; confirming
// its save saves it as a loss.
TEST_F(BsbyFormTest, ALossDraftShownBeforeAKindIsChosenIsSavedAsALoss)
{
    kav::TF_Bsby f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    const QString n = f.jsn->text();
    // The line is stored under the number the window shows and the operator who is logged in, so
    // that the second activation finds it as this operator's draft.
    acc.db().exec("insert into qmv_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name,g_xlh) values (?,'10010001',2,0,0,?,'')",
        { n, acc.session().login.a_name });
    f.FormActivate();
    ASSERT_EQ(f.comDjlx->currentIndex(), -1);
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    // The query has no condition because a single loss document is expected. Its value is the
    // window's number and status 0, which means saved but not approved.
    EXPECT_EQ(acc.db().value("select gl_djh||'|'||bs_status from qmv_bsd"), n + "|0");
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    f.close();
}

// The draft's slip: its title, date, operator, warehouse, handler and note,
// and of the company its name, telephone and address only.
TEST_F(BsbyFormTest, TheDraftSlipsVariables)
{
    // All five company fields are filled, contact and note included. Only then does their absence
    // from the slip show that the window leaves them out and not that they were empty.
    kav::CompanyInfo& c = acc.session().settings.company;
    c.c_name = QString::fromUtf8("某某商行");
    c.c_tele = QStringLiteral("123");
    c.c_lxr = QString::fromUtf8("张三");
    c.c_address = QString::fromUtf8("某路1号");
    c.c_note = QString::fromUtf8("备注");
    QDir().mkpath(acc.path("report"));
    for (const char* t : { "bsby.fr3", "bsby2.fr3" })
        QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + QString::fromUtf8(t),
            acc.path(QStringLiteral("report/") + QString::fromUtf8(t)));
    kav::TF_Bsby f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    f.comDjlx->setCurrentIndex(1);
    f.comDjlxChange();
    // The line goes straight into the overflow's line table, behind the window's back. The change
    // handler is called once more to read it into the grid.
    acc.db().exec("insert into qmv_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje,a_name,g_xlh) values (?,'10010001',2,0,0,?,'')",
        { f.jsn->text(), acc.session().login.a_name });
    f.comDjlxChange();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    QStringList company;
    QString title;
    // Collects the company variables that exist and are not empty. A template that declares a
    // variable without a value therefore does not count as printing it.
    f.previewHook = [&](kav::Report& r) {
        for (const char* v : { "comName", "comTele", "comLxr", "comAddress", "comNote" })
            if (r.hasVariable(QString::fromUtf8(v)) && !r.variable(QString::fromUtf8(v)).isEmpty())
                company << QString::fromUtf8(v) + '=' + r.variable(QString::fromUtf8(v));
        title = r.variable(QStringLiteral("title"));
    };
    f.printDraft(true);
    EXPECT_EQ(title, QString::fromUtf8("商品报溢单"));
    EXPECT_EQ(company,
        QStringList({ QString::fromUtf8("comName=某某商行"), QStringLiteral("comTele=123"),
            QString::fromUtf8("comAddress=某路1号") }));
    f.close();
}

// A saved date change of a pending document starts the entry tab again as
// choosing its kind does: today, a number of today and the kind's draft;
// with no kind chosen the entry tab stays as it is.
TEST_F(BsbyFormTest, ADateChangeOnThePendingTabStartsTheEntryTabOfTheKind)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString ymd = QStringLiteral("yyyy-MM-dd");
    for (const bool chosen : { true, false }) {
        SCOPED_TRACE(chosen ? "kind chosen" : "no kind");
        // The first pass leaves a document and its line behind. Both tables are emptied so that
        // the second pass starts alike and the subselect for the line's number finds exactly one
        // document.
        acc.db().exec("delete from qmv_bsd");
        acc.db().exec("delete from qmv_bssp");
        // The number carries yesterday's date: for 5 March 2024 it would be BS24030500009. The
        // document thus starts out on another day than the one it is moved to.
        acc.db().exec("insert into qmv_bsd (gl_djh,ck_sn,bs_bsrq,bs_status,u_sn,a_name) values "
                      "(?,'100001',?,0,'100001','op2')",
            { QStringLiteral("BS") + yesterday.toString(QStringLiteral("yyMMdd")) + QStringLiteral("00009"),
                yesterday.toString(ymd) + QStringLiteral(" 08:00") });
        acc.db().exec("insert into qmv_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name,g_xlh) values "
                      "((select gl_djh from qmv_bsd),'10010001',1,0,0,'op2','')");
        kav::TF_Bsby f(acc.session(), nullptr, &prompt);
        f.show();
        f.FormActivate();
        if (chosen) {
            f.comDjlx->setCurrentIndex(0);
            f.comDjlxChange();
        }
        // The entry tab is put on yesterday as well. If it stood on today, a restart of the tab
        // could not be told from a tab left alone.
        f.dateCg->setDate(yesterday);
        emit f.dateCg->editingFinished();
        const QString before = f.jsn->text();
        f.cxPage->setCurrentIndex(1);
        f.btnSearch2Click();
        ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
        f.btn_Date->setEnabled(true);
        // The document moves to today.
        onModal<kav::TF_ModiDate>([](kav::TF_ModiDate* d) {
            d->dateCg->setDate(QDate::currentDate());
            QTest::keyClick(d, Qt::Key_F5);
        });
        f.btn_DateClick();
        // The stored value may carry a time after the day, as the inserted one does with 08:00, so
        // only its beginning is compared.
        ASSERT_TRUE(acc.db().value("select bs_bsrq from qmv_bsd").startsWith(QDate::currentDate().toString(ymd)));
        if (chosen) {
            EXPECT_EQ(f.dateCg->date(), QDate::currentDate());
            EXPECT_TRUE(f.jsn->text().startsWith(
                QStringLiteral("BS") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
        } else {
            // With no kind chosen the same change of the document must leave both the date and the
            // number of the entry tab as they were before the search.
            EXPECT_EQ(f.dateCg->date(), yesterday);
            EXPECT_EQ(f.jsn->text(), before);
        }
        f.close();
    }
}

} // namespace
