// Lists stand on a row as a data set does: every list of every window, and
// of the pickers and dialogs a document window's entry tab opens, that holds
// rows once the window has filled it (opening, a tab or a view chosen, a
// search) has its first row current; and the commands that act on "the
// focused row" act on that first row without a click: the goods pickers'
// add (button, F8, Enter in the list, the list's menu) opens the line editor
// for it, also after a search that leaves one row; 查看单据 of the pending
// tab and of each query view previews its document; 查看序列号 shows its
// serial numbers. The dialogs the walks do not reach (pickers of staff,
// remarks, parties, return lines; the goods editor's units and barcodes)
// are opened with rows and their row commands checked from one table.
#include "window_walk.h"

#include "accounts/forms/account_doc_list.h"
#include "accounts/forms/party_statement_form.h"
#include "core/system_settings.h"
#include "docui/ckxlh.h"
#include "docui/docframe.h"
#include "docui/docframe_picker.h"
#include "docui/trade_doc_form.h"
#include "docui/djbz.h"
#include "docui/modi_date_jh.h"
#include "docui/party_panel.h"
#include "docui/trade_query_form.h"
#include "docui/user2.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "purchase/forms/cgth_zdth_search.h"
#include "sales/forms/xsth_search.h"
#include "stock/forms/bmth.h"
#include "report/report.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <iostream>

namespace kavtest {

namespace {


// Every list shown in `d` that holds rows and stands on another row than the
// first, as "<where>: <list> (<rows> rows) on row <n>"; trees of categories
// that hold nodes with none current go to `trees`.
void notOnFirstRow(const QString& where, QDialog* d, QStringList& out, QStringList& trees)
{
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>())
        if (g->isVisibleTo(d) && g->rowCount() > 0 && g->currentRow() != 0)
            out << QStringLiteral("%1: %2 (%3 rows) on row %4")
                       .arg(where, nameOf(g))
                       .arg(g->rowCount())
                       .arg(g->currentRow());
    for (kav::CategoryTree* t : d->findChildren<kav::CategoryTree*>())
        if (t->isVisibleTo(d) && t->topLevelItemCount() > 0 && !t->currentItem())
            trees << where + QStringLiteral(": ") + nameOf(t);
}

} // namespace

// The walk's account set, the shipped report templates beside the program
// (the previews load them) and the administrator's flags as a login sets them.
class FocusedRowTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        QDir().mkpath(prog.path("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ "*.fr3" }, QDir::Files))
            QFile::copy(shipped.filePath(f), prog.path("report/" + f));
        // The goods in the first category, so that the category lists and the
        // goods list of the goods window hold them too.
        db().exec("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass where gc_pid<>0 order by gc_key "
                  "limit 1) where g_sn<>'00000000'");
        kav::loadSystemSettings(s());
    }

    // Every registered document window, shown, in turn.
    void eachDocumentWindow(const std::function<void(const QString& name, kav::DocFrameForm* f)>& step)
    {
        ModalCloser closer;
        for (const QString& name : kav::FormRegistry::instance().names()) {
            if (walkedOver(name))
                continue;
            std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
            auto* f = qobject_cast<kav::DocFrameForm*>(d.get());
            if (!f)
                continue;
            f->show();
            QApplication::processEvents();
            if (f->isVisible())
                step(name, f);
            f->hide();
            s().dlg = {};
        }
    }
};

TEST_F(FocusedRowTest, EveryListThatHoldsRowsStandsOnItsFirstRow)
{
    QStringList off, trees, unopened;
    const int walked = walkWindows(
        s(), &prompt, [&](const QString& where, QDialog* d, QWidget*) { notOnFirstRow(where, d, off, trees); },
        unopened,
        [&](const QString& name, QDialog* d) {
            walkEntryDialogs(name, d, s(), [&](const QString& where, QDialog* shown) {
                if (shown == d) {
                    notOnFirstRow(where, d, off, trees);
                    return;
                }
                visitStates(where, shown, [&](const QString& w, QDialog* o, QWidget*) { notOnFirstRow(w, o, off, trees); });
            });
        });
    EXPECT_GT(walked, 50);
    EXPECT_TRUE(off.isEmpty()) << off.join(QLatin1Char('\n')).toStdString();
    // The trees stand where their windows put them (the first leaf, the first
    // top node, the category of the line): listed for reading, not checked.
    if (!trees.isEmpty())
        std::cout << "trees without a current node:\n" << trees.join(QLatin1Char('\n')).toStdString() << '\n';
}

