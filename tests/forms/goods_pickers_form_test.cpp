#include "docui/docframe_kit_picker.h"
#include "docui/docframe_line_editor.h"
#include "docui/trade_doc_form.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/cgth.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "sales/forms/xsth.h"
#include "sales/xsth.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/bsby.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock/forms/scrk.h"
#include "stock_form_fixture.h"
#include "widgets/category_tree.h"
#include "widgets/number_box.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace {

// The goods pickers of the document windows, each as its own window has it.
class GoodsPickersFormTest : public kavtest::StockFormTest {
protected:
    void SetUp() override
    {
        StockFormTest::SetUp();
        acc.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                      "values ('100002',?,'HLDZPF','','','',0,'-1')",
            { QString::fromUtf8("华联电子批发") });
        auto& v = acc.session().settings.values;
        // Returns may take any goods of the warehouse; negative stock allowed,
        // so the sales lists show every goods item.
        v.insert("cs_ct", "0");
        v.insert("cs_xt", "0");
        v.insert("cs_kc", "1");
    }

    // A document window of the kind named, ready for its picker (a party
    // chosen where the window asks for one first).
    std::unique_ptr<kav::DocFrameForm> window(const QString& name)
    {
        std::unique_ptr<kav::DocFrameForm> w;
        kav::Session& s = acc.session();
        if (name == "cgjh")
            w = std::make_unique<kav::TF_Cgjh>(s, nullptr, &prompt);
        else if (name == "cgth")
            w = std::make_unique<kav::TF_Cgth>(s, nullptr, &prompt);
        else if (name == "cgd")
            w = std::make_unique<kav::TF_Cgd>(s, nullptr, &prompt);
        else if (name == "xsth")
            w = std::make_unique<kav::TF_Xsth>(s, nullptr, &prompt);
        else if (name == "spdd")
            w = std::make_unique<kav::TF_Spdd>(s, nullptr, &prompt);
        else if (name == "kcdb")
            w = std::make_unique<kav::TF_Kcdb>(s, nullptr, &prompt);
        else if (name == "bsby")
            w = std::make_unique<kav::TF_Bsby>(s, nullptr, &prompt);
        else if (name == "scrk")
            w = std::make_unique<kav::TF_Scrk>(s, nullptr, &prompt);
        else if (name == "sctk")
            w = std::make_unique<kav::TF_Sctk>(s, nullptr, &prompt);
        else if (name == "spxs")
            w = std::make_unique<kav::TF_Spxs>(s, nullptr, &prompt);
        else if (name == "bmly")
            w = std::make_unique<kav::TF_Bmly>(s, nullptr, &prompt);
        else
            w = std::make_unique<kav::TF_Kcpd>(s, nullptr, &prompt);
        w->show();
        if (name == "cgth")
            static_cast<kav::TF_Cgth*>(w.get())->setParty("100002", QString::fromUtf8("华联电子批发"));
        if (name == "bsby")
            static_cast<kav::TF_Bsby*>(w.get())->comDjlx->setCurrentIndex(0);
        if (name == "xsth")
            static_cast<kav::TF_Xsth*>(w.get())->setParty(
                "100001", acc.db().value("select kh_name from qmv_khxx where kh_sn='100001'"));
        return w;
    }

    // Opens the entry tab's picker of `w` and runs `step` on it; the picker
    // is closed afterwards when `step` left it open.
    void inPicker(kav::DocFrameForm& w, const std::function<void(kav::DocPickerDialog*)>& step)
    {
        bool shown = false;
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            shown = true;
            step(p);
            if (p->isVisible()) {
                prompt.answers.push_back(kav::Prompt::Answer::No);
                p->btnCancel->click();
            }
        });
        w.btnAddOld->click();
        EXPECT_TRUE(shown) << w.objectName().toStdString();
    }

    // Opens the picker of the window named with its first goods row staged
    // through the line editor (which writes the staging row itself) and runs
    // `step` on it; `modes` gathers the modes the editor is opened in.
    void withAStagedRow(
        const char* name, const std::function<void(kav::DocPickerDialog*, QList<kav::LineEditMode>& modes)>& step)
    {
        auto w = window(name);
        kav::Session& s = acc.session();
        const QString table = w->kind().stagingTable;
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            QList<kav::LineEditMode> modes;
            p->openEditor = [&s, &modes, table](const kav::LineEditorTarget& t) {
                modes << t.mode;
                if (t.mode == kav::LineEditMode::StageAdd)
                    s.db().exec(
                        QStringLiteral("insert into %1 (g_sn,a_name,ts_dj,ts_sl,ts_zje,ts_dzl) values (?,?,1,1,1,1)")
                            .arg(table),
                        { t.goods, s.login.a_name });
                return true;
            };
            p->gridGoods->setCurrentRow(0);
            p->btnSeleClick();
            ASSERT_EQ(p->cxGrid1View->rowCount(), 1) << name;
            p->activateWindow();
            step(p, modes);
        });
    }

    static QStringList shownCaptions(kav::DataGrid* g)
    {
        QStringList c;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            if (!g->view()->isColumnHidden(i))
                c << g->model()->headerData(i, Qt::Horizontal).toString();
        return c;
    }

    static void selectAll(kav::DataGrid* g)
    {
        g->setCurrentRow(0);
        g->view()->selectAll();
    }

    static QStringList shownLabels(QWidget* w)
    {
        QStringList labels;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                labels << l->text();
        return labels;
    }
};

