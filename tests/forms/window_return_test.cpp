// A window comes back to the operator from another program, or from a window
// of the program it did not open modally: the lists and the registry windows
// run their activation again and show what changed meanwhile; the windows
// where the operator types what is not yet saved or applied keep it.
#include "app/register_forms.h"
#include "docui/docframe.h"
#include "docui/docframe_picker.h"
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
#include "docui/trade_query_form.h"
#include "reports/forms/ledger_stats_form.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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
            [](QDialog*, AccountSet& s) {
                s.db().exec("update qmv_role set r_name='店长' where r_sn='100001'");
            },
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
            [](QDialog* d) { return rows(as<kav::PartnerListForm>(d)->grid); },
            QString() /* one row more, below */ },
        { "TF_Ghsgl_Copy",
            [](WindowReturnTest& t) {
                return std::unique_ptr<QDialog>(new kav::TF_Ghsgl_Copy(t.session(), nullptr, t.scripted()));
            },
            [](QDialog*, AccountSet& s) {
                s.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_lwje,kh_forbid) values ('K9','新客户',0,0)");
            },
            [](QDialog* d) { return rows(as<kav::TF_Ghsgl_Copy>(d)->grid); }, QString() },
        { "TF_Ztgl", [](WindowReturnTest& t) { return t.registered("TF_Ztgl"); },
            [](QDialog*, AccountSet& s) {
                s.session().dm().connZt().exec("update qmv_xtzt set zt_name='总店帐套'");
            },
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
        ASSERT_NE(c.shown(d.get()), c.shownAfterReturn.isEmpty() ? QString::number(before.toInt() + 1) : c.shownAfterReturn);
        leaveAndComeBack(d.get());
        EXPECT_EQ(c.shown(d.get()), c.shownAfterReturn.isEmpty() ? QString::number(before.toInt() + 1) : c.shownAfterReturn);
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
        { "TF_Role_Add",
            [](WindowReturnTest& t) {
                return std::unique_ptr<QDialog>(new kav::TF_Role_Add(t.session(), nullptr, t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_Role_Add>(d)->tname; } },
        { "TF_Admin_Add",
            [](WindowReturnTest& t) {
                return std::unique_ptr<QDialog>(new kav::TF_Admin_Add(t.session(), nullptr, t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_Admin_Add>(d)->tname; } },
        { "TF_PwdModi", make("TF_PwdModi"), [](QDialog* d) { return as<kav::TF_PwdModi>(d)->tnewpwd; } },
        { "TF_Ztgl_Add",
            [](WindowReturnTest& t) {
                return std::unique_ptr<QDialog>(new kav::TF_Ztgl_Add(t.session(), nullptr, t.scripted()));
            },
            [](QDialog* d) { return as<kav::TF_Ztgl_Add>(d)->tname; } },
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
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> d = c.make(*this);
        ASSERT_NE(d, nullptr);
        d->show();
        ASSERT_TRUE(d->isVisible());
        auto* box = qobject_cast<QLineEdit*>(c.box(d.get()));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, "12");
        const QString typed = box->text();
        ASSERT_TRUE(typed.contains("12")) << typed.toStdString();
        leaveAndComeBack(d.get());
        EXPECT_EQ(box->text(), typed);
        d->reject();
    }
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
        { "TF_Jthcx", [](QDialog* d) { return as<kav::TradeQueryForm>(d)->tdate1; } },
        { "TF_Xsdjcx", [](QDialog* d) { return as<kav::TradeQueryForm>(d)->tdate1; } },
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

} // namespace kavtest
