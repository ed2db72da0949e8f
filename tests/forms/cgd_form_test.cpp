#include "account_set.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/party_panel.h"
#include "grid_captions.h"
#include "interrupting_prompt.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_add.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/register_purchase_forms.h"
#include "report/report.h"
#include "sales/forms/spdd.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class CgdFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        acc.db().exec("update qmv_xtcs set cs_cs007=1");
        kav::loadSystemSettings(acc.session());
        acc.session().settings.values.insert("cs_shdj", "0");
        acc.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_forbid,ck_sn) "
                      "values ('100002','华联电子批发','HLDZPF','王经理','0755-8123456','深圳华强北路1号',0,'-1')");
        const struct {
            const char* sn;
            const char* name;
            double price;
        } goods[] = { { "10010001", "金士顿内存条8G", 168 }, { "10010002", "希捷硬盘1TB", 289 } };
        for (const auto& g : goods)
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_kc,g_cgpl,g_jy,dw_name,"
                          "g_sptm,gc_sn) values (?,?,?,?,?,?,0,0,0,?,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.price, g.price,
                    g.price, QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn) });
        QDir().mkpath(acc.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "cgd*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), acc.path("report/" + f));
        // The program's own registrations; the main window hands its scripted prompt on.
        kav::registerPurchaseForms();
    }

    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    kavtest::AccountSet acc;
    kav::ScriptedPrompt prompt;
};

