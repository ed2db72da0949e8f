// Every context menu of every list of every window, opened on the first row
// the way a right click opens it, and every button of each page: opening a
// menu acts on nothing and says nothing. With KAV_MENU_DUMP naming a file,
// the walk writes there each menu item and button with its caption, whether
// it is enabled and whether it shows, for reading against the windows'
// lists of commands.
#include "window_walk.h"

#include "accounts/account_docs.h"
#include "accounts/cash_entries.h"
#include "accounts/expenses.h"
#include "core/system_settings.h"
#include "frontdesk/wxgl_editor.h"
#include "purchase/cgd.h"
#include "sales/spdd.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

namespace kavtest {

namespace {

QString actionShot(const QAction* a, const QString& indent)
{
    if (a->isSeparator())
        return indent + QStringLiteral("----");
    QString line = indent + a->text();
    if (!a->isEnabled())
        line += QStringLiteral(" [disabled]");
    if (!a->isVisible())
        line += QStringLiteral(" [hidden]");
    if (!a->shortcut().isEmpty())
        line += QStringLiteral(" {") + a->shortcut().toString() + QLatin1Char('}');
    return line;
}

void menuShot(const QMenu* m, const QString& indent, QStringList& out)
{
    for (const QAction* a : m->actions()) {
        out << actionShot(a, indent);
        if (a->menu())
            menuShot(a->menu(), indent + QStringLiteral("    "), out);
    }
}

// Opens the context menu of `view` on its first row (or its top-left corner
// when it has none) and returns its items; an empty list when no menu opens.
QStringList contextMenuOf(QAbstractItemView* view, bool& opened)
{
    QStringList items;
    opened = false;
    // A menu run by exec() is read from inside its own loop; one shown by
    // popup() is still open when the request returns.
    auto take = [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            menuShot(m, QStringLiteral("    "), items);
            m->close();
        }
    };
    QTimer grab;
    QObject::connect(&grab, &QTimer::timeout, take);
    grab.start(5);
    QPoint at(4, 4);
    if (view->model() && view->model()->rowCount() > 0) {
        const QModelIndex first = view->model()->index(0, 0);
        const QRect r = view->visualRect(first);
        if (r.isValid())
            at = r.center();
    }
    emit view->customContextMenuRequested(at);
    QApplication::processEvents();
    grab.stop();
    take();
    QApplication::processEvents();
    return items;
}

} // namespace