// Each picker has its window's client height and its staged group's width
// up to a window 1300 pixels wide; wider, half the window less 100.
TEST_F(GoodsPickersFormTest, EachPickerHasItsHeightAndItsStagedWidth)
{
    const struct {
        const char* window;
        int height, staged;
    } cases[] = { { "cgjh", 598, 509 }, { "cgth", 568, 457 }, { "cgd", 598, 509 }, { "xsth", 598, 484 },
        { "spdd", 568, 503 }, { "kcdb", 598, 476 }, { "bsby", 598, 488 }, { "kcpd", 598, 457 }, { "scrk", 598, 457 },
        { "sctk", 598, 457 }, { "spxs", 598, 499 }, { "bmly", 598, 457 } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->height(), c.height) << c.window;
            for (const auto& [window, staged] : { std::pair { 1100, c.staged }, std::pair { 1400, 600 } }) {
                p->resize(window, c.height);
                EXPECT_EQ(p->gbStaged->width(), staged) << c.window << " " << window;
            }
        });
    }
    // The department return's own picker shares its lists the same way.
    kav::TF_Bmth f(acc.session(), nullptr, &prompt);
    f.show();
    bool shown = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        shown = true;
        for (const auto& [window, staged] : { std::pair { 1100, 457 }, std::pair { 1400, 600 } }) {
            p->resize(window, p->height());
            EXPECT_EQ(p->gbStaged->width(), staged) << "bmth " << window;
        }
        p->done(0);
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
}

// The search box reads the colour where the window's picker says so: the
// receipt's and the sales bill's do, the stocktake's does not.
TEST_F(GoodsPickersFormTest, TheSearchReadsTheColourByWindow)
{
    acc.db().exec("update qmv_goods set color_name='ZQRED' where g_sn='10010001'");
    const struct {
        const char* window;
        int found;
    } cases[] = { { "cgjh", 1 }, { "spxs", 1 }, { "kcpd", 0 } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            ASSERT_EQ(p->gridGoods->rowCount(), 2) << c.window;
            p->tkey->setText("zqred");
            p->hcjSx();
            EXPECT_EQ(p->gridGoods->rowCount(), c.found) << c.window;
        });
    }
}

// The staged list's footer: the transfer's and the sales return's count the
// rows only; the others also sum the quantity (and the amount where they
// show one).
TEST_F(GoodsPickersFormTest, TheStagedFooterSumsByWindow)
{
    const struct {
        const char* window;
        bool qtySum, amountSum;
    } cases[] = { { "kcdb", false, false }, { "xsth", false, false }, { "bsby", true, false }, { "cgjh", true, true } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            EXPECT_EQ(!p->cxGrid1View->footerText("ts_sl").isEmpty(), c.qtySum) << c.window;
            EXPECT_EQ(!p->cxGrid1View->footerText("ts_zje").isEmpty(), c.amountSum) << c.window;
        });
    }
}

// The default quantity of the purchase receipt's, the sales bill's and the
// sales order's pickers starts at 1 and shows in the quantity format once
// typed and left; the figure taken is the one typed.
TEST_F(GoodsPickersFormTest, TheDefaultQuantityShowsInTheQuantityFormat)
{
    acc.session().settings.qtyDecimals = 3;
    for (const char* name : { "cgjh", "spxs", "spdd" }) {
        SCOPED_TRACE(name);
        auto w = window(name);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            ASSERT_TRUE(p->tsl->isVisibleTo(p));
            EXPECT_EQ(p->tsl->text(), "1.000");
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(p->tsl, &in);
            p->tsl->selectAll();
            QTest::keyClicks(p->tsl, "2.5");
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(p->tsl, &out);
            EXPECT_EQ(p->tsl->text(), "2.500");
            EXPECT_EQ(kav::numberBoxText(p->tsl), "2.5");
        });
    }
}

// The sales bill's and the sales order's warehouse box is shown at each
// opening by whether negative stock is allowed, as the setting is then.
TEST_F(GoodsPickersFormTest, TheWarehouseBoxFollowsNegativeStockAtEachOpening)
{
    for (const char* name : { "spxs", "spdd" }) {
        auto w = window(name);
        for (const char* kc : { "1", "0", "1" }) {
            acc.session().settings.values.insert("cs_kc", kc);
            inPicker(*w, [&](kav::DocPickerDialog* p) {
                EXPECT_EQ(p->chkCk->isVisibleTo(p), QString::fromUtf8(kc) == "1") << name << " " << kc;
            });
        }
    }
}

// The purchase return's picker swallows the characters its search box
// refuses in every control (a goods list's type-ahead does not see them);
// the receipt's list still jumps to the goods they start.
TEST_F(GoodsPickersFormTest, TheReturnsPickerSwallowsTheRefusedCharactersEverywhere)
{
    acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,g_sptm,"
                  "gc_sn) values ('10010003',?,'TJ',1,1,1,1,0,0,0,?,'','')",
        { QString::fromUtf8("%特价"), QString::fromUtf8("个") });
    const struct {
        const char* window;
        bool swallowed;
    } cases[] = { { "cgth", true }, { "cgjh", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            ASSERT_EQ(p->gridGoods->rowCount(), 3) << c.window;
            const int name = p->gridGoods->model()->columnCount() > 1 ? 1 : 0;
            p->gridGoods->view()->setCurrentIndex(p->gridGoods->view()->model()->index(0, name));
            QKeyEvent percent(QEvent::KeyPress, Qt::Key_Percent, Qt::NoModifier, QStringLiteral("%"));
            QApplication::sendEvent(p->gridGoods->view(), &percent);
            EXPECT_EQ(p->gridGoods->currentText("g_sn") == "10010003", !c.swallowed) << c.window;
        });
    }
}