namespace {

// The number a preview of `f` shows while `act` runs; empty when none.
QString previewedBy(kav::DocFrameForm* f, const std::function<void()>& act)
{
    QString shown;
    f->previewHook = [&](kav::Report& r) { shown = r.exportName().isEmpty() ? QStringLiteral("?") : r.exportName(); };
    act();
    QApplication::processEvents();
    f->previewHook = nullptr;
    return shown;
}

// The goods code the serial view opened by `button` shows; empty when none opens.
QString serialViewOf(QDialog* d, QAbstractButton* button, QString* serials = nullptr)
{
    QString code;
    lookAtOpenedDialog(d, button, [&](QDialog* opened) {
        if (auto* v = qobject_cast<kav::TF_Ckxlh*>(opened)) {
            code = v->lSn->text();
            if (serials)
                *serials = v->mXlh->toPlainText();
        }
    });
    return code;
}

} // namespace

// 查看单据 of the pending tab and of the query tab's document, summary and
// detail views, and 查看序列号 under the pending and the queried document,
// right after the list was filled: each acts on the first row of its list.
TEST_F(FocusedRowTest, TheDocumentWindowsCommandsActOnTheFirstRow)
{
    QStringList wrong;
    int checked = 0;
    auto expect = [&](const QString& where, const QString& want, const QString& got) {
        ++checked;
        if (got != want)
            wrong << QStringLiteral("%1: acted on \"%2\", the first row is \"%3\"").arg(where, got, want);
    };
    eachDocumentWindow([&](const QString& name, kav::DocFrameForm* f) {
        const int pending = f->cxPage->indexOf(f->cxTab2);
        if (pending >= 0 && f->cxPage->isTabEnabled(pending)) {
            f->cxPage->setCurrentIndex(pending);
            QApplication::processEvents();
            if (f->cxGrid2View->rowCount() > 0 && f->btn_ChaKan->isVisibleTo(f) && f->btn_ChaKan->isEnabled())
                expect(name + QStringLiteral("/待审核 查看单据"), f->cxGrid2View->text(0, QStringLiteral("gl_djh")),
                    previewedBy(f, [&] { f->btn_ChaKan->click(); }));
            if (f->cxGrid3View->rowCount() > 0 && f->linkMx->isVisibleTo(f))
                expect(name + QStringLiteral("/待审核 查看序列号"), f->cxGrid3View->text(0, QStringLiteral("g_sn")),
                    serialViewOf(f, f->linkMx));
        }
        const int query = f->cxPage->indexOf(f->cxTab3);
        if (query < 0 || !f->cxPage->isTabEnabled(query))
            return;
        f->cxPage->setCurrentIndex(query);
        QApplication::processEvents();
        const struct {
            QRadioButton* view;
            kav::DataGrid* rows;
        } views[] = { { f->rDjb, f->cxGrid31View }, { f->rHzb, f->cxGrid34View }, { f->rMxb, f->cxGrid5View } };
        for (const auto& v : views) {
            if (!v.view->isVisibleTo(f))
                continue;
            v.view->click();
            QApplication::processEvents();
            const QString where = name + QLatin1Char('/') + v.view->text();
            if (v.rows->rowCount() > 0 && f->btn_Chakan3->isVisibleTo(f) && f->btn_Chakan3->isEnabled())
                expect(where + QStringLiteral(" 查看单据"), v.rows->text(0, QStringLiteral("gl_djh")),
                    previewedBy(f, [&] { f->btn_Chakan3->click(); }));
        }
        f->rDjb->click();
        QApplication::processEvents();
        if (f->cxGrid32View->rowCount() > 0 && f->linkMx3->isVisibleTo(f)) {
            QString serials;
            const QString code = serialViewOf(f, f->linkMx3, &serials);
            expect(name + QStringLiteral("/单据表 查看序列号"), f->cxGrid32View->text(0, QStringLiteral("g_sn")), code);
            expect(name + QStringLiteral("/单据表 查看序列号 (serials)"), f->cxGrid32View->text(0, QStringLiteral("g_xlh")),
                serials);
        }
    });
    EXPECT_GT(checked, 30);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

namespace {

// One way of adding the goods list's focused row in a picker.
struct PickerCommand {
    const char* name;
    std::function<bool(kav::DocPickerDialog*)> applies;
    std::function<void(kav::DocPickerDialog*)> run;
};

void pressEnterIn(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Opens the goods list's own menu where a right click would and chooses
// its item `text` as the keyboard does.
void chooseListMenuItem(kav::DataGrid* g, const QString& text)
{
    QTimer grab;
    QObject::connect(&grab, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        grab.stop();
        for (QAction* a : m->actions())
            if (a->text() == text)
                m->setActiveAction(a);
        QTest::keyClick(m, Qt::Key_Return);
    });
    grab.start(5);
    QTableView* v = g->view();
    emit v->customContextMenuRequested(v->visualRect(g->model()->index(0, 0)).center());
    grab.stop();
}

const PickerCommand kPickerCommands[] = {
    { "加入所选商品", [](kav::DocPickerDialog* p) { return p->btnSele->isVisibleTo(p); },
        [](kav::DocPickerDialog* p) { p->btnSele->click(); } },
    { "F8", [](kav::DocPickerDialog* p) { return p->f8Adds; },
        [](kav::DocPickerDialog* p) { QTest::keyClick(p, Qt::Key_F8); } },
    { "Enter in the list", [](kav::DocPickerDialog* p) { return p->enterAddsFromList; },
        [](kav::DocPickerDialog* p) { pressEnterIn(p->gridGoods->view()); } },
    { "加入选中商品(&Z)", [](kav::DocPickerDialog*) { return true; },
        [](kav::DocPickerDialog* p) { chooseListMenuItem(p->gridGoods, QStringLiteral("加入选中商品(&Z)")); } },
};

} // namespace

// In the goods picker of every document window, each way of adding the
// focused goods item, right after the picker opens and right after a search
// that leaves one row, adds the first row's goods item: the line editor
// opens for it (or, where the kind stages at once, its line is staged).
TEST_F(FocusedRowTest, ThePickersAddTheFirstRowWithoutAClick)
{
    QStringList wrong;
    int checked = 0;
    eachDocumentWindow([&](const QString& name, kav::DocFrameForm* f) {
        // The first party of the window's kind chosen, where its picker asks for one.
        if (auto* trade = qobject_cast<kav::TradeDocForm*>(f); trade && trade->kind().party != kav::PartyKind::None) {
            const kav::PartyTable t = kav::partyTable(trade->kind().party);
            trade->setParty(QStringLiteral("100001"),
                text(QStringLiteral("select %1 from %2 where %3='100001'").arg(t.name, t.table, t.code)));
        }
        if (!f->btnAddOld || !f->btnAddOld->isVisibleTo(f) || !f->btnAddOld->isEnabled())
            return;
        for (const PickerCommand& c : kPickerCommands) {
            for (const bool searched : { false, true }) {
                const QString where = QStringLiteral("%1 picker %2%3")
                                          .arg(name, QString::fromUtf8(c.name),
                                              searched ? QStringLiteral(" after a search") : QString());
                lookAtOpenedDialog(f, f->btnAddOld, [&](QDialog* opened) {
                    auto* p = qobject_cast<kav::DocPickerDialog*>(opened);
                    if (!p || !c.applies(p) || p->gridGoods->rowCount() == 0)
                        return;
                    if (searched) {
                        // The code of the last goods item, which no other one holds.
                        const QString key = p->gridGoods->text(p->gridGoods->rowCount() - 1, QStringLiteral("g_sn"));
                        p->tkey->setFocus();
                        QTest::keyClicks(p->tkey, key);
                        if (p->gridGoods->rowCount() != 1)
                            QTest::keyClick(p->tkey, Qt::Key_Return);
                        if (p->gridGoods->rowCount() != 1) {
                            wrong << where + QStringLiteral(": the search left %1 rows").arg(p->gridGoods->rowCount());
                            return;
                        }
                    }
                    const QString first = p->gridGoods->text(0, QStringLiteral("g_sn"));
                    const int staged = p->cxGrid1View->rowCount();
                    QString edited;
                    p->openEditor = [&](const kav::LineEditorTarget& t) {
                        edited = t.goods;
                        return true;
                    };
                    c.run(p);
                    QApplication::processEvents();
                    QString stagedGoods;
                    if (p->cxGrid1View->rowCount() > staged)
                        stagedGoods = p->cxGrid1View->text(0, QStringLiteral("g_sn"));
                    ++checked;
                    if (edited != first && stagedGoods != first)
                        wrong << QStringLiteral("%1: added \"%2\", the first row is \"%3\"")
                                     .arg(where, edited.isEmpty() ? stagedGoods : edited, first);
                });
            }
        }
    });
    EXPECT_GT(checked, 40);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

namespace {

// A command of a window's list that opens a dialog for the focused row (or,
// with `preview`, previews its document), pressed right after the window
// filled the list: the dialog shows the first row's `field`, or the preview
// is of the first row's document.
struct ListCommand {
    const char* window;
    const char* where; // the page and view as the walk names them
    const char* button;
    const char* field; // a column of the list; its first value must show
    bool preview = false;
};

const ListCommand kListCommands[] = {
    { "TF_Spxxgl", "TF_Spxxgl", "修改", "g_name" },
    { "TF_Ckgl", "TF_Ckgl", "修改", "ck_name" },
    { "TF_Khgl", "TF_Khgl", "修改", "kh_name" },
    { "TF_Ghsgl", "TF_Ghsgl", "修改", "ghs_name" },
    { "TF_User", "TF_User", "修改", "u_name" },
    { "TF_Dept", "TF_Dept", "修改", "de_name" },
    { "TF_Jthcx", "TF_Jthcx", "查看单据", "djh", true },
    { "TF_Jthcx", "TF_Jthcx/汇总表", "查看单据", "gl_djh", true },
    { "TF_Jthcx", "TF_Jthcx/明细表", "查看单据", "gl_djh", true },
    { "TF_Xsdjcx", "TF_Xsdjcx", "查看单据", "djh", true },
    { "TF_Xsdjcx", "TF_Xsdjcx/汇总表", "查看单据", "gl_djh", true },
    { "TF_Xsdjcx", "TF_Xsdjcx/明细表", "查看单据", "gl_djh", true },
};

// The texts a dialog shows in its boxes and labels.
QStringList shownTexts(QDialog* d)
{
    QStringList out;
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        out << e->text();
    for (QLabel* l : d->findChildren<QLabel*>())
        out << l->text();
    for (QPlainTextEdit* e : d->findChildren<QPlainTextEdit*>())
        out << e->toPlainText();
    return out;
}

} // namespace

class ListCommandTest : public FocusedRowTest, public ::testing::WithParamInterface<ListCommand> { };

TEST_P(ListCommandTest, ACommandOnTheFocusedRowActsOnTheFirstRow)
{
    const ListCommand& c = GetParam();
    ModalCloser closer;
    const std::unique_ptr<QDialog> d = shownWindow(QString::fromUtf8(c.window), s(), &prompt);
    ASSERT_TRUE(d);
    bool seen = false;
    visitStates(QString::fromUtf8(c.window), d.get(), [&](const QString& where, QDialog* w, QWidget* page) {
        if (where != QString::fromUtf8(c.where) || seen)
            return;
        seen = true;
        kav::DataGrid* list = nullptr;
        for (kav::DataGrid* g : w->findChildren<kav::DataGrid*>())
            if (!list && g->isVisibleTo(w) && g->rowCount() > 0 && g->model()->columnOf(QString::fromUtf8(c.field)) >= 0)
                list = g;
        ASSERT_TRUE(list) << where.toStdString();
        const QString first = list->text(0, QString::fromUtf8(c.field));
        ASSERT_FALSE(first.isEmpty());
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (!button && b->isVisibleTo(w) && b->isEnabled() && b->text() == QString::fromUtf8(c.button))
                button = b;
        ASSERT_TRUE(button) << c.button;
        if (c.preview) {
            auto* q = qobject_cast<kav::TradeQueryForm*>(w);
            ASSERT_TRUE(q);
            QString shown;
            q->previewHook = [&](kav::Report& r) { shown = r.exportName(); };
            button->click();
            q->previewHook = nullptr;
            EXPECT_EQ(shown, first) << where.toStdString();
            return;
        }
        QStringList texts;
        lookAtOpenedDialog(w, button, [&](QDialog* opened) { texts = shownTexts(opened); });
        EXPECT_TRUE(texts.contains(first)) << where.toStdString() << ": " << first.toStdString() << " not in "
                                           << texts.join(QLatin1Char('|')).toStdString();
    });
    d->hide();
    EXPECT_TRUE(seen) << c.where;
}

INSTANTIATE_TEST_SUITE_P(Lists, ListCommandTest, ::testing::ValuesIn(kListCommands));

namespace {

// A command of a dialog's list pressed right after the dialog filled the
// list: `run` answers what it acted on (the value of `field` it chose,
// showed or deleted), which must be the first row's.
struct DialogListCommand {
    const char* dialog;
    const char* list;
    const char* command;
    const char* field;
    std::function<kav::DataGrid*(QDialog*)> grid;
    std::function<QString(QDialog*, kav::DataGrid*)> run;
};

// The shown button of `d` captioned `text`.
QAbstractButton* buttonOf(QDialog* d, const QString& text)
{
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(d) && b->isEnabled() && b->text() == text)
            return b;
    return nullptr;
}

// `want` when the dialog `button` opens shows it; else what it shows.
QString shownBy(QDialog* d, QAbstractButton* button, const QString& want)
{
    if (!button)
        return QStringLiteral("(no button)");
    QStringList texts;
    lookAtOpenedDialog(d, button, [&](QDialog* opened) { texts = shownTexts(opened); });
    return texts.contains(want) ? want : texts.join(QLatin1Char('|'));
}

// The value of `field` that left the list `g` while `act` ran (answered Yes).
QString removedBy(kav::ScriptedPrompt& prompt, kav::DataGrid* g, const QString& field, const std::function<void()>& act)
{
    QStringList before;
    for (int r = 0; r < g->rowCount(); ++r)
        before << g->text(r, field);
    prompt.yes();
    act();
    QApplication::processEvents();
    prompt.answers.clear();
    for (int r = 0; r < g->rowCount(); ++r)
        before.removeOne(g->text(r, field));
    return before.join(QLatin1Char('|'));
}

// Brings forward the tab pages that hold `w`, as the operator's click on
// their tabs does.
void showPageOf(QWidget* w)
{
    for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()); tabs && tabs->indexOf(child) >= 0) {
            tabs->setCurrentWidget(child);
            QApplication::processEvents();
        }
}

