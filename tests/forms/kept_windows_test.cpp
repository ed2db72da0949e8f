// Every window the main window keeps for the run, and every picker and dialog
// those windows open from their entry tab (the goods picker, the gift picker,
// the kit materials, the order import, the line editor of a draft line):
// built while the administrator works with one set of settings, then shown
// again after a new login of an operator without the rights to see cost and
// sale prices and after the money decimals, the currency sign and the tax,
// discount, colour and font-size settings changed, each shows exactly the
// columns, formats and captions a window built fresh at that moment shows;
// and a picker of the fresh window shows at its showing the columns its
// opener built it with for that moment.
#include "window_walk.h"

#include "app/module_gates.h"
#include "docui/docframe.h"
#include "docui/docframe_picker.h"
#include "posting/documents/doc_service.h"
#include "sales/forms/spxs.h"
#include "sales/spxs.h"
#include "stock/forms/bmth.h"
#include "stock/forms/kcdb.h"
#include "core/system_settings.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>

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
// The dialog that `button` opens, if any: its shot while it shows, under
// `key` and its name.
void openedShot(const QString& key, QDialog* d, QAbstractButton* button, Shots& shots)
{
    lookAtOpenedDialog(d, button, [&](QDialog* opened) {
        const QString where = key + opened->objectName();
        shots.insert(where, pageShot(opened, opened));
        if (showings)
            showings->compare(where, opened);
    });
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
}

Shots windowShots(const QString& name, QDialog* d)
{
    Shots shots;
    visitStates(
        name, d, [&](const QString& where, QDialog* w, QWidget* page) { shots.insert(where, pageShot(w, page)); });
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
};

TEST_F(KeptWindowsTest, AKeptWindowShowsWhatAFreshOneShowsAfterANewLoginAndNewSettings)
{
    QTimer watchdog;
    // Message boxes and dialogs other than the pickers looked at close at once.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (md && !walkAwaitsDialog)
            md->reject();
    });
    watchdog.start(50);
    Showings watch;
    showings = &watch;
    qApp->installEventFilter(&watch);
    const QStringList names = keptWindows();
    std::map<QString, std::unique_ptr<QDialog>> kept;
    for (const QString& name : names) {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        ASSERT_TRUE(d) << name.toStdString();
        d->show();
        QApplication::processEvents();
        draftLine(d.get(), s());
        windowShots(name, d.get());
        d->hide();
        s().dlg = {};
        kept[name] = std::move(d);
    }
    changeOperatorAndSettings();
    QStringList failures;
    int pickers = 0, opened = 0;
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
        const QString d = differences(again, fresh);
        if (!d.isEmpty())
            failures << d;
    }
    qApp->removeEventFilter(&watch);
    showings = nullptr;
    EXPECT_GE(pickers, 8);
    EXPECT_GE(opened, 12);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(watch.failures.isEmpty()) << watch.failures.join('\n').toStdString();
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

// The department-return picker lists the staged cost price and total to an
// operator without the cost right too.
TEST_F(KeptWindowsTest, TheDepartmentReturnPickerListsTheStagedCostToEveryOperator)
{
    changeOperatorAndSettings();
    kav::TF_Bmth_Add p(s(), nullptr, &prompt);
    EXPECT_TRUE(shows(p.cxGrid1View, "ts_dj"));
    EXPECT_TRUE(shows(p.cxGrid1View, "ts_zje"));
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
