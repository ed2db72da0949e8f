#include "docui/docframe_line_editor.h"
#include "docui/serial_choice_panel.h"
#include "forms_test.h"
#include "posting/ledger/serial_stock.h"
#include "purchase/forms/cgth_sele.h"
#include "sales/forms/sales_columns.h"
#include "sales/forms/spxs.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/bsby_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/forms/bmth.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Goods 30010001 with three serials in stock in warehouse 100001 (and one
// sold), a second warehouse holding another one.
class SerialChoiceFormTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
                      "dw_name,g_sptm,gc_sn) values ('30010001',?,'SJ',1,1,1,35,35,10,0,0,0,?,'6930010001','')",
            { QString::fromUtf8("华为手机"), QString::fromUtf8("台") });
        set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('30010001','100001',10,1)");
        kav::addXlhIn(set.session(), "30010001", "100001", "SN001,SN002,SN103,SN900", "2026-03-01");
        kav::setXlhSl(set.session(), "30010001", "100001", "SN900", false, "2026-03-02");
        kav::addXlhIn(set.session(), "30010001", "100002", "SN777", "2026-03-01");
        set.db().exec("update qmv_tkc set t_sele=1");
    }

    static void tick(kav::DataGrid* g, int row)
    {
        const int col = g->model()->columnOf("t_sele");
        g->model()->setData(g->model()->index(row, col), Qt::Checked, Qt::CheckStateRole);
        QApplication::processEvents(); // the list is read again after a tick
    }
    QString ticks()
    {
        return set.db().value("select group_concat(t_xlh,',') from (select t_xlh from qmv_tkc where t_sele<>0 "
                              "order by id)");
    }
    kav::LineEditorTarget target(kav::LineEditMode mode = kav::LineEditMode::New)
    {
        return { mode, "30010001", 0, "XS-test", QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
    }
    // An approved requisition line of five of the goods, one of them back.
    qint64 requisitionLine()
    {
        set.db().exec(
            "insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl,ly_dj,ly_zje,dw_name,g_zhxs,a_name,ly_flag) values "
            "('LY-test','30010001',5,1,1,5,?,1,'admin',1)",
            { QString::fromUtf8("台") });
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_zje,ly_status,ly_flag,a_name) values "
                      "('LY-test','100001','100001','100001','2026-01-01 08:00',5,1,1,'admin')");
        return set.db().value("select id from qmv_bmlysp where gl_djh='LY-test'").toLongLong();
    }
};

TEST_F(SerialChoiceFormTest, TheSalesEditorMovesTickedSerialsIntoTheMemo)
{
    kav::DocLineEditorDialog d(set.session(), kav::salesBillKind(), target(), "x", nullptr, &prompt);
    kav::SalesColumnRules r;
    r.sale = true;
    r.p = "ls_";
    kav::configureSalesEditor(d, r, false, kav::SalesSerialPage::Choice);
    ASSERT_NE(d.serialChoice, nullptr);
    // Opened on the serial page, the goods' ticks in this warehouse cleared.
    EXPECT_EQ(d.pages->currentWidget(), d.serialPage);
    EXPECT_EQ(d.pages->tabText(d.pages->currentIndex()), QString::fromUtf8("串号信息"));
    EXPECT_EQ(d.pages->tabText(0), QString::fromUtf8("客户消费该商品记录"));
    EXPECT_EQ(ticks(), "SN777");
    kav::DataGrid* g = d.serialChoice->gridCh;
    ASSERT_EQ(g->rowCount(), 3);

    // Ticks are stored; the search narrows what the arrow takes.
    tick(g, 0);
    tick(g, 2);
    EXPECT_EQ(ticks(), "SN001,SN103,SN777");
    d.serialChoice->tkey->setText(" 10 ");
    EXPECT_EQ(g->rowCount(), 1);
    d.serialChoice->btnSele->click();
    EXPECT_EQ(d.txlh->toPlainText(), "SN103");
    EXPECT_EQ(ticks(), "SN001,SN777");
    EXPECT_EQ(d.tsl->text().toDouble(), 1.0);
    // The rest of the list: SN001 joins as a second line, the quantity follows.
    d.serialChoice->tkey->clear();
    EXPECT_EQ(g->rowCount(), 3);
    tick(g, 2);
    d.serialChoice->btnSele->click();
    EXPECT_EQ(d.txlh->toPlainText(), "SN103\nSN001");
    EXPECT_EQ(d.tsl->text().toDouble(), 2.0);
    EXPECT_EQ(ticks(), "SN777");
    // The search box refuses the characters search boxes refuse.
    QTest::keyClicks(d.serialChoice->tkey, "S%N'");
    EXPECT_EQ(d.serialChoice->tkey->text(), "SN");
}

