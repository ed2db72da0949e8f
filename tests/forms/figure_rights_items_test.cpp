// The places where a figure went around the rights over figures: a dialog's
// box, the wholesale bases, the goods print and price labels, the import
// check lists, the sales line editors' cost box, the stocktake's detail
// print, the payables and receivables detail, opening stock and the front
// desk's part pickers; and a shop's own template, which prints no figure its
// operator may not see whatever it names.
#include "figure_rights_fixture.h"

#include "accounts/forms/party_statement_form.h"
#include "accounts/party_statement.h"
#include "docui/docframe.h"
#include "docui/docframe_import.h"
#include "docui/document_print.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/wxgl_add.h"
#include "masterdata/goods/bulk_goods.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/forms/spxxgl_dw.h"
#include "posting/documents/line_editor.h"
#include "sales/forms/spxs.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/forms/bmly.h"
#include "stock/forms/kcpd.h"
#include "test_data.h"
#include "widgets/excel_staging_view.h"
#include "widgets/form_registry.h"
#include "widgets/grid_model.h"
#include "widgets/report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace kavtest {

namespace {

// A template of the shop's own under report/: one text "field=[data set."field"]"
// per field and "variable=[variable]" per variable, one row per data row.
void writeShopTemplate(
    const QString& path, const QString& dataSet, const QStringList& fields, const QStringList& variables = {})
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kavreport version=\"1\" title=\"本店\">\n"
                                 "  <page width=\"210\" height=\"297\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\" "
                                 "font=\"WenQuanYi Micro Hei\" fontSize=\"8\"/>\n");
    if (!variables.isEmpty()) {
        xml += QStringLiteral("  <band type=\"reportTitle\" name=\"Title\" height=\"%1\">\n").arg(6 * variables.size());
        for (int i = 0; i < variables.size(); ++i)
            xml += QStringLiteral("    <text x=\"0\" y=\"%1\" width=\"190\" height=\"5\">%2=[%2]</text>\n")
                       .arg(6 * i)
                       .arg(variables[i]);
        xml += QStringLiteral("  </band>\n");
    }
    xml += QStringLiteral("  <band type=\"masterData\" name=\"MasterData1\" height=\"%1\" dataset=\"%2\">\n")
               .arg(6 * fields.size())
               .arg(dataSet);
    for (int i = 0; i < fields.size(); ++i)
        xml += QStringLiteral("    <text x=\"0\" y=\"%1\" width=\"190\" height=\"5\">%2=[%3.\"%2\"]</text>\n")
                   .arg(6 * i)
                   .arg(fields[i], dataSet);
    xml += QStringLiteral("  </band>\n</kavreport>\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
}

// The printed "name=value" texts of one row or title: name -> value.
QMap<QString, QString> printedValues(const QStringList& texts)
{
    QMap<QString, QString> out;
    for (const QString& t : texts) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq > 0 && !out.contains(t.left(eq)))
            out.insert(t.left(eq), t.mid(eq + 1));
    }
    return out;
}

// Runs `print` and returns every page of the preview it opens.
QStringList previewed(const std::function<void()>& print)
{
    QStringList texts;
    bool shown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* pv = qobject_cast<kav::ReportPreview*>(QApplication::activeModalWidget())) {
            shown = true;
            texts = printedTexts(pv->report());
            pv->reject();
        }
    });
    timer.start(5);
    print();
    timer.stop();
    EXPECT_TRUE(shown) << "no preview";
    return texts;
}

} // namespace

class FigureRightsTest : public FigureRightsFixture { };

