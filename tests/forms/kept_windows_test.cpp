// Every window the main window keeps for the run, and every picker and dialog
// those windows open: from the entry tab (the goods picker, the gift picker,
// the kit materials, the order import, the line editor of a draft line), and
// from every button and context-menu item of the pending and query tabs of
// the document windows and of every page of the account windows (the
// pending document's picker and line editor, the date change, the advanced
// search, the serial numbers, the account documents' editors), the return
// windows' whole-document return (the query of the documents to return), the
// repairs window's dialogs of an open repair order, and every dialog one of
// those dialogs opens in turn (two levels down, what its clicks write undone),
// over an account set with a pending and an approved document of every kind:
// built while the administrator works with one set of settings, each dialog
// left with a clicked sort and a typed search, then shown again after a new
// login of an operator without the rights to see cost and sale prices and
// after the money decimals, the currency sign and the tax, discount, colour
// and font-size settings changed, each shows exactly the columns (and their
// order), buttons, boxes, formats and captions a window built fresh at that
// moment shows; and a picker of the fresh window shows at its showing the
// columns its opener built it with for that moment.
#include "window_walk.h"

#include "accounts/account_docs.h"
#include "app/module_gates.h"
#include "core/db/db.h"
#include "core/system_settings.h"
#include "docui/docframe.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "docui/trade_doc_form.h"
#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_lines.h"
#include "masterdata/kits/bom_editor.h"
#include "posting/ledger/serial_stock.h"
#include "posting/approval/approve_stock.h"
#include "posting/documents/doc_service.h"
#include "purchase/cgd.h"
#include "sales/forms/spxs.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "stock/forms/bmth.h"
#include "stock/forms/kcdb.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"
#include "widgets/report/report_preview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <iostream>
#include <optional>

namespace kavtest {

namespace {

// What a grid shows of a column: its caption, whether it shows, and how a
// figure and its footer sum read in its formats.
QString columnShot(const kav::GridColumn& c, bool shown)
{
    const QVariant probe(-1234.5678);
    return QStringLiteral("%1%2[%3|%4]")
        .arg(c.caption, shown ? QString() : QStringLiteral("(hidden)"), c.format ? c.format(probe) : QString(),
            c.footerFormat ? c.footerFormat(probe) : QString());
}

// The columns of every grid shown on `page`, the captions shown there (texts
// that carry figures or dates change with the data and are left out) and
// the font size of the window.
QStringList pageShot(QDialog* d, QWidget* page)
{
    QStringList shot;
    shot << QStringLiteral("font %1").arg(d->font().pointSize());
    for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>()) {
        if (!g->isVisibleTo(d))
            continue;
        QStringList cols;
        const auto& columns = g->model()->columns();
        for (size_t c = 0; c < columns.size(); ++c)
            cols << columnShot(columns[c], !g->view()->isColumnHidden(int(c)));
        shot << QStringLiteral("grid: ") + cols.join(QLatin1Char(' '));
    }
    static const QRegularExpression figures(QStringLiteral("\\d"));
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(d) && !l->text().contains(figures))
            shot << QStringLiteral("label: ") + l->text();
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(d) && !b->text().isEmpty())
            shot << QStringLiteral("button: ") + b->text();
    return shot;
}

// The kept windows: those of the main window's buttons it keeps, and the
// stock query of its picture.
QStringList keptWindows()
{
    QStringList names;
    for (const kav::ModuleGate& g : kav::moduleGates())
        if (g.kept && !names.contains(g.form))
            names << g.form;
    names << kav::stockPictureGate().form;
    names << QStringLiteral("TF_PwdModi");
    return names;
}

using Shots = QMap<QString, QStringList>;

// The columns of every grid of a dialog that has columns, visible or not,
// by grid.
QMap<const kav::DataGrid*, QString> gridColumns(QDialog* d)
{
    QMap<const kav::DataGrid*, QString> out;
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>()) {
        QStringList cols;
        const auto& columns = g->model()->columns();
        for (size_t c = 0; c < columns.size(); ++c)
            cols << columnShot(columns[c], !g->view()->isColumnHidden(int(c)));
        if (!cols.isEmpty())
            out.insert(g, g->objectName() + QLatin1Char(':') + cols.join(QLatin1Char(' ')));
    }
    return out;
}

// While `watching`, the grid columns of each picker as its opener built it,
// taken as it is about to show (before its showing's own set-up runs); the
// shot of its showing is compared with them.
class Showings : public QObject {
public:
    bool watching = false;
    QWidget* window = nullptr;
    QHash<QDialog*, QMap<const kav::DataGrid*, QString>> built;
    QStringList failures;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (watching && e->type() == QEvent::Show && o != window) {
            // Pickers: their columns are what their opener registered.
            if (auto* d = qobject_cast<kav::DocPickerDialog*>(o))
                built.insert(d, gridColumns(d));
        }
        return false;
    }

    // The dialog `d` shows (named `where`): the columns it was built with
    // are those its showing lists.
    void compare(const QString& where, QDialog* d)
    {
        const auto before = built.take(d);
        const auto now = gridColumns(d);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            if (now.value(it.key()) != it.value())
                failures << where + QStringLiteral(" built: ") + it.value() + QStringLiteral("\n") + where
                        + QStringLiteral(" shows: ") + now.value(it.key());
    }
};

Showings* showings = nullptr;
// The names (or classes) of the program's dialogs the walk opened.
QSet<QString> openedDialogs;

// Set while a button's dialog is awaited: the watchdog leaves it to the look.
bool looking = false;

// How deep the walk stands: 0 on a window, 1 in a dialog a window's button or
// menu opened, 2 in a dialog that dialog opened; it goes no deeper.
int depth = 0;
constexpr int deepest = 2;
// The dialogs opened two levels down, and where.
QSet<QString> deepDialogs, deepKeys;
// The dialogs that opened listing serial numbers to choose from, and the
// windows whose kit materials picker opened listing a kit.
QSet<QString> serialDialogs, kitKeys;
// The account set walked: what a click inside a dialog writes is undone.
kav::Db* walkedDb = nullptr;