template <class D> D* as(QDialog* d) { return static_cast<D*>(d); }

kav::DataGrid* gridDw(QDialog* d) { return as<kav::TF_Spxxgl_Modi>(d)->gridDw; }
kav::DataGrid* gridTm(QDialog* d) { return as<kav::TF_Spxxgl_Modi>(d)->gridTm; }
kav::DataGrid* presets(QDialog* d) { return as<kav::TF_Djbz>(d)->gridPresets; }
kav::DataGrid* partyGrid(QDialog* d) { return as<kav::DocSearchPartyPicker>(d)->grid; }

QString pickedParty(QDialog* d, kav::DataGrid*)
{
    as<kav::DocSearchPartyPicker>(d)->btnOK->click();
    return as<kav::DocSearchPartyPicker>(d)->chosen();
}

QString pickedPartyByF5(QDialog* d, kav::DataGrid*)
{
    QTest::keyClick(d, Qt::Key_F5);
    return as<kav::DocSearchPartyPicker>(d)->chosen();
}

QString modifiedParty(QDialog* d, kav::DataGrid* g, const char* field)
{
    return shownBy(d, as<kav::DocSearchPartyPicker>(d)->btnModi, g->text(0, QString::fromUtf8(field)));
}

// The party list an account window shows below its party box (its button
// beside the box pressed), and the party its 确定 takes into the box.
template <class W> kav::DataGrid* partyListOf(QDialog* d)
{
    as<W>(d)->btnGhsSele->click();
    QApplication::processEvents();
    return as<W>(d)->picker->grid;
}

