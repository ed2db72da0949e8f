// Whether a window fits a 1024 x 768 screen (the screen of the window
// tests): the window within the screen, no caption standing beside a hidden
// field, no button narrower than its text, no control smaller than it needs,
// no two controls of one layout on top of each other. Every registered
// window is held to it; the line editor with a long remark besides.
#include "forms_test.h"
#include "screenshots.h"
#include "window_walk.h"

#include "accounts/forms/yhzh.h"
#include "app/main_form.h"
#include "app/register_forms.h"
#include "core/db/db.h"
#include "core/rounding.h"
#include "docui/docframe.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "frontdesk/forms/wxgl.h"
#include "frontdesk/forms/wxgl_add.h"
#include "frontdesk/wxgl_editor.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "masterdata/imports/forms/import_goods_form.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/sets/forms/ztgl.h"
#include "purchase/cgjh.h"
#include "stock/forms/bmth.h"
#include "stock/forms/reminders_form.h"
#include "test_data.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/number_box.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

// The widest texts a list column of that kind shows: a document number and
// a date with its time.
bool documentNumberField(const QString& field)
{
    return field == QLatin1String("gl_djh") || field.endsWith(QLatin1String("_djh")) || field == QLatin1String("djh");
}

bool dateField(const QString& field)
{
    static const QStringList dates { QStringLiteral("gl_kdrq"), QStringLiteral("rq") };
    return dates.contains(field) || field.endsWith(QLatin1String("rq"));
}

// Columns of the lists that cut their caption, a document number or a date
// (known by the list's field, or by the caption where a list has no fields).
QStringList gridFindings(QDialog* d)
{
    QStringList out;
    // Lists on pages not shown yet too: their columns are set as they will show.
    for (QTableView* view : d->findChildren<QTableView*>()) {
        if (!view->model() || view->horizontalHeader()->isHidden())
            continue;
        auto* grid = qobject_cast<kav::DataGrid*>(view->parentWidget());
        const QHeaderView* h = view->horizontalHeader();
        if (h->sectionResizeMode(0) == QHeaderView::Stretch && !view->isVisibleTo(d))
            continue; // widths follow the view, which has none yet
        const QFontMetrics header(h->font());
        const QFontMetrics cells(view->font());
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || h->isSectionHidden(c))
                continue;
            const bool fielded = grid && c < int(grid->model()->columns().size());
            // The caption as the header shows it: in a column group, the
            // group's caption above the column's own, over each column.
            const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
            const QString field = fielded ? grid->model()->columns()[size_t(c)].field : QString();
            const int width = h->sectionSize(c);
            int need = 0;
            for (const QString& line : caption.split(QLatin1Char('\n')))
                need = std::max(need, header.horizontalAdvance(line) + 8);
            QString what = QStringLiteral("caption");
            const bool number = grid
                ? documentNumberField(field)
                : caption.contains(QStringLiteral("单号")) || caption.contains(QStringLiteral("单据号"));
            const bool date = grid ? dateField(field) : caption.contains(QStringLiteral("日期"));
            if (number) {
                need = std::max(need, cells.horizontalAdvance(QStringLiteral("XS26121410001")) + 10);
                what = QStringLiteral("document number");
            } else if (date) {
                need = std::max(need, cells.horizontalAdvance(QStringLiteral("2026-12-14")) + 10);
                what = QStringLiteral("date");
            }
            if (width < need)
                out << QStringLiteral("list column %1 (%2) cuts its %3: %4 < %5")
                           .arg(field, caption, what)
                           .arg(width)
                           .arg(need);
        }
    }
    return out;
}

// ------------------------------------------------- texts of the query bars

bool inList(QWidget* w, QWidget* top)
{
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<kav::DataGrid*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

// Boxes and drop-downs that cut what they show: a date ("2026-12-1…"), a
// chosen item ("所有经办"), a hint; and boxes for typing narrower than a short
// name of six characters. The cells and filter rows of lists are not asked.
// A box that cuts what it shows, or (with `room`) is narrower than a short
// name of six characters for typing; empty when it shows its text whole.
QString boxFinding(QLineEdit* e, bool room = true)
{
    const QFontMetrics fm(e->font());
    const bool inner
        = qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget());
    QString shown = e->text().isEmpty() ? e->placeholderText() : e->text();
    const QString name(6, QChar(0x4E2D));
    if (room && !inner && !e->isReadOnly() && fm.horizontalAdvance(name) > fm.horizontalAdvance(shown))
        shown = name;
    // The box's own frame and margins: what its size hint adds to the 17
    // characters it is made for.
    const int needs = e->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17 + fm.horizontalAdvance(shown);
    if (e->width() + 1 >= needs)
        return QString();
    return QStringLiteral("box %1 cuts \"%2\": %3 < %4")
        .arg(describe(inner ? e->parentWidget() : e), shown)
        .arg(e->width())
        .arg(needs);
}