TEST_F(CgdFormTest, OrderFromTheMainWindowThroughApprovalVoidAndIntoAReceipt)
{
    kav::TF_MainForm main(acc.session(), &prompt);
    main.FormActivate();
    QString saved;
    onModal<kav::TF_Cgd>([&](kav::TF_Cgd* f) {
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("采购订单"));
        EXPECT_TRUE(f->jsn->text().startsWith("CD"));
        EXPECT_FALSE(f->btnImportCl->isVisible());
        // The supplier through the panel.
        f->showSupplierPanel(QString::fromUtf8("华联"));
        f->chooseSupplier();
        EXPECT_EQ(acc.session().dlg.curGhsSn, "100002");
        // One goods item through the order's picker, one by a scan read up to the full-width comma.
        onModal<kav::TF_Cgd_Add>([&](kav::TF_Cgd_Add* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("增加商品(采购订单)"));
            ASSERT_EQ(p->gridGoods->rowCount(), 2);
            p->gridGoods->setCurrentRow(0);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            for (int r : { 0, 1 })
                sel->select(
                    p->gridGoods->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            p->tsl->setText("10");
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        f->tSptm->setText(QString::fromUtf8("6910010001，第二批"));
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        ASSERT_EQ(f->gridLines->rowCount(), 3);
        EXPECT_EQ(f->tyfje->text(), "4738.00"); // 10 x 168 + 10 x 289 + 168

        // The draft prints through the order template.
        int previews = 0;
        f->previewHook = [&](kav::Report& r) {
            ++previews;
            EXPECT_GE(r.prepare(), 1);
        };
        f->printDraft(true);
        EXPECT_EQ(previews, 1);

        saved = f->jsn->text();
        f->tsfje->setText("4738");
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);

        // Pending tab: approve the order.
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 3);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("您确认审核当前单据吗？"));
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);

        // Query tab: the order with its open quantities; void hides it.
        f->cxPage->setCurrentIndex(2);
        EXPECT_FALSE(f->rHzb->isVisible());
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 3);
        EXPECT_EQ(f->cxGrid32View->value(0, "dsl").toDouble(), 10.0);
        // The order list's menu holds the void item alone.
        {
            QMenu menu;
            f->docListMenu(menu);
            QStringList items;
            for (const QAction* a : menu.actions())
                items << a->text();
            EXPECT_EQ(items, QStringList { QString::fromUtf8("单据作废(&Z)") });
        }
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->voidClick();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 0);
        f->chkZf->setChecked(true);
        f->btnSearch1->click();
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->voidClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("您的操作将取消该单据的作废状态，确认吗？"));

        f->rMxb->click();
        EXPECT_EQ(f->cxGrid5View->rowCount(), 3);
        f->btn_UnChkClick();
        EXPECT_EQ(prompt.last(), QString::fromUtf8("取消审核操作只能在“单据表”进行。"));
        f->rDjb->click();
        f->btnExit->click();
    });
    main.openModule(*kav::findGate("btn_Menu1_Btn7"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(acc.db().value("select j_status||'/'||j_qk from qmv_cgd where gl_djh=?", { saved }), "1/0");

    // The receipt takes the whole order through "导入订单".
    kav::TF_Cgjh receipt(acc.session(), nullptr, &prompt);
    receipt.show();
    EXPECT_TRUE(receipt.btnImportDD->isVisible());
    onModal<kav::TF_Cgjh_ImportDD>([&](kav::TF_Cgjh_ImportDD* d) {
        ASSERT_EQ(d->gridOrders->rowCount(), 1);
        EXPECT_EQ(d->gridOrderLines->rowCount(), 3);
        d->btnOKClick();
    });
    receipt.btnImportDDClick();
    EXPECT_EQ(receipt.gridLines->rowCount(), 3);
    EXPECT_EQ(receipt.tsn2->text(), saved);
    EXPECT_EQ(receipt.tghs->text(), QString::fromUtf8("华联电子批发"));
    EXPECT_EQ(acc.db().value("select count(*) from qmv_jhsp where gl_djh2=? and id3>0", { saved }), "3");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    receipt.reject();
}

// The order picker lists its staged lines in its own column order: the
// discount and the price after it before the tax, the quantity last but one.
// The pending tab: "供货商名称：" with the supplier list (a button beside the
// box, "查询全部供货商", the supplier grid; typing opens it filtered, a
// supplier taken searches); the lines menu's "删除商品 (&Z)". The query
// tab shows no serial link under the order's lines, in either order window.
TEST_F(CgdFormTest, ThePendingTabHasTheSupplierListAndTheQueryNoSerialLink)
{
    kav::TF_Cgd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    EXPECT_EQ(f.lGhsName->text(), QString::fromUtf8("供货商名称："));
    ASSERT_NE(f.partyList, nullptr);
    ASSERT_NE(f.btnPartyList2, nullptr);
    EXPECT_TRUE(f.btnPartyList2->isVisibleTo(&f));
    EXPECT_EQ(f.partyList->chkAll->text(), QString::fromUtf8("查询全部供货商"));
    f.tGhsName->setText(QString::fromUtf8("华联"));
    emit f.tGhsName->textEdited(f.tGhsName->text());
    ASSERT_TRUE(f.partyList->isVisible());
    ASSERT_EQ(f.partyList->grid->rowCount(), 1);
    f.partyList->chkAll->click();
    EXPECT_FALSE(f.partyList->isVisible());
    EXPECT_EQ(f.tGhsName->text(), QString::fromUtf8("全部供货商"));
    QMenu lines;
    f.fillPendingLinesMenu(lines);
    ASSERT_EQ(lines.actions().size(), 3);
    EXPECT_EQ(lines.actions().at(2)->text(), QString::fromUtf8("删除商品 (&Z)"));

    kav::TF_Spdd sales(acc.session(), nullptr, &prompt);
    sales.show();
    for (kav::DocFrameForm* w : { static_cast<kav::DocFrameForm*>(&f), static_cast<kav::DocFrameForm*>(&sales) }) {
        w->cxPage->setCurrentIndex(2);
        w->rMxb->click();
        w->rDjb->click();
        EXPECT_FALSE(w->linkMx3->isVisibleTo(w)) << w->objectName().toStdString();
    }
}

// The query tab's order list: the lines below it (under "单据的详细信息："
// and the supplier's name) are those of the order the list stands on,
// however it came there (the search, a sort by a header, a key, a click),
// and 查看单据, 作废 and 取消审核 act on that order; ticking "显示作废单据"
// waits for the next query.
TEST_F(CgdFormTest, TheApprovedOrdersLinesFollowTheCurrentRowAndItsCommandsActOnIt)
{
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
    const struct {
        const char* djh;
        int lines;
        int isVoid;
    } orders[] = { { "CD0001", 1, 0 }, { "CD0002", 2, 0 }, { "CD0003", 1, 1 } };
    for (const auto& o : orders) {
        acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,u_sn,j_note,a_name,"
                      "j_qk,j_status,j_jsfs,j_kmmc,j_checker,j_chkrq) values (?,'100002','100001',?,10,0,0,0,'100001',"
                      "'','admin',?,1,0,'','admin',?)",
            { QString::fromUtf8(o.djh), now, o.isVoid, now.left(10) });
        for (int i = 0; i < o.lines; ++i)
            acc.db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl,jh_dj,jh_dzl,jh_je,jh_zje,dw_name,"
                          "a_name,id2,id3) values (?,'10010001',1,0,0,10,1,10,10,'个','admin',0,0)",
                { QString::fromUtf8(o.djh) });
    }
    QDir().mkpath(acc.path("report"));
    kav::TF_Cgd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(2);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 2); // newest first, the void one hidden
    // The order stood on, the orders whose lines show below, and the one 查看单据 previews.
    const auto current = [&] { return f.cxGrid31View->currentText("gl_djh"); };
    const auto linesOf = [&] {
        QStringList docs;
        for (int r = 0; r < f.cxGrid32View->rowCount(); ++r)
            docs << f.cxGrid32View->text(r, "gl_djh");
        docs.removeDuplicates();
        return docs.join(QLatin1Char(','));
    };
    const auto previewed = [&] {
        QString shown;
        f.previewHook = [&](kav::Report& r) { shown = r.exportName(); };
        f.btn_Chakan3->click();
        f.previewHook = nullptr;
        return shown;
    };
    EXPECT_EQ(current(), "CD0002");
    EXPECT_EQ(f.khmsg->text(), QString::fromUtf8("单据的详细信息：华联电子批发"));
    EXPECT_EQ(linesOf(), "CD0002");
    EXPECT_EQ(f.cxGrid32View->rowCount(), 2);
    // A sort by the number moves the order stood on; it stays current.
    QHeaderView* header = f.cxGrid31View->view()->horizontalHeader();
    const int col = f.cxGrid31View->model()->columnOf("gl_djh");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
    ASSERT_EQ(f.cxGrid31View->text(0, "gl_djh"), "CD0001");
    EXPECT_EQ(current(), "CD0002");
    EXPECT_EQ(linesOf(), "CD0002");
    EXPECT_EQ(previewed(), "CD0002");
    // A key, no click.
    QAbstractItemView* list = f.cxGrid31View->view();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(current(), "CD0001");
    EXPECT_EQ(linesOf(), "CD0001");
    EXPECT_EQ(f.cxGrid32View->rowCount(), 1);
    EXPECT_EQ(previewed(), "CD0001");
    // 作废 voids the order shown; the list read again stands on the other.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.voidClick();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("单据作废后不能继续导入到采购进货，确认吗？"));
    EXPECT_EQ(acc.db().value("select group_concat(gl_djh) from (select gl_djh from qmv_cgd where j_qk=1 order by gl_djh)"),
        "CD0001,CD0003");
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    EXPECT_EQ(current(), "CD0002");
    EXPECT_EQ(linesOf(), "CD0002");
    // 取消审核 takes back the approval of the order shown.
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btn_UnChkClick();
    EXPECT_EQ(acc.db().value("select group_concat(gl_djh) from qmv_cgd where j_status=0"), "CD0002");
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    EXPECT_EQ(f.cxGrid32View->rowCount(), 0);
    EXPECT_EQ(f.khmsg->text(), "");
    f.chkZf->setChecked(true);
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    f.btnSearch1->click();
    EXPECT_EQ(f.cxGrid31View->rowCount(), 2);
}

