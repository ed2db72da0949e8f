// Whether a window fits a 1024 x 768 screen: no control smaller than it
// needs (a clipped caption), no two controls of one layout on top of each
// other, no caption standing beside a hidden field. The line editor is held
// to it here; the screenshot tool walks every registered window and lists
// what does not fit yet.
#include "forms_test.h"
#include "screenshots.h"

#include "app/main_form.h"
#include "app/register_forms.h"
#include "docui/docframe_line_editor.h"
#include "purchase/cgjh.h"
#include "widgets/form_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

bool layoutHolds(QLayout* layout, QWidget* w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (item->layout() && layoutHolds(item->layout(), w))
            return true;
    }
    return false;
}

// Placed by a layout of its parent (floating panels are not, and may cover
// the window by design).
bool laidOut(QWidget* w)
{
    return w->parentWidget() && layoutHolds(w->parentWidget()->layout(), w);
}

QString describe(QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.left(30));
}

// What is wrong with the window as shown.
QStringList findings(QDialog* d)
{
    QStringList out;
    const QSize screen(1024, 768);
    if (d->width() > screen.width() || d->height() > screen.height())
        out << QStringLiteral("window %1x%2").arg(d->width()).arg(d->height());
    const QSize least = d->minimumSizeHint();
    if (least.width() > screen.width() || least.height() > screen.height())
        out << QStringLiteral("needs at least %1x%2").arg(least.width()).arg(least.height());
    const QList<QWidget*> all = d->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(d))
            continue;
        // Clipped: a caption or a button smaller than its text needs.
        const bool captioned = qobject_cast<QAbstractButton*>(w)
            || (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->wordWrap()
                && qobject_cast<QLabel*>(w)->pixmap().isNull());
        if (captioned && laidOut(w)) {
            const QSize need = w->minimumSizeHint();
            if (w->width() + 1 < need.width() || w->height() + 1 < need.height())
                out << QStringLiteral("clipped %1: %2x%3 < %4x%5")
                           .arg(describe(w))
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height());
        }
        // A caption whose field is hidden.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && !l->buddy()->isVisibleTo(d))
            out << QStringLiteral("caption without its field: %1").arg(describe(w));
    }
    // Overlaps among the laid-out children of one parent.
    for (QWidget* parent : QList<QWidget*> { d } + all) {
        if (!parent->isVisibleTo(d) && parent != d)
            continue;
        QList<QWidget*> kids;
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(d) && laidOut(w))
                kids << w;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j) {
                const QRect a = kids[i]->geometry().adjusted(1, 1, -1, -1);
                const QRect b = kids[j]->geometry().adjusted(1, 1, -1, -1);
                if (a.isValid() && b.isValid() && a.intersects(b))
                    out << QStringLiteral("overlap %1 / %2").arg(describe(kids[i]), describe(kids[j]));
            }
    }
    return out;
}

// The program's skin (a style sheet) while the object lives: sizes are
// judged as the program shows them.
struct SkinApplied {
    SkinApplied()
    {
        QFile f(QStringLiteral(KAV_SOURCE_DIR "/resources/program/skinfiles/iMaginary.skinres"));
        if (f.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    }
    ~SkinApplied() { qApp->setStyleSheet(QString()); }
};

class WindowFitTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
    }

    // Opens every registered window in turn, as it opens by default (one
    // that maximises itself at 1024 x 768), and hands it to `look`.
    int walk(const std::function<void(const QString&, QDialog*)>& look)
    {
        // A window that opens another one modally while it sets itself up
        // gets that one closed, so that the walk goes on.
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                md->reject();
        });
        watchdog.start(20);
        const SkinApplied skin;
        int opened = 0;
        for (const QString& name : kav::FormRegistry::instance().names()) {
            std::unique_ptr<QDialog> d;
            try {
                d.reset(kav::FormRegistry::instance().create(name, set.session(), nullptr, &prompt));
                if (!d)
                    continue; // needs an opener of its own kind
                d->show();
                QApplication::processEvents();
            } catch (const std::exception&) {
                continue; // needs what its opener sets up first
            }
            ++opened;
            if (d->windowState() & Qt::WindowMaximized) {
                d->setWindowState(Qt::WindowNoState);
                d->resize(1024, 768);
            }
            QApplication::processEvents();
            look(name, d.get());
            d->hide();
            set.session().dlg = {};
        }
        return opened;
    }
};

