// Every context menu of every list of every window, opened on the first row
// the way a right click opens it, and every button of each page: opening a
// menu acts on nothing and says nothing. With KAV_MENU_DUMP naming a file,
// the walk writes there each menu item and button with its caption, whether
// it is enabled and whether it shows, for reading against the windows'
// lists of commands.
#include "window_walk.h"

#include "core/system_settings.h"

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
        // The administrator's rights flags as a login sets them.
        kav::loadSystemSettings(s());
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