// 辅助单位设置: the unit's preset purchase price shows only with the cost right,
// its sale prices only with the sale right. Hidden, the box still takes the
// price a new unit is given (the goods' price times the factor) and the
// save stores it.
TEST_F(FigureRightsTest, TheUnitDialogShowsItsPricesOnlyWithTheirRights)
{
    insert("qmv_goodsdw", { { "g_sn", "A" }, { "dw_name", "箱" }, { "g_sptm", "" }, { "g_zhxs", 10 }, { "g_jj", 2890 },
                              { "g_sj", 3910 }, { "g_scjj", 2890 }, { "g_cbj", 2890 }, { "g_pjjj", 2890 } });
    const qint64 row = db().value("select id from qmv_goodsdw where g_sn='A'").toLongLong();
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        kav::ExtraRowContext editing { kav::ExtraRowMode::Modi2, "A", "个", "", row };
        kav::TF_Spxxgl_Dw d(s(), nullptr, &prompt, editing, {});
        d.show();
        EXPECT_EQ(d.tjj->isVisibleTo(&d), who != Who::NoCost);
        EXPECT_EQ(d.tsj->isVisibleTo(&d), who != Who::NoSale);
        const QStringList texts = visibleTexts(&d);
        EXPECT_EQ(showing(texts, { 2890 }).isEmpty(), who == Who::NoCost) << texts.join('|').toStdString();
        EXPECT_EQ(showing(texts, { 3910 }).isEmpty(), who == Who::NoSale);
        d.hide();

        // A new unit of factor 2 of goods whose preset purchase price is 289.
        kav::ExtraRowContext adding { kav::ExtraRowMode::Add2, "A", "个", "", 0 };
        kav::UnitPrices goods;
        goods.jj = 289;
        goods.sj = 391;
        kav::TF_Spxxgl_Dw n(s(), nullptr, &prompt, adding, goods);
        n.show();
        n.tzhxs->selectAll();
        QTest::keyClicks(n.tzhxs, "2");
        EXPECT_EQ(showing(visibleTexts(&n), { 578 }).isEmpty(), who == Who::NoCost);
        const QString unit = QStringLiteral("盒") + QString::number(int(who));
        n.comDw->setEditText(unit);
        n.btnOKClick();
        EXPECT_EQ(db().value("select g_jj from qmv_goodsdw where g_sn='A' and dw_name=?", { unit }), "578");
    }
}

// 批量定义批发价: the costs are bases only for an operator who may see them;
// one who may not is refused a cost base and nothing changes.
TEST_F(FigureRightsTest, TheWholesaleBasesOfferTheCostsOnlyWithTheCostRight)
{
    const QStringList costs { "g_jj", "g_scjj", "g_pjjj" };
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        kav::BulkGoods bulk(s(), prompt);
        QStringList bases;
        for (const kav::ComboItem& i : bulk.levelBases())
            bases << i.code;
        for (const QString& c : costs)
            EXPECT_EQ(bases.contains(c), who != Who::NoCost) << c.toStdString();
        EXPECT_EQ(bases.contains("g_sj"), who != Who::NoSale);
    }
    loginAs(Who::NoCost);
    kav::BulkGoods bulk(s(), prompt);
    EXPECT_FALSE(bulk.setPriceLevels("g_sj1", "g_jj", 1, true, {}));
    EXPECT_EQ(db().value("select g_sj1 from qmv_goods where g_sn='A'").toDouble(), kSale);
}