// The order, transfer, loss and stocktake pickers are made for each use and
// freed; the receipt's and the requisition's are kept.
TEST_F(GoodsPickersFormTest, ThePickersMadeForEachUseByWindow)
{
    const struct {
        const char* window;
        bool perUse;
    } cases[] = { { "cgd", true }, { "spdd", true }, { "kcdb", true }, { "bsby", true }, { "kcpd", true },
        { "cgjh", false }, { "bmly", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        QPointer<kav::DocPickerDialog> first, second;
        inPicker(*w, [&](kav::DocPickerDialog* p) { first = p; });
        inPicker(*w, [&](kav::DocPickerDialog* p) { second = p; });
        EXPECT_EQ(first.isNull(), c.perUse) << c.window;
        EXPECT_EQ(first == second, !c.perUse) << c.window;
    }
}

// Enter in the search box: where the window's picker moves the focus into
// the goods list it stays there, and the next Enter in the list adds the
// selection; elsewhere the focus stays in the search box and Enter in a
// list adds nothing.
TEST_F(GoodsPickersFormTest, EnterInTheSearchBoxAndInTheList)
{
    // What Enter in a goods list adds: rows staged at once and goods handed
    // to the line editor.
    const struct {
        const char* window;
        bool intoList;
        int addedByEnter;
    } cases[] = { { "cgjh", true, 2 }, { "spdd", true, 2 }, { "cgd", true, 2 }, { "cgth", false, 0 },
        { "xsth", false, 0 }, { "kcpd", false, 0 }, { "kcdb", true, 0 }, { "bsby", true, 0 }, { "scrk", true, 0 } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            int edited = 0;
            p->openEditor = [&](const kav::LineEditorTarget&) { return ++edited > 0; };
            p->activateWindow();
            p->tkey->setFocus();
            QTest::keyPress(p->tkey, Qt::Key_Return);
            QWidget* list = p->gridGoods->view();
            EXPECT_EQ(p->focusWidget(), c.intoList ? list : static_cast<QWidget*>(p->tkey)) << c.window;
            QTest::keyRelease(p->focusWidget(), Qt::Key_Return);
            ASSERT_EQ(p->gridGoods->rowCount(), 2) << c.window;
            selectAll(p->gridGoods);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_EQ(p->cxGrid1View->rowCount() + edited, c.addedByEnter) << c.window;
        });
    }
}

// The window focuses its handler box after a copy where its picker says so,
// never after a picker closed without one.
TEST_F(GoodsPickersFormTest, TheHandlerBoxTakesTheFocusAfterACopyByWindow)
{
    const struct {
        const char* window;
        bool handlerAfterCopy;
    } cases[] = { { "cgjh", true }, { "kcdb", true }, { "spxs", true }, { "bmly", false }, { "bsby", false } };
    for (const auto& c : cases) {
        for (const bool copy : { false, true }) {
            auto w = window(c.window);
            w->activateWindow();
            w->btnAddOld->setFocus();
            inPicker(*w, [&](kav::DocPickerDialog* p) {
                if (copy)
                    p->btnOK->click();
            });
            EXPECT_EQ(w->focusWidget() == w->comUser, copy && c.handlerAfterCopy)
                << c.window << (copy ? " copy" : " closed");
        }
    }
}

// "添加新商品" for an operator without the right to add goods: the
// transfer's and the sales bill's picker offer it, the receipt's does not.
TEST_F(GoodsPickersFormTest, TheNewGoodsButtonWithoutTheRightByWindow)
{
    acc.db().exec("update qmv_role set qtcz=? where r_sn=?", { QString(60, '0'), acc.session().login.r_sn });
    const struct {
        const char* window;
        bool offered;
    } cases[] = { { "kcdb", true }, { "spxs", true }, { "cgjh", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) { EXPECT_EQ(p->btnAdd->isVisibleTo(p), c.offered) << c.window; });
    }
}

// The pickers take the forms' font size, but the sales order's, which keeps
// the program's.
TEST_F(GoodsPickersFormTest, TheFontSizeByWindow)
{
    acc.session().settings.formFontSize = QApplication::font().pointSize() + 5;
    const struct {
        const char* window;
        bool formsSize;
    } cases[] = { { "cgjh", true }, { "spdd", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->font().pointSize(),
                c.formsSize ? acc.session().settings.formFontSize : QApplication::font().pointSize())
                << c.window;
        });
    }
}

// The window sees Del first: typed into the search box it deletes the focused
// staged row (after its question), not a character of the box.
TEST_F(GoodsPickersFormTest, DelInTheSearchBoxDeletesTheStagedRow)
{
    for (const char* name : { "cgjh", "cgth", "cgd", "xsth", "spdd", "kcdb", "bsby", "kcpd", "scrk" }) {
        withAStagedRow(name, [&](kav::DocPickerDialog* p, QList<kav::LineEditMode>&) {
            p->tkey->setFocus();
            p->tkey->setText("x");
            p->tkey->setCursorPosition(0);
            prompt.answers.assign(1, kav::Prompt::Answer::Yes);
            QTest::keyClick(p->tkey, Qt::Key_Delete);
            EXPECT_EQ(p->cxGrid1View->rowCount(), 0) << name;
            EXPECT_EQ(p->tkey->text(), "x") << name;
            prompt.answers.clear();
        });
    }
}

// The sales pickers show the staged price with tax by cs_hs only to an
// operator who may see sale prices: it is the hidden price times the tax
// rate.
TEST_F(GoodsPickersFormTest, TheSalesPickersPriceWithTaxNeedsTheSalePriceRight)
{
    acc.session().settings.values.insert("cs_hs", "1");
    for (const bool right : { true, false }) {
        acc.session().settings.canSeeXsj = right;
        for (const char* name : { "spxs", "spdd", "xsth" }) {
            auto w = window(name);
            inPicker(*w, [&](kav::DocPickerDialog* p) {
                EXPECT_EQ(shownCaptions(p->cxGrid1View).contains(QString::fromUtf8("含税单价")), right)
                    << name << " " << right;
            });
        }
    }
}

