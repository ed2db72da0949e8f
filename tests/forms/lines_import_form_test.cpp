/*
 * Drives the dialog that reads document lines from a workbook, as the purchase and sales windows
 * open it, and checks what reaches the document. A test writes a small sheet, hands onModal a
 * callback and then calls the window's importLines(), which runs the dialog modally while the
 * callback works its buttons and keys. The callback has to be in place before that call, because
 * the test body does not go on until the dialog is closed. Afterwards the last prompt, the
 * window's grid and the database tables are compared with the sheet. The rows read are also staged
 * per operator in qmv_tempspxf2, which some tests count directly.
 */
#include "forms_test.h"
#include "test_data.h"

#include "docui/docframe_import.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/register_purchase_forms.h"
#include "sales/forms/register_sales_forms.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spxs.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"

#include <QDir>
#include <QEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace kavtest {
namespace {

// Column order of the purchase sheets: the cells of a row are given in this order, price third and
// quantity fourth. The sales order sheets write out their own header, as theirs has 折扣率 between
// the two.
const QStringList kHeader { "商品编号", "商品名称", "单价", "数量", "备注" };

// Gives the tests two goods to import and the purchase windows. Tests of sales windows call
// registerSalesForms() themselves.
class LinesImportFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.session().settings.values.insert("cs_shdj", "0");
        // A sheet row without a code is matched by g_name, so the two names must differ and must
        // be spelled in the sheets exactly as here.
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_jy,dw_name,g_sptm,gc_sn) values "
                      "('10010001','金士顿内存条8G','JSD',168,168,0,0,'个','6910010001',''),"
                      "('10010002','希捷硬盘1TB','XJ',289,289,0,0,'个','6910010002','')");
        kav::registerPurchaseForms();
    }
};