QStringList textFindings(QDialog* d, QWidget* page)
{
    QStringList out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(d) || inList(w, d))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (const QString f = boxFinding(e); !f.isEmpty())
                out << f;
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable() && c->count() > 0) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.frame = c->hasFrame();
            opt.currentText = c->currentText();
            opt.subControls = QStyle::SC_All;
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            // The label is drawn a pixel within the field on either side.
            const int needs = c->fontMetrics().horizontalAdvance(c->currentText()) + 2;
            if (field.width() + 1 < needs)
                out << QStringLiteral("drop-down %1 cuts \"%2\": %3 < %4")
                           .arg(describe(c), c->currentText())
                           .arg(field.width())
                           .arg(needs);
        }
    }
    return out;
}

// Columns of the shown lists whose cells name a kind of document or
// payment from a short fixed list ("增加应收款(期初)"), hold a date with its
// time ("2026-12-15 16:45") or a name of goods, party, warehouse or
// category ("手机屏幕保护膜"): such a text shows whole.
QStringList cellFindings(QDialog* d, QWidget* page)
{
    QStringList out;
    for (kav::DataGrid* grid : page->findChildren<kav::DataGrid*>()) {
        if (!grid->isVisibleTo(d))
            continue;
        const QFontMetrics cells(grid->view()->font());
        const auto& cols = grid->model()->columns();
        for (size_t c = 0; c < cols.size(); ++c) {
            const QString& caption = cols[c].caption;
            const QString& field = cols[c].field;
            if (grid->view()->isColumnHidden(int(c))
                || !(caption.endsWith(QStringLiteral("类型")) || caption.endsWith(QStringLiteral("方式"))
                    || caption.endsWith(QStringLiteral("类别")) || dateField(field)
                    || field.endsWith(QLatin1String("_name"))))
                continue;
            const int width = grid->view()->horizontalHeader()->sectionSize(int(c));
            for (int r = 0; r < std::min(grid->rowCount(), 50); ++r) {
                const QString t = grid->model()->displayText(r, int(c));
                if (width < cells.horizontalAdvance(t) + 10) {
                    out << QStringLiteral("list column %1 (%2) cuts \"%3\": %4 < %5")
                               .arg(cols[c].field, caption, t)
                               .arg(width)
                               .arg(cells.horizontalAdvance(t) + 10);
                    break;
                }
            }
        }
    }
    return out;
}

// What is wrong with the window as shown.
QStringList findings(QDialog* d)
{
    QStringList out;
    const QRect screen = d->screen()->availableGeometry();
    if (!screen.contains(d->frameGeometry()))
        out << QStringLiteral("window %1x%2 at %3,%4 beyond the screen %5x%6")
                   .arg(d->frameGeometry().width())
                   .arg(d->frameGeometry().height())
                   .arg(d->frameGeometry().x())
                   .arg(d->frameGeometry().y())
                   .arg(screen.width())
                   .arg(screen.height());
    const QSize least = d->minimumSizeHint();
    if (least.width() > screen.width() || least.height() > screen.height())
        out << QStringLiteral("needs at least %1x%2").arg(least.width()).arg(least.height());
    const QList<QWidget*> all = d->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(d))
            continue;
        // A push or tool button narrower than its caption, wherever it is
        // placed (laid out or not).
        const bool pushed = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
        if (pushed && w->width() + 1 < w->sizeHint().width())
            out << QStringLiteral("caption wider than its button %1: %2 < %3")
                       .arg(describe(w))
                       .arg(w->width())
                       .arg(w->sizeHint().width());
        // A tool button opening its menu on a click draws the menu's arrow
        // in its lower right corner: its centred caption ends left of it.
        if (auto* t = qobject_cast<QToolButton*>(w);
            t && t->menu() && t->popupMode() == QToolButton::InstantPopup && !t->text().isEmpty()) {
            const int arrow = t->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, t);
            const int caption = t->fontMetrics().horizontalAdvance(t->text());
            if ((t->width() + caption) / 2 > t->width() + 4 - arrow)
                out << QStringLiteral("caption under its menu arrow %1: %2 wide").arg(describe(w)).arg(t->width());
        }
        // Clipped: a caption or a button smaller than its text needs.
        const bool captioned = qobject_cast<QAbstractButton*>(w)
            || (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->wordWrap()
                && qobject_cast<QLabel*>(w)->pixmap().isNull());
        if (captioned && !pushed && laidOut(w)) {
            const QSize need = w->minimumSizeHint();
            if (w->width() + 1 < need.width() || w->height() + 1 < need.height())
                out << QStringLiteral("clipped %1: %2x%3 < %4x%5")
                           .arg(describe(w))
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height());
        }
        // A wrapped text shorter than its lines.
        if (auto* l = qobject_cast<QLabel*>(w);
            l && l->wordWrap() && laidOut(w) && !l->text().isEmpty() && l->height() + 1 < l->heightForWidth(l->width()))
            out << QStringLiteral("wrapped text cut: %1: %2 < %3")
                       .arg(describe(w))
                       .arg(l->height())
                       .arg(l->heightForWidth(l->width()));
        // An input box lower than its text needs (a filter box of fixed height).
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget())
            && w->height() + 1 < w->minimumSizeHint().height())
            out << QStringLiteral("box lower than its text %1: %2 < %3")
                       .arg(describe(w))
                       .arg(w->height())
                       .arg(w->minimumSizeHint().height());
        // A caption whose field is hidden.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && !l->buddy()->isVisibleTo(d))
            out << QStringLiteral("caption without its field: %1").arg(describe(w));
    }
    out << gridFindings(d);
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