// 打印商品信息 and the price labels, printed through a shop's own templates
// that name every figure: each one the operator may not see prints empty;
// the clerk bound to a warehouse sees no stock of every warehouse.
TEST_F(FigureRightsTest, TheGoodsPrintAndThePriceLabelsPrintEmptyWhatTheOperatorMayNotSee)
{
    buyA(20, W1);
    buyA(30, W2);
    // The fixed-cost flag set, so it prints as its grid shows it ("√"), not blank.
    db().exec("update qmv_goods set g_pjjj=?,g_scjj=?,g_gdcbj=1 where g_sn='A'", { kCost, kCost });
    const QStringList fields { "g_name", "g_jj", "g_pjjj", "g_scjj", "g_cbj", "g_sj", "g_sj1", "g_sj5", "g_lsj",
        "g_kc", "fzkc", "g_gdcbj" };
    writeShopTemplate(prog.path("report/spxxgl.fr3"), "frxDBDataset1", fields);
    writeShopTemplate(prog.path("report/goodsprice.fr3"), "frxDBDataset1", { "g_name", "g_sj", "g_lsj", "g_jj" });
    const QMap<Who, QStringList> hidden { { Who::Admin, {} },
        { Who::NoCost, { "g_jj", "g_pjjj", "g_scjj", "g_cbj", "g_gdcbj" } },
        { Who::NoSale, { "g_sj", "g_sj1", "g_sj5", "g_lsj", "g_gdcbj" } }, { Who::Bound, { "g_kc", "fzkc" } } };
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale, Who::Bound }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        kav::TF_Spxxgl list(s(), nullptr, &prompt);
        list.show();
        ASSERT_TRUE(list.grid->locate("g_sn", "A"));
        QMap<QString, QString> goods;
        for (const QString& t : previewed([&] { list.printGoods(); }))
            if (t.startsWith("g_name=") && t.contains("A"))
                goods.clear(), goods.insert("g_name", t);
            else if (!goods.isEmpty() && t.contains('=') && !goods.contains(t.section('=', 0, 0)))
                goods.insert(t.section('=', 0, 0), t.section('=', 1));
        ASSERT_FALSE(goods.isEmpty());
        for (const QString& f : fields.mid(1)) {
            const bool empty = goods.value(f).isEmpty();
            EXPECT_EQ(empty, hidden[who].contains(f)) << f.toStdString() << "=" << goods.value(f).toStdString();
        }
        const QMap<QString, QString> label = printedValues(previewed([&] { list.printLabels(false); }));
        EXPECT_EQ(label.value("g_sj").isEmpty(), who == Who::NoSale);
        EXPECT_EQ(label.value("g_lsj").isEmpty(), who == Who::NoSale);
        EXPECT_EQ(label.value("g_jj").isEmpty(), who == Who::NoCost);
        list.hide();
    }
}

// A document printed through a shop's own template: the lines' prices and
// amounts and the header's figures print only for an operator who may see
// them, whatever template names them.
TEST_F(FigureRightsTest, AShopsOwnDocumentTemplatePrintsEmptyWhatTheOperatorMayNotSee)
{
    buyA(3, W1);
    const QString xs = sellA("XS");
    const QString cj = db().value("select gl_djh from qmv_jhd order by id limit 1");
    const QStringList lineFields { "g_sn", "jh_dj", "jh_zje", "ls_dj", "ls_zje", "ls_cbj", "ls_zcb", "sj" };
    const QStringList vars { "xxyf", "xxsf", "yf", "sf", "khqk", "ljqkje" };
    for (const char* file : { "cgjh.fr3", "cgjh2.fr3", "spxs.fr3", "spxs4.fr3" })
        writeShopTemplate(prog.path(QStringLiteral("report/") + file), "frxDBDataset1", lineFields, vars);
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        for (const auto& [number, head, lines, right] :
            { std::tuple { cj, "cgjh", "CJ", who != Who::NoCost }, std::tuple { xs, "spxs", "XS", who != Who::NoSale } }) {
            SCOPED_TRACE(number.toStdString());
            kav::Report r;
            kav::bindStoredDocument(r, s(), { number, head, lines, {} });
            QStringList texts = printedTexts(r);
            QMap<QString, QString> v = printedValues(texts);
            for (const QString& var : vars)
                EXPECT_EQ(v.value(var).isEmpty(), !right) << var.toStdString() << "=" << v.value(var).toStdString();
            // A's line: its price and amounts at the document's prices; a
            // sale's cost only with the cost right.
            QMap<QString, QString> a;
            for (int i = 0; i < texts.size(); ++i)
                if (texts[i] == "g_sn=A")
                    a = printedValues(texts.mid(i, lineFields.size()));
            ASSERT_FALSE(a.isEmpty());
            const QString p = QLatin1String(lines) == QLatin1String("CJ") ? "jh_" : "ls_";
            EXPECT_EQ(a.value(p + "dj").isEmpty(), !right);
            EXPECT_EQ(a.value(p + "zje").isEmpty(), !right);
            if (p == "ls_") {
                EXPECT_EQ(a.value("sj").isEmpty(), !right);
                EXPECT_EQ(a.value("ls_cbj").isEmpty(), who == Who::NoCost);
                EXPECT_EQ(a.value("ls_zcb").isEmpty(), who == Who::NoCost);
            }
            EXPECT_TRUE(showing(texts, hiddenOf(who)).isEmpty()) << showing(texts, hiddenOf(who)).join('|').toStdString();
        }
    }
}

