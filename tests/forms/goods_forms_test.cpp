#include "forms_test.h"
#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/dictionary_forms.h"
#include "masterdata/goods/forms/register_masterdata_forms.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/goods_photos.h"
#include "qt_print.h"
#include "save_dialog_probe.h"
#include "test_data.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/report/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using GoodsFormsTest = kavtest::FormsTest;

TEST_F(GoodsFormsTest, GoodsAddedThroughTheDialogIsFoundByItsShortCode)
{
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.tvClass->topLevelItemCount(), 1);
    EXPECT_EQ(list.tvClass->topLevelItem(0)->text(0), "所有类别");
    EXPECT_EQ(list.grid->rowCount(), 0);

    onModal<kav::TF_Spxxgl_Add>([](kav::TF_Spxxgl_Add* add) {
        // Choose "默认类别" in the category panel, then fill and save.
        add->btnClassClick();
        ASSERT_TRUE(add->tvClass->selectText("默认类别"));
        add->btnClassOKClick();
        EXPECT_EQ(add->tgcname->text(), "默认类别");
        EXPECT_EQ(add->tsn->text(), "20000001");
        add->tname->setText("金士顿内存条");
        add->comDw->setEditText("条");
        add->btnOK->click();
        EXPECT_TRUE(add->tname->text().isEmpty()); // ready for the next goods item
        EXPECT_EQ(add->tsn->text(), "20000002");
        EXPECT_EQ(add->comDw->currentText(), "条"); // the unit stays
        add->btnExit->click();
    });
    list.btnAddClick();
    EXPECT_EQ(list.grid->rowCount(), 1);

    list.tkey->setText("jsd");
    list.tkeyEnter();
    ASSERT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.grid->text(0, "g_name"), "金士顿内存条");
    EXPECT_EQ(list.grid->text(0, "g_jm"), "JSDNCT");
    list.tkey->setText("xyz");
    list.tkeyEnter();
    EXPECT_EQ(list.grid->rowCount(), 0);
    EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
}

// The unit kept from the goods item saved before is replaced by what the
// operator types into the box, however the box was reached: a click into
// it, Tab, or Enter from the barcode above it.
TEST_F(GoodsFormsTest, TypingIntoTheUnitBoxReplacesTheKeptUnit)
{
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    enum class Reach { Click, Tab, Enter };
    QStringList units;
    onModal<kav::TF_Spxxgl_Add>([&](kav::TF_Spxxgl_Add* add) {
        add->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(add));
        add->btnClassClick();
        ASSERT_TRUE(add->tvClass->selectText("默认类别"));
        add->btnClassOKClick();
        add->tname->setText("液晶显示器");
        add->comDw->setEditText("台");
        add->btnOK->click();
        ASSERT_EQ(add->comDw->currentText(), "台"); // kept for the next goods item
        for (Reach how : { Reach::Click, Reach::Tab, Reach::Enter }) {
            add->comDw->setEditText("台");
            add->tsptm->setFocus();
            QApplication::processEvents();
            QLineEdit* box = add->comDw->lineEdit();
            switch (how) {
            case Reach::Click:
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
                break;
            case Reach::Tab:
                QTest::keyClick(add->tsptm, Qt::Key_Tab);
                break;
            case Reach::Enter:
                QTest::keyClick(add->tsptm, Qt::Key_Return);
                break;
            }
            QApplication::processEvents();
            EXPECT_TRUE(box->hasFocus());
            // A character typed through the input method, as Chinese is.
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("张"));
            QApplication::sendEvent(box, &typed);
            units << add->comDw->currentText();
        }
        add->btnExit->click();
    });
    list.btnAddClick();
    EXPECT_EQ(units, QStringList({ "张", "张", "张" }));
}

