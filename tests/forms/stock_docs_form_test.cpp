#include "docui/serial_choice_panel.h"
#include "posting/documents/doc_service.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/bsby.h"
#include "stock/forms/scrk.h"
#include "purchase/forms/cgjh.h"
#include "core/text_clean.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"
#include "stock_form_fixture.h"
#include "widgets/number_box.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <array>

namespace {

// The five stock document windows, each opened once.
struct StockWindows {
    StockWindows(kav::Session& s, kav::Prompt& prompt)
        : kcdb(s, nullptr, &prompt)
        , bsby(s, nullptr, &prompt)
        , kcpd(s, nullptr, &prompt)
        , bmly(s, nullptr, &prompt)
        , bmth(s, nullptr, &prompt)
    { }
    std::array<kav::DocFrameForm*, 5> all() { return { &kcdb, &bsby, &kcpd, &bmly, &bmth }; }
    kav::TF_Kcdb kcdb;
    kav::TF_Bsby bsby;
    kav::TF_Kcpd kcpd;
    kav::TF_Bmly bmly;
    kav::TF_Bmth bmth;
};

class StockDocsFormTest : public kavtest::StockFormTest {
protected:
    // A pending loss document of `qty` of the first goods, saved headless.
    QString pendingLoss(double qty, const QString& note)
    {
        kav::DocumentService loss(acc.session(), kav::lossKind());
        kav::DocLineValues v;
        v.goods = QStringLiteral("10010001");
        v.qty = qty;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        kav::DocHeaderInput in;
        in.djh = loss.insertLine(loss.newNumber(today), today, v);
        in.date = today;
        in.warehouse = QStringLiteral("100001");
        in.handler = QStringLiteral("100001");
        in.note = note;
        kav::ScriptedPrompt yes;
        const kav::DocumentService::SaveResult r = loss.save(yes, in);
        EXPECT_TRUE(r.saved) << yes.last().toStdString();
        return r.djh;
    }

    // Opens the pending list's menu on `row` and triggers the item `item`.
    void menuOnRow(kav::DataGrid* grid, int row, const QString& item)
    {
        QTableView* view = grid->view();
        const QPoint at = view->visualRect(grid->model()->index(row, 0)).center();
        bool triggered = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->text() == item) {
                    triggered = true;
                    menu->close();
                    a->trigger();
                    return;
                }
            menu->close();
        });
        Q_EMIT view->customContextMenuRequested(at);
        EXPECT_TRUE(triggered) << item.toStdString();
    }
};

// The transfer's, loss's and stocktake's pickers refuse the characters that
// upset a search in their search box; the requisition's and the production
// documents' take every character.
TEST_F(StockDocsFormTest, PickerSearchBoxesRefuseCharactersByKind)
{
    const struct {
        const kav::DocKind& kind;
        bool refuses;
    } kinds[] = { { kav::stockTransferKind(), true }, { kav::lossKind(), true }, { kav::stocktakeKind(), false },
        { kav::requisitionKind(), false }, { kav::productionReceiptKind(), false },
        { kav::productionReturnKind(), false } };
    for (const auto& k : kinds) {
        kav::DocPickerDialog p(acc.session(), k.kind, QStringLiteral("picker"), nullptr, &prompt);
        QTest::keyClicks(p.tkey, QStringLiteral("A'1%"));
        EXPECT_EQ(p.tkey->text(), k.refuses ? QStringLiteral("A1") : QStringLiteral("A'1%"))
            << k.kind.code.toStdString();
    }
}