// Sizes are judged as the program shows them, in its skin.
using kavtest::SkinApplied;

// How a window that needs more than the session opens in the walk below:
// over the window `opener` (its factory takes its opener from the parent it
// is created with), with `selected` as the row its opener has selected, or,
// with `notOpened`, not at all, for that reason.
struct Opening {
    const char* opener = nullptr;
    const char* selected = nullptr;
    const char* notOpened = nullptr;
};

const QHash<QString, Opening>& openings()
{
    static const QHash<QString, Opening> table {
        // A purchase order's line dialog edits the current line of its order.
        { QStringLiteral("TF_Cgd_Sele"), { "TF_Cgd" } },
        // Line imports put their rows into the draft of the document window
        // that opens them.
        { QStringLiteral("TF_Cgd_Import"), { "TF_Cgd" } },
        { QStringLiteral("TF_Cgjh_Import"), { "TF_Cgjh" } },
        { QStringLiteral("TF_Spxs_Import"), { "TF_Spxs" } },
        { QStringLiteral("TF_Spdd_Import"), { "TF_Spdd" } },
        { QStringLiteral("TF_Bmly_Import"), { "TF_Bmly" } },
        { QStringLiteral("TF_Scrk_Import"), { "TF_Scrk" } },
        // Modifying a staff member needs the member selected in the list
        // (the built-in one is always there).
        { QStringLiteral("TF_User_Modi"), { nullptr, "100001" } },
    };
    return table;
}

class WindowFitTest : public kavtest::FormsTest {
protected:
    // A new purchase receipt line of the goods G1, for the line editor.
    static kav::LineEditorTarget newLineOfG1()
    {
        kav::LineEditorTarget t;
        t.mode = kav::LineEditMode::New;
        t.goods = "G1";
        t.djh = "CJ" + QDate::currentDate().toString("yyMMdd") + "10001";
        t.date = QDate::currentDate().toString("yyyy-MM-dd");
        t.warehouse = "100001";
        return t;
    }

    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
    }

    // Until no layout has a change pending: a list filled at the activation
    // resizes its combo boxes, whose rows then lay out again.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

    // Opens every registered window in turn, as it opens by default (over
    // its opener where the table above names one), and hands it to `look`.
    // Windows that would not open are listed in `unopened` with the reason.
    int walk(const std::function<void(const QString&, QDialog*)>& look, QStringList& unopened)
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
            const Opening how = openings().value(name);
            if (how.notOpened)
                continue;
            std::unique_ptr<QDialog> opener;
            std::unique_ptr<QDialog> d;
            const std::size_t said = prompt.log.size();
            if (how.selected)
                set.session().dlg.seleSn = QLatin1String(how.selected);
            try {
                if (how.opener) {
                    opener.reset(kav::FormRegistry::instance().create(
                        QLatin1String(how.opener), set.session(), nullptr, &prompt));
                    if (!opener) {
                        unopened << name + QStringLiteral(": its opener is not registered");
                        continue;
                    }
                    opener->show();
                    QApplication::processEvents();
                }
                d.reset(kav::FormRegistry::instance().create(name, set.session(), opener.get(), &prompt));
                if (!d) {
                    unopened << name + QStringLiteral(": its factory declines the opener");
                    continue;
                }
                d->show();
                QApplication::processEvents();
            } catch (const std::exception& e) {
                unopened << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
                continue;
            }
            if (!d->isVisible()) {
                QString why = QStringLiteral("closed itself");
                if (prompt.log.size() > said)
                    why += QStringLiteral(": ") + prompt.log.back().text;
                unopened << name + QStringLiteral(": ") + why;
                continue;
            }
            ++opened;
            settle();
            look(name, d.get());
            d->hide();
            d.reset();
            opener.reset();
            set.session().dlg = {};
        }
        return opened;
    }
};

