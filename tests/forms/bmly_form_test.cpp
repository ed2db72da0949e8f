#include "accounts/forms/dept.h"
#include "app/main_form.h"
#include "app/module_gates.h"
#include "app/register_forms.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/ckxlh.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "forms_test.h"
#include "platform/excel/sheet_data.h"
#include "posting/ledger/serial_stock.h"
#include "report/report.h"
#include "screenshots.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/scrk.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"
#include "widgets/number_box.h"
#include "number_box_typing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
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
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Two goods in stock in the main warehouse; negative stock forbidden,
// approve-on-save off.
class BmlyFormTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        set.session().login.zt_dbname = QStringLiteral("qmv.mdb");
        set.session().login.zt_name = QString::fromUtf8("默认帐套");
        set.db().exec("update qmv_xtcs set cs_shdj=0,cs_kc=0");
        kav::loadSystemSettings(set.session());
        const struct {
            const char* sn;
            const char* name;
            double cost, stock;
        } goods[] = { { "10010001", "金士顿内存条8G", 150, 20 }, { "10010002", "希捷硬盘1TB", 260, 8 } };
        for (const auto& g : goods) {
            set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,"
                          "g_sptm,gc_sn) values (?,?,?,?,?,?,?,?,0,0,?,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.cost, g.cost, g.cost,
                    g.cost * 1.2, g.stock, QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn) });
            set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                          "(?,'100001',?,?,0,?,?)",
                { QString::fromUtf8(g.sn), g.stock, g.stock, g.cost, g.cost * g.stock });
        }
        kav::checkYhspKc(set.session());
        kav::registerForms();
    }

    // An approved requisition LY2612010001 of two of goods 10010001 at 150,
    // in `unit`, none returned yet.
    void approvedRequisition(const QString& unit)
    {
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                      "ly_checker,ly_chkrq,ly_flag) values ('LY2612010001','100001','100001','100001','admin',?,300,"
                      "'',1,'admin',?,1)",
            { QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00")),
                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) });
        set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                      "a_name,dw_name) values ('LY2612010001','10010001',2,150,300,1,0,0,1,2,'admin',?)",
            { unit });
    }

    // Typing into a box, as the operator does.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        emit box->textEdited(text);
    }

    // The header of the approved requisition LY2612010001 of today, of
    // department and warehouse 100001, with the total `zje`.
    void approvedRequisition(double zje)
    {
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                      "ly_checker,ly_chkrq,ly_flag) values ('LY2612010001','100001','100001','100001','admin',?,?,'',1,"
                      "'admin',?,1)",
            { QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00")), zje,
                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) });
    }

    // The two department windows, by name.
    struct DeptWindow {
        const char* window;
        std::function<std::unique_ptr<kav::LyDocForm>()> make;
    };
    std::vector<DeptWindow> departmentWindows()
    {
        return {
            { "TF_Bmly", [this] { return std::make_unique<kav::TF_Bmly>(set.session(), nullptr, &prompt); } },
            { "TF_Bmth", [this] { return std::make_unique<kav::TF_Bmth>(set.session(), nullptr, &prompt); } },
        };
    }

    static void scan(kav::TF_Bmly* f, const QString& code)
    {
        f->tSptm->setText(code);
        QMetaObject::invokeMethod(f->tSptm, "returnPressed");
    }
};

TEST_F(BmlyFormTest, RequisitionFromTheMainWindowThenAWholeReturn)
{
    kav::TF_MainForm main(set.session(), &prompt);
    main.FormActivate();
    bool opened = false;
    onModal<kav::TF_Bmly>([&](kav::TF_Bmly* f) {
        opened = true;
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("部门领用"));
        EXPECT_TRUE(f->jsn->text().startsWith("LY"));
        EXPECT_EQ(f->tparty->text(), QString::fromUtf8("默认部门"));

        // A scan at the cost price, one more goods through the picker and the editor.
        scan(f, "6910010001");
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_EQ(f->gridLines->value(0, "ly_dj").toDouble(), 150.0);
        onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            EXPECT_EQ(p->windowTitle(), QString::fromUtf8("领用商品添加"));
            ASSERT_EQ(p->gridGoods->rowCount(), 2);
            p->gridGoods->setCurrentRow(1);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            sel->select(p->gridGoods->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
                EXPECT_EQ(e->windowTitle(), QString::fromUtf8("领用商品设置"));
                type(e->tsl, "9"); // more than the 8 in stock
                e->btnOKClick();
                EXPECT_EQ(prompt.last(), QString::fromUtf8("领用数量不能大于库存数量，重新输入！"));
                type(e->tsl, "2");
                e->btnOKClick();
            });
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAddOld->click();
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        EXPECT_EQ(f->gridLines->rowCount(), 0);

        // Pending: approve.
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid3View->rowCount(), 2);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        EXPECT_EQ(set.db().value("select kc_sl from qmv_kcsp where g_sn='10010002' and ck_sn='100001'").toDouble(), 6);

        // Query tab and the combined query.
        f->cxPage->setCurrentIndex(2);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid32View->rowCount(), 2);
        // A requisition lists its cost, not a quantity; its lines carry no header columns.
        EXPECT_FALSE(f->cxGrid31View->isColumnShown("zsl"));
        EXPECT_FALSE(f->cxGrid32View->isColumnShown("ly_rq"));
        f->rHzb->click();
        EXPECT_EQ(f->cxGrid33View->rowCount(), 2);
        f->cxPage->setCurrentWidget(f->cxTab4);
        EXPECT_EQ(f->cxGrid41->rowCount(), 2);
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn5"));
    ASSERT_TRUE(opened) << prompt.last().toStdString();

    bool returned = false;
    onModal<kav::TF_Bmth>([&](kav::TF_Bmth* f) {
        returned = true;
        const auto closer = qScopeGuard([f] { f->done(0); });
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("部门退回"));
        EXPECT_TRUE(f->jsn->text().startsWith("LT"));
        // The open requisition, whole into the entry tab.
        f->cxPage->setCurrentWidget(f->cxTab4);
        ASSERT_EQ(f->cxGrid41->rowCount(), 1);
        EXPECT_EQ(f->cxGrid42->rowCount(), 2);
        // The serial numbers of the focused open line.
        set.db().exec(
            "update qmv_bmlysp set g_xlh=? where g_sn='10010002' and ly_flag=1", { QString::fromUtf8("SN-A\r\nSN-B") });
        f->btnSearch4Click();
        f->cxGrid42->locate(QStringLiteral("g_sn"), QStringLiteral("10010002"));
        bool serials = false;
        onModal<kav::TF_Ckxlh>([&](kav::TF_Ckxlh* d) {
            serials = true;
            EXPECT_EQ(d->lSn->text(), QStringLiteral("10010002"));
            EXPECT_TRUE(d->mXlh->toPlainText().contains(QStringLiteral("SN-B")));
            d->done(0);
        });
        f->linkMx4->click();
        EXPECT_TRUE(serials);
        f->btn_Zdrk4->click();
        EXPECT_EQ(f->cxPage->currentWidget(), f->cxTab1);
        ASSERT_EQ(f->gridLines->rowCount(), 2);
        // The editor refuses more than is left of the line; one of the two hard disks stays out.
        onModal<kav::TF_Bmth_Sele>([&](kav::TF_Bmth_Sele* e) {
            EXPECT_EQ(e->windowTitle(), QString::fromUtf8("退回商品设置"));
            e->tsl->setText("2.5");
            e->btnOKClick();
            EXPECT_EQ(prompt.last(), QString::fromUtf8("退回数量不能大于剩余数量！"));
            e->tsl->setText("1");
            e->btnOKClick();
        });
        f->gridLines->setCurrentRow(1);
        f->btnModi->click();
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btnOK->click();
        f->cxPage->setCurrentIndex(1);
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->approveSelectedClick();
        EXPECT_EQ(f->cxGrid2View->rowCount(), 0);
        EXPECT_EQ(set.db().value("select sum(ly_hhsl) from qmv_bmlysp where ly_flag=1").toDouble(), 2);

        // A scrap document of the set is listed with the pending returns; its
        // picker and line editor say so.
        const QVariant line = set.db().value("select id from qmv_bmlysp where ly_flag=1 and g_sn='10010001'");
        const QVariant src = set.db().value("select gl_djh from qmv_bmlysp where id=?", { line });
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                      "ly_checker,ly_chkrq,ly_flag) values ('LF2612010001','100001','100001','100001',?,?,-150,'',0,"
                      "'','',-1)",
            { set.session().login.a_name, today });
        set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,id2,gl_djh2,g_zhxs,ly_zsl,"
                      "a_name,dw_name) values ('LF2612010001','10010001',1,150,150,-1,?,?,1,1,?,?)",
            { line, src, set.session().login.a_name, QString::fromUtf8("个") });
        f->btnSearch2Click();
        ASSERT_EQ(f->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(f->cxGrid2View->currentText(QStringLiteral("gl_djh")), QStringLiteral("LF2612010001"));
        ASSERT_EQ(f->cxGrid3View->rowCount(), 1);
        QString pickerTitle;
        onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
            pickerTitle = p->windowTitle();
            p->done(0);
        });
        f->btnAdd->click();
        EXPECT_EQ(pickerTitle, QString::fromUtf8("报废商品添加"));
        QString editorTitle;
        onModal<kav::TF_Bmth_Sele>([&](kav::TF_Bmth_Sele* e) {
            editorTitle = e->windowTitle();
            e->done(0);
        });
        f->btnTab2Modi->click();
        EXPECT_EQ(editorTitle, QString::fromUtf8("报废商品设置"));
        // It previews with its own template and the return's lines.
        QDir().mkpath(set.path("report"));
        QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/bmbfd.fr3"), set.path("report/bmbfd.fr3"));
        int previews = 0;
        QString printed;
        f->previewHook = [&](kav::Report& r) {
            ++previews;
            printed = r.pageTexts(0).join('|');
        };
        f->btn_ChaKan->click();
        EXPECT_EQ(previews, 1) << prompt.last().toStdString();
        EXPECT_TRUE(printed.contains(QString::fromUtf8("金士顿内存条8G"))) << printed.toStdString();
        // Approved, it previews from the query tab's document view too.
        set.db().exec("update qmv_bmlyd set ly_status=1 where gl_djh='LF2612010001'");
        f->cxPage->setCurrentIndex(2);
        f->tKey3->setText(QStringLiteral("LF2612010001"));
        f->btnSearch1Click();
        ASSERT_EQ(f->cxGrid31View->rowCount(), 1);
        f->btn_Chakan3->click();
        EXPECT_EQ(previews, 2) << prompt.last().toStdString();
        EXPECT_TRUE(printed.contains(QString::fromUtf8("金士顿内存条8G"))) << printed.toStdString();
        f->previewHook = nullptr;
        f->cxPage->setCurrentIndex(1);
        set.db().exec("delete from qmv_bmlysp where gl_djh='LF2612010001'");
        set.db().exec("delete from qmv_bmlyd where gl_djh='LF2612010001'");
        f->btnSearch2Click();
        // Write off what is left: the requisition leaves the list.
        f->cxPage->setCurrentWidget(f->cxTab4);
        ASSERT_EQ(f->cxGrid41->rowCount(), 1);
        prompt.answers.push_back(kav::Prompt::Answer::Yes);
        f->btn_Qxck->click();
        EXPECT_EQ(f->cxGrid41->rowCount(), 0);
    });
    main.openModule(*kav::findGate("btn_Menu2_Btn2"));
    EXPECT_TRUE(returned) << prompt.last().toStdString();
}

