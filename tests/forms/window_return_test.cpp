// A window comes back to the operator from another program, or from a window
// of the program it did not open modally: the lists and the registry windows
// run their activation again and show what changed meanwhile; the windows
// where the operator types what is not yet saved or applied keep it.
#include "app/register_forms.h"
#include "docui/docframe.h"
#include "docui/docframe_import.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date_jh.h"
#include "docui/trade_query_form.h"
#include "docui/yfkgl_fk.h"
#include "forms_test.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/tmdy.h"
#include "masterdata/partners/forms/ghsgl_copy.h"
#include "masterdata/partners/forms/partner_list_form.h"
#include "masterdata/sets/forms/backup.h"
#include "masterdata/sets/forms/bbsj.h"
#include "masterdata/sets/forms/bqjl.h"
#include "masterdata/sets/forms/nzjs.h"
#include "masterdata/sets/forms/view_log.h"
#include "masterdata/sets/forms/xtcs.h"
#include "masterdata/sets/forms/xtwh.h"
#include "masterdata/sets/forms/ztgl.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/role.h"
#include "masterdata/staff/forms/user.h"
#include "purchase/cgjh.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgjh_import_dd.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "reports/forms/ledger_stats_form.h"
#include "sales/forms/spxs.h"
#include "sales/forms/xsth_search.h"
#include "sales/xsth.h"
#include "stock/forms/scrk.h"
#include "test_data.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace kavtest {

namespace {

class WindowReturnTest : public FormsTest {
public:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
    }

    kav::Session& session() { return set.session(); }
    kav::Prompt* scripted() { return &prompt; }

    std::unique_ptr<QDialog> registered(const QString& name)
    {
        return std::unique_ptr<QDialog>(kav::FormRegistry::instance().create(name, set.session(), nullptr, &prompt));
    }

    // The staff list a search window fills.
    std::unique_ptr<kav::TF_User> userList;
    // The document window a dialog is opened from.
    std::unique_ptr<QDialog> opener;

    // The window is left for another program and the operator comes back.
    static void leaveAndComeBack(QDialog* d)
    {
        QEvent deactivate(QEvent::WindowDeactivate);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(d, &deactivate);
        QCoreApplication::sendEvent(d, &activate);
    }
};

template <class W> W* as(QDialog* d)
{
    auto* w = dynamic_cast<W*>(d);
    EXPECT_NE(w, nullptr);
    return w;
}

// A window made as its opener makes it: on the session, with no parent.
template <class W> std::function<std::unique_ptr<QDialog>(WindowReturnTest&)> made()
{
    return [](WindowReturnTest& t) { return std::unique_ptr<QDialog>(new W(t.session(), nullptr, t.scripted())); };
}

QString rows(kav::DataGrid* g)
{
    return QString::number(g->rowCount());
}

struct ReturnCase {
    const char* window;
    // Made and shown by the test.
    std::function<std::unique_ptr<QDialog>(WindowReturnTest&)> make;
    // What happens while the operator is away (another operator's change,
    // or the operator's own choice in the window before he left it).
    std::function<void(QDialog*, AccountSet&)> meanwhile;
    // What the window shows of it.
    std::function<QString(QDialog*)> shown;
    QString shownAfterReturn;
};

} // namespace

