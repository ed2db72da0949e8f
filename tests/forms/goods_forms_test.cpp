#include "forms_test.h"
#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/register_masterdata_forms.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "qt_print.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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

} // namespace