// The walk's account set and, beside its documents, a pending document with
// a line of every stock kind and of the returns, an approved stocktake and a
// pending receipt and payment, so that every pending list opens its menus on
// a row; the role "200001" without the price rights and "200002" without any
// right, for the states that rights decide.
class MenuWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        addPricelessRole();
        db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values "
                  "('200002','见习',?,?,?,?,?,?)",
            { QString(20, QLatin1Char('0')), QString(21, QLatin1Char('0')), QString(14, QLatin1Char('0')),
                QString(15, QLatin1Char('0')), QString(11, QLatin1Char('0')), QString(19, QLatin1Char('0')) });
        // The repair workbench's delete is a right of the column rcgl.
        db().exec("update qmv_role set rcgl=? where r_sn='200001'", { rightsWithout(20, {}) });
        db().exec("update qmv_role set rcgl=? where r_sn='200002'", { QString(20, QLatin1Char('0')) });
        const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 09:00";
        kav::ScriptedPrompt quiet;
        const QString pd = stockDoc("PD", now, {},
            { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 },
                { "pd_zje", -25 } } });
        kav::approveStockDocument(s(), quiet, "PD", pd);
        purchase("CT", now, { { "A", 5, 1 } }, 0);
        sale("XT", now, { { "A", 9, 1, 1, -1, 5 } }, 0);
        stockDoc("DB", now, {}, { { { "g_sn", "A" }, { "db_sl", 1 }, { "db_zsl", 1 }, { "db_dj", 5 }, { "db_zje", 5 } } });
        stockDoc("BS", now, {}, { { { "g_sn", "A" }, { "bs_sl", 1 }, { "bs_dj", 5 }, { "bs_zje", 5 }, { "bs_note", "" } } });
        stockDoc("BY", now, {}, { { { "g_sn", "A" }, { "by_sl", 1 }, { "by_dj", 5 }, { "by_zje", 5 }, { "by_note", "" } } });
        stockDoc("PD", now, {},
            { { { "g_sn", "A" }, { "pd_sl", 44 }, { "kc_sl", 45 }, { "kc_zsl", 45 }, { "pd_dj", 5 }, { "pd_zje", -5 } } });
        stockDoc("LY", now, { { "de_sn", "100001" }, { "ly_zje", 5 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 },
                { "ly_flag", 1 } } });
        stockDoc("LT", now, { { "de_sn", "100001" }, { "ly_zje", -5 }, { "ly_flag", -1 } },
            { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 },
                { "ly_flag", -1 } } });
        stockDoc("SC", now, { { "de_sn", "100001" }, { "sc_flag", 1 } },
            { { { "g_sn", "P" }, { "sc_sl", 1 }, { "sc_dj", 6 }, { "sc_zje", 6 }, { "sc_bz", "" } } });
        stockDoc("ST", now, { { "de_sn", "100001" }, { "sc_flag", -1 } },
            { { { "g_sn", "P" }, { "sc_sl", 1 }, { "sc_dj", 6 }, { "sc_zje", 6 }, { "sc_bz", "" } } });
        payment("SK", now, 5);
        payment("FK", now, 5);
        pendingThroughTheirOwnSaves();
        // The administrator's rights flags as a login sets them.
        kav::loadSystemSettings(s());
    }

    // A pending purchase and sales order, receivable and payable, expense and
    // income, cash payment in and out and an open repair order, each saved
    // by the program's own routine, for the pending lists the documents
    // above do not reach.
    void pendingThroughTheirOwnSaves()
    {
        const QDate today = QDate::currentDate();
        const QString day = today.toString("yyyy-MM-dd");
        kav::ScriptedPrompt yes;
        // Saved without approving on save, so that they stay pending.
        const QString onSave = text("select cs_shdj from qmv_xtcs");
        db().exec("update qmv_xtcs set cs_shdj=0");
        kav::loadSystemSettings(s());
        for (const kav::DocKind* k : { &kav::purchaseOrderKind(), &kav::salesOrderKind() }) {
            kav::DocumentService service(s(), *k);
            kav::DocLineValues v;
            v.goods = QStringLiteral("A");
            v.unit = QStringLiteral("个");
            v.price = v.taxPrice = v.amount = v.total = 5;
            v.qty = v.baseQty = 1;
            kav::DocHeaderInput in;
            in.djh = service.insertLine(service.newNumber(day), day, v);
            in.date = day;
            in.party = QStringLiteral("100001");
            in.partyName = text(k == &kav::purchaseOrderKind() ? "select ghs_name from qmv_ghsxx where ghs_sn='100001'"
                                                               : "select kh_name from qmv_khxx where kh_sn='100001'");
            in.warehouse = W1;
            in.handler = QStringLiteral("100001");
            ASSERT_TRUE(service.save(yes, in).saved) << k->code.toStdString();
        }
        db().exec("update qmv_xtcs set cs_shdj=?", { onSave });
        for (const kav::AccountDocKind* k : { &kav::receivableKind(), &kav::payableKind() }) {
            kav::AccountDocs docs(s(), yes, *k);
            kav::AccountDocs::Input in;
            in.party = QStringLiteral("100001");
            in.partyName = text(k->party == kav::PartyKind::Customer
                    ? "select kh_name from qmv_khxx where kh_sn='100001'"
                    : "select ghs_name from qmv_ghsxx where ghs_sn='100001'");
            in.day = today;
            in.handler = QStringLiteral("100001");
            in.amount = 3;
            ASSERT_TRUE(docs.save(in)) << k->code.toStdString();
        }
        kav::Expenses expenses(s(), yes);
        for (const auto kind : { kav::Expenses::Kind::Expense, kav::Expenses::Kind::Income })
            ASSERT_TRUE(expenses.add({ kind, QStringLiteral("房租"), 4, QStringLiteral("100001"),
                QStringLiteral("100001"), QStringLiteral("现金"), QString(), today }));
        kav::CashEntries cash(s(), yes);
        const QString handler = text("select u_name from qmv_user where u_sn='100001'");
        for (const auto direction : { kav::CashEntries::Direction::Out, kav::CashEntries::Direction::In })
            ASSERT_TRUE(cash.addPayment({ direction, QStringLiteral("现金"), 6, handler, today, QString() }));
        kav::RepairOrderEditor repairs(s(), yes);
        kav::RepairOrderFields order = repairs.newOrder();
        order.spmc = QStringLiteral("笔记本电脑");
        order.clerk = QStringLiteral("100001");
        ASSERT_EQ(repairs.save(order), kav::RepairOrderEditor::Result::Saved);
    }

    // Every menu and button of every window at this moment, under `moment`;
    // what opening a menu said goes to `failed`.
    int walk(const QString& moment, QStringList& dump, QStringList& failed);
};

