#include "core/system_settings.h"
#include "forms_test.h"
#include "masterdata/goods/forms/bulk_forms.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "masterdata/goods/goods_class_tree.h"
#include "masterdata/goods/goods_photos.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

using GoodsToolsFormsTest = kavtest::FormsTest;

// With the search by Enter, a category renamed after it was clicked lists
// the goods again by the search text, all categories; the name is stored
// as it was edited.
TEST_F(GoodsToolsFormsTest, RenamingACategoryListsTheGoodsAgain)
{
    set.db().exec("update qmv_xtcs set cs_hcj=1");
    kav::loadSystemSettings(set.session());
    kav::GoodsClassTree tree(set.session(), prompt);
    const int root = set.db().value("select gc_key from qmv_goodsclass where gc_pid=0").toInt();
    const int other = *tree.createClass(root);
    const QString otherSn = tree.node(other)->sn;
    for (const auto& [sn, cls] : { std::pair { "A1", QStringLiteral("1000") }, std::pair { "B1", otherSn } })
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                      "values (?,'商品','',1,0,'个',?,1)",
            { QString::fromUtf8(sn), cls });
    kav::TF_Spxxgl list(set.session(), nullptr, &prompt);
    list.show();
    ASSERT_EQ(list.grid->rowCount(), 2);
    ASSERT_TRUE(list.tvClass->selectKey(QString::number(other)));
    ASSERT_EQ(list.grid->rowCount(), 1);
    emit list.tvClass->renamed(QString::number(other), " 配件 ");
    EXPECT_EQ(list.grid->rowCount(), 2);
    EXPECT_EQ(set.db().value("select gc_name from qmv_goodsclass where gc_key=?", { other }), " 配件 ");
}

// The category dialog starts with nothing chosen: its caption names no
// category until one is clicked.
TEST_F(GoodsToolsFormsTest, TheCategoryDialogStartsWithNothingChosen)
{
    set.session().dlg.seleSn = "2";
    kav::TF_Spxxgl_Class dlg(set.session(), nullptr, &prompt);
    dlg.show();
    EXPECT_EQ(dlg.lblClass->text(), "选择商品类别：");
    dlg.btnOKClick();
    EXPECT_EQ(prompt.last(), "请选择商品类别！");
    ASSERT_TRUE(dlg.tvClass->selectText("默认类别"));
    EXPECT_EQ(dlg.lblClass->text(), "选择商品类别：默认类别");
}

// The batch delete shows the lines of its last run; declining the next run
// leaves them.
TEST_F(GoodsToolsFormsTest, DecliningABatchDeleteKeepsTheResultLines)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('U1','在用','',1,0,'个','1000',1)");
    set.db().exec("insert into qmv_jhsp (gl_djh,g_sn) values ('CJ24010110001','U1')");
    kav::GoodsSelection sel;
    sel.ids = { set.db().value("select id from qmv_goods where g_sn='U1'").toLongLong() };
    kav::TF_Spxxgl_Dele dlg(set.session(), nullptr, &prompt, sel);
    dlg.show();
    prompt.yes();
    dlg.btnOKClick();
    const QString line = "商品编号：U1 商品名称：在用  已发生过业务，单据号：CJ24010110001 不能删除！";
    ASSERT_EQ(dlg.mresult->toPlainText(), line);
    prompt.no();
    dlg.btnOKClick();
    EXPECT_EQ(prompt.last(), "您确定要删除选中商品信息吗！");
    EXPECT_EQ(dlg.mresult->toPlainText(), line);
}

// "清除(&Z)" of the modify dialog acts on a stored photo only: with none, a
// file browsed for the save stays chosen; with one, it goes at once.
TEST_F(GoodsToolsFormsTest, ClearInTheModifyDialogTouchesOnlyAStoredPhoto)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_zhxs,g_jy,dw_name,gc_sn,gc_cid) "
                  "values ('M1','改图','',1,0,'个','1000',1)");
    const qint64 id = set.db().value("select id from qmv_goods where g_sn='M1'").toLongLong();
    kav::TF_Spxxgl_Modi modi(set.session(), nullptr, &prompt, id);
    modi.show();
    QAction* clear = modi.btnPic->menu()->actions().value(2);
    ASSERT_NE(clear, nullptr);
    ASSERT_EQ(clear->text(), "清除(&Z)");
    modi.tpic->setText("/tmp/chosen.png");
    clear->trigger();
    EXPECT_EQ(modi.tpic->text(), "/tmp/chosen.png");
    EXPECT_TRUE(prompt.log.empty());

    kav::GoodsPhotos photos(set.session());
    ASSERT_TRUE(QDir().mkpath(photos.folder()));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photos.photoPath("M1"), "JPG"));
    prompt.yes();
    clear->trigger();
    EXPECT_EQ(prompt.last(), "您确定要删除当前会员的照片吗？");
    EXPECT_TRUE(modi.tpic->text().isEmpty());
    EXPECT_FALSE(photos.hasPhoto("M1"));
}

} // namespace