// The lists are read again, and the choices the activation sets are set
// again, each time the window comes back.
TEST_F(WindowReturnTest, ListWindowsReadTheirListsAgainWhenTheyComeBack)
{
    const std::vector<ReturnCase> cases = {
        { "TF_Role", [](WindowReturnTest& t) { return t.registered("TF_Role"); },
            [](QDialog*, AccountSet& s) { s.db().exec("update qmv_role set r_name='店长' where r_sn='100001'"); },
            [](QDialog* d) { return as<kav::TF_Role>(d)->grid->text(0, "r_name"); }, "店长" },
        { "TF_Admin", [](WindowReturnTest& t) { return t.registered("TF_Admin"); },
            [](QDialog*, AccountSet& s) { s.db().exec("update qmv_admin set a_name='zhao' where a_sn='100001'"); },
            [](QDialog* d) { return as<kav::TF_Admin>(d)->grid->text(0, "a_name"); }, "zhao" },
        { "TF_User", [](WindowReturnTest& t) { return t.registered("TF_User"); },
            [](QDialog*, AccountSet& s) {
                s.db().exec("insert into qmv_user (u_sn,u_name,u_tele) values ('100009','张三','13800001111')");
            },
            [](QDialog* d) { return rows(as<kav::TF_User>(d)->grid); }, QString() },
        { "TF_Ghsgl", [](WindowReturnTest& t) { return t.registered("TF_Ghsgl"); },
            [](QDialog*, AccountSet& s) {
                s.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_lwje) values ('S9','新供货商',0)");
            },
            [](QDialog* d) { return rows(as<kav::PartnerListForm>(d)->grid); }, QString() /* one row more, below */ },
        { "TF_Ghsgl_Copy", made<kav::TF_Ghsgl_Copy>(),
            [](QDialog*, AccountSet& s) {
                s.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_lwje,kh_forbid) values ('K9','新客户',0,0)");
            },
            [](QDialog* d) { return rows(as<kav::TF_Ghsgl_Copy>(d)->grid); }, QString() },
        { "TF_Ztgl", [](WindowReturnTest& t) { return t.registered("TF_Ztgl"); },
            [](QDialog*, AccountSet& s) { s.session().dm().connZt().exec("update qmv_xtzt set zt_name='总店帐套'"); },
            [](QDialog* d) { return as<kav::TF_Ztgl>(d)->grid->text(0, "zt_name"); }, "总店帐套" },
        { "TF_Bbsj", [](WindowReturnTest& t) { return t.registered("TF_Bbsj"); },
            [](QDialog* d, AccountSet&) {
                auto* w = as<kav::TF_Bbsj>(d);
                w->comLx->setFocus();
                QTest::keyClick(w->comLx, Qt::Key_Down);
                QTest::keyClick(w->comLx, Qt::Key_Down);
            },
            [](QDialog* d) { return as<kav::TF_Bbsj>(d)->comLx->currentText(); }, "所有类型" },
        { "TF_Qcjz", [](WindowReturnTest& t) { return t.registered("TF_Qcjz"); },
            [](QDialog* d, AccountSet&) { as<kav::TF_Qcjz>(d)->pcGoods->setCurrentIndex(1); },
            [](QDialog* d) { return QString::number(as<kav::TF_Qcjz>(d)->pcGoods->currentIndex()); }, "0" },
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> d = c.make(*this);
        ASSERT_NE(d, nullptr);
        d->show();
        ASSERT_TRUE(d->isVisible());
        const QString before = c.shown(d.get());
        c.meanwhile(d.get(), set);
        ASSERT_NE(
            c.shown(d.get()), c.shownAfterReturn.isEmpty() ? QString::number(before.toInt() + 1) : c.shownAfterReturn);
        leaveAndComeBack(d.get());
        EXPECT_EQ(
            c.shown(d.get()), c.shownAfterReturn.isEmpty() ? QString::number(before.toInt() + 1) : c.shownAfterReturn);
        d->reject();
    }
}

namespace {

struct TypedCase {
    const char* window;
    std::function<std::unique_ptr<QDialog>(WindowReturnTest&)> make;
    // The box the operator types into.
    std::function<QWidget*(QDialog*)> box;
};

// The window of `c` is shown, "12" typed into its box, the window left and
// come back to: the box still holds what was typed.
void typedSurvivesComingBack(WindowReturnTest& t, const TypedCase& c)
{
    SCOPED_TRACE(c.window);
    std::unique_ptr<QDialog> d = c.make(t);
    ASSERT_NE(d, nullptr);
    d->show();
    ASSERT_TRUE(d->isVisible());
    auto* box = qobject_cast<QLineEdit*>(c.box(d.get()));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box, "12");
    const QString typed = box->text();
    ASSERT_TRUE(typed.contains("12")) << typed.toStdString();
    WindowReturnTest::leaveAndComeBack(d.get());
    EXPECT_EQ(box->text(), typed);
    d->reject();
}

} // namespace