// A staged row is changed through the line editor by a double click, on an
// editable cell too; Enter on it does nothing and the focus stays there.
TEST_F(GoodsPickersFormTest, ADoubleClickChangesAStagedRowEnterDoesNothing)
{
    for (const char* name : { "cgjh", "spdd" }) {
        withAStagedRow(name, [&](kav::DocPickerDialog* p, QList<kav::LineEditMode>& modes) {
            QTableView* view = p->cxGrid1View->view();
            const int qty = p->cxGrid1View->model()->columnOf("ts_sl");
            ASSERT_TRUE(p->cxGrid1View->model()->flags(p->cxGrid1View->model()->index(0, qty)) & Qt::ItemIsEditable)
                << name;
            modes.clear();
            const QPoint at = view->visualRect(view->model()->index(0, qty)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(modes, QList<kav::LineEditMode> { kav::LineEditMode::StageModi }) << name;
            const int goodsName = p->cxGrid1View->model()->columnOf("g_name");
            view->setCurrentIndex(view->model()->index(0, goodsName));
            view->setFocus();
            modes.clear();
            QTest::keyClick(view, Qt::Key_Return);
            EXPECT_TRUE(modes.isEmpty()) << name;
            EXPECT_EQ(p->focusWidget(), view) << name;
        });
    }
}

// A staged cell typed key by key: a figure goes in; text that is no number
// is told and leaves the row as it was.
TEST_F(GoodsPickersFormTest, AStagedCellThatIsNoNumberIsTold)
{
    const struct {
        const char* field;
        const char* keys;
        const char* stored; // the staged column afterwards
        bool told;
    } cases[] = {
        { "ts_sl", "3", "3", false },
        { "ts_sl", "abc", "1", true },
        { "ts_dj", "1x", "1", true },
        { "ts_dzl", "0.5", "0.5", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        withAStagedRow("cgjh", [&](kav::DocPickerDialog* p, QList<kav::LineEditMode>&) {
            QTableView* view = p->cxGrid1View->view();
            const QModelIndex cell = view->model()->index(0, p->cxGrid1View->model()->columnOf(c.field));
            view->setCurrentIndex(cell);
            view->edit(cell);
            auto* box = view->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(box, nullptr);
            box->selectAll();
            QTest::keyClicks(box, c.keys);
            const int before = prompt.texts().size();
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            const QString told = QStringLiteral("“%1”不是有效的数值！").arg(QString::fromLatin1(c.keys));
            EXPECT_EQ(prompt.texts().size() > before && prompt.last() == told, c.told);
            EXPECT_EQ(acc.db().value(QStringLiteral("select %1 from qmv_tempspxf2 where a_name=?").arg(c.field),
                          { acc.session().login.a_name }),
                c.stored);
        });
    }
}

// After 确定 the window's handler box has the focus (not in the purchase
// return); a picker closed with Esc leaves the focus where it was.
TEST_F(GoodsPickersFormTest, OnlyAConfirmFocusesTheHandler)
{
    const struct {
        const char* window;
        bool handler;
    } cases[] = { { "cgjh", true }, { "kcdb", true }, { "cgth", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->tnote->setFocus();
        onModal<kav::DocPickerDialog>([](kav::DocPickerDialog* p) { QTest::keyClick(p, Qt::Key_Escape); });
        w->btnAddOld->click();
        EXPECT_EQ(w->focusWidget(), w->tnote) << c.window;
        onModal<kav::DocPickerDialog>([](kav::DocPickerDialog* p) { p->btnOK->click(); });
        w->btnAddOld->click();
        QWidget* at = w->focusWidget();
        EXPECT_EQ(at == w->comUser || w->comUser->isAncestorOf(at), c.handler) << c.window;
    }
}

// The sales return's staged list's menu: 修改, 删除全部, 删除; the others
// keep 删除 before 删除全部.
TEST_F(GoodsPickersFormTest, TheStagedListsMenuByWindow)
{
    const struct {
        const char* window;
        const char* menu;
    } cases[] = { { "xsth", "修改(&X)|删除全部(&Z)|删除(&Y)" }, { "cgjh", "修改(&X)|删除(&Y)|删除全部(&Z)" } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            QMenu m;
            p->fillStagedMenu(m);
            QStringList texts;
            for (QAction* a : m.actions())
                texts << a->text();
            EXPECT_EQ(texts.join('|'), QString::fromUtf8(c.menu)) << c.window;
        });
    }
}

// Adding goods to a pending return makes its party the current one: the
// purchase return's supplier, the sales return's customer.
TEST_F(GoodsPickersFormTest, ThePendingReturnsPickerTakesItsPartyAsCurrent)
{
    const struct {
        const char* window;
        const kav::DocKind& kind;
        QString kav::DialogSlots::*slot;
        const char* party;
    } cases[] = { { "cgth", kav::purchaseReturnKind(), &kav::DialogSlots::curGhsSn, "100002" },
        { "xsth", kav::salesReturnKind(), &kav::DialogSlots::curKhSn, "100001" } };
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    for (const auto& c : cases) {
        auto w = window(c.window);
        kav::DocLineValues v;
        v.goods = "10010001";
        v.unit = QString::fromUtf8("个");
        v.qty = v.baseQty = 1;
        v.price = v.taxPrice = v.amount = v.total = 10;
        const QString n = kav::DocumentService(acc.session(), c.kind).insertLine(w->jsn->text(), today, v);
        w->jsn->setText(n);
        w->openGridViewData(n);
        w->updateBottomJe();
        prompt.answers.assign(3, kav::Prompt::Answer::Yes);
        w->btnOK->click();
        prompt.answers.clear();
        acc.session().dlg.*c.slot = "999999";
        w->cxPage->setCurrentIndex(1);
        ASSERT_EQ(w->cxGrid2View->rowCount(), 1) << c.window;
        QString current;
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            current = acc.session().dlg.*c.slot;
            p->btnCancel->click();
        });
        w->btnAdd->click();
        EXPECT_EQ(current, QString::fromUtf8(c.party)) << c.window;
    }
}

// The colour columns of the goods lists and the staged list: the sales
// order's by cs_cs026, the transfer's, the loss's and the stocktake's
// always.
TEST_F(GoodsPickersFormTest, TheColourColumnsByWindow)
{
    acc.session().settings.values.insert("cs_cs026", "0");
    const struct {
        const char* window;
        bool listed, staged;
    } cases[] = { { "spdd", false, false }, { "kcdb", true, true }, { "bsby", true, true }, { "kcpd", true, false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            const QString colour = QString::fromUtf8("颜色");
            EXPECT_EQ(shownCaptions(p->gridGoods).contains(colour), c.listed) << c.window;
            EXPECT_EQ(shownCaptions(p->gridClass).contains(colour), c.listed) << c.window;
            EXPECT_EQ(shownCaptions(p->cxGrid1View).contains(colour), c.staged) << c.window;
        });
    }
}