// Opened from a document form, the dialog closes on the save and leaves the
// new code for the form to take as its line.
TEST_F(GoodsFormsTest, AddedFromADocumentFormTheNewCodeGoesBack)
{
    set.session().dlg.djContext = "cgjh";
    onModal<kav::TF_Spxxgl_Add>([](kav::TF_Spxxgl_Add* add) {
        add->btnClassClick();
        ASSERT_TRUE(add->tvClass->selectText("默认类别"));
        add->btnClassOKClick();
        add->tname->setText("显示器");
        add->comDw->setEditText("台");
        add->btnOK->click();
    });
    kav::TF_Spxxgl_Add add(set.session(), nullptr, &prompt);
    EXPECT_EQ(add.exec(), QDialog::Accepted) << prompt.last().toStdString();
    EXPECT_EQ(set.session().dlg.seleSn, "20000001");
    EXPECT_EQ(set.db().value("select g_name from qmv_goods where g_sn='20000001'"), "显示器");
    set.session().dlg.djContext.clear();
}

// The opening stock typed on the first tab counts whichever tab is showing
// when the operator saves.
TEST_F(GoodsFormsTest, TypedOpeningStockIsSavedFromEitherTab)
{
    set.db().exec("update qmv_xtcs set cs_fzdw=1");
    kav::loadSystemSettings(set.session());
    struct Case {
        int tab;
        double jj;
        bool asksAboutThePrice;
    };
    int n = 0;
    for (const Case c : { Case { 0, 3, false }, Case { 1, 3, false }, Case { 1, 0, true } }) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << ", preset price " << c.jj);
        const QString name = QStringLiteral("内存条%1").arg(++n);
        prompt.clear();
        onModal<kav::TF_Spxxgl_Add>([&](kav::TF_Spxxgl_Add* add) {
            ASSERT_TRUE(add->pageControl->isTabVisible(1));
            add->btnClassClick();
            ASSERT_TRUE(add->tvClass->selectText("默认类别"));
            add->btnClassOKClick();
            add->tname->setText(name);
            add->comDw->setEditText("条");
            add->tjj->setValue(c.jj);
            add->tqckc->setValue(10);
            add->pageControl->setCurrentIndex(c.tab);
            add->btnOK->click();
            add->btnExit->click();
        });
        kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
        list.show();
        list.btnAddClick();
        const QString sn = set.db().value("select g_sn from qmv_goods where g_name=?", { name });
        ASSERT_FALSE(sn.isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(set.db().value("select g_kc from qmv_goods where g_sn=?", { sn }), "10");
        EXPECT_EQ(set.db().value("select sum(kc_sl) from qmv_kcsp where g_sn=?", { sn }), "10");
        EXPECT_EQ(set.db().value("select gl_sl from qmv_goodslist where g_sn=? and gl_flag='qc'", { sn }), "10");
        EXPECT_EQ(prompt.said(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                             "点击“是”保存数据，点击“否”修改预设进价。")),
            c.asksAboutThePrice);
    }
}

// A dialog of the goods list closes and the list shows again: its opening
// steps run once more, so a search typed before is dropped, the root
// category is selected and the whole list shows, the modified goods focused.
TEST_F(GoodsFormsTest, ClosingADialogRunsTheOpeningStepsOfTheListAgain)
{
    for (const char* sn : { "A1", "B2", "C3" })
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                      "values (?,?,'',1,0,'个','1000',1)",
            { QString::fromUtf8(sn), QStringLiteral("商品") + QString::fromUtf8(sn) });
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 3);
    QTest::keyClicks(list.tkey, "B3");
    QTest::keyClick(list.tkey, Qt::Key_Backspace);
    QTest::keyClicks(list.tkey, "2");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    ASSERT_EQ(list.grid->rowCount(), 1);
    list.grid->view()->selectRow(0);
    ASSERT_EQ(list.focusedGoodsCode(), "B2");
    onModal<kav::TF_Spxxgl_Modi>([](kav::TF_Spxxgl_Modi* modi) { modi->btnExit->click(); });
    list.btnModiClick();
    EXPECT_TRUE(list.tkey->text().isEmpty());
    EXPECT_EQ(list.grid->rowCount(), 3);
    EXPECT_EQ(list.tvClass->currentItem(), list.tvClass->topLevelItem(0));
    EXPECT_EQ(list.focusedGoodsCode(), "B2");
}

