// Every context menu of every list of every window, opened on the first row
// the way a right click opens it, and every button of each page: opening a
// menu acts on nothing and says nothing. With KAV_MENU_DUMP naming a file,
// the walk writes there each menu item and button with its caption, whether
// it is enabled and whether it shows, for reading against the windows'
// lists of commands.
#include "window_walk.h"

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

class MenuWalkTest : public WalkTest { };

TEST_F(MenuWalkTest, EveryContextMenuOpensWithoutActing)
{
    QStringList dump, failed, unopened;
    const int walked = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            dump << where;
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
    EXPECT_GT(walked, 50);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    const QString file = qEnvironmentVariable("KAV_MENU_DUMP");
    if (!file.isEmpty()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&f) << dump.join(QLatin1Char('\n')) << '\n' << unopened.join(QLatin1Char('\n')) << '\n';
    }
}

} // namespace kavtest
