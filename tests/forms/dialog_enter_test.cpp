/*
 * Sends synthetic Return presses to real dialogs and checks where the focus lands and what reaches
 * the database. A fixture seeds one document with a line; the three tests then loop over case
 * tables whose lambdas open a window and, in the two larger tables, also pick its widgets and read
 * back stored data. The first test expects Return to walk from control to control and finally
 * press a button, the other two expect the focus to stay put. Key presses need a focused widget,
 * so each loop shows and activates its window first. Cases share the session's dlg state, and the
 * last three rows of the final table also share one window, so their order matters.
 */
#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/yhzh.h"
#include "forms_test.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "masterdata/goods/forms/dictionary_forms.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/imports/forms/import_values_form.h"
#include "masterdata/partners/forms/ghsgl.h"
#include "masterdata/partners/forms/ghsgl_copy.h"
#include "masterdata/partners/forms/khgl.h"
#include "masterdata/partners/forms/partner_search.h"
#include "masterdata/sets/forms/bqjl.h"
#include "masterdata/sets/forms/ztgl.h"
#include "masterdata/staff/forms/user.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "sales/forms/xsth_search.h"
#include "stock/forms/bmth.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Enter in the input dialogs: it moves the focus to the next control in the
// order the dialog shows them, and a push button it reaches is pressed by
// the next Enter.
class DialogEnterTest : public kavtest::FormsTest {
protected:
    // Adds the goods 10010001 and a document whose figures agree with each other: one line of
    // ly_sl 2 at ly_dj 150 makes ly_zje 300, the total the header row carries too.
    void SetUp() override
    {
        FormsTest::SetUp();
        set.db().exec("update qmv_xtcs set cs_xjyh=1");
        // The setting above is written straight to the table, so the session has to load it after
        // the update; the other way round it would go on with the value read before.
        kav::loadSystemSettings(set.session());
        set.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_sj,g_kc,g_jy,dw_name,gc_sn) "
                      "values ('10010001','内存条','NCT',150,150,180,5,0,'个','')");
        // QDate has no time of its own, so the 10:00 in the first format is copied as literal
        // text: ly_rq becomes the current day followed by 10:00, ly_chkrq the day alone.
        set.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                      "ly_checker,ly_chkrq,ly_flag) values ('LY2612010001','100001','100001','100001','admin',?,300,'',"
                      "1,'admin',?,1)",
            { QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00")),
                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) });
        set.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,"
                      "a_name,dw_name) values ('LY2612010001','10010001',2,150,300,1,0,0,1,2,'admin','个')");
    }

    // The target is looked up at each call, so repeated calls follow the focus as it moves. Some
    // widget must hold the focus, which is why the loops wait for an active window before the
    // first press.
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // Where a control stands in the walk: its place, or what it is.
    static std::string placeOf(const QWidget* w, const std::vector<QWidget*>& order)
    {
        // Both sides of a focus check are turned into text here, so a mismatch reads like control
        // 2 against QLineEdit and not like two pointers. Places count from zero in the list as it
        // stands after hidden and disabled controls were dropped.
        const auto at = std::find(order.begin(), order.end(), w);
        if (at != order.end())
            return "control " + std::to_string(at - order.begin());
        // Two unlisted widgets may share a class name, but the expected side of a check is a
        // listed widget and gives a place, so an unlisted one can't match it by accident.
        return w ? w->metaObject()->className() : "nothing";
    }
};

// A dialog, the controls Enter walks through from the first, and what the
// Enter on the button at the end did.
struct EnterCase {
    const char* dialog;
    // Hands over a dialog that is not yet shown. It may first set session state the constructor is
    // to find, and it runs only when its case's turn comes.
    std::function<std::unique_ptr<kav::ModalDialog>()> open;
    // Fills in values for the save, then returns the controls in the order Enter should visit
    // them. It may name hidden or disabled ones, as the loop filters them out.
    std::function<std::vector<QWidget*>(kav::ModalDialog*)> walk;
    // Runs after the closing Enter while the dialog object still exists, so its result and members
    // can be read. Left empty, the loop just expects the dialog to be accepted.
    std::function<void(kav::ModalDialog*)> done;
};