// The help texts, the add button's hint and the footer of each picker, and
// whether F8 adds the selection.
TEST_F(GoodsPickersFormTest, TheHelpTextsHintsAndF8ByWindow)
{
    const struct {
        const char* window;
        const char* labels; // the shown help texts, "|" between them
        const char* hint;
        bool f8Adds;
    } cases[] = {
        { "kcdb",
            "请输入商品编号或名称查询商品,双击列表可以直接选择商品|可以按住[CTRL]或[Shift]键,\n"
            "用鼠标点击列表中的商品实现多选",
            "", false },
        { "bsby", "请输入商品编号或名称查询商品,双击列表可以直接选择商品", "", false },
        { "bmly",
            "请输入商品编号或名称查询商品,双击列表可以直接选择商品|可以按住[CTRL]或[Shift]键,\n"
            "用鼠标点击列表中的商品实现多选",
            "", true },
        { "scrk",
            "请输入商品编号或名称查询商品,双击列表可以直接选择商品|可以按住[CTRL]或[Shift]键,\n"
            "用鼠标点击列表中的商品实现多选",
            "把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8", true },
        { "kcpd", "请输入商品编号或名称查询商品,双击列表可以直接选择商品",
            "把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8", true },
        { "cgth",
            "请输入商品编号或名称查询商品,双击列表可以选择商品|可以按住[CTRL]或[Shift]键,"
            "用鼠标点击列表中的商品实现多选",
            "把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8", true },
        { "spdd",
            "请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品|可以按住[CTRL]或[Shift]键,"
            "用鼠标点击列表中的商品实现多选",
            "", false },
    };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            QStringList help;
            for (const QString& l : shownLabels(p->gbGoods))
                if (l.startsWith(QString::fromUtf8("请输入")) || l.startsWith(QString::fromUtf8("可以按住"))
                    || l.startsWith(QString::fromUtf8("步骤")))
                    help << l;
            EXPECT_EQ(help.join('|'), QString::fromUtf8(c.labels)) << c.window;
            EXPECT_EQ(p->btnSele->toolTip(), QString::fromUtf8(c.hint)) << c.window;
            // F8 with a goods item focused: the line editor opens where F8
            // adds (one goods item), and is closed at once.
            ASSERT_GT(p->gridGoods->rowCount(), 0) << c.window;
            p->gridGoods->setCurrentRow(0);
            bool editor = false;
            QTimer::singleShot(0, [&] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != p) {
                    editor = true;
                    d->reject();
                }
            });
            QTest::keyClick(p, Qt::Key_F8);
            QApplication::processEvents();
            EXPECT_EQ(editor, c.f8Adds) << c.window;
        });
    }
}

// Every goods picker's help text and hints say what its keys do: where one
// names Enter ("按回车键"), Enter on a goods row picks it; where one names a
// double click, a double click picks; where the add button's hint names F8,
// F8 picks. Each picker on one goods row of its list.
TEST_F(GoodsPickersFormTest, EveryPickersHintsSayWhatItsKeysDo)
{
    // An approved requisition of the department the return window starts
    // with, so that the return picker lists a line.
    kav::TF_Bmth returns(acc.session(), nullptr, &prompt);
    returns.show();
    acc.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_status,ly_flag) values "
                  "('LY2612010001','100001',?,'100001','admin',?,300,1,1)",
        { returns.partyCode(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00")) });
    acc.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                  "a_name,dw_name) values ('LY2612010001','10010001',2,150,300,1,0,0,1,2,'admin','个')");
    // Goods that may be given away, for the gift picker.
    acc.db().exec("update qmv_goods set g_iszp=1");
    // Does `act` on the picker `p` pick the focused goods row: a line editor
    // opens (closed again at once) or a row is staged?
    auto picks = [](QDialog* p, kav::DataGrid* staged, const std::function<void()>& act) {
        const int before = staged->rowCount();
        bool editor = false;
        QTimer::singleShot(0, [&editor, p] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != p) {
                editor = true;
                d->reject();
            }
        });
        act();
        QApplication::processEvents();
        const bool picked = editor || staged->rowCount() > before;
        if (staged->rowCount() > before)
            for (int i = staged->rowCount(); i > before; --i) {
                staged->setCurrentRow(i - 1);
                QTest::keyClick(p, Qt::Key_Delete);
            }
        return picked;
    };
    QStringList said;
    auto look = [&](const QString& name, QDialog* p, QWidget* goodsGroup, kav::DataGrid* list, kav::DataGrid* staged,
                    QPushButton* add) {
        ASSERT_GT(list->rowCount(), 0) << name.toStdString();
        QStringList hints;
        for (QLabel* l : goodsGroup->findChildren<QLabel*>())
            if (l->isVisible())
                hints << l->text();
        const QString help = hints.join('|');
        auto onRow = [&] {
            list->setCurrentRow(0);
            list->view()->clearSelection();
            list->view()->selectionModel()->select(
                list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        // The answers a pick may ask for: go on.
        prompt.defaultAnswer = kav::Prompt::Answer::Yes;
        if (help.contains(QString::fromUtf8("按回车键"))) {
            onRow();
            list->view()->setFocus();
            if (!picks(p, staged, [&] { QTest::keyClick(list->view(), Qt::Key_Return); }))
                said << name + QString::fromUtf8(": names Enter, Enter picks nothing");
        }
        if (help.contains(QString::fromUtf8("双击列表"))) {
            onRow();
            const QPoint at
                = list->view()->visualRect(list->model()->index(0, list->model()->columnOf(QStringLiteral("g_name"))))
                      .center();
            QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, at);
            if (!picks(p, staged, [&] { QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, at); }))
                said << name + QString::fromUtf8(": names a double click, a double click picks nothing");
        }
        if (add->toolTip().contains(QStringLiteral("F8"))) {
            onRow();
            if (!picks(p, staged, [&] { QTest::keyClick(p, Qt::Key_F8); }))
                said << name + QString::fromUtf8(": names F8, F8 picks nothing");
        }
        prompt.defaultAnswer = kav::Prompt::Answer::No;
    };
    int seen = 0;
    // The production return shares the production receipt's picker.
    for (const char* name : { "cgjh", "cgth", "cgd", "xsth", "spdd", "kcdb", "bsby", "kcpd", "scrk", "spxs", "bmly" }) {
        auto w = window(name);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            ++seen;
            look(QString::fromUtf8(name), p, p->gbGoods, p->gridGoods, p->cxGrid1View, p->btnSele);
        });
        if (auto* sales = dynamic_cast<kav::TF_Spxs*>(w.get())) {
            onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
                ++seen;
                look(QStringLiteral("spxs gifts"), p, p->gbGoods, p->gridGoods, p->cxGrid1View, p->btnSele);
                p->done(0);
            });
            sales->btnZpAdd->click();
        }
    }
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        ++seen;
        look(QStringLiteral("bmth"), p, p, p->cxGridView, p->cxGrid1View, p->btnSele);
        p->done(0);
    });
    returns.btnAddOld->click();
    EXPECT_EQ(seen, 13);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

