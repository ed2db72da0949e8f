// Every write of a registered window to a row it read, against another PC.
// The walk opens every registered window, page and view and collects the
// commands whose caption names a write (buttons, their menus, the pop-up
// menus of the lists); each must be in the table below, so a window that
// gains a writing command cannot be missed. Every path of the table then
// runs four times on a fresh account set: the window reads its row, a second
// session (the other PC) (a) changes it in a column the window shows, (b)
// deletes it, (c) deletes it and saves a new row under the same number or
// code, (d) puts it to use; then the window's command runs as an operator
// runs it. Its outcome must be one of two: a Chinese refusal with the set as
// the other PC left it, or the set a window opened after the other PC's
// change writes (the same scene played again on a second fresh set).
#include "write_paths_walk.h"
#include "interrupting_prompt.h"

#include "core/rights.h"
#include "posting/approval/approve_payments.h"
#include "posting/documents/order_docs.h"
#include "posting/kinds/posting_kind.h"
#include "purchase/cgd.h"
#include "sales/spdd.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>

namespace kavtest {

using namespace writepaths;

namespace {

// A caption names a write to a record the window read.
bool namesAWrite(const QString& caption)
{
    static const char* const words[] = { "修改", "删除", "审核", "作废", "更改", "收款", "付款", "导入", "保存",
        "禁用", "启用", "清除", "清空", "结转", "整单退货", "恢复" };
    for (const char* w : words)
        if (caption.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

// A caption without its accelerator ("删除(&D)" -> "删除").
QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

// The window and page of a walk's place ("TF_Cgjh/查询/汇总表" -> "TF_Cgjh/查询").
QString pageOf(const QString& where)
{
    const QStringList parts = where.split(QLatin1Char('/'));
    return parts.mid(0, 2).join(QLatin1Char('/'));
}

void addMenu(QMenu* menu, QStringList& captions)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            addMenu(a->menu(), captions);
        else if (!a->isSeparator() && a->isVisible())
            captions << a->text();
    }
}

// The captions of the pop-up menu `w` opens over its first row.
QStringList popupCaptions(QWidget* w)
{
    QStringList captions;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            addMenu(m, captions);
            m->close();
        }
    });
    timer.start(5);
    walkAwaitsDialog = true;
    emit w->customContextMenuRequested(QPoint(4, 4));
    walkAwaitsDialog = false;
    timer.stop();
    // A menu shown by popup() (not exec()) is still up once the signal returns.
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        addMenu(m, captions);
        m->close();
    }
    QApplication::processEvents();
    return captions;
}

// The captions of the write commands a page offers: its buttons, their
// menus, the actions of the window and the pop-up menus of its lists.
QStringList writeCommands(QDialog* d, QWidget* page)
{
    QStringList captions;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(d))
            continue;
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->menu())
            addMenu(push->menu(), captions);
        else if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->menu())
            addMenu(tool->menu(), captions);
        if (!qobject_cast<QRadioButton*>(b) && !qobject_cast<QCheckBox*>(b))
            captions << b->text();
    }
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // A list's header offers its columns, not commands.
        if (w->contextMenuPolicy() != Qt::CustomContextMenu || qobject_cast<QHeaderView*>(w) || !w->isVisibleTo(d)
            || !d->isVisible())
            continue;
        if (auto* g = qobject_cast<kav::DataGrid*>(w->parentWidget()); g && g->rowCount() > 0)
            g->setCurrentRow(0);
        captions << popupCaptions(w);
    }
    QStringList out;
    for (const QString& c : captions)
        if (namesAWrite(plain(c)))
            out << plain(c);
    out.removeDuplicates();
    return out;
}

} // namespace