// Set while a kept window is shown for the first time: each dialog it
// opens is left with a clicked sort and a typed filter, so that its next
// showing has state of its own to forget.
bool disturbing = false;

// A sort clicked on the first column of each list of `d`, a letter typed
// into its first search box, each tick box turned over and each choice moved.
void disturb(QDialog* d)
{
    // A dialog a choice opens (a list of its own) is closed by the watchdog.
    const bool lookedBefore = looking;
    looking = false;
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>()) {
        QHeaderView* h = g->view()->horizontalHeader();
        if (!g->isVisibleTo(d) || !h->isVisible() || h->count() == 0)
            continue;
        const int first = h->logicalIndexAt(2);
        if (first >= 0)
            QTest::mouseClick(
                h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(first) + 3, h->height() / 2));
    }
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->isVisibleTo(d) && e->isEnabled() && !e->isReadOnly()
            && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) {
            QTest::keyClicks(e, QStringLiteral("A"));
            break;
        }
    // Each tick box turned over and each choice moved on, as an operator does.
    for (QCheckBox* b : d->findChildren<QCheckBox*>())
        if (b->isVisibleTo(d) && b->isEnabled())
            b->click();
    for (QComboBox* c : d->findChildren<QComboBox*>())
        if (c->isVisibleTo(d) && c->isEnabled() && !c->isEditable() && c->count() > 1) {
            c->setCurrentIndex((c->currentIndex() + 1) % c->count());
            emit c->activated(c->currentIndex());
        }
    QApplication::processEvents();
    looking = lookedBefore;
}

// Qt's own dialogs (files, printers, message boxes) are closed unlooked at.
bool programDialog(const QDialog* d)
{
    return !QString::fromLatin1(d->metaObject()->className()).startsWith(QLatin1Char('Q'));
}

// What a dialog shows: what a page shows, the order its lists show their
// columns in, which buttons are enabled, and its boxes with their texts
// and limits.
QStringList dialogShot(QDialog* d)
{
    QStringList shot = pageShot(d, d);
    for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>()) {
        if (!g->isVisibleTo(d))
            continue;
        const QHeaderView* h = g->view()->horizontalHeader();
        QStringList order;
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!h->isSectionHidden(c) && size_t(c) < g->model()->columns().size())
                order << g->model()->columns()[size_t(c)].caption;
        }
        shot << QStringLiteral("order: ") + order.join(QLatin1Char(' '));
        // A kept filter or sort shows in the rows listed and the header.
        shot << QStringLiteral("rows %1, sorted %2 %3")
                    .arg(g->rowCount())
                    .arg(h->isSortIndicatorShown() ? h->sortIndicatorSection() : -1)
                    .arg(g->model()->sorted() ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(d) && !b->text().isEmpty())
            shot << QStringLiteral("button %1%2%3")
                        .arg(b->text(), b->isEnabled() ? QString() : QStringLiteral(" [disabled]"),
                            b->isCheckable() && b->isChecked() ? QStringLiteral(" [checked]") : QString());
    // A box of the time shows the time the dialog opened at.
    static const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->isVisibleTo(d))
            shot << QStringLiteral("box %1 \"%2\" max %3%4%5")
                        .arg(e->objectName(), QString(e->text()).replace(clock, QStringLiteral("hh:mm:ss")))
                        .arg(e->maxLength())
                        .arg(e->isEnabled() ? QString() : QStringLiteral(" [disabled]"),
                            e->isReadOnly() ? QStringLiteral(" [read-only]") : QString());
    for (QComboBox* c : d->findChildren<QComboBox*>())
        if (c->isVisibleTo(d))
            shot << QStringLiteral("choice %1 \"%2\" of %3%4")
                        .arg(c->objectName(), c->currentText())
                        .arg(c->count())
                        .arg(c->isEnabled() ? QString() : QStringLiteral(" [disabled]"));
    return shot;
}

void pageDialogs(const QString& where, QDialog* d, QWidget* page, bool buttons, Shots& shots,
    const std::function<void()>& beforeEach);

// Runs `act` (a click, a menu item) and takes the shot of each dialog it
// opens, under `key` and the dialog's name, while it shows; a dialog one
// level down is walked as its window is; then closes it. With
// `closePopups` a menu the click pops up is closed unlooked at.
void actionShots(
    const QString& key, QDialog* d, const std::function<void()>& act, Shots& shots, bool closePopups = false)
{
    int n = 0;
    bool busy = false;
    // A timer of this call only: when no dialog opens, nothing looks later.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (busy)
            return;
        if (QWidget* popup = QApplication::activePopupWidget(); popup && closePopups) {
            popup->close();
            return;
        }
        auto* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!opened || opened == d || !opened->isVisible())
            return;
        busy = true;
        QApplication::processEvents();
        if (programDialog(opened)) {
            // A dialog without a name of its own (a preview) is named by its class.
            const QString named = opened->objectName().isEmpty()
                ? QString::fromLatin1(opened->metaObject()->className()).section(QStringLiteral("::"), -1)
                : opened->objectName();
            const QString where = key + named + (n > 0 ? QStringLiteral("#%1").arg(n) : QString());
            const QString& dialog = named;
            openedDialogs << dialog;
            for (const kav::SerialChoicePanel* p : opened->findChildren<kav::SerialChoicePanel*>())
                if (p->isVisibleTo(opened) && p->gridCh->rowCount() > 0)
                    serialDialogs << dialog;
            if (auto* kits = qobject_cast<kav::TF_Spxs_Clsele*>(opened); kits && kits->gridProducts->rowCount() > 0)
                kitKeys << where;
            if (depth == deepest) {
                deepDialogs << dialog;
                deepKeys << where;
            }
            shots.insert(where, dialogShot(opened));
            if (showings)
                showings->compare(where, opened);
            // The dialogs it opens in turn, before the first showing leaves
            // its own state in it.
            if (depth < deepest)
                pageDialogs(where, opened, opened, true, shots, [] {});
            if (disturbing)
                disturb(opened);
        }
        ++n;
        opened->reject();
        // A dialog that stays open past its reject is hidden.
        if (opened->isVisible())
            opened->hide();
        busy = false;
    });
    look.start();
    const bool lookedBefore = looking;
    looking = true;
    ++depth;
    act();
    --depth;
    looking = lookedBefore;
    look.stop();
    QApplication::processEvents();
}

