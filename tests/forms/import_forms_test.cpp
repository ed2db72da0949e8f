#include "forms_test.h"
#include "masterdata/goods/forms/bulk_forms.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/imports/forms/import_goods_form.h"
#include "masterdata/imports/forms/import_mapping_view.h"
#include "masterdata/imports/forms/import_partner_form.h"
#include "masterdata/imports/forms/import_values_form.h"
#include "masterdata/imports/forms/register_import_forms.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/kits/forms/bom_import_form.h"
#include "test_data.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/excel_staging_view.h"
#include "widgets/form_registry.h"
#include "widgets/progress_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

namespace {

class ImportFormsTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerImportForms();
    }
    QString workbook(const QStringList& header, const std::vector<std::vector<QVariant>>& rows)
    {
        return kavtest::writeSheet(set.path("book.xlsx"), header, rows);
    }
    QString value(const QString& sql) { return set.db().value(sql); }

    // The mapping grid's column headed `caption`, -1 when none.
    static int mappingColumn(kav::ImportMappingView* v, const QString& caption)
    {
        for (int c = 0; c < v->columnCount(); ++c)
            if (v->horizontalHeaderItem(c) && v->horizontalHeaderItem(c)->text() == caption)
                return c;
        return -1;
    }
    // The field box of a mapping row.
    static QComboBox* mappedField(kav::ImportMappingView* v, int row)
    {
        return qobject_cast<QComboBox*>(v->cellWidget(row, mappingColumn(v, "数据库的字段")));
    }
};

TEST_F(ImportFormsTest, GoodsImportThroughItsPanels)
{
    kav::TF_Spxxgl_Import dlg(set.session(), nullptr, &prompt);
    dlg.show();
    EXPECT_EQ(dlg.pages->currentIndex(), 0);
    dlg.btnStartClick();
    EXPECT_EQ(dlg.pages->currentIndex(), 1);
    EXPECT_EQ(dlg.logic().categorySn(), "1000"); // the first bottom category
    dlg.btnClassNextClick();
    EXPECT_FALSE(dlg.btnFieldsNext->isEnabled());
    ASSERT_TRUE(
        dlg.openWorkbook(workbook({ "商品名称", "单位", "期初库存" }, { { "内存条", "条", 3 }, { "鼠标", "", 1 } })));
    EXPECT_EQ(dlg.grpFields->title(), "请选择要导入的字段（共3个字段）");
    dlg.btnFieldsNext->click();
    EXPECT_EQ(dlg.pages->currentIndex(), 3);
    EXPECT_EQ(dlg.grpRows->title(), "选择要导入的 商品资料（共2条记录）");
    dlg.cbAll->click(); // unticked: nothing may be imported
    EXPECT_FALSE(dlg.btnImport->isEnabled());
    dlg.cbAll->click();
    dlg.btnImport->click();
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入0条");
    EXPECT_EQ(dlg.gridRows->model()->index(1, 3).data().toString(), "导入失败,单位不能为空!");
    EXPECT_EQ(value("select g_kc from qmv_goods where g_name='内存条'"), "3");
}

// A click on a category chooses it; the arrow keys only move through the tree.
TEST_F(ImportFormsTest, GoodsImportChoosesTheCategoryClicked)
{
    const QString key = value("select max(gc_key)+1 from qmv_goodsclass");
    set.db().exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) select ?,gc_key,?,'1001',"
                  "'BGYP',? from qmv_goodsclass where gc_pid=0",
        { QString::fromUtf8("办公用品"), key, key });
    kav::TF_Spxxgl_Import dlg(set.session(), nullptr, &prompt);
    dlg.show();
    dlg.btnStartClick();
    ASSERT_EQ(dlg.logic().categorySn(), "1000");
    dlg.tvClass->setFocus();
    QTest::keyClick(dlg.tvClass, Qt::Key_Down);
    ASSERT_EQ(dlg.tvClass->currentKey(), key);
    EXPECT_EQ(dlg.logic().categorySn(), "1000");
    QTest::mouseClick(
        dlg.tvClass->viewport(), Qt::LeftButton, {}, dlg.tvClass->visualItemRect(dlg.tvClass->currentItem()).center());
    EXPECT_EQ(dlg.logic().categorySn(), "1001");
}

