#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "grid_captions.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_modi.h"
#include "report/report.h"
#include "sales/forms/price.h"
#include "sales/forms/sales_columns.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spdd_modi.h"
#include "sales/forms/spxs.h"
#include "sales/forms/spxs_import_dd.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "screenshots.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"
#include "widgets/number_box.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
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

#include <memory>

namespace {

// The texts of a menu, sub-menu items after ">" and separators as "-".
QString menuTexts(QMenu& m)
{
    QStringList texts;
    for (QAction* a : m.actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->menu())
            for (QAction* s : a->menu()->actions())
                texts << QStringLiteral(">") + s->text();
    }
    return texts.join(QLatin1Char('|'));
}

class SpxsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kav::registerForms();
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        kav::loadSystemSettings(acc.session());
        auto& v = acc.session().settings.values;
        v.insert("cs_shdj", "0");
        v.insert("cs_xsje", "0");
        v.insert("cs_kc", "0");
        acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,kh_lwje,kt_sn,"
                      "ck_sn) select '100002','海川贸易公司','HCMYGS','李经理','020-8765432','广州天河路8号',0,0,kt_sn,"
                      "ck_sn from qmv_khxx where kh_sn='100001'");
        const struct {
            const char* sn;
            const char* name;
            double price;
            int gift;
        } goods[] = { { "30010001", "佳能相纸A4", 35, 0 }, { "30010002", "晨光中性笔", 3, 0 },
            { "30010003", "帆布购物袋", 6, 1 } };
        for (const auto& g : goods) {
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                          "g_jy,dw_name,g_sptm,gc_sn,g_iszp) values (?,?,?,1,1,1,?,?,10,0,0,0,?,?,'',?)",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn), g.gift });
            acc.db().exec(
                "insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values (?,'100001',10,1)", { QString::fromUtf8(g.sn) });
        }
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

    // A sales order's window, or a sales bill's.
    std::unique_ptr<kav::SalesDocForm> billOrOrder(bool order)
    {
        if (order)
            return std::make_unique<kav::TF_Spdd>(acc.session(), nullptr, &prompt);
        return std::make_unique<kav::TF_Spxs>(acc.session(), nullptr, &prompt);
    }

    static void selectRows(kav::DataGrid* g, std::initializer_list<int> rows)
    {
        g->setCurrentRow(*rows.begin());
        auto* sel = g->view()->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(SpxsFormTest, FromTheMainWindowToTheStockOfTheGoodsList)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString saved;
    onModal<kav::TF_Spxs>([&](kav::TF_Spxs* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("商品销售"));
        EXPECT_TRUE(f->jsn->text().startsWith("XS"));
        // The customer from the customer list.
        f->tkh->setText(QString::fromUtf8("海川"));
        f->showCustomerPanel(f->tkh->text());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        f->RzPanelKh->choose();
        EXPECT_EQ(f->tkh->text(), QString::fromUtf8("海川贸易公司"));
        EXPECT_EQ(acc.session().dlg.curKhSn, "100002");

        // Two goods through the picker.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(商品销售)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 3);
            ASSERT_TRUE(p->gridGoods->locate("g_sn", "30010001"));
            const int first = p->gridGoods->currentRow();
            ASSERT_TRUE(p->gridGoods->locate("g_sn", "30010002"));
            selectRows(p->gridGoods, { first, p->gridGoods->currentRow() });
            p->tsl->setText("2");
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->tyfje->text(), "￥76.00"); // 2 x 35 + 2 x 3
        EXPECT_EQ(f->tssje->text(), "￥76.00");

        // A gift: only gift goods are offered, the gift editor stages it.
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(商品赠送)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 1);
            p->gridGoods->setCurrentRow(0);
            selectRows(p->gridGoods, { 0 });
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("商品信息(商品赠送)"));
                e->btnOK->click();
            });
            p->btnSele->click();
            EXPECT_EQ(p->cxGrid1View->rowCount(), 1);
            p->btnOK->click();
        });
        f->btnZpAdd->click();
        ASSERT_EQ(f->gridLines->rowCount(), 3);
        EXPECT_EQ(f->tyfje->text(), "￥76.00");

        const QString n = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        saved = n;
        EXPECT_EQ(acc.db().value("select ls_yfje from qmv_lsxsd where gl_djh=?", { n }), "76");
        EXPECT_EQ(f->gridLines->rowCount(), 0);

        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 3);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);

        f->cxPage->setCurrentIndex(2);
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 3);
        f->rHzb->click();
        f->btn_Zdth->click();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("整单退货只能在单据表进行！"));
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn1"));
    ASSERT_FALSE(saved.isEmpty()) << prompt.last().toStdString();
    EXPECT_EQ(acc.db().value("select ls_status from qmv_lsxsd where gl_djh=?", { saved }), "1");

    kav::TF_Spxxgl list(acc.session(), nullptr, &prompt);
    list.show();
    const struct {
        const char* goods;
        double stock;
    } expected[] = { { "30010001", 8 }, { "30010002", 8 }, { "30010003", 9 } };
    for (const auto& e : expected) {
        ASSERT_TRUE(list.grid->locate("g_sn", QString::fromUtf8(e.goods)));
        EXPECT_EQ(list.grid->currentValue("g_kc").toDouble(), e.stock) << e.goods;
    }
}

} // namespace