// "导出" writes the goods grid as it stands: with no goods listed the save
// dialog opens all the same.
TEST_F(GoodsFormsTest, TheExportOpensItsSaveDialogOnAnEmptyList)
{
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    QTest::keyClicks(list.tkey, "NOSUCHGOODS");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    ASSERT_EQ(list.grid->rowCount(), 0);
    EXPECT_TRUE(kavtest::opensFileDialog([&] { list.btnExportClick(); }));
}

// "打印商品信息" and both label prints preview what their statement gives,
// an empty list too (no goods selected: the label statement takes id 0).
TEST_F(GoodsFormsTest, ThePrintsPreviewAnEmptyListToo)
{
    QDir().mkpath(set.path("report"));
    const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
    for (const char* f : { "spxxgl.fr3", "goodsprice.fr3" })
        QFile::copy(shipped.filePath(f), set.path(QString("report/") + f));
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    QTest::keyClicks(list.tkey, "NOSUCHGOODS");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    ASSERT_EQ(list.grid->rowCount(), 0);
    const std::pair<const char*, std::function<void()>> prints[] = {
        { "打印商品信息", [&] { list.printGoods(); } },
        { "打印被选择商品的标价签", [&] { list.printLabels(true); } },
        { "打印所有商品的标价签", [&] { list.printLabels(false); } },
    };
    for (const auto& [name, print] : prints) {
        bool previewed = false;
        QTimer::singleShot(0, [&previewed] {
            if (auto* pv = dynamic_cast<kav::ReportPreview*>(QApplication::activeModalWidget())) {
                previewed = true;
                pv->reject();
            }
        });
        print();
        QCoreApplication::processEvents();
        EXPECT_TRUE(previewed) << name;
    }
    EXPECT_TRUE(prompt.texts().empty());
}

// With "单击显示图片" ticked a click on a goods cell shows its photo, also a
// second click on the same row after the photo was put away.
TEST_F(GoodsFormsTest, AClickOnAGoodsCellShowsItsPhoto)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('P1','有图',' ',1,0,'个','1000',1)");
    kav::GoodsPhotos photos(set.session());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(photos.photoPath("P1")).path()));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photos.photoPath("P1"), "JPG"));
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    QTest::mouseClick(list.cbShowPic, Qt::LeftButton);
    ASSERT_TRUE(list.cbShowPic->isChecked());
    QTableView* view = list.grid->view();
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_TRUE(list.imgPhoto->isVisible()) << "click " << i + 1;
        QTest::mouseClick(list.imgPhoto, Qt::LeftButton); // puts it away
        EXPECT_FALSE(list.imgPhoto->isVisible());
    }
}

// The photo shown is that of the goods the list stands on: moved there by a
// key, the box shows that goods item's photo, or goes away when it has none.
TEST_F(GoodsFormsTest, ThePhotoShownFollowsTheCurrentGoods)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('P1','红图',' ',1,0,'个','1000',1),('P2','蓝图',' ',1,0,'个','1000',1),"
                  "('P3','无图',' ',1,0,'个','1000',1)");
    kav::GoodsPhotos photos(set.session());
    const auto save = [&photos](const char* code, Qt::GlobalColor colour) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(photos.photoPath(code)).path()));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(photos.photoPath(code), "PNG"));
    };
    save("P1", Qt::red);
    save("P2", Qt::blue);
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    list.grid->sortBy("g_sn", false);
    ASSERT_EQ(list.grid->rowCount(), 3);
    QTest::mouseClick(list.cbShowPic, Qt::LeftButton);
    QTableView* view = list.grid->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    ASSERT_EQ(list.grid->currentText("g_sn"), "P1");
    ASSERT_TRUE(list.imgPhoto->isVisible());
    const auto shownColour = [&list] {
        const QPixmap p = list.imgPhoto->pixmap();
        return p.isNull() ? QColor() : p.toImage().pixelColor(p.width() / 2, p.height() / 2);
    };
    EXPECT_GT(shownColour().red(), 200);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(list.grid->currentText("g_sn"), "P2");
    EXPECT_TRUE(list.imgPhoto->isVisible());
    EXPECT_GT(shownColour().blue(), 200);
    EXPECT_LT(shownColour().red(), 60);
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(list.grid->currentText("g_sn"), "P3");
    EXPECT_FALSE(list.imgPhoto->isVisible());
}