// The department and production windows clean their note when they save it:
// typing takes every character. The production windows' pending search is
// cleaned when it runs and takes every character too; the requisition's and
// the department return's swallow the characters that upset a search.
// The purchase receipt's swallow the characters that upset a search.
TEST_F(StockDocsFormTest, NoteAndPendingSearchBoxesTakeWhatTheirWindowsTake)
{
    StockWindows w(acc.session(), prompt);
    kav::TF_Scrk scrk(acc.session(), nullptr, &prompt);
    kav::TF_Sctk sctk(acc.session(), nullptr, &prompt);
    kav::TF_Cgjh cgjh(acc.session(), nullptr, &prompt);
    const struct {
        kav::DocFrameForm* window;
        bool noteTakesAll, searchTakesAll;
    } windows[] = { { &w.bmly, true, false }, { &w.bmth, true, false }, { &scrk, true, true }, { &sctk, true, true },
        { &cgjh, false, false } };
    const QString typed = QString::fromUtf8("3'5 mm\"%,!=?");
    for (const auto& c : windows) {
        c.window->show();
        for (const auto& [box, takesAll] :
            { std::pair { c.window->tnote, c.noteTakesAll }, std::pair { c.window->tchkKey, c.searchTakesAll } }) {
            box->clear();
            QTest::keyClicks(box, typed);
            EXPECT_EQ(box->text(), takesAll ? typed : QString::fromUtf8("35 mm"))
                << c.window->objectName().toStdString() << " " << box->objectName().toStdString();
        }
        c.window->hide();
    }
    // Saved, the note is cleaned as a text.
    EXPECT_EQ(kav::toSafeText(QString::fromUtf8("3'5 规格")), QString::fromUtf8("3‘5 规格"));
}

// Adding goods on the loss and overflow window asks for the kind first, even
// when no warehouse exists yet.
TEST_F(StockDocsFormTest, AddingLossGoodsAsksForTheKindBeforeTheWarehouses)
{
    acc.db().exec("delete from qmv_ckxx");
    kav::TF_Bsby f(acc.session(), nullptr, &prompt);
    f.FormActivate();
    ASSERT_EQ(f.comCk->count(), 0);
    f.btnAddOld->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("请选择单据类型！"));
}

// The stocktake's line editor: the count and the serial numbers, typed or
// ticked among those in stock in the warehouse; no remark, no history.
TEST_F(StockDocsFormTest, TheStocktakeEditorOffersTheSerialsInStock)
{
    acc.db().exec(
        "insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_jhrq,t_sl,t_sele) values ('10010001','100001','SN-1','',1,0)");
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.FormActivate();
    bool shown = false;
    pickRow([&f] { f.btnAddOld->click(); }, 0, "20", {},
        [&](kav::DocLineEditorDialog* e) {
            shown = true;
            EXPECT_NE(e->serialChoice, nullptr);
            EXPECT_EQ(e->pages->indexOf(e->gridHistory), -1);
            EXPECT_FALSE(e->tnote->isVisibleTo(e));
            // The serials in stock are proposed with the book quantity.
            EXPECT_EQ(e->txlh->toPlainText(), QStringLiteral("SN-1"));
            // The list's tick and serial columns carry no captions.
            auto* m = e->serialChoice->gridCh->model();
            for (const char* col : { "t_sele", "t_xlh" }) {
                const int c = m->columnOf(QString::fromLatin1(col));
                ASSERT_GE(c, 0) << col;
                EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QString()) << col;
            }
        });
    EXPECT_TRUE(shown);
}