namespace {

TEST_F(SpxsFormTest, ThePriceLevelsPutTheChosenPriceIntoTheEditor)
{
    acc.db().exec("update qmv_goods set g_sj1=33,g_sj2=1234.5,g_sj3=0,g_sj4=0,g_sj5=0 where g_sn='30010001'");
    // The prices show as amount boxes do: currency symbol, grouping, the amount decimals.
    const struct {
        const char* symbol;
        int decimals;
        const char* preset;
        const char* second;
        const char* fifth;
    } formats[] = { { "￥", 2, "￥35.00", "￥1,234.50", "￥0.00" }, { "", 3, "35.000", "1,234.500", "0.000" },
        { "$", 0, "$35", "$1,235", "$0" } };
    const QString symbol = acc.session().settings.text("cs_hbfh");
    const int decimals = acc.session().settings.amountDecimals;
    for (const auto& c : formats) {
        acc.session().settings.values.insert("cs_hbfh", QString::fromUtf8(c.symbol));
        acc.session().settings.amountDecimals = c.decimals;
        kav::TF_Price levels(acc.session(), "30010001", QString::fromUtf8("佳能相纸A4"), nullptr, &prompt);
        EXPECT_EQ(levels.windowTitle(), QString::fromUtf8("商品售价选择"));
        EXPECT_EQ(levels.tspsj[0]->text(), QString::fromUtf8(c.preset)) << c.symbol;
        EXPECT_EQ(levels.tspsj[2]->text(), QString::fromUtf8(c.second)) << c.symbol;
        EXPECT_EQ(levels.tspsj[5]->text(), QString::fromUtf8(c.fifth)) << c.symbol;
    }
    acc.session().settings.values.insert("cs_hbfh", symbol);
    acc.session().settings.amountDecimals = decimals;

    // From the sales line editor: the button beside the price.
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    const kav::LineEditorTarget t { kav::LineEditMode::New, "30010001", 0, f.jsn->text(),
        QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
    kav::DocLineEditorDialog d(acc.session(), kav::salesBillKind(), t, "x", nullptr, &prompt);
    kav::SalesColumnRules r;
    r.sale = true;
    r.p = "ls_";
    kav::configureSalesEditor(d, r, false);
    auto* button = d.findChild<QToolButton*>("btnSpsj");
    ASSERT_NE(button, nullptr);
    onModal<kav::TF_Price>([](kav::TF_Price* p) { p->buttons[1]->click(); });
    button->click();
    EXPECT_EQ(kav::numberBoxText(d.tgpjjj), "33");
    EXPECT_DOUBLE_EQ(d.logic().figures().price, 33);
    EXPECT_DOUBLE_EQ(d.logic().figures().total, 33);
    // Esc leaves the price as it was.
    onModal<kav::TF_Price>([](kav::TF_Price* p) { p->reject(); });
    button->click();
    EXPECT_EQ(kav::numberBoxText(d.tgpjjj), "33");
    // Every digit of the chosen price reaches the editor.
    for (const char* price : { "123456.78", "1234567.5" }) {
        acc.db().exec("update qmv_goods set g_sj3=? where g_sn='30010001'", { QString::fromUtf8(price) });
        onModal<kav::TF_Price>([](kav::TF_Price* p) { p->buttons[3]->click(); });
        button->click();
        EXPECT_EQ(kav::numberBoxText(d.tgpjjj), QString::fromUtf8(price));
        EXPECT_DOUBLE_EQ(d.logic().figures().price, QString::fromUtf8(price).toDouble());
    }
}

// 销售订单 from the main window: an order saved and approved, then imported
// into 商品销售 and sold; the order is delivered.
TEST_F(SpxsFormTest, AnOrderFromTheMainWindowIsImportedIntoABillAndDelivered)
{
    // The main window reads the settings afresh: sales orders on in the account set.
    acc.db().exec("update qmv_xtcs set cs_cs008='1'");
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString order;
    onModal<kav::TF_Spdd>([&](kav::TF_Spdd* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("销售订单"));
        EXPECT_TRUE(f->jsn->text().startsWith("XD"));
        f->tkh->setText(QString::fromUtf8("海川"));
        f->showCustomerPanel(f->tkh->text());
        ASSERT_EQ(f->gridKh->rowCount(), 1);
        f->RzPanelKh->choose();
        for (const char* code : { "6930010001", "6930010002" }) {
            f->tSptm->setText(QString::fromUtf8(code));
            QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        }
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->tyfje->text(), QString::fromUtf8("￥38.00"));
        order = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(acc.db().value("select ls_status from qmv_xsd where gl_djh=?", { order }), "0");

        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("您确定审核选中的单据吗？"));
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        EXPECT_EQ(f->cxGrid32View->value(0, "dsl").toDouble(), 1.0);
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn3"));
    ASSERT_EQ(acc.db().value("select ls_status from qmv_xsd where gl_djh=?", { order }), "1")
        << prompt.last().toStdString();

    QString bill;
    onModal<kav::TF_Spxs>([&](kav::TF_Spxs* f) {
        EXPECT_TRUE(f->btnCgdImport->isVisible());
        onModal<kav::TF_Spxs_ImportDD>([&](kav::TF_Spxs_ImportDD* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8("导入销售订单"));
            ASSERT_EQ(d->gridOrders->rowCount(), 1);
            EXPECT_EQ(d->gridOrderLines->rowCount(), 2);
            // A double click on the order imports nothing: only "确定" does.
            emit d->gridOrders->activated(0);
            EXPECT_EQ(acc.db().value("select count(*) from qmv_lsxssp"), "0");
            d->btnOKClick();
        });
        f->btnCgdImport->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        // The draft with the order's lines: its lines can be changed, deleted and printed.
        EXPECT_TRUE(f->btnModi->isVisible());
        EXPECT_TRUE(f->btnDel->isVisible());
        EXPECT_TRUE(f->btnPrin->isVisible());
        EXPECT_FALSE(f->comCk->isEnabled());
        EXPECT_EQ(f->tkh->text(), QString::fromUtf8("海川贸易公司"));
        EXPECT_EQ(f->tsn2->text(), order);
        EXPECT_EQ(f->tyfje->text(), "￥38.00");
        bill = f->jsn->text();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        // The pending list's first columns as wide as the bill asks.
        const struct {
            const char* field;
            int width;
        } widths[] = { { "gl_djh", 124 }, { "ls_xsrq", 138 }, { "kh_name", 180 } };
        for (const auto& w : widths)
            EXPECT_EQ(f->cxGrid2View->view()->columnWidth(f->cxGrid2View->model()->columnOf(w.field)), w.width)
                << w.field;
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn1"));
    EXPECT_EQ(acc.db().value("select ls_status from qmv_lsxsd where gl_djh=?", { bill }), "1")
        << prompt.last().toStdString();
    EXPECT_EQ(acc.db().value(
                  "select group_concat(cast(ls_cksl as integer)||':'||ls_dhbz,' ') from (select * from qmv_xssp where "
                  "gl_djh=? order by id)",
                  { order }),
        "1:1 1:1");
}

} // namespace

namespace {

const QString kRestored
    = QString::fromUtf8("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！");

// The first row's values as the program reads them, joined by "/".
QString rowText(kav::Db& db, const QString& sql, const kav::Params& params = {})
{
    const kav::Rows r = db.rows(sql, params);
    QStringList out;
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('/');
}

QString caption(kav::DataGrid* g, const char* field)
{
    return g->model()->headerData(g->model()->columnOf(QString::fromUtf8(field)), Qt::Horizontal).toString();
}

bool editable(kav::DataGrid* g, const char* field)
{
    return g->model()->flags(g->model()->index(0, g->model()->columnOf(QString::fromUtf8(field)))) & Qt::ItemIsEditable;
}

void typeInto(kav::DataGrid* g, const char* field, const QString& text)
{
    g->model()->setData(g->model()->index(0, g->model()->columnOf(QString::fromUtf8(field))), text);
}

// With fixed sale prices and a lowest discount: the picker shows sale prices
// and stages through the editor without price, price with tax or total to
// type; a staged quantity carries its cost; a discount below the lowest goes
// back to none; right after the picker 修改 works on the first line; the
// entry grid's prices are fixed too.
TEST_F(SpxsFormTest, ThePickerTheEditorAndTheGridKeepToTheSalesRules)
{
    auto& v = acc.session().settings.values;
    v.insert("cs_xgdj", "0");
    v.insert("cs_zdzk", "0.8");
    v.insert("cs_jhzk", "1");
    v.insert("cs_hs", "1");
    v.insert("cs_kc", "1");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        EXPECT_EQ(caption(p->gridGoods, "g_sj"), QString::fromUtf8("预设售价"));
        // The picker's help and quantity box speak of a sale.
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(
            labels.contains(QString::fromUtf8("请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品")));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("添加数量：")));
        EXPECT_FALSE(labels.join('|').contains(QString::fromUtf8("步骤")));
        ASSERT_TRUE(p->gridGoods->locate("g_sn", "30010001"));
        selectRows(p->gridGoods, { p->gridGoods->currentRow() });
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            EXPECT_FALSE(e->tgpjjj->isEnabled());
            EXPECT_FALSE(e->ttaxdj->isEnabled());
            EXPECT_FALSE(e->tzje->isVisibleTo(e));
            e->btnOK->click();
        });
        p->btnSele->click();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        EXPECT_EQ(caption(p->cxGrid1View, "ts_dj"), QString::fromUtf8("单价"));
        EXPECT_FALSE(editable(p->cxGrid1View, "ts_dj"));
        EXPECT_FALSE(editable(p->cxGrid1View, "ts_taxdj"));
        EXPECT_TRUE(editable(p->cxGrid1View, "ts_sl"));
        typeInto(p->cxGrid1View, "ts_sl", "5");
        EXPECT_EQ(rowText(acc.db(), "select ts_sl,ts_zcb from qmv_tempspxf2 where a_name='admin'"), "5/5");
        prompt.clear();
        typeInto(p->cxGrid1View, "ts_dzl", "0.5");
        EXPECT_EQ(prompt.last(), kRestored);
        EXPECT_EQ(acc.db().value("select ts_dzl from qmv_tempspxf2 where a_name='admin'"), "1");
        p->btnOK->click();
    });
    f.btnAddOld->click();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.gridLines->currentRow(), 0);
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        EXPECT_EQ(e->logic().figures().qty, 5);
        e->tsl->setText("4");
        emit e->tsl->textEdited("4");
        e->btnOK->click();
    });
    f.btnModi->click();
    EXPECT_EQ(rowText(acc.db(), "select ls_sl,ls_zcb from qmv_lsxssp where gl_djh=?", { f.jsn->text() }), "4/4");
    EXPECT_FALSE(editable(f.gridLines, "ls_dj"));
    EXPECT_FALSE(editable(f.gridLines, "ls_taxdj"));
    prompt.clear();
    typeInto(f.gridLines, "ls_dzl", "0.5");
    EXPECT_EQ(prompt.last(), kRestored);
    EXPECT_EQ(acc.db().value("select ls_dzl from qmv_lsxssp where gl_djh=?", { f.jsn->text() }), "1");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// The gift picker's staged rows take no change in place.
