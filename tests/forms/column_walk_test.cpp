// The columns every list of every window shows, in the order they show: with
// KAV_COLUMN_DUMP naming a file, the walk writes there the shown captions of
// every grid of every page and view of every window, and of the pickers and
// dialogs a document window's entry tab opens, for three moments: the
// administrator with the delivered settings, an operator without the rights
// to see cost and sale prices, and the administrator after the settings that
// show or hide columns were turned the other way. Without it the walk only
// checks that every window shows a grid with captions.
#include "window_walk.h"

#include "core/system_settings.h"
#include "docui/docframe.h"
#include "frontdesk/wxgl_editor.h"
#include "stock/forms/bsby.h"
#include "posting/documents/doc_service.h"
#include "widgets/data_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

namespace kavtest {

namespace {

// The captions a header shows, in the order it shows them.
QStringList shownCaptions(const QHeaderView* h, const QAbstractItemModel* m)
{
    QStringList out;
    if (!h || !m)
        return out;
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            out << m->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// The name of a list: its own, else that of the nearest named parent.
QString listName(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

// Whether `w` lies outside the window's first tab control (shown with
// every page of it).
bool besideTabs(QDialog* d, const QWidget* w)
{
    const QTabWidget* top = d->findChild<QTabWidget*>();
    return !top || (w != top && !top->isAncestorOf(w));
}

// One line per list shown on `page` (with `outside`, only those outside the
// window's tab control): its name and its shown captions.
QStringList gridsOf(QDialog* d, QWidget* page, bool outside = false)
{
    QStringList out;
    QSet<const QAbstractItemView*> seen;
    for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>()) {
        seen.insert(g->view());
        if (!g->isVisibleTo(d) || (outside && !besideTabs(d, g)))
            continue;
        out << QStringLiteral("  grid %1: %2")
                   .arg(listName(g), shownCaptions(g->view()->horizontalHeader(), g->model()).join(QLatin1String(" | ")));
    }
    for (QAbstractItemView* v : page->findChildren<QAbstractItemView*>()) {
        if (seen.contains(v) || !v->isVisibleTo(d) || !v->model() || (outside && !besideTabs(d, v)))
            continue;
        const QHeaderView* h = nullptr;
        if (auto* t = qobject_cast<QTableView*>(v))
            h = t->horizontalHeader();
        else if (auto* t = qobject_cast<QTreeView*>(v); t && !t->isHeaderHidden())
            h = t->header();
        if (!h || h->isHidden())
            continue;
        out << QStringLiteral("  view %1: %2").arg(listName(v), shownCaptions(h, v->model()).join(QLatin1String(" | ")));
    }
    return out;
}

// Whether the window has a tab control, beside which lists may show.
bool hasTabs(QDialog* d)
{
    return d->findChild<QTabWidget*>() != nullptr;
}

// The lists of every other page of the tab controls inside `page` (views
// chosen by an inner tab), each page named after `where`.
QStringList innerTabs(const QString& where, QDialog* d, QWidget* page)
{
    QStringList out;
    const QTabWidget* top = d->findChild<QTabWidget*>();
    for (QTabWidget* t : page->findChildren<QTabWidget*>()) {
        if (t == top || !t->isVisibleTo(d))
            continue;
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == was || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            out << where + QStringLiteral(" [") + t->tabText(i) + QLatin1Char(']');
            out << gridsOf(d, t->widget(i));
        }
        t->setCurrentIndex(was);
        QApplication::processEvents();
    }
    return out;
}

// The lists of a dialog a window opened, under `where`.
void openedDialogGrids(const QString& where, QDialog* opened, QStringList& dump)
{
    dump << where + QLatin1Char(' ') + opened->objectName();
    visitStates(opened->objectName(), opened, [&](const QString& w, QDialog* o, QWidget* page) {
        dump << QStringLiteral(" ") + w;
        dump << gridsOf(o, page);
    });
    if (hasTabs(opened))
        dump << gridsOf(opened, opened, true);
}

// The lists of the dialog that `button` opens, if any, under `where`.
void openedGrids(const QString& where, QDialog* d, QAbstractButton* button, QStringList& dump)
{
    lookAtOpenedDialog(d, button, [&](QDialog* opened) { openedDialogGrids(where, opened, dump); });
}

// The lists of the pickers and dialogs of a document window's entry tab,
// and of its entry lines once it holds a draft line.
void entryDialogs(const QString& name, QDialog* d, kav::Session& s, QStringList& dump)
{
    walkEntryDialogs(name, d, s, [&](const QString& where, QDialog* shown) {
        auto* frame = qobject_cast<kav::DocFrameForm*>(d);
        if (shown == d) {
            dump << where;
            dump << gridsOf(d, frame->gridLines->parentWidget());
            return;
        }
        openedDialogGrids(where, shown, dump);
    });
}

} // namespace

// The settings that show or hide columns.
const char* const kColumnSettings[] = { "cs_cs026", "cs_jhzk", "cs_ysdh", "cs_kddy", "cs_hs", "cs_fzdw", "cs_lsj",
    "cs_cs003", "cs_cs012", "cs_kp", "cs_cs007", "cs_cs008", "cs_cs002", "cs_cs013", "cs_ht", "cs_xjyh", "cs_shdj",
    "cs_cgdj", "cs_xsdj", "cs_cs023", "cs_barunique", "cs_zerocost", "cs_shtc", "cs_sprk" };

class ColumnWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        addPricelessRole();
        kav::loadSystemSettings(s());
    }

    // The lists of the dialogs the front desk and the repair workbench open
    // from their buttons, the workbench with an open order listed.
    void frontDeskDialogs(QStringList& dump)
    {
        kav::ScriptedPrompt yes;
        kav::RepairOrderEditor repairs(s(), yes);
        kav::RepairOrderFields order = repairs.newOrder();
        order.spmc = QStringLiteral("笔记本电脑");
        order.clerk = QStringLiteral("100001");
        ASSERT_EQ(repairs.save(order), kav::RepairOrderEditor::Result::Saved);
        const QStringList opening = { QStringLiteral("增加"), QStringLiteral("修改"), QStringLiteral("维修状态"),
            QStringLiteral("客户取件"), QStringLiteral("维修参数"), QStringLiteral("添加配件"), QStringLiteral("添加服务"),
            QStringLiteral("修改状态"), QStringLiteral("配置模板"), QStringLiteral("单据查询"), QStringLiteral("便签记录") };
        ModalCloser closer;
        for (const char* name : { "TF_Wxgl", "TF_QtMainForm" }) {
            const std::unique_ptr<QDialog> d = shownWindow(QString::fromLatin1(name), s(), &prompt);
            ASSERT_TRUE(d);
            visitStates(QString::fromLatin1(name), d.get(), [&](const QString& where, QDialog* w, QWidget* page) {
                for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
                    if (d->isVisible() && b->isVisibleTo(w) && b->isEnabled() && opening.contains(b->text()))
                        openedGrids(QStringLiteral("[front desk] ") + where + QLatin1Char('/') + b->text(), w, b, dump);
            });
            d->hide();
        }
    }

    // The goods picker of the loss and overflow window, which opens once a
    // kind is chosen, for each kind.
    void lossPickers(QStringList& dump)
    {
        const std::unique_ptr<QDialog> d = shownWindow(QStringLiteral("TF_Bsby"), s(), &prompt);
        auto* f = qobject_cast<kav::TF_Bsby*>(d.get());
        ASSERT_TRUE(f);
        for (int kind : { 0, 1 }) {
            f->comDjlx->setCurrentIndex(kind);
            f->comDjlxChange();
            QApplication::processEvents();
            openedGrids(QStringLiteral("[loss picker] ") + f->comDjlx->currentText(), f, f->btnAddOld, dump);
        }
        f->hide();
    }

    // Every window's lists at this moment, under `moment`.
    QStringList walk(const QString& moment, int& walked)
    {
        QStringList dump, unopened;
        walked = walkWindows(
            s(), &prompt,
            [&](const QString& where, QDialog* w, QWidget* page) {
                dump << moment + QLatin1Char(' ') + where;
                dump << gridsOf(w, page);
                dump << innerTabs(moment + QLatin1Char(' ') + where, w, page);
            },
            unopened,
            [&](const QString& name, QDialog* d) {
                if (hasTabs(d)) {
                    dump << moment + QLatin1Char(' ') + name + QStringLiteral(" beside its tabs");
                    dump << gridsOf(d, d, true);
                }
                entryDialogs(moment + QLatin1Char(' ') + name, d, s(), dump);
            });
        dump << unopened;
        return dump;
    }
};