// 作废 on the query tab does what it reads, and it reads the order as the
// list shows it: an order another PC voided since is told so and stays void
// (the click used to ask the un-void question and take the void back), one
// another PC un-voided is told so and stays open.
TEST_F(CgdFormTest, TheVoidItemDoesWhatItReadsWhateverAnotherPCDidMeanwhile)
{
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
    acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,u_sn,j_note,a_name,"
                  "j_qk,j_status,j_jsfs,j_kmmc,j_checker,j_chkrq) values ('CD0001','100002','100001',?,10,0,0,0,"
                  "'100001','','admin',0,1,0,'','admin',?)",
        { now, now.left(10) });
    acc.db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl,jh_dj,jh_dzl,jh_je,jh_zje,dw_name,a_name,"
                  "id2,id3) values ('CD0001','10010001',1,0,0,10,1,10,10,'个','admin',0,0)");
    QDir().mkpath(acc.path("report"));
    kav::TF_Cgd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(2);
    f.chkZf->setChecked(true);
    f.btnSearch1->click();
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    ASSERT_EQ(f.cxGrid31View->currentText("j_qk"), "False"); // the list shows it open
    const auto isVoid = [&] { return acc.db().value("select j_qk from qmv_cgd where gl_djh='CD0001'"); };
    auto other = kavtest::otherCopy(acc.dir(), acc.session());
    other->db().exec("update qmv_cgd set j_qk=1 where gl_djh='CD0001'");
    prompt.clear();
    f.voidClick();
    EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8("该单据已作废！") });
    EXPECT_EQ(isVoid(), "True");
    // The list read again shows it void; the other PC un-voids it.
    ASSERT_EQ(f.cxGrid31View->currentText("j_qk"), "True");
    other->db().exec("update qmv_cgd set j_qk=0 where gl_djh='CD0001'");
    prompt.clear();
    f.voidClick();
    EXPECT_EQ(prompt.texts(), QStringList { QString::fromUtf8("该单据已取消作废！") });
    EXPECT_EQ(isVoid(), "False");
}