// The pending list's menu and the entry tab's 打印, window by window: the
// stocktake's menu views, deletes and approves, and its 打印 only previews.
TEST_F(StockDocsFormTest, PendingMenuAndEntryPrintByWindow)
{
    kav::TF_Kcpd kcpd(acc.session(), nullptr, &prompt);
    kav::TF_Bsby bsby(acc.session(), nullptr, &prompt);
    kav::TF_Kcdb kcdb(acc.session(), nullptr, &prompt);
    const struct {
        kav::DocFrameForm& form;
        QStringList menu;
        bool printMenu;
    } cases[] = {
        { kcpd, { QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"), QStringLiteral("审核单据(&Z)") },
            false },
        { bsby, { QStringLiteral("审核单据(&Y)"), QStringLiteral("删除单据(&Z)") }, true },
        { kcdb, { QStringLiteral("审核单据(&Y)"), QStringLiteral("删除单据(&Z)") }, true },
    };
    for (const auto& c : cases) {
        c.form.FormActivate();
        QMenu m;
        c.form.fillPendingMenu(m);
        QStringList items;
        for (QAction* a : m.actions())
            items << a->text();
        EXPECT_EQ(items, c.menu) << c.form.objectName().toStdString();
        EXPECT_EQ(c.form.btnPrin->menu() != nullptr, c.printMenu) << c.form.objectName().toStdString();
    }
}

// The entry lines' menu, window by window: the transfer's print sub-menu
// and its panel item under T; the requisition's three line items and the
// panel item under Z, enabled as the add button is.
TEST_F(StockDocsFormTest, EntryLinesMenuByWindow)
{
    kav::TF_Kcdb kcdb(acc.session(), nullptr, &prompt);
    kav::TF_Bmly bmly(acc.session(), nullptr, &prompt);
    const struct {
        kav::DocFrameForm& form;
        QString shown, hidden;
    } cases[] = {
        { kcdb,
            QString::fromUtf8("增加商品(&W)|修改商品(&X)|删除商品(&Y)|打印单据(&Z)>|隐藏条码输入面板(&T)"),
            QString::fromUtf8("显示条码输入面板(&T)") },
        { bmly, QString::fromUtf8("添加商品(&W)|修改商品(&X)|删除商品(&Y)|隐藏条码输入面板(&Z)"),
            QString::fromUtf8("显示条码输入面板(&Z)") },
    };
    for (const auto& c : cases) {
        c.form.FormActivate();
        c.form.setBarcodePanelVisible(true);
        QMenu m;
        c.form.fillEntryMenu(m);
        QStringList texts;
        for (QAction* a : m.actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->menu() ? QStringLiteral(">") : QString());
        EXPECT_EQ(texts.join('|'), c.shown) << c.form.objectName().toStdString();
        c.form.setBarcodePanelVisible(false);
        EXPECT_EQ(m.actions().last()->text(), c.hidden) << c.form.objectName().toStdString();
    }
    bmly.btnAddOld->setEnabled(false);
    QMenu m;
    bmly.fillEntryMenu(m);
    EXPECT_FALSE(m.actions().last()->isEnabled());
    bmly.btnAddOld->setEnabled(true);
    QMenu m2;
    bmly.fillEntryMenu(m2);
    EXPECT_TRUE(m2.actions().last()->isEnabled());
}

// The date box of the stock windows: the later-than-today question is asked
// once until the calendar closes up or the box is left, which also put today
// back after a refusal; the draft takes a number of its day only when the box
// is left.
TEST_F(StockDocsFormTest, TheDateBoxAsksOnceAndNumbersOnLeaving)
{
    StockWindows w(acc.session(), prompt);
    kav::TF_Bsby& bsby = w.bsby;
    const QDate today = QDate::currentDate();
    auto asked = [&] {
        int n = 0;
        for (const auto& e : prompt.log)
            n += e.kind == QLatin1String("ask") && e.text.startsWith(QString::fromUtf8("您选择的日期："));
        return n;
    };
    for (kav::DocFrameForm* f : w.all()) {
        SCOPED_TRACE(f->metaObject()->className());
        f->show();
        f->FormActivate();
        if (f == &bsby) {
            bsby.comDjlx->setCurrentIndex(0);
            bsby.comDjlxChange();
        }
        auto numberedBy = [&](const QDate& d) { return f->jsn->text().mid(2, 6) == d.toString("yyMMdd"); };
        prompt.log.clear();
        const QString n = f->jsn->text();
        f->dateCg->setDate(today.addDays(-2));
        EXPECT_EQ(f->jsn->text(), n);
        emit f->dateCg->editingFinished();
        EXPECT_TRUE(numberedBy(today.addDays(-2))) << f->jsn->text().toStdString();

        // Accepted, a later day is not asked about again before the box is left.
        prompt.yes();
        f->dateCg->setDate(today.addDays(2));
        f->dateCg->setDate(today.addDays(3));
        EXPECT_EQ(asked(), 1);
        emit f->dateCg->editingFinished();
        EXPECT_EQ(f->dateCg->date(), today.addDays(3));
        EXPECT_TRUE(numberedBy(today.addDays(3))) << f->jsn->text().toStdString();

        // Refused, today comes back; a later day typed next is not asked
        // about, and gives way to today when the calendar closes up.
        prompt.no();
        f->dateCg->setDate(today.addDays(4));
        EXPECT_EQ(asked(), 2);
        EXPECT_EQ(f->dateCg->date(), today);
        f->dateCg->setDate(today.addDays(5));
        EXPECT_EQ(asked(), 2);
        EXPECT_EQ(f->dateCg->date(), today.addDays(5));
        QWidget* calendar = f->dateCg->calendarWidget()->window();
        calendar->show();
        calendar->hide();
        EXPECT_EQ(f->dateCg->date(), today);

        // ... and when the box is left.
        prompt.no();
        f->dateCg->setDate(today.addDays(6));
        EXPECT_EQ(asked(), 3);
        f->dateCg->setDate(today.addDays(7));
        EXPECT_EQ(asked(), 3);
        emit f->dateCg->editingFinished();
        EXPECT_EQ(f->dateCg->date(), today);
        EXPECT_TRUE(numberedBy(today)) << f->jsn->text().toStdString();

        // A new activation opens the question again, after an accepted one.
        prompt.yes();
        f->dateCg->setDate(today.addDays(1));
        f->FormActivate();
        prompt.no();
        f->dateCg->setDate(today.addDays(2));
        EXPECT_EQ(asked(), 5);
        EXPECT_EQ(f->dateCg->date(), today);
        f->close();
    }
}

// The handler button of the stock windows shows only while the handler
// combo has the focus.
TEST_F(StockDocsFormTest, TheHandlerButtonShowsWithTheHandlersFocus)
{
    StockWindows w(acc.session(), prompt);
    for (kav::DocFrameForm* f : w.all()) {
        SCOPED_TRACE(f->metaObject()->className());
        f->show();
        f->FormActivate();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->tnote->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(f->btnUser->isVisibleTo(f));
        f->comUser->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(f->btnUser->isVisibleTo(f));
        f->tnote->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(f->btnUser->isVisibleTo(f));
        f->close();
    }
}

} // namespace