void openedShot(const QString& key, QDialog* d, QAbstractButton* button, Shots& shots)
{
    actionShots(
        key, d, [button] { button->click(); }, shots, depth > 0);
}

// The names of the first customer and supplier, and an approved sale and
// purchase of theirs not yet paid, made by the fixture.
QString customerName, supplierName, owedSale, owedPurchase;

// The whole-document return of a return window ("整单退货", F7 in the sales
// return) opens the query of the documents to return once a party is chosen
// and the draft has no lines: the draft's lines are set aside meanwhile and
// the first customer or supplier is chosen from the window's party list.
void wholeReturnShot(const QString& name, kav::DocFrameForm* frame, Shots& shots)
{
    auto* trade = dynamic_cast<kav::TradeDocForm*>(frame);
    QPushButton* button = nullptr;
    for (QPushButton* b : frame->btnAddOld->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->text().startsWith(QStringLiteral("整单退货")) && b->isVisibleTo(frame))
            button = b;
    const bool byKey = name == QLatin1String("TF_Xsth");
    if (!trade || !walkedDb || (!button && !byKey))
        return;
    const QString table = frame->kind().lineTable, djh = frame->djh(), aside = QStringLiteral("ASIDE-") + djh;
    walkedDb->exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(table), { aside, djh });
    frame->openGridViewData(djh);
    frame->updateBottomJe();
    const bool customer = frame->kind().party == kav::PartyKind::Customer;
    emit trade->partyPanel->chosen(QStringLiteral("100001"), customer ? customerName : supplierName);
    QApplication::processEvents();
    const QString key = name + QStringLiteral("/整单退货 ");
    if (button)
        openedShot(key, frame, button, shots);
    else
        actionShots(
            key, frame, [frame] { QTest::keyClick(frame, Qt::Key_F7); }, shots);
    walkedDb->exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(table), { djh, aside });
    frame->openGridViewData(djh);
    frame->updateBottomJe();
}

// The goods picker a document window keeps, opened by its button "老商品添加"
// (or the window's own add button) on the entry tab, and every other picker
// and dialog that tab opens: the shot of each while it shows.
void pickerShot(const QString& name, QDialog* d, Shots& shots)
{
    auto* frame = qobject_cast<kav::DocFrameForm*>(d);
    if (!frame)
        return;
    QPushButton* add = frame->btnAddOld;
    if (add && add->isVisibleTo(d) && add->isEnabled())
        openedShot(name + QStringLiteral("/picker "), d, add, shots);
    if (frame->gridLines->rowCount() > 0)
        frame->gridLines->view()->setCurrentIndex(frame->gridLines->view()->model()->index(0, 0));
    for (QPushButton* b : add->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b != add && b->isVisibleTo(d) && b->isEnabled() && opensDialog(b->text()))
            openedShot(name + QLatin1Char('/') + b->text() + QLatin1Char(' '), d, b, shots);
    // The handler choice shows beside its box while the box has the focus
    // (in the windows that show it only then).
    // A window its query tab's whole-document return closed (the sales bill,
    // the purchase receipt) is shown again, as the main window does.
    if (!d->isVisible()) {
        d->show();
        QApplication::processEvents();
    }
    if (frame->comUser && frame->comUser->isVisibleTo(d) && frame->comUser->isEnabled()) {
        d->activateWindow();
        frame->comUser->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // The handler choice and the remark presets beside their boxes.
    for (QToolButton* b : { frame->btnUser, frame->btnDjbz })
        if (b && b->isVisibleTo(d) && b->isEnabled())
            openedShot(
                name + QLatin1Char('/') + (b == frame->btnUser ? QStringLiteral("经办人 ") : QStringLiteral("备注 ")),
                d, b, shots);
    wholeReturnShot(name, frame, shots);
}

// The point of the first row of `view`, or its top-left corner.
QPoint firstRow(QAbstractItemView* view)
{
    if (view->model() && view->model()->rowCount() > 0) {
        const QRect r = view->visualRect(view->model()->index(0, 0));
        if (r.isValid())
            return r.center();
    }
    return QPoint(4, 4);
}

// Opens the context menu of `view` on its first row as a right click does
// and hands it, while it is open, to `onMenu`.
void withMenu(QAbstractItemView* view, const std::function<void(QMenu*)>& onMenu)
{
    bool done = false;
    auto take = [&] {
        if (done)
            return;
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            done = true;
            onMenu(m);
        }
    };
    QTimer grab;
    grab.setInterval(5);
    QObject::connect(&grab, &QTimer::timeout, take);
    grab.start();
    emit view->customContextMenuRequested(firstRow(view));
    QApplication::processEvents();
    grab.stop();
    take();
    QApplication::processEvents();
}

// Buttons and items the walk leaves alone: those that close the window or
// run its search; inside a dialog also those that close it with a choice
// (which its opener would take), store or remove something, or step it on.
bool passedOver(const QString& text)
{
    // 禁用 of the partner lists writes at once and opens nothing: the
    // windows compared after it would list another state.
    for (const char* t : { "退出", "关闭", "查询", "禁用" })
        if (text.startsWith(QString::fromUtf8(t)))
            return true;
    if (depth > 0)
        for (const char* t : { "确定", "确认", "保存", "选择", "整单", "退货", "退回", "取消", "审核", "删除", "全部",
                 "另存", "上一步", "下一步", "准备", "导入", "清空", "移除", "&OK", "OK" })
            if (text.startsWith(QString::fromUtf8(t)))
                return true;
    return text.isEmpty();
}

// What a button is called in the walk: its text, or inside a dialog the name
// of a tool button without one.
QString buttonName(const QAbstractButton* b)
{
    return b->text().isEmpty() && depth > 0 ? b->objectName() : b->text();
}