// Every registered window on the 1024 x 768 screen of the window tests.
TEST_F(WindowFitTest, EveryRegisteredWindowFitsTheScreen)
{
    ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1024, 768));
    QStringList failed;
    QStringList unopened;
    const int opened = walk(
        [&](const QString& name, QDialog* d) {
            for (const QString& f : findings(d))
                failed << name + ": " + f;
            // The lists' filter rows, as the operator opens them.
            for (kav::DataGrid* grid : d->findChildren<kav::DataGrid*>())
                grid->setFilterRowVisible(true);
            settle();
            for (const QString& f : findings(d))
                if (f.startsWith(QLatin1String("box lower")))
                    failed << name + " (filter row): " + f;
        },
        unopened);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
    int listed = 0;
    for (const Opening& how : openings())
        listed += how.notOpened ? 1 : 0;
    EXPECT_EQ(opened + listed, kav::FormRegistry::instance().names().size());
}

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
    kav::DocLineEditorDialog d(set.session(), kav::purchaseReceiptKind(), newLineOfG1(), "采购进货", nullptr, &prompt);
    const SkinApplied skin;
    d.setVisible(true);
    QApplication::processEvents();
    EXPECT_LE(d.width(), 1024);
    EXPECT_EQ(d.gbz->text().size(), 200);
    // All of it shows: the label is as tall as its wrapped lines.
    EXPECT_GE(d.gbz->height(), d.gbz->heightForWidth(d.gbz->width()));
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

// The goods figures of the line editor: the stock in the quantity decimals,
// the last purchase price as a plain number.
TEST_F(WindowFitTest, LineEditorShowsStockAndLastPriceInTheSetsFormats)
{
    set.db().exec("insert into qmv_goods (g_sn,g_name,dw_name,gc_sn,g_scjj) values ('G1','墨盒','个','1000',5)");
    kav::DocLineEditorDialog d(set.session(), kav::purchaseReceiptKind(), newLineOfG1(), "采购进货", nullptr, &prompt);
    EXPECT_EQ(d.gscjj->text(), "￥5元");
    EXPECT_EQ(d.gkc->text(), "0.00");
}

// 123456789.12345678 as a box of `decimals` places shows it, plain or with
// thousands separators.
QString largeAmount(int decimals, bool grouped)
{
    const QString head = grouped ? QStringLiteral("123,456,789") : QStringLiteral("123456789");
    return decimals > 0 ? head + QStringLiteral(".") + QStringLiteral("12345678").left(decimals) : head;
}

