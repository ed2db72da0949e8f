// The front desk's and the repair order editor's customer boxes, the
// template editor's lines grid and the warranty-note list, driven offscreen.
#include "forms_test.h"
#include "pc_parts.h"

#include "core/db/db.h"
#include "docui/party_panel.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/wxgl_editor.h"
#include "widgets/data_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kav;

namespace kavtest {
namespace {

class FrontDeskKeysTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        addPcParts(set.session());
    }
};

// Releasing any key in the front desk's customer box shows the customer
// list, a key that types nothing (an arrow, End) too.
TEST_F(FrontDeskKeysTest, AnyKeyReleasedInTheCustomerBoxShowsTheList)
{
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    ASSERT_FALSE(f.RzPanelKh->isVisible());
    const QString before = f.tkh->text();
    QTest::keyClick(f.tkh, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(f.tkh->text(), before);
    EXPECT_TRUE(f.RzPanelKh->isVisible());
    f.RzPanelKh->hide();
    QTest::keyClick(f.tkh, Qt::Key_Left);
    EXPECT_TRUE(f.RzPanelKh->isVisible());
    f.hide();
}

// In the repair order editor each key released in the name box shows the
// list filtered by the name; Esc closes the list and its release leaves it
// closed.
TEST_F(FrontDeskKeysTest, EachKeyReleasedInTheRepairCustomerBoxShowsTheList)
{
    TF_Wxgl_Add2 e(set.session(), nullptr, &prompt, QString());
    e.show();
    QApplication::processEvents();
    ASSERT_FALSE(e.RzPanelKh->isVisible());
    QTest::keyClick(e.tkhname, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_TRUE(e.RzPanelKh->isVisible());
    QTest::keyClick(e.tkhname, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(e.RzPanelKh->isVisible());
    EXPECT_TRUE(e.isVisible());
    QTest::keyClick(e.tkhname, Qt::Key_Backspace);
    EXPECT_TRUE(e.RzPanelKh->isVisible());
    e.RzPanelKh->hide();
    e.reject();
}

// The template editor chooses a part through the ellipsis button of
// 规格型号 only: a double-click on the cell opens nothing.
TEST_F(FrontDeskKeysTest, TheTemplateEditorsDoubleClickChoosesNoPart)
{
    Db& db = set.db();
    db.exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_hjje,mb_xsje,mb_gy,mb_mr,mb_rq,a_name) "
            "values ('MB2612160001','办公','两条内存',2999,2999,1,0,'2026-12-16','admin')");
    db.exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
            "select 'MB2612160001',gc_sn,g_sn,2999,1,2999,0,'' from qmv_goods where g_sn='CPU1'");
    TF_Mbgl_Modi e(set.session(), "MB2612160001", nullptr, &prompt);
    e.show();
    QApplication::processEvents();
    ASSERT_EQ(e.cxGrid1View->rowCount(), 1);
    QTableView* v = e.cxGrid1View->view();
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* d = dynamic_cast<TF_Pjxz*>(QApplication::activeModalWidget())) {
            ++opened;
            d->reject();
        }
    });
    closer.start(10);
    const QModelIndex i = v->model()->index(0, 1);
    ASSERT_EQ(v->model()->headerData(1, Qt::Horizontal).toString(), "规格型号");
    v->setCurrentIndex(i);
    emit v->doubleClicked(i);
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
    // The ellipsis button still chooses.
    e.resize(1000, 500);
    QApplication::processEvents();
    const QRect cell = v->visualRect(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 6, cell.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    e.reject();
}

// The warranty-note list has its buttons in their order: 增加, 删除, 确定,
// 退出, 修改.
TEST_F(FrontDeskKeysTest, TheWarrantyNoteListHasItsButtonsInOrder)
{
    TF_Bxsm d(set.session(), 0, nullptr, &prompt);
    QStringList captions;
    const QStringList own { "增加", "删除", "确定", "退出", "修改" };
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (own.contains(b->text()))
            captions << b->text();
    EXPECT_EQ(captions, QStringList({ "增加", "删除", "确定", "退出", "修改" }));
}

// The archived orders' boxes carry no hint and take no Enter of their own:
// Enter moves on, F2 searches.
TEST_F(FrontDeskKeysTest, ArchivedOrderBoxesLeaveEnterToTheWindow)
{
    TF_Wxgl w(set.session(), nullptr, &prompt);
    w.show();
    QApplication::processEvents();
    w.tabs->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(w.cxGrid21View->rowCount(), 0);
    // An order archived meanwhile (cancelled).
    RepairOrderEditor editor(set.session(), prompt);
    RepairOrderFields f = editor.newOrder();
    f.spmc = "笔记本电脑";
    f.clerk = "100001";
    ASSERT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
    set.db().exec("update qmv_wxd set wx_status=2 where gl_djh=?", { f.number });
    EXPECT_TRUE(w.tdjh2->placeholderText().isEmpty());
    EXPECT_TRUE(w.tdjh2->toolTip().isEmpty());
    w.tdjh2->setFocus();
    QTest::keyClick(w.tdjh2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.cxGrid21View->rowCount(), 0);
    QTest::keyClick(&w, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(w.cxGrid21View->rowCount(), 1);
    w.reject();
}

} // namespace
} // namespace kavtest