int MenuWalkTest::walk(const QString& moment, QStringList& dump, QStringList& failed)
{
    QStringList unopened;
    const int walked = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            dump << moment + QLatin1Char(' ') + where;
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
                if (b->text().isEmpty() || !b->isVisibleTo(d))
                    continue;
                dump << QStringLiteral("  button ") + b->text() + (b->isEnabled() ? QString() : QStringLiteral(" [disabled]"));
                if (auto* pb = qobject_cast<QPushButton*>(b); pb && pb->menu()) {
                    QStringList items;
                    menuShot(pb->menu(), QStringLiteral("    "), items);
                    dump << items;
                }
            }
            QList<QPointer<QAbstractItemView>> views;
            for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>())
                if (v->isVisibleTo(d) && v->contextMenuPolicy() == Qt::CustomContextMenu
                    && !qobject_cast<QComboBox*>(v->parentWidget()))
                    views << v;
            for (const QPointer<QAbstractItemView>& v : views) {
                if (!v || !d->isVisible())
                    continue;
                const std::size_t said = prompt.log.size();
                bool opened = false;
                const QStringList items = contextMenuOf(v, opened);
                const QString name = v->parentWidget() && !v->parentWidget()->objectName().isEmpty()
                    ? v->parentWidget()->objectName()
                    : v->objectName();
                dump << QStringLiteral("  menu of %1 (%2 rows)%3")
                            .arg(name.isEmpty() ? QStringLiteral("list") : name)
                            .arg(v->model() ? v->model()->rowCount() : 0)
                            .arg(opened ? QString() : QStringLiteral(": none"));
                dump << items;
                if (prompt.log.size() != said)
                    failed << where + QStringLiteral(": opening a menu said ") + prompt.log.back().text;
            }
        },
        unopened);
    dump << unopened;
    return walked;
}

// The settings that show, hide, enable or disable menu items and buttons.
const char* const kMenuSettings[] = { "cs_bcqdy", "cs_zerocost", "cs_barunique", "cs_barcode", "cs_shdj",
    "cs_kddy", "cs_ysdh", "cs_sprk", "cs_xjyh", "cs_cs023" };

TEST_F(MenuWalkTest, EveryContextMenuOpensWithoutActing)
{
    QStringList dump, failed;
    EXPECT_GT(walk(QStringLiteral("[admin]"), dump, failed), 50);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    const QString file = qEnvironmentVariable("KAV_MENU_DUMP");
    if (file.isEmpty())
        return;
    // The operator without the price rights, then without any right.
    for (const char* role : { "200001", "200002" }) {
        s().login.r_sn = QString::fromLatin1(role);
        kav::loadSystemSettings(s());
        walk(QStringLiteral("[role %1]").arg(QString::fromLatin1(role)), dump, failed);
    }
    s().login.r_sn = QStringLiteral("100001");
    for (const char* c : kMenuSettings)
        db().exec(QStringLiteral("update qmv_xtcs set %1=case when %1 then 0 else 1 end").arg(QString::fromLatin1(c)));
    kav::loadSystemSettings(s());
    QStringList flipped;
    for (const char* c : kMenuSettings)
        flipped << QString::fromLatin1(c) + QLatin1Char('=') + s().settings.text(QString::fromLatin1(c));
    dump << QStringLiteral("[settings] ") + flipped.join(QLatin1Char(' '));
    walk(QStringLiteral("[settings]"), dump, failed);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&f) << dump.join(QLatin1Char('\n')) << '\n';
}

} // namespace kavtest