// Every box of every window that shows or takes an amount, price or
// quantity holds the largest value of its column at its decimals: the
// program fills 123456789.12345678 in (as the box's decimals allow, plain,
// grouped and negative) and reads it back whole, and an operator may type it.
TEST_F(WindowFitTest, EveryNumberBoxHoldsTheLargestAmount)
{
    QStringList cut;
    QStringList unopened;
    int boxes = 0;
    walk(
        [&](const QString& name, QDialog* d) {
            for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
                if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    continue; // the editor inside a spin box: below
                int decimals = kav::numberBoxDecimals(e);
                if (decimals < 0 && !qobject_cast<const QDoubleValidator*>(e->validator()))
                    continue; // not a number box
                ++boxes;
                if (decimals < 0) {
                    cut << name + QStringLiteral(": a number box not made by makeNumberBox");
                    decimals = kav::kNumberBoxDecimals;
                }
                const QSignalBlocker quiet(e); // the program's own fill, without its reactions
                const QString before = e->text();
                for (const QString& v : { largeAmount(decimals, false), largeAmount(decimals, true),
                         QStringLiteral("-") + largeAmount(decimals, true) }) {
                    e->setText(v);
                    if (e->text() != v)
                        cut << QStringLiteral("%1: %2 shows as %3").arg(name, v, e->text());
                }
                // A box its window limits to a few typed characters still
                // shows whole what the program fills in (above).
                QString typed = largeAmount(decimals, false);
                int pos = 0;
                if (kav::numberBoxTypedLength(e) < 0 && e->validator()
                    && e->validator()->validate(typed, pos) != QValidator::Acceptable)
                    cut << QStringLiteral("%1: %2 cannot be typed").arg(name, typed);
                e->setText(before);
            }
            for (QDoubleSpinBox* b : d->findChildren<QDoubleSpinBox*>()) {
                if (b->suffix() == QLatin1String("%") || name == QLatin1String("TF_Xtcs"))
                    continue; // a rate (the settings' are the tax rate and the lowest discount)
                ++boxes;
                const QSignalBlocker quiet(b);
                const double before = b->value();
                const double v = kav::roundTo(123456789.12345678, b->decimals());
                b->setValue(v);
                if (b->value() != v)
                    cut << QStringLiteral("%1: %2 shows as %3")
                               .arg(name, kav::numberText(v), kav::numberText(b->value()));
                b->setValue(before);
            }
        },
        unopened);
    EXPECT_GT(boxes, 20);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// The query windows of a shop's first day, on the smallest screen the
// program is made for (1024 x 768) and on a common laptop's (1366 x 768):
// the eight statistics windows of the stock ledger, the sales window's
// query, the sales query, the purchase-sales-stock summary, the
// receivables statement, the reminders, the repair part picker, the new
// account set and the bill of materials dialogs, in every page and view,
// with the rows of a day's documents under a shop's own names. Their query
// bars show whole dates, chosen items, hints and room to type, their lists
// whole group captions, names of kinds, dates with their time and names.
class NamedWindowsFitTest : public kavtest::WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        // A receipt's rounding-off booked as a receivable: the longest name
        // of a kind in the receivables statement.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        insert("qmv_ysyfk",
            { { "gl_djh", "YS" + QDate::currentDate().toString("yyMMdd") + "10001" }, { "k_rq", today + " 09:00" },
                { "k_fkfs", "应收款" }, { "k_yfje", 0.5 }, { "k_sfje", 0 }, { "k_qcje", 0 }, { "k_yhje", 0 },
                { "k_ljje", 0.5 }, { "k_flag", 1 }, { "k_type", "kh" }, { "k_djlx", "YS" },
                { "k_djtxt", "增加应收款(抹零)" }, { "gl_djh2", "" }, { "k_note", "收款单抹零登记" }, { "u_sn", "100001" },
                { "a_name", "admin" }, { "k_ghskh", "100001" } });
        // A shop's own names, as long as they come, in the goods, the
        // parties and the ledger rows that copied them.
        const QString goodsName = QStringLiteral("手机屏幕保护膜");
        const QString customer = QStringLiteral("华强北数码城");
        // Goods of the default category, which the windows with a category
        // tree list.
        db().exec("update qmv_goods set gc_sn='1000' where g_sn in ('A','B','P','S')");
        db().exec("update qmv_goods set g_name=? where g_sn='A'", { goodsName });
        db().exec("update qmv_goods set g_bz=? where g_sn in ('A','P')",
            { QStringLiteral(
                "出库前检查包装盒内配件是否齐全：钢化膜两片、贴膜工具一套、除尘贴和说明书各一份，缺件不得出库") });
        db().exec("update qmv_goodslist set g_name=? where g_sn='A'", { goodsName });
        db().exec("update qmv_khxx set kh_name=?", { customer });
        db().exec("update qmv_goodslist set ghs_name=? where gl_flag in ('xs','xt')", { customer });
        // A sale made by a repair pickup: approved with the time of day.
        const QString pickup = today + " 16:45";
        db().exec("update qmv_lsxsd set ls_chkrq=? where ls_status=1", { pickup });
        db().exec("update qmv_goodslist set gl_chkrq=? where gl_flag='xs'", { pickup });
    }

    QStringList check(const QString& where, QDialog* d, QWidget* page)
    {
        settle();
        QStringList out;
        for (const QString& f : findings(d) + textFindings(d, page) + cellFindings(d, page))
            out << where + ": " + f;
#ifdef KAV_SCREENSHOTS
        const QSize screen = d->screen()->size();
        QString file = where;
        file.replace(QLatin1Char('/'), QLatin1Char('_'));
        d->grab().save(QDir(kavtest::screenshotDir())
                .filePath(QStringLiteral("%1_%2x%3.png").arg(file).arg(screen.width()).arg(screen.height())));
#endif
        return out;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }
};

