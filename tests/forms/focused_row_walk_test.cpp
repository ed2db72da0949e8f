// Lists stand on a row as a data set does: every list of every window, and
// of the pickers and dialogs a document window's entry tab opens, that holds
// rows once the window has filled it (opening, a tab or a view chosen, a
// search) has its first row current; and the commands that act on "the
// focused row" act on that first row without a click: the goods pickers'
// add (button, F8, Enter in the list, the list's menu) opens the line editor
// for it, also after a search that leaves one row; 查看单据 of the pending
// tab and of each query view previews its document; 查看序列号 shows its
// serial numbers.
#include "window_walk.h"

#include "core/system_settings.h"
#include "docui/ckxlh.h"
#include "docui/docframe.h"
#include "docui/docframe_picker.h"
#include "docui/trade_doc_form.h"
#include "docui/trade_query_form.h"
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

#include <iostream>

namespace kavtest {

namespace {

// The name of a list: its own, else that of the nearest named parent.
QString nameOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("list");
}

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

} // namespace kavtest