// On a list that shows no goods (goods exist, the search finds none) the
// commands that act on the focused or the selected goods item do nothing:
// no dialog, no question, no message, no statement, no filter, nothing
// copied, the search kept and the disabled goods not shown.
TEST_F(GoodsFormsTest, RowCommandsDoNothingOnAnEmptyList)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('E1','有货','',1,0,'个','1000',1)");
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    QTest::keyClicks(list.tkey, "zzz");
    QTest::keyClick(list.tkey, Qt::Key_Return);
    ASSERT_EQ(list.grid->rowCount(), 0);
    auto goods
        = [&] { return kavtest::rowsText(set.db(), "select id,g_sn,g_jy,g_gdcbj,gc_sn from qmv_goods order by id"); };
    const QString before = goods();
    const QString statement = list.grid->model()->query().statement();
    QStringList opened;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << QString::fromUtf8(d->metaObject()->className());
            d->reject();
        }
    });
    watchdog.start(20);
    QTableView* view = list.grid->view();
    // The item of the pop-up menu as a right click on the list opens it.
    auto menuItem = [&](const QString& caption) {
        Q_EMIT view->customContextMenuRequested(QPoint(5, 5));
        QAction* found = nullptr;
        for (QAction* a : list.gridMenu->actions())
            if (a->text() == caption)
                found = a;
        list.gridMenu->close();
        return found;
    };
    auto choose = [&](const QString& caption) {
        QAction* chosen = menuItem(caption);
        ASSERT_NE(chosen, nullptr) << caption.toStdString();
        ASSERT_TRUE(chosen->isEnabled()) << caption.toStdString();
        chosen->trigger();
    };
    const std::vector<std::pair<QString, std::function<void()>>> commands {
        { "修改", [&] { QTest::mouseClick(list.btnModi, Qt::LeftButton); } },
        { "Enter", [&] { QTest::keyClick(view, Qt::Key_Return); } },
        { "double click", [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); } },
        { "修改(&L)", [&] { choose("修改(&L)"); } },
        { "删除", [&] { QTest::mouseClick(list.btnDele, Qt::LeftButton); } },
        { "删除(&M)", [&] { choose("删除(&M)"); } },
        { "复制(&N)", [&] { choose("复制(&N)"); } },
        { "禁用(&S)", [&] { choose("禁用(&S)"); } },
        { "批量禁用(&T)", [&] { choose("批量禁用(&T)"); } },
        { "显示该类别商品(&V)", [&] { choose("显示该类别商品(&V)"); } },
        { "查看图片(&D)", [&] { choose("查看图片(&D)"); } },
    };
    for (const auto& [name, run] : commands) {
        run();
        QTest::qWait(60);
        const std::string what = name.toStdString();
        EXPECT_TRUE(opened.isEmpty()) << what << ": " << opened.join(',').toStdString();
        EXPECT_TRUE(prompt.log.empty()) << what << ": " << prompt.texts().join(',').toStdString();
        EXPECT_EQ(goods(), before) << what;
        EXPECT_EQ(list.grid->model()->query().statement(), statement) << what;
        EXPECT_EQ(list.tkey->text(), "zzz") << what;
        EXPECT_FALSE(list.cbShowJy->isChecked()) << what;
        EXPECT_EQ(list.grid->rowCount(), 0) << what;
        QAction* paste = menuItem("粘贴(&O)");
        ASSERT_NE(paste, nullptr);
        EXPECT_FALSE(paste->isEnabled()) << what; // nothing was copied
        const auto& dlg = set.session().dlg;
        EXPECT_TRUE(dlg.openMode.isEmpty() && dlg.picName.isEmpty() && dlg.djContext.isEmpty()) << what;
        opened.clear();
        prompt.log.clear();
    }
}