namespace writepaths {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00"); }

QString newDoc(WalkTest& w, const QString& kind);

// A pending document of `kind` on the walk's set, with a note a dialog shows
// in its note box.
QString makeDoc(WalkTest& w, const QString& kind)
{
    const QString number = newDoc(w, kind);
    const kav::PostingKind& k = kav::postingKind(kind);
    w.db().exec(QStringLiteral("update %1 set %2='原备注' where gl_djh=?").arg(k.headerTable, k.noteCol), { number });
    return number;
}

// A purchase (CD) or sales (XD) order of two pieces of goods A at 9, saved
// through the service as its window saves it.
QString newOrder(WalkTest& w, const QString& kind)
{
    kav::DocumentService svc(w.s(), kind == QLatin1String("CD") ? kav::purchaseOrderKind() : kav::salesOrderKind());
    kav::DocLineValues v;
    v.goods = QStringLiteral("A");
    v.unit = QStringLiteral("个");
    v.price = v.taxPrice = 9;
    v.qty = v.baseQty = 2;
    v.amount = v.total = 18;
    const QString draft = svc.insertLine(svc.newNumber(today()), today(), v);
    kav::DocHeaderInput in;
    in.djh = draft;
    in.date = today();
    in.party = in.warehouse = in.handler = QStringLiteral("100001");
    in.partyName = kind == QLatin1String("CD")
        ? w.text(QStringLiteral("select ghs_name from qmv_ghsxx where ghs_sn='100001'"))
        : w.text(QStringLiteral("select kh_name from qmv_khxx where kh_sn='100001'"));
    in.extra.insert(QStringLiteral("paid"), 0);
    in.extra.insert(QStringLiteral("jsfs"), 1);
    // Saved pending, whatever the set says of approving at saving.
    const QString approveAtSave = w.s().settings.text(QStringLiteral("cs_shdj"));
    w.setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    kav::ScriptedPrompt yes;
    const kav::DocumentService::SaveResult r = svc.save(yes.yes(), in);
    w.setting(QStringLiteral("cs_shdj"), approveAtSave);
    if (!r.saved)
        throw std::runtime_error("order not saved: " + yes.texts().join('|').toStdString());
    // Dated as the walk's other documents: saved at the clock's minute, two
    // scenes a minute apart would differ in it.
    const kav::PostingKind& k = kav::postingKind(kind);
    w.db().exec(QStringLiteral("update %1 set %2=? where gl_djh=?").arg(k.headerTable, k.dateCol), { today(), r.djh });
    return r.djh;
}

QString newDoc(WalkTest& w, const QString& kind)
{
    const QString now = today();
    if (kind == QLatin1String("CD") || kind == QLatin1String("XD"))
        return newOrder(w, kind);
    if (kind == QLatin1String("CJ"))
        return w.purchase(kind, now, { { "A", 5, 2 } }, 0);
    if (kind == QLatin1String("CT"))
        return w.purchase(kind, now, { { "A", 5, 1 } }, 0, QStringLiteral("0"));
    if (kind == QLatin1String("XS"))
        return w.sale(kind, now, { { "A", 9, 2, 1, -1, 5 } }, 0);
    if (kind == QLatin1String("XT"))
        return w.sale(kind, now, { { "A", 9, 1, 1, -1, 5 } }, 0);
    if (kind == QLatin1String("DB"))
        return w.stockDoc(kind, now, {}, { { { "g_sn", "A" }, { "db_sl", 1 }, { "db_zsl", 1 }, { "db_dj", 5 }, { "db_zje", 5 } } });
    if (kind == QLatin1String("BS") || kind == QLatin1String("BY")) {
        const QString q = kind.toLower() + '_';
        return w.stockDoc(kind, now, {},
            { { { "g_sn", "A" }, { q + "sl", 1 }, { q + "dj", 5 }, { q + "zje", 5 }, { q + "note", "" } } });
    }
    if (kind == QLatin1String("LY"))
        return w.stockDoc(kind, now, { { "de_sn", "100001" }, { "ly_zje", 10 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
                { "ly_flag", 1 } } });
    // SC, ST
    return w.stockDoc(kind, now, { { "de_sn", "100001" }, { "sc_flag", kind == QLatin1String("SC") ? 1 : -1 } },
        { { { "g_sn", "P" }, { "sc_sl", 2 }, { "sc_dj", 6 }, { "sc_zje", 12 }, { "sc_bz", "" } } });
}

void approveDoc(WalkTest& w, const QString& kind, const QString& number)
{
    kav::ScriptedPrompt quiet;
    if (kind == QLatin1String("CJ"))
        kav::checkCgjh(w.s(), quiet, number);
    else if (kind == QLatin1String("CT"))
        kav::checkCgth(w.s(), quiet, number);
    else if (kind == QLatin1String("XS"))
        kav::checkSpxs(w.s(), quiet, number);
    else if (kind == QLatin1String("XT"))
        kav::checkXsth(w.s(), quiet, number);
    else if (kind == QLatin1String("CD"))
        kav::orders::approve(w.s(), kav::purchaseOrderTables(), number);
    else if (kind == QLatin1String("XD"))
        kav::orders::approve(w.s(), kav::salesOrderTables(), number);
    else
        kav::approveStockDocument(w.s(), quiet, kind, number);
}

// A pending document of `kind` (its header and lines by the kind's tables).
Target pendingDoc(const QString& kind)
{
    Target t;
    const kav::PostingKind& k = kav::postingKind(kind);
    t.table = k.headerTable;
    t.numberCol = QStringLiteral("gl_djh");
    t.children = { k.lineTable };
    t.changeCol = k.noteCol;
    t.changeValue = QStringLiteral("另一台电脑的备注");
    // The only pending one of its kind: a command over the whole list acts
    // on it alone.
    t.make = [kind](WalkTest& w) {
        const kav::PostingKind& k = kav::postingKind(kind);
        w.db().exec(QStringLiteral("delete from %1 where gl_djh in (select gl_djh from %2 where %3=0)")
                        .arg(k.lineTable, k.headerTable, k.statusCol));
        w.db().exec(QStringLiteral("delete from %1 where %2=0").arg(k.headerTable, k.statusCol));
        return makeDoc(w, kind);
    };
    // Put to use: approved (posted) by the other PC.
    t.use = [kind](WalkTest& w, const QString& number) { approveDoc(w, kind, number); };
    return t;
}

// An approved document of `kind`.
Target approvedDoc(const QString& kind)
{
    Target t = pendingDoc(kind);
    t.make = [kind](WalkTest& w) {
        const QString number = makeDoc(w, kind);
        approveDoc(w, kind, number);
        return number;
    };
    t.use = {};
    t.noUse = QStringLiteral("an approved document is in use already (posted)");
    return t;
}

// A receipt (SK) or payment (FK) of 20 from the default party, pending, with
// a note its dialog shows.
Target paymentEntry(const QString& kind)
{
    Target t;
    t.table = QStringLiteral("qmv_ysyfk_dj");
    t.numberCol = QStringLiteral("gl_djh");
    t.changeCol = QStringLiteral("k_note");
    t.changeValue = QStringLiteral("另一台电脑的备注");
    t.make = [kind](WalkTest& w) {
        w.db().exec(QStringLiteral("delete from qmv_ysyfk_dj where k_djlx=? and k_check=0"), { kind });
        const QString number = w.payment(kind, today(), 20);
        w.db().exec(QStringLiteral("update qmv_ysyfk_dj set k_note='原备注' where gl_djh=?"), { number });
        return number;
    };
    // Put to use: approved (posted) by the other PC.
    t.use = [kind](WalkTest& w, const QString& number) {
        kav::ScriptedPrompt quiet;
        if (kind == QLatin1String("SK"))
            kav::checkYsksk(w.s(), quiet, number);
        else
            kav::checkYfkfk(w.s(), quiet, number);
    };
    return t;
}

Target withDateRight(Target t)
{
    t.make = [make = t.make](WalkTest& w) {
        w.s().settings.canModiDjRq = kav::hasRight(w.s(), kav::RightModule::qtcz, 17);
        return make(w);
    };
    return t;
}

// A master record: `table` keyed by `codeCol`, with `name` shown; put to use
// by a pending sale that names it through `useCol` of the sale's header.
Target masterRow(const QString& table, const QString& codeCol, const QString& nameCol, const QString& code,
    const QList<QPair<QString, QVariant>>& more, const QString& useCol)
{
    Target t;
    t.table = table;
    t.numberCol = codeCol;
    t.changeCol = nameCol;
    t.changeValue = QStringLiteral("另一台电脑改的名");
    // A copy of the table's first row (the default record the set comes
    // with) under a new code and name, never the default.
    t.make = [=](WalkTest& w) {
        const kav::Rows r = w.db().rows(QStringLiteral("select * from %1 order by id limit 1").arg(table));
        kavtest::Fields f;
        for (int c = 0; c < r.columnCount() && !r.empty(); ++c) {
            const QString col = r.columns().at(c);
            if (col.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 && !col.endsWith(QLatin1String("_default")))
                f.push_back({ col, r.raw(0, c) });
        }
        if (r.empty())
            f.push_back({ codeCol, code });
        for (auto& [col, v] : f) {
            if (col == codeCol)
                v = code;
            else if (col == nameCol)
                v = QStringLiteral("新") + code;
        }
        for (const auto& m : more) {
            auto at = std::find_if(f.begin(), f.end(), [&](const auto& e) { return e.first == m.first; });
            if (at == f.end())
                f.push_back({ m.first, m.second });
            else
                at->second = m.second;
        }
        w.insert(table, f);
        return code;
    };
    if (!useCol.isEmpty())
        t.use = [useCol](WalkTest& w, const QString& number) {
            if (useCol == QLatin1String("ck_sn") || useCol == QLatin1String("ghs_sn"))
                w.purchase(QStringLiteral("CJ"), today(), { { "A", 5, 1 } }, 0, QStringLiteral("1"), { { useCol, number } });
            else if (useCol == QLatin1String("de_sn"))
                w.stockDoc(QStringLiteral("LY"), today(), { { "de_sn", number }, { "ly_zje", 5 } },
                    { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 } } });
            else if (useCol.startsWith(QLatin1String("goods.")))
                // A goods item named by it: the dictionaries are kept by name.
                w.db().exec(QStringLiteral("update qmv_goods set %1=(select %1 from qmv_%2 where %2_sn=?) where g_sn='A'")
                                .arg(useCol.mid(6), useCol.mid(6).section('_', 0, 0)),
                    { number });
            else if (useCol == QLatin1String("r_sn"))
                w.insert(QStringLiteral("qmv_admin"), { { "a_sn", "900009" }, { "a_name", "新操作员" }, { "r_sn", number } });
            else
                w.sale(QStringLiteral("XS"), today(), { { "A", 9, 1, 1, -1, 5 } }, 0, QStringLiteral("1"), { { useCol, number } });
        };
    return t;
}

} // namespace writepaths