// The goods picker of every document window on the 1024 x 768 screen: the
// picker within the screen, and the default quantity beside the two list
// shapes shows its figure whole.
TEST_F(NamedWindowsFitTest, EveryGoodsPickerShowsItsDefaultQuantityWhole)
{
    const kavtest::SkinApplied skin;
    QStringList failed;
    int pickers = 0;
    for (const QString& name : kav::FormRegistry::instance().names()) {
        if (kavtest::walkedOver(name))
            continue;
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        auto* f = qobject_cast<kav::DocFrameForm*>(d.get());
        if (!f || !f->btnAddOld)
            continue;
        d->show();
        QApplication::processEvents();
        if (f->btnAddOld->isVisibleTo(d.get()) && f->btnAddOld->isEnabled())
            kavtest::lookAtOpenedDialog(d.get(), f->btnAddOld, [&](QDialog* opened) {
                auto* p = qobject_cast<kav::DocPickerDialog*>(opened);
                if (!p || !p->tsl->isVisibleTo(p))
                    return;
                ++pickers;
                settle();
                if (!p->screen()->availableGeometry().contains(p->frameGeometry()))
                    failed << name + QStringLiteral(" picker beyond the screen");
                if (const QString finding = boxFinding(p->tsl, false); !finding.isEmpty())
                    failed << name + QStringLiteral(" picker: ") + finding;
            });
        d->hide();
        s().dlg = {};
    }
    EXPECT_GE(pickers, 4);
    EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
}