// The auxiliary units' grid of the add and the modify dialog shows the
// purchase and the sale price only to an operator who may see them, as the
// goods list does.
TEST_F(GoodsFormsTest, UnitGridPricesFollowThePriceRights)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('U1','有单位','',1,0,'个','1000',1)");
    const qint64 id = set.db().value("select id from qmv_goods where g_sn='U1'").toLongLong();
    const struct {
        bool cost, sale;
    } cases[] = { { true, true }, { false, true }, { true, false }, { false, false } };
    for (const auto& c : cases) {
        set.session().settings.canSeeCbj = c.cost;
        set.session().settings.canSeeXsj = c.sale;
        const std::string what = std::string("cost ") + (c.cost ? "1" : "0") + " sale " + (c.sale ? "1" : "0");
        kav::TF_Spxxgl_Add add(set.session(), nullptr, &prompt);
        add.show();
        EXPECT_EQ(add.gridDw->isColumnShown("g_jj"), c.cost) << "add, " << what;
        EXPECT_EQ(add.gridDw->isColumnShown("g_sj"), c.sale) << "add, " << what;
        EXPECT_TRUE(add.gridDw->isColumnShown("g_zhxs")) << "add, " << what;
        add.hide();
        kav::TF_Spxxgl_Modi modi(set.session(), nullptr, &prompt, id);
        modi.show();
        EXPECT_EQ(modi.gridDw->isColumnShown("g_jj"), c.cost) << "modify, " << what;
        EXPECT_EQ(modi.gridDw->isColumnShown("g_sj"), c.sale) << "modify, " << what;
        modi.hide();
    }
}

TEST_F(GoodsFormsTest, WindowsAreRegisteredByClassName)
{
    kav::registerMasterdataForms();
    for (const char* name : { "TF_Spxxgl", "TF_Spxxgl_Add", "TF_Spxxgl_Pic2", "TF_Ckgl", "TF_Dwgl", "TF_HJxx" }) {
        std::unique_ptr<QDialog> dlg(kav::FormRegistry::instance().create(name, set.session(), nullptr));
        EXPECT_NE(dlg, nullptr) << name;
    }
}

TEST_F(GoodsFormsTest, WarehouseListAddsAWarehouse)
{
    kav::TF_Ckgl list(set.session(), nullptr, &prompt);
    list.show();
    EXPECT_EQ(list.grid->rowCount(), 1);
    onModal<kav::TF_Ckgl_Add>([](kav::TF_Ckgl_Add* add) {
        add->tname->setText("二号库");
        add->tvAdmin->setCheckedKeys({ "admin" });
        add->btnOK->click();
    });
    list.btnAddClick();
    ASSERT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(list.grid->text(1, "ck_aname"), "admin,");
    // The operators' column shows the list as it is stored, the comma after
    // the last name too.
    EXPECT_EQ(list.grid->model()->displayText(1, list.grid->model()->columnOf("ck_aname")), "admin,");
}

// After an add the list reopens the statement it shows: a text typed into
// the quick-search box without F2 filters nothing.
TEST_F(GoodsFormsTest, WarehouseListReopensWhatItShowsAfterAnAdd)
{
    kav::TF_Ckgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 1);
    QTest::keyClicks(list.tkey, "zzz");
    onModal<kav::TF_Ckgl_Add>([](kav::TF_Ckgl_Add* add) {
        add->tname->setText("B");
        add->tvAdmin->setCheckedKeys({ "admin" });
        add->btnOK->click();
    });
    list.btnAddClick();
    EXPECT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(list.tkey->text(), "zzz");
}