namespace {

const Case kCases[] = { Case::Changed, Case::Deleted, Case::Again, Case::InUse };

QString caseName(Case c)
{
    switch (c) {
    case Case::Changed:
        return QStringLiteral("a");
    case Case::Deleted:
        return QStringLiteral("b");
    case Case::Again:
        return QStringLiteral("c");
    case Case::InUse:
        return QStringLiteral("d");
    }
    return {};
}

QString keyOf(const QString& window, const QString& page, const QString& caption)
{
    return (page.isEmpty() ? window : window + QLatin1Char('/') + page) + QStringLiteral(": ") + caption;
}


std::vector<WritePath> writePaths();

// The account set of one scene: the walk's set, fresh.
class SceneSet : public WalkTest {
public:
    void TestBody() override { }
    void prepare() { SetUp(); }
    ~SceneSet() override { TearDown(); }
};

// What one play of a scene left.
struct Played {
    bool listed = false; // the window listed the row
    QStringList told; // what the operator was told by the command
    QStringList asked; // every text of the command, its questions too
    bool noDialog = false; // a dialog path whose command opened no dialog
    bool noBox = false; // its dialog showed no box of the record's column
    Snapshot before, after; // the set before and after the command
};

} // namespace

namespace writepaths {

// The list of `page` that lists row `id` (by its identity, else the number).
// A document's list is looked in before the lower list of its lines, whose
// line ids may equal the document's.
kav::DataGrid* gridIn(QWidget* page, QDialog* d, qint64 id, const QString& numberCol, const QString& number)
{
    QList<kav::DataGrid*> grids = page->findChildren<kav::DataGrid*>();
    std::stable_partition(
        grids.begin(), grids.end(), [](kav::DataGrid* g) { return !nameOf(g).endsWith(QLatin1String("LinesPanel")); });
    for (kav::DataGrid* g : grids) {
        if (!g->isVisibleTo(d) || g->rowCount() == 0)
            continue;
        if (g->value(0, QStringLiteral("id")).isValid()) {
            if (g->locate(QStringLiteral("id"), id))
                return g;
        } else if (g->locate(numberCol, number)) {
            return g;
        }
    }
    return nullptr;
}

bool popupCommand(QAbstractItemView* view, const QPoint& at, const QString& caption)
{
    bool ran = false;
    QTimer timer;
    const auto choose = [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m)
            return;
        timer.stop();
        for (QAction* a : m->actions())
            if (plain(a->text()) == caption && a->isEnabled()) {
                m->setActiveAction(a);
                ran = true;
                QTest::keyClick(m, Qt::Key_Return);
                return;
            }
        m->close();
    };
    QObject::connect(&timer, &QTimer::timeout, choose);
    timer.start(5);
    emit view->customContextMenuRequested(at);
    // A menu shown by popup() (not exec()) is still up once the signal
    // returns: chosen from here.
    choose();
    timer.stop();
    QApplication::processEvents();
    return ran;
}

} // namespace writepaths