// The staged rows show whole what each column holds ("[20000001]" and the
// name); the last column, the status, takes the rest of the width.
TEST_F(ImportFormsTest, StagedRowsShowTheirTextsWhole)
{
    kav::TF_Spxxgl_Import dlg(set.session(), nullptr, &prompt);
    dlg.show();
    dlg.btnStartClick();
    dlg.btnClassNextClick();
    ASSERT_TRUE(
        dlg.openWorkbook(workbook({ "商品名称", "单位" }, { { "车载手机支架磁吸款", "个" }, { "鼠标", "个" } })));
    dlg.btnFieldsNext->click();
    QApplication::processEvents();
    QTableView* view = dlg.gridRows->view();
    const QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 2).data().toString(), "[20000001]车载手机支架磁吸款");
    const QFontMetrics fm(view->font());
    for (int c = 1; c + 1 < m->columnCount(); ++c)
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString t = m->index(r, c).data().toString();
            EXPECT_GE(view->columnWidth(c), fm.horizontalAdvance(t) + 8) << t.toStdString();
        }
}

// The mapped-column imports' list of staged rows: the tick, then the mark,
// the row and "导入状态"; no legend of marks above it; a staged row waits
// under its own mark until the import marks it imported or refused.
TEST_F(ImportFormsTest, MappedImportsListTickMarkAndImportState)
{
    const auto centre = [](const QAbstractItemModel* m, int row, int col) {
        return m->index(row, col).data(Qt::DecorationRole).value<QIcon>().pixmap(14, 14).toImage().pixelColor(7, 7);
    };
    const auto legendShown = [](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("符号：") && l->isVisibleTo(w))
                return true;
        return false;
    };
    const QColor waiting(0, 90, 210), imported(0, 160, 0), refused(210, 0, 0);
    // The staged list before the import.
    const auto staged = [&](kav::ExcelStagingView* v) {
        const QAbstractItemModel* m = v->view()->model();
        EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        EXPECT_EQ(centre(m, 0, 1), waiting);
        EXPECT_EQ(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), QString::fromUtf8("导入状态"));
        EXPECT_FALSE(legendShown(v));
        return m;
    };
    {
        SCOPED_TRACE("goods");
        kav::TF_Spxxgl_Import dlg(set.session(), nullptr, &prompt);
        dlg.show();
        dlg.btnStartClick();
        dlg.btnClassNextClick();
        ASSERT_TRUE(dlg.openWorkbook(workbook({ "商品名称", "单位" }, { { "内存条", "条" }, { "鼠标", "" } })));
        dlg.btnFieldsNext->click();
        const QAbstractItemModel* m = staged(dlg.gridRows);
        dlg.btnImport->click();
        EXPECT_EQ(centre(m, 0, 1), imported);
        EXPECT_EQ(centre(m, 1, 1), refused);
    }
    {
        SCOPED_TRACE("customers");
        kav::TF_Khgl_Import dlg(set.session(), nullptr, &prompt);
        dlg.show();
        ASSERT_TRUE(dlg.openWorkbook(workbook({ "客户名称" }, { { "新客户" } })));
        dlg.btnFieldsNext->click();
        const QAbstractItemModel* m = staged(dlg.gridRows);
        dlg.btnImport->click();
        EXPECT_EQ(centre(m, 0, 1), imported);
    }
}