// Every dialog a button of `page` (when `buttons`) or an item of a context
// menu of one of its lists opens: the shot of each while it shows.
void pageDialogs(const QString& where, QDialog* d, QWidget* page, bool buttons, Shots& shots,
    const std::function<void()>& beforeEach)
{
    // Inside a dialog what a click writes is undone after it: the dialogs
    // of the fresh window are opened over the same data.
    auto undone = [](const std::function<void()>& act) {
        std::optional<kav::Transaction> undo;
        if (depth > 0 && walkedDb)
            undo.emplace(*walkedDb);
        act();
    };
    QList<QPointer<QAbstractButton>> clickable;
    if (buttons)
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            auto* tool = qobject_cast<QToolButton*>(b);
            if (qobject_cast<QPushButton*>(b) || (tool && depth > 0 && tool->popupMode() != QToolButton::InstantPopup))
                clickable << b;
        }
    for (const QPointer<QAbstractButton>& b : clickable) {
        auto* push = qobject_cast<QPushButton*>(b.data());
        auto* tool = qobject_cast<QToolButton*>(b.data());
        if (!b || !d->isVisible() || !b->isVisibleTo(d) || !b->isEnabled() || (push && push->menu())
            || (tool && tool->menu()) || passedOver(buttonName(b)))
            continue;
        beforeEach();
        // Inside a dialog a row of each list is chosen first, as an operator
        // chooses one before a button that acts on it.
        if (depth > 0)
            for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>())
                if (g->isVisibleTo(d) && g->rowCount() > 0 && g->selectedRows().isEmpty())
                    g->view()->selectRow(0);
        undone([&] { openedShot(where + QLatin1Char('/') + buttonName(b) + QLatin1Char(' '), d, b, shots); });
    }
    // The menus' dialogs are those of the buttons beside them: the first
    // showing leaves its state in them through the buttons, the menus are
    // walked at the showings compared.
    if (disturbing)
        return;
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
        if (v->isVisibleTo(d) && v->contextMenuPolicy() == Qt::CustomContextMenu
            && !qobject_cast<QComboBox*>(v->parentWidget()) && !qobject_cast<QHeaderView*>(v))
            views << v;
    for (const QPointer<QAbstractItemView>& v : views) {
        QStringList items;
        withMenu(v, [&](QMenu* m) {
            for (const QAction* a : m->actions())
                items << (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu() ? a->text() : QString());
            m->close();
        });
        const QString list = v->parentWidget() ? v->parentWidget()->objectName() : QString();
        for (int i = 0; i < items.size(); ++i) {
            if (!v || !d->isVisible() || passedOver(items[i]))
                continue;
            beforeEach();
            undone([&] {
                actionShots(
                    where + QStringLiteral("/menu %1 %2 ").arg(list, items[i]), d,
                    [&] {
                        withMenu(v, [&](QMenu* m) {
                            QAction* a = m->actions().value(i);
                            m->close();
                            if (a)
                                a->trigger();
                        });
                    },
                    shots);
            });
        }
    }
}

// The windows whose every page opens dialogs of accounts: the account
// document lists, the statements, the expenses and the cash journal.
bool accountWindow(const QString& name)
{
    static const QStringList names { QStringLiteral("TF_Yskdj"), QStringLiteral("TF_Ysksk"), QStringLiteral("TF_Yfkdj"),
        QStringLiteral("TF_Yfkfk"), QStringLiteral("TF_Yskgl"), QStringLiteral("TF_Yfkgl"), QStringLiteral("TF_Fyjsr"),
        QStringLiteral("TF_Xjyh") };
    return names.contains(name);
}

Shots windowShots(const QString& name, QDialog* d)
{
    Shots shots;
    auto* frame = qobject_cast<kav::DocFrameForm*>(d);
    QWidget* entry = nullptr;
    if (frame)
        if (auto* tabs = d->findChild<QTabWidget*>())
            entry = tabs->widget(0);
    // An account window lists and adds the documents of a party once one is
    // taken from its picker: the first customer or supplier.
    if (accountWindow(name))
        if (auto* parties = d->findChild<kav::PartyPanel*>()) {
            const bool customer = name.startsWith(QLatin1String("TF_Ys"));
            emit parties->chosen(QStringLiteral("100001"), customer ? customerName : supplierName);
            QApplication::processEvents();
        }
    // The commands of the account windows act on the document of the party
    // not yet paid where it is listed (the statements' 收款/付款 settle it).
    auto owed = [&] {
        if (!accountWindow(name))
            return;
        const QString number = name.startsWith(QLatin1String("TF_Ys")) ? owedSale : owedPurchase;
        for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>())
            if (g->isVisibleTo(d))
                g->locate(QStringLiteral("gl_djh"), number);
    };
    QSet<QWidget*> clicked;
    visitStates(name, d, [&](const QString& where, QDialog* w, QWidget* page) {
        shots.insert(where, pageShot(w, page));
        // The pending and query tabs of a document window (its entry tab
        // below), every page of every other window.
        if (!frame || page != entry) {
            pageDialogs(where, w, page, !clicked.contains(page), shots, owed);
            clicked.insert(page);
        }
    });
    if (auto* tabs = d->findChild<QTabWidget*>()) {
        tabs->setCurrentIndex(0);
        QApplication::processEvents();
    }
    pickerShot(name, d, shots);
    return shots;
}

QString differences(const Shots& kept, const Shots& fresh)
{
    QStringList out;
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        const QStringList k = kept.value(it.key());
        if (k == it.value())
            continue;
        for (const QString& line : it.value())
            if (!k.contains(line))
                out << it.key() + QStringLiteral(" fresh only: ") + line;
        for (const QString& line : k)
            if (!it.value().contains(line))
                out << it.key() + QStringLiteral(" kept only: ") + line;
    }
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
        if (!fresh.contains(it.key()))
            out << it.key() + QStringLiteral(" shown by the kept window only");
    return out.join(QLatin1Char('\n'));
}

} // namespace

class KeptWindowsTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        addPricelessRole();
        // The administrator's settings: two decimals, ￥, tax and discounts on,
        // no colour, the smallest forms' font.
        store({ { "cs_cbjs", "2" }, { "cs_xsws", "2" }, { "cs_jews", "2" }, { "cs_zjews", "False" },
            { "cs_kc", "True" }, { "cs_kp", "True" }, { "cs_cs007", "False" }, { "cs_cs008", "False" },
            { "cs_cs001", "False" }, { "cs_xsjgts", "1" }, { "cs_cs009", "False" }, { "cs_hbfh", "￥" },
            { "cs_hs", "True" }, { "cs_jhzk", "True" }, { "cs_cs026", "False" }, { "cs_cs031", "2" } });
        kav::loadSystemSettings(s());
        ASSERT_TRUE(s().settings.canSeeAllPrice);
        pendingAndApprovedOfEachKind();
        // The program's report templates, so that 查看单据 and 打印 open
        // their previews.
        const QDir program(s().programDir());
        program.mkpath(QStringLiteral("report"));
        const QDir shipped(QStringLiteral(KAV_SOURCE_DIR "/resources/program/report"));
        for (const QString& f : shipped.entryList({ QStringLiteral("*.fr3") }, QDir::Files))
            QFile::copy(shipped.filePath(f), program.filePath(QStringLiteral("report/") + f));
        // The statements offer 收款/付款 of a trading document.
        store({ { "cs_zerocost", "True" }, { "cs_barunique", "True" } });
        kav::loadSystemSettings(s());
        customerName = text("select kh_name from qmv_khxx where kh_sn='100001'");
        supplierName = text("select ghs_name from qmv_ghsxx where ghs_sn='100001'");
    }

    // Beside the walk's documents, a pending one of every kind that has a
    // pending list and an approved one of those it lacks: so that the
    // pending tabs open the picker and line editor of a pending document,
    // and every list has a row its menu acts on.
    void pendingAndApprovedOfEachKind()
    {
        const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
        kav::ScriptedPrompt quiet;
        // The goods have a class, as every goods item the goods editor
        // stores: the loss and overflow lists its pending lines with it.
        db().exec("insert into qmv_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
                  "('日用品',1,90,'1090','RYP',90)");
        db().exec("update qmv_goods set gc_sn='1090' where g_sn in ('A','P')");
        // Goods A has serial numbers in stock in the first warehouse, through
        // the program's serial ledger: the line editors list them to choose.
        kav::addXlhIn(s(), QStringLiteral("A"), W1, QStringLiteral("KW001,KW002,KW003"),
            QDate::currentDate().toString("yyyy-MM-dd"));
        // P is a kit of A, through the kit editor: the kit materials picker
        // lists it with its material.
        kav::BomEditor kit(s(), quiet);
        kit.chooseProduct(QStringLiteral("P"));
        ASSERT_TRUE(kit.addAtOnce(QStringLiteral("A")));
        // The first documents of the day in the statements, approved and not
        // yet paid: their 收款/付款 opens the settle dialog.
        const QString early = QDate::currentDate().toString("yyyy-MM-dd") + " 00:30";
        owedPurchase = purchase("CJ", early, { { "A", 5, 2 } }, 0);
        kav::checkCgjh(s(), quiet, owedPurchase);
        owedSale = sale("XS", early, { { "A", 9, 1, 1, -1, 5 } }, 0);
        kav::checkSpxs(s(), quiet, owedSale);
        purchase("CT", now, { { "A", 5, 1 } }, 0, "0");
        sale("XT", now, { { "A", 9, 1, 1, -1, 5 } }, 0);
        stockDoc(
            "DB", now, {}, { { { "g_sn", "A" }, { "db_sl", 1 }, { "db_zsl", 1 }, { "db_dj", 5 }, { "db_zje", 5 } } });
        stockDoc(
            "BS", now, {}, { { { "g_sn", "A" }, { "bs_sl", 1 }, { "bs_dj", 5 }, { "bs_zje", 5 }, { "bs_note", "" } } });
        stockDoc(
            "BY", now, {}, { { { "g_sn", "A" }, { "by_sl", 1 }, { "by_dj", 5 }, { "by_zje", 5 }, { "by_note", "" } } });
        stockDoc("LY", now, { { "de_sn", "100001" }, { "ly_zje", 10 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
                { "ly_flag", 1 } } });
        const QString approvedLy = text("select gl_djh from qmv_bmlyd where ly_status=1 order by id limit 1");
        const QString line = text("select id from qmv_bmlysp where gl_djh=?", { approvedLy });
        stockDoc("LT", now, { { "de_sn", "100001" }, { "ly_zje", -5 }, { "ly_flag", -1 } },
            { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 },
                { "id2", line }, { "ly_flag", -1 } } });
        stockDoc("SC", now, { { "de_sn", "100001" }, { "sc_flag", 1 } },
            { { { "g_sn", "P" }, { "sc_sl", 2 }, { "sc_dj", 6 }, { "sc_zje", 12 }, { "sc_bz", "" },
                { "sc_flag", 1 } } });
        stockDoc("ST", now, { { "de_sn", "100001" }, { "sc_flag", -1 } },
            { { { "g_sn", "P" }, { "sc_sl", 1 }, { "sc_dj", 6 }, { "sc_zje", 6 }, { "sc_bz", "" },
                { "sc_flag", -1 } } });
        auto count = [](double counted) {
            return std::vector<Fields> { { { "g_sn", "A" }, { "pd_sl", counted }, { "kc_sl", 50 }, { "kc_zsl", 50 },
                { "pd_dj", 5 }, { "pd_zje", (counted - 50) * 5 } } };
        };
        kav::approveStockDocument(s(), quiet, "PD", stockDoc("PD", now, {}, count(48)));
        stockDoc("PD", now, {}, count(47));
        // The orders through their own save, one approved, one pending.
        const QString onSave = text("select cs_shdj from qmv_xtcs");
        for (const kav::DocKind* k : { &kav::purchaseOrderKind(), &kav::salesOrderKind() })
            for (bool approve : { true, false }) {
                db().exec("update qmv_xtcs set cs_shdj=?", { approve ? "1" : "0" });
                kav::loadSystemSettings(s());
                kav::DocumentService service(s(), *k);
                const QString djh = service.newNumber(QDate::currentDate().toString("yyyy-MM-dd"));
                kav::DocLineValues v;
                v.goods = QStringLiteral("A");
                v.unit = QStringLiteral("个");
                v.price = v.taxPrice = v.amount = v.total = 5;
                v.qty = v.baseQty = 1;
                service.insertLine(djh, QDate::currentDate().toString("yyyy-MM-dd"), v);
                kav::DocHeaderInput in;
                in.djh = djh;
                in.date = QDate::currentDate().toString("yyyy-MM-dd");
                in.party = QStringLiteral("100001");
                in.partyName
                    = text(k == &kav::purchaseOrderKind() ? "select ghs_name from qmv_ghsxx where ghs_sn='100001'"
                                                          : "select kh_name from qmv_khxx where kh_sn='100001'");
                in.warehouse = W1;
                in.handler = QStringLiteral("100001");
                kav::ScriptedPrompt yes;
                yes.defaultAnswer = kav::Prompt::Answer::Yes;
                const auto r = service.save(yes, in);
                EXPECT_TRUE(r.saved) << k->code.toStdString() << " "
                                     << (yes.log.empty() ? std::string() : yes.log.back().text.toStdString());
            }
        // The account documents through their own save, one of each kind
        // approved and one pending.
        for (const kav::AccountDocKind* k :
            { &kav::receivableKind(), &kav::payableKind(), &kav::receiptKind(), &kav::paymentKind() })
            for (bool approve : { true, false }) {
                kav::AccountDocs docs(s(), quiet, *k);
                kav::AccountDocs::Input in;
                in.party = QStringLiteral("100001");
                in.partyName = text(k->party == kav::PartyKind::Customer
                        ? "select kh_name from qmv_khxx where kh_sn='100001'"
                        : "select ghs_name from qmv_ghsxx where ghs_sn='100001'");
                in.day = QDate::currentDate();
                in.handler = QStringLiteral("100001");
                in.amount = 3;
                in.account = QStringLiteral("现金");
                const auto number = docs.save(in);
                ASSERT_TRUE(number) << k->code.toStdString();
                if (approve)
                    docs.checkDj(*number);
            }
        db().exec("update qmv_xtcs set cs_shdj=?", { onSave });
        kav::loadSystemSettings(s());
        // An open repair order with a part line and a service line, through
        // the repair editor's own save: the repairs window's 添加配件, 添加服务
        // and 修改 act on it.
        kav::RepairOrderEditor orders(s(), quiet);
        kav::RepairOrderFields order = orders.newOrder();
        order.spmc = QStringLiteral("笔记本电脑");
        order.clerk = QStringLiteral("100001");
        ASSERT_EQ(orders.save(order), kav::RepairOrderEditor::Result::Saved);
        kav::RepairLines lines(s(), quiet);
        lines.stage({ QStringLiteral("A"), 10, 1, 1, QString() }, order.warehouse);
        ASSERT_TRUE(lines.confirm(order.number));
        ASSERT_TRUE(lines.saveService(order.number, 0, QStringLiteral("清洁"), 5, QString()));
    }

    void store(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [column, value] : values)
            db().exec(QStringLiteral("update qmv_xtcs set %1=?").arg(QString::fromLatin1(column)),
                { QString::fromUtf8(value) });
    }

    // 重新登录 as the operator without the price rights, after the settings
    // changed: four decimals, $, tax and discounts off, colour on, a larger font.
    void changeOperatorAndSettings()
    {
        store({ { "cs_xsws", "4" }, { "cs_cbjs", "3" }, { "cs_hbfh", "$" }, { "cs_hs", "False" },
            { "cs_jhzk", "False" }, { "cs_cs026", "True" }, { "cs_cs031", "4" } });
        s().login.r_sn = QStringLiteral("200001");
        kav::loadSystemSettings(s());
        ASSERT_FALSE(s().settings.canSeeCbj);
        ASSERT_FALSE(s().settings.canSeeXsj);
        ASSERT_EQ(s().settings.amountDecimals, 4);
    }
    enum class Family { Documents, Accounts, Others };
    static Family familyOf(const QString& name, QDialog* d)
    {
        if (accountWindow(name))
            return Family::Accounts;
        return qobject_cast<kav::DocFrameForm*>(d) ? Family::Documents : Family::Others;
    }
    // What a walk over the kept windows of a family found.
    struct Walked {
        QStringList failures;
        int windows = 0, pickers = 0, opened = 0, deepOpened = 0;
        QSet<QString> pendingPickers, pendingEditors, dateChanges, accountDialogs, settles, dialogs, previews, deep,
            wholeReturns, serials, kits, handlers;
    };
    // Each kept window of `family` built and walked by the administrator,
    // then walked again after a new login and new settings beside a fresh one.
    Walked walk(Family family, const QStringList& only = {});
};