// The sales editor shows the retail price read-only and the price after
// discount, each only when the settings and rights ask for it.
TEST_F(SerialChoiceFormTest, TheSalesEditorShowsRetailAndDiscountedPrices)
{
    kav::SalesColumnRules r;
    r.sale = true;
    r.p = "ls_";
    {
        kav::DocLineEditorDialog d(set.session(), kav::salesBillKind(), target(), "x", nullptr, &prompt);
        kav::configureSalesEditor(d, r, false, kav::SalesSerialPage::Choice);
        EXPECT_FALSE(d.tlsj->isVisibleTo(&d));
        EXPECT_FALSE(d.lzhj->isVisibleTo(&d));
    }
    r.retail = true;
    r.discount = true;
    kav::DocLineEditorDialog d(set.session(), kav::salesBillKind(), target(), "x", nullptr, &prompt);
    kav::configureSalesEditor(d, r, false, kav::SalesSerialPage::Choice);
    EXPECT_TRUE(d.tlsj->isVisibleTo(&d));
    EXPECT_TRUE(d.tlsj->isReadOnly());
    EXPECT_EQ(kav::numberBoxText(d.tlsj).toDouble(), 35.0);
    EXPECT_TRUE(d.lzhj->isVisibleTo(&d));
    EXPECT_EQ(d.lzhj->text(), "35");
    d.tdzl->setText("0.9");
    emit d.tdzl->textEdited("0.9");
    EXPECT_EQ(d.lzhj->text(), "31.5");
}

TEST_F(SerialChoiceFormTest, ThePurchaseReturnEditorListsTheSameSerialsFirst)
{
    kav::TF_Cgth_Sele d(set.session(), target(), nullptr, &prompt);
    ASSERT_NE(d.serialChoice, nullptr);
    EXPECT_EQ(d.pages->indexOf(d.serialPage), 0);
    EXPECT_EQ(d.pages->currentWidget(), d.serialPage);
    EXPECT_EQ(d.serialChoice->gridCh->rowCount(), 3);
}

// The purchase return's editor: the price is "退货单价：" in red, there is
// no last purchase price; without the cost right only the history and the
// quotes go, the serial page stays.
TEST_F(SerialChoiceFormTest, ThePurchaseReturnEditorShowsItsReturnPriceAndKeepsTheSerials)
{
    for (const bool cost : { true, false }) {
        set.session().settings.canSeeCbj = cost;
        kav::TF_Cgth_Sele d(set.session(), target(), nullptr, &prompt);
        d.setVisible(true);
        QLabel* price = nullptr;
        bool lastPrice = false;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l->text() == QString::fromUtf8("退货单价："))
                price = l;
            if (l->text() == QString::fromUtf8("上次进价：") && l->isVisibleTo(&d))
                lastPrice = true;
        }
        ASSERT_NE(price, nullptr) << cost;
        EXPECT_TRUE(price->styleSheet().contains("red")) << cost;
        EXPECT_FALSE(lastPrice) << cost;
        EXPECT_FALSE(d.gscjj->isVisibleTo(&d)) << cost;
        EXPECT_TRUE(d.pages->isVisibleTo(&d)) << cost;
        EXPECT_TRUE(d.pages->isTabVisible(d.pages->indexOf(d.serialPage))) << cost;
        EXPECT_EQ(d.pages->tabText(d.pages->indexOf(d.serialPage)), QString::fromUtf8("串号信息")) << cost;
        EXPECT_EQ(d.pages->isTabVisible(d.pages->indexOf(d.gridHistory)), cost) << cost;
        EXPECT_EQ(d.pages->isTabVisible(d.pages->indexOf(d.gridQuotes)), cost) << cost;
    }
}