// The mapping grid by window: the customer and supplier imports show a
// tick, an icon, the sheet's caption and the field; the goods import the
// tick, the caption and the field. In the supplier window a click on a ticked
// row's caption moves the focus to its field; an unticked row, and the other
// windows, keep it where it was.
TEST_F(ImportFormsTest, TheMappingGridByWindow)
{
    struct Case {
        const char* name;
        std::function<kav::MappedImportForm*()> window;
        QStringList header; // the sheet: a mapped column, then one no field takes
        QStringList captions;
        bool clickFocuses;
    };
    const QStringList withIcon { "", "", "Excel文件的字段", "数据库的字段" };
    const Case cases[] = {
        { "goods",
            [&] {
                auto* d = new kav::TF_Spxxgl_Import(set.session(), nullptr, &prompt);
                d->show();
                d->btnStartClick();
                d->btnClassNextClick();
                return d;
            },
            { "商品名称", "杂项" }, { "", "Excel文件的字段", "数据库的字段" }, false },
        { "customers", [&] { return new kav::TF_Khgl_Import(set.session(), nullptr, &prompt); }, { "客户名称", "杂项" },
            withIcon, false },
        { "suppliers", [&] { return new kav::TF_Ghsgl_Import(set.session(), nullptr, &prompt); },
            { "供货商名称", "杂项" }, withIcon, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kav::MappedImportForm> dlg(c.window());
        dlg->show();
        ASSERT_TRUE(dlg->openWorkbook(workbook(c.header, { { "一", "二" } })));
        kav::ImportMappingView* v = dlg->gridFields;
        QStringList captions;
        for (int col = 0; col < v->columnCount(); ++col)
            captions << (v->horizontalHeaderItem(col) ? v->horizontalHeaderItem(col)->text() : QString());
        EXPECT_EQ(captions, c.captions);
        const int icon = c.captions.size() == 4 ? 1 : -1;
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(icon >= 0 && v->item(row, icon) && !v->item(row, icon)->icon().isNull(), icon >= 0) << row;
        // Row 0 is ticked (its caption maps), row 1 is not.
        ASSERT_EQ(v->item(0, 0)->checkState(), Qt::Checked);
        ASSERT_EQ(v->item(1, 0)->checkState(), Qt::Unchecked);
        const int caption = mappingColumn(v, "Excel文件的字段");
        for (int row : { 1, 0 }) {
            v->setFocus();
            QTest::mouseClick(
                v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, caption)).center());
            EXPECT_EQ(dlg->focusWidget() == mappedField(v, row), c.clickFocuses && row == 0) << row;
        }
    }
}

// A workbook that cannot be read after one that was read leaves "下一步" of
// the customer import as it was; the auxiliary units' import takes it away,
// its next step would show what the failed workbook left staged.
TEST_F(ImportFormsTest, AFailedOpenAfterAGoodOne)
{
    const QString bad = set.path("bad.xlsx");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
    }
    kav::TF_Khgl_Import customers(set.session(), nullptr, &prompt);
    customers.show();
    ASSERT_TRUE(customers.openWorkbook(workbook({ "客户名称" }, { { "新客户" } })));
    ASSERT_TRUE(customers.btnFieldsNext->isEnabled());
    EXPECT_FALSE(customers.openWorkbook(bad));
    EXPECT_TRUE(customers.btnFieldsNext->isEnabled());
    customers.reject();
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_sj) values ('A1','甲','个',2)");
    kav::TF_Spxxgl_ImportFzdw units(set.session(), nullptr, &prompt);
    units.show();
    ASSERT_TRUE(units.openWorkbook(workbook({ "编号", "名称", "单位", "系数" }, { { "A1", "甲", "箱", "6" } })));
    ASSERT_TRUE(units.btnNext->isEnabled());
    EXPECT_FALSE(units.openWorkbook(bad));
    EXPECT_FALSE(units.btnNext->isEnabled());
    units.reject();
}

TEST_F(ImportFormsTest, CustomerImportIsOpenedByTheCustomerList)
{
    ASSERT_TRUE(kav::FormRegistry::instance().has("TF_Khgl_Import"));
    kav::TF_Khgl_Import dlg(set.session(), nullptr, &prompt);
    dlg.show();
    EXPECT_FALSE(dlg.btnFieldsNext->isEnabled());
    ASSERT_TRUE(dlg.openWorkbook(workbook({ "客户名称", "期初应收", "电话" }, { { "新客户", 100, "0755" } })));
    // Tick and field are independent here: the field of the unticked, unmapped
    // column can be chosen. The supplier window offers it on ticked rows only.
    auto fieldBox = [](kav::ImportMappingView* v, int row) { return mappedField(v, row); };
    ASSERT_NE(fieldBox(dlg.gridFields, 2), nullptr);
    EXPECT_TRUE(fieldBox(dlg.gridFields, 2)->isEnabled());
    {
        kav::TF_Ghsgl_Import suppliers(set.session(), nullptr, &prompt);
        suppliers.show();
        ASSERT_TRUE(suppliers.openWorkbook(workbook({ "供货商名称", "电话" }, { { "新供方", "0755" } })));
        ASSERT_NE(fieldBox(suppliers.gridFields, 1), nullptr);
        EXPECT_FALSE(fieldBox(suppliers.gridFields, 1)->isEnabled());
    }
    ASSERT_TRUE(dlg.openWorkbook(workbook({ "客户名称", "期初应收" }, { { "新客户", 100 } })));
    dlg.btnFieldsNext->click();
    EXPECT_EQ(dlg.grpRows->title(), "选择要导入的 客户资料（共1条记录）");
    dlg.btnImport->click();
    EXPECT_EQ(value("select kh_lwje from qmv_khxx where kh_name='新客户'"), "100");
}