KeptWindowsTest::Walked KeptWindowsTest::walk(Family family, const QStringList& only)
{
    QTimer watchdog;
    // Message boxes and dialogs other than the pickers looked at close at once.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (md && !looking)
            md->reject();
    });
    watchdog.start(50);
    walkedDb = &db();
    Showings watch;
    showings = &watch;
    qApp->installEventFilter(&watch);
    QStringList names;
    std::map<QString, std::unique_ptr<QDialog>> kept;
    for (const QString& name : keptWindows()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        EXPECT_TRUE(d) << name.toStdString();
        if (!d || familyOf(name, d.get()) != family)
            continue;
        names << name;
        d->show();
        QApplication::processEvents();
        draftLine(d.get(), s());
        disturbing = true;
        windowShots(name, d.get());
        disturbing = false;
        d->hide();
        s().dlg = {};
        kept[name] = std::move(d);
    }
    changeOperatorAndSettings();
    Walked r;
    QStringList& failures = r.failures;
    int& pickers = r.pickers;
    int& opened = r.opened;
    QSet<QString>&pendingPickers = r.pendingPickers, &pendingEditors = r.pendingEditors, &dateChanges = r.dateChanges,
    &accountDialogs = r.accountDialogs, &settles = r.settles, &dialogs = r.dialogs, &previews = r.previews;
    r.windows = int(names.size());
    openedDialogs.clear();
    deepDialogs.clear();
    deepKeys.clear();
    serialDialogs.clear();
    kitKeys.clear();
    for (const QString& name : names) {
        QDialog* k = kept[name].get();
        k->show();
        QApplication::processEvents();
        const Shots again = windowShots(name, k);
        k->hide();
        s().dlg = {};
        std::unique_ptr<QDialog> f(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        watch.window = f.get();
        watch.watching = true;
        f->show();
        QApplication::processEvents();
        const Shots fresh = windowShots(name, f.get());
        watch.watching = false;
        f->hide();
        s().dlg = {};
        int seen = 0;
        for (const QString& key : fresh.keys())
            if (key.contains(QStringLiteral("/picker ")))
                ++seen;
        // The loss and overflow window opens its picker once a kind is
        // chosen, and makes it for each use.
        if (seen == 0 && qobject_cast<kav::DocFrameForm*>(f.get()) && name != QLatin1String("TF_Bsby"))
            failures << name + QStringLiteral(": no picker opened");
        pickers += seen;
        for (const QString& key : fresh.keys())
            if (key.contains(QStringLiteral(" TF_")) && !key.contains(QStringLiteral("/picker ")))
                ++opened;
        for (const QString& key : fresh.keys())
            if (key.contains(QStringLiteral(" ReportPreview")))
                previews << name;
        // The windows whose pending tab opened its picker, line editor and
        // date change, and the account windows that opened a dialog.
        static const QRegularExpression dateChange(QStringLiteral(" TF_(ModiDate\\w*|\\w+_Modi)$"));
        for (const QString& key : fresh.keys()) {
            if (key.contains(QStringLiteral("/新增商品 ")))
                pendingPickers << name;
            if (key.contains(QStringLiteral("/修改商品 ")))
                pendingEditors << name;
            if (key.contains(dateChange))
                dateChanges << name;
            if (accountWindow(name) && key.contains(QLatin1Char(' ')))
                accountDialogs << name;
            if (key.contains(QStringLiteral(" TF_Yskgl_Sk")) || key.contains(QStringLiteral(" TF_Yfkgl_Fk")))
                settles << name;
            if (key.startsWith(name + QStringLiteral("/整单退货 TF_")))
                r.wholeReturns << name;
            if (deepKeys.contains(key))
                ++r.deepOpened;
            if (kitKeys.contains(key))
                r.kits << name;
            if (key.startsWith(name + QStringLiteral("/经办人 TF_User2")))
                r.handlers << name;
        }
        const QString d = differences(again, fresh);
        if (!d.isEmpty())
            failures << d;
    }
    qApp->removeEventFilter(&watch);
    showings = nullptr;
    r.failures << watch.failures;
    dialogs = openedDialogs;
    r.deep = deepDialogs;
    r.serials = serialDialogs;
    walkedDb = nullptr;
    return r;
}

