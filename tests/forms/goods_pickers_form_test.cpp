#include "docui/docframe_kit_picker.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "sales/forms/spxs.h"
#include "posting/documents/doc_service.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "sales/forms/spdd.h"
#include "sales/forms/xsth.h"
#include "purchase/cgth.h"
#include "sales/xsth.h"
#include "stock/forms/bsby.h"
#include "stock/forms/kcdb.h"
#include "stock/forms/kcpd.h"
#include "stock_form_fixture.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QComboBox>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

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
        else
            w = std::make_unique<kav::TF_Kcpd>(s, nullptr, &prompt);
        w->show();
        if (name == "cgth")
            static_cast<kav::TF_Cgth*>(w.get())->setParty("100002", QString::fromUtf8("华联电子批发"));
        if (name == "bsby")
            static_cast<kav::TF_Bsby*>(w.get())->comDjlx->setCurrentIndex(0);
        if (name == "xsth")
            static_cast<kav::TF_Xsth*>(w.get())
                ->setParty("100001", acc.db().value("select kh_name from qmv_khxx where kh_sn='100001'"));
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

// The order pickers are made for each use and freed; the receipt's is kept.
TEST_F(GoodsPickersFormTest, TheOrderPickersAreMadeForEachUse)
{
    const struct {
        const char* window;
        bool perUse;
    } cases[] = { { "cgd", true }, { "spdd", true }, { "cgjh", false } };
    for (const auto& c : cases) {
        auto w = window(c.window);
        QPointer<kav::DocPickerDialog> first, second;
        inPicker(*w, [&](kav::DocPickerDialog* p) { first = p; });
        inPicker(*w, [&](kav::DocPickerDialog* p) { second = p; });
        EXPECT_EQ(first.isNull(), c.perUse) << c.window;
        EXPECT_EQ(first == second, !c.perUse) << c.window;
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

// The kit picker opened from the purchase receipt shows the purchase price to
// everyone and the preset sale price by its right (from the sales bill the
// other way round); a click on a product chooses it, the arrow keys only move
// the current row.
TEST_F(GoodsPickersFormTest, TheKitPickerByItsOpenerAndByClicks)
{
    acc.db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('10010001','10010002',1),('10010002','10010001',2)");
    acc.session().settings.canSeeCbj = false;
    acc.session().settings.canSeeXsj = false;
    const struct {
        const char* window;
        bool purchasePrice, salePrice;
    } cases[] = { { "cgjh", true, false }, { "spxs", false, true } };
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
            EXPECT_EQ(d->gsn->text(), "10010001") << c.window;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                view->visualRect(view->model()->index(1, 1)).center());
            EXPECT_EQ(d->gsn->text(), "10010002") << c.window;
            d->reject();
        });
        w->btnImportCl->click();
        EXPECT_TRUE(shown) << c.window;
    }
}

// The receipt's order import: the lower grid shows the lines of the order
// clicked, not of the one the arrow keys move to.
TEST_F(GoodsPickersFormTest, TheOrderImportsLinesFollowAClick)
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
        EXPECT_EQ(d->gridOrderLines->text(0, "gl_djh"), first);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
            view->visualRect(view->model()->index(second, 1)).center());
        EXPECT_EQ(d->gridOrderLines->text(0, "gl_djh"), d->gridOrders->text(second, "gl_djh"));
        d->reject();
    });
    static_cast<kav::TF_Cgjh&>(*w).btnImportDDClick();
    EXPECT_TRUE(shown);
}

} // namespace