TEST_F(ImportFormsTest, AuxiliaryUnitImportReadsThenWritesAndCloses)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_sj) values ('A1','甲','个',2)");
    kav::TF_Spxxgl_ImportFzdw dlg(set.session(), nullptr, &prompt);
    dlg.show();
    EXPECT_FALSE(dlg.btnNext->isEnabled());
    ASSERT_TRUE(dlg.openWorkbook(workbook({ "编号", "名称", "单位", "系数" }, { { "A1", "甲", "箱", "6" } })));
    dlg.btnNext->click();
    EXPECT_EQ(dlg.pages->currentIndex(), 1);
    dlg.btnImport->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(value("select g_sj from qmv_goodsdw where g_sn='A1'"), "12");
}

TEST_F(ImportFormsTest, CategoryMoveTakesTheCategoryOfTheGoodsList)
{
    set.db().exec("insert into qmv_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('1001','配件',3,1,3)");
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_TRUE(list.tvClass->selectText("配件"));
    ASSERT_TRUE(kav::FormRegistry::instance().has("TF_Spxxgl_Move"));
    const kav::GoodsSelection sel = kav::GoodsSelection::of(&list);
    EXPECT_EQ(sel.className, "配件");
    kav::TF_Spxxgl_Move dlg(set.session(), &list, &prompt, sel);
    auto* move = &dlg;
    move->show();
    ASSERT_TRUE(move->tvTarget->selectText("默认类别"));
    QTest::keyClick(move, Qt::Key_F5); // F5 moves, as "确定移动" does
    EXPECT_EQ(prompt.last(), "类别移动成功！");
    EXPECT_EQ(value("select gc_sn from qmv_goodsclass where gc_name='配件'"), "1000100");
}

// The current stock shows in red.
TEST_F(ImportFormsTest, TheGoodsListShowsTheCurrentStockInRed)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid,g_kc) "
                  "values ('R1','红字',' ',1,0,'个','1000',1,3)");
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    const auto* m = list.grid->model();
    EXPECT_EQ(m->data(m->index(0, m->columnOf("g_kc")), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_NE(m->data(m->index(0, m->columnOf("g_name")), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

// On the root of the goods list's category tree every menu item but
// "创建类别" is disabled, "类别移动" included; on a category it is enabled.
TEST_F(ImportFormsTest, TheRootOffersNoCategoryMove)
{
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    QMenu* menu = list.tvClass->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* move = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "类别移动(&Z)")
            move = a;
    ASSERT_NE(move, nullptr);
    const auto rightClick = [&](QTreeWidgetItem* item) {
        emit list.tvClass->customContextMenuRequested(list.tvClass->visualItemRect(item).center());
        menu->hide();
    };
    QTreeWidgetItem* root = list.tvClass->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->childCount(), 0);
    rightClick(root);
    EXPECT_FALSE(move->isEnabled());
    EXPECT_TRUE(menu->actions().first()->isEnabled()); // 创建类别
    rightClick(root->child(0));
    EXPECT_TRUE(move->isEnabled());
}

// The price-level dialog gives its ratio box the format as a hint, not as a
// line of its own.
TEST_F(ImportFormsTest, ThePriceLevelRatioHintsItsFormat)
{
    kav::TF_Spxxgl_Pfj dlg(set.session(), nullptr, &prompt, kav::GoodsSelection());
    EXPECT_EQ(dlg.tratio->toolTip(), "批发价=预设售价 X 0.xxxx 的格式");
    EXPECT_EQ(dlg.tratio->value(), 1);
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains("0.xxxx")) << l->text().toStdString();
}

TEST_F(ImportFormsTest, BillOfMaterialsQuantityDialog)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('P1','主机','台',1,0)");
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('C1','内存','条',0,0)");
    kav::TF_Cppl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.gridProducts->rowCount(), 1);
    EXPECT_EQ(list.LMsg->text(), "主机 的配料信息");
    kav::TF_Cppl_Sele sele(set.session(), &list, &prompt, kav::BomQuantity::Mode::Add, "C1", 0, "P1");
    EXPECT_EQ(sele.windowTitle(), "添加配料");
    sele.tsl->setValue(2);
    sele.btnOKClick();
    list.loadComponents();
    ASSERT_EQ(list.gridComponents->rowCount(), 1);
    EXPECT_EQ(list.gridComponents->text(0, "ck_name"), "主仓库");
}