TEST_F(ColumnWalkTest, EveryWindowsListsShowTheirCaptions)
{
    const QString file = qEnvironmentVariable("KAV_COLUMN_DUMP");
    QStringList dump;
    int walked = 0;
    dump << walk(QStringLiteral("[admin]"), walked);
    EXPECT_GT(walked, 50);
    int empty = 0;
    for (const QString& line : dump)
        if (line.startsWith(QLatin1String("  grid ")) && line.endsWith(QLatin1String(": ")))
            ++empty;
    // A list shows at least one column.
    EXPECT_EQ(empty, 0) << dump.filter(QRegularExpression(QStringLiteral(": $"))).join('\n').toStdString();
    if (file.isEmpty())
        return;
    s().login.r_sn = QStringLiteral("200001");
    kav::loadSystemSettings(s());
    ASSERT_FALSE(s().settings.canSeeCbj);
    ASSERT_FALSE(s().settings.canSeeXsj);
    dump << walk(QStringLiteral("[operator]"), walked);
    s().login.r_sn = QStringLiteral("100001");
    // Every setting that shows or hides a column, turned the other way.
    for (const char* c : kColumnSettings)
        db().exec(QStringLiteral("update qmv_xtcs set %1=case when %1 then 0 else 1 end").arg(QString::fromLatin1(c)));
    kav::loadSystemSettings(s());
    QStringList flipped;
    for (const char* c : kColumnSettings)
        flipped << QString::fromLatin1(c) + QLatin1Char('=') + s().settings.text(QString::fromLatin1(c));
    dump << QStringLiteral("[settings] ") + flipped.join(QLatin1Char(' '));
    dump << walk(QStringLiteral("[settings]"), walked);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&f) << dump.join(QLatin1Char('\n')) << '\n';
}