namespace kavtest {

namespace {

// One context menu of a window as an operator sees it: the window, its page
// and view as the walk names them, the how-manyeth menu-bearing list shown
// there, the role, and the items as the walk writes them, joined by " | ".
struct MenuCase {
    const char* window;
    const char* where;
    int list;
    const char* role;
    const char* items;
};

// The staff list's pop-up holds its seven items without a separator. The
// query windows' un-approval and whole return are enabled with their
// buttons. The order windows' pending lists approve and change dates by
// right and delete for every operator; the repair workbench deletes and
// hands over by right; the registrations and expenses approve by right.
const MenuCase kMenuCases[] = {
    { "TF_User", "TF_User", 0, "100001", "增加(&T) | 修改(&U) | 删除(&V) | 禁用(&W) | 查找(&X) | 全部(&Y) | 打印(&Z)" },
    { "TF_Jthcx", "TF_Jthcx", 0, "100001", "取消审核(&W) | 整单退货(&X) | 单据付款(&Y) [disabled]" },
    { "TF_Jthcx", "TF_Jthcx", 0, "200002", "取消审核(&W) [disabled] | 整单退货(&X) [disabled] | 单据付款(&Y) [disabled]" },
    { "TF_Jthcx", "TF_Jthcx", 2, "200002", "退货(&Z) [disabled]" },
    { "TF_Xsdjcx", "TF_Xsdjcx", 0, "200002", "取消审核(&W) [disabled] | 整单退货(&X) [disabled] | 单据收款(&Y) [disabled]" },
    { "TF_Cgd", "TF_Cgd/待审核采购订单", 0, "200002",
        "单据审核(&V) [disabled] | 查看单据(&W) | 删除单据(&X) | 更改日期(&Y) [disabled] | 导出Excel表(&E)" },
    { "TF_Spdd", "TF_Spdd/待审核销售订单", 0, "200002",
        "单据审核(&W) [disabled] | 查看单据(&X) | 删除单据(&Y) | 更改日期(&Z) [disabled] | 导出Excel表(&E)" },
    { "TF_Wxgl", "TF_Wxgl/维修单管理", 1, "200002",
        "修改(&V) | 删除(&W) [disabled] | 维修状态(&X) | 客户取件(&Y) [disabled] | 查看单据(&Z)" },
    { "TF_Yskdj", "TF_Yskdj", 0, "200002", "增加(&W) | 修改(&X) | 删除(&Y) | 审核(&Z) [disabled]" },
    { "TF_Fyjsr", "TF_Fyjsr/费用及收入", 0, "200002", "审核(&Z) [disabled]" },
};

} // namespace

class MenuItemsTest : public MenuWalkTest, public ::testing::WithParamInterface<MenuCase> { };

TEST_P(MenuItemsTest, AListsMenuHoldsItsItems)
{
    const MenuCase& c = GetParam();
    s().login.r_sn = QString::fromLatin1(c.role);
    kav::loadSystemSettings(s());
    ModalCloser closer;
    const std::unique_ptr<QDialog> d = shownWindow(QString::fromUtf8(c.window), s(), &prompt);
    ASSERT_TRUE(d);
    QStringList menus;
    visitStates(QString::fromUtf8(c.window), d.get(), [&](const QString& where, QDialog* w, QWidget* page) {
        if (where != QString::fromUtf8(c.where))
            return;
        for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>()) {
            if (!v->isVisibleTo(w) || v->contextMenuPolicy() != Qt::CustomContextMenu
                || qobject_cast<QComboBox*>(v->parentWidget()))
                continue;
            bool opened = false;
            QStringList items = contextMenuOf(v, opened);
            for (QString& i : items)
                i = i.trimmed();
            if (opened)
                menus << items.join(QLatin1String(" | "));
        }
    });
    d->hide();
    ASSERT_GT(menus.size(), c.list) << menus.join('\n').toStdString();
    EXPECT_EQ(menus[c.list], QString::fromUtf8(c.items));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuItemsTest, ::testing::ValuesIn(kMenuCases));

} // namespace kavtest