TEST_F(LinesImportFormTest, TheReceiptImportsLinesThroughItsWindow)
{
    // One row for each way a line can go: the first has a code and no name, the second a name and
    // no code, the third a code that is not among the goods.
    const QString path = writeSheet(set.path("进货.xlsx"), kHeader,
        { { "10010001", QVariant(), 160, 5, "首批" }, { QVariant(), "希捷硬盘1TB", 280.5, 2, QVariant() },
            { "10010009", "未建档商品", 10, 1, QVariant() } });

    kav::TF_Cgjh f(set.session(), nullptr, &prompt);
    f.show();
    // Read before the import, so that the later comparison shows the lines went into this document
    // and not into one with a new number.
    const QString djh = f.jsn->text();
    // Unset or empty, the variable leaves shots empty and no picture is saved.
    const QString shots = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    bool opened = false;
    // The callback may capture locals by reference because it runs inside importLines(), while
    // they are still alive. A failing ASSERT in it leaves the callback and not the test, so the
    // outcome is checked again outside.
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        opened = true;
        EXPECT_EQ(d->objectName(), "TF_Cgjh_Import");
        EXPECT_EQ(d->windowTitle(), "采购单据导入");
        EXPECT_EQ(d->pages->currentIndex(), 0);
        // Next stays disabled until a workbook has been read.
        EXPECT_FALSE(d->btnNext->isEnabled());
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            d->resize(760, 480);
            d->grab().save(shots + "/cgjh_import_step1.png");
        }
        // Passing the path directly goes round the file dialog that the open button would show.
        ASSERT_TRUE(d->openWorkbook(path));
        d->btnNext->click();
        EXPECT_EQ(d->pages->currentIndex(), 1);
        QAbstractItemModel* m = d->grid->model();
        // The row that matches no goods stays in the preview with its reason in column 7, so the
        // count is 3 and not 2. Column 0 holds the status picture, which puts the code in column 1
        // and the price in column 5.
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "商品编号");
        EXPECT_EQ(m->data(m->index(1, 1)).toString(), "10010002"); // found by name
        EXPECT_EQ(m->data(m->index(1, 5)).toString(), "280.5");
        EXPECT_EQ(m->data(m->index(2, 7)).toString(), "商品不存在");
        if (!shots.isEmpty()) {
            d->grab().save(shots + "/cgjh_import.png");
        }
        // No reject() follows here, unlike in the runs that are cancelled: a finished import is
        // expected to close the dialog itself.
        d->btnImport->click();
    });
    f.importLines();
    // Had the dialog not come up, none of the checks in the callback would have run, and their
    // silence would look like success.
    ASSERT_TRUE(opened);
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条");
    EXPECT_EQ(f.jsn->text(), djh);
    ASSERT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_EQ(kav::numberBoxText(f.tyfje), "1361.00"); // 5 x 160 + 2 x 280.5
    EXPECT_TRUE(f.btnModi->isVisible());
    // group_concat joins the remarks of the matching lines, so a line written twice would read
    // "首批,首批" and fail.
    EXPECT_EQ(
        set.db().value("select group_concat(jh_bz) from qmv_jhsp where gl_djh=? and g_sn='10010001'", { djh }), "首批");
    if (!shots.isEmpty())
        f.grab().save(shots + "/cgjh_after_import.png");

    // Closed with Cancel: nothing more is written.
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        // The second run reads the same sheet but stops before the import, so the two lines from
        // the first run must be all the grid holds.
        ASSERT_TRUE(d->openWorkbook(path));
        d->reject();
    });
    f.importLines();
    EXPECT_EQ(f.gridLines->rowCount(), 2);
    // The answer has to be queued before reject(), so that a question raised on closing finds it
    // waiting.
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The order uses the same dialog class and the same title as the receipt; what differs is the
// object name.
TEST_F(LinesImportFormTest, TheOrderWindowOnlyNamesItsImport)
{
    const QString path = writeSheet(set.path("订货.xlsx"), kHeader, { { "10010002", QVariant(), 270, 4, QVariant() } });

    kav::TF_Cgd f(set.session(), nullptr, &prompt);
    f.show();
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgd_Import");
        EXPECT_EQ(d->windowTitle(), "采购单据导入");
        ASSERT_TRUE(d->openWorkbook(path));
        d->btnNext->click();
        d->btnImport->click();
    });
    f.importLines();
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    // 4 x 270, read from the database under the document's number, so the line is known to be
    // stored and not just shown in the grid.
    EXPECT_EQ(set.db().value("select jh_zje from qmv_cgsp where gl_djh=?", { f.jsn->text() }), "1080");
    EXPECT_TRUE(f.jsn->text().startsWith("CD"));
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The parent is a plain QWidget with no document behind it, and the registry is expected to give
// no dialog for it. d is declared after plain, so if a dialog were made it would be deleted before
// its parent and not twice.
TEST_F(LinesImportFormTest, OnlyADocumentWindowOpensAnImport)
{
    QWidget plain;
    std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Cgd_Import", set.session(), &plain));
    EXPECT_EQ(d, nullptr);
}

// The sales order's import moves between its steps by N and P whatever
// shift key is held, N also before a workbook was read; the sales bill's
// import keeps to the plain keys and to a workbook read first.
TEST_F(LinesImportFormTest, TheOrderImportStepsByNAndPInAnyState)
{
    // SetUp registers the purchase windows alone.
    kav::registerSalesForms();
    kav::TF_Spdd order(set.session(), nullptr, &prompt);
    order.show();
    bool opened = false;
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        opened = true;
        EXPECT_EQ(d->objectName(), "TF_Spdd_Import");
        // The button is disabled at this point, so the step to page 1 that follows shows that N
        // does not depend on it.
        EXPECT_FALSE(d->btnNext->isEnabled());
        QTest::keyClick(d, Qt::Key_N, Qt::ShiftModifier);
        EXPECT_EQ(d->pages->currentIndex(), 1);
        QTest::keyClick(d, Qt::Key_P, Qt::ShiftModifier);
        EXPECT_EQ(d->pages->currentIndex(), 0);
        QTest::keyClick(d, Qt::Key_N);
        EXPECT_EQ(d->pages->currentIndex(), 1);
        QTest::keyClick(d, Qt::Key_P);
        EXPECT_EQ(d->pages->currentIndex(), 0);
        d->reject();
    });
    order.importLines();
    EXPECT_TRUE(opened);
    order.reject();

    kav::TF_Spxs bill(set.session(), nullptr, &prompt);
    bill.show();
    // Reset, or the true left from the sales order would hide a sales bill import that did not
    // open.
    opened = false;
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        opened = true;
        EXPECT_EQ(d->objectName(), "TF_Spxs_Import");
        QTest::keyClick(d, Qt::Key_N);
        EXPECT_EQ(d->pages->currentIndex(), 0);
        d->reject();
    });
    bill.importLines();
    EXPECT_TRUE(opened);
    bill.reject();
}