TEST_F(SpxsFormTest, GiftRowsAreReadOnlyInTheGiftPicker)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        ASSERT_EQ(p->gridGoods->rowCount(), 1);
        // One gift at a time.
        EXPECT_EQ(p->gridGoods->view()->selectionMode(), QAbstractItemView::SingleSelection);
        selectRows(p->gridGoods, { 0 });
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) { e->btnOK->click(); });
        p->btnSele->click();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        for (const char* field : { "ts_dj", "ts_sl", "ts_taxdj", "ts_dzl" })
            EXPECT_FALSE(editable(p->cxGrid1View, field)) << field;
        typeInto(p->cxGrid1View, "ts_sl", "3");
        EXPECT_EQ(rowText(acc.db(), "select ts_sl,ts_zje from qmv_tempspxf2 where a_name='admin'"), "1/0");
        p->btnOK->click();
    });
    f.btnZpAdd->click();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(f.tyfje->text(), "￥0.00");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// A gift charges nothing: its editor shows the goods' data, the quantity, the
// remark and the serials, and offers no price, price level or amount to fill in.
TEST_F(SpxsFormTest, TheGiftEditorOffersNothingToCharge)
{
    acc.db().exec("update qmv_goods set g_sj1=20 where g_sn='30010003'");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        selectRows(p->gridGoods, { 0 });
        onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
            const struct {
                const char* name;
                QWidget* box;
                bool shown;
            } boxes[] = { { "goods code", e->gsn, true }, { "goods name", e->gname, true }, { "unit", e->dwname, true },
                { "model", e->ggname, true }, { "maker", e->gsccs, true }, { "stock", e->gkc, true },
                { "goods note", e->gbz, true }, { "quantity", e->tsl, true }, { "note", e->tnote, true },
                { "serials", e->txlh, true }, { "price", e->tgpjjj, false }, { "unit choice", e->comDw, false },
                { "discount", e->tdzl, false }, { "tax", e->ttax, false }, { "price with tax", e->ttaxdj, false },
                { "total", e->tzje, false }, { "retail", e->tlsj, false }, { "discounted", e->lzhj, false } };
            for (const auto& b : boxes)
                EXPECT_EQ(b.box->isVisibleTo(e), b.shown) << b.name;
            for (const char* caption : { "1为不打折,0.8为打8折", "参考售价：", "总计：" })
                for (QLabel* l : e->findChildren<QLabel*>()) {
                    if (l->text() == QString::fromUtf8(caption)) {
                        EXPECT_FALSE(l->isVisibleTo(e)) << caption;
                    }
                }
            auto* levels = e->findChild<QToolButton*>("btnSpsj");
            ASSERT_NE(levels, nullptr);
            EXPECT_FALSE(levels->isVisibleTo(e));
            EXPECT_FALSE(levels->isEnabled());
            e->tsl->setText("2");
            emit e->tsl->textEdited("2");
            // Were the button there, its price would reach the gift line.
            if (levels->isEnabled()) {
                onModal<kav::TF_Price>([](kav::TF_Price* p) { p->buttons[1]->click(); });
                levels->click();
            }
            e->btnOK->click();
        });
        p->btnSele->click();
        p->btnOK->click();
    });
    f.btnZpAdd->click();
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    EXPECT_EQ(
        rowText(acc.db(), "select ls_sl,ls_dj,ls_je,ls_zje,t_zp from qmv_lsxssp where gl_djh=?", { f.jsn->text() }),
        QString::fromUtf8("2/0/0/0/(赠品)"));
    EXPECT_EQ(f.tyfje->text(), "￥0.00");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// The pending tab's "添加赠品" stands in the row of buttons over the pending
// bill's lines, beside "新增商品", as wide as its caption.
TEST_F(SpxsFormTest, ThePendingGiftButtonStandsBesideNewGoods)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.resize(1024, 720);
    f.show();
    f.cxPage->setCurrentWidget(f.cxTab2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const QRect add = f.btnAdd->geometry();
    const QRect gift = f.btnZpAdd2->geometry();
    EXPECT_EQ(gift.top(), add.top());
    EXPECT_GT(gift.left(), add.right());
    EXPECT_LT(gift.left(), f.btnTab2Modi->geometry().left());
    EXPECT_LT(gift.width(), 2 * f.btnZpAdd2->sizeHint().width());
    // Between the pending list and the lines, as the tab places them.
    auto inTab = [&f](QWidget* w) { return QRect(w->mapTo(f.cxTab2, QPoint(0, 0)), w->size()); };
    EXPECT_GT(inTab(f.btnZpAdd2).top(), inTab(f.cxGrid2View).bottom());
    EXPECT_LT(inTab(f.btnZpAdd2).bottom(), inTab(f.cxGrid3View).top());
}

// The sales order's picker stages its rows with price, discount, price
// after discount, price with tax, quantity and total, no serial numbers; it
// has no step labels and no new goods button. (Colours by cs_cs026.)
TEST_F(SpxsFormTest, TheOrderPickerStagesItsOwnColumns)
{
    for (const char* c : { "cs_hs", "cs_jhzk", "cs_cs026" })
        acc.session().settings.values.insert(QString::fromLatin1(c), "1");
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        QStringList c;
        for (int i = 0; i < p->cxGrid1View->model()->columnCount(); ++i)
            if (!p->cxGrid1View->view()->isColumnHidden(i))
                c << p->cxGrid1View->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(
            c.join(','), QString::fromUtf8("商品名称,单位,规格型号,颜色,单价,打折率,折后价,含税单价,数量,总金额"));
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            if (l->isVisibleTo(p))
                labels << l->text();
        EXPECT_FALSE(labels.join('|').contains(QString::fromUtf8("步骤")));
        for (QPushButton* b : p->findChildren<QPushButton*>())
            EXPECT_FALSE(b->isVisibleTo(p) && b->text().contains(QString::fromUtf8("添加新商品")));
        p->btnCancel->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(shown);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The gift picker's search follows every change of its text, whatever
// cs_hcj says.
TEST_F(SpxsFormTest, TheGiftSearchFollowsEveryChange)
{
    acc.session().settings.values.insert("cs_hcj", "1");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        ASSERT_EQ(p->gridGoods->rowCount(), 1);
        // Its label does not switch with cs_hcj either.
        EXPECT_EQ(p->lKey->text(), QString::fromUtf8("输入商品编号或名称查询商品："));
        p->tkey->setText("nothing-like-it");
        emit p->tkey->textEdited(p->tkey->text());
        EXPECT_EQ(p->gridGoods->rowCount(), 0);
        p->tkey->setText(QString::fromUtf8(" 购物 "));
        emit p->tkey->textEdited(p->tkey->text());
        EXPECT_EQ(p->gridGoods->rowCount(), 1);
        p->btnCancel->click();
    });
    f.btnZpAdd->click();
}