template <class W> QString partyTakenBy(QDialog* d, kav::DataGrid*)
{
    as<W>(d)->picker->btnOK->click();
    return as<W>(d)->tParty->text();
}

kav::DataGrid* openLines(QDialog* d) { return as<kav::TF_Bmth_Add>(d)->cxGridView; }

// The return picker's staged lines: each open line staged in turn, as a
// double click on it does, from the last one up (the open lines then stand
// on the first one again).
kav::DataGrid* stagedLines(QDialog* d)
{
    auto* p = as<kav::TF_Bmth_Add>(d);
    for (int r = p->cxGridView->rowCount() - 1; r >= 0; --r) {
        p->cxGridView->setCurrentRow(r);
        p->AutoSelect();
    }
    return p->cxGrid1View;
}

// The goods the return picker's 加入 took: the one its line editor shows, or
// the one staged.
QString addedReturnLine(QDialog* d, kav::DataGrid* g)
{
    auto* p = as<kav::TF_Bmth_Add>(d);
    const QString want = g->text(0, QStringLiteral("g_name"));
    const QString shown = shownBy(d, p->btnSele, want);
    return shown == want || p->cxGrid1View->rowCount() == 0 ? shown : p->cxGrid1View->text(0, QStringLiteral("g_name"));
}

kav::ScriptedPrompt* promptOfDialogs = nullptr;

