// A list read again after 修改 stays on the record modified: the operator
// walks to a row by the keyboard, changes it in its editor, and the next
// command (删除, the detail shown below) acts on that same record, never on
// the list's first row.
#include "forms_test.h"

#include "accounts/cash_entries.h"
#include "accounts/expenses.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/xjyh.h"
#include "accounts/forms/xjyh_entries.h"
#include "app/register_forms.h"
#include "core/db/db.h"
#include "docui/party_panel.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl_add.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_orders.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "masterdata/partners/forms/partner_dialog.h"
#include "purchase/forms/cgd.h"
#include "sales/forms/xsth_search.h"
#include "stock/forms/bmth.h"
#include "widgets/data_grid.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kavtest {

namespace {

using namespace kav;

// The parameter is an index into kCases, so the one test body runs once for each window described
// there. The using declarations put the fixture's helpers in the public part because the lambdas
// of kCases, which are not members of this class, call them through the reference they are given.
class RereadAfterModifyTest : public FormsTest, public ::testing::WithParamInterface<int> {
public:
    using FormsTest::onModal;
    using FormsTest::prompt;
    using FormsTest::set;
    // A window opened on a list of at least three rows.
    struct Opened {
        // Owns the window. The grid beside it is a plain pointer into that window, so it may be
        // used only while this one is held.
        std::unique_ptr<QWidget> window;
        DataGrid* grid = nullptr;
    };
    struct Case {
        const char* window;
        // Must be a column of the grid whose value differs between the first two rows; the test
        // body stops if it does not.
        const char* key; // the field naming the record
        std::function<Opened(RereadAfterModifyTest&)> open;
        // Opens the editor of the current row as the operator does, types a
        // change and confirms it; returns the field and value it now holds.
        std::function<std::pair<QString, QString>(RereadAfterModifyTest&, Opened&)> modify;
        // The next command on the current row, checked to act on `key`.
        std::function<void(RereadAfterModifyTest&, Opened&, const QString& key)> follow;
    };

    Db& db() { return set.db(); }
    void addCustomers()
    {
        // The type is taken from a row already in the database, so the three customers belong to a
        // type that exists there.
        const QString type = db().value("select kt_sn from qmv_khtype order by id limit 1");
        for (const char* c : { "K1", "K2", "K3" })
            db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn) values (?,?,'',0,?)",
                { c, QStringLiteral("客户") + c, type });
    }
    // An entry editor: a character added to the note, 确定.
    template <class E> void appendToNote()
    {
        // The handler has to be in place before the button that opens the editor is clicked, so
        // callers run this first and click afterwards.
        onModal<E>([](E* e) {
            // Moves the cursor to the end without selecting, so the typed character is appended.
            // With a selection, typing would replace the old text and the expected value would no
            // longer match.
            e->tnote->end(false);
            QTest::keyClicks(e->tnote, QStringLiteral("2"));
            e->btnOK->click();
        });
    }
    // 删除 of the current entry, answered Yes: the entry `number` is gone
    // from `table`, the two others (`pending`) stay.
    void deletes(QPushButton* dele, const char* table, const char* pending, const QString& number)
    {
        // The answer is set before the click, because the question is asked while the click is
        // being handled.
        prompt.yes();
        dele->click();
        // A table name cannot be bound as a parameter, so it is put into the text of the query;
        // the entry's number is bound.
        const QString count = QStringLiteral("select count(*) from %1").arg(QLatin1String(table));
        EXPECT_EQ(db().value(count + QStringLiteral(" where gl_djh=?"), { number }), "0");
        // Three entries were seeded, so 2 must be left. Together with the check above, this shows
        // that exactly the wanted entry went and no other went with it. `pending` is a whole SQL
        // condition, and "1=1" counts every row of the table.
        EXPECT_EQ(db().value(count + QStringLiteral(" where ") + QLatin1String(pending)), "2");
    }
    // A staged line's editor `E` of picker `W`: a character added to its
    // note box, 确定; returns the note's field and the value it now holds.
    template <class W, class E>
    std::pair<QString, QString> noteStaged(Opened& o, QLineEdit* E::*box, const QString& field)
    {
        // Read before the editor opens, since the expected value is built from the old one: a note
        // "N2" must become "N22".
        const QString note = o.grid->currentText(field);
        // `box` is a pointer to a member, which lets one helper type into differently named note
        // boxes. It is captured by value.
        onModal<E>([box](E* e) {
            (e->*box)->end(false);
            QTest::keyClicks(e->*box, QStringLiteral("2"));
            e->btnOK->click();
        });
        // The cast is unchecked: `W` must be the very type the case's open function created.
        static_cast<W*>(o.window.get())->btnModi->click();
        return { field, note + QStringLiteral("2") };
    }
    // 删除 of picker `W`'s current staged line, answered Yes: the line `key`
    // is gone from `table`, the two others stay.
    template <class W> void deletesStaged(Opened& o, const QString& key, const QString& table)
    {
        prompt.yes();
        static_cast<W*>(o.window.get())->btnDel->click();
        // The count by id shows that the right line went. The count over the whole table below
        // expects 2, so it relies on the table holding nothing but the three lines staged by the
        // case.
        EXPECT_EQ(db().value(QStringLiteral("select count(*) from %1 where id=?").arg(table), { key }), "0");
        EXPECT_EQ(db().value(QStringLiteral("select count(*) from %1").arg(table)), "2");
    }
    // The party's change dialog: a character added to the name, 确定.
    void renameParty()
    {
        // Only prepares the answer to the dialog. The caller then clicks its own window's button,
        // which lets the customer and supplier lists share this step.
        onModal<PartnerDialog>([](PartnerDialog* d) {
            d->tname->end(false);
            QTest::keyClicks(d->tname, QStringLiteral("2"));
            d->btnOKClick();
        });
    }
};