// The line editor of a goods item with a long remark: the remark wraps, the
// dialog stays within the screen, and the captions of the tax and discount
// boxes (hidden by the settings) go with their boxes.
TEST_F(WindowFitTest, LineEditorWithALongRemarkFits)
{
    set.session().settings.values.insert("cs_hs", "False");
    set.session().settings.values.insert("cs_jhzk", "False");
    set.session().settings.values.insert("cs_fzdw", "False");
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,gc_sn,g_bz) values ('G1','墨盒','个','1000',?)",
        { QString(200, QChar(0x957F)) });
    kav::LineEditorTarget t;
    t.mode = kav::LineEditMode::New;
    t.goods = "G1";
    t.djh = "CJ" + QDate::currentDate().toString("yyMMdd") + "10001";
    t.date = QDate::currentDate().toString("yyyy-MM-dd");
    t.warehouse = "100001";
    kav::DocLineEditorDialog d(set.session(), kav::purchaseReceiptKind(), t, "采购进货", nullptr, &prompt);
    const SkinApplied skin;
    d.setVisible(true);
    QApplication::processEvents();
    EXPECT_LE(d.width(), 1024);
    EXPECT_EQ(d.gbz->text().size(), 200);
    const QStringList f = findings(&d);
    EXPECT_TRUE(f.isEmpty()) << f.join("\n").toStdString();
    int captions = 0;
    for (QLabel* l : d.findChildren<QLabel*>()) {
        for (QWidget* box : { static_cast<QWidget*>(d.ttax), static_cast<QWidget*>(d.ttaxdj),
                 static_cast<QWidget*>(d.tdzl), static_cast<QWidget*>(d.comDw) })
            if (l->buddy() == box) {
                ++captions;
                EXPECT_FALSE(box->isVisibleTo(&d));
                EXPECT_FALSE(l->isVisibleTo(&d)) << l->text().toStdString();
            }
    }
    EXPECT_EQ(captions, 6); // 单位, 打折率 and its hint, 税率 and "%", 含税单价
#ifdef KAV_SCREENSHOTS
    d.grab().save(QDir(kavtest::screenshotDir()).filePath("line_editor_long_remark.png"));
#endif
    d.setVisible(false);
}

#ifdef KAV_SCREENSHOTS
// Every registered window as the walk above opens it, one picture each.
TEST_F(WindowFitTest, EveryWindowScreenshots)
{
    // What does not fit yet is listed beside the pictures.
    const QString dir = kavtest::screenshotDir();
    QStringList failed;
    walk([&](const QString& name, QDialog* d) {
        d->grab().save(QDir(dir).filePath(name + ".png"));
        for (const QString& f : findings(d))
            failed << name + ": " + f;
    });
    QFile list(QDir(dir).filePath("window_fit.txt"));
    if (list.open(QIODevice::WriteOnly))
        list.write(failed.join('\n').toUtf8());
    // The main window's six panels of module buttons, with the program's skin.
    const SkinApplied skin;
    kav::TF_MainForm main(set.session(), &prompt);
    main.show();
    main.resize(1024, 768);
    for (int i = 0; i < main.panels->count(); ++i) {
        main.menuBtnClick(i);
        QApplication::processEvents();
        main.grab().save(QDir(dir).filePath(QStringLiteral("main_panel%1.png").arg(i + 1)));
    }
    main.hide();
}
#endif

} // namespace