// Where the operator types what is not yet saved, stored or applied, the
// window coming back keeps what he typed.
TEST_F(WindowReturnTest, WhatTheOperatorTypedSurvivesTheWindowComingBack)
{
    auto make = [](const char* name) {
        return [name](WindowReturnTest& t) { return t.registered(QString::fromLatin1(name)); };
    };
    const std::vector<TypedCase> cases = {
        { "TF_Xtcs", make("TF_Xtcs"), [](QDialog* d) { return as<kav::TF_Xtcs>(d)->tname; } },
        { "TF_Role_Add", made<kav::TF_Role_Add>(), [](QDialog* d) { return as<kav::TF_Role_Add>(d)->tname; } },
        { "TF_Admin_Add", made<kav::TF_Admin_Add>(), [](QDialog* d) { return as<kav::TF_Admin_Add>(d)->tname; } },
        { "TF_PwdModi", make("TF_PwdModi"), [](QDialog* d) { return as<kav::TF_PwdModi>(d)->tnewpwd; } },
        { "TF_Ztgl_Add", made<kav::TF_Ztgl_Add>(), [](QDialog* d) { return as<kav::TF_Ztgl_Add>(d)->tname; } },
        { "TF_User_Search",
            [](WindowReturnTest& t) {
                t.userList = std::make_unique<kav::TF_User>(t.session(), nullptr, t.scripted());
                return std::unique_ptr<QDialog>(new kav::TF_User_Search(t.session(), t.userList.get(), t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_User_Search>(d)->tname; } },
        { "TF_Backup", make("TF_Backup"), [](QDialog* d) { return as<kav::TF_Backup>(d)->tPath; } },
        { "TF_ViewLog", make("TF_ViewLog"), [](QDialog* d) { return as<kav::TF_ViewLog>(d)->tname; } },
        { "TF_Tmdy", make("TF_Tmdy"), [](QDialog* d) { return as<kav::TF_Tmdy>(d)->tgsn; } },
        { "TF_Bqjl", make("TF_Bqjl"), [](QDialog* d) { return as<kav::TF_Bqjl>(d)->tword; } },
        { "TF_Cgjh", make("TF_Cgjh"), [](QDialog* d) { return as<kav::DocFrameForm>(d)->tnote; } },
        { "TF_Cgth", make("TF_Cgth"), [](QDialog* d) { return as<kav::DocFrameForm>(d)->tnote; } },
        { "TF_Cgd", make("TF_Cgd"), [](QDialog* d) { return as<kav::DocFrameForm>(d)->tnote; } },
        { "TF_Xsth", make("TF_Xsth"), [](QDialog* d) { return as<kav::DocFrameForm>(d)->tnote; } },
    };
    for (const TypedCase& c : cases)
        typedSurvivesComingBack(*this, c);
}

// The dates the operator set by the keys stay (a settlement date, the
// periods of the log and of the queries); the tip window
// keeps 启动时显示 as the operator switched it until it stores it; the notepad keeps the text
// typed into it.
TEST_F(WindowReturnTest, DatesTicksAndNotesTheOperatorChangedSurviveTheWindowComingBack)
{
    const std::vector<std::pair<const char*, std::function<QDateEdit*(QDialog*)>>> dates = {
        { "TF_Nzjs", [](QDialog* d) { return as<kav::TF_Nzjs>(d)->dateCg; } },
        { "TF_ViewLog", [](QDialog* d) { return as<kav::TF_ViewLog>(d)->tdate11; } },
        { "TF_Rktj", [](QDialog* d) { return as<kav::LedgerStatsForm>(d)->tdate1; } },
    };
    for (const auto& [window, box] : dates) {
        SCOPED_TRACE(window);
        std::unique_ptr<QDialog> d = registered(QString::fromLatin1(window));
        ASSERT_NE(d, nullptr);
        d->show();
        QDateEdit* date = box(d.get());
        ASSERT_NE(date, nullptr);
        const QDate shown = date->date();
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Down);
        const QDate chosen = date->date();
        ASSERT_NE(chosen, shown);
        leaveAndComeBack(d.get());
        EXPECT_EQ(date->date(), chosen);
        d->reject();
    }
    {
        kav::TF_Mryt tip(set.session(), nullptr, &prompt);
        tip.show();
        const bool stored = tip.chkDisp->isChecked();
        tip.chkDisp->setFocus();
        QTest::keyClick(tip.chkDisp, Qt::Key_Space);
        ASSERT_NE(tip.chkDisp->isChecked(), stored);
        leaveAndComeBack(&tip);
        EXPECT_NE(tip.chkDisp->isChecked(), stored);
        tip.reject();
    }
    {
        kav::TF_Bqjl note(set.session(), nullptr, &prompt);
        note.show();
        note.bqNote->setFocus();
        QTest::keyClicks(note.bqNote, "abc");
        const QString typed = note.bqNote->toPlainText();
        ASSERT_TRUE(typed.contains("abc"));
        leaveAndComeBack(&note);
        EXPECT_EQ(note.bqNote->toPlainText(), typed);
        note.reject();
    }
}

// The goods picker of a receipt keeps the search typed into it when it comes
// back, as it keeps the goods staged.
TEST_F(WindowReturnTest, TheGoodsPickerKeepsItsSearchWhenItComesBack)
{
    std::unique_ptr<QDialog> d = registered("TF_Cgjh");
    auto* f = as<kav::DocFrameForm>(d.get());
    d->show();
    bool shown = false;
    onModal<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
        shown = true;
        p->tkey->setFocus();
        QTest::keyClicks(p->tkey, "12");
        const QString typed = p->tkey->text();
        EXPECT_TRUE(typed.contains("12"));
        leaveAndComeBack(p);
        EXPECT_EQ(p->tkey->text(), typed);
        static_cast<QDialog*>(p)->reject();
    });
    f->btnAddOld->click();
    EXPECT_TRUE(shown);
    d->reject();
}