// The moments the first walk does not turn: the transfer price setting at
// its two other values (administrator and the operator without price
// rights), an operator bound to a warehouse, and the sales settings that
// change what the line editors show (issued quantity, changeable sale price,
// the customer's history). Only with KAV_COLUMN_DUMP; the dump is appended.
TEST_F(ColumnWalkTest, TheMomentsOfTheOtherSettings)
{
    const QString file = qEnvironmentVariable("KAV_COLUMN_DUMP");
    if (file.isEmpty())
        return;
    QStringList dump;
    int walked = 0;
    auto as = [&](const char* role) {
        s().login.r_sn = QString::fromLatin1(role);
        kav::loadSystemSettings(s());
    };
    for (int dbdj : { 1, 2 }) {
        db().exec("update qmv_xtcs set cs_dbdj=?", { dbdj });
        for (const char* role : { "100001", "200001" }) {
            as(role);
            dump << walk(QStringLiteral("[dbdj %1 role %2]").arg(dbdj).arg(QLatin1String(role)), walked);
        }
    }
    db().exec("update qmv_xtcs set cs_dbdj=0");
    // The operator listed by the first warehouse only, with binding on.
    db().exec("update qmv_xtcs set cs_cgyh=1,cs_shtc=1");
    db().exec("update qmv_ckxx set ck_asn=? where ck_sn=?", { QStringLiteral(",200001,"), W1 });
    s().login.a_sn = QStringLiteral("200001");
    as("200001");
    dump << walk(QStringLiteral("[bound operator]"), walked);
    db().exec("update qmv_xtcs set cs_cgyh=0,cs_shtc=0");
    s().login.a_sn = QStringLiteral("100001");
    for (const char* c : { "cs_spck", "cs_xgdj", "cs_activate" })
        db().exec(QStringLiteral("update qmv_xtcs set %1=case when %1 then 0 else 1 end").arg(QString::fromLatin1(c)));
    as("100001");
    dump << QStringLiteral("[sales settings] cs_spck=%1 cs_xgdj=%2 cs_activate=%3")
                .arg(s().settings.text(QStringLiteral("cs_spck")), s().settings.text(QStringLiteral("cs_xgdj")),
                    s().settings.text(QStringLiteral("cs_activate")));
    dump << walk(QStringLiteral("[sales settings]"), walked);
    frontDeskDialogs(dump);
    lossPickers(dump);
    QFile f(file + QStringLiteral(".more"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&f) << dump.join(QLatin1Char('\n')) << '\n';
}

} // namespace kavtest