namespace {

// The same, in the view of the page that lists it (each of its views chosen
// by a radio button in turn when the first does not).
kav::DataGrid* gridWith(QWidget* page, QDialog* d, qint64 id, const QString& numberCol, const QString& number)
{
    if (kav::DataGrid* g = gridIn(page, d, id, numberCol, number))
        return g;
    for (QRadioButton* r : page->findChildren<QRadioButton*>()) {
        if (!r->isVisibleTo(d) || !r->isEnabled() || r->isChecked())
            continue;
        r->click();
        QApplication::processEvents();
        if (kav::DataGrid* g = gridIn(page, d, id, numberCol, number))
            return g;
    }
    return nullptr;
}

// Runs the command `caption` on the current row of `g` in `page`: its
// button, else the item of the list's pop-up menu, else an item of a
// button's menu (其他导入操作 → 导入商品单价).
bool runCommand(QDialog* d, QWidget* page, kav::DataGrid* g, const QString& caption)
{
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(d) && plain(b->text()) == caption) {
            if (!b->isEnabled())
                return false;
            b->click();
            QApplication::processEvents();
            return true;
        }
    if (popupCommand(g->view(), g->view()->visualRect(g->view()->currentIndex()).center(), caption))
        return true;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        auto* push = qobject_cast<QPushButton*>(b);
        auto* tool = qobject_cast<QToolButton*>(b);
        QMenu* m = push ? push->menu() : tool ? tool->menu() : nullptr;
        if (!m || !b->isVisibleTo(d))
            continue;
        for (QAction* a : m->actions())
            if (a->isVisible() && plain(a->text()) == caption) {
                if (!a->isEnabled())
                    return false;
                a->trigger();
                QApplication::processEvents();
                return true;
            }
    }
    // A command the window offers by its key alone, with no button shown
    // ("整单退货(F7)"): the operator presses the key.
    static const QRegularExpression key(QStringLiteral("\\(F(\\d+)\\)$"));
    if (const QRegularExpressionMatch m = key.match(caption); m.hasMatch()) {
        QTest::keyClick(d, Qt::Key(Qt::Key_F1 + m.captured(1).toInt() - 1));
        QApplication::processEvents();
        return true;
    }
    return false;
}

// Shows the tab `page` of `d`.
QWidget* openPage(QDialog* d, const QString& page)
{
    if (page.isEmpty())
        return d;
    for (QTabWidget* t : d->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == page) {
                t->setCurrentIndex(i);
                QApplication::processEvents();
                return t->widget(i);
            }
    // A view chosen by a radio button (a query window's 明细表): the window
    // itself; the path's `locate` selects the row and then the view.
    for (QRadioButton* r : d->findChildren<QRadioButton*>())
        if (r->text() == page)
            return d;
    return nullptr;
}