// The dialogs of the documents keep what the operator typed and has not yet
// saved, applied or imported when they come back: a line being edited (a
// receipt's, a sales return's), a document's date and header change and its
// payment (purchase and sales), an order's header change and the search of
// the order-line import.
TEST_F(WindowReturnTest, WhatTheOperatorTypedInTheDocumentsDialogsSurvivesTheWindowComingBack)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_kc,g_cgpl,g_jy,dw_name) "
                  "values ('G1','内存条','NCT',10,0,0,'个')");
    set.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('G1','100001',10,12)");
    // A pending and an approved receipt and sales bill, each 1000 with 600 paid.
    for (const auto& [number, status] : { std::pair { "CJ25031010001", 0 }, std::pair { "CJ25031010002", 1 } })
        set.db().exec("insert into qmv_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_hkje,j_yhje,j_status,"
                      "j_note,a_name,j_jsfs,j_kmmc,j_yf,j_bzf) values (?,'100001','100001','100001',"
                      "'2025-03-10 09:00',1000,600,0,0,?,'原备注','admin',1,'现金',0,0)",
            { QString::fromLatin1(number), status });
    for (const auto& [number, status] : { std::pair { "XS25031010001", 0 }, std::pair { "XS25031010002", 1 } })
        set.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_hkje,ls_yhje,"
                      "ls_status,ls_note,a_name,ls_jsfs,ls_kmmc,ls_yf,ls_bzf) values (?,'100001','100001','100001',"
                      "'2025-03-10 09:00',1000,600,0,0,?,'原备注','admin',1,'现金',0,0)",
            { QString::fromLatin1(number), status });
    const QString user = set.db().value("select u_sn from qmv_user order by id limit 1");
    set.db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_qk,j_status,"
                  "j_checker,j_chkrq,j_jsfs,j_kmmc,gl_djh2) values ('CD0001','100001','100001','2025-03-10 09:00',"
                  "5000,0,?,'原备注','admin',0,0,'','',1,'','')",
        { user });
    set.db().exec("insert into qmv_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_dj,jh_zje) values ('CD0001','G1','admin',10,500,"
                  "5000)");

    // The line editor as a document window opens it on a goods line.
    const auto lineEditor = [](const kav::DocKind& (*kind)(), const char* caption) {
        return [kind, caption](WindowReturnTest& t) {
            const kav::LineEditorTarget line { kav::LineEditMode::StageAdd, "G1", 0, QString(),
                QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
            return std::unique_ptr<QDialog>(new kav::DocLineEditorDialog(
                t.session(), kind(), line, QString::fromUtf8(caption), nullptr, t.scripted()));
        };
    };
    // The header change as a document window opens it on its pending document.
    const auto headerChange = [](const char* form, const char* number) {
        return [form, number](WindowReturnTest& t) {
            t.session().dlg.dateChgDjh = QString::fromLatin1(number);
            return t.registered(QString::fromLatin1(form));
        };
    };
    // The payment as a document query opens it on its approved document.
    const auto payment = [](const char* form, const char* number) {
        return [form, number](WindowReturnTest& t) {
            t.session().dlg.seleSn = QString::fromLatin1(number);
            return t.registered(QString::fromLatin1(form));
        };
    };
    const std::vector<TypedCase> cases = {
        { "TF_Cgjh_Sele", lineEditor(kav::purchaseReceiptKind, "商品信息(采购进货)"),
            [](QDialog* d) { return as<kav::DocLineEditorDialog>(d)->tnote; } },
        { "TF_Xsth_Sele", lineEditor(kav::salesReturnKind, "商品信息(销售退货)"),
            [](QDialog* d) { return as<kav::DocLineEditorDialog>(d)->tnote; } },
        { "TF_ModiDateJh", headerChange("TF_ModiDateJh", "CJ25031010001"),
            [](QDialog* d) { return as<kav::TF_ModiDateJh>(d)->tnote; } },
        { "TF_ModiDateXs", headerChange("TF_ModiDateXs", "XS25031010001"),
            [](QDialog* d) { return as<kav::TF_ModiDateJh>(d)->tnote; } },
        { "TF_Yfkgl_Fk", payment("TF_Yfkgl_Fk", "CJ25031010002"),
            [](QDialog* d) { return as<kav::TF_Yfkgl_Fk>(d)->tnote; } },
        { "TF_Yskgl_Sk", payment("TF_Yskgl_Sk", "XS25031010002"),
            [](QDialog* d) { return as<kav::TF_Yfkgl_Fk>(d)->tnote; } },
        { "TF_Cgd_Modi",
            [](WindowReturnTest& t) {
                return std::unique_ptr<QDialog>(new kav::TF_Cgd_Modi(t.session(), "CD0001", nullptr, t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_Cgd_Modi>(d)->tnote; } },
        { "TF_Cgjh_ImportDD",
            [](WindowReturnTest& t) {
                t.opener = std::make_unique<kav::TF_Cgjh>(t.session(), nullptr, t.scripted());
                t.opener->show();
                return std::unique_ptr<QDialog>(new kav::TF_Cgjh_ImportDD(t.session(), t.opener.get(), t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_Cgjh_ImportDD>(d)->tkey; } },
    };
    for (const TypedCase& c : cases)
        typedSurvivesComingBack(*this, c);
    if (opener)
        opener->reject();
}

// When it comes back from another program, the line import of a receipt
// starts again at the first step (the workbook may have been changed there):
// the rows read are gone and "下一步" waits for a workbook. The imports of
// the sales bill and of the production receipt have their set-up only when
// shown: the rows read stay on the second step.
TEST_F(WindowReturnTest, ALineImportComesBackAtTheFirstStepOrAsItWasLeftByItsKind)
{
    const QString receiptSheet = writeSheet(set.path("进货.xlsx"), { "商品编号", "商品名称", "单价", "数量", "备注" },
        { { "10010001", "内存条", 160, 5, "首批" }, { "10010002", "硬盘", 280, 2, QVariant() } });
    const QString billSheet
        = writeSheet(set.path("销售.xlsx"), { "商品编号", "商品名称", "单价", "折扣率", "数量", "备注" },
            { { "10010001", "内存条", 160, 1, 5, "首批" }, { "10010002", "硬盘", 280, 1, 2, QVariant() } });
    struct Window {
        const char* name;
        std::function<kav::DocFrameForm*()> make;
        QString sheet;
        bool startsAgain;
    };
    const std::vector<Window> windows = {
        { "TF_Cgjh_Import", [&] { return new kav::TF_Cgjh(set.session(), nullptr, &prompt); }, receiptSheet, true },
        { "TF_Spxs_Import", [&] { return new kav::TF_Spxs(set.session(), nullptr, &prompt); }, billSheet, false },
        { "TF_Scrk_Import", [&] { return new kav::TF_Scrk(set.session(), nullptr, &prompt); }, receiptSheet, false },
    };
    for (const Window& w : windows) {
        const char* name = w.name;
        const QString path = w.sheet;
        const bool startsAgain = w.startsAgain;
        SCOPED_TRACE(name);
        std::unique_ptr<kav::DocFrameForm> f(w.make());
        f->show();
        bool shown = false;
        onModal<kav::DocLinesImportForm>([&](kav::DocLinesImportForm* d) {
            shown = true;
            EXPECT_EQ(d->objectName(), QString::fromLatin1(name));
            ASSERT_TRUE(d->openWorkbook(path));
            d->btnNext->click();
            ASSERT_EQ(d->pages->currentIndex(), 1);
            ASSERT_EQ(d->grid->model()->rowCount(), 2);
            leaveAndComeBack(d);
            EXPECT_EQ(d->pages->currentIndex(), startsAgain ? 0 : 1);
            EXPECT_EQ(d->grid->model()->rowCount(), startsAgain ? 0 : 2);
            EXPECT_EQ(d->btnNext->isEnabled(), !startsAgain);
            d->reject();
        });
        f->importLines();
        EXPECT_TRUE(shown);
        f->reject();
    }
}

// The query windows of purchases and sales, and the advanced search opened
// from them, run their activation again when they come back: the period is
// this month again (the search's from the first of last month), the query
// window shows its document table, the search's party box is empty.
TEST_F(WindowReturnTest, TheQueryWindowsAndTheirSearchStartAfreshWhenTheyComeBack)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    for (const char* window : { "TF_Jthcx", "TF_Xsdjcx" }) {
        SCOPED_TRACE(window);
        std::unique_ptr<QDialog> d = registered(QString::fromLatin1(window));
        ASSERT_NE(d, nullptr);
        auto* q = as<kav::TradeQueryForm>(d.get());
        d->show();
        ASSERT_EQ(q->tdate1->date(), first);
        q->tdate1->setFocus();
        QTest::keyClick(q->tdate1, Qt::Key_Down);
        ASSERT_NE(q->tdate1->date(), first);
        q->rMxb->click();
        ASSERT_FALSE(q->rDjb->isChecked());
        leaveAndComeBack(d.get());
        EXPECT_EQ(q->tdate1->date(), first);
        EXPECT_EQ(q->tdate2->date(), today);
        EXPECT_TRUE(q->rDjb->isChecked());
        d->reject();
    }
    const std::vector<TypedCase> searches = {
        { "TF_Cgth_Zdth_Search", made<kav::TF_Cgth_Zdth_Search>(),
            [](QDialog* d) { return as<kav::TF_Cgth_Zdth_Search>(d)->tParty; } },
        { "TF_Xsth_Search", made<kav::TF_Xsth_Search>(),
            [](QDialog* d) { return as<kav::TF_Xsth_Search>(d)->tParty; } },
    };
    for (const TypedCase& c : searches) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> d = c.make(*this);
        d->show();
        auto* box = qobject_cast<QLineEdit*>(c.box(d.get()));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, "12");
        ASSERT_TRUE(box->text().contains("12"));
        leaveAndComeBack(d.get());
        EXPECT_TRUE(box->text().isEmpty()) << box->text().toStdString();
        d->reject();
    }
}

} // namespace kavtest