// The check lists of every document window's line import: a requisition's
// price is the item's cost, looked up; a receipt's, an order's and a
// production receipt's the sheet's purchase price or cost; a sales bill's
// the price list's when the sheet gives none, a sales order's the sheet's.
// None shows to an operator who may not see it.
TEST_F(FigureRightsTest, TheImportCheckListsShowThePriceOnlyWithItsRight)
{
    buyA(20, W1);
    const QStringList costSheet { "商品编号", "商品名称", "单价", "数量", "备注" };
    const QString ly = writeSheet(prog.path("领用.xlsx"), { "商品编号", "商品名称", "数量", "备注" }, { { "A", QVariant(), 2, QVariant() } });
    const QString cj = writeSheet(prog.path("进货.xlsx"), costSheet, { { "A", QVariant(), kCost, 2, QVariant() } });
    const QString xs = writeSheet(prog.path("销售.xlsx"), { "商品编号", "商品名称", "单价", "打折率", "数量", "备注" },
        { { "A", QVariant(), 0, 1, 2, QVariant() } });
    // The order's import takes no price from the list: the sheet gives it.
    const QString xd = writeSheet(prog.path("订单.xlsx"), { "商品编号", "商品名称", "单价", "打折率", "数量", "备注" },
        { { "A", QVariant(), kSale, 1, 2, QVariant() } });
    const struct {
        const char* window;
        QString sheet;
        Who hidden; // the operator who may not see the price
        double figure;
    } windows[] = {
        { "TF_Bmly", ly, Who::NoCost, kCost },
        { "TF_Cgjh", cj, Who::NoCost, kCost },
        { "TF_Cgd", cj, Who::NoCost, kCost },
        { "TF_Scrk", cj, Who::NoCost, kCost },
        { "TF_Spxs", xs, Who::NoSale, kSale },
        { "TF_Spdd", xd, Who::NoSale, kSale },
    };
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        loginAs(who);
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(nameOf(who)) + " " + w.window);
            const bool shown = who != w.hidden;
            std::unique_ptr<QDialog> window(kav::FormRegistry::instance().create(QString::fromLatin1(w.window), s(), nullptr, &prompt));
            auto* f = qobject_cast<kav::DocFrameForm*>(window.get());
            ASSERT_NE(f, nullptr);
            f->show();
            bool opened = false;
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<kav::DocLinesImportForm*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                opened = true;
                ASSERT_TRUE(d->openWorkbook(w.sheet));
                d->btnNext->click();
                QStringList captions, cells;
                QAbstractItemModel* m = d->grid->model();
                for (int c = 0; c < m->columnCount(); ++c) {
                    captions << m->headerData(c, Qt::Horizontal).toString();
                    for (int r = 0; r < m->rowCount(); ++r)
                        cells << m->index(r, c).data().toString();
                }
                EXPECT_GT(m->rowCount(), 0);
                EXPECT_EQ(captions.contains("单价"), shown) << captions.join('|').toStdString();
                EXPECT_EQ(showing(cells, { w.figure }).isEmpty(), !shown) << cells.join('|').toStdString();
                d->reject();
            });
            f->importLines();
            EXPECT_TRUE(opened);
            f->hide();
        }
    }
}