// Plays one scene on `set`: the window reads the row, the other PC does
// `c`, the command runs. With `fresh` the window opens only after the other
// PC's step and looks the row up by its identity.
Played play(SceneSet& set, const WritePath& path, Case c, bool fresh)
{
    Played out;
    const Target t = path.target();
    const QString number = t.make(set);
    const qint64 id = set.db()
                          .value(QStringLiteral("select id from %1 where %2=? order by id limit 1").arg(t.table, t.numberCol),
                              { number })
                          .toLongLong();
    InterruptingPrompt p;
    p.defaultAnswer = kav::Prompt::Answer::Yes;
    std::unique_ptr<QDialog> d;
    QWidget* page = nullptr;
    kav::DataGrid* g = nullptr;
    const auto open = [&] {
        d.reset(kav::FormRegistry::instance().create(path.window, set.s(), nullptr, &p));
        d->show();
        QApplication::processEvents();
        page = openPage(d.get(), path.page);
        // A page whose caption the walk's places split (a '/' in it) is
        // found by the path's own hook, over the whole window.
        if (!page && path.locate)
            page = d.get();
        g = !page ? nullptr : path.locate ? path.locate(d.get(), page, id, number) : gridWith(page, d.get(), id, t.numberCol, number);
    };
    // What the other PC does, on its own connection.
    const auto meanwhile = [&] {
        auto other = otherCopy(set.prog.dir(), set.s());
        kav::Db& odb = other->db();
        const QString byId = QStringLiteral(" where id=?");
        switch (c) {
        case Case::Changed:
            odb.exec(QStringLiteral("update %1 set %2=?").arg(t.table, t.changeCol) + byId, { t.changeValue, id });
            break;
        case Case::Deleted:
        case Case::Again: {
            const kav::Rows row = odb.rows(QStringLiteral("select * from %1").arg(t.table) + byId, { id });
            QList<kav::Rows> lines;
            for (const QString& ch : t.children)
                lines << odb.rows(QStringLiteral("select * from %1 where %2=? order by id").arg(ch, t.numberCol), { number });
            odb.exec(QStringLiteral("delete from %1").arg(t.table) + byId, { id });
            for (const QString& ch : t.children)
                odb.exec(QStringLiteral("delete from %1 where %2=?").arg(ch, t.numberCol), { number });
            if (c == Case::Deleted)
                break;
            const auto copy = [&](const QString& table, const kav::Rows& r) {
                for (int i = 0; i < r.size(); ++i) {
                    QStringList cols, marks;
                    kav::Params v;
                    for (int k = 0; k < r.columnCount(); ++k) {
                        if (r.columns().at(k).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                            continue;
                        cols << r.columns().at(k);
                        marks << QStringLiteral("?");
                        v.push_back(r.raw(i, k));
                    }
                    odb.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), v);
                }
            };
            copy(t.table, row);
            for (int i = 0; i < t.children.size(); ++i)
                copy(t.children.at(i), lines.at(i));
            break;
        }
        case Case::InUse:
            t.use(set, number);
            break;
        }
    };
    const QString shown = set.db().value(QStringLiteral("select %1 from %2 where id=?").arg(t.changeCol, t.table), { id });
    // The operator's check lists of a dialog that reads before the other PC
    // acts: its scratch, filled by the reading and emptied by the write.
    const QStringList scratch = path.read ? QStringList { QStringLiteral("qmv_tempspxf"), QStringLiteral("qmv_tempspxf2") } : QStringList();
    if (!fresh) {
        open();
        out.listed = g != nullptr;
        if (!g)
            return out;
        if (path.driver != Driver::Dialog)
            meanwhile();
    } else {
        meanwhile();
        open();
        out.listed = g != nullptr;
    }
    out.before = set.snapshot(scratch);
    if (!g)
        return out;
    const size_t told = p.log.size();
    walkAwaitsDialog = false;
    // A dialog the command opens: the other PC acts while it is up (after it
    // read the record), then the operator types one change into it and
    // confirms.
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!md || md == d.get() || opened || path.driver != Driver::Dialog)
            return;
        opened = true;
        watch.stop();
        QApplication::processEvents();
        if (path.read && !path.read(md, t)) {
            out.noBox = true;
            if (md->isVisible())
                md->reject();
            return;
        }
        if (!fresh) {
            meanwhile();
            out.before = set.snapshot(scratch);
        }
        if (path.fill) {
            out.noBox = !path.fill(md, t);
            QApplication::processEvents();
            if (md->isVisible())
                md->reject();
            return;
        }
        QLineEdit* box = path.box.isEmpty() ? nullptr : md->findChild<QLineEdit*>(path.box);
        for (QLineEdit* e : md->findChildren<QLineEdit*>())
            if (!box && path.box.isEmpty() && e->isVisibleTo(md) && e->isEnabled() && !e->isReadOnly()
                && (e->text() == shown || e->text() == t.changeValue.toString()))
                box = e;
        if (box) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QStringLiteral("Z"));
            for (QPushButton* b : md->findChildren<QPushButton*>()) {
                const QString cap = plain(b->text());
                if (b->isVisibleTo(md) && b->isEnabled()
                    && (cap.startsWith(QStringLiteral("保存")) || cap.startsWith(QStringLiteral("确定"))
                        || cap.startsWith(QStringLiteral("修改")))) {
                    b->click();
                    break;
                }
            }
        } else {
            out.noBox = true;
        }
        QApplication::processEvents();
        if (md->isVisible())
            md->reject();
    });
    watch.start(10);
    path.run ? path.run(d.get(), page) : runCommand(d.get(), page, g, path.caption);
    // A dialog opened without waiting for it comes up a moment later.
    for (QElapsedTimer waited; path.driver == Driver::Dialog && !opened && (waited.isValid() || (waited.start(), true))
         && waited.elapsed() < 500;)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    watch.stop();
    if (path.driver == Driver::Dialog && !opened)
        out.noDialog = true;
    for (size_t i = told; i < p.log.size(); ++i) {
        out.asked << p.log[i].kind + ':' + p.log[i].text;
        if (!p.log[i].kind.startsWith(QLatin1String("ask")))
            out.told << p.log[i].text;
    }
    out.after = set.snapshot(scratch);
    d.reset();
    return out;
}