TEST_F(GoodsFormsTest, PhotoViewerSaysWhenThereIsNoPhoto)
{
    QTimer::singleShot(50, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<QDialog*>(w)->reject();
    });
    kav::showGoodsPhoto(set.session(), nullptr, &prompt, "../nothing");
    EXPECT_EQ(prompt.last(), "图片不存在！");
    EXPECT_TRUE(set.session().dlg.picName.isEmpty());
}

// A dictionary list has a current row as soon as it shows and after each
// reopening, so "确定" picks a name without a click. A deleted shelf leaves
// the shelf after it current (the one before it when it was the last); an
// added shelf is the current row even when an older shelf has its name.
TEST_F(GoodsFormsTest, DictionaryListsKeepTheRowThePickTakes)
{
    set.session().dlg.callerForm = "spxxgl_add";
    {
        kav::TF_Dwgl units(set.session(), nullptr, &prompt);
        units.show();
        ASSERT_GT(units.grid->rowCount(), 2);
        units.btnOKClick();
        EXPECT_EQ(units.writtenBack().value_or("-"), units.grid->text(0, "dw_name"));
    }
    {
        kav::TF_Dwgl units(set.session(), nullptr, &prompt);
        units.show();
        units.grid->setCurrentRow(1);
        prompt.yes();
        units.btnDeleClick();
        EXPECT_EQ(units.grid->currentRow(), 0); // reopened
        EXPECT_EQ(units.writtenBack().value_or("-"), units.grid->text(0, "dw_name"));
    }

    set.db().exec("insert into qmv_hjxx (hj_sn,hj_name) values ('100002','A'),('100003','B'),('100004','C')");
    kav::TF_HJxx shelves(set.session(), nullptr, &prompt);
    shelves.show();
    ASSERT_EQ(shelves.grid->rowCount(), 4);
    const struct {
        int row;
        const char* current;
    } deletions[] = { { 1, "B" }, { 2, "B" } }; // A in the middle, then C at the end
    for (const auto& d : deletions) {
        shelves.grid->setCurrentRow(d.row);
        prompt.yes();
        shelves.btnDeleClick();
        EXPECT_EQ(shelves.grid->currentText("hj_name"), d.current);
        EXPECT_EQ(shelves.writtenBack().value_or("-"), d.current);
    }
    onModal<kav::DictionaryAddForm>([](kav::DictionaryAddForm* add) {
        QTest::keyClicks(add->tname, "B");
        add->btnOK->click();
    });
    shelves.btnAddClick();
    EXPECT_EQ(shelves.grid->currentText("hj_sn"), "100004"); // the older B is 100003
    set.session().dlg.callerForm.clear();
}

// A goods dialog's combo is filled again only when the dictionary list
// writes a name back: a shelf added and left with "退出" is not offered yet
// (adding a shelf writes nothing back); the list's "确定" writes back.
TEST_F(GoodsFormsTest, GoodsDialogCombosFollowOnlyWhatTheListWritesBack)
{
    kav::TF_Spxxgl_Add add(set.session(), nullptr, &prompt);
    add.show();
    onModal<kav::DictionaryListForm>([this](kav::DictionaryListForm* list) {
        onModal<kav::DictionaryAddForm>([](kav::DictionaryAddForm* a) {
            QTest::keyClicks(a->tname, "Z9");
            a->btnOK->click();
        });
        list->btnAddClick();
        list->reject();
    });
    add.btnHj->click();
    EXPECT_EQ(set.db().value("select count(*) from qmv_hjxx where hj_name='Z9'"), "1");
    EXPECT_LT(add.comHj->findText("Z9"), 0);
    onModal<kav::DictionaryListForm>([](kav::DictionaryListForm* list) { list->btnOKClick(); });
    add.btnHj->click();
    EXPECT_GE(add.comHj->findText("Z9"), 0);
    add.reject();
}

} // namespace