const DialogListCommand kDialogListCommands[] = {
    { "TF_User2", "grid", "确定(F5)", "u_name", [](QDialog* d) { return as<kav::TF_User2>(d)->grid; },
        [](QDialog* d, kav::DataGrid*) {
            as<kav::TF_User2>(d)->btnOK->click();
            return as<kav::TF_User2>(d)->chosenName();
        } },
    { "TF_User2", "grid", "F5", "u_name", [](QDialog* d) { return as<kav::TF_User2>(d)->grid; },
        [](QDialog* d, kav::DataGrid*) {
            QTest::keyClick(d, Qt::Key_F5);
            return as<kav::TF_User2>(d)->chosenName();
        } },
    { "TF_User2", "grid", "修改(F9)", "u_name", [](QDialog* d) { return as<kav::TF_User2>(d)->grid; },
        [](QDialog* d, kav::DataGrid* g) { return shownBy(d, as<kav::TF_User2>(d)->btnModi, g->text(0, "u_name")); } },
    { "TF_Djbz", "gridPresets", "确定", "dj_name", presets,
        [](QDialog* d, kav::DataGrid*) {
            buttonOf(d, QStringLiteral("确定"))->click();
            return as<kav::TF_Djbz>(d)->chosenText();
        } },
    { "TF_Djbz", "gridPresets", "修改", "dj_name", presets,
        [](QDialog* d, kav::DataGrid* g) { return shownBy(d, buttonOf(d, QStringLiteral("修改")), g->text(0, "dj_name")); } },
    { "TF_Djbz", "gridPresets", "删除", "dj_name", presets,
        [](QDialog* d, kav::DataGrid* g) {
            return removedBy(*promptOfDialogs, g, "dj_name", [&] { buttonOf(d, QStringLiteral("删除"))->click(); });
        } },
    { "TF_Djbz", "gridHistory", "确定", "j_note",
        [](QDialog* d) {
            as<kav::TF_Djbz>(d)->tabs->setCurrentIndex(1);
            QApplication::processEvents();
            return as<kav::TF_Djbz>(d)->gridHistory;
        },
        [](QDialog* d, kav::DataGrid*) {
            buttonOf(d, QStringLiteral("确定"))->click();
            return as<kav::TF_Djbz>(d)->chosenText();
        } },
    { "TF_Spxxgl_Modi", "gridDw 辅助单位", "修改", "dw_name", gridDw,
        [](QDialog* d, kav::DataGrid* g) {
            return shownBy(d, as<kav::TF_Spxxgl_Modi>(d)->btnDwModi, g->text(0, "dw_name"));
        } },
    { "TF_Spxxgl_Modi", "gridDw 辅助单位", "删除", "dw_name", gridDw,
        [](QDialog* d, kav::DataGrid* g) {
            return removedBy(*promptOfDialogs, g, "dw_name", [&] { as<kav::TF_Spxxgl_Modi>(d)->btnDwDele->click(); });
        } },
    { "TF_Spxxgl_Modi", "gridTm 一品多码", "修改", "g_sptm", gridTm,
        [](QDialog* d, kav::DataGrid* g) {
            return shownBy(d, as<kav::TF_Spxxgl_Modi>(d)->btnTmModi, g->text(0, "g_sptm"));
        } },
    { "TF_Spxxgl_Modi", "gridTm 一品多码", "删除", "g_sptm", gridTm,
        [](QDialog* d, kav::DataGrid* g) {
            return removedBy(*promptOfDialogs, g, "g_sptm", [&] { as<kav::TF_Spxxgl_Modi>(d)->btnTmDele->click(); });
        } },
    { "TF_ModiDateJh", "gridGhs", "确定(F5)", "ghs_name",
        [](QDialog* d) {
            as<kav::TF_ModiDateJh>(d)->btnSeleGhs->click();
            return as<kav::TF_ModiDateJh>(d)->gridGhs;
        },
        [](QDialog* d, kav::DataGrid*) {
            as<kav::TF_ModiDateJh>(d)->btnGhsOK->click();
            return as<kav::TF_ModiDateJh>(d)->tghs->text();
        } },
    { "TF_Yskdj", "picker", "确定(F5)", "kh_name", partyListOf<kav::AccountDocList>,
        partyTakenBy<kav::AccountDocList> },
    { "TF_Yfkdj", "picker", "确定(F5)", "ghs_name", partyListOf<kav::AccountDocList>,
        partyTakenBy<kav::AccountDocList> },
    { "TF_Yskgl", "picker", "确定(F5)", "kh_name", partyListOf<kav::PartyStatementForm>,
        partyTakenBy<kav::PartyStatementForm> },
    { "TF_Yfkgl", "picker", "确定(F5)", "ghs_name", partyListOf<kav::PartyStatementForm>,
        partyTakenBy<kav::PartyStatementForm> },
    { "TF_Bmth_Add", "cxGridView 商品清单", "加入所选商品", "g_name", openLines, addedReturnLine },
    { "TF_Bmth_Add", "cxGrid1View 所选商品", "修改", "g_name", stagedLines,
        [](QDialog* d, kav::DataGrid* g) {
            return shownBy(d, as<kav::TF_Bmth_Add>(d)->btnModi, g->text(0, QStringLiteral("g_name")));
        } },
    { "TF_Bmth_Add", "cxGrid1View 所选商品", "删除", "g_name", stagedLines,
        [](QDialog* d, kav::DataGrid* g) {
            return removedBy(*promptOfDialogs, g, "g_name", [&] { as<kav::TF_Bmth_Add>(d)->btnDel->click(); });
        } },
    { "TF_Xsth_Search_KhSele", "grid", "确定(F5)", "kh_name", partyGrid, pickedParty },
    { "TF_Xsth_Search_KhSele", "grid", "F5", "kh_name", partyGrid, pickedPartyByF5 },
    { "TF_Xsth_Search_KhSele", "grid", "修改", "kh_name", partyGrid,
        [](QDialog* d, kav::DataGrid* g) { return modifiedParty(d, g, "kh_name"); } },
    { "TF_Cgth_Zdth_Search_GhsSele", "grid", "确定(F5)", "ghs_name", partyGrid, pickedParty },
    { "TF_Cgth_Zdth_Search_GhsSele", "grid", "F5", "ghs_name", partyGrid, pickedPartyByF5 },
    { "TF_Cgth_Zdth_Search_GhsSele", "grid", "修改", "ghs_name", partyGrid,
        [](QDialog* d, kav::DataGrid* g) { return modifiedParty(d, g, "ghs_name"); } },
};

} // namespace