// The sales order's goods lists count their rows under the name, after
// "商品数：" under the code.
TEST_F(GoodsPickersFormTest, TheSalesOrdersListsCountUnderTheName)
{
    auto w = window("spdd");
    inPicker(*w, [&](kav::DocPickerDialog* p) {
        EXPECT_EQ(p->gridGoods->footerText("g_sn"), QString::fromUtf8("商品数："));
        EXPECT_EQ(p->gridGoods->footerText("g_name"), "2");
    });
}

// The kit picker shows the preset sale price by the sale right and the
// purchase price by the cost right, whichever window opens it; the product chosen is the one the
// list stands on, moved there by the arrow keys or a click; the search box
// takes every character and Enter confirms nothing.
TEST_F(GoodsPickersFormTest, TheKitPickerByItsOpenerAndByClicks)
{
    acc.db().exec(
        "insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('10010001','10010002',1),('10010002','10010001',2)");
    acc.session().settings.canSeeCbj = false;
    acc.session().settings.canSeeXsj = false;
    const struct {
        const char* window;
        bool purchasePrice, salePrice;
    } cases[] = { { "cgjh", false, false }, { "spxs", false, false }, { "bmly", false, false } };
    for (const auto& c : cases) {
        std::unique_ptr<kav::DocFrameForm> w;
        if (QString::fromUtf8(c.window) == "spxs")
            w = std::make_unique<kav::TF_Spxs>(acc.session(), nullptr, &prompt);
        else
            w = window(c.window);
        w->show();
        bool shown = false;
        onModal<kav::TF_Spxs_Clsele>([&](kav::TF_Spxs_Clsele* d) {
            shown = true;
            const QStringList captions = shownCaptions(d->gridProducts);
            EXPECT_EQ(captions.contains(QString::fromUtf8("进价")), c.purchasePrice) << c.window;
            EXPECT_EQ(captions.contains(QString::fromUtf8("预设售价")), c.salePrice) << c.window;
            ASSERT_EQ(d->gridProducts->rowCount(), 2);
            EXPECT_EQ(d->gsn->text(), "10010001");
            QTableView* view = d->gridProducts->view();
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Down);
            EXPECT_EQ(d->gridProducts->currentRow(), 1);
            EXPECT_EQ(d->gsn->text(), "10010002") << c.window;
            QTest::mouseClick(
                view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
            EXPECT_EQ(d->gsn->text(), "10010001") << c.window;
            // Enter on a product confirms nothing: a double click does.
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << c.window;
            EXPECT_EQ(d->focusWidget(), view) << c.window;
            d->reject();
        });
        w->btnImportCl->click();
        EXPECT_TRUE(shown) << c.window;
    }
}

// The receipt's order import: the lower grid shows the lines of the order
// the list stands on, moved there by the arrow keys or a click; Enter on an
// order does nothing.
TEST_F(GoodsPickersFormTest, TheOrderImportsLinesFollowTheCurrentOrder)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
    for (const char* goods : { "10010001", "10010002" }) {
        const QString n = QStringLiteral("CD") + QString::fromUtf8(goods);
        acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_status,j_qk,j_jhrq,a_name) values "
                      "(?,'100002','100001','100001',1,0,?,'admin')",
            { n, day });
        acc.db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_dj,jh_zje,jh_dzl,jh_zsl,a_name,dw_name) "
                      "values (?,?,5,0,10,50,1,5,'admin',?)",
            { n, QString::fromUtf8(goods), QString::fromUtf8("个") });
    }
    // Purchase orders in use.
    acc.session().settings.values.insert("cs_cs007", "1");
    auto w = window("cgjh");
    bool shown = false;
    onModal<kav::TF_Cgjh_ImportDD>([&](kav::TF_Cgjh_ImportDD* d) {
        shown = true;
        ASSERT_EQ(d->gridOrders->rowCount(), 2);
        const QString first = d->gridOrders->currentText("gl_djh");
        ASSERT_EQ(d->gridOrderLines->rowCount(), 1);
        EXPECT_EQ(d->gridOrderLines->text(0, "gl_djh"), first);
        QTableView* view = d->gridOrders->view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        const int second = d->gridOrders->currentRow();
        EXPECT_NE(d->gridOrders->currentText("gl_djh"), first);
        EXPECT_EQ(d->gridOrderLines->text(0, "gl_djh"), d->gridOrders->text(second, "gl_djh"));
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
        EXPECT_EQ(d->gridOrderLines->text(0, "gl_djh"), first);
        // Enter on an order imports nothing and moves no focus: a double
        // click or 确定 imports.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), view);
        d->reject();
    });
    static_cast<kav::TF_Cgjh&>(*w).btnImportDDClick();
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