// The lambdas capture nothing from outside: everything passes through the test object and the
// Opened value, and the database is not touched until a test calls `open`. For each window, `open`
// seeds the rows and builds it, `modify` edits the current row and `follow` runs the next command.
// A new window needs only a new entry here.
const RereadAfterModifyTest::Case kCases[] = {
    { "TF_Bxsm", "id",
        [](RereadAfterModifyTest& t) {
            // Rows already present are removed, so the list holds just the three inserted below.
            // Both the fixed text expected by `modify` and the count of 2 in `follow` depend on
            // that.
            t.db().exec("delete from qmv_bxsm");
            t.db().exec("insert into qmv_bxsm (bx_mc,bx_mr) values ('保一年',0),('保两年',0),('保三年',0)");
            auto w = std::make_unique<TF_Bxsm>(t.set.session(), 0, nullptr, &t.prompt);
            // The grid pointer is taken before the window is moved into the result. Braced
            // initialisers are evaluated from left to right, so `w` would already be null if it
            // were read in the second one.
            DataGrid* g = w->grid;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            t.onModal<TF_Bxsm_Edit>([](TF_Bxsm_Edit* e) {
                // This note is a multi-line box, which has no end() as a line edit has; moving the
                // cursor to the end serves the same purpose.
                e->tnote->moveCursor(QTextCursor::End);
                QTest::keyClicks(e->tnote, QStringLiteral("2"));
                e->btnSaveClick();
            });
            static_cast<TF_Bxsm*>(o.window.get())->btnModiClick();
            // The expected text is fixed, not read from the grid: the test body stands on the
            // second row, which is the second of the three inserted names, and one "2" is added to
            // it.
            return std::pair { QStringLiteral("bx_mc"), QStringLiteral("保两年2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            t.prompt.yes();
            static_cast<TF_Bxsm*>(o.window.get())->btnDeleClick();
            EXPECT_EQ(t.db().value("select count(*) from qmv_bxsm where id=?", { key }), "0");
            EXPECT_EQ(t.db().value("select count(*) from qmv_bxsm"), "2");
        } },
    { "TF_Mbgl", "gl_djh",
        [](RereadAfterModifyTest& t) {
            t.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,"
                        "g_jy,dw_name,g_sptm,gc_sn,g_gdcbj,gg_name,color_name) values ('G1','主机','ZJ',0,0,0,100,"
                        "100,0,0,0,0,'台','','1000',0,'','')");
            // Each template is a head row and one line row joined by the same gl_djh. The line's
            // price of 100 times a quantity of 1 agrees with the total of 100 in the head.
            for (const char* n : { "MB1", "MB2", "MB3" }) {
                t.db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_note,mb_hjje,mb_xsje,mb_gy,mb_mr,mb_rq,a_name) "
                            "values (?,?,'说明',100,100,1,0,?,'admin')",
                    { n, QStringLiteral("模板") + n, QDate::currentDate().toString("yyyy-MM-dd") });
                t.db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
                            "values (?,'1000','G1',100,1,100,1,'')",
                    { n });
            }
            auto w = std::make_unique<TF_Mbgl>(t.set.session(), nullptr, &t.prompt);
            DataGrid* g = w->cxGrid11View;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            const QString number = o.grid->currentText("gl_djh");
            // Two dialogs are nested here: saving in the outer one opens the inner one, where the
            // name is changed. The inner handler is therefore set inside the outer one, before
            // btnSaveClick is called.
            t.onModal<TF_Mbgl_Modi>([&t](TF_Mbgl_Modi* e) {
                t.onModal<TF_Mbgl_Add>([](TF_Mbgl_Add* h) {
                    h->tname->end(false);
                    QTest::keyClicks(h->tname, QStringLiteral("2"));
                    h->btnOkClick();
                });
                e->btnSaveClick();
            });
            static_cast<TF_Mbgl*>(o.window.get())->btnModiClick();
            // The seeded name is built from the number, so for MB2 the expected value is 模板MB22.
            return std::pair { QStringLiteral("mb_name"), QStringLiteral("模板") + number + QStringLiteral("2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            auto* w = static_cast<TF_Mbgl*>(o.window.get());
            // The detail below the list must show the record modified, with its new name: for MB2
            // the text is "MB2 模板MB22". It is read before the deletion, while the record still
            // exists.
            EXPECT_EQ(w->khmsg->text(), key + QStringLiteral(" 模板") + key + QStringLiteral("2"));
            t.prompt.yes();
            w->btnDeleClick();
            EXPECT_EQ(t.db().value("select count(*) from qmv_pzmb where gl_djh=?", { key }), "0");
            // In LIKE, the underscore stands for exactly one character, so only MB1 to MB3 are
            // counted and other templates in the table do not disturb the result.
            EXPECT_EQ(t.db().value("select count(*) from qmv_pzmb where gl_djh like 'MB_'"), "2");
        } },
    { "TF_QtMainForm customers", "kh_sn",
        [](RereadAfterModifyTest& t) {
            t.addCustomers();
            auto w = std::make_unique<TF_QtMainForm>(t.set.session(), nullptr, &t.prompt);
            w->show();
            QApplication::processEvents();
            // The customer list is a panel inside the main window, opened by this button as the
            // operator does; its grid is fetched afterwards.
            w->btnSeleKh->click();
            DataGrid* g = w->RzPanelKh->grid;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            const QString name = o.grid->currentText("kh_name");
            t.renameParty();
            // Clicked after the name has been read and the dialog handler set. For 客户K2 the list
            // must then show 客户K22.
            static_cast<TF_QtMainForm*>(o.window.get())->RzPanelKh->btnModi->click();
            return std::pair { QStringLiteral("kh_name"), name + QStringLiteral("2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            t.prompt.yes();
            static_cast<TF_QtMainForm*>(o.window.get())->RzPanelKh->btnDel->click();
            EXPECT_EQ(t.db().value("select count(*) from qmv_khxx where kh_sn=?", { key }), "0");
            // The pattern matches two-character codes starting with K, which covers the seeded K1
            // to K3; after one deletion 2 remain.
            EXPECT_EQ(t.db().value("select count(*) from qmv_khxx where kh_sn like 'K_'"), "2");
        } },
    { "TF_Xjyh", "gl_djh",
        [](RereadAfterModifyTest& t) {
            // The user is added before the payments, which refer to him by name.
            t.db().exec("insert into qmv_user (u_sn,u_name,u_jy,ck_sn) values ('100002','王五',0,'-1')");
            CashEntries entries(t.set.session(), t.prompt);
            // The payments go in through CashEntries and not by plain SQL, so they get their
            // numbers from the same code the program uses. The last field, the note, is left
            // empty.
            for (double amount : { 10.0, 20.0, 30.0 })
                entries.addPayment(
                    { CashEntries::Direction::In, "现金", amount, "王五", QDate::currentDate(), QString() });
            auto w = std::make_unique<TF_Xjyh>(t.set.session(), nullptr, &t.prompt);
            w->show();
            w->tabs->setCurrentIndex(0);
            DataGrid* g = w->cxGrid2View;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            t.appendToNote<CashPaymentEditor>();
            static_cast<TF_Xjyh*>(o.window.get())->btn_Modi->click();
            // The note was empty when the payment was added, so the single typed character is the
            // whole value expected.
            return std::pair { QStringLiteral("xj_note"), QStringLiteral("2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            // The two other payments must still be there with xj_chk at '0', so a change of that
            // flag would fail the check just as a deletion would.
            t.deletes(static_cast<TF_Xjyh*>(o.window.get())->btn_Dele, "qmv_xjyh", "xj_chk='0'", key);
        } },
    { "TF_Fyjsr", "gl_djh",
        [](RereadAfterModifyTest& t) {
            Expenses expenses(t.set.session(), t.prompt);
            // All three expenses carry the same note, 办公, so the value expected after the change
            // is 办公2 whichever row is current. The row itself is told apart by its number.
            for (double amount : { 10.0, 20.0, 30.0 })
                expenses.add({ Expenses::Kind::Expense, "费用", amount, "100001", "100001", "现金", "办公",
                    QDate::currentDate() });
            auto w = std::make_unique<TF_Fyjsr>(t.set.session(), nullptr, &t.prompt);
            w->show();
            w->tabs->setCurrentIndex(0);
            DataGrid* g = w->gridPending;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            t.appendToNote<ExpenseEditor>();
            static_cast<TF_Fyjsr*>(o.window.get())->btn_Modi->click();
            return std::pair { QStringLiteral("fy_note"), QStringLiteral("办公2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            t.deletes(static_cast<TF_Fyjsr*>(o.window.get())->btn_Dele, "qmv_yyfy", "1=1", key);
        } },
    { "TF_Xsth_Search_KhSele", "kh_sn",
        [](RereadAfterModifyTest& t) {
            registerForms();
            t.addCustomers();
            auto w = std::make_unique<TF_Xsth_Search_KhSele>(t.set.session(), nullptr, &t.prompt);
            DataGrid* g = w->grid;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            const QString name = o.grid->currentText("kh_name");
            t.renameParty();
            static_cast<TF_Xsth_Search_KhSele*>(o.window.get())->btnModi->click();
            return std::pair { QStringLiteral("kh_name"), name + QStringLiteral("2") };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            auto* p = static_cast<TF_Xsth_Search_KhSele*>(o.window.get());
            p->btnOK->click();
            // The next command here is choosing, not deleting. The name is read from the database
            // after the change, so the picker must hand over the modified record under its new
            // name; the first customer's name would differ.
            EXPECT_EQ(p->chosen(), t.db().value("select kh_name from qmv_khxx where kh_sn=?", { key }));
        } },
    { "TF_Cgd_suppliers", "ghs_sn",
        [](RereadAfterModifyTest& t) {
            registerForms();
            for (const char* c : { "G1", "G2", "G3" })
                t.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn) values (?,?,'',0,'-1')",
                    { c, QStringLiteral("供货商") + c });
            auto w = std::make_unique<TF_Cgd>(t.set.session(), nullptr, &t.prompt);
            w->show();
            QApplication::processEvents();
            // The panel has to be shown before its grid is taken in the next line.
            w->showPartyPanel(QString());
            DataGrid* g = w->partyPanel->grid;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            const QString name = o.grid->currentText("ghs_name");
            t.renameParty();
            static_cast<TF_Cgd*>(o.window.get())->partyPanel->btnModi->click();
            return std::pair { QStringLiteral("ghs_name"), name + QStringLiteral("2") };
        },
        [](RereadAfterModifyTest&, RereadAfterModifyTest::Opened& o, const QString& key) {
            auto* f = static_cast<TF_Cgd*>(o.window.get());
            // If choosing fails, the lambda returns here and the party code is not compared.
            // ASSERT macros need a function returning void, which this one is.
            ASSERT_TRUE(f->partyPanel->choose());
            EXPECT_EQ(f->partyCode(), key);
        } },
    { "TF_Wxgl_Add", "id",
        [](RereadAfterModifyTest& t) {
            t.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc,g_jy,gc_sn,g_sptm,g_sj,g_xspl,g_pjjj) "
                        "values ('A','内存条','NCT','条',10,5,0,'1000','690A',30,0,12)");
            // The stock figures agree with each other: 5 pieces at a cost of 12 make the total of
            // 60.
            t.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                        "values ('A','100001',5,5,0,12,60)");
            RepairOrderEditor editor(t.set.session(), t.prompt);
            RepairOrderFields f = editor.newOrder();
            f.spmc = QStringLiteral("笔记本电脑");
            f.clerk = QStringLiteral("100001");
            // EXPECT is used because this lambda returns a value, and an ASSERT macro would not
            // compile in it.
            EXPECT_EQ(editor.save(f), RepairOrderEditor::Result::Saved);
            // The picker starts without collected lines: three are collected
            // as the operator does, each with its own note.
            auto w = std::make_unique<TF_Wxgl_Add>(
                t.set.session(), nullptr, &t.prompt, RepairOrders(t.set.session(), t.prompt).shown(f.number));
            w->show();
            QApplication::processEvents();
            // The three lines are of the same article, so the notes N1, N2 and N3 are what tells
            // them apart for a reader. The handler is set again before each click, since every
            // click opens a new editor.
            for (const char* note : { "N1", "N2", "N3" }) {
                t.onModal<TF_Wxgl_Sele>([note](TF_Wxgl_Sele* e) {
                    QTest::keyClicks(e->tbz, QString::fromLatin1(note));
                    e->btnOK->click();
                });
                w->btnSele->click();
            }
            DataGrid* g = w->cxGrid1View;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            // The helper reads the old note from the grid, types into the box named here and
            // returns the value expected in ts_note.
            return t.noteStaged<TF_Wxgl_Add>(o, &TF_Wxgl_Sele::tbz, QStringLiteral("ts_note"));
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            t.deletesStaged<TF_Wxgl_Add>(o, key, QStringLiteral("qmv_tempspxf"));
        } },
    { "TF_Bmth_Add", "id",
        [](RereadAfterModifyTest& t) {
            const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            t.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,"
                        "g_sptm,gc_sn) values ('A','内存条','NCT',150,150,150,180,20,0,0,'个','690A','')");
            t.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                        "values ('A','100001',20,20,0,150,3000)");
            // The issue's total of 900 is the sum of the three lines inserted below, each 2 pieces
            // at 150, which is 300.
            t.db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,u_sn,a_name,ly_rq,ly_zje,ly_note,ly_status,"
                        "ly_checker,ly_chkrq,ly_flag) values ('LY2612010001','100001','100001','100001','admin',?,900,"
                        "'',1,'admin',?,1)",
                { today + QStringLiteral(" 10:00"), today });
            // The three lines have identical contents. Once staged, they are told apart by the id
            // of the staged row, which is why this case uses id as its key.
            for (int i = 0; i < 3; ++i)
                t.db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,"
                            "ly_zsl,a_name,dw_name) values ('LY2612010001','A',2,150,300,1,0,0,1,2,'admin','个')");
            // As the return window hands over its draft and department.
            auto w = std::make_unique<TF_Bmth_Add>(t.set.session(), nullptr, &t.prompt);
            PickerTarget target;
            target.djh = QStringLiteral("LT") + QDate::currentDate().toString("yyMMdd") + QStringLiteral("10001");
            target.date = today;
            target.warehouse = QStringLiteral("100001");
            // The target is set before the lines are staged below, so the draft number, date and
            // warehouse are known by then.
            w->setTarget(target, target.djh, target.date, QStringLiteral("100001"));
            // The picker starts without staged lines: each open line is
            // staged as a double click on it does.
            w->show();
            QApplication::processEvents();
            // AutoSelect is given no row and works on the current one, so each row is made current
            // first. The row count is read afresh on every pass. If fewer than three lines were
            // staged, the test body would stop at its own check of the row count.
            for (int r = 0; r < w->cxGridView->rowCount(); ++r) {
                w->cxGridView->setCurrentRow(r);
                w->AutoSelect();
            }
            // The staged lines are in a different grid from the open lines walked through above,
            // and it is the staged ones that are modified and deleted.
            DataGrid* g = w->cxGrid1View;
            return RereadAfterModifyTest::Opened { std::move(w), g };
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o) {
            return t.noteStaged<TF_Bmth_Add>(o, &TF_Bmth_Sele::tnote, QStringLiteral("t_ph"));
        },
        [](RereadAfterModifyTest& t, RereadAfterModifyTest::Opened& o, const QString& key) {
            t.deletesStaged<TF_Bmth_Add>(o, key, QStringLiteral("qmv_tempspxf2"));
        } },
};