// The received amount that follows the receivable is saved as the exact
// receivable, not as the box shows it: a line of 11.31 x 0.95 = 10.7445
// settled by the amount received books no difference and no discount.
TEST_F(SpxsFormTest, TheReceivedAmountThatFollowsIsTheExactReceivable)
{
    acc.session().settings.values.insert("cs_xsjgts", "1");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.tSptm->setText("6930010001");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    const QString n = f.jsn->text();
    acc.db().exec("update qmv_lsxssp set ls_dj=11.31,ls_taxdj=11.31,ls_dzl=0.95,ls_je=10.7445,ls_zje=10.7445 where "
                  "gl_djh=?",
        { n });
    f.openGridViewData(n);
    f.updateBottomJe();
    EXPECT_EQ(f.tssje->text(), "￥10.74");
    EXPECT_DOUBLE_EQ(f.paidAmount(), 10.7445);
    f.comJsfs->setCurrentIndex(0);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(acc.db().value("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { n }), "0");
    EXPECT_EQ(rowText(acc.db(), "select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { n }), "10.7445/10.7445");
    // A typed amount is taken as typed.
    f.tSptm->setText("6930010001");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    f.tssje->setText("30");
    EXPECT_DOUBLE_EQ(f.paidAmount(), 30);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// 整单折扣 shows as "0.0000;0.0000" and takes 4 characters typed; 应收金额
// and 实收金额 show in the amount format, whose length (decimals + 13) holds
// for the received amount typed, not the 10 characters of its layout.
TEST_F(SpxsFormTest, TheDiscountAndTheAmountsShowInTheirFormats)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    auto enter = [](QLineEdit* box, bool in) {
        QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(box, &e);
    };
    EXPECT_EQ(f.tdzl->text(), "1.0000");
    enter(f.tdzl, true);
    EXPECT_EQ(f.tdzl->text(), "1");
    f.tdzl->clear();
    QTest::keyClicks(f.tdzl, "0.955");
    EXPECT_EQ(f.tdzl->text(), "0.95");
    enter(f.tdzl, false);
    EXPECT_EQ(f.tdzl->text(), "0.9500");
    EXPECT_EQ(kav::numberBoxText(f.tdzl), "0.95");

    f.tssje->setText("1234567890.25");
    EXPECT_EQ(f.tssje->text(), "￥1,234,567,890.25");
    EXPECT_DOUBLE_EQ(f.paidAmount(), 1234567890.25);
    enter(f.tssje, true);
    EXPECT_EQ(f.tssje->text(), "1234567890.25");
    f.tssje->clear();
    QTest::keyClicks(f.tssje, "1234567890123456");
    EXPECT_EQ(f.tssje->text(), "123456789012345");
    enter(f.tssje, false);
    EXPECT_EQ(f.tssje->text(), "￥123,456,789,012,345.00");
    EXPECT_DOUBLE_EQ(f.paidAmount(), 123456789012345.0);
    EXPECT_EQ(f.tyfje->text(), "￥0.00");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// The settlement chosen on the entry tab is what the bill and the order store:
// rest on account keeps the receivable and the received amount apart, and a
// later edit of a pending line leaves the received amount as typed.
TEST_F(SpxsFormTest, TheSettlementChosenIsStoredByTheBillAndTheOrder)
{
    auto& v = acc.session().settings.values;
    v.insert("cs_xsje", "1");
    v.insert("cs_xsjgts", "0");
    for (const bool order : { false, true }) {
        SCOPED_TRACE(order ? "sales order" : "sales bill");
        const std::unique_ptr<kav::SalesDocForm> f = billOrOrder(order);
        const QString lines = order ? "qmv_xssp" : "qmv_lsxssp";
        const QString header = order ? "qmv_xsd" : "qmv_lsxsd";
        f->show();
        f->tSptm->setText("6930010002");
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        const QString n = f->jsn->text();
        acc.db().exec(
            "update " + lines + " set ls_dj=3.39,ls_taxdj=3.39,ls_zhje=3.39,ls_je=3.39,ls_zje=3.39 where gl_djh=?",
            { n });
        f->openGridViewData(n);
        f->updateBottomJe();
        f->comJsfs->setCurrentIndex(1);
        f->tsfje->setText("1");
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(
            rowText(acc.db(), "select ls_yfje,ls_sfje,ls_jsfs from " + header + " where gl_djh=?", { n }), "3.39/1/1");
        if (order) {
            kav::spxs::pendingTotalsOf(acc.session(), header, lines, n);
            EXPECT_EQ(rowText(acc.db(), "select ls_yfje,ls_sfje from " + header + " where gl_djh=?", { n }), "3.39/1");
        }
    }
}

// The bill's and the order's picker open without a customer: only an empty
// warehouse list refuses them.
TEST_F(SpxsFormTest, ThePickerOpensWithoutACustomer)
{
    for (const bool order : { false, true }) {
        SCOPED_TRACE(order ? "sales order" : "sales bill");
        const std::unique_ptr<kav::SalesDocForm> f = billOrOrder(order);
        f->show();
        f->tkh->clear();
        prompt.clear();
        bool opened = false;
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            opened = true;
            p->btnCancel->click();
        });
        f->btnAddOld->click();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(prompt.said(QString::fromUtf8("请选择客户！")));
    }
}

// The pickers of the bill and the order keep to their own controls: no
// hint on the add button (the receipt's names F8, a key that adds nothing
// here), F8 adds nothing, no steps; the warehouse
// box is not ticked and locked by the warehouse binding (the order's starts
// ticked at every use, the bill's keeps what the operator left); the bill
// offers new goods without a right, the order not at all.
TEST_F(SpxsFormTest, TheSalesPickersKeepToTheirOwnControls)
{
    acc.session().settings.values.insert("cs_kc", "1");
    acc.session().settings.values.insert("cs_cgyh", "1");
    acc.db().exec("update qmv_role set qtcz=? where r_sn=?", { QString(60, '0'), acc.session().login.r_sn });
    for (const bool order : { false, true }) {
        SCOPED_TRACE(order ? "sales order" : "sales bill");
        const std::unique_ptr<kav::SalesDocForm> f = billOrOrder(order);
        f->show();
        for (int use = 0; use < 2; ++use) {
            SCOPED_TRACE(use);
            onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
                EXPECT_TRUE(p->btnSele->toolTip().isEmpty());
                for (QLabel* l : p->findChildren<QLabel*>())
                    EXPECT_FALSE(l->isVisible() && l->text().startsWith(QString::fromUtf8("步骤")))
                        << l->text().toStdString();
                EXPECT_EQ(p->btnAdd->isVisible(), !order);
                EXPECT_TRUE(p->chkCk->isEnabled());
                EXPECT_EQ(p->chkCk->isChecked(), order || use == 1);
                if (!order && use == 0) {
                    // The goods dialog cancelled: the lists are read again all the same.
                    const int before = p->gridGoods->rowCount();
                    acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_kc,g_cgpl,g_xspl,g_jy,dw_name,gc_sn,"
                                  "g_iszp) values ('39990001','N','N',0,0,0,0,'个','',0)");
                    onModal<QDialog>([](QDialog* d) { d->reject(); });
                    p->btnAdd->click();
                    EXPECT_EQ(p->gridGoods->rowCount(), before + 1);
                }
                p->chkCk->setChecked(!order);
                p->chkCk->click();
                p->chkCk->click();
                ASSERT_GE(p->gridGoods->rowCount(), 2);
                selectRows(p->gridGoods, { 0, 1 });
                QTest::keyClick(p, Qt::Key_F8);
                EXPECT_EQ(p->cxGrid1View->rowCount(), 0);
                prompt.answers.push_back(kav::Prompt::Answer::No);
                p->btnCancel->click();
            });
            f->btnAddOld->click();
        }
        prompt.answers.push_back(kav::Prompt::Answer::No);
        f->close();
    }
}

// F9 on the bill's entry tab does nothing while the customer panel is closed.
TEST_F(SpxsFormTest, F9OnTheEntryTabDoesNothing)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.btnAddNew->isVisible());
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w != &f) {
            opened = true;
            w->close();
        }
    });
    QTest::keyClick(&f, Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

// The lines grid's menu of the bill and of the order.
TEST_F(SpxsFormTest, TheLinesMenuOfTheBillAndTheOrder)
{
    for (const bool order : { false, true }) {
        const auto f = billOrOrder(order);
        QMenu m;
        f->fillEntryMenu(m);
        EXPECT_EQ(menuTexts(m),
            QString::fromUtf8(
                "增加商品(&V)|修改商品(&W)|删除商品(&X)|打印单据(&Y)|>打印单据(&X)|>预览单据(&Z)|隐藏条码输入面板(&Z)"))
            << order;
    }
}

// The bill's and the order's import and export button reads "导入导出".
TEST_F(SpxsFormTest, TheImportExportButtonOfTheBillAndTheOrder)
{
    for (const bool order : { false, true }) {
        const auto f = billOrOrder(order);
        EXPECT_EQ(f->btnImportExport->text(), QString::fromUtf8("导入导出")) << order;
    }
}

// A draft print whose template does not load leaves the next activation to
// start as usual.
TEST_F(SpxsFormTest, AFailedDraftPrintSkipsNoActivation)
{
    QFile::remove(acc.path("report/spxs.fr3"));
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.previewHook = [](kav::Report&) {};
    f.tSptm->setText("6930010001");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    f.printDraft(false);
    f.cxPage->setCurrentIndex(1);
    f.FormActivate();
    EXPECT_EQ(f.cxPage->currentIndex(), 0);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// A double click on a sales-history row of the bill's line editor copies its
// price and quantity in the unit chosen.
TEST_F(SpxsFormTest, AHistoryRowKeepsTheUnitChosen)
{
    acc.session().settings.values.insert("cs_fzdw", "1");
    acc.session().settings.values.insert("cs_activate", "0");
    acc.db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values "
                  "('30010001','箱','6930010012',12,400,450)");
    acc.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status) values "
                  "('XS0001','100001','100001','2024-01-01 09:00',1)");
    acc.db().exec("insert into qmv_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,a_name) values "
                  "('XS0001','30010001',33,4,132,'admin')");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    const kav::LineEditorTarget t { kav::LineEditMode::New, "30010001", 0, f.jsn->text(),
        QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
    kav::DocLineEditorDialog d(acc.session(), kav::salesBillKind(), t, "x", nullptr, &prompt);
    ASSERT_EQ(d.gridHistory->rowCount(), 1);
    const int box = d.comDw->findText(QString::fromUtf8("箱"));
    ASSERT_GE(box, 0);
    d.comDw->setCurrentIndex(box);
    emit d.comDw->activated(box);
    d.gridHistory->setCurrentRow(0);
    emit d.gridHistory->activated(0);
    EXPECT_EQ(d.comDw->currentText(), QString::fromUtf8("箱"));
    EXPECT_EQ(d.logic().figures().unit, QString::fromUtf8("箱"));
    EXPECT_DOUBLE_EQ(d.logic().figures().price, 33);
    EXPECT_DOUBLE_EQ(d.logic().figures().qty, 4);
}