// The statements the account set starts from now on: on a file as the
// database begins each one, on a server as round trips.
class StatementCount {
public:
    explicit StatementCount(kav::Db& db)
        : db_(db)
        , trips_(db.roundTrips())
    {
        if (!db_.isServer())
            sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &StatementCount::started, this);
    }
    ~StatementCount()
    {
        if (!db_.isServer())
            sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr);
    }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    qint64 count() const { return db_.isServer() ? db_.roundTrips() - trips_ : started_; }

private:
    static int started(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCount*>(self)->started_;
        return 0;
    }
    kav::Db& db_;
    qint64 trips_ = 0;
    qint64 started_ = 0;
};

} // namespace

// A click on the 商品名称 header of a goods list: the production pickers and
// the department return's picker sort the rows they loaded and read nothing
// again (a name changed in the account set meanwhile stays as loaded); the
// others read the list again in that order.
TEST_F(GoodsPickersFormTest, AHeaderClickSortsTheLoadedRowsOrReadsTheListAgainByWindow)
{
    // Both goods came into the main warehouse through an approved production
    // receipt (the production return's list), and a department took both of
    // them on an approved requisition (the department return's list).
    acc.db().exec("insert into qmv_scrkd (gl_djh,ck_sn,de_sn,u_sn,sc_rq,sc_sfje,sc_status,sc_flag,a_name,sc_checker,"
                  "sc_chkrq,sc_note) values ('SC2612010001','100001','100001','100001','2026-12-01 10:00',0,1,1,"
                  "'admin','admin','2026-12-01','')");
    acc.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_checker,"
                  "ly_chkrq,ly_flag) values ('LY2612010001','100001','100001','100001','admin',?,0,'',1,'admin',?,1)",
        { QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00")),
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) });
    for (const char* goods : { "10010001", "10010002" }) {
        acc.db().exec("insert into qmv_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values "
                      "('SC2612010001',?,1,0,0,1,'admin')",
            { QString::fromUtf8(goods) });
        acc.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                      "a_name,dw_name) values ('LY2612010001',?,2,0,0,1,0,0,1,2,'admin',?)",
            { QString::fromUtf8(goods), QString::fromUtf8("个") });
    }
    // The list as loaded holds 10010001 (金士顿…) before 10010002 (希捷…); by
    // name 希捷… comes first, before and after the rename.
    const auto clickName = [this](kav::DataGrid* g, bool sortsLoaded, const std::string& what) {
        ASSERT_EQ(g->rowCount(), 2) << what;
        ASSERT_EQ(g->text(0, "g_sn"), "10010001") << what;
        acc.db().exec("update qmv_goods set g_name=? where g_sn='10010001'", { QString::fromUtf8("金士顿内存条16G") });
        QHeaderView* h = g->view()->horizontalHeader();
        const int c = g->model()->columnOf("g_name");
        ASSERT_FALSE(h->isSectionHidden(c)) << what;
        const StatementCount ran(acc.db());
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        const qint64 statements = ran.count();
        EXPECT_EQ(statements == 0, sortsLoaded) << what << ": " << statements << " statements";
        EXPECT_EQ(g->text(0, "g_sn"), "10010002") << what;
        EXPECT_EQ(g->text(1, "g_name").toStdString(), sortsLoaded ? "金士顿内存条8G" : "金士顿内存条16G") << what;
        EXPECT_EQ(g->rowCount(), 2) << what;
        acc.db().exec("update qmv_goods set g_name=? where g_sn='10010001'", { QString::fromUtf8("金士顿内存条8G") });
    };
    // The category page, with both goods in the category it shows.
    const auto inCategory = [this](kav::CategoryTree* tree, QTabWidget* pages) {
        acc.db().exec("update qmv_goods set gc_sn=?", { tree->currentValue("gc_sn").toString() });
        pages->setCurrentIndex(1);
    };
    const struct {
        const char* window;
        bool sortsLoaded;
    } cases[] = { { "scrk", true }, { "sctk", true }, { "cgjh", false }, { "spxs", false }, { "bsby", false },
        { "bmly", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            clickName(p->gridGoods, c.sortsLoaded, c.window);
            // The category page's list as well, both goods in the category shown.
            inCategory(p->DBTreeView, p->cxPage);
            clickName(p->gridClass, c.sortsLoaded, std::string(c.window) + " 商品列表");
        });
    }
    kav::TF_Bmth f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    bool shown = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        shown = true;
        clickName(p->cxGridView, true, "bmth");
        inCategory(p->DBTreeView, p->cxPage);
        clickName(p->cxGridGoods2View, true, "bmth 商品列表");
        p->done(0);
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
}

// A column header clicked at one opening of a kept picker leaves the next
// opening in the list's own order (most often traded first, then by code).
TEST_F(GoodsPickersFormTest, EveryOpeningListsTheGoodsInTheListsOwnOrderByWindow)
{
    for (const char* name : { "cgjh", "spxs", "scrk" }) {
        auto w = window(name);
        QPointer<kav::DocPickerDialog> first;
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            first = p;
            QHeaderView* h = p->gridGoods->view()->horizontalHeader();
            const int c = p->gridGoods->model()->columnOf("g_name");
            ASSERT_EQ(p->gridGoods->text(0, "g_sn"), "10010001") << name;
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
            EXPECT_EQ(p->gridGoods->text(0, "g_sn"), "10010002") << name;
        });
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p, first.data()) << name << ": the picker is kept";
            EXPECT_EQ(p->gridGoods->text(0, "g_sn"), "10010001") << name;
            EXPECT_EQ(p->gridGoods->view()->horizontalHeader()->sortIndicatorSection(), -1) << name;
        });
    }
}