bool chinese(const QString& text)
{
    for (QChar ch : text)
        if (ch.unicode() >= 0x4e00 && ch.unicode() <= 0x9fff)
            return true;
    return false;
}

// A snapshot with the clock's time of today blanked: some writes stamp the
// minute they ran at into a text (a bill's note records "收款日期：<today>
// hh:mm" of its payment), and the stale and the fresh scene, played one after
// the other, may fall on either side of a minute.
Snapshot clockless(Snapshot shot)
{
    static const QRegularExpression stamp(
        QRegularExpression::escape(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(" \\d\\d:\\d\\d(:\\d\\d)?"));
    for (QStringList& rows : shot)
        for (QString& r : rows)
            r.replace(stamp, QStringLiteral("<today hh:mm>"));
    return shot;
}

// The verdict of one case: "refused: <text>", "as a fresh window" or a fault.
QString verdict(const WritePath& path, Case c, bool& fault)
{
    fault = false;
    SceneSet stale;
    stale.prepare();
    const Played s = play(stale, path, c, false);
    if (!s.listed) {
        fault = true;
        return QStringLiteral("FAULT: the window does not list the row");
    }
    if (s.noDialog || s.noBox) {
        fault = true;
        return s.noDialog ? QStringLiteral("FAULT: the command opened no dialog (said: %1)").arg(s.asked.join('|'))
                          : QStringLiteral("FAULT: its dialog shows no box of the record's column");
    }
    const QString wrote = snapshotDifference(s.before, s.after);
    if (wrote.isEmpty() && !s.told.isEmpty() && chinese(s.told.last()))
        return QStringLiteral("refused: ") + s.told.join(QStringLiteral(" / "));
    SceneSet fresh;
    fresh.prepare();
    const Played f = play(fresh, path, c, true);
    const QString differs = snapshotDifference(clockless(f.after), clockless(s.after));
    if (f.listed && differs.isEmpty() && (!wrote.isEmpty() || !s.told.isEmpty()))
        return QStringLiteral("as a fresh window") + (s.told.isEmpty() ? QString() : QStringLiteral(" (told: ") + s.told.last() + ')');
    fault = true;
    if (wrote.isEmpty())
        return QStringLiteral("FAULT: wrote nothing and told ") + (s.told.isEmpty() ? QStringLiteral("nothing") : s.told.join('|'))
            + QStringLiteral(" (the command said: ") + s.asked.join('|') + ')';
    return QStringLiteral("FAULT: wrote other than a fresh window%1:\n%2")
        .arg(f.listed ? QString() : QStringLiteral(" (a fresh window does not list the row)"), f.listed ? differs : wrote);
}

} // namespace

class WritePathsWalk : public WalkTest { };

TEST_F(WritePathsWalk, EveryWriteCommandOfTheRegisteredWindowsIsInTheTable)
{
    std::map<QString, QStringList> found;
    QStringList unopened;
    walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            for (const QString& c : writeCommands(d, page))
                if (!found[pageOf(where)].contains(c))
                    found[pageOf(where)] << c;
        },
        unopened);
    std::set<QString> listed;
    for (const WritePath& p : writePaths())
        listed.insert(keyOf(p.window, p.page, p.caption));
    QStringList unlisted;
    for (const auto& [where, cmds] : found)
        for (const QString& c : cmds)
            if (!listed.count(where + QStringLiteral(": ") + c))
                unlisted << where + QStringLiteral(": ") + c;
    EXPECT_TRUE(unlisted.isEmpty()) << "an unlisted write path:\n" << unlisted.join('\n').toStdString();
}

// The verdicts go to the test's log and to Testing/write_paths/ of the build.
void record(const QString& line)
{
    const QString one = QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    std::cout << one.toStdString() << std::endl;
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Testing/write_paths"));
    dir.mkpath(QStringLiteral("."));
    QFile f(dir.filePath(qEnvironmentVariable("KAV_TEST_ENGINE", QStringLiteral("sqlite")) + QStringLiteral(".txt")));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((one + '\n').toUtf8());
}

class WritePathCases : public ::testing::TestWithParam<int> { };