TEST_F(NamedWindowsFitTest, QueryWindowsShowTheirTextsWhole)
{
    const QSize screen = QApplication::primaryScreen()->size();
    const kavtest::SkinApplied skin;
    QStringList failed;
    QStringList unopened;
    // The eight statistics windows of the stock ledger, the sales window
    // with its query, and other query windows and the reminders; the cash
    // journal and the repair orders.
    const QStringList names { "TF_Cktj", "TF_Cktktj", "TF_Rktj", "TF_Rkthtj", "TF_Fhdzd", "TF_Shdzd", "TF_Fhcb",
        "TF_Xsmltj", "TF_Spxs", "TF_Xsdjcx", "TF_Qmvhz", "TF_Yskgl", "TF_Kcbj", "TF_Xjyh", "TF_Wxgl" };
    for (const QString& name : names) {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        if (!d) {
            unopened << name;
            continue;
        }
        d->show();
        QApplication::processEvents();
        kavtest::visitStates(name, d.get(), [&](const QString& where, QDialog* w, QWidget* page) {
            // Of the sales window, its query.
            if (name != QLatin1String("TF_Spxs") || where.startsWith(QStringLiteral("TF_Spxs/商品销售查询")))
                failed << check(where, w, page);
        });
        d->hide();
    }
    // Dialogs their windows open: the repair part picker, a new account
    // set, and a component added to a product's bill of materials.
    auto look = [&](const QString& name, QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        kavtest::visitStates(
            name, &dialog, [&](const QString& where, QDialog* w, QWidget* page) { failed << check(where, w, page); });
        dialog.hide();
    };
    {
        kav::TF_Wxgl_Add picker(s(), nullptr, &prompt, kav::ShownRow {});
        look(QStringLiteral("TF_Wxgl_Add"), picker);
    }
    {
        kav::TF_Ztgl_Add set(s(), nullptr, &prompt);
        look(QStringLiteral("TF_Ztgl_Add"), set);
    }
    {
        db().exec("update qmv_goods set g_tssp=1 where g_sn='P'");
        s().dlg.djContext = QStringLiteral("1");
        s().dlg.seleSn = QStringLiteral("P");
        kav::TF_Cppl_Add2 bill(s(), nullptr, &prompt);
        look(QStringLiteral("TF_Cppl_Add2"), bill);
        s().dlg = {};
        // A component whose remark fills its 200 characters.
        db().exec("update qmv_goods set g_bz=? where g_sn='A'", { QString(200, QChar(0x914D)) });
        kav::TF_Cppl_Sele component(s(), nullptr, &prompt, kav::BomQuantity::Mode::Add, "A", 0, "P");
        look(QStringLiteral("TF_Cppl_Sele"), component);
    }
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(failed.isEmpty()) << screen.width() << "x" << screen.height() << ":\n"
                                  << failed.join('\n').toStdString();

    // Once more on a screen of 1366 x 768, in a copy of this test program.
    if (screen.width() != 1024)
        return;
    const QString config = QDir::temp().filePath(QStringLiteral("kavrend-offscreen-1366x768.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens":[{"name":"kav","x":0,"y":0,"width":1366,"height":768,)"
            R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAV_SCREENSHOT_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=%1.%2")
                .arg(QString::fromLatin1(me->test_suite_name()), QString::fromLatin1(me->name())) });
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

#ifdef KAV_SCREENSHOTS
// A shop's first day, in the windows where it meets its own data: the repair
// workbench with an order selected, the goods dialog entering its unit box
// with the unit of the goods item saved before, the reminders before and
// after the receivable tab, and the staged rows of a goods import.
TEST_F(NamedWindowsFitTest, FirstDayDialogsScreenshots)
{
    const kavtest::SkinApplied skin;
    const QString dir = kavtest::screenshotDir();
    const QSize screen = QApplication::primaryScreen()->size();
    auto shot = [&](QWidget* w, const QString& name) {
        settle();
        w->grab().save(
            QDir(dir).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(screen.width()).arg(screen.height())));
    };
    {
        kav::RepairOrderEditor editor(s(), prompt);
        kav::RepairOrderFields f = editor.newOrder();
        f.spmc = QStringLiteral("笔记本电脑主板维修");
        f.clerk = QStringLiteral("100001");
        ASSERT_EQ(editor.save(f), kav::RepairOrderEditor::Result::Saved);
        kav::TF_Wxgl w(s(), nullptr, &prompt);
        w.show();
        w.tdjh1->setText(QStringLiteral("none such"));
        w.btnSearch1Click();
        shot(&w, QStringLiteral("TF_Wxgl_none_selected"));
        w.tdjh1->clear();
        w.btnSearch1Click();
        w.cxGrid11View->setCurrentRow(0);
        shot(&w, QStringLiteral("TF_Wxgl_order_selected"));
        w.hide();
    }
    {
        kav::TF_Spxxgl_Add add(s(), nullptr, &prompt);
        add.show();
        add.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&add));
        add.comDw->setEditText(QStringLiteral("台"));
        QLineEdit* box = add.comDw->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        shot(&add, QStringLiteral("TF_Spxxgl_Add_unit_entered"));
        add.hide();
    }
    {
        kav::TF_Sjtx w(s(), nullptr, &prompt);
        w.show();
        shot(&w, QStringLiteral("TF_Sjtx_opened"));
        w.pcMain->setCurrentWidget(w.tabKh);
        shot(&w, QStringLiteral("TF_Sjtx_receivables"));
        w.hide();
    }
    {
        kav::TF_Spxxgl_Import dlg(s(), nullptr, &prompt);
        dlg.show();
        dlg.btnStartClick();
        dlg.btnClassNextClick();
        ASSERT_TRUE(dlg.openWorkbook(kavtest::writeSheet(prog.path(QStringLiteral("goods.xlsx")),
            { QStringLiteral("商品名称"), QStringLiteral("单位") },
            { { QStringLiteral("车载手机支架磁吸款"), QStringLiteral("个") },
                { QStringLiteral("Type-C快充数据线1米"), QStringLiteral("条") } })));
        dlg.btnFieldsNext->click();
        shot(&dlg, QStringLiteral("TF_Spxxgl_Import_rows"));
        dlg.hide();
    }
    {
        // The opening amount of a bank account, a large one.
        const qint64 account = db().value("select id from qmv_yhzh where yh_name='工行帐号'").toLongLong();
        db().exec("update qmv_yhzh set yh_zje=1234567.89 where id=?", { account });
        kav::TF_Yhzh_Qcjz d(s(), account, nullptr, &prompt);
        d.show();
        shot(&d, QStringLiteral("TF_Yhzh_Qcjz"));
        d.hide();
    }
    {
        // A line of the day's requisition coming back, with the goods' long
        // name and note.
        const qint64 line = db().value("select id from qmv_bmlysp where g_sn='A' and gl_djh like 'LY%' order by id limit 1")
                                .toLongLong();
        kav::TF_Bmth_Sele d(s(), kav::ReturnLineEditor::Mode::StageAdd, line, "100001",
            QDate::currentDate().toString("yyyy-MM-dd"), nullptr, &prompt);
        d.show();
        d.tnote->setText(QStringLiteral("客户退回未拆封，包装完好"));
        shot(&d, QStringLiteral("TF_Bmth_Sele"));
        d.hide();
    }
    {
        // The goods dialog's auxiliary units of a goods item with a carton.
        db().exec("update qmv_xtcs set cs_fzdw=1");
        kav::loadSystemSettings(s());
        db().exec("insert into qmv_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj) values "
                  "('A','箱','6901234567890',24,120,168)");
        const qint64 goods = db().value("select id from qmv_goods where g_sn='A'").toLongLong();
        kav::TF_Spxxgl_Modi d(s(), nullptr, &prompt, goods);
        d.show();
        d.pageControl->setCurrentIndex(1);
        shot(&d, QStringLiteral("TF_Spxxgl_Modi_units"));
        d.hide();
    }
}