// 整单退货 closes the window as 退出 does: unsaved lines are asked about
// first, and Cancel keeps the window and hands nothing to the return.
TEST_F(SpxsFormTest, AWholeReturnAsksAboutUnsavedLinesFirst)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.tSptm->setText("6930010002");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();
    f.cxPage->setCurrentIndex(0);
    f.tSptm->setText("6930010001");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    f.cxPage->setCurrentIndex(2);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::Cancel);
    f.btn_Zdth->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("当前单据还未保存，是否保存？"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(acc.session().dlg.zdthRequested.isEmpty());
    // No drops the draft, and the bill goes to the return.
    const QString bill = f.cxGrid31View->currentText("gl_djh");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btn_Zdth->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(acc.session().dlg.zdthRequested, bill);
    EXPECT_EQ(
        acc.db().value("select count(*) from qmv_lsxssp where gl_djh not in (select gl_djh from qmv_lsxsd)"), "0");
    acc.session().dlg.zdthRequested.clear();
}

// A customer added from the customer list becomes the bill's or the
// order's customer, also where the reopened list starts with another one
// (the order's, in ascending order), and the marker of the customer dialog
// is gone afterwards.
TEST_F(SpxsFormTest, ACustomerAddedFromTheListIsTaken)
{
    const struct {
        bool order;
        const char* listedFirst; // the reopened list's first customer
    } cases[] = { { false, "100003" }, { true, "100001" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order ? "order" : "bill");
        acc.db().exec("delete from qmv_khxx where kh_sn='100003'");
        auto f = billOrOrder(c.order);
        f->show();
        f->showCustomerPanel(QString());
        ASSERT_TRUE(f->RzPanelKh->btnAdd->isVisible());
        onModal<QDialog>([&](QDialog* d) {
            // The customer dialog saves a new customer (as its save does) and closes.
            acc.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje,kt_sn,ck_sn) select '100003',"
                          "'新开客户','XKKH',0,0,kt_sn,ck_sn from qmv_khxx where kh_sn='100001'");
            EXPECT_EQ(acc.session().dlg.callerMode, "xs");
            acc.session().dlg.callerMode = "xs9";
            d->accept();
        });
        f->RzPanelKh->btnAdd->click();
        EXPECT_EQ(f->RzPanelKh->grid->text(0, "kh_sn"), QString::fromUtf8(c.listedFirst));
        EXPECT_EQ(f->tkh->text(), QString::fromUtf8("新开客户"));
        EXPECT_EQ(acc.session().dlg.curKhSn, "100003");
        EXPECT_TRUE(acc.session().dlg.callerMode.isEmpty());
        EXPECT_FALSE(f->RzPanelKh->isVisible());
    }
}

// The order's pending customer list finds customers by name, short code,
// code, telephone and address; a contact person's name finds none.
TEST_F(SpxsFormTest, TheOrdersPendingCustomerListLooksNotAtTheContact)
{
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    ASSERT_NE(f.partyList, nullptr);
    const struct {
        const char* typed;
        int listed;
    } cases[]
        = { { "海川", 1 }, { "HCMYGS", 1 }, { "100002", 1 }, { "020-8765432", 1 }, { "广州天河", 1 }, { "李经理", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.tGhsName->setText(QString::fromUtf8(c.typed));
        emit f.tGhsName->textEdited(f.tGhsName->text());
        ASSERT_TRUE(f.partyList->isVisible());
        EXPECT_EQ(f.partyList->grid->rowCount(), c.listed);
    }
}

// With cs_djzddy the saved bill prints at once; with cs_cs010 every print
// of the bill asks for its format first.
TEST_F(SpxsFormTest, PrintOnSaveAndTheFormatChoice)
{
    auto& v = acc.session().settings.values;
    v.insert("cs_djzddy", "1");
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    QStringList printed;
    f.previewHook = [&](kav::Report&) { printed << QStringLiteral("printed"); };
    f.tSptm->setText("6930010002");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    v.insert("cs_djzddy", "0");
    v.insert("cs_cs010", "1");
    f.tSptm->setText("6930010002");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    bool asked = false;
    onModal<QDialog>([&](QDialog* d) {
        asked = d->objectName() == QLatin1String("TF_PrinSele");
        d->reject();
    });
    f.printDraft(true);
    EXPECT_TRUE(asked);
    EXPECT_EQ(printed.size(), 2);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// The order: a carton's barcode takes the carton's own price whatever the
// customer was quoted, asks nothing about stock (an order moves none); its
// editor locks only the price and its levels without cs_xgdj, and going
// back to the base unit proposes the preset price.
TEST_F(SpxsFormTest, TheOrdersScanAndEditorPriceByTheirUnit)
{
    auto& v = acc.session().settings.values;
    v.insert("cs_fzdw", "1");
    v.insert("cs_kc", "1");
    v.insert("cs_xgdj", "0");
    acc.db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values "
                  "('30010001','箱','6930010012',12,400,450)");
    acc.db().exec("insert into qmv_khbj (g_sn,kh_sn,kb_bjrq,kb_bj,kb_note,u_sn) select '30010001',kh_sn,'2024-01-01',"
                  "30,'',(select u_sn from qmv_user order by id limit 1) from qmv_khxx");
    acc.db().exec("update qmv_kcsp set kc_sl=0");
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    prompt.clear();
    f.tSptm->setText("6930010012");
    QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    ASSERT_EQ(f.gridLines->rowCount(), 1) << prompt.last().toStdString();
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
    EXPECT_EQ(rowText(acc.db(), "select dw_name,ls_dj,ls_zsl from qmv_xssp where gl_djh=?", { f.jsn->text() }),
        QString::fromUtf8("箱/400/12"));
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        EXPECT_FALSE(e->tgpjjj->isEnabled());
        EXPECT_TRUE(e->ttaxdj->isEnabled());
        EXPECT_TRUE(e->tzje->isVisibleTo(e));
        e->comDw->setCurrentIndex(0);
        emit e->comDw->activated(0);
        EXPECT_DOUBLE_EQ(e->logic().figures().price, 35);
        e->reject();
    });
    f.btnModi->click();
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// A pending sales order XD0001 of `day` by `user`, due `due` and received
// `paid`, of one line of goods 30010001 at the due amount.
void pendingSalesOrder(kavtest::AccountSet& acc, const QString& day, const QString& user, double due, double paid)
{
    acc.db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_qk,ls_status,"
                  "ls_th,ls_dhbz,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2) values ('XD0001','100001','100001',?,?,?,?,"
                  "'','admin',0,0,0,0,'','',1,'','')",
        { day + " 09:00", due, paid, user });
    acc.db().exec("insert into qmv_xssp (gl_djh,g_sn,a_name,ls_sl,ls_dj,ls_zje) values ('XD0001','30010001','admin',1,"
                  "?,?)",
        { due, due });
}