// The bill-of-materials imports take F2, F5 and Esc: the letters N and P
// move no step (the buttons' Alt keys do).
TEST_F(ImportFormsTest, BillOfMaterialsImportHasNoLetterStepKeys)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name) values ('C1','内存','条')");
    kav::BomImportForm dlg(set.session(), nullptr, &prompt, kav::BomImport::Mode::ManyProducts);
    dlg.show();
    ASSERT_TRUE(dlg.openWorkbook(workbook({ "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" },
        { { "P1", "主机", "C1", "内存", 2, "主仓库" } })));
    ASSERT_TRUE(dlg.btnNext->isEnabled());
    QTest::keyClick(&dlg, Qt::Key_N);
    EXPECT_EQ(dlg.pages->currentIndex(), 0);
    dlg.btnNext->click();
    ASSERT_EQ(dlg.pages->currentIndex(), 1);
    QTest::keyClick(&dlg, Qt::Key_P);
    EXPECT_EQ(dlg.pages->currentIndex(), 1);
}

// Reading a long bill-of-materials sheet shows a progress window with 取消:
// pressed, the reading stops, nothing read stays and the next step waits for
// a workbook; left alone, the sheet is read.
TEST_F(ImportFormsTest, BillOfMaterialsReadingShowsItsProgressAndCanBeCancelled)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name) values ('C1','内存','条')");
    for (int i = 0; i < 10; ++i)
        set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name) values (?,'主机','台')", { QStringLiteral("P%1").arg(i) });
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({ QStringLiteral("P%1").arg(i % 10), "", "C1", "", 2, "主仓库" });
    const QString book = workbook({ "产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库" }, rows);
    kav::BomImportForm dlg(set.session(), nullptr, &prompt, kav::BomImport::Mode::ManyProducts);
    dlg.show();
    for (const bool cancel : { true, false }) {
        SCOPED_TRACE(cancel ? "cancelled" : "read");
        int shown = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* p = dlg.findChild<kav::ProgressDialog*>();
            if (!p || !p->isVisible() || !p->cancelButton() || !p->cancelButton()->isEnabled())
                return;
            ++shown;
            if (cancel)
                p->cancelButton()->click();
        });
        watch.start(0);
        EXPECT_EQ(dlg.openWorkbook(book), !cancel);
        watch.stop();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(dlg.btnNext->isEnabled(), !cancel);
        EXPECT_EQ(value("select count(*) from qmv_tempspxf2"), cancel ? "0" : "1000");
        // The products are marked only when the sheet was read.
        EXPECT_EQ(value("select count(*) from qmv_goods where g_tssp=1 and g_sn like 'P%'"), cancel ? "0" : "10");
    }
    EXPECT_TRUE(prompt.log.empty());
}

// The editor's two lists are headed by the product's name; the imports'
// check list by its own title.
TEST_F(ImportFormsTest, BillOfMaterialsEditorAndImportCaptions)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('P1','主机','台',1,0)");
    set.session().dlg.seleSn = "P1";
    kav::TF_Cppl_Add2 editor(set.session(), nullptr, &prompt);
    editor.show();
    EXPECT_EQ(editor.grpCandidates->title(), "(主机)的详细配料信息");
    EXPECT_EQ(editor.grpComponents->title(), "(主机)的已有配料");
    set.session().dlg.seleSn.clear();

    for (const auto mode : { kav::BomImport::Mode::OneProduct, kav::BomImport::Mode::ManyProducts }) {
        kav::BomImportForm dlg(set.session(), nullptr, &prompt, mode);
        bool titled = false;
        for (QLabel* l : dlg.findChildren<QLabel*>())
            titled = titled || l->text() == "选择要导入的配料";
        EXPECT_TRUE(titled);
    }
}

