#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "screenshots.h"
#include "stock/forms/kcpd.h"
#include "stock/kcpd_doc.h"
#include "stock_form_fixture.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class KcpdFormTest : public kavtest::StockFormTest {
protected:
    // Counts goods row `row` through the picker and the line editor.
    void countRow(kav::TF_Kcpd* f, int row, const char* qty)
    {
        pickRow([f] { f->btnAddOld->click(); }, row, QString::fromUtf8(qty),
            [](kav::DocPickerDialog* p) { EXPECT_EQ(p->windowTitle(), QString::fromUtf8("盘点商品添加")); },
            [](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("盘点商品设置"));
                for (QLabel* l : e->findChildren<QLabel*>())
                    if (l->buddy() == e->tsl) {
                        EXPECT_EQ(l->text(), QString::fromUtf8("盘点数量："));
                    }
            });
    }
};

TEST_F(KcpdFormTest, StocktakeFromTheMainWindow)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    bool opened = false;
    onModal<kav::TF_Kcpd>([&](kav::TF_Kcpd* f) {
        opened = true;
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("库存盘点"));
        EXPECT_TRUE(f->jsn->text().startsWith("PD"));
        countRow(f, 0, "17");
        countRow(f, 1, "10");
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        EXPECT_EQ(f->gridLines->value(0, "kc_sl").toDouble(), 20.0);
        EXPECT_EQ(f->tkcsl->text(), "28.00");
        EXPECT_EQ(f->tpdsl->text(), "27.00");
        // A save presets the query period again: this month up to today.
        f->tdate11->setDate(QDate(2020, 1, 1));
        f->tdate12->setDate(QDate(2020, 1, 31));
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);
        const QDate now = QDate::currentDate();
        EXPECT_EQ(f->tdate11->date(), QDate(now.year(), now.month(), 1));
        EXPECT_EQ(f->tdate12->date(), now);

        // Pending: totals and the difference; approve.
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid2View->value(0, "cysl").toDouble(), -1.0);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 2);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        EXPECT_EQ(stock("10010001"), 17);
        EXPECT_EQ(stock("10010002"), 10);

        // Query: documents and lines; un-approval only in the document view.
        acc.db().exec("update qmv_kcpdsp set a_name='盘点员'");
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        // The lines under the document: goods first, no number column.
        EXPECT_EQ(f->cxGrid32View->model()->columnOf("gl_djh"), -1);
        EXPECT_EQ(f->cxGrid32View->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("商品编号"));
        EXPECT_FALSE(f->rHzb->isVisible());
        f->rMxb->click();
        EXPECT_EQ(f->cxGrid5View->rowCount(), 2);
        // The line view's 操作员 is the operator of each line.
        QString op;
        for (int c = 0; c < f->cxGrid5View->model()->columnCount(); ++c)
            if (f->cxGrid5View->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8("操作员"))
                op = f->cxGrid5View->model()->index(0, c).data().toString();
        EXPECT_EQ(op, QString::fromUtf8("盘点员"));
        // The line view's menu shows 取消审核(&Z), never active there.
        QStringList items;
        bool disabled = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions()) {
                items << a->text();
                if (a->text() == QStringLiteral("取消审核(&Z)"))
                    disabled = !a->isEnabled();
            }
            menu->close();
        });
        QTableView* lines = f->cxGrid5View->view();
        Q_EMIT lines->customContextMenuRequested(lines->visualRect(f->cxGrid5View->model()->index(0, 0)).center());
        EXPECT_EQ(items, QStringList({ QStringLiteral("查看单据(&Y)"), QStringLiteral("取消审核(&Z)") }));
        EXPECT_TRUE(disabled);
        f->btn_UnChkClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("取消审核操作只能在“单据表”进行。"));
        f->rDjb->click();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btn_UnChkClick();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 0);
        EXPECT_EQ(stock("10010001"), 20);
    });
    main.openModule(*kav::findGate("btn_Menu3_Btn4"));
    EXPECT_TRUE(opened) << prompt.last().toStdString();
}

// A new count ticks every serial of the goods and moves those in stock in
// the warehouse into its memo, which takes their ticks off; the others stay
// ticked.
TEST_F(KcpdFormTest, ANewCountTicksTheGoodsSerialsAndMovesThoseInStock)
{
    acc.db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl,t_sele) values ('10010001','100001','K1',1,0),"
                  "('10010001','100001','K2',0,0),('10010001','100002','K3',1,0)");
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString memo, ticked;
    onModal<kav::TF_Kcpd>([&](kav::TF_Kcpd* f) {
        const auto closer = qScopeGuard([f] { f->done(0); });
        pickRow([f] { f->btnAddOld->click(); }, 0, QStringLiteral("20"), {}, [&](kav::DocLineEditorDialog* e) {
            memo = e->txlh->toPlainText();
            ticked = acc.db().value("select group_concat(t_xlh||'@'||ck_sn,' ') from (select * from qmv_tkc "
                                    "where t_sele<>0 order by id)");
        });
    });
    main.openModule(*kav::findGate("btn_Menu3_Btn4"));
    EXPECT_EQ(memo, "K1");
    EXPECT_EQ(ticked, "K2@100001 K3@100002");
}