// The header change of a pending order saves the amounts nobody typed as
// they were (the boxes show them rounded): a remark-only change keeps
// 10.7445 and 3.3333, on the sales and the purchase order alike; a typed
// received amount is taken as typed.
TEST_F(SpxsFormTest, AHeaderChangeKeepsTheAmountsNobodyTyped)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    const QString user = acc.db().value("select u_sn from qmv_user order by id limit 1");
    pendingSalesOrder(acc, day, user, 10.7445, 3.3333);
    acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_qk,j_status,"
                  "j_checker,j_chkrq,j_jsfs,j_kmmc,gl_djh2) values ('CD0001','100001','100001',?,10.7445,3.3333,?,'',"
                  "'admin',0,0,'','',1,'','')",
        { day + " 09:00", user });
    acc.db().exec("insert into qmv_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_zje) values ('CD0001','30010001','admin',1,"
                  "10.7445,10.7445)");
    {
        kav::TF_Spdd_Modi d(acc.session(), "XD0001", nullptr, &prompt);
        d.show();
        d.tnote->setFocus();
        // The received amount shows in the amount format and holds the value whole.
        const QString amount
            = kav::setJeEditFormat(acc.session().settings.numberFormat()).displayFormat.value_or(QString());
        EXPECT_EQ(d.tsfje->text(), kav::formatNumber(3.3333, amount));
        EXPECT_TRUE(d.tsfje->text().endsWith("3.33")) << d.tsfje->text().toStdString();
        EXPECT_NE(d.tsfje->text(), "3.33");
        EXPECT_EQ(kav::numberBoxText(d.tsfje), "3.3333");
        d.tnote->setText(QString::fromUtf8("只改备注"));
        d.btnSaveClick();
    }
    EXPECT_EQ(rowText(acc.db(), "select ls_yfje,ls_sfje,ls_note from qmv_xsd where gl_djh='XD0001'"),
        QString::fromUtf8("10.7445/3.3333/只改备注"));
    {
        kav::TF_Cgd_Modi d(acc.session(), "CD0001", nullptr, &prompt);
        d.show();
        d.tnote->setText(QString::fromUtf8("只改备注"));
        d.btnSaveClick();
    }
    EXPECT_EQ(rowText(acc.db(), "select j_yfje,j_sfje from qmv_cgd where gl_djh='CD0001'"), "10.7445/3.3333");
    {
        kav::TF_Spdd_Modi d(acc.session(), "XD0001", nullptr, &prompt);
        d.show();
        d.tsfje->setText("5");
        d.btnSaveClick();
    }
    EXPECT_EQ(rowText(acc.db(), "select ls_yfje,ls_sfje from qmv_xsd where gl_djh='XD0001'"), "10.7445/5");
}

// The order's header change takes a remark as long as its column holds:
// typing stops at 200 characters, and the order stores the remark as the box
// shows it (a longer one was cut at the save without a word).
TEST_F(SpxsFormTest, TheOrderHeaderChangeStopsALongRemarkAtItsColumn)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    const QString user = acc.db().value("select u_sn from qmv_user order by id limit 1");
    pendingSalesOrder(acc, day, user, 10, 0);
    const QString typed = QString(21, QLatin1Char('a')).repeated(10);
    ASSERT_EQ(typed.size(), 210);
    kav::TF_Spdd_Modi d(acc.session(), "XD0001", nullptr, &prompt);
    d.show();
    d.tnote->clear();
    d.tnote->setFocus();
    QTest::keyClicks(d.tnote, typed);
    EXPECT_EQ(d.tnote->text().size(), 200);
    d.btnSaveClick();
    EXPECT_EQ(acc.db().value("select ls_note from qmv_xsd where gl_djh='XD0001'"), d.tnote->text());
}

QLabel* labelNamed(QWidget* root, const char* text)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(text))
            return l;
    return nullptr;
}

// The order's header change names its number "单号：" and its note
// "单据备注："; a new date gives a new number, and the pending list is put
// back on the order under it.
TEST_F(SpxsFormTest, AnOrdersHeaderChangePutsThePendingListBackOnTheOrder)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    for (const char* n : { "XD0001", "XD0002" }) {
        acc.db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                      "ls_qk,ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_th,ls_dhbz) values (?,'100002','100001',?,"
                      "35,35,'100001','','admin',0,0,'','',1,'','',0,0)",
            { QString::fromUtf8(n), day + (n[5] == '1' ? " 09:00" : " 10:00") });
        acc.db().exec(
            "insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,"
            "ls_cksl,dw_name,a_name,id2,ls_dhbz) values (?,'30010001',35,1,35,0,35,0,35,1,0,'个','admin',0,0)",
            { QString::fromUtf8(n) });
    }
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 2);
    ASSERT_TRUE(f.cxGrid2View->locate("gl_djh", "XD0001"));
    bool labelled = false;
    onModal<kav::TF_Spdd_Modi>([&](kav::TF_Spdd_Modi* d) {
        labelled = labelNamed(d, "单号：") && labelNamed(d, "单据备注：");
        // A later day is asked about first.
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        d->dateCg->setDate(QDate::currentDate().addDays(1));
        d->btnSaveClick();
    });
    f.btn_Date->click();
    EXPECT_TRUE(labelled);
    const QString moved = acc.db().value("select gl_djh from qmv_xsd where gl_djh<>'XD0002'");
    ASSERT_NE(moved, "XD0001");
    EXPECT_EQ(f.cxGrid2View->currentText("gl_djh"), moved);
}

// The sales order's query tab: the focused order's lines under
// "单据的详细信息：" and its customer's name; the order list's right-click menu
// holds the void item alone; the discount of the lines and of the detail
// view shows whenever discounts are on, with sale prices hidden too; the
// detail view's figures run 单价, 折扣, 税率, 含税单价, 金额, 税额, then the
// quantities and 总金额.
TEST_F(SpxsFormTest, TheOrderQueryShowsItsLinesMenuAndColumnsAsAnOrderDoes)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    acc.db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,ls_qk,"
                  "ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) values ('XD0001',"
                  "'100002','100001',?,70,70,'100001','','admin',1,0,'admin',?,0,'','',0,0,0,0)",
        { today + " 09:00", today });
    acc.db().exec("insert into qmv_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_dzl,ls_cksl,"
                  "dw_name,a_name,id2,ls_dhbz) values ('XD0001','30010001',35,2,70,0,35,0,70,1,0,'个','admin',0,0)");
    auto& v = acc.session().settings.values;
    v.insert("cs_jhzk", "1");
    v.insert("cs_hs", "1");
    for (const bool sale : { true, false }) {
        SCOPED_TRACE(sale ? "sale prices shown" : "sale prices hidden");
        acc.session().settings.canSeeXsj = sale;
        kav::TF_Spdd f(acc.session(), nullptr, &prompt);
        f.show();
        f.cxPage->setCurrentIndex(2);
        ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f.khmsg->text(), QString::fromUtf8("单据的详细信息：海川贸易公司"));
        ASSERT_EQ(f.cxGrid32View->rowCount(), 1);
        QMenu menu;
        f.docListMenu(menu);
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions().at(0)->text(), QString::fromUtf8("单据作废(&Z)"));
        EXPECT_TRUE(f.cxGrid32View->isColumnShown("ls_dzl"));
        EXPECT_EQ(f.cxGrid32View->isColumnShown("ls_dj"), sale);
        EXPECT_EQ(caption(f.cxGrid32View, "ls_taxje"), QString::fromUtf8("税金"));
        f.rMxb->click();
        ASSERT_EQ(f.cxGrid5View->rowCount(), 1);
        EXPECT_TRUE(f.cxGrid5View->isColumnShown("ls_dzl"));
        EXPECT_EQ(f.cxGrid5View->isColumnShown("ls_zje"), sale);
        EXPECT_EQ(caption(f.cxGrid5View, "ls_taxje"), QString::fromUtf8("税额"));
        QStringList order;
        for (const char* field :
            { "ls_dj", "ls_dzl", "ls_tax", "ls_taxdj", "ls_je", "ls_taxje", "ls_cksl", "ls_sl", "dsl", "ls_zje" })
            order << QString::number(f.cxGrid5View->model()->columnOf(QString::fromUtf8(field)));
        QStringList sorted = order;
        std::sort(
            sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(order, sorted);
        // An empty list leaves no caption over the lines.
        f.rDjb->click();
        f.tKey3->setText("nothing-like-this");
        f.btnSearch1Click();
        EXPECT_EQ(f.khmsg->text(), QString());
    }
}

// The order window's pending list and query list show the source number
// column only with the source-number setting, as the box beside the header.
TEST_F(SpxsFormTest, TheOrderListsShowTheSourceNumberByTheSetting)
{
    for (const bool external : { true, false }) {
        acc.session().settings.values.insert("cs_ysdh", external ? "1" : "0");
        kav::TF_Spdd f(acc.session(), nullptr, &prompt);
        f.show();
        EXPECT_EQ(f.cxGrid2View->isColumnShown("gl_djh2"), external) << external;
        EXPECT_EQ(f.cxGrid31View->isColumnShown("gl_djh2"), external) << external;
        EXPECT_EQ(f.tsn2->isVisibleTo(&f), external) << external;
    }
}