// The purchase return's editor has the supplier's quotes beside the
// purchase history, even without a quote; a double click on a row of either
// takes its price without tax (and a history row its quantity).
TEST_F(SerialChoiceFormTest, ThePurchaseReturnEditorTakesPricesFromItsHistoryAndQuotes)
{
    {
        kav::TF_Cgth_Sele d(set.session(), target(), nullptr, &prompt);
        ASSERT_NE(d.gridQuotes, nullptr);
        EXPECT_EQ(d.pages->tabText(d.pages->indexOf(d.gridQuotes)), QString::fromUtf8("报价记录"));
        EXPECT_EQ(d.gridQuotes->rowCount(), 0);
    }
    set.db().exec("insert into qmv_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,gb_note) values "
                  "('30010001',8.5,'100001','2026-03-01','100001','首次'),('30010001',9,'100001','2026-03-05',"
                  "'100001','二次'),('30010001',7,'100002','2026-03-05','100001','别家')");
    set.db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,a_name) values "
                  "('CJ2603010001','100001','100001','100001','2026-03-01 09:00',21,21,1,'admin')");
    set.db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_dj,jh_taxdj,jh_tax,jh_sl,jh_zsl,jh_je,jh_zje,jh_dzl,dw_name,"
                  "a_name) values ('CJ2603010001','30010001',7,7,0,3,3,21,21,1,'台','admin')");
    kav::TF_Cgth_Sele d(set.session(), target(), nullptr, &prompt);
    ASSERT_NE(d.gridQuotes, nullptr);
    ASSERT_EQ(d.gridQuotes->rowCount(), 2);
    EXPECT_EQ(d.gridQuotes->text(0, "kb_note"), QString::fromUtf8("首次")); // the first quotes, oldest first
    d.logic().taxChanged(13);
    d.gridQuotes->setCurrentRow(1);
    emit d.gridQuotes->activated(1);
    EXPECT_DOUBLE_EQ(d.logic().figures().price, 9);
    EXPECT_DOUBLE_EQ(d.logic().figures().tax, 0);
    EXPECT_DOUBLE_EQ(d.logic().figures().taxPrice, 9);
    EXPECT_DOUBLE_EQ(d.logic().figures().qty, 1);
    d.logic().taxChanged(13);
    ASSERT_EQ(d.gridHistory->rowCount(), 1);
    d.gridHistory->setCurrentRow(0);
    emit d.gridHistory->activated(0);
    EXPECT_DOUBLE_EQ(d.logic().figures().price, 7);
    EXPECT_DOUBLE_EQ(d.logic().figures().qty, 3);
    EXPECT_DOUBLE_EQ(d.logic().figures().tax, 0);
    EXPECT_DOUBLE_EQ(d.logic().figures().taxPrice, 7);
}

TEST_F(SerialChoiceFormTest, TheOrderEditorHasNoSerialPageAndShowsTheQuotesFirst)
{
    kav::SalesColumnRules r;
    r.sale = true;
    r.p = "ls_";
    {
        kav::DocLineEditorDialog d(set.session(), kav::salesOrderKind(), target(), "x", nullptr, &prompt);
        kav::configureSalesEditor(d, r, false, kav::SalesSerialPage::None);
        EXPECT_EQ(d.pages->indexOf(d.serialPage), -1);
        EXPECT_EQ(d.pages->currentWidget(), d.gridHistory);
    }
    set.db().exec("insert into qmv_khbj (kh_sn,g_sn,kb_bj,kb_bjrq,u_sn,kb_note) values "
                  "('100001','30010001',33,'2026-03-01','100001','')");
    kav::DocLineEditorDialog d(set.session(), kav::salesOrderKind(), target(), "x", nullptr, &prompt);
    kav::configureSalesEditor(d, r, false, kav::SalesSerialPage::None);
    ASSERT_NE(d.gridQuotes, nullptr);
    EXPECT_EQ(d.pages->currentWidget(), d.gridQuotes);
    EXPECT_EQ(d.pages->tabText(d.pages->currentIndex()), QString::fromUtf8("报价记录"));
    EXPECT_EQ(d.pages->indexOf(d.serialPage), -1);
    // A customer's quotes on a sales document never show the purchase price.
    EXPECT_FALSE(d.gridQuotes->isColumnShown("g_jj"));
}

// The loss editor lists the customer's quotes with the goods' preset
// purchase price, for every operator.
TEST_F(SerialChoiceFormTest, TheLossEditorsQuotesShowThePresetPurchasePrice)
{
    set.db().exec("insert into qmv_khbj (kh_sn,g_sn,kb_bj,kb_bjrq,u_sn,kb_note) values "
                  "('100001','30010001',33,'2026-03-01','100001','')");
    for (const bool cost : { true, false }) {
        set.session().settings.canSeeCbj = cost;
        kav::DocLineEditorDialog d(set.session(), kav::lossKind(), target(), "x", nullptr, &prompt);
        ASSERT_NE(d.gridQuotes, nullptr);
        ASSERT_NE(d.pages->indexOf(d.gridQuotes), -1);
        EXPECT_TRUE(d.gridQuotes->isColumnShown("g_jj")) << cost;
        EXPECT_EQ(d.gridQuotes->text(0, "g_jj"), "1") << cost;
    }
}