// With double-click picking on, a double click on a candidate before a
// product is chosen only says so: the product list stays hidden.
TEST_F(ImportFormsTest, BillOfMaterialsDoubleClickWithoutAProductOnlySaysSo)
{
    set.session().settings.values.insert("cs_tmzdsc", "1");
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ('C1','内存','条',0,0)");
    set.session().dlg.seleSn.clear();
    set.session().dlg.djContext = "new";
    kav::TF_Cppl_Add2 editor(set.session(), nullptr, &prompt);
    editor.show();
    ASSERT_GT(editor.gridCandidates->rowCount(), 0);
    editor.candidateActivated();
    EXPECT_EQ(prompt.texts(), QStringList { "请先选择产品信息，然后选择配料！" });
    EXPECT_FALSE(editor.pickerPanel->isVisible());
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "0");
    editor.reject();
    set.session().dlg.djContext.clear();
    set.session().dlg.seleSn.clear();
}

// A candidate dragged right of the candidate list is added through the
// quantity dialog (the dragged one, not the current one); a component
// dragged over the candidate list is deleted after the question. Dropped
// anywhere else, neither does anything.
TEST_F(ImportFormsTest, BillOfMaterialsEditorTakesDraggedRows)
{
    for (const char* g : { "('P1','主机','台',1,0)", "('C1','内存','条',0,0)", "('C2','硬盘','块',0,0)" })
        set.db().exec(
            QStringLiteral("insert into qmv_goods (g_sn,g_name,dw_name,g_tssp,g_jy) values ") + QString::fromUtf8(g));
    set.session().dlg.seleSn = "P1";
    set.session().dlg.djContext = "1";
    kav::TF_Cppl_Add2 editor(set.session(), nullptr, &prompt);
    editor.show();
    ASSERT_EQ(editor.gridCandidates->currentText("g_sn"), "C1");
    ASSERT_EQ(editor.gridCandidates->text(1, "g_sn"), "C2");
    const QPoint overCandidates = editor.gridCandidates->mapTo(&editor, editor.gridCandidates->rect().center());
    const QPoint rightOfThem = editor.gridComponents->mapTo(&editor, editor.gridComponents->rect().center());
    using Source = kav::TF_Cppl_Add2::DragSource;

    editor.beginDrag(Source::Candidate, 1);
    editor.dropAt(overCandidates);
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "0");
    onModal<kav::TF_Cppl_Sele>([](kav::TF_Cppl_Sele* d) { d->btnOKClick(); });
    editor.dropAt(rightOfThem);
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "1");
    EXPECT_EQ(value("select pl_gsn from qmv_plxx where g_sn='P1'"), "C2");
    ASSERT_EQ(editor.gridComponents->rowCount(), 1);

    editor.beginDrag(Source::Component, 0);
    editor.dropAt(rightOfThem);
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "1");
    prompt.yes();
    QMimeData mime;
    mime.setData("application/x-kavrend-bom-row", {});
    QDropEvent drop(QPointF(overCandidates), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(editor).event(&drop); // as delivered at the end of a drag
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.last(), "您确定要删除当前选中的配料吗！");
    EXPECT_EQ(value("select count(*) from qmv_plxx"), "0");
    editor.reject();
    set.session().dlg.djContext.clear();
    set.session().dlg.seleSn.clear();
}

} // namespace

// "产品配料" and the imports under "其他导入操作" open only while the goods
// list shows goods.
TEST_F(ImportFormsTest, TheGoodsListToolsOpenOnlyWithGoodsListed)
{
    set.session().settings.values.insert("cs_fzdw", "1"); // 导入辅助单位 shown
    // Whether the command opened a modal window (which is closed again).
    auto opens = [](const std::function<void()>& command) {
        auto opened = std::make_shared<bool>(false);
        QTimer::singleShot(0, [opened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                *opened = true;
                d->reject();
            }
        });
        command();
        QApplication::processEvents();
        return *opened;
    };
    for (const bool goods : { false, true }) {
        if (goods)
            set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,gc_sn,g_jy) select 'A1','甲','个',gc_sn,0 "
                          "from qmv_goodsclass where gc_pid<>0 order by gc_key limit 1");
        kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
        list.show();
        ASSERT_EQ(list.grid->rowCount(), goods ? 1 : 0);
        EXPECT_EQ(opens([&] { list.btnCppl->click(); }), goods) << "产品配料";
        int shown = 0;
        for (QAction* a : list.btnOtherImport->menu()->actions()) {
            if (!a->isVisible())
                continue; // 导入商品库位 is never offered
            ++shown;
            ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
            EXPECT_EQ(opens([a] { a->trigger(); }), goods) << a->text().toStdString();
        }
        EXPECT_EQ(shown, 2);
    }
}
