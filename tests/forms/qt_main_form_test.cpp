// The front desk's assembly window driven offscreen: a sheet assembled from
// slots and parts, settled with a discount and submitted as a sales bill.
#include "forms_test.h"
#include "pc_parts.h"

#include "core/db/db.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/register_frontdesk_forms.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

using namespace kav;

namespace kavtest {
namespace {

class QtMainFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        addPcParts(set.session());
        receiveStock(set.session(), "CPU1", 5, 2500);
        receiveStock(set.session(), "MB1", 5, 1000);
        receiveStock(set.session(), "MEM1", 10, 300);
    }

    // A slot of category `className` through the slot editor, filled with
    // `goods` through the part picker.
    void addPart(TF_QtMainForm& f, const QString& className, const QString& goods)
    {
        onModal<TF_Mbgl_Addpj>([className](TF_Mbgl_Addpj* d) {
            ASSERT_TRUE(d->tree->selectText(className));
            emit d->tree->itemClicked(d->tree->currentItem(), 0);
            d->btnRightClick();
            d->accept();
        });
        f.editSlotsClick();
        // The new slot holds no part, so the goods lines do not show it yet;
        // the picker fills it.
        const qint64 slot = set.db().value("select max(id) from qmv_pzzctmp").toLongLong();
        TF_Pjxz picker(set.session(), slot, &f, &prompt);
        QTimer::singleShot(0, [&picker, goods] {
            picker.cxGridView->locate(QStringLiteral("g_sn"), goods);
            picker.btnOkClick();
        });
        picker.exec();
    }

    void typeInto(DataGrid* g, const QString& goods, int column, const QString& text)
    {
        ASSERT_TRUE(g->locate(QStringLiteral("g_sn"), goods));
        ASSERT_TRUE(g->model()->setData(g->model()->index(g->currentRow(), column), text));
        QApplication::processEvents();
    }
};

TEST_F(QtMainFormTest, AssemblesSettlesAndSubmits)
{
    registerFrontdeskForms();
    std::unique_ptr<QDialog> d(FormRegistry::instance().create("TF_QtMainForm", set.session(), nullptr));
    ASSERT_NE(d, nullptr);
    TF_QtMainForm f(set.session(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    const QString first = f.gldjh->text();
    EXPECT_TRUE(first.startsWith("XS"));
    EXPECT_EQ(f.comCk->currentText(), "主仓库");
    EXPECT_EQ(f.comUser->currentText(), "默认员工");
    EXPECT_EQ(f.comYhzh->currentText(), "现金");
    EXPECT_EQ(f.tkh->text(), "普通客户");
    EXPECT_EQ(f.cxGrid1View->rowCount(), 0);

    addPart(f, "CPU", "CPU1");
    addPart(f, "主板", "MB1");
    addPart(f, "内存", "MEM1");
    QApplication::processEvents();
    DataGrid* g = f.cxGrid1View;
    g->reload();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, "gc_name"), "CPU");
    EXPECT_EQ(g->text(2, "bx_mc"), "一年保修,一月保换");
    typeInto(g, "MEM1", 3, "2");
    typeInto(g, "MEM1", 5, "三年保修,三月保换");
    EXPECT_EQ(g->footerText("pz_zje"), "￥5,108.00");
    f.tnote->setText("装机");

    const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        f.resize(1280, 720);
        QApplication::processEvents();
        f.grab().save(QDir(dir).filePath("qt_main_form.png"));
    }

    onModal<TF_Fukuan>([](TF_Fukuan* p) {
        EXPECT_EQ(p->yfje->text(), "5108");
        EXPECT_EQ(p->tsfje->text(), "5108");
        p->tsfje->setText("5100");
        p->tyhje->setText("8");
        emit p->tyhje->textEdited("8");
        EXPECT_EQ(p->tjzje->text(), "0");
        p->accept();
    });
    f.btn_ZhtjClick();
    EXPECT_TRUE(prompt.log.empty()) << prompt.texts().join("|").toStdString();
    Db& db = set.db();
    const Rows bill = db.rows("select ls_yfje,ls_sfje,ls_status from qmv_lsxsd where gl_djh=?", { first });
    ASSERT_EQ(bill.size(), 1);
    EXPECT_EQ(bill.text(0, "ls_yfje"), "5100");
    EXPECT_EQ(bill.text(0, "ls_sfje"), "5100");
    EXPECT_EQ(bill.text(0, "ls_status"), "1");
    EXPECT_EQ(db.value("select ls_zje from qmv_lsxssp where gl_djh=? and g_sn='00000000'", { first }), "-8");
    EXPECT_EQ(db.value("select bx_mc from qmv_pzzcnr where gl_djh=? and g_sn='MEM1'", { first }), "三年保修,三月保换");
    // A new sheet has started.
    EXPECT_NE(f.gldjh->text(), first);
    EXPECT_EQ(f.fukuan(), nullptr);
    EXPECT_EQ(f.cxGrid1View->rowCount(), 0);

    prompt.no();
    f.closeWindow();
    EXPECT_EQ(prompt.last(), "是否要退出系统？");
    EXPECT_TRUE(f.isVisible());
}

} // namespace
} // namespace kavtest