// After 添加新商品 the category tree stands on the node it stood on, and the
// 商品列表 shows that category's goods, the new one among them: the list
// stands on its first row without a click.
TEST_F(GoodsPickersFormTest, ANewGoodsItemLeavesTheCategoryListOnItsNodeByWindow)
{
    acc.db().exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
                  "(?,1,3,'1001','DNPJ',3),(?,3,4,'1001101','ZB',4),(?,3,5,'1001102','NC',5)",
        { QString::fromUtf8("电脑配件"), QString::fromUtf8("主板"), QString::fromUtf8("内存") });
    acc.db().exec("update qmv_goods set gc_sn='1001102' where g_sn='10010001'");
    acc.db().exec("update qmv_goods set gc_sn='1001101' where g_sn='10010002'");
    // Runs `step` on the next modal dialog that `is` takes, once one shows.
    using Is = std::function<bool(QDialog*)>;
    std::function<void(Is, std::function<void(QDialog*)>, int)> whenShown;
    whenShown = [&whenShown](Is is, std::function<void(QDialog*)> step, int tries) {
        QTimer::singleShot(10, [=, &whenShown] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && is(d))
                step(d);
            else if (tries > 0)
                whenShown(is, step, tries - 1);
        });
    };
    int n = 0;
    // The windows whose picker reopens its lists after the goods dialog.
    for (const char* name : { "cgjh", "spxs", "kcdb" }) {
        SCOPED_TRACE(name);
        auto w = window(name);
        const QString goods = QString::fromUtf8("内存条新品%1").arg(++n);
        inPicker(*w, [&](kav::DocPickerDialog* p) {
            ASSERT_TRUE(p->btnAdd->isVisible());
            QTest::mouseClick(p->cxPage->tabBar(), Qt::LeftButton, {}, p->cxPage->tabBar()->tabRect(1).center());
            ASSERT_EQ(p->cxPage->currentIndex(), 1);
            kav::CategoryTree* tree = p->DBTreeView;
            tree->expandAll();
            QTreeWidgetItem* memory = tree->itemForKey("5");
            ASSERT_NE(memory, nullptr);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(memory).center());
            ASSERT_EQ(tree->currentKey(), "5");
            QStringList listed;
            for (int r = 0; r < p->gridClass->rowCount(); ++r)
                listed << p->gridClass->text(r, "g_name");
            ASSERT_TRUE(listed.contains(QString::fromUtf8("金士顿内存条8G")));

            whenShown([](QDialog* d) { return dynamic_cast<kav::TF_Spxxgl_Add*>(d) != nullptr; },
                [&](QDialog* d) {
                    auto* add = static_cast<kav::TF_Spxxgl_Add*>(d);
                    add->btnClassClick();
                    ASSERT_TRUE(add->tvClass->selectText(QString::fromUtf8("内存")));
                    add->btnClassOKClick();
                    // Chinese comes through the input method.
                    for (const auto& [box, text] : { std::pair<QWidget*, QString> { add->tname, goods },
                             std::pair<QWidget*, QString> { add->comDw->lineEdit(), QString::fromUtf8("条") } }) {
                        box->setFocus();
                        QInputMethodEvent typed;
                        typed.setCommitString(text);
                        QApplication::sendEvent(box, &typed);
                    }
                    add->btnOK->click();
                    if (add->isVisible())
                        add->btnExit->click();
                },
                1000);
            // The bill's goods dialog asks about the zero stock and the zero
            // prices; the line editor the new goods item opens in is left
            // without a line.
            const bool editor = std::string(name) != "kcdb";
            if (std::string(name) == "spxs")
                prompt.answers.assign(2, kav::Prompt::Answer::Yes);
            const auto edited = std::make_shared<bool>(false);
            if (editor)
                whenShown([](QDialog* d) { return dynamic_cast<kav::DocLineEditorDialog*>(d) != nullptr; },
                    [edited](QDialog* d) {
                        *edited = true;
                        d->reject();
                    },
                    1000);
            p->btnAdd->click();
            EXPECT_EQ(*edited, editor);

            EXPECT_EQ(tree->currentKey(), "5");
            EXPECT_EQ(p->gridClass->currentRow(), 0);
            QStringList names;
            for (int r = 0; r < p->gridClass->rowCount(); ++r)
                names << p->gridClass->text(r, "g_name");
            listed << goods;
            listed.sort();
            names.sort();
            EXPECT_EQ(names, listed);
        });
    }
}

// While a return has lines its party stays as it is: the party box is
// disabled and its button hidden (purchase return) or disabled (sales
// return); the last line deleted opens both again. A new draft that shows
// lines left under its number keeps the purchase return's party locked; the
// sales return's new draft opens it, lines or not.
TEST_F(GoodsPickersFormTest, AReturnsLinesLockItsPartyByWindow)
{
    const struct {
        const char* window;
        bool buttonHides; // else the button is disabled
        bool draftLocks;
    } cases[] = { { "cgth", true, true }, { "xsth", false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = window(c.window);
        auto* f = static_cast<kav::TradeDocForm*>(w.get());
        const auto open
            = [&] { return f->tparty->isEnabled() && f->btnSeleParty->isVisibleTo(f) && f->btnSeleParty->isEnabled(); };
        const auto locked = [&] {
            return !f->tparty->isEnabled()
                && (c.buttonHides ? !f->btnSeleParty->isVisibleTo(f)
                                  : f->btnSeleParty->isVisibleTo(f) && !f->btnSeleParty->isEnabled());
        };
        ASSERT_TRUE(open());
        pickRow([&] { f->btnAddOld->click(); }, 0, QStringLiteral("1"));
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_TRUE(locked());

        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnDel->click();
        ASSERT_EQ(f->gridLines->rowCount(), 0);
        EXPECT_TRUE(open());

        pickRow([&] { f->btnAddOld->click(); }, 0, QStringLiteral("1"));
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        // Shown again: the new draft shows the line left under its number.
        f->hide();
        f->show();
        QApplication::processEvents();
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_EQ(locked(), c.draftLocks);
        EXPECT_EQ(open(), !c.draftLocks);
    }
}