// 整单退回 of an open requisition that gives nothing back, from the list of
// the fourth tab and from the return picker: another PC took it back,
// deleted it and made another under its number, or returns not yet
// approved hold its whole rest. Each says why and leaves the entry tab's
// draft, number and department as they were.
TEST_F(BmlyFormTest, AWholeReturnThatGivesNothingBackSaysWhyAndLeavesTheEntryTab)
{
    auto& db = set.db();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        QString said;
    } cases[] = {
        { "taken back by another PC",
            [&] { db.exec("update qmv_bmlyd set ly_status=0 where gl_djh='LY2612010001'"); },
            kav::kDocNoLongerApproved },
        { "deleted and made again under its number",
            [&] {
                db.exec("delete from qmv_bmlyd where gl_djh='LY2612010001'");
                approvedRequisition(300.0);
            },
            kav::kDocGone },
        { "its rest held by a pending return",
            [&] {
                db.exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_status,ly_flag) "
                        "values ('LT2612010009','100001','100001','100001','op2',?,-300,0,-1)",
                    { today + QStringLiteral(" 11:00") });
                db.exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,g_zhxs,ly_zsl,a_name,id2,"
                        "gl_djh2) select 'LT2612010009',g_sn,2,150,300,-1,1,2,'op2',id,gl_djh from qmv_bmlysp where "
                        "gl_djh='LY2612010001'");
            },
            kav::bmth::kRestInPendingReturns },
    };
    for (const bool fromPicker : { false, true })
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fromPicker ? "picker: " : "list: ") + c.name);
            db.exec("delete from qmv_bmlyd");
            db.exec("delete from qmv_bmlysp");
            approvedRequisition(QString::fromUtf8("个"));
            // A second department's requisition, whose whole return is the draft.
            db.exec("insert into qmv_dept (de_sn,de_name) values ('100002','维修部')");
            db.exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_checker,"
                    "ly_chkrq,ly_flag) values ('LY2612010002','100001','100002','100001','admin',?,260,'',1,'admin',?,1)",
                { today + QStringLiteral(" 09:00"), today });
            db.exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                    "a_name,dw_name) values ('LY2612010002','10010002',1,260,260,1,0,0,1,1,'admin','个')");
            kav::TF_Bmth f(set.session(), nullptr, &prompt);
            f.show();
            f.cxPage->setCurrentWidget(f.cxTab4);
            f.btnSearch4Click();
            ASSERT_TRUE(f.cxGrid41->locate(QStringLiteral("gl_djh"), QStringLiteral("LY2612010002")));
            f.btn_Zdrk4->click();
            ASSERT_EQ(f.gridLines->rowCount(), 1);
            const QString number = f.djh(), party = f.partyCode(), partyName = f.tparty->text();
            ASSERT_EQ(party, QStringLiteral("100002"));
            prompt.clear();
            if (fromPicker) {
                // The picker of the entry tab lists the department's open lines: the draft's
                // department takes the first requisition's for this.
                db.exec("update qmv_bmlyd set de_sn='100002' where gl_djh='LY2612010001'");
                bool told = false;
                onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
                    kav::DataGrid* list = p->cxGridView;
                    ASSERT_TRUE(list->locate(QStringLiteral("gl_djh"), QStringLiteral("LY2612010001")));
                    c.meanwhile();
                    p->btnZdrk->click();
                    told = prompt.last() == c.said;
                    EXPECT_TRUE(p->isVisible());
                    p->reject();
                });
                f.btnAddOld->click();
                EXPECT_TRUE(told) << prompt.texts().join(" | ").toStdString();
            } else {
                f.cxPage->setCurrentWidget(f.cxTab4);
                ASSERT_TRUE(f.cxGrid41->locate(QStringLiteral("gl_djh"), QStringLiteral("LY2612010001")));
                c.meanwhile();
                f.btn_Zdrk4->click();
                EXPECT_EQ(prompt.last(), c.said);
                EXPECT_EQ(f.cxPage->currentWidget(), f.cxTab4);
            }
            EXPECT_EQ(f.djh(), number);
            EXPECT_EQ(f.partyCode(), party);
            EXPECT_EQ(f.tparty->text(), partyName);
            EXPECT_EQ(db.value("select count(*) from qmv_bmlysp where gl_djh=? and a_name='admin' and g_sn='10010002'",
                          { number }),
                "1");
            EXPECT_EQ(db.value("select count(*) from qmv_bmlysp where ly_flag=-1 and a_name='admin'"), "1");
            prompt.answers = { kav::Prompt::Answer::No };
            f.reject();
            db.exec("delete from qmv_dept where de_sn='100002'");
        }
}