namespace kavtest {

namespace {

// Who looks and with which settings: the administrator with the delivered
// settings, with tax, discount, retail price and source numbers on, or an
// operator without the rights to see cost and sale prices.
enum class Moment { Delivered, SettingsOn, Operator };

// One list of a window at one moment, and the captions it shows in order.
struct ColumnCase {
    const char* window;
    const char* where; // the page and view as the walk names them
    int grid; // the how-manyeth list shown there
    Moment moment;
    const char* captions; // joined by " | "
};

// The query windows of purchases and sales list the ledger rows with code,
// name and unit first (the sales lines with model and colour before the
// unit), the discount after the price, the sales cost total after the
// quantity, and model and colour after the figures; the summaries put model
// and colour after the stock.
const ColumnCase kColumnCases[] = {
    { "TF_Jthcx", "TF_Jthcx", 1, Moment::SettingsOn,
        "商品编号 | 商品名称 | 单位 | 单价 | 打折率 | 数量 | 金额 | 税率 | 含税单价 | 税额 | 总金额 | 规格型号 | 颜色 | 操作员 | 备注" },
    { "TF_Jthcx", "TF_Jthcx", 1, Moment::Delivered, "商品编号 | 商品名称 | 单位 | 单价 | 数量 | 总金额 | 规格型号 | 颜色 | 操作员 | 备注" },
    { "TF_Jthcx", "TF_Jthcx/汇总表", 0, Moment::SettingsOn,
        "商品编号 | 商品名称 | 单位 | 数量 | 金额 | 税额 | 总金额 | 库存数量 | 规格型号 | 颜色 | 商品类别 | 备注" },
    { "TF_Jthcx", "TF_Jthcx/汇总表", 1, Moment::SettingsOn,
        "供货商名称 | 开单日期 | 单据号 | 商品编号 | 商品名称 | 单位 | 单价 | 数量 | 金额 | 税率 | 含税单价 | 税额 | 总金额 | 规格型号 | 颜色 | "
        "仓库名称 | 审核人 | 审核日期 | 经办人" },
    { "TF_Jthcx", "TF_Jthcx/明细表", 0, Moment::SettingsOn,
        "开单日期 | 单据号 | 商品编号 | 商品名称 | 单位 | 单价 | 数量 | 金额 | 税率 | 含税单价 | 税额 | 总金额 | 规格型号 | 颜色 | 仓库 | "
        "原始单号 | 审核人 | 审核日期 | 经办人 | 商品备注 | 单据备注" },
    { "TF_Xsdjcx", "TF_Xsdjcx", 1, Moment::SettingsOn,
        "商品编号 | 商品名称 | 规格型号 | 颜色 | 单位 | 成本价 | 零售价 | 单价 | 打折率 | 数量 | 总成本 | 金额 | 税率 | 含税单价 | 税额 | "
        "总金额 | 备注 | 操作员" },
    { "TF_Xsdjcx", "TF_Xsdjcx", 1, Moment::Delivered,
        "商品编号 | 商品名称 | 规格型号 | 颜色 | 单位 | 成本价 | 单价 | 数量 | 总成本 | 总金额 | 备注 | 操作员" },
    { "TF_Xsdjcx", "TF_Xsdjcx/汇总表", 0, Moment::SettingsOn,
        "商品编号 | 商品名称 | 单位 | 数量 | 金额 | 税额 | 总金额 | 库存数量 | 规格型号 | 颜色 | 生产厂商 | 商品类别 | 备注" },
    { "TF_Xsdjcx", "TF_Xsdjcx/明细表", 0, Moment::SettingsOn,
        "开单日期 | 单据号 | 商品编号 | 商品名称 | 客户名称 | 成本价 | 零售价 | 单价 | 数量 | 总成本 | 金额 | 税率 | 含税单价 | 税额 | 总金额 | "
        "毛利 | 毛利率 | 单位 | 规格型号 | 颜色 | 商品类别 | 仓库 | 原始单号 | 商品备注 | 单据备注 | 审核人 | 审核日期 | 经办人 | "
        "客户联系人 | 客户地址 | 联系电话" },
    { "TF_Jthcx", "TF_Jthcx", 1, Moment::Operator, "商品编号 | 商品名称 | 单位 | 数量 | 规格型号 | 颜色 | 操作员 | 备注" },
    { "TF_Xsdjcx", "TF_Xsdjcx", 1, Moment::Operator, "商品编号 | 商品名称 | 规格型号 | 颜色 | 单位 | 数量 | 备注 | 操作员" },
    { "TF_Xsdjcx", "TF_Xsdjcx/汇总表", 0, Moment::Operator,
        "商品编号 | 商品名称 | 单位 | 数量 | 库存数量 | 规格型号 | 颜色 | 生产厂商 | 商品类别 | 备注" },
};

} // namespace

class GridColumnsTest : public ColumnWalkTest, public ::testing::WithParamInterface<ColumnCase> { };

TEST_P(GridColumnsTest, AListShowsItsColumnsInItsOrder)
{
    const ColumnCase& c = GetParam();
    if (c.moment == Moment::SettingsOn)
        db().exec("update qmv_xtcs set cs_hs=1,cs_jhzk=1,cs_lsj=1,cs_ysdh=1");
    if (c.moment == Moment::Operator)
        s().login.r_sn = QStringLiteral("200001");
    kav::loadSystemSettings(s());
    ModalCloser closer;
    const std::unique_ptr<QDialog> d = shownWindow(QString::fromUtf8(c.window), s(), &prompt);
    ASSERT_TRUE(d);
    QStringList lists;
    bool seen = false;
    visitStates(QString::fromUtf8(c.window), d.get(), [&](const QString& where, QDialog* w, QWidget* page) {
        if (where != QString::fromUtf8(c.where))
            return;
        seen = true;
        for (const QString& line : gridsOf(w, page))
            lists << line.section(QStringLiteral(": "), 1);
    });
    d->hide();
    ASSERT_TRUE(seen) << c.where;
    ASSERT_GT(lists.size(), c.grid) << lists.join('\n').toStdString();
    EXPECT_EQ(lists[c.grid], QString::fromUtf8(c.captions));
}

INSTANTIATE_TEST_SUITE_P(Lists, GridColumnsTest, ::testing::ValuesIn(kColumnCases));

} // namespace kavtest