TEST_P(WritePathCases, RefusesOrWritesAsAFreshWindow)
{
    const WritePath path = writePaths().at(size_t(GetParam()));
    const QString where = keyOf(path.window, path.page, path.caption);
    if (path.driver != Driver::RowCommand && path.driver != Driver::Dialog) {
        record(where + QStringLiteral(" | ") + (path.driver == Driver::NoRow ? QStringLiteral("no row read: ") : QStringLiteral("UNCOVERED: ")) + path.why);
        return;
    }
    const Target t = path.target();
    for (Case c : kCases) {
        if (c == Case::InUse && !t.use) {
            record(where + QStringLiteral(" | d | no meaning: ") + t.noUse);
            continue;
        }
        bool fault = false;
        const QString v = verdict(path, c, fault);
        record(where + QStringLiteral(" | ") + caseName(c) + QStringLiteral(" | ") + v);
        EXPECT_FALSE(fault) << where.toStdString() << " case " << caseName(c).toStdString() << ": " << v.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WritePathCases, ::testing::Range(0, int(writePaths().size())),
    [](const ::testing::TestParamInfo<int>& i) {
        const WritePath p = writePaths().at(size_t(i.param));
        QString n = p.window + '_' + QString::number(i.param);
        return n.toStdString();
    });

namespace {

std::vector<WritePath> writePaths()
{
    const auto row = [](const char* w, const char* page, const char* caption, std::function<Target()> t) {
        return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::RowCommand, std::move(t), {}, {} };
    };
    const auto edit = [](const char* w, const char* page, const char* caption, std::function<Target()> t, const char* box = "") {
        return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::Dialog, std::move(t), {},
            QString::fromUtf8(box) };
    };
    const auto none = [](const char* w, const char* page, const char* caption, const QString& why) {
        return WritePath { QString::fromUtf8(w), QString::fromUtf8(page), QString::fromUtf8(caption), Driver::NoRow, {}, why, {} };
    };

    const auto xs = [] { return pendingDoc(QStringLiteral("XS")); };
    const auto cj = [] { return pendingDoc(QStringLiteral("CJ")); };
    const auto xsDone = [] { return approvedDoc(QStringLiteral("XS")); };
    const auto cjDone = [] { return approvedDoc(QStringLiteral("CJ")); };
    const auto doc = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return pendingDoc(k); }; };
    const auto approved = [](const char* kind) { return [k = QString::fromLatin1(kind)] { return approvedDoc(k); }; };
    const auto warehouse = [] {
        return masterRow(QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn"), QStringLiteral("ck_name"), QStringLiteral("100009"),
            { { "ck_default", 0 } }, QStringLiteral("ck_sn"));
    };
    const auto customer = [] {
        return masterRow(QStringLiteral("qmv_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"), QStringLiteral("100009"),
            { { "kh_forbid", 0 }, { "kh_lwje", 0 } }, QStringLiteral("kh_sn"));
    };
    const auto supplier = [] {
        return masterRow(QStringLiteral("qmv_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"), QStringLiteral("100009"),
            { { "ghs_lwje", 0 } }, QStringLiteral("ghs_sn"));
    };
    const auto staff = [] {
        return masterRow(QStringLiteral("qmv_user"), QStringLiteral("u_sn"), QStringLiteral("u_name"), QStringLiteral("100009"), {},
            QStringLiteral("u_sn"));
    };
    const auto dept = [] {
        return masterRow(QStringLiteral("qmv_dept"), QStringLiteral("de_sn"), QStringLiteral("de_name"), QStringLiteral("100009"), {},
            QStringLiteral("de_sn"));
    };
    const auto color = [] {
        return masterRow(QStringLiteral("qmv_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"), QStringLiteral("109"),
            {}, QStringLiteral("goods.color_name"));
    };
    const auto unit = [] {
        return masterRow(QStringLiteral("qmv_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), QStringLiteral("109"), {},
            QStringLiteral("goods.dw_name"));
    };
    const auto receipt = [] { return paymentEntry(QStringLiteral("SK")); };
    const auto payout = [] { return paymentEntry(QStringLiteral("FK")); };
    const auto role = [] {
        return masterRow(QStringLiteral("qmv_role"), QStringLiteral("r_sn"), QStringLiteral("r_name"), QStringLiteral("200009"),
            { { "cggl", QString(20, '1') }, { "xsgl", QString(21, '1') }, { "kcgl", QString(14, '1') },
                { "wlzk", QString(15, '1') }, { "tjgl", QString(11, '1') }, { "qtcz", QString(19, '1') } },
            QStringLiteral("r_sn"));
    };
    std::vector<WritePath> paths {
        row("TF_Spxs", "待审核销售单", "删除单据", xs),
        row("TF_Spxs", "待审核销售单", "单据审核", xs),
        row("TF_Cgjh", "待审核采购单", "删除单据", cj),
        row("TF_Cgjh", "待审核采购单", "单据审核", cj),
        row("TF_Spxs", "商品销售查询", "取消审核", xsDone),
        row("TF_Cgjh", "采购进货查询", "取消审核", cjDone),
        row("TF_Bmly", "待审核领用单", "删除单据", doc("LY")),
        row("TF_Bmly", "待审核领用单", "审核全部", doc("LY")),
        none("TF_Bmly", "部门领用单", "导入商品", kNewDoc),
        none("TF_Bmly", "部门领用单", "保存(F5)", kNewDoc),
        none("TF_Bmly", "部门领用单", "添加完商品后打开修改窗口", kSetting),
        row("TF_Bmly", "部门领用查询", "取消审核", approved("LY")),
        none("TF_Bmth", "部门退回单", "保存(F5)", kNewDoc),
        none("TF_Cgd", "采购订单", "从Excel导入采购进货单", kNewDoc),
        none("TF_Cgd", "采购订单", "导入、导出", kNewDoc),
        none("TF_Cgd", "采购订单", "保存(F5)", kNewDoc),
        none("TF_Cgd", "采购订单", "添加完商品后打开修改窗口", kSetting),
        row("TF_Cgjh", "待审核采购单", "审核全部", doc("CJ")),
        none("TF_Cgjh", "采购进货", "从Excel导入采购进货单", kNewDoc),
        none("TF_Cgjh", "采购进货", "导入、导出", kNewDoc),
        none("TF_Cgjh", "采购进货", "保存(F5)", kNewDoc),
        none("TF_Cgjh", "采购进货", "添加完商品后打开修改窗口", kSetting),
        row("TF_Cgth", "待审核退货单", "删除单据", doc("CT")),
        row("TF_Cgth", "待审核退货单", "审核全部", doc("CT")),
        row("TF_Cgth", "退货查询", "取消审核", approved("CT")),
        none("TF_Cgth", "采购退货", "保存(F5)", kNewDoc),
        edit("TF_Ckgl", "", "修改", warehouse),
        row("TF_Ckgl", "", "删除", warehouse),
        row("TF_Color", "", "删除", color),
        edit("TF_Dept", "", "修改", dept),
        row("TF_Dept", "", "删除", dept),
        row("TF_Dwgl", "", "删除", unit),
        edit("TF_Ghsgl", "", "修改", supplier),
        row("TF_Ghsgl", "", "删除", supplier),
        row("TF_Jthcx", "", "取消审核", approved("CT")),
        none("TF_Kcdb", "库存调拨单", "保存(F5)", kNewDoc),
        none("TF_Kcdb", "库存调拨单", "添加完商品后打开修改窗口", kSetting),
        row("TF_Kcdb", "库存调拨查询", "取消审核", approved("DB")),
        row("TF_Kcdb", "待审核调拨单", "删除单据", doc("DB")),
        row("TF_Kcdb", "待审核调拨单", "审核全部", doc("DB")),
        none("TF_Kcpd", "库存盘点单", "保存(F5)", kNewDoc),
        edit("TF_Khgl", "", "修改", customer),
        row("TF_Khgl", "", "删除", customer),
        edit("TF_Role", "", "修改", role),
        row("TF_Role", "", "删除", role),
        row("TF_Scrk", "待审核入库单", "删除单据", doc("SC")),
        row("TF_Scrk", "待审核入库单", "审核全部", doc("SC")),
        none("TF_Scrk", "生产入库单", "单据导入", kNewDoc),
        none("TF_Scrk", "生产入库单", "保存(F5)", kNewDoc),
        none("TF_Scrk", "生产入库单", "添加完商品后打开修改窗口", kSetting),
        row("TF_Scrk", "生产入库查询", "取消审核", approved("SC")),
        row("TF_Sctk", "待审核退库单", "删除单据", doc("ST")),
        row("TF_Sctk", "待审核退库单", "审核全部", doc("ST")),
        edit("TF_Sctk", "待审核退库单", "更改", doc("ST")),
        row("TF_Sctk", "次品返工查询", "取消审核", approved("ST")),
        none("TF_Sctk", "生产退库单", "保存(F5)", kNewDoc),
        none("TF_Spdd", "销售订单", "从Excel导入商品销售单", kNewDoc),
        none("TF_Spdd", "销售订单", "导入导出", kNewDoc),
        none("TF_Spdd", "销售订单", "保存(F5)", kNewDoc),
        none("TF_Spdd", "销售订单", "添加完商品后打开修改窗口", kSetting),
        none("TF_Spxs", "商品销售", "从Excel导入商品销售单", kNewDoc),
        none("TF_Spxs", "商品销售", "导入导出", kNewDoc),
        none("TF_Spxs", "商品销售", "保存(F5)", kNewDoc),
        none("TF_Spxs", "商品销售", "添加完商品后打开修改窗口", kSetting),
        row("TF_Spxs", "待审核销售单", "审核全部", doc("XS")),
        edit("TF_User", "", "修改", staff),
        row("TF_User", "", "删除", staff),
        row("TF_Xsdjcx", "", "取消审核", approved("XS")),
        row("TF_Xsth", "待审核退货单", "删除单据", doc("XT")),
        row("TF_Xsth", "待审核退货单", "审核全部", doc("XT")),
        row("TF_Xsth", "退货查询", "取消审核", approved("XT")),
        none("TF_Xsth", "销售退货", "保存(F5)", kNewDoc),
        none("TF_Xsth", "销售退货", "添加完商品后打开修改窗口", kSetting),
        edit("TF_Yfkfk", "", "修改", payout),
        row("TF_Yfkfk", "", "删除", payout),
        row("TF_Yfkfk", "", "审核全部", payout),
        edit("TF_Ysksk", "", "修改", receipt),
        row("TF_Ysksk", "", "删除", receipt),
        row("TF_Ysksk", "", "审核全部", receipt),
    };
    for (auto more : { pathsOfHeaderDialogs, pathsOfLines, pathsOfDocumentKinds, pathsOfRecords })
        for (WritePath& w : more())
            paths.push_back(std::move(w));
    return paths;
}

} // namespace

} // namespace kavtest