// Saving and closing by key belong to the entry tab: F5 and Esc do nothing
// on the other tabs, where F2 enters the tab anew (the pending tab with an
// empty search box). The picker picks one goods at a time and its 确定 waits
// for a staged count.
TEST_F(KcpdFormTest, KeysByTabAndAPickerThatWaitsForACount)
{
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.resize(1200, 800);
    f.show();
    f.FormActivate();
    for (int tab : { 1, 2 }) {
        f.cxPage->setCurrentIndex(tab);
        prompt.log.clear();
        QTest::keyClick(&f, Qt::Key_F5);
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(prompt.log.empty()) << tab << " " << prompt.last().toStdString();
        EXPECT_TRUE(f.isVisible()) << tab;
    }
    f.cxPage->setCurrentIndex(1);
    f.tchkKey->setText(QStringLiteral("PD"));
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_TRUE(f.tchkKey->text().isEmpty());

    // A later day refused at the question puts today back, not the day before it.
    f.cxPage->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    f.dateCg->setDate(today.addDays(-3));
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.dateCg->setDate(today.addDays(2));
    EXPECT_TRUE(prompt.last().startsWith(QString::fromUtf8("您选择的日期："))) << prompt.last().toStdString();
    EXPECT_EQ(f.dateCg->date(), today);
    EXPECT_TRUE(f.jsn->text().startsWith(QStringLiteral("PD") + today.toString(QStringLiteral("yyMMdd"))));

    bool stayed = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        EXPECT_EQ(p->gridGoods->view()->selectionMode(), QAbstractItemView::SingleSelection);
        p->btnOK->click();
        stayed = p->isVisible();
        p->btnCancel->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(stayed);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(prompt.last(), QString::fromUtf8("单据中没有业务发生，不能保存！"));
    f.close();
}

// The stocktake's prints, of the pending list and of the approved ones, are
// offered to an operator who may not see costs: only the costing columns
// hide from him.
TEST_F(KcpdFormTest, PrintsWithoutTheCostRight)
{
    acc.db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values "
                  "('200001','clerk','11111111111111111111','111111111111111111111','11111111111111',"
                  "'111111111111111','11111111111','1111111111111110111')");
    acc.session().login.r_sn = "200001";
    kav::loadSystemSettings(acc.session());
    ASSERT_FALSE(acc.session().settings.canSeeCbj);
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.FormActivate();
    EXPECT_TRUE(f.btn_Prin->isEnabled());
    EXPECT_TRUE(f.btn_Prin3->isEnabled());
}

#ifdef KAV_SCREENSHOTS
// The stocktake's entry tab for the screenshot tool.
TEST_F(KcpdFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    f.FormActivate();
    countRow(&f, 0, "17");
    countRow(&f, 1, "9");
    f.tnote->setText(QString::fromUtf8("月末盘点"));
    QApplication::processEvents();
    f.grab().save(dir + "/kcpd_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::No);
}
#endif

} // namespace

// The pending stocktake's lines carry no label over them.
TEST_F(KcpdFormTest, ThePendingLinesHaveNoLabel)
{
    kav::TF_Kcpd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    EXPECT_FALSE(f.lShParty->isVisible());
    EXPECT_FALSE(f.lShPartyName->isVisible());
    EXPECT_TRUE(f.linkMx->isVisible());
}

// The line editor shows the goods through its stock row in the warehouse:
// without one every label stays empty, the stock too.
TEST_F(KcpdFormTest, TheLineEditorShowsTheGoodsOnlyWithAStockRow)
{
    acc.db().exec("delete from qmv_kcsp where g_sn='10010001' and ck_sn='100002'");
    const struct {
        const char* warehouse;
        const char* code;
        const char* name;
        const char* unit;
        bool stockShown;
    } cases[] = { { "100001", "10010001", "金士顿内存条8G", "个", true }, { "100002", "", "", "", false } };
    for (const auto& c : cases) {
        kav::LineEditorTarget t;
        t.mode = kav::LineEditMode::StageAdd;
        t.goods = "10010001";
        t.date = QDate::currentDate().toString("yyyy-MM-dd");
        t.warehouse = c.warehouse;
        kav::DocLineEditorDialog d(
            acc.session(), kav::stocktakeKind(), t, QString::fromUtf8("盘点商品设置"), nullptr, &prompt);
        EXPECT_EQ(d.gsn->text(), c.code) << c.warehouse;
        EXPECT_EQ(d.gname->text(), QString::fromUtf8(c.name)) << c.warehouse;
        EXPECT_EQ(d.dwname->text(), QString::fromUtf8(c.unit)) << c.warehouse;
        EXPECT_EQ(!d.gkc->text().isEmpty(), c.stockShown) << c.warehouse << ": " << d.gkc->text().toStdString();
    }
}