// The supplier list with a default supplier and a disabled one: bit columns
// show as check marks.
TEST_F(WindowFitTest, SupplierListScreenshots)
{
    set.db().exec("insert into qmv_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_default,ghs_forbid,ck_sn,ck_name) "
                  "values ('100002','停用的供货商','TYDGHS',0,1,'-1','所有仓库')");
    const SkinApplied skin;
    std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Ghsgl", set.session(), nullptr, &prompt));
    ASSERT_NE(d, nullptr);
    d->show();
    QApplication::processEvents();
    d->grab().save(QDir(kavtest::screenshotDir()).filePath("supplier_list.png"));
    d->hide();
}

// A list with its filter row open, and a drop-down of a window with the
// item under the mouse highlighted, as the program's skin draws them.
TEST_F(WindowFitTest, FilterRowAndDropDownScreenshots)
{
    const SkinApplied skin;
    std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Khgl", set.session(), nullptr, &prompt));
    ASSERT_NE(d, nullptr);
    d->show();
    for (kav::DataGrid* grid : d->findChildren<kav::DataGrid*>())
        grid->setFilterRowVisible(true);
    settle();
    d->grab().save(QDir(kavtest::screenshotDir()).filePath("filter_row.png"));
    d->hide();
    // The settings window: its combo boxes of choices.
    std::unique_ptr<QDialog> settings(kav::FormRegistry::instance().create("TF_Xtcs", set.session(), nullptr, &prompt));
    ASSERT_NE(settings, nullptr);
    settings->show();
    settle();
    QComboBox* combo = nullptr;
    for (QComboBox* c : settings->findChildren<QComboBox*>())
        if (!combo && c->count() > 2)
            combo = c;
    ASSERT_NE(combo, nullptr);
    // Its page is the one shown.
    for (QWidget* w = combo; w->parentWidget(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages->setCurrentWidget(w);
    settle();
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(1, 0));
    QApplication::processEvents();
    QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    shot.save(QDir(kavtest::screenshotDir()).filePath("drop_down.png"));
    combo->hidePopup();
    settings->hide();
}

// The save dialog of a grid export, a folder and a file in it: Chinese
// captions and dates.
TEST_F(WindowFitTest, FileSaveDialogScreenshots)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("导出"));
    QFile f(dir.filePath(QStringLiteral("商品信息.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QDir::setCurrent(dir.path());
    const SkinApplied skin;
    QTimer::singleShot(500, [] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        fd->setDirectory(QDir::currentPath());
        fd->setViewMode(QFileDialog::Detail);
        QTimer::singleShot(500, [fd] {
            fd->grab().save(QDir(kavtest::screenshotDir()).filePath("file_save_dialog.png"));
            fd->reject();
        });
    });
    const QString shots = kavtest::screenshotDir();
    EXPECT_TRUE(kav::chooseWorkbookToSave(nullptr, kav::WorkbookKinds::Both).isEmpty());
    Q_UNUSED(shots);
}

// Every registered window as the walk above opens it, one picture each.
TEST_F(WindowFitTest, EveryWindowScreenshots)
{
    // What does not fit yet is listed beside the pictures.
    const QString dir = kavtest::screenshotDir();
    QStringList failed;
    QStringList unopened;
    walk(
        [&](const QString& name, QDialog* d) {
            d->grab().save(QDir(dir).filePath(name + ".png"));
            for (const QString& f : findings(d))
                failed << name + ": " + f;
        },
        unopened);
    failed << unopened;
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