// The dialogs the walks do not open (they open from other dialogs or boxes),
// each opened with rows in its lists: every list holding rows stands on its
// first row, and each command on a list's focused row acts on that row.
TEST_F(FocusedRowTest, TheDialogsListsStandOnTheFirstRowAndTheirCommandsActOnIt)
{
    // A second staff member, customer and supplier, two remark presets and
    // remarks of purchase receipts, two extra units and two extra barcodes
    // of the goods item "A".
    db().exec("insert into qmv_user (u_sn,u_name,u_jy) values ('100002','张三',0)");
    db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) "
              "select '100002','第二客户',0,kt_sn,ck_sn from qmv_khxx where kh_sn='100001'");
    db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_default,ghs_forbid) values ('100002','第二供货商',0,0)");
    db().exec("insert into qmv_djbz (dj_sn,dj_name) values ('1','月结'),('2','现结')");
    db().exec("update qmv_jhd set j_note='备注' || id");
    db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values "
              "('A','盒','6900006',6,20,25),('A','箱','6900007',12,40,50)");
    db().exec("insert into qmv_goodstm (g_sn,g_tmbz,g_sptm) values ('A','旧包装','6900098'),('A','新包装','6900099')");
    const qint64 goodsA = text("select id from qmv_goods where g_sn='A'").toLongLong();
    // A second requisition of department 100001, of "P", so that two
    // requisition lines are open for a return.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    kav::ScriptedPrompt quiet;
    kav::approveStockDocument(s(), quiet, "LY",
        stockDoc("LY", today + " 09:00", { { "de_sn", "100001" }, { "ly_zje", 12 } },
            { { { "g_sn", "P" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 6 }, { "ly_zje", 12 } } }));
    // Requisitions (not returns) both, as the requisition window saves them.
    db().exec("update qmv_bmlyd set ly_flag=1 where gl_djh like 'LY%'");
    db().exec("update qmv_bmlysp set ly_flag=1 where gl_djh like 'LY%'");
    const QString requisitionWarehouse = text("select ck_sn from qmv_bmlyd order by id limit 1");
    const std::map<QString, std::function<QDialog*()>> openers {
        { "TF_User2", [&]() -> QDialog* { return new kav::TF_User2(s(), nullptr, &prompt); } },
        { "TF_Djbz", [&]() -> QDialog* { return new kav::TF_Djbz(s(), nullptr, &prompt); } },
        { "TF_Spxxgl_Modi", [&]() -> QDialog* { return new kav::TF_Spxxgl_Modi(s(), nullptr, &prompt, goodsA); } },
        { "TF_ModiDateJh",
            [&]() -> QDialog* {
                // The pending receipt of the walk's data, as its window hands it over.
                s().dlg.dateChgMode = kav::date_change_opener::pending;
                s().dlg.dateChgDjh = text("select gl_djh from qmv_jhd order by id desc limit 1");
                return new kav::TF_ModiDateJh(s(), nullptr, &prompt);
            } },
        { "TF_Bmth_Add",
            [&]() -> QDialog* {
                // As the return window hands over its draft and department.
                auto* p = new kav::TF_Bmth_Add(s(), nullptr, &prompt);
                kav::PickerTarget t;
                t.djh = QStringLiteral("LT") + QDate::currentDate().toString("yyMMdd") + QStringLiteral("10001");
                t.date = today;
                t.warehouse = requisitionWarehouse;
                p->setTarget(t, t.djh, t.date, QStringLiteral("100001"));
                return p;
            } },
        { "TF_Yskdj", [&] { return kav::FormRegistry::instance().create("TF_Yskdj", s(), nullptr, &prompt); } },
        { "TF_Yfkdj", [&] { return kav::FormRegistry::instance().create("TF_Yfkdj", s(), nullptr, &prompt); } },
        { "TF_Yskgl", [&] { return kav::FormRegistry::instance().create("TF_Yskgl", s(), nullptr, &prompt); } },
        { "TF_Yfkgl", [&] { return kav::FormRegistry::instance().create("TF_Yfkgl", s(), nullptr, &prompt); } },
        { "TF_Xsth_Search_KhSele", [&]() -> QDialog* { return new kav::TF_Xsth_Search_KhSele(s(), nullptr, &prompt); } },
        { "TF_Cgth_Zdth_Search_GhsSele",
            [&]() -> QDialog* { return new kav::TF_Cgth_Zdth_Search_GhsSele(s(), nullptr, &prompt); } },
    };
    promptOfDialogs = &prompt;
    ModalCloser closer;
    QStringList off, trees, wrong;
    for (const auto& [name, open] : openers) {
        const std::unique_ptr<QDialog> d(open());
        d->show();
        QApplication::processEvents();
        notOnFirstRow(name, d.get(), off, trees);
    }
    for (const DialogListCommand& c : kDialogListCommands) {
        const QString where = QStringLiteral("%1 %2 %3").arg(c.dialog, QString::fromUtf8(c.list), QString::fromUtf8(c.command));
        const std::unique_ptr<QDialog> d(openers.at(QString::fromUtf8(c.dialog))());
        d->show();
        QApplication::processEvents();
        kav::DataGrid* g = c.grid(d.get());
        showPageOf(g);
        if (g->rowCount() < 2 || !g->isVisibleTo(d.get())) {
            wrong << where + QStringLiteral(": the list holds %1 rows, %2").arg(g->rowCount())
                                 .arg(g->isVisibleTo(d.get()) ? QStringLiteral("shown") : QStringLiteral("hidden"));
            continue;
        }
        notOnFirstRow(where, d.get(), off, trees);
        const QString first = g->text(0, QString::fromUtf8(c.field));
        if (first.isEmpty())
            wrong << where + QStringLiteral(": the first row shows no ") + QString::fromUtf8(c.field);
        const QString got = c.run(d.get(), g);
        QApplication::processEvents();
        if (got != first)
            wrong << QStringLiteral("%1: acted on \"%2\", the first row is \"%3\"").arg(where, got, first);
        d->hide();
    }
    promptOfDialogs = nullptr;
    EXPECT_TRUE(off.isEmpty()) << off.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace kavtest