// The purchase import: N and P are no keys of its own, its template link
// turns red under the mouse and blue again, and pressing "打开文件" empties
// what was read before, even when no workbook is chosen.
TEST_F(LinesImportFormTest, ThePurchaseImportsKeysLinkAndOpen)
{
    const QString path = writeSheet(set.path("进货.xlsx"), kHeader, { { "10010001", QVariant(), 160, 5, "首批" } });
    kav::TF_Cgjh f(set.session(), nullptr, &prompt);
    f.show();
    bool opened = false;
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        opened = true;
        EXPECT_EQ(d->link->colour(), "blue");
        // The events are sent straight to the link, so the result does not hang on where the real
        // mouse pointer is.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(d->link, &enter);
        EXPECT_EQ(d->link->colour(), "red");
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(d->link, &leave);
        EXPECT_EQ(d->link->colour(), "blue");
        ASSERT_TRUE(d->openWorkbook(path));
        EXPECT_FALSE(d->grid->view()->verticalHeader()->isHidden());
        // The workbook has been read by now, so staying on page 0 shows the key itself does
        // nothing, not that a sheet was wanting.
        QTest::keyClick(d, Qt::Key_N);
        EXPECT_EQ(d->pages->currentIndex(), 0);
        // The button leads to page 1, so that P has a page to go back from and its having no
        // effect can be seen.
        d->btnNext->click();
        QTest::keyClick(d, Qt::Key_P);
        EXPECT_EQ(d->pages->currentIndex(), 1);
        d->btnBack->click();
        ASSERT_TRUE(d->openWorkbook(path));
        // The sheet has been read twice by now, yet one row is staged: a second read does not add
        // to the first.
        EXPECT_EQ(set.db().value("select count(*) from qmv_tempspxf2 where a_name='admin'"), "1");
        // btnOpenClick() blocks in the file dialog, so its dismissal is queued first and runs in
        // that dialog's event loop. The cast leaves any other modal window alone.
        QTimer::singleShot(0, [] {
            if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                fd->reject();
        });
        d->btnOpenClick();
        // The staged rows live both in memory and in the operator's rows of the table, and both
        // must be emptied.
        EXPECT_EQ(d->logic().staging().rows().size(), 0u);
        EXPECT_EQ(set.db().value("select count(*) from qmv_tempspxf2 where a_name='admin'"), "0");
        // The counts went with the rows: the import tells there is nothing
        // to import rather than a workbook imported.
        d->btnImportClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("模板中没有数据，不能进行导入操作！"));
        EXPECT_EQ(set.db().value("select count(*) from qmv_jhsp"), "0");
        d->reject();
    });
    f.importLines();
    EXPECT_TRUE(opened);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