// The pending list's menu acts on the row it was opened on, not on the row
// that was current before: deleting from the second row's menu deletes the
// second document and leaves the first.
TEST_F(StockDocsFormTest, PendingMenuActsOnTheRowItWasOpenedOn)
{
    const QString first = pendingLoss(1, QStringLiteral("甲"));
    const QString second = pendingLoss(2, QStringLiteral("乙"));
    kav::TF_Bsby f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    QApplication::processEvents();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 2);
    f.cxGrid2View->setCurrentRow(0);
    ASSERT_EQ(f.pendingDjh(), first);

    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    menuOnRow(f.cxGrid2View, 1, QString::fromUtf8("删除单据(&Z)"));
    EXPECT_EQ(prompt.last(), QString::fromUtf8("您确定要删除“待审核”单据吗！"));
    EXPECT_EQ(acc.db().value("select group_concat(gl_djh) from qmv_bsd"), first);

    // Approving from the menu opened on the (now only) row posts that document.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    menuOnRow(f.cxGrid2View, 0, QString::fromUtf8("审核单据(&Y)"));
    EXPECT_EQ(acc.db().value("select bs_status from qmv_bsd where gl_djh=?", { first }), "1");
    EXPECT_EQ(stock("10010001"), 19);
    f.close();
}

// The stocktake's entry tab starts without left-over lines under its fresh
// number and shows the goods' unit; "审核全部" reports its refusals in one message.
TEST_F(StockDocsFormTest, StocktakeEntryAndApproveAll)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    kav::DocumentService pd(acc.session(), kav::stocktakeKind());
    const QString next = pd.newNumber(today);
    acc.db().exec(
        "insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'10010001',5,20,'admin')", { next });
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    EXPECT_EQ(f.djh(), next);
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    EXPECT_EQ(acc.db().value("select count(*) from qmv_kcpdsp"), "0");

    // A line of the draft shows its goods' unit.
    acc.db().exec(
        "insert into qmv_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'10010002',7,8,'admin')", { next });
    f.openGridViewData(f.djh());
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.gridLines->text(0, "dw_name"), QString::fromUtf8("个"));
    EXPECT_TRUE(f.gridLines->isColumnShown("dw_name"));

    // Two pending stocktakes whose goods moved after them: one message for both.
    kav::DocHeaderInput in;
    in.djh = next;
    in.date = today;
    in.warehouse = QStringLiteral("100001");
    in.handler = QStringLiteral("100001");
    kav::ScriptedPrompt yes;
    const QString a = pd.save(yes, in).djh;
    ASSERT_FALSE(a.isEmpty()) << yes.last().toStdString();
    acc.db().exec("update qmv_kcpd set pd_rq=? where gl_djh=?", { today + " 00:01", a });
    acc.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl) values "
                  "('xs','XS0001',?,'10010002','100001',-1)",
        { today + " 00:02" });
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btn_CheckClick();
    ASSERT_EQ(prompt.log.size(), 2u);
    EXPECT_EQ(prompt.log[0].text,
        QString::fromUtf8("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"));
    EXPECT_EQ(prompt.log[1].kind, "warn");
    EXPECT_EQ(prompt.log[1].text, kav::kcpd::getPdMsg(acc.session(), a, today + " 00:01", "100001"));
    EXPECT_EQ(acc.db().value("select pd_status from qmv_kcpd where gl_djh=?", { a }), "0");
    f.close();
}