TEST_F(BmlyFormTest, KitShortageDepartmentViewAndTheReturnPickersCategories)
{
    // Kit 整机: one memory and five disks; only eight disks are in stock.
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_jy,dw_name,gc_sn) values ('10020001',?,'ZJ',0,?,'')",
        { QString::fromUtf8("整机"), QString::fromUtf8("台") });
    set.db().exec(
        "insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('10020001','10010001',1),('10020001','10010002',5)");
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.FormActivate();
    auto kits = [&](const char* count) {
        onModal<kav::TF_Spxs_Clsele>([&, count](kav::TF_Spxs_Clsele* k) {
            EXPECT_EQ(k->gsn->text(), "10020001");
            k->tsl->setText(QString::fromUtf8(count));
            k->btnOKClick();
        });
        f.btnImportClClick();
    };
    kits("2");
    EXPECT_EQ(prompt.last(), QString::fromUtf8("至少一个配料：10010002，库存数量小于出库数量，不能出库！"));
    EXPECT_EQ(f.gridLines->rowCount(), 0);
    EXPECT_TRUE(f.comCk->isEnabled());
    kits("1");
    ASSERT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_EQ(f.gridLines->value(1, "ly_dj").toDouble(), 260.0);
    EXPECT_EQ(f.gridLines->value(1, "ly_zje").toDouble(), 1300.0);
    EXPECT_EQ(f.tnote->text(), QString::fromUtf8("整机：【数量：1】  配料领用出库。"));
    // The lines lock the warehouse, also when the window opens again on the draft.
    EXPECT_FALSE(f.comCk->isEnabled());
    f.FormActivate();
    EXPECT_EQ(f.gridLines->rowCount(), 2);
    EXPECT_FALSE(f.comCk->isEnabled());
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    f.cxPage->setCurrentIndex(1);
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.approveSelectedClick();

    // 部门表: one row per department; it names no document and un-approves nothing.
    f.cxPage->setCurrentIndex(2);
    ASSERT_FALSE(f.rBmb->isHidden());
    EXPECT_EQ(f.rBmb->text(), QString::fromUtf8("部门表"));
    f.rBmb->click();
    EXPECT_FALSE(f.cxGrid36View->isHidden());
    EXPECT_TRUE(f.cxGrid31View->isHidden());
    ASSERT_EQ(f.cxGrid36View->rowCount(), 1);
    EXPECT_EQ(f.cxGrid36View->value(0, "de_name").toString(), QString::fromUtf8("默认部门"));
    EXPECT_EQ(f.cxGrid36View->value(0, "zsl").toDouble(), 6.0);
    QDir().mkpath(set.path("report"));
    QFile::copy(
        QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/bmlyhzbbm.fr3"), set.path("report/bmlyhzbbm.fr3"));
    int previews = 0;
    QString printed;
    f.previewHook = [&](kav::Report& r) {
        ++previews;
        printed = r.pageTexts(0).join('|');
    };
    f.btn_Chakan3->click();
    EXPECT_EQ(previews, 0);
    f.btn_UnChk->click();
    EXPECT_EQ(prompt.last(), QString::fromUtf8("批量取消只能在单据表进行！"));
    f.btn_Prin3->click();
    EXPECT_EQ(previews, 1) << prompt.last().toStdString();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("默认部门"))) << printed.toStdString();
    f.rDjb->click();
    ASSERT_EQ(f.cxGrid31View->rowCount(), 1);
    const QString number = f.cxGrid31View->value(0, "gl_djh").toString();
    // 综合查询 prints its lines.
    QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/bmlycx.fr3"), set.path("report/bmlycx.fr3"));
    f.cxPage->setCurrentWidget(f.cxTab4);
    ASSERT_EQ(f.cxGrid41->rowCount(), 2);
    f.btn_Prin4->click();
    EXPECT_EQ(previews, 2) << prompt.last().toStdString();
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
    // It prints every line of the query, whatever the grid's own filter shows.
    f.cxGrid41->setColumnFilterText(QStringLiteral("g_sn"), f.cxGrid41->text(0, QStringLiteral("g_sn")));
    ASSERT_EQ(f.cxGrid41->rowCount(), 1);
    int printedLines = 0;
    f.previewHook = [&](kav::Report& r) {
        r.prepare();
        printedLines = r.printedRows(QStringLiteral("bmlycx"));
    };
    f.btn_Prin4->click();
    EXPECT_EQ(printedLines, 2);
    f.cxGrid41->setColumnFilterText(QStringLiteral("g_sn"), {});

    // The return picker: all open lines, or those of the chosen category.
    set.db().exec("insert into qmv_goodsclass (gc_key,gc_pid,gc_sn,gc_name) values (2,1,'0101',?)",
        { QString::fromUtf8("内存") });
    set.db().exec("update qmv_goods set gc_sn='0101' where g_sn='10010001'");
    kav::TF_Bmth r(set.session(), nullptr, &prompt);
    r.FormActivate();
    EXPECT_TRUE(r.rBmb->isHidden());
    bool picked = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        picked = true;
        EXPECT_EQ(p->cxPage->tabText(0), QString::fromUtf8("商品清单"));
        EXPECT_EQ(p->cxPage->tabText(1), QString::fromUtf8("商品列表"));
        EXPECT_EQ(p->cxGridView->rowCount(), 2);
        p->cxPage->setCurrentIndex(1);
        ASSERT_EQ(p->cxGridGoods2View->rowCount(), 1);
        EXPECT_EQ(p->cxGridGoods2View->value(0, "g_sn").toString(), "10010001");
        // The search filters the active list.
        p->tkey->setText(QString::fromUtf8("希捷"));
        EXPECT_EQ(p->cxGridGoods2View->rowCount(), 0);
        p->tkey->clear();
        p->cxGridGoods2View->setCurrentRow(0);
        onModal<kav::TF_Bmth_Sele>([&](kav::TF_Bmth_Sele* e) {
            EXPECT_EQ(e->gsn->text(), "10010001");
            e->btnOKClick();
        });
        p->btnSele->click();
        EXPECT_EQ(p->cxGrid1View->rowCount(), 1);
        p->btnOK->click();
    });
    r.btnAddOld->click();
    EXPECT_TRUE(picked);
    ASSERT_EQ(r.gridLines->rowCount(), 1);
    EXPECT_EQ(r.gridLines->value(0, "g_sn").toString(), "10010001");
    prompt.answers.push_back(kav::Prompt::Answer::No);
    r.reject();
}

// The lines behind a summary row: a requisition shows 单价 before 领用数量,
// a return 退回数量 before 单价.
TEST_F(BmlyFormTest, TheSummaryRowsLinesOrderPriceAndQuantityByKind)
{
    kav::TF_Bmly ly(set.session(), nullptr, &prompt);
    kav::TF_Bmth lt(set.session(), nullptr, &prompt);
    auto column = [](kav::DataGrid* g, const char* f) { return g->model()->columnOf(QString::fromUtf8(f)); };
    ASSERT_GE(column(ly.cxGrid34View, "ly_dj"), 0);
    EXPECT_LT(column(ly.cxGrid34View, "ly_dj"), column(ly.cxGrid34View, "ly_sl"));
    ASSERT_GE(column(lt.cxGrid34View, "ly_dj"), 0);
    EXPECT_LT(column(lt.cxGrid34View, "ly_sl"), column(lt.cxGrid34View, "ly_dj"));
}