TEST_F(CgdFormTest, ThePickerListsTheStagedColumnsInTheOrdersOrder)
{
    acc.session().settings.values.insert("cs_hs", "1");
    acc.session().settings.values.insert("cs_jhzk", "1");
    kav::TF_Cgd_Add p(acc.session(), nullptr, &prompt);
    const QAbstractItemModel* m = p.cxGrid1View->model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!p.cxGrid1View->view()->isColumnHidden(c))
            captions << m->headerData(c, Qt::Horizontal).toString();
    captions.removeAll(QString::fromUtf8("颜色")); // by cs_cs026
    EXPECT_EQ(captions.join(' '), QString::fromUtf8("商品名称 单位 规格型号 进价 打折率 折后价 税率 含税单价 数量 总金额"));
}

// The order's entry and pending lines: the discount and the price after it
// beside the price, the amount after the ordered quantity, then the tax
// columns; on the pending lines the unit follows the colour, and an approved
// order's lines follow them with the received and remaining quantities.
TEST_F(CgdFormTest, TheLinesShowTheDiscountBesideThePrice)
{
    acc.session().settings.values.insert("cs_hs", "1");
    acc.session().settings.values.insert("cs_jhzk", "1");
    acc.session().settings.values.insert("cs_cs026", "1");
    kav::TF_Cgd f(acc.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    const struct {
        const char* name;
        const kav::DataGrid* grid;
        const char* captions;
    } cases[] = {
        { "entry", f.gridLines,
            "商品编号 商品名称 单位 规格型号 颜色 单价 折扣 折后价 订单数量 金额 税率 含税单价 税额 总金额 备注" },
        { "pending", f.cxGrid3View,
            "单据号 商品编号 商品名称 规格型号 颜色 单位 单价 折扣 折后价 订单数量 金额 税率 含税单价 税金 总金额 "
            "操作员 备注" },
        { "query", f.cxGrid32View,
            "单据号 商品编号 商品名称 规格型号 颜色 单位 单价 折扣 折后价 订单数量 采购数量 剩余数量 金额 税率 含税单价 "
            "税金 总金额 操作员 备注" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kavtest::shownCaptions(*c.grid).join(' '), QString::fromUtf8(c.captions));
    }
}

} // namespace

namespace {

// An order that has lost its lines still has 修改商品 and 删除商品 and their
// menu items enabled: they follow the pending list, not the lines.
TEST_F(CgdFormTest, ThePendingLineButtonsFollowTheListNotTheLines)
{
    // A pending order whose lines were all taken away.
    acc.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,gl_djh2,j_yhje,"
                  "j_hkje,j_th,j_crk,j_qk,j_status,j_jsfs,j_kmmc,j_dhbz) values ('CD2612010001','100002','100001',"
                  "'2026-12-01 10:00',0,0,'100001','','admin','',0,0,0,0,0,0,0,'',0)");
    kav::TF_Cgd f(acc.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    ASSERT_EQ(f.cxGrid3View->rowCount(), 0);
    EXPECT_TRUE(f.btnAdd->isEnabled());
    EXPECT_TRUE(f.btnTab2Modi->isEnabled());
    EXPECT_TRUE(f.btnDele->isEnabled());
    QMenu lines;
    f.fillPendingLinesMenu(lines);
    ASSERT_EQ(lines.actions().size(), 3);
    for (QAction* a : lines.actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

} // namespace

namespace {

// The order queries have a document table and a detail table and no
// summary: told to show one (its hidden radio clicked), the purchase and
// the sales order windows show their documents, without a word.
TEST_F(CgdFormTest, TheOrderQueriesHaveNoSummary)
{
    std::unique_ptr<kav::DocFrameForm> forms[] = { std::make_unique<kav::TF_Cgd>(acc.session(), nullptr, &prompt),
        std::make_unique<kav::TF_Spdd>(acc.session(), nullptr, &prompt) };
    for (auto& f : forms) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        f->cxPage->setCurrentIndex(2);
        EXPECT_FALSE(f->rHzb->isVisibleTo(f.get()));
        EXPECT_NO_THROW(f->rHzb->click());
        EXPECT_EQ(f->view(), kav::DocFrameForm::View::Documents);
        EXPECT_TRUE(f->rDjb->isChecked());
        EXPECT_TRUE(f->cxGrid31View->isVisibleTo(f.get()));
        f->rMxb->click();
        EXPECT_EQ(f->view(), kav::DocFrameForm::View::Detail);
    }
    EXPECT_TRUE(prompt.log.empty());
}

} // namespace