// The sales bill's and the sales order's line editors show 基本单位成本价 where
// the settings let the cost be changed (cs_cs002 and 允许修改销售成本价), and
// only to an operator who may see costs.
TEST_F(FigureRightsTest, TheSalesLineEditorsShowTheBaseCostOnlyWithTheCostRight)
{
    buyA(20, W1);
    db().exec("update qmv_xtcs set cs_cs002=1");
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        for (const kav::DocKind* kind : { &kav::salesBillKind(), &kav::salesOrderKind() }) {
            kav::LineEditor e(s(), *kind, { kav::LineEditMode::New, "A", 0, "XS", today(), W1, "100001" });
            EXPECT_EQ(e.costShown(), who != Who::NoCost) << kind->code.toStdString();
        }
    }
}

// The stocktake's detail print: 核算单价, 盈亏金额 and their sum print only for
// an operator with the cost right, as its grid shows them.
TEST_F(FigureRightsTest, TheStocktakeDetailPrintsItsCostsOnlyWithTheCostRight)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    insert("qmv_kcpd", { { "gl_djh", "PD250101001" }, { "ck_sn", W1 }, { "pd_rq", day }, { "pd_status", 1 },
                           { "u_sn", "100001" }, { "a_name", "admin" }, { "pd_sl", 1 }, { "kc_sl", 2 } });
    insert("qmv_kcpdsp", { { "gl_djh", "PD250101001" }, { "g_sn", "A" }, { "pd_sl", 1 }, { "kc_sl", 2 },
                             { "pd_dj", kCost }, { "pd_zje", -kCost }, { "a_name", "admin" } });
    writeShopTemplate(prog.path("report/kcpdmxb.fr3"), "kcpdmxb", { "g_sn", "pd_dj", "pd_zje" });
    for (Who who : { Who::Admin, Who::NoCost }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        for (bool shop : { false, true }) {
            SCOPED_TRACE(shop ? "the shop's template" : "the shipped template");
            if (!shop) {
                // The shipped template in place of the shop's (a copy keeps a file already there).
                QFile::remove(prog.path("report/kcpdmxb.fr3"));
                prog.copyShippedTemplates();
            } else
                writeShopTemplate(prog.path("report/kcpdmxb.fr3"), "kcpdmxb", { "g_sn", "pd_dj", "pd_zje" });
            kav::TF_Kcpd f(s(), nullptr, &prompt);
            f.show();
            f.cxPage->setCurrentIndex(2);
            f.rMxb->click();
            ASSERT_EQ(f.cxGrid5View->rowCount(), 1);
            EXPECT_EQ(f.cxGrid5View->isColumnShown("pd_dj"), who == Who::Admin);
            const QStringList texts = previewed([&] { f.btn_Prin3Click(); });
            EXPECT_EQ(showing(texts, { kCost }).isEmpty(), who == Who::NoCost) << texts.join('|').toStdString();
            EXPECT_EQ(showing(exportedTexts(*f.cxGrid5View), { kCost }).isEmpty(), who == Who::NoCost);
            f.hide();
        }
    }
}

// 应付款明细 / 应收款明细 (the statements' detail): a supplier's goods lines show
// their prices and amounts only with the cost right, a customer's only with
// the sale right, on screen, in the print and in the export.
TEST_F(FigureRightsTest, TheStatementDetailsShowGoodsFiguresOnlyWithTheirRights)
{
    buyA(20, W1);
    sellA("XS");
    for (Who who : { Who::Admin, Who::NoCost, Who::NoSale }) {
        for (const auto& [kind, figure, hiddenFrom] :
            { std::tuple { &kav::payableStatement(), kCost, Who::NoCost },
                std::tuple { &kav::receivableStatement(), kSale, Who::NoSale } }) {
            SCOPED_TRACE(std::string(nameOf(who)) + " " + kind->formName.toStdString());
            loginAs(who);
            kav::PartyStatementForm f(s(), *kind, nullptr, &prompt);
            f.show();
            f.rMxb->click();
            ASSERT_GT(f.gridDetail->rowCount(), 0);
            const bool hides = who == hiddenFrom;
            EXPECT_EQ(f.gridDetail->isColumnShown("gl_dj"), !hides);
            EXPECT_EQ(showing(visibleTexts(&f), { figure }).isEmpty(), hides);
            EXPECT_EQ(showing(exportedTexts(*f.gridDetail), { figure }).isEmpty(), hides);
            const QStringList printed = previewed([&] { f.btn_PrinClick(); });
            EXPECT_EQ(showing(printed, { figure }).isEmpty(), hides) << printed.join('|').toStdString();
            f.hide();
        }
    }
}