TEST_F(BmlyFormTest, AfterASaveTheNextRequisitionIsDatedToday)
{
    // Even where documents keep the previous one's date.
    set.db().exec("update qmv_xtcs set cs_djrq=1");
    kav::loadSystemSettings(set.session());
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.FormActivate();
    const QDate today = QDate::currentDate();
    f.dateCg->setDate(today.addDays(-3));
    scan(&f, "6910010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    ASSERT_EQ(f.gridLines->rowCount(), 0) << prompt.last().toStdString();
    EXPECT_EQ(set.db().value("select substr(ly_rq,1,10) from qmv_bmlyd"),
        today.addDays(-3).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(f.dateCg->date(), today);
}

// A save the stock check refuses closes the requisition window, after the
// question about the unsaved draft; Cancel keeps it open.
TEST_F(BmlyFormTest, AStockRefusalAtTheSaveClosesTheWindow)
{
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.show();
    scan(&f, "6910010002");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    set.db().exec("update qmv_bmlysp set ly_sl=30,ly_zsl=30");
    prompt.answers.push_back(kav::Prompt::Answer::Cancel);
    f.btnOK->click();
    EXPECT_TRUE(prompt.said(QString::fromUtf8("当前单据还未保存，是否保存？")));
    EXPECT_TRUE(f.isVisible());
    prompt.clear();
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnOK->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(set.db().value("select count(*) from qmv_bmlysp"), "0");
    EXPECT_EQ(set.db().value("select count(*) from qmv_bmlyd"), "0");
}

// F2 on 部门领用查询 does nothing; 查询 runs the query.
TEST_F(BmlyFormTest, F2DoesNothingOnTheRequisitionQuery)
{
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.show();
    f.cxPage->setCurrentWidget(f.cxTab3);
    ASSERT_EQ(f.cxGrid31View->rowCount(), 0);
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 08:00";
    set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_zje,ly_status,ly_flag,a_name,ly_checker,"
                  "ly_chkrq,ly_note) select 'LY0001','100001',de_sn,'100001',?,150,1,1,'admin','admin','','' from "
                  "qmv_dept order by id limit 1",
        { now });
    set.db().exec(
        "insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,a_name,g_zhxs,ly_hhsl,ly_qxsl) "
        "values ('LY0001','10010001',1,1,150,150,1,'admin',1,0,0)");
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.cxGrid31View->rowCount(), 0);
    f.btnSearch1Click();
    EXPECT_EQ(f.cxGrid31View->rowCount(), 1);
}

// Both department windows: each activation empties the department boxes of
// the query tab and of the fourth tab and the department list's search box,
// and F2 does nothing on the query tab
// (查询 runs it).
TEST_F(BmlyFormTest, TheQueryTabsDepartmentBoxesAndF2InBothWindows)
{
    const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 08:00";
    const struct {
        const char* djh;
        int flag;
        std::function<std::unique_ptr<kav::LyDocForm>()> make;
    } windows[] = {
        { "LY0001", 1, [&] { return std::make_unique<kav::TF_Bmly>(set.session(), nullptr, &prompt); } },
        { "LT0001", -1, [&] { return std::make_unique<kav::TF_Bmth>(set.session(), nullptr, &prompt); } },
    };
    for (const auto& w : windows) {
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->show();
        f->FormActivate();
        f->tKhName1->setText(QString::fromUtf8("装配"));
        f->tBmmc4->setText(QString::fromUtf8("装配"));
        f->partyPanel->tkey->setText(QString::fromUtf8("装配"));
        f->FormActivate();
        EXPECT_EQ(f->partyPanel->tkey->text(), "") << w.djh;
        // Choosing a department empties the search box too.
        f->showPartyPanel(QString());
        f->partyPanel->tkey->setText(QString::fromUtf8("默认"));
        ASSERT_TRUE(f->partyPanel->choose()) << w.djh;
        EXPECT_EQ(f->partyPanel->tkey->text(), "") << w.djh;
        EXPECT_FALSE(f->partyPanel->isVisible()) << w.djh;
        EXPECT_EQ(f->tKhName1->text(), "") << w.djh;
        EXPECT_EQ(f->tBmmc4->text(), "") << w.djh;

        f->cxPage->setCurrentWidget(f->cxTab3);
        ASSERT_EQ(f->cxGrid31View->rowCount(), 0) << w.djh;
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,ly_rq,ly_zje,ly_status,ly_flag,a_name,"
                      "ly_checker,ly_chkrq,ly_note) select ?,'100001',de_sn,'100001',?,?,1,?,'admin','admin','','' "
                      "from qmv_dept order by id limit 1",
            { QString::fromLatin1(w.djh), now, 150 * w.flag, w.flag });
        set.db().exec(
            "insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,a_name,g_zhxs,ly_hhsl,ly_qxsl) "
            "values (?,'10010001',1,1,150,150,?,'admin',1,0,0)",
            { QString::fromLatin1(w.djh), w.flag });
        QTest::keyClick(f.get(), Qt::Key_F2);
        EXPECT_EQ(f->cxGrid31View->rowCount(), 0) << w.djh;
        f->btnSearch1Click();
        EXPECT_EQ(f->cxGrid31View->rowCount(), 1) << w.djh;
        f->hide();
    }
}

// An activation while the entry tab prints (the print's own window gives
// the focus back) only ends the print's hold: the query tabs' boxes, the
// department list's search and a whole receipt waiting to be issued stay as
// they were; the next activation sets the window up again.
TEST_F(BmlyFormTest, AnActivationDuringTheEntryPrintLeavesTheWindowAsItIs)
{
    QDir().mkpath(set.path("report"));
    for (const char* name : { "bmlyd.fr3", "bmlyd2.fr3", "bmthd.fr3", "bmthd2.fr3" })
        QFile::copy(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report/") + QLatin1String(name),
            set.path(QStringLiteral("report/") + QLatin1String(name)));
    const QDate from(2026, 1, 5);
    for (const auto& w : departmentWindows()) {
        SCOPED_TRACE(w.window);
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->show();
        f->FormActivate();
        set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,ly_dj,ly_zje,ly_flag,a_name,g_zhxs) "
                      "values (?,'10010001',1,1,150,150,?,'admin',1)",
            { f->djh(), QString::fromLatin1(w.window) == "TF_Bmly" ? 1 : -1 });
        f->openGridViewData(f->djh());
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        f->tdate41->setDate(from);
        QTest::keyClicks(f->tKey4, QStringLiteral("abc"));
        QTest::keyClicks(f->tBmmc4, QStringLiteral("zp"));
        QTest::keyClicks(f->tKhName1, QStringLiteral("zz"));
        QTest::keyClicks(f->partyPanel->tkey, QStringLiteral("mr"));
        set.session().dlg.zdlyRequested = QStringLiteral("CJ0000");
        int prints = 0;
        f->previewHook = [&](kav::Report&) {
            ++prints;
            f->FormActivate();
        };
        f->printDraft(false);
        EXPECT_EQ(prints, 1) << prompt.last().toStdString();
        const QString kept = QStringList { f->tdate41->date().toString("yyyy-MM-dd"), f->tKey4->text(),
            f->tBmmc4->text(), f->tKhName1->text(), f->partyPanel->tkey->text(), set.session().dlg.zdlyRequested }
                                 .join('|');
        EXPECT_EQ(kept, QStringLiteral("2026-01-05|abc|zp|zz|mr|CJ0000"));
        set.session().dlg.zdlyRequested.clear();
        f->previewHook = nullptr;
        f->FormActivate();
        EXPECT_EQ(f->tKey4->text(), "");
        EXPECT_EQ(f->tdate41->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
        f->hide();
        set.db().exec("delete from qmv_bmlysp");
    }
}

// The lower panel of 待退回单据查询 (the open lines) is 245 pixels high in a
// window up to 650 high, else half of (height - 260); its list is 36 pixels
// lower.
TEST_F(BmlyFormTest, TheOpenLinesPanelIsSizedByTheWindow)
{
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    f.cxPage->setCurrentWidget(f.cxTab4);
    for (const int height : { 600, 740, 900 }) {
        f.resize(1000, height);
        QApplication::processEvents();
        const int h = f.height() <= 650 ? 245 : (f.height() - 260) / 2;
        SCOPED_TRACE(f.height());
        EXPECT_EQ(f.cxGrid42->parentWidget()->height(), h);
        EXPECT_EQ(f.cxGrid42->height(), h - 36);
    }
    f.hide();
}