// With n controls left after filtering, n-1 presses walk the list and one more presses the button.
// For 期初金额 that is two: the first moves from tfyje to btnOk, the second must save and close.
TEST_F(DialogEnterTest, EnterWalksTheControlsInTheirOrderAndPressesTheButtonItReaches)
{
    auto& db = set.db();
    const qint64 account = db.value("select id from qmv_yhzh where yh_name='工行帐号'").toLongLong();
    const qint64 line = db.value("select id from qmv_bmlysp where gl_djh='LY2612010001'").toLongLong();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The makers below keep references to these two objects, so they have to live as long as the
    // case table does.
    kav::AccountDocs receivables(set.session(), prompt, kav::receivableKind());
    kav::AccountDocs receipts(set.session(), prompt, kav::receiptKind());
    // The inner lambda runs long after this call has returned. That works because logic is a
    // reference: what it holds on to is the receivables or receipts object of the test body.
    auto accountDoc = [&](kav::AccountDocs& logic) {
        return [&] {
            // Set while opening and not once up front, because the loop clears dlg after each
            // case.
            set.session().dlg.openMode = QStringLiteral("add");
            return std::unique_ptr<kav::ModalDialog>(
                new kav::AccountDocEditor(set.session(), logic, "100001", nullptr, &prompt));
        };
    };
    auto accountDocSaved = [&](const char* prefix) {
        // prefix is copied, since the outer parameter is gone by the time this runs; db may stay a
        // reference because the test body outlives the loop.
        return [&, prefix](kav::ModalDialog* d) {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            // The new document's number isn't known here, so it is found by its prefix: YS gives
            // the pattern YS%. A count of 1 means one save, and it also relies on no earlier
            // document with that prefix.
            EXPECT_EQ(db.value("select count(*) from qmv_ysyfk_dj where gl_djh like ?", { QString(prefix) + "%" }),
                "1");
        };
    };
    const std::vector<EnterCase> cases {
        { "期初金额",
            [&] { return std::unique_ptr<kav::ModalDialog>(new kav::TF_Yhzh_Qcjz(set.session(), account, nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* q = static_cast<kav::TF_Yhzh_Qcjz*>(d);
                q->tfyje->setValue(200);
                return std::vector<QWidget*> { q->tfyje, q->btnOk };
            },
            [&](kav::ModalDialog* d) {
                EXPECT_EQ(d->result(), QDialog::Accepted);
                EXPECT_EQ(db.value("select yh_zje from qmv_yhzh where id=?", { account }), "200");
            } },
        // The serial memo takes Enter as a line break.
        { "退回商品设置",
            [&] {
                return std::unique_ptr<kav::ModalDialog>(new kav::TF_Bmth_Sele(
                    set.session(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001", today, nullptr, &prompt));
            },
            [](kav::ModalDialog* d) {
                auto* e = static_cast<kav::TF_Bmth_Sele*>(d);
                // One piece stays within the 2 of the seeded line.
                e->tsl->setText(QStringLiteral("1"));
                // The walk ends in the memo and not on a button; the loop tests that memo
                // separately and then moves to btnOK itself.
                return std::vector<QWidget*> { e->tgpjjj, e->tsl, e->tnote, e->txlh };
            },
            nullptr },
        { "应收款登记",
            accountDoc(receivables),
            [](kav::ModalDialog* d) {
                auto* e = static_cast<kav::AccountDocEditor*>(d);
                e->tgsj->setValue(35);
                return std::vector<QWidget*> { e->dateCg, e->comUser, e->tgsj, e->tnote, e->chkDy, e->btnOK };
            },
            accountDocSaved("YS") },
        { "客户收款",
            accountDoc(receipts),
            [](kav::ModalDialog* d) {
                auto* e = static_cast<kav::AccountDocEditor*>(d);
                e->tgsj->setValue(35);
                return std::vector<QWidget*> { e->dateCg, e->comUser, e->comYhzh, e->tgsj, e->tmlje, e->tnote,
                    e->chkDy, e->btnOK };
            },
            accountDocSaved("SK") },
        { "维修单",
            [&] { return std::unique_ptr<kav::ModalDialog>(new kav::TF_Wxgl_Add2(set.session(), nullptr, &prompt, QString())); },
            [](kav::ModalDialog* d) {
                auto* e = static_cast<kav::TF_Wxgl_Add2*>(d);
                // No value is set here. Editable combo boxes get their text from the loop as it
                // passes them.
                return std::vector<QWidget*> { e->dateCg, e->tkhname, e->tlxr, e->ttele, e->taddress, e->comSpmc,
                    e->tggxh, e->comGzms, e->comBxlx, e->comWxlx, e->ComGdlx, e->tbxqx, e->twxcs, e->tgmrq, e->tcppz,
                    e->comSjfj, e->comWxqk, e->comWxry, e->twxrdh, e->tbxdh, e->comCk, e->comUser, e->comYhzh,
                    e->tpjfy, e->tgsje, e->twxfy, e->tclmc, e->tclje, e->thjfy, e->tsfje, e->comZt, e->comJszt,
                    e->tjsrq, e->tnote, e->btnOK };
            },
            [&](kav::ModalDialog* d) {
                auto* e = static_cast<kav::TF_Wxgl_Add2*>(d);
                EXPECT_EQ(d->result(), QDialog::Accepted);
                // The expected text is the phrase the loop typed into the editable combo boxes, so
                // this shows that text entered during the walk is what gets saved.
                EXPECT_EQ(db.value("select wx_spmc from qmv_wxd where gl_djh=?", { e->savedNumber() }),
                    QStringLiteral("笔记本电脑"));
            } },
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<kav::ModalDialog> d = c.open();
        d->show();
        d->activateWindow();
        // Fatal on purpose: without an active window no widget has the focus, and the key presses
        // below would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        std::vector<QWidget*> order = c.walk(d.get());
        // isVisibleTo asks about the control within the dialog, so it doesn't depend on the window
        // being on screen. The filter runs once, before the walk; a control enabled later is not
        // added to the expected order.
        std::erase_if(order, [&](QWidget* w) { return !w->isVisibleTo(d.get()) || !w->isEnabled(); });
        order.front()->setFocus();
        for (std::size_t i = 1; i < order.size(); ++i) {
            QWidget* from = order[i - 1];
            if (auto* phrases = qobject_cast<QComboBox*>(from); phrases && phrases->isEditable()) {
                // A phrase typed and Enter: the text stays, the list does not grow.
                const int items = phrases->count();
                // An editable QComboBox by default adds its text to the list on Return, hence the
                // comparison of the item count before and after.
                phrases->setEditText(QStringLiteral("笔记本电脑"));
                enter();
                EXPECT_EQ(phrases->count(), items) << placeOf(from, order);
                EXPECT_EQ(phrases->currentText(), QStringLiteral("笔记本电脑"));
            } else {
                enter();
            }
            EXPECT_EQ(placeOf(QApplication::focusWidget(), order), placeOf(order[i], order))
                << "after " << placeOf(from, order);
            // After a wrong stop the focus is put where it belonged, so one mistake is reported
            // once and the remaining steps still start from the right control.
            if (QApplication::focusWidget() != order[i])
                order[i]->setFocus();
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) {
            // In the serial memo Enter is a new line; 确定 is reached by Tab
            // or a click from there.
            enter();
            EXPECT_EQ(QApplication::focusWidget(), memo);
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
            // Takes back the line break typed for the check, so the save starts from an empty
            // memo.
            memo->clear();
            // The cast holds because 退回商品设置 is the only case whose walk ends in a memo. Another
            // such case would need its own way to the button.
            static_cast<kav::TF_Bmth_Sele*>(d.get())->btnOK->setFocus();
        }
        ASSERT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        enter();
        EXPECT_FALSE(d->isVisible());
        if (c.done)
            c.done(d.get());
        else
            EXPECT_EQ(d->result(), QDialog::Accepted);
        // Keeps one case's state from reaching the next, such as the add mode the account
        // documents set.
        set.session().dlg = {};
    }
    // Stands in for the missing done of 退回商品设置: its accepted dialog must have staged exactly one
    // row for the goods.
    EXPECT_EQ(db.value("select count(*) from qmv_tempspxf2 where g_sn='10010001'"), "1");
}

// The advanced searches' keys are F5 and Esc: Enter in a box leaves the
// focus there, and on a focused button it presses it.
TEST_F(DialogEnterTest, EnterMovesNowhereInTheAdvancedSearches)
{
    // Makers and not finished dialogs, so each window is built, shown and destroyed before the
    // next one needs to be active. The base type is enough because tParty is reached through it.
    const std::vector<std::function<std::unique_ptr<kav::DocSearchDialog>()>> dialogs {
        [&] { return std::unique_ptr<kav::DocSearchDialog>(new kav::TF_Cgth_Zdth_Search(set.session(), nullptr, &prompt)); },
        [&] { return std::unique_ptr<kav::DocSearchDialog>(new kav::TF_Xsth_Search(set.session(), nullptr, &prompt)); },
    };
    for (const auto& open : dialogs) {
        std::unique_ptr<kav::DocSearchDialog> d = open();
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->tParty->setFocus();
        enter();
        EXPECT_EQ(QApplication::focusWidget(), d->tParty);
        EXPECT_TRUE(d->isVisible());
    }
}

// Windows whose keys are their function keys and Esc: Enter in a box (or on
// a row) leaves the focus where it is, presses no button the focus would
// have reached, acts on no row and saves or closes nothing.
struct StayCase {
    const char* window;
    std::function<std::unique_ptr<kav::ModalDialog>()> open;
    // The box Enter is pressed in, and the grid whose rows it must not act on.
    std::function<std::pair<QWidget*, kav::DataGrid*>(kav::ModalDialog*)> target;
    // What a save would change.
    std::function<QString()> probe;
};

// Without a grid the loop presses Enter in the box alone and skips the row checks.
std::pair<QWidget*, kav::DataGrid*> box(QWidget* w, kav::DataGrid* g = nullptr)
{
    return { w, g };
}

// Each window is tried with the focus in its box and, where it has a grid, with the focus on the
// grid's view as well. The probe is compared once after both rounds.
TEST_F(DialogEnterTest, EnterStaysWhereTheWindowsKeysGiveItNoRole)
{
    auto& db = set.db();
    // Makes sure there is a customer to list, as the loop insists on at least one row in a grid
    // before it presses Enter.
    db.exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kt_sn) values ('100002','AB','AB','1000')");
    set.session().login.zt_dbname = "qmv.mdb";
    set.session().login.zt_name = "默认帐套";
    auto dialog = [](kav::ModalDialog* d) { return std::unique_ptr<kav::ModalDialog>(d); };
    // Returns a query that runs anew at each call, so the loop can compare the row count from
    // before the key presses with the one after them.
    auto rows = [&](const char* table) {
        return [&db, table] { return db.value(QStringLiteral("select count(*) from %1").arg(table)); };
    };
    // These two are never shown. The search dialogs are constructed with them, so they are
    // declared ahead of the loop and outlive each dialog it opens.
    kav::TF_Khgl customers(set.session(), nullptr, &prompt);
    kav::TF_User staff(set.session(), nullptr, &prompt);
    // Empty until the 建立新帐套 case creates the window; the backup case then uses it as parent and
    // reads its grid, and the last case releases it to the loop, which destroys it. Those three
    // cases can't be reordered or run alone.
    std::unique_ptr<kav::TF_Ztgl> sets;
    const std::vector<StayCase> cases {
        { "客户信息", [&] { return dialog(new kav::TF_Khgl(set.session(), nullptr, &prompt)); },
            [&](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Khgl*>(d);
                return box(w->tkey, w->grid);
            },
            rows("qmv_khxx") },
        { "客户查找", [&] { return dialog(new kav::TF_Khgl_Search(set.session(), customers, nullptr, &prompt)); },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_Khgl_Search*>(d)->tname); }, nullptr },
        { "供货商信息", [&] { return dialog(new kav::TF_Ghsgl(set.session(), nullptr, &prompt)); },
            [&](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Ghsgl*>(d);
                return box(w->tkey, w->grid);
            },
            rows("qmv_ghsxx") },
        { "复制客户资料到供货商信息", [&] { return dialog(new kav::TF_Ghsgl_Copy(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Ghsgl_Copy*>(d);
                return box(w->tkey, w->grid);
            },
            rows("qmv_ghsxx") },
        { "员工信息", [&] { return dialog(new kav::TF_User(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_User*>(d);
                return box(w->tkey, w->grid);
            },
            rows("qmv_user") },
        { "员工查询", [&] { return dialog(new kav::TF_User_Search(set.session(), &staff, &prompt)); },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_User_Search*>(d)->tname); }, nullptr },
        { "单位管理", [&] { return dialog(new kav::TF_Dwgl(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Dwgl*>(d);
                return box(w->grid->view(), w->grid);
            },
            nullptr },
        { "增加单位", [&] { return dialog(new kav::TF_Dwgl_Add(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Dwgl_Add*>(d);
                // Typed text gives an unwanted save something to store, which the count of qmv_dw
                // would then show.
                QTest::keyClicks(w->tname, "KG");
                return box(w->tname);
            },
            rows("qmv_dw") },
        { "商品单价信息导入", [&] { return dialog(new kav::TF_Spxxgl_ImportDj(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_Spxxgl_ImportDj*>(d)->comDj); }, nullptr },
        { "库存商品期初建帐", [&] { return dialog(new kav::TF_Qcjz(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Qcjz*>(d);
                return box(w->tKey, w->gridGoods);
            },
            rows("qmv_kcsp") },
        { "期初数量",
            [&] { return dialog(new kav::TF_Qcjz_Add(set.session(), nullptr, &prompt, "10010001", "100001")); },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_Qcjz_Add*>(d)->tsl); }, rows("qmv_kcsp") },
        { "批量建账",
            [&] {
                // Has to be set right before the constructor, since the previous case ended by
                // clearing dlg.
                set.session().dlg.seleSn = QStringLiteral("10010001");
                return dialog(new kav::TF_Qcjz_Pl(set.session(), nullptr, &prompt, "100001"));
            },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_Qcjz_Pl*>(d)->comFw); }, rows("qmv_kcsp") },
        { "便签记录", [&] { return dialog(new kav::TF_Bqjl(set.session(), nullptr, &prompt)); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Bqjl*>(d);
                QTest::keyClicks(w->tword, "a");
                return box(w->tword);
            },
            nullptr },
        // The account-set windows close the business connection while they
        // show: they come last.
        { "建立新帐套",
            [&] {
                sets = std::make_unique<kav::TF_Ztgl>(set.session(), nullptr, &prompt);
                sets->show();
                return dialog(new kav::TF_Ztgl_Add(set.session(), sets.get(), &prompt));
            },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Ztgl_Add*>(d);
                QTest::keyClicks(w->tname, "A");
                return box(w->tname);
            },
            nullptr },
        { "帐套数据备份到文件",
            [&] {
                return dialog(new kav::TF_Ztgl_BackUp(
                    set.session(), sets.get(), &prompt, sets->grid->currentText(QStringLiteral("id"))));
            },
            [](kav::ModalDialog* d) { return box(static_cast<kav::TF_Ztgl_BackUp*>(d)->tPath); }, nullptr },
        { "帐套管理", [&] { return dialog(sets.release()); },
            [](kav::ModalDialog* d) {
                auto* w = static_cast<kav::TF_Ztgl*>(d);
                return box(w->grid->view(), w->grid);
            },
            nullptr },
    };
    for (const StayCase& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<kav::ModalDialog> d = c.open();
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        const auto [target, grid] = c.target(d.get());
        // Read after target has run, so anything done while opening the window or typing into it
        // already counts as the state before.
        const QString before = c.probe ? c.probe() : QString();
        // A dialog the key would open is closed again, so that the test goes on.
        QTimer closer;
        // A dialog run with exec would block inside keyClick, but its event loop still serves this
        // timer, which rejects it within about 20 ms. The window under test is spared, as it can
        // be the active modal widget itself.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && m != d.get())
                m->reject();
        });
        closer.start(20);
        std::vector<QWidget*> boxes { target };
        // 客户信息 gets two rounds, tkey and then the view. For 单位管理 and 帐套管理 the box already is the
        // view, so one round is enough.
        if (grid && target != grid->view())
            boxes.push_back(grid->view());
        for (QWidget* w : boxes) {
            if (!d->isVisible())
                break; // closed by the Enter before, told above
            std::unique_ptr<QSignalSpy> acted;
            if (grid) {
                // On an empty grid a count of zero activations would prove nothing.
                ASSERT_GT(grid->rowCount(), 0);
                grid->setCurrentRow(0);
                // Created after the row is set and anew for each box, so it counts only what the
                // key presses below cause.
                acted = std::make_unique<QSignalSpy>(grid, &kav::DataGrid::activated);
            }
            // A dialog opened and rejected during the previous round may have taken the activation
            // away.
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            w->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w);
            // Two presses, because the first might only move the focus onto a button and do no
            // visible harm; the second would then press it. The focus is looked up again each time
            // for that reason, with the dialog as target if nothing holds it.
            for (int i = 0; i < 2; ++i) {
                QWidget* at = QApplication::focusWidget();
                QTest::keyClick(at ? at : d.get(), Qt::Key_Return);
            }
            EXPECT_EQ(QApplication::focusWidget(), w) << w->metaObject()->className();
            EXPECT_TRUE(d->isVisible());
            if (acted)
                EXPECT_EQ(acted->count(), 0);
        }
        closer.stop();
        if (c.probe)
            EXPECT_EQ(c.probe(), before);
        d->reject();
        set.session().dlg = {};
    }
}

} // namespace