// The document windows, by subject, so that each walk stays short.
struct DocumentWindows {
    const char* subject;
    std::vector<const char*> windows;
};

void PrintTo(const DocumentWindows& w, std::ostream* os)
{
    *os << w.subject;
}

class KeptWindowsOfDocumentsTest : public KeptWindowsTest, public testing::WithParamInterface<DocumentWindows> { };

// The entry tab's pickers and dialogs, those of every button and menu item
// of the pending and query tabs, the return windows' whole-document return,
// and the dialogs each of those opens in turn.
TEST_P(KeptWindowsOfDocumentsTest, AKeptDocumentWindowShowsWhatAFreshOneShowsAfterANewLoginAndNewSettings)
{
    QStringList only;
    for (const char* w : GetParam().windows)
        only << QString::fromLatin1(w);
    const Walked r = walk(Family::Documents, only);
    const auto listed = [](const QSet<QString>& s) { return QStringList(s.values()).join(' ').toStdString(); };
    std::cerr << r.windows << " windows, " << r.opened << " dialogs, " << r.deepOpened
              << " two levels down, previews in " << listed(r.previews) << "\n"
              << "two levels down: " << listed(r.deep) << "\nserials listed in: " << listed(r.serials)
              << "\nkits listed from: " << listed(r.kits) << "\nhandler choice from: " << listed(r.handlers) << "\n";
    EXPECT_EQ(r.windows, int(only.size()));
    // Every document window opens from its pending tab the pending
    // document's picker, line editor and date change.
    EXPECT_EQ(r.pendingPickers.size(), only.size()) << listed(r.pendingPickers);
    EXPECT_EQ(r.pendingEditors.size(), only.size()) << listed(r.pendingEditors);
    EXPECT_EQ(r.dateChanges.size(), only.size()) << listed(r.dateChanges);
    // The return windows open the query of the documents to return.
    for (const char* w : { "TF_Cgth", "TF_Xsth" })
        if (only.contains(QLatin1String(w))) {
            EXPECT_TRUE(r.wholeReturns.contains(QLatin1String(w))) << w << ": " << listed(r.wholeReturns);
        }
    EXPECT_FALSE(r.deep.isEmpty());
    // A line editor lists the serial numbers of goods A in stock to choose
    // from, the kit materials picker lists the kit, and the handler choice
    // opens beside the focused handler box.
    EXPECT_FALSE(r.serials.isEmpty());
    for (const char* w : { "TF_Cgjh", "TF_Spxs", "TF_Bmly" })
        if (only.contains(QLatin1String(w))) {
            EXPECT_TRUE(r.kits.contains(QLatin1String(w))) << w << ": " << listed(r.kits);
        }
    // The production receipt and return have no handler button.
    for (const QString& w : only)
        if (w != QLatin1String("TF_Scrk") && w != QLatin1String("TF_Sctk")) {
            EXPECT_TRUE(r.handlers.contains(w)) << w.toStdString() << ": " << listed(r.handlers);
        }
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Subjects, KeptWindowsOfDocumentsTest,
    testing::Values(DocumentWindows { "Purchase", { "TF_Cgd", "TF_Cgjh", "TF_Cgth", "TF_Scrk", "TF_Sctk" } },
        DocumentWindows { "Sales", { "TF_Spdd", "TF_Spxs", "TF_Xsth" } },
        DocumentWindows { "Stock", { "TF_Bmly", "TF_Bmth", "TF_Kcdb", "TF_Kcpd", "TF_Bsby" } }),
    [](const testing::TestParamInfo<DocumentWindows>& i) { return std::string(i.param.subject); });