TEST_P(RereadAfterModifyTest, TheListStaysOnTheRecordModified)
{
    const Case& c = kCases[GetParam()];
    Opened o = c.open(*this);
    // Some open functions have shown the window already and others have not. It must be visible
    // here before the grid can take the focus and receive the key press.
    o.window->show();
    QApplication::processEvents();
    // Fewer rows would make the rest meaningless: the second row is needed for the change, and the
    // follow-up checks count the two rows left after a deletion.
    ASSERT_GE(o.grid->rowCount(), 3);
    o.grid->view()->setFocus();
    // One press of the key moves from row 0 to row 1. The check below fails if the list did not
    // start on its first row or if the key did not reach the view.
    QTest::keyClick(o.grid->view(), Qt::Key_Down);
    ASSERT_EQ(o.grid->currentRow(), 1);
    const QString key = o.grid->currentText(c.key);
    const QString first = o.grid->text(0, c.key);
    // If both rows had the same key, a jump back to the first row could not be noticed.
    ASSERT_NE(key, first);
    const auto [field, changed] = c.modify(*this, o);
    // A failure here does not end the test, so the next command is still tried. The first row's
    // key is printed to show whether the list fell back to the top.
    EXPECT_EQ(o.grid->currentText(c.key), key) << "first row: " << first.toStdString();
    // Shows that the grid was filled again after the save; without this, a list that was never
    // read again would also pass the check of the key.
    EXPECT_EQ(o.grid->currentText(field), changed);
    // Gets the key read before the change, not the one now current, so a command that acts on
    // another row is caught in the database or in the value chosen.
    c.follow(*this, o, key);
    o.window->hide();
}

// The upper bound of Range is not included, so the indices run from 0 to the last entry, and an
// entry added to kCases is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Windows, RereadAfterModifyTest, ::testing::Range(0, int(std::size(kCases))),
    [](const ::testing::TestParamInfo<int>& i) {
        QString name = QString::fromUtf8(kCases[i.param].window);
        // Test names may hold only letters, digits and underscores, so "TF_QtMainForm customers"
        // becomes "TF_QtMainForm_customers". Window names in kCases must also stay unique, since
        // they name the tests.
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

} // namespace

} // namespace kavtest