// Enter in the fourth tab's key box runs no search and leaves the focus in
// the box, in both department windows; F2 there searches.
TEST_F(BmlyFormTest, EnterInTheFourthTabsKeyBoxSearchesNothingByWindow)
{
    const auto windows = departmentWindows();
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        set.db().exec("delete from qmv_bmlysp");
        set.db().exec("delete from qmv_bmlyd");
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->show();
        f->FormActivate();
        f->cxPage->setCurrentWidget(f->cxTab4);
        ASSERT_EQ(f->cxGrid41->rowCount(), 0);
        // A requisition approved after the tab searched: only a search lists it.
        approvedRequisition(QString::fromUtf8("个"));
        f->tKey4->setFocus();
        QTest::keyClicks(f->tKey4, "LY2612010001");
        QTest::keyClick(f->tKey4, Qt::Key_Return);
        EXPECT_EQ(f->cxGrid41->rowCount(), 0);
        EXPECT_EQ(f->focusWidget(), f->tKey4);
        QTest::keyClick(f->tKey4, Qt::Key_F2);
        EXPECT_EQ(f->cxGrid41->rowCount(), 1);
        f->hide();
    }
}

// F8 opens the department list's add dialog while the list shows, on the
// entry tab and on the query tab (where the list has no add button), in both
// department windows.
TEST_F(BmlyFormTest, F8AddsADepartmentFromTheListOnEveryTab)
{
    const auto windows = departmentWindows();
    for (const auto& w : windows) {
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->show();
        f->FormActivate();
        for (const bool query : { false, true }) {
            if (query) {
                f->cxPage->setCurrentWidget(f->cxTab3);
                f->SpeedButton1->click();
            } else {
                f->showPartyPanel(QString());
            }
            ASSERT_TRUE(f->partyPanel->isVisible()) << w.window << query;
            bool opened = false;
            onModal<kav::TF_Dept>([&](kav::TF_Dept* d) {
                opened = true;
                d->reject();
            });
            QTest::keyClick(f.get(), Qt::Key_F8);
            EXPECT_TRUE(opened) << w.window << " query tab " << query;
            if (!opened)
                QApplication::processEvents();
            f->partyPanel->hide();
        }
        f->hide();
    }
}

// The department list's 添加(F8) shows on the entry tab whatever the
// operator's rights over suppliers or customers, in every department window.
TEST_F(BmlyFormTest, TheDepartmentListOffersItsAddButtonWithoutAPartyRight)
{
    set.db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values "
                  "('200001','clerk','11111111111111111111','111111111111111111111','11111111111111',"
                  "'111111111111111','11111111111','1001111111111111111')");
    set.session().login.r_sn = QStringLiteral("200001");
    kav::loadSystemSettings(set.session());
    std::vector<std::unique_ptr<kav::DeptDocForm>> windows;
    windows.push_back(std::make_unique<kav::TF_Bmly>(set.session(), nullptr, &prompt));
    windows.push_back(std::make_unique<kav::TF_Bmth>(set.session(), nullptr, &prompt));
    windows.push_back(std::make_unique<kav::TF_Scrk>(set.session(), nullptr, &prompt));
    windows.push_back(std::make_unique<kav::TF_Sctk>(set.session(), nullptr, &prompt));
    for (const auto& f : windows) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->show();
        f->FormActivate();
        f->showPartyPanel(QString());
        ASSERT_TRUE(f->partyPanel->isVisible());
        EXPECT_TRUE(f->partyPanel->btnAdd->isVisible());
        EXPECT_FALSE(f->partyPanel->btnModi->isVisible());
        f->partyPanel->hide();
        f->hide();
    }
}

// The department window opened by F8 knows its caller by the window's kind;
// the list is read again only after 确定 (or a save in its editor), while
// 退出 leaves it as it stands.
TEST_F(BmlyFormTest, TheDepartmentWindowReloadsTheListOnlyOnConfirming)
{
    const auto windows = departmentWindows();
    for (const auto& w : windows) {
        set.db().exec("delete from qmv_dept where de_sn<>'100001'");
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->show();
        f->FormActivate();
        f->showPartyPanel(QString());
        ASSERT_TRUE(f->partyPanel->isVisible()) << w.window;
        const int before = f->partyPanel->grid->rowCount();
        QString caller;
        int added = 0;
        auto openAndClose = [&](bool confirm) {
            onModal<kav::TF_Dept>([&, confirm](kav::TF_Dept* d) {
                caller = set.session().dlg.callerForm;
                set.db().exec("insert into qmv_dept (de_sn,de_name) values (?,?)",
                    { QStringLiteral("20000%1").arg(++added), QStringLiteral("dept%1").arg(added) });
                if (confirm)
                    d->btnOKClick();
                else
                    d->btnExit->click();
            });
            QTest::keyClick(f.get(), Qt::Key_F8);
        };
        openAndClose(false);
        EXPECT_EQ(caller, f->kind().context) << w.window;
        EXPECT_EQ(f->partyPanel->grid->rowCount(), before) << w.window;
        openAndClose(true);
        EXPECT_EQ(f->partyPanel->grid->rowCount(), before + 2) << w.window;
        EXPECT_TRUE(set.session().dlg.callerForm.isEmpty());
        f->hide();
    }
}

// The handler shown before an activation is chosen again while it is
// listed; once it is not, the requisition starts with the first handler and
// the return with none (its save then asks for one).
TEST_F(BmlyFormTest, AHandlerNoLongerListedAtTheActivationByWindow)
{
    const struct {
        const char* window;
        std::function<std::unique_ptr<kav::LyDocForm>()> make;
        int gone; // the handler box's index once the handler is not listed
    } windows[] = {
        { "TF_Bmly", [&] { return std::make_unique<kav::TF_Bmly>(set.session(), nullptr, &prompt); }, 0 },
        { "TF_Bmth", [&] { return std::make_unique<kav::TF_Bmth>(set.session(), nullptr, &prompt); }, -1 },
    };
    for (const auto& w : windows) {
        set.db().exec("delete from qmv_user where u_sn='100002'");
        set.db().exec(
            "insert into qmv_user (u_sn,u_name,u_cg,u_jy) values ('100002',?,1,0)", { QString::fromUtf8("李四") });
        const std::unique_ptr<kav::LyDocForm> f = w.make();
        f->FormActivate();
        f->comUser->setCurrentIndex(f->comUser->findText(QString::fromUtf8("李四")));
        f->FormActivate();
        EXPECT_EQ(f->comUser->currentText(), QString::fromUtf8("李四")) << w.window;
        set.db().exec("update qmv_user set u_cg=0 where u_sn='100002'");
        f->FormActivate();
        EXPECT_EQ(f->comUser->currentIndex(), w.gone) << w.window;
    }
}