TEST_F(SerialChoiceFormTest, TheDepartmentReturnEditorListsSerialsGoneOut)
{
    const qint64 line = requisitionLine();
    kav::TF_Bmth_Sele d(set.session(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001",
        QDate::currentDate().toString("yyyy-MM-dd"), nullptr, &prompt);
    ASSERT_NE(d.serialChoice, nullptr);
    kav::DataGrid* g = d.serialChoice->gridCh;
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "t_xlh"), "SN900");
    // A tick stands for one unit; moving it in leaves the quantity alone.
    tick(g, 0);
    EXPECT_EQ(kav::numberBoxValue(d.tsl), 1.0);
    d.tsl->setText("3");
    d.serialChoice->tkey->setText("sn9");
    EXPECT_EQ(g->rowCount(), 1);
    d.serialChoice->btnSele->click();
    EXPECT_EQ(d.txlh->toPlainText(), "SN900");
    EXPECT_EQ(kav::numberBoxValue(d.tsl), 3.0);
}

// The serial search of each editor, typed: the characters search boxes
// refuse are swallowed; the department return looks its key up upper-cased
// and as typed, the other editors cleaned as typed texts are (so a minus
// becomes a full-width one there and finds no serial written with a plain one).
TEST_F(SerialChoiceFormTest, EachEditorsSerialSearchTakesItsKeyAsTheEditorSays)
{
    kav::addXlhIn(set.session(), "30010001", "100001", "SN-7,SN-8", "2026-03-01");
    kav::setXlhSl(set.session(), "30010001", "100001", "SN-8", false, "2026-03-02");
    const qint64 line = requisitionLine();
    using Open = std::function<kav::SerialChoicePanel*(std::unique_ptr<QDialog>&)>;
    const Open purchaseReturn = [&](std::unique_ptr<QDialog>& d) {
        auto e = std::make_unique<kav::TF_Cgth_Sele>(set.session(), target(), nullptr, &prompt);
        kav::SerialChoicePanel* p = e->serialChoice;
        d = std::move(e);
        return p;
    };
    const Open stocktake = [&](std::unique_ptr<QDialog>& d) {
        auto e = std::make_unique<kav::DocLineEditorDialog>(
            set.session(), kav::stocktakeKind(), target(kav::LineEditMode::StageAdd), "x", nullptr, &prompt);
        kav::SerialChoicePanel* p
            = e->addSerialChoice(kav::SerialChoice::Listing::InStock, kav::SerialChoice::Opening::TickEveryWarehouse);
        d = std::move(e);
        return p;
    };
    const Open departmentReturn = [&](std::unique_ptr<QDialog>& d) {
        auto e = std::make_unique<kav::TF_Bmth_Sele>(set.session(), kav::ReturnLineEditor::Mode::StageAdd, line,
            "100001", QDate::currentDate().toString("yyyy-MM-dd"), nullptr, &prompt);
        kav::SerialChoicePanel* p = e->serialChoice;
        d = std::move(e);
        return p;
    };
    const struct {
        const char* editor;
        const Open& open;
        const char* keys;
        const char* box; // the search box's text
        const char* found; // the serials listed, one a line
    } cases[] = {
        { "purchase return", purchaseReturn, "sn'-7", "sn-7", "" },
        { "purchase return", purchaseReturn, "7", "7", "SN-7" },
        { "stocktake", stocktake, "sn'-7", "sn-7", "" },
        { "stocktake", stocktake, "7", "7", "SN-7" },
        { "department return", departmentReturn, "sn'-8", "sn-8", "SN-8" },
        { "department return", departmentReturn, "sn=9", "sn9", "SN900" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + " " + c.keys);
        std::unique_ptr<QDialog> d;
        kav::SerialChoicePanel* p = c.open(d);
        ASSERT_NE(p, nullptr);
        QTest::keyClicks(p->tkey, QString::fromLatin1(c.keys));
        EXPECT_EQ(p->tkey->text(), QString::fromLatin1(c.box));
        QStringList found;
        for (int r = 0; r < p->gridCh->rowCount(); ++r)
            found << p->gridCh->text(r, "t_xlh");
        EXPECT_EQ(found.join('\n'), QString::fromLatin1(c.found));
    }
}

} // namespace