// The account windows: every dialog of every page; the statements settle a
// document not yet paid.
TEST_F(KeptWindowsTest, AKeptAccountWindowShowsWhatAFreshOneShowsAfterANewLoginAndNewSettings)
{
    const Walked r = walk(Family::Accounts);
    std::cerr << r.windows << " windows, " << r.opened << " dialogs, previews in "
              << QStringList(r.previews.values()).join(' ').toStdString() << "\n";
    EXPECT_GE(r.accountDialogs.size(), 8) << QStringList(r.accountDialogs.values()).join(' ').toStdString();
    EXPECT_EQ(r.settles.size(), 2) << QStringList(r.settles.values()).join(' ').toStdString();
    std::cerr << r.deepOpened << " two levels down: " << QStringList(r.deep.values()).join(' ').toStdString() << "\n";
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join('\n').toStdString();
}

// The other kept windows (master data, reports, front desk and repairs,
// system windows): every dialog of every button and menu item of every page.
TEST_F(KeptWindowsTest, AnOtherKeptWindowShowsWhatAFreshOneShowsAfterANewLoginAndNewSettings)
{
    const Walked r = walk(Family::Others);
    std::cerr << r.windows << " windows, " << r.opened << " dialogs, previews in "
              << QStringList(r.previews.values()).join(' ').toStdString() << "\n";
    std::cerr << QStringList(r.dialogs.values()).join(' ').toStdString() << "\n"
              << r.deepOpened << " two levels down: " << QStringList(r.deep.values()).join(' ').toStdString() << "\n";
    EXPECT_GE(r.windows, 10);
    EXPECT_GE(r.dialogs.size(), 10);
    // The open repair order's dialogs: its parts picker, its part line (from
    // the picker or the order's line) and its service line.
    for (const char* d : { "TF_Wxgl_Add", "TF_Wxgl_Sele", "TF_Wxgl_SeleFw" })
        EXPECT_TRUE(r.dialogs.contains(QLatin1String(d))) << d;
    EXPECT_FALSE(r.deep.isEmpty());
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join('\n').toStdString();
}

// Whether a grid shows the column of `field`.
static bool shows(const kav::DataGrid* g, const QString& field)
{
    const int c = g->model()->columnOf(field);
    return c >= 0 && g->model()->columns()[size_t(c)].allowed && g->model()->columns()[size_t(c)].visible;
}

// The transfer lists the colour in its entry, pending lines and summary
// grids whatever the colour setting says.
TEST_F(KeptWindowsTest, TheTransferListsTheColourWithoutTheColourSetting)
{
    ASSERT_FALSE(s().settings.cs_cs026());
    kav::TF_Kcdb f(s(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(shows(f.gridLines, "color_name"));
    EXPECT_TRUE(shows(f.cxGrid3View, "color_name"));
    EXPECT_TRUE(shows(f.cxGrid33View, "color_name"));
    f.hide();
}

// The department-return picker lists the staged cost price and total only
// to an operator with the cost right.
TEST_F(KeptWindowsTest, TheDepartmentReturnPickerListsTheStagedCostOnlyWithTheCostRight)
{
    changeOperatorAndSettings();
    ASSERT_FALSE(s().settings.canSeeCbj);
    kav::TF_Bmth_Add p(s(), nullptr, &prompt);
    EXPECT_FALSE(shows(p.cxGrid1View, "ts_dj"));
    EXPECT_FALSE(shows(p.cxGrid1View, "ts_zje"));
}

// The gift picker's staged side is 509 pixels wide in a window up to 1300
// wide, and the gift editor's quotes show 报价 without the sale-price right
// (预设售价 keeps to it).
TEST_F(KeptWindowsTest, TheGiftPickerAndEditorKeepTheirOwnWidthAndQuoteColumn)
{
    const kav::DocKind& gifts = kav::salesGiftKind();
    EXPECT_EQ(gifts.picker.stagedWidth, 509);
    EXPECT_FALSE(gifts.editorBoxes.quotePriceRight);
    EXPECT_TRUE(gifts.editorBoxes.quoteRights);
}

// What the sale-price right hides on the sales bill it hides whole: the
// receivable and received amounts with their captions.
TEST_F(KeptWindowsTest, TheSalesBillHidesTheAmountsWithTheirCaptionsWithoutTheSalePriceRight)
{
    auto captionShown = [](QDialog* d, const QString& text) {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(d))
                return true;
        return false;
    };
    kav::TF_Spxs f(s(), nullptr, &prompt);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(captionShown(&f, QStringLiteral("应收金额：")));
    f.hide();
    changeOperatorAndSettings();
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(captionShown(&f, QStringLiteral("应收金额：")));
    EXPECT_FALSE(captionShown(&f, QStringLiteral("实收金额：")));
    f.hide();
}

} // namespace kavtest

namespace kavtest {

// The account bar the administrator opened from the paid amount is closed
// when a kept trade window shows again: for an operator who may not see the
// paid amount, as for anyone, a showing starts as a fresh window does.
TEST_F(KeptWindowsTest, AKeptTradeWindowShowsAgainWithoutTheAccountBar)
{
    db().exec("update qmv_xtcs set cs_xjyh=1");
    kav::loadSystemSettings(s());
    kav::TF_Spxs f(s(), nullptr, &prompt);
    f.show();
    ASSERT_TRUE(f.tsfje->isVisibleTo(&f));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f.tsfje, &in);
    ASSERT_TRUE(f.accountPanel->isVisibleTo(&f));
    f.hide();
    changeOperatorAndSettings();
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.tsfje->isVisibleTo(&f));
    EXPECT_FALSE(f.accountPanel->isVisibleTo(&f));
    f.hide();
}

} // namespace kavtest