TEST_F(BmlyFormTest, TheRequisitionEditorChoosesSerialsInStockAtTheCostPrice)
{
    kav::addXlhIn(set.session(), "10010001", "100001", "SN1,SN2", "2026-03-01");
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.FormActivate();
    scan(&f, "6910010001");
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    bool edited = false;
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        edited = true;
        const auto closer = qScopeGuard([e] {
            if (e->isVisible())
                e->done(0);
        });
        EXPECT_EQ(e->objectName(), QStringLiteral("TF_Bmly_Sele"));
        // One page, the serials in stock; no history, tax, discount or total.
        ASSERT_EQ(e->pages->count(), 1);
        EXPECT_EQ(e->pages->tabText(0), QString::fromUtf8("商品串号选择"));
        EXPECT_FALSE(e->pages->isHidden());
        for (QWidget* w : { static_cast<QWidget*>(e->tzje), static_cast<QWidget*>(e->ttax),
                 static_cast<QWidget*>(e->ttaxdj), static_cast<QWidget*>(e->tdzl), static_cast<QWidget*>(e->gscjj) })
            EXPECT_TRUE(w->isHidden());
        QStringList captions;
        for (QLabel* l : e->findChildren<QLabel*>())
            if (!l->isHidden())
                captions << l->text();
        EXPECT_TRUE(captions.contains(QString::fromUtf8("成本价："))) << captions.join(' ').toStdString();
        for (const char* gone : { "上次进价：", "总计：", "税率：", "含税单价：", "打折率：", "参考进价：" })
            EXPECT_FALSE(captions.contains(QString::fromUtf8(gone))) << gone;
        EXPECT_EQ(e->tnote->maxLength(), 32);
        ASSERT_NE(e->serialChoice, nullptr);
        kav::DataGrid* g = e->serialChoice->gridCh;
        ASSERT_EQ(g->rowCount(), 2);
        // The scan took the first serial in stock.
        EXPECT_EQ(e->txlh->toPlainText(), "SN1");
        e->txlh->clear();
        // A tick stands for one piece; the arrow moves the serial into the list.
        type(e->tsl, "3");
        g->model()->setData(g->model()->index(1, g->model()->columnOf("t_sele")), Qt::Checked, Qt::CheckStateRole);
        QApplication::processEvents();
        EXPECT_EQ(e->tsl->text().toDouble(), 1.0);
        e->serialChoice->btnSeleClick();
        EXPECT_EQ(e->txlh->toPlainText(), "SN2");
        e->btnOKClick();
        EXPECT_FALSE(e->isVisible()) << prompt.last().toStdString();
    });
    f.btnModi->click();
    EXPECT_TRUE(edited);
    EXPECT_EQ(f.gridLines->value(0, "ly_sl").toDouble(), 1.0);
    EXPECT_EQ(f.gridLines->text(0, "g_xlh"), "SN2");

    // Without the cost right the price goes with its caption; the serials stay.
    set.session().settings.canSeeCbj = false;
    onModal<kav::DocLineEditorDialog>([&](kav::DocLineEditorDialog* e) {
        EXPECT_TRUE(e->tgpjjj->isHidden());
        for (QLabel* l : e->findChildren<QLabel*>())
            EXPECT_FALSE(!l->isHidden() && l->text() == QString::fromUtf8("成本价："));
        EXPECT_FALSE(e->pages->isHidden());
        e->done(0);
    });
    f.btnModi->click();
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

TEST_F(BmlyFormTest, ThePickersStagedRowsChangeOnlyInTheLineEditor)
{
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.FormActivate();
    bool picked = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        picked = true;
        p->gridGoods->setCurrentRow(0);
        p->AutoSelect();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        const kav::SheetData sheet = p->cxGrid1View->sheetData();
        EXPECT_EQ(sheet.header.join('|'), QString::fromUtf8("商品名称|单位|成本价|数量|总金额|备注"));
        for (const char* field : { "ts_dj", "ts_sl", "ts_zje" }) {
            const QModelIndex i = p->cxGrid1View->model()->index(0, p->cxGrid1View->model()->columnOf(field));
            EXPECT_FALSE(p->cxGrid1View->model()->flags(i) & Qt::ItemIsEditable) << field;
        }
        p->btnOK->click();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(picked);
    EXPECT_EQ(f.gridLines->rowCount(), 1);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.reject();
}

TEST_F(BmlyFormTest, QueryTabsTakeADepartmentNameAndQuickDatesOnTheFourthTab)
{
    set.db().exec("insert into qmv_dept (de_sn,de_name) values ('100002',?)", { QString::fromUtf8("装配车间") });
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    const QString draftDept = f.tparty->text();
    EXPECT_EQ(f.lKhName1->text(), QString::fromUtf8("领用部门："));
    // The query tab's department button fills its box; the draft keeps its department.
    f.cxPage->setCurrentIndex(2);
    f.SpeedButton1->click();
    ASSERT_TRUE(f.partyPanel->isVisible());
    EXPECT_FALSE(f.partyPanel->btnAdd->isVisible());
    ASSERT_TRUE(f.partyPanel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
    f.partyPanel->btnOK->click();
    EXPECT_FALSE(f.partyPanel->isVisible());
    EXPECT_EQ(f.tKhName1->text(), QString::fromUtf8("装配车间"));
    EXPECT_EQ(f.tparty->text(), draftDept);
    // So does the fourth tab's.
    f.cxPage->setCurrentWidget(f.cxTab4);
    f.resize(1024, 700);
    f.btnBm3->click();
    ASSERT_TRUE(f.partyPanel->isVisible());
    EXPECT_LE(f.partyPanel->geometry().right(), f.cxTab4->width());
    ASSERT_TRUE(f.partyPanel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
    f.partyPanel->choose();
    EXPECT_EQ(f.tBmmc4->text(), QString::fromUtf8("装配车间"));
    EXPECT_EQ(f.tparty->text(), draftDept);
    // The entry tab's button chooses the draft's department again.
    f.cxPage->setCurrentIndex(0);
    f.btnSeleParty->click();
    ASSERT_TRUE(f.partyPanel->isVisible());
    ASSERT_TRUE(f.partyPanel->grid->locate(QStringLiteral("de_sn"), QStringLiteral("100002")));
    f.partyPanel->choose();
    EXPECT_EQ(f.tparty->text(), QString::fromUtf8("装配车间"));
    EXPECT_EQ(f.tBmmc4->text(), QString::fromUtf8("装配车间"));

    // 所有时间 on the fourth tab sets its dates and searches.
    f.cxPage->setCurrentWidget(f.cxTab4);
    ASSERT_NE(f.btnMenu4->menu(), nullptr);
    QAction* all = nullptr;
    for (QAction* a : f.btnMenu4->menu()->actions())
        if (a->text() == QString::fromUtf8("所有时间(&A)"))
            all = a;
    ASSERT_NE(all, nullptr);
    set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_checker,"
                  "ly_chkrq,ly_flag) values ('LY2001010001','100001','100002','100001','admin','2001-01-01 10:00',"
                  "150,'',1,'admin','2001-01-01',1)");
    set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                  "a_name) values ('LY2001010001','10010001',1,150,150,1,0,0,1,1,'admin')");
    f.btnSearch4Click();
    EXPECT_EQ(f.cxGrid41->rowCount(), 0);
    all->trigger();
    EXPECT_EQ(f.tdate41->date(), QDate(2000, 1, 1));
    EXPECT_EQ(f.tdate42->date(), QDate(9999, 12, 31));
    EXPECT_EQ(f.cxGrid41->rowCount(), 1);
}