// The sales order's import numbers no rows; "上一步" and closing keep the
// rows read, and importing after "上一步" takes them.
TEST_F(LinesImportFormTest, TheSalesOrderImportKeepsItsRowsOverBack)
{
    kav::registerSalesForms();
    // Stock for the goods on the sales order: 10 on hand in warehouse 100001, against the 2 that
    // the sheet orders.
    set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10010001','100001',10,150)");
    const QString path = writeSheet(set.path("订单.xlsx"), { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" },
        { { "10010001", QVariant(), 200, 1, 2, QVariant() } });
    kav::TF_Spdd order(set.session(), nullptr, &prompt);
    order.show();
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        EXPECT_EQ(d->link->colour(), "");
        ASSERT_TRUE(d->openWorkbook(path));
        EXPECT_TRUE(d->grid->view()->verticalHeader()->isHidden());
        d->reject();
    });
    order.importLines();
    // Counted after the dialog was rejected, which shows that closing leaves the staged row in
    // place.
    EXPECT_EQ(set.db().value("select count(*) from qmv_tempspxf2 where a_name='admin'"), "1");
    onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
        ASSERT_TRUE(d->openWorkbook(path));
        d->btnNext->click();
        d->btnBack->click();
        EXPECT_EQ(d->pages->currentIndex(), 0);
        // Going back disables Next although a row is still staged. The import is therefore started
        // by calling importWorkbook() from page 0.
        EXPECT_FALSE(d->btnNext->isEnabled());
        // One row, although the earlier dialog had left one in the table: reading the sheet again
        // replaced it.
        EXPECT_EQ(d->logic().staging().rows().size(), 1u);
        d->importWorkbook();
    });
    order.importLines();
    EXPECT_EQ(prompt.last(), "导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条");
    EXPECT_EQ(set.db().value("select count(*) from qmv_xssp where g_sn='10010001'"), "1");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    order.reject();
}

// The preview of each import of lines shows the status picture, then
// 商品编号, 商品名称, 单位, 规格型号, 单价, 数量 and 提示信息, and nothing
// else: the row's id, amount, operator and (for the sales order) status
// code and discount stay out of sight.
TEST_F(LinesImportFormTest, ThePreviewShowsItsColumnsOnly)
{
    kav::registerSalesForms();
    set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('10010001','100001',10,150)");
    const QStringList shown { "商品编号", "商品名称", "单位", "规格型号", "单价", "数量", "提示信息" };
    const QString purchase = writeSheet(set.path("进货.xlsx"), kHeader, { { "10010001", QVariant(), 160, 5, "首批" } });
    // A discount of 0.9 gives the discount column a value of its own, so the column must be hidden
    // even when it has something to show.
    const QString order = writeSheet(set.path("订单.xlsx"), { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" },
        { { "10010001", QVariant(), 200, 0.9, 2, "急" } });
    kav::TF_Cgjh cgjh(set.session(), nullptr, &prompt);
    kav::TF_Cgd cgd(set.session(), nullptr, &prompt);
    kav::TF_Spdd spdd(set.session(), nullptr, &prompt);
    // The pointers do not own the forms. These are locals declared before the array and outlive
    // it.
    const struct {
        kav::DocFrameForm* form;
        QString path;
    } cases[] = { { &cgjh, purchase }, { &cgd, purchase }, { &spdd, order } };
    for (const auto& c : cases) {
        // The three windows share the assertions below, so a failure needs the window's name to be
        // told apart.
        SCOPED_TRACE(c.form->objectName().toStdString());
        c.form->show();
        onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
            ASSERT_TRUE(d->openWorkbook(c.path));
            d->btnNext->click();
            QTableView* v = d->grid->view();
            QAbstractItemModel* m = v->model();
            ASSERT_EQ(m->rowCount(), 1);
            EXPECT_FALSE(v->isColumnHidden(0));
            EXPECT_FALSE(m->data(m->index(0, 0), Qt::DecorationRole).isNull()); // the status picture
            QStringList captions;
            // Hidden columns are still part of the model, so the view is asked about each one.
            // Column 0 is left out here because its picture was checked above; the captions are
            // compared in order.
            for (int col = 1; col < m->columnCount(); ++col)
                if (!v->isColumnHidden(col))
                    captions << m->headerData(col, Qt::Horizontal).toString();
            EXPECT_EQ(captions, shown);
            d->reject();
        });
        c.form->importLines();
        prompt.answers.push_back(kav::Prompt::Answer::No);
        c.form->reject();
    }
}

} // namespace
} // namespace kavtest