// Ticking "显示作废单据" on the order query does not search by itself: the
// void order shows with the next query.
TEST_F(SpxsFormTest, TheVoidOrdersShowWithTheNextQuery)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    acc.db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,ls_qk,"
                  "ls_checker,ls_chkrq,ls_jsfs,ls_kmmc,gl_djh2,ls_yhje,ls_hkje,ls_th,ls_dhbz) values ('XD0001',"
                  "'100002','100001',?,70,70,'100001','','admin',1,1,'admin',?,0,'','',0,0,0,0)",
        { today + " 09:00", today });
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(2);
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    f.chkZf->setChecked(true);
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    f.btnSearch1Click();
    EXPECT_EQ(f.cxGrid31View->rowCount(), 1);
}

// The sales bill's layout by its settings: the invoice amount under its own
// label "发票金额：" (with the invoice setting), the colour columns whatever
// the colour setting says, and the receiving-account panel closed by entering
// the date or the lines as by the other header fields.
TEST_F(SpxsFormTest, TheBillLaysOutItsInvoiceColourAndAccountPanel)
{
    auto& v = acc.session().settings.values;
    v.insert("cs_cs026", "0");
    v.insert("cs_xjyh", "1");
    for (const bool invoice : { true, false }) {
        v.insert("cs_kp", invoice ? "1" : "0");
        kav::TF_Spxs f(acc.session(), nullptr, &prompt);
        f.show();
        QLabel* amount = labelNamed(&f, "发票金额：");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->isVisibleTo(&f), invoice);
        EXPECT_EQ(f.tfpje->isVisibleTo(&f), invoice);
    }
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    for (kav::DataGrid* g :
        { f.gridLines, f.cxGrid3View, f.cxGrid32View, f.cxGrid33View, f.cxGrid34View, f.cxGrid5View })
        EXPECT_TRUE(g->isColumnShown("color_name")) << g->objectName().toStdString();
    const struct {
        QWidget* entered;
        bool shown;
    } steps[] = { { f.tssje, true }, { f.dateCg, false }, { f.tyfje, true }, { f.gridLines->view(), false },
        { f.tssje, true }, { f.tnote, false } };
    for (const auto& s : steps) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(s.entered, &in);
        EXPECT_EQ(f.accountPanel->isVisibleTo(&f), s.shown) << s.entered->metaObject()->className();
    }
}

// The picker's staged price with tax stays hidden from an operator who may
// not see sale prices, though the tax setting is on: it would show the hidden
// price times the tax rate.
TEST_F(SpxsFormTest, TheStagedPriceWithTaxNeedsTheSalePriceRight)
{
    acc.session().settings.values.insert("cs_hs", "1");
    for (const bool sale : { true, false }) {
        acc.session().settings.canSeeXsj = sale;
        kav::TF_Spxs f(acc.session(), nullptr, &prompt);
        f.show();
        bool opened = false;
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            opened = true;
            EXPECT_EQ(p->cxGrid1View->isColumnShown("ts_taxdj"), sale) << sale;
            EXPECT_EQ(p->cxGrid1View->isColumnShown("ts_dj"), sale) << sale;
            p->btnCancel->click();
        });
        f.btnAddOld->click();
        EXPECT_TRUE(opened);
    }
}

// The customer button beside the customer box closes the receiving-account
// panel on the sales order; on the bill it only opens the customer list.
TEST_F(SpxsFormTest, TheCustomerButtonClosesTheAccountPanelOnlyOnTheOrder)
{
    acc.session().settings.values.insert("cs_xjyh", "1");
    for (const bool order : { false, true }) {
        std::unique_ptr<kav::TradeDocForm> f;
        if (order)
            f = std::make_unique<kav::TF_Spdd>(acc.session(), nullptr, &prompt);
        else
            f = std::make_unique<kav::TF_Spxs>(acc.session(), nullptr, &prompt);
        f->show();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(f->tsfje, &in);
        ASSERT_TRUE(f->accountPanel->isVisibleTo(f.get())) << order;
        f->btnSeleParty->click();
        EXPECT_EQ(f->accountPanel->isVisibleTo(f.get()), !order) << order;
    }
}

// The receiving-account panel opens on the received box for every setting
// text but "0" and "False": an empty setting counts as on.
TEST_F(SpxsFormTest, TheAccountPanelOpensUnlessTheAccountsSettingIsOff)
{
    const struct {
        const char* text;
        bool shown;
    } cases[] = { { "1", true }, { "", true }, { "True", true }, { "0", false }, { "False", false } };
    for (const auto& c : cases) {
        acc.session().settings.values.insert("cs_xjyh", QString::fromUtf8(c.text));
        kav::TF_Spxs f(acc.session(), nullptr, &prompt);
        f.show();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(f.tssje, &in);
        EXPECT_EQ(f.accountPanel->isVisibleTo(&f), c.shown) << c.text;
    }
}

// The pending and query tabs' customer list (RzPanel_Kh2): typing in the
// pending customer box opens it filtered, its button opens it whole with
// "查询全部客户" unticked; a customer taken goes into that tab's box and runs
// its search; "查询全部客户" writes "全部客户" and closes the list without a
// search; F5 takes, Esc closes. The order window has it on its pending tab
// only (its query tab filters by warehouse).
TEST_F(SpxsFormTest, TheTabsCustomerListFillsTheirCustomerBoxes)
{
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
    for (const char* row : { "XS0001/100001", "XS0002/100002" }) {
        const QStringList p = QString::fromUtf8(row).split('/');
        acc.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_status,"
                      "ls_checker,ls_chkrq,ls_crk,ls_jsfs,ls_kmmc,ls_th,ls_hkje,ls_dhbz,ls_qk,ls_yhje,ls_dzl) values "
                      "(?,?,'100001',?,0,0,'100001','','admin',0,'','',1,1,'',0,0,0,1,0,1)",
            { p[0], p[1], now });
    }
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 2);
    ASSERT_NE(f.partyList, nullptr);
    EXPECT_EQ(f.partyList->chkAll->text(), QString::fromUtf8("查询全部客户"));
    EXPECT_FALSE(f.partyList->btnModi->isVisibleTo(f.partyList));
    f.tGhsName->setText(QString::fromUtf8("海川"));
    emit f.tGhsName->textEdited(f.tGhsName->text());
    ASSERT_TRUE(f.partyList->isVisible());
    ASSERT_EQ(f.partyList->grid->rowCount(), 1);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&f, &f5);
    EXPECT_FALSE(f.partyList->isVisible());
    EXPECT_EQ(f.tGhsName->text(), QString::fromUtf8("海川贸易公司"));
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid2View->currentText("gl_djh"), "XS0002");
    // The button: the whole list, "查询全部客户" unticked; ticking it lists no search.
    f.partyList->chkAll->setChecked(true);
    f.btnPartyList2->click();
    ASSERT_TRUE(f.partyList->isVisible());
    EXPECT_FALSE(f.partyList->chkAll->isChecked());
    EXPECT_EQ(f.partyList->grid->rowCount(), 2);
    f.partyList->chkAll->click();
    EXPECT_FALSE(f.partyList->isVisible());
    EXPECT_EQ(f.tGhsName->text(), QString::fromUtf8("全部客户"));
    EXPECT_EQ(f.cxGrid2View->rowCount(), 1);
    f.btnSearch2Click();
    EXPECT_EQ(f.cxGrid2View->rowCount(), 2);
    // Typing "全部客户" lists every customer; Esc closes the list, not the window.
    emit f.tGhsName->textEdited(f.tGhsName->text());
    EXPECT_EQ(f.partyList->grid->rowCount(), 2);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_FALSE(f.partyList->isVisible());
    EXPECT_TRUE(f.isVisible());

    // The query tab: its button, the customer into its box, the document view searched.
    f.cxPage->setCurrentIndex(2);
    f.rMxb->click();
    ASSERT_TRUE(f.btnPartyList3->isVisibleTo(&f));
    f.btnPartyList3->click();
    ASSERT_TRUE(f.partyList->isVisible());
    EXPECT_EQ(f.partyList->parentWidget(), f.cxTab3);
    f.partyList->grid->locate("kh_sn", "100002");
    f.partyList->btnOK->click();
    EXPECT_EQ(f.tKhName1->text(), QString::fromUtf8("海川贸易公司"));
    EXPECT_TRUE(f.rDjb->isChecked());
    EXPECT_TRUE(f.cxGrid31View->isVisible());
    EXPECT_EQ(f.tGhsName->text(), QString::fromUtf8("全部客户"));

    kav::TF_Spdd d(acc.session(), nullptr, &prompt);
    d.show();
    EXPECT_TRUE(d.btnPartyList2->isVisibleTo(d.cxTab2));
    EXPECT_FALSE(d.btnPartyList3->isVisibleTo(d.cxTab3));
}