TEST_F(BmlyFormTest, TheReturnEditorShowsTheGoodsAndThePickerClosesEmpty)
{
    set.db().exec("update qmv_goods set g_sccs=?,color_name=?,g_bz=? where g_sn='10010001'",
        { QString::fromUtf8("金士顿"), QString::fromUtf8("绿"), QString::fromUtf8("台式机用") });
    approvedRequisition(QString::fromUtf8("盒"));
    const qint64 line = set.db().value("select id from qmv_bmlysp where gl_djh='LY2612010001'").toLongLong();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const bool cost : { true, false }) {
        set.session().settings.canSeeCbj = cost;
        kav::TF_Bmth_Sele e(
            set.session(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001", today, nullptr, &prompt);
        EXPECT_EQ(e.gsccs->text(), QString::fromUtf8("金士顿"));
        EXPECT_EQ(e.colorname->text(), QString::fromUtf8("绿"));
        EXPECT_EQ(e.gbz->text(), QString::fromUtf8("台式机用"));
        EXPECT_EQ(e.lDw2->text(), QString::fromUtf8("盒"));
        EXPECT_TRUE(e.lDw2->isHidden()); // auxiliary units are off
        EXPECT_EQ(e.focusWidget(), e.tsl);
        bool caption = false;
        for (QLabel* l : e.findChildren<QLabel*>())
            caption = caption || (l->text() == QString::fromUtf8("成本价：") && !l->isHidden());
        EXPECT_EQ(caption, cost);
        EXPECT_EQ(e.tgpjjj->isHidden(), !cost);
        // The cost shows as an amount and the quantity as a quantity; a
        // letter is no figure and is not taken.
        const kav::NumberFormatSettings nf = set.session().settings.numberFormat();
        EXPECT_EQ(e.tgpjjj->text(),
            kav::formatNumber(kav::numberBoxValue(e.tgpjjj), kav::setJeEditFormat(nf).displayFormat.value_or("")));
        EXPECT_EQ(e.tsl->text(),
            kav::formatNumber(kav::numberBoxValue(e.tsl), kav::setSlEditFormat(nf).displayFormat.value_or("")));
        const QString price = kav::numberBoxText(e.tgpjjj);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(e.tgpjjj, &in);
        QTest::keyClicks(e.tgpjjj, "x");
        EXPECT_EQ(kav::numberBoxText(e.tgpjjj), price);
    }
    set.db().exec("update qmv_xtcs set cs_fzdw=1");
    kav::loadSystemSettings(set.session());
    kav::TF_Bmth_Sele e(set.session(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001", today, nullptr, &prompt);
    EXPECT_FALSE(e.lDw2->isHidden());

    // 确定 with nothing staged closes the picker.
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.FormActivate();
    bool closed = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        ASSERT_EQ(p->cxGrid1View->rowCount(), 0);
        p->btnOK->click();
        closed = !p->isVisible();
        if (!closed)
            p->done(0);
    });
    f.btnAddOld->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(f.gridLines->rowCount(), 0);
}

// A line added to a pending return costs what the goods cost at the
// return's date and time: neither at the current time of that day nor at
// the entry tab's date. Goods 10010001 stood at 10.00 in the evening
// before a return of 00:00; a purchase half a minute later raised it to
// 12.00. Two pieces of the three taken (one is in the pending return
// already) come back at 20.00, picked or set in the editor.
TEST_F(BmlyFormTest, ALineAddedToAPendingReturnCostsWhatItDidAtTheReturnsTime)
{
    approvedRequisition(QString::fromUtf8("个"));
    set.db().exec("update qmv_bmlysp set ly_sl=3,ly_zsl=3 where gl_djh='LY2612010001'");
    const QVariant line = set.db().value("select id from qmv_bmlysp where gl_djh='LY2612010001'");
    const struct {
        const char* at;
        double average;
    } ledger[] = { { "2026-11-27 20:00", 10 }, { "2026-11-28 00:00:30", 12 } };
    for (const auto& l : ledger)
        set.db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_pjjj) values "
                      "('jh','CJ',?,'10010001','100001',1,?,?)",
            { QString::fromUtf8(l.at), l.average, l.average });
    set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,ly_checker,"
                  "ly_chkrq,ly_flag) values ('LT2611280001','100001','100001','100001','admin','2026-11-28 00:00',-10,"
                  "'',0,'','',-1)");
    set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,id2,gl_djh2,g_zhxs,ly_zsl,a_name,"
                  "dw_name) values ('LT2611280001','10010001',1,10,10,-1,?,'LY2612010001',1,1,'admin',?)",
        { line, QString::fromUtf8("个") });
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    f.cxPage->setCurrentIndex(1);
    f.btnSearch2Click();
    ASSERT_EQ(f.cxGrid2View->rowCount(), 1);
    double edited = -1;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        ASSERT_EQ(p->cxGridView->rowCount(), 1);
        p->cxGridView->setCurrentRow(0);
        // The editor proposes the cost of that moment.
        onModal<kav::TF_Bmth_Sele>([&](kav::TF_Bmth_Sele* e) {
            edited = kav::numberBoxValue(e->tgpjjj);
            e->done(0);
        });
        p->btnSele->click();
        p->AutoSelect();
        p->btnOK->click();
    });
    f.btnAdd->click();
    EXPECT_EQ(edited, 10);
    const kav::Rows added = set.db().rows(
        "select ly_dj,ly_sl,ly_zje from qmv_bmlysp where gl_djh='LT2611280001' order by id desc limit 1");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.number(0, "ly_dj"), 10);
    EXPECT_EQ(added.number(0, "ly_sl"), 2);
    EXPECT_EQ(added.number(0, "ly_zje"), 20);
    f.hide();
}

// The return editor's cost is an amount edit and its quantity a quantity
// edit: each takes its format's decimals and decimals + 13 characters, key by
// key (amounts at 3 decimals, quantities at 1).
TEST_F(BmlyFormTest, TheReturnEditorsBoxesTakeTheirFormatsDecimalsAndLength)
{
    approvedRequisition(QString::fromUtf8("盒"));
    const qint64 line = set.db().value("select id from qmv_bmlysp where gl_djh='LY2612010001'").toLongLong();
    set.session().settings.amountDecimals = 3;
    set.session().settings.qtyDecimals = 1;
    kav::TF_Bmth_Sele e(set.session(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001",
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), nullptr, &prompt);
    const auto typed = [](QLineEdit* box, const QString& keys) {
        return kavtest::typeIntoNumberBox(box, keys, false);
    };
    const struct {
        QLineEdit* box;
        int length;
        const char* keys;
        const char* held;
    } cases[] = { { e.tgpjjj, 16, "7.1239<6", "7.126" }, { e.tsl, 14, "1.29<3", "1.3" } };
    for (const auto& c : cases) {
        EXPECT_EQ(typed(c.box, QString(40, QLatin1Char('4'))).size(), c.length);
        EXPECT_EQ(typed(c.box, QString::fromLatin1(c.keys)), QString::fromLatin1(c.held));
    }
}

// 确定 of the return picker with nothing staged still moves the entry
// number off one that another operator's draft lines use.
TEST_F(BmlyFormTest, AnEmptyReturnPickersConfirmMovesOffANumberInUse)
{
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.FormActivate();
    const QString taken = f.jsn->text();
    set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_flag,a_name) values (?,'10010001',1,-1,?)",
        { taken, QString::fromUtf8("王五") });
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        ASSERT_EQ(p->cxGrid1View->rowCount(), 0);
        p->btnOK->click();
    });
    f.btnAddOld->click();
    EXPECT_NE(f.jsn->text(), taken);
    EXPECT_TRUE(f.jsn->text().startsWith("LT"));
    EXPECT_EQ(f.gridLines->rowCount(), 0);
}

// The requisition picker's search matches code, name, short code, model and
// barcode but not the colour, and Enter leaves the focus in the search box.
TEST_F(BmlyFormTest, TheRequisitionPickersSearchLeavesOutTheColourAndKeepsTheFocus)
{
    set.db().exec("update qmv_goods set color_name=? where g_sn='10010001'", { QString::fromUtf8("绿") });
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    bool seen = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        seen = true;
        ASSERT_EQ(p->gridGoods->rowCount(), 2);
        const struct {
            const char* key;
            int rows;
        } cases[] = { { "绿", 0 }, { "10010001", 1 }, { "希捷", 1 }, { "6910010002", 1 }, { "", 2 } };
        for (const auto& c : cases) {
            p->tkey->setFocus();
            p->tkey->setText(QString::fromUtf8(c.key));
            QTest::keyClick(p->tkey, Qt::Key_Return);
            EXPECT_EQ(p->gridGoods->rowCount(), c.rows) << c.key;
            EXPECT_EQ(p->focusWidget(), p->tkey) << c.key;
        }
        p->done(0);
    });
    f.btnAddOld->click();
    EXPECT_TRUE(seen);
    f.hide();
}

// The return picker's 商品列表 with no category to select lists the open
// lines of the goods that have no category.
TEST_F(BmlyFormTest, TheReturnPickersCategoryListWithoutCategories)
{
    set.db().exec("delete from qmv_goodsclass");
    approvedRequisition(QString::fromUtf8("个"));
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.FormActivate();
    bool seen = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        seen = true;
        p->cxPage->setCurrentIndex(1);
        EXPECT_EQ(p->cxGridGoods2View->rowCount(), 1);
        p->reject();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(seen);
}