// The transfer's picker and line editor show the price of the setting: with
// transfers valued at the sale price, the sale price under "单价：" in the
// editor and 售价 in the lists; the sale price typed becomes the line's.
TEST_F(StockDocsFormTest, TransferPricesBySetting)
{
    acc.db().exec("update qmv_xtcs set cs_dbdj=1");
    kav::loadSystemSettings(acc.session());
    acc.session().settings.canSeeXsj = true;
    acc.session().settings.canSeeCbj = true;
    kav::TF_Kcdb f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    pickRow([&f] { f.btnAddOld->click(); }, 0, QStringLiteral("2"),
        [](kav::DocPickerDialog* p) {
            EXPECT_TRUE(p->gridGoods->isColumnShown("g_sj"));
            EXPECT_FALSE(p->gridGoods->isColumnShown("kc_cbj"));
            EXPECT_FALSE(p->gridGoods->isColumnShown("g_jj"));
            EXPECT_TRUE(p->cxGrid1View->isColumnShown("ts_dzl"));
            EXPECT_FALSE(p->cxGrid1View->isColumnShown("ts_dj"));
        },
        [](kav::DocLineEditorDialog* e) {
            EXPECT_TRUE(e->tgsj->isVisibleTo(e));
            EXPECT_FALSE(e->tgpjjj->isVisibleTo(e));
            EXPECT_FALSE(e->tzje->isVisibleTo(e));
            EXPECT_EQ(kav::numberBoxText(e->tgsj).toDouble(), 180.0);
            for (QLabel* l : e->findChildren<QLabel*>())
                if (l->buddy() == e->tgsj) {
                    EXPECT_EQ(l->text(), QString::fromUtf8("单价："));
                }
            e->tgsj->setText(QStringLiteral("175"));
            Q_EMIT e->tgsj->textEdited(QStringLiteral("175"));
        });
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.gridLines->value(0, "db_sj").toDouble(), 175.0);
    EXPECT_EQ(f.gridLines->value(0, "db_zje").toDouble(), 350.0);
    EXPECT_EQ(f.gridLines->value(0, "db_dj").toDouble(), 150.0);
    f.close();
}