// The order's entry lines name the discount "折扣" with the price after it
// (折后价) beside it; neither its entry nor its pending lines show serial
// numbers, and the pending lines keep "打折率".
TEST_F(SpxsFormTest, TheOrdersLinesShowTheDiscountedPriceAndNoSerials)
{
    for (const char* c : { "cs_hs", "cs_jhzk", "cs_lsj" })
        acc.session().settings.values.insert(QString::fromLatin1(c), "1");
    kav::TF_Spdd f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    QStringList shown = kavtest::shownCaptions(*f.gridLines);
    shown.removeAll(QString::fromUtf8("颜色")); // by cs_cs026
    EXPECT_EQ(shown.join(','),
        QString::fromUtf8("商品编号,商品名称,单位,规格型号,零售价,单价,折扣,折后价,订单数量,金额,"
                          "税率,含税单价,税额,总金额,备注"));
    for (kav::DataGrid* g : { f.gridLines, f.cxGrid3View })
        EXPECT_FALSE(g->isColumnShown("g_xlh")) << g->objectName().toStdString();
    EXPECT_TRUE(f.cxGrid3View->isColumnShown("ls_dzl"));
    const int dzl = f.cxGrid3View->model()->columnOf("ls_dzl");
    EXPECT_EQ(f.cxGrid3View->model()->headerData(dzl, Qt::Horizontal).toString(), QString::fromUtf8("打折率"));
}

// The drop-down of the Excel import and export reads "导入导出" on the sales
// order and "导入、导出" on the purchase order.
TEST_F(SpxsFormTest, TheImportExportButtonCaption)
{
    kav::TF_Spdd order(acc.session(), nullptr, &prompt);
    EXPECT_EQ(order.btnImportExport->text(), QString::fromUtf8("导入导出"));
    kav::TF_Cgd purchase(acc.session(), nullptr, &prompt);
    EXPECT_EQ(purchase.btnImportExport->text(), QString::fromUtf8("导入、导出"));
}

// The goods photo button stands only on the editors that offer it.
TEST_F(SpxsFormTest, ThePhotoButtonStandsOnlyWhereItIsOffered)
{
    const struct {
        const char* name;
        const kav::DocKind& kind;
        bool shown;
    } cases[] = { { "sales bill", kav::salesBillKind(), true }, { "gift", kav::salesGiftKind(), false },
        { "sales order", kav::salesOrderKind(), false }, { "purchase receipt", kav::purchaseReceiptKind(), true },
        { "purchase order", kav::purchaseOrderKind(), false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kav::LineEditorTarget t { kav::LineEditMode::New, "30010001", 0, "X1",
            QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
        kav::DocLineEditorDialog d(acc.session(), c.kind, t, "x", nullptr, &prompt);
        EXPECT_EQ(!d.btnPic->isHidden(), c.shown);
    }
}

// With cs_cs014 on the bill's date box shows the time; the date it gives
// the document stays the day.
TEST_F(SpxsFormTest, TheBillsDateBoxShowsTheTimeWhenTheSettingIsOn)
{
    const struct {
        const char* value;
        const char* format;
    } cases[] = { { "0", "yyyy-MM-dd" }, { "1", "yyyy-MM-dd HH:mm:ss" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        acc.session().settings.values.insert("cs_cs014", QString::fromUtf8(c.value));
        kav::TF_Spxs f(acc.session(), nullptr, &prompt);
        EXPECT_EQ(f.dateCg->displayFormat(), QString::fromUtf8(c.format));
        EXPECT_EQ(f.docDate(), QDate::currentDate().toString("yyyy-MM-dd"));
        // A setting changed while the window is kept shows at its next activation.
        const auto& other = &c == &cases[0] ? cases[1] : cases[0];
        acc.session().settings.values.insert("cs_cs014", QString::fromUtf8(other.value));
        f.FormActivate();
        EXPECT_EQ(f.dateCg->displayFormat(), QString::fromUtf8(other.format));
        EXPECT_EQ(f.docDate(), QDate::currentDate().toString("yyyy-MM-dd"));
    }
}

namespace {
// The bill with its draft's print variables in reach.
struct SpxsDraftProbe : kav::TF_Spxs {
    using kav::TF_Spxs::TF_Spxs;
    using kav::TF_Spxs::draftVariables;
};
} // namespace

// The unsaved bill prints the day and time its date box holds as jhDate
// when the time shows (cs_cs014), the day alone otherwise.
TEST_F(SpxsFormTest, TheDraftPrintsTheDateAndTimeOfItsDateBox)
{
    const QDateTime set(QDate::currentDate(), QTime(8, 15, 0));
    const struct {
        const char* value;
        QString jhDate;
    } cases[] = { { "0", set.toString("yyyy-MM-dd") }, { "1", set.toString("yyyy-MM-dd 08:15:00") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        acc.session().settings.values.insert("cs_cs014", QString::fromUtf8(c.value));
        SpxsDraftProbe f(acc.session(), nullptr, &prompt);
        f.show();
        f.dateCg->setDateTime(set);
        EXPECT_EQ(f.draftVariables().value(QStringLiteral("jhDate")), c.jhDate);
        f.reject();
    }
}

// The sales windows' customer, note and source-number boxes (and the
// order's customer search) take every character; the purchase order's
// swallow those that upset a search.
TEST_F(SpxsFormTest, TheSalesHeaderBoxesTakeEveryCharacter)
{
    const QString typed = QStringLiteral("A'1,%");
    kav::TF_Spxs bill(acc.session(), nullptr, &prompt);
    kav::TF_Spdd order(acc.session(), nullptr, &prompt);
    kav::TF_Cgd purchase(acc.session(), nullptr, &prompt);
    const struct {
        const char* name;
        QLineEdit* box;
        QString kept;
    } cases[] = { { "bill customer", bill.tparty, typed }, { "bill note", bill.tnote, typed },
        { "bill source", bill.tsn2, typed }, { "order customer", order.tparty, typed },
        { "order note", order.tnote, typed }, { "order source", order.tsn2, typed },
        { "bill customer search", bill.RzPanelKh->tkey, typed },
        { "order customer search", order.RzPanelKh->tkey, typed },
        { "purchase note", purchase.tnote, QStringLiteral("A1") },
        { "purchase source", purchase.tsn2, QStringLiteral("A1") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.box->setVisible(true);
        c.box->clear();
        QTest::keyClicks(c.box, typed);
        EXPECT_EQ(c.box->text(), c.kept);
    }
}

// The bill's handler and remark buttons show only while their boxes have
// the focus.
TEST_F(SpxsFormTest, TheBillsSmallButtonsShowWithTheFocusOfTheirBoxes)
{
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct {
        const char* name;
        QWidget* focus;
        bool user, note;
    } cases[] = { { "handler", f.comUser, true, false }, { "note", f.tnote, false, true },
        { "settlement", f.comJsfs, true, false }, { "customer", f.tparty, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.btnUser->isVisibleTo(&f), c.user);
        EXPECT_EQ(f.btnDjbz->isVisibleTo(&f), c.note);
    }
    f.close();
}

} // namespace

#ifdef KAV_SCREENSHOTS
namespace {

// The entry tab with lines and a gift, the pending tab and the saved bill's print preview.
TEST_F(SpxsFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Spxs f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    for (const char* code : { "6930010001", "6930010002", "6930010002" }) {
        f.tSptm->setText(QString::fromUtf8(code));
        QMetaObject::invokeMethod(f.tSptm, "returnPressed");
    }
    kav::LineEditor gift(acc.session(), kav::salesGiftKind(),
        { kav::LineEditMode::New, "30010003", 0, f.jsn->text(), QDate::currentDate().toString("yyyy-MM-dd"), "100001",
            "100001" });
    ASSERT_TRUE(gift.confirm(prompt));
    f.openGridViewData(gift.djh());
    f.tnote->setText(QString::fromUtf8("门店批发"));
    f.updateBottomJe();
    QApplication::processEvents();
    f.grab().save(dir + "/spxs_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    QApplication::processEvents();
    f.grab().save(dir + "/spxs_pending.png");
    f.previewHook = [&](kav::Report& r) {
        kav::ReportPreview pv(r);
        pv.resize(1000, 900);
        pv.show();
        QApplication::processEvents();
        pv.grab().save(dir + "/spxs_preview.png");
    };
    f.btn_ChaKanClick();
    prompt.answers.push_back(kav::Prompt::Answer::No);
}

} // namespace
#endif