// The return picker: its two groups, and the staged rows' price, quantity
// and amount with their footer sums in the formats of those figures.
TEST_F(BmlyFormTest, TheReturnPickersGroupsAndStagedFormats)
{
    approvedRequisition(QString::fromUtf8("个"));
    const kav::NumberFormatSettings nf = set.session().settings.numberFormat();
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.FormActivate();
    bool seen = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        seen = true;
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("查询商品列表")));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("所选商品")));
        ASSERT_EQ(p->cxGridView->rowCount(), 1);
        p->cxGridView->setCurrentRow(0);
        p->AutoSelect();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        kav::GridModel* m = p->cxGrid1View->model();
        auto shown = [&](const char* field) {
            return m->data(m->index(0, m->columnOf(QString::fromLatin1(field))), Qt::DisplayRole).toString();
        };
        EXPECT_EQ(shown("ts_dj"), kav::formatNumber(150, kav::setJeColFormat(nf)));
        EXPECT_EQ(shown("ts_sl"), kav::formatNumber(2, kav::setSlColFormat(nf)));
        EXPECT_EQ(shown("ts_zje"), kav::formatNumber(300, kav::setJeColFormat(nf)));
        EXPECT_EQ(p->cxGrid1View->footerText("ts_zje"), kav::formatNumber(300, kav::setHjjeSumFormat(nf)));
        EXPECT_EQ(p->cxGrid1View->footerText("ts_sl"), kav::formatNumber(2, kav::setSlSumFormat(nf)));
        prompt.answers.push_back(kav::Prompt::Answer::No);
        p->reject();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(seen);
}

// The return picker shows the goods picker frame's help texts; the search
// box takes the focus after the line editor (a single pick or 修改), not
// after a batch.
TEST_F(BmlyFormTest, TheReturnPickersHelpTextsAndFocusAfterTheEditor)
{
    approvedRequisition(560);
    for (const char* goods : { "10010001", "10010002" })
        set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                      "a_name,dw_name) values ('LY2612010001',?,2,140,280,1,0,0,1,2,'admin',?)",
            { QString::fromUtf8(goods), QString::fromUtf8("个") });
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    bool seen = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        seen = true;
        QStringList labels;
        for (QLabel* l : p->findChildren<QLabel*>())
            if (l->isVisible())
                labels << l->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("请输入商品编号或名称查询商品,双击列表可以直接选择商品")));
        EXPECT_TRUE(labels.contains(QString::fromUtf8("可以按住[CTRL]或[Shift]键,\n用鼠标点击列表中的商品实现多选")));
        ASSERT_EQ(p->cxGridView->rowCount(), 2);
        // A batch of both lines: the focus stays in the list.
        p->cxGridView->setCurrentRow(0);
        p->cxGridView->view()->selectAll();
        p->cxGridView->view()->setFocus();
        p->btnSele->click();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 2);
        EXPECT_EQ(p->focusWidget(), p->cxGridView->view());
        // 修改 through the line editor: the search box.
        p->cxGrid1View->view()->setFocus();
        bool editor = false;
        onModal<kav::TF_Bmth_Sele>([&](kav::TF_Bmth_Sele* e) {
            editor = true;
            e->reject();
        });
        p->btnModi->click();
        EXPECT_TRUE(editor);
        EXPECT_EQ(p->focusWidget(), p->tkey);
        prompt.answers.push_back(kav::Prompt::Answer::No);
        p->reject();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(seen);
    f.hide();
}

// The return picker's keys: Del, also in the search box, deletes the
// staged row; Enter in the search box searches and keeps the focus there;
// Enter on a listed line adds nothing (a double click does); F9 changes the
// staged row and hands the focus to the search box.
TEST_F(BmlyFormTest, TheReturnPickersKeys)
{
    approvedRequisition(QString::fromUtf8("个"));
    set.session().settings.values.insert("cs_tmzdsc", "1");
    kav::TF_Bmth f(set.session(), nullptr, &prompt);
    f.show();
    f.FormActivate();
    bool seen = false;
    onModal<kav::TF_Bmth_Add>([&](kav::TF_Bmth_Add* p) {
        seen = true;
        p->activateWindow();
        ASSERT_EQ(p->cxGridView->rowCount(), 1);
        p->cxGridView->setCurrentRow(0);
        p->AutoSelect();
        ASSERT_EQ(p->cxGrid1View->rowCount(), 1);
        p->tkey->setFocus();
        QTest::keyClick(p->tkey, Qt::Key_Return);
        EXPECT_EQ(p->focusWidget(), p->tkey);
        p->cxGridView->view()->setFocus();
        QTest::keyClick(p->cxGridView->view(), Qt::Key_Return);
        EXPECT_EQ(p->cxGrid1View->rowCount(), 1);
        p->cxGrid1View->view()->setFocus();
        onModal<kav::TF_Bmth_Sele>([](kav::TF_Bmth_Sele* e) { e->reject(); });
        QTest::keyClick(p->cxGrid1View->view(), Qt::Key_F9);
        EXPECT_EQ(p->focusWidget(), p->tkey);
        p->tkey->setText("x");
        p->tkey->setCursorPosition(0);
        prompt.answers.assign(1, kav::Prompt::Answer::Yes);
        QTest::keyClick(p->tkey, Qt::Key_Delete);
        EXPECT_EQ(p->cxGrid1View->rowCount(), 0);
        EXPECT_EQ(p->tkey->text(), "x");
        prompt.answers.clear();
        p->reject();
    });
    f.btnAddOld->click();
    EXPECT_TRUE(seen);
    f.hide();
}

// Leaving the date box renumbers the draft by its day, also when the day
// stayed: a number saved meanwhile is left for the next.
TEST_F(BmlyFormTest, LeavingTheDateBoxRenumbersByTheDay)
{
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    auto check = [&](kav::DocFrameForm& f, const QString& prefix) {
        SCOPED_TRACE(prefix.toStdString());
        f.show();
        f.FormActivate();
        const QString n = f.jsn->text();
        QMetaObject::invokeMethod(f.dateCg, "editingFinished");
        EXPECT_EQ(f.jsn->text(), n);
        set.db().exec("insert into qmv_bmlyd (gl_djh,ly_rq,ly_status,a_name) values (?,?,0,'op2')",
            { n, day + QStringLiteral(" 08:00") });
        QMetaObject::invokeMethod(f.dateCg, "editingFinished");
        EXPECT_NE(f.jsn->text(), n);
        EXPECT_TRUE(f.jsn->text().startsWith(prefix + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
        f.close();
    };
    kav::TF_Bmly ly(set.session(), nullptr, &prompt);
    check(ly, QStringLiteral("LY"));
    kav::TF_Bmth lt(set.session(), nullptr, &prompt);
    check(lt, QStringLiteral("LT"));
}

// A receipt issued whole brings its note whole, also beyond the 100
// characters the operator may type into the box.
TEST_F(BmlyFormTest, AWholeReceiptIssueTakesTheReceiptsNoteWhole)
{
    const QString note = QString(150, QChar(0x6ce8));
    set.db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_note,j_status,a_name) values "
                  "('CJ2612010001','100001','100001','100001',?,?,1,'admin')",
        { QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00")), note });
    set.db().exec("insert into qmv_jhsp (gl_djh,g_sn,jh_sl,jh_dj,jh_je,jh_zsl,dw_name,a_name,id2) values "
                  "('CJ2612010001','10010001',2,150,300,2,?,'admin',0)",
        { QString::fromUtf8("个") });
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.show();
    set.session().dlg.zdlyRequested = QStringLiteral("CJ2612010001");
    f.FormActivate();
    EXPECT_EQ(f.tnote->text().size(), 150);
    EXPECT_EQ(f.tnote->text(), note);
    // Typed, the note stops at 100 characters.
    f.tnote->clear();
    QTest::keyClicks(f.tnote, QString(250, QLatin1Char('x')));
    EXPECT_EQ(f.tnote->text().size(), 100);
    prompt.answers.push_back(kav::Prompt::Answer::No);
    f.hide();
}

#ifdef KAV_SCREENSHOTS
// The requisition's entry tab for the screenshot tool.
TEST_F(BmlyFormTest, Screenshots)
{
    const QString dir = kavtest::screenshotDir();
    kav::TF_Bmly f(set.session(), nullptr, &prompt);
    f.resize(1280, 760);
    f.show();
    f.FormActivate();
    for (const char* code : { "6910010001", "6910010002" })
        scan(&f, QString::fromUtf8(code));
    f.tnote->setText(QString::fromUtf8("装配车间领用"));
    QApplication::processEvents();
    f.grab().save(dir + "/bmly_entry.png");
    prompt.answers.push_back(kav::Prompt::Answer::No);
}
#endif

} // namespace