// 期初建账: the stored costs show only with the cost right; 增加到仓库 (F2)
// proposes the preset purchase price only to an operator who may see it (one
// who may not types the cost of his new row); 修改 keeps the stored cost of
// a row, hidden from him.
TEST_F(FigureRightsTest, OpeningStockShowsStoredCostsOnlyWithTheCostRight)
{
    kav::ScriptedPrompt quiet;
    for (Who who : { Who::Admin, Who::NoCost }) {
        SCOPED_TRACE(nameOf(who));
        // A goods item not yet set up in the warehouse.
        db().exec("delete from qmv_goodslist where g_sn='A'");
        db().exec("delete from qmv_kcsp where g_sn='A'");
        loginAs(who);
        kav::TF_Qcjz w(s(), nullptr, &prompt);
        w.show();
        ASSERT_TRUE(w.gridGoods->locate("g_sn", "A"));
        double proposed = -1;
        bool costShown = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<kav::TF_Qcjz_Add*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            proposed = d->tcbj->value();
            costShown = d->tcbj->isVisibleTo(d);
            d->tsl->setValue(3);
            d->tcbj->setValue(kCost);
            d->saveValue();
        });
        w.btnAddClick();
        EXPECT_EQ(proposed, who == Who::NoCost ? 0 : kCost);
        EXPECT_TRUE(costShown);
        ASSERT_TRUE(w.gridStock->locate("g_sn", "A"));
        EXPECT_EQ(w.gridStock->isColumnShown("kc_cbj"), who == Who::Admin);
        EXPECT_EQ(showing(visibleTexts(&w), { kCost }).isEmpty(), who == Who::NoCost);

        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<kav::TF_Qcjz_Add*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            costShown = d->tcbj->isVisibleTo(d);
            EXPECT_EQ(showing(visibleTexts(d), { kCost }).isEmpty(), who == Who::NoCost);
            d->tsl->setValue(4);
            d->saveValue();
        });
        w.btnModiClick();
        EXPECT_EQ(costShown, who == Who::Admin);
        EXPECT_EQ(db().value("select kc_sl from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }), "4");
        EXPECT_EQ(db().value("select kc_cbj from qmv_kcsp where g_sn='A' and ck_sn=?", { W1 }).toDouble(), kCost);
        w.hide();
    }
}

// The front desk's part picker and the repair order's goods list show the
// sale price only with the sale right.
TEST_F(FigureRightsTest, TheFrontDeskPartPickersShowTheSalePriceOnlyWithTheSaleRight)
{
    buyA(20, W1);
    for (Who who : { Who::Admin, Who::NoSale }) {
        SCOPED_TRACE(nameOf(who));
        loginAs(who);
        kav::TF_Pjxz picker(s(), 0, nullptr, &prompt);
        picker.show();
        EXPECT_EQ(picker.cxGridView->isColumnShown("g_sj"), who == Who::Admin);
        EXPECT_TRUE(showing(visibleTexts(&picker), hiddenOf(who)).isEmpty());
        picker.hide();
        kav::TF_Wxgl_Add parts(s(), nullptr, &prompt, kav::ShownRow {});
        parts.show();
        // The goods lists and the parts chosen (at sale prices).
        for (kav::DataGrid* g : { parts.cxGridView, parts.cxGridGoods2View, parts.cxGrid1View })
            for (const char* f : { "g_sj", "ts_dj", "ts_zje" })
                if (g->isVisibleTo(&parts) && g->model()->columnOf(f) >= 0) {
                    EXPECT_EQ(g->isColumnShown(f), who == Who::Admin) << f;
                }
        EXPECT_TRUE(showing(visibleTexts(&parts), hiddenOf(who)).isEmpty());
        parts.hide();
    }
}

} // namespace kavtest
