#include "core/number_format.h"
#include "core/prompt.h"
#include "platform/excel/excel_reader.h"
#include "temp_program.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/grid_model.h"
#include "widgets/gridmsg.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using kav::DataGrid;
using kav::GridColumn;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        db().exec("create table g (id INTEGER PRIMARY KEY AUTOINCREMENT, g_sn varchar(32) COLLATE NOCASE, "
                  "g_name varchar(64) COLLATE NOCASE, g_kc REAL, g_zdkc REAL, g_jj REAL)");
        const struct {
            const char* sn;
            const char* name;
            double kc, zdkc, jj;
        } rows[] = { { "A01", "联想笔记本", 5, 1, 4500 }, { "A02", "戴尔显示器", 2.5, 3, 999.5 },
            { "B10", "罗技鼠标", 10, 0, 45 }, { "C20", "网线", 0, 5, 1.25 } };
        for (const auto& r : rows)
            db().exec("insert into g (g_sn, g_name, g_kc, g_zdkc, g_jj) values (?, ?, ?, ?, ?)",
                { r.sn, u(r.name), r.kc, r.zdkc, r.jj });
    }

    std::vector<GridColumn> columns()
    {
        return { GridColumn("g_sn", u("商品编码"), 80).label(u("商品合计:")),
            GridColumn("g_name", u("商品名称"), 140).count(u("记录数：")), GridColumn("g_kc", u("当前库存"), 70).sum(),
            GridColumn("g_jj", u("预设进价"), 70).sum() };
    }

    std::unique_ptr<DataGrid> openGrid()
    {
        auto grid = std::make_unique<DataGrid>(db());
        grid->setColumns(columns());
        grid->setQuery("select * from g order by g_sn desc");
        grid->resize(600, 300);
        grid->show();
        return grid;
    }

    QStringList codes(const DataGrid& grid)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.text(r, "g_sn");
        return out;
    }

    kav::Db& db() { return prog.db(); }
    kavtest::TempProgram prog;
    kav::ScriptedPrompt prompt;
};

TEST_F(DataGridTest, FooterCountAndSumsFollowTheFilter)
{
    auto grid = openGrid();
    EXPECT_EQ(grid->footerText("g_sn"), u("商品合计:"));
    EXPECT_EQ(grid->footerText("g_name"), u("记录数：4"));
    EXPECT_EQ(grid->footerText("g_kc"), "17.5");
    EXPECT_EQ(grid->footerText("g_jj"), "5545.75");

    grid->setFilter(kav::FilterGroup::search({ "g_sn", "g_name" }, "a0"));
    EXPECT_EQ(codes(*grid), (QStringList { "A02", "A01" }));
    EXPECT_EQ(grid->footerText("g_name"), u("记录数：2"));
    EXPECT_EQ(grid->footerText("g_kc"), "7.5");

    grid->setColumnFilterText("g_name", u("显示"));
    EXPECT_EQ(codes(*grid), QStringList { "A02" });
    EXPECT_EQ(grid->footerText("g_jj"), "999.5");

    // A format hook decides how cells and sums read.
    grid->setColumnFormat("g_jj", [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); });
    EXPECT_EQ(grid->model()->displayText(0, grid->model()->columnOf("g_jj")), "999.50");
    EXPECT_EQ(grid->footerText("g_jj"), "999.50");
}

// A query or filter the engine refuses (a LIKE pattern over the embedded
// engine's 50,000 bytes) fails once: the list goes back to the last query
// that loaded, so that the window's next reload, its clearing of the filter
// and its next search work (kept, the failed query failed every later reload).
TEST_F(DataGridTest, AQueryTheEngineRefusesLeavesTheListWorking)
{
    auto grid = openGrid();
    const QString tooLong = u("无线键盘").repeated(5000);
    const struct {
        const char* what;
        std::function<void()> refused;
    } cases[] = {
        { "statement", [&] { grid->setQuery("select * from g where g_name like ? order by g_sn desc", { "%" + tooLong + "%" }); } },
        { "filter", [&] { grid->setFilter(kav::FilterGroup::search({ "g_sn", "g_name" }, tooLong)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.refused(), kav::DbError);
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_NO_THROW(grid->clearFilter());
        EXPECT_EQ(codes(*grid), (QStringList { "C20", "B10", "A02", "A01" }));
        EXPECT_NO_THROW(grid->setFilter(kav::FilterGroup::search({ "g_sn", "g_name" }, "a0")));
        EXPECT_EQ(codes(*grid), (QStringList { "A02", "A01" }));
        grid->clearFilter();
    }
}

TEST_F(DataGridTest, ClickingAColumnHeaderRequeriesInThatOrder)
{
    auto grid = openGrid();
    QHeaderView* header = grid->view()->horizontalHeader();
    const int col = grid->model()->columnOf("g_kc");
    const QPoint at(header->sectionViewportPosition(col) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid->model()->query().sortField(), "g_kc");
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "A02", "A01", "B10" }));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(codes(*grid), (QStringList { "B10", "A01", "A02", "C20" }));
    grid->clearSort();
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "B10", "A02", "A01" }));
}

// A grid that sorts the rows it read: a header click puts them in order
// without reading the list again (a stock changed meanwhile stays as read,
// and so do the footer's figures); the current row and the selection, in the
// order it was made, go with their rows; a new reading keeps the order;
// clearing the sort gives back the order read.
TEST_F(DataGridTest, AGridSortingTheRowsReadSortsThemWhereTheyAre)
{
    auto grid = openGrid();
    grid->setSortMode(kav::GridModel::SortMode::LoadedRows);
    ASSERT_EQ(codes(*grid), (QStringList { "C20", "B10", "A02", "A01" }));
    db().exec("update g set g_kc=100 where g_sn='C20'");
    ASSERT_TRUE(grid->locate("g_sn", "A02"));
    auto* sel = grid->view()->selectionModel();
    sel->select(grid->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->selectedRows(), (QList<int> { 2, 3 }));
    QHeaderView* header = grid->view()->horizontalHeader();
    const int col = grid->model()->columnOf("g_kc");
    const QPoint at(header->sectionViewportPosition(col) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(grid->model()->query().sortField().isEmpty());
    EXPECT_TRUE(grid->model()->sorted());
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "A02", "A01", "B10" }));
    EXPECT_EQ(grid->text(0, "g_kc"), "0");
    EXPECT_EQ(grid->footerText("g_kc"), "17.5");
    EXPECT_EQ(grid->currentText("g_sn"), "A02");
    EXPECT_EQ(grid->selectedRows(), (QList<int> { 1, 2 }));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(codes(*grid), (QStringList { "B10", "A01", "A02", "C20" }));
    // Read again (a search): the rows as they are now, in the column's order.
    grid->setFilter(kav::FilterGroup::search({ "g_sn" }, ""));
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "B10", "A01", "A02" }));
    EXPECT_EQ(grid->footerText("g_kc"), "117.5");
    grid->clearSort();
    EXPECT_FALSE(grid->model()->sorted());
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "B10", "A02", "A01" }));
}

TEST_F(DataGridTest, RedRowsMultiSelectionAndLocate)
{
    auto grid = openGrid();
    grid->setRedRows([](const kav::GridRowView& r) { return r.number("g_kc") < r.number("g_zdkc"); });
    auto color = [&](int row) { return grid->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(color(0), QColor(Qt::red)); // C20: 0 < 5
    EXPECT_FALSE(color(1).isValid()); // B10
    EXPECT_EQ(color(2), QColor(Qt::red)); // A02: 2.5 < 3

    ASSERT_TRUE(grid->locate("g_sn", "A02"));
    EXPECT_EQ(grid->currentText("g_name"), u("戴尔显示器"));
    auto* sel = grid->view()->selectionModel();
    sel->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid->selectedRows(), (QList<int> { 2, 0 }));
}

// A list stands on a row as a data set does: each fill that leaves none
// current stands on the first row, a fill that leaves it empty on none, a
// refill and the re-read after a cell edit on the row the operator stood on,
// a sort on the record the operator stood on wherever it moves;
// the first row is current without being chosen in a multi-selection list.
TEST_F(DataGridTest, EveryFillStandsOnTheFirstRowAndARefillKeepsTheOperatorsRow)
{
    auto grid = openGrid();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(grid->view()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(grid->selectedRows(), (QList<int> { 0 }));
    const struct {
        const char* fill;
        std::function<void(DataGrid&)> run;
        int row; // the current row after it, the operator standing on row 2 before
    } fills[] = {
        { "a statement", [](DataGrid& g) { g.setQuery("select * from g order by g_sn"); }, 0 },
        { "a search", [](DataGrid& g) { g.setFilter(kav::FilterGroup::search({ "g_sn", "g_name" }, u("鼠标"))); }, 0 },
        { "a search that finds nothing",
            [](DataGrid& g) { g.setFilter(kav::FilterGroup::search({ "g_sn", "g_name" }, "zz")); }, -1 },
        { "a search cleared", [](DataGrid& g) { g.clearFilter(); }, 0 },
        // The record stood on moves with the sort and stays current (-2: wherever it went).
        { "a header click that reads again", [](DataGrid& g) { g.sortBy("g_kc"); }, -2 },
        { "a refill", [](DataGrid& g) { g.reload(); }, 2 },
        { "columns laid out anew", [this](DataGrid& g) { g.setColumns(columns()); }, 2 },
    };
    for (const auto& f : fills) {
        grid->clearFilter();
        grid->clearSort();
        grid->setCurrentRow(2);
        const QString stoodOn = grid->currentText("g_sn");
        f.run(*grid);
        if (f.row == -2) {
            EXPECT_NE(grid->currentRow(), 2) << f.fill << ": the record did not move";
            EXPECT_EQ(grid->currentText("g_sn"), stoodOn) << f.fill;
            EXPECT_NE(grid->currentRow(), 0) << f.fill << ": the record went to the top";
        } else
            EXPECT_EQ(grid->currentRow(), f.row) << f.fill;
    }
    // An edited cell is read again with its row still current.
    grid->model()->column(grid->model()->columnOf("g_kc")).edit();
    grid->editTable("g");
    grid->setCurrentRow(2);
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(2, grid->model()->columnOf("g_kc")), "7"));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->text(2, "g_kc"), "7");
    EXPECT_EQ(grid->currentRow(), 2);
    // A list of one row at a time shows its first row chosen.
    grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setQuery("select * from g");
    EXPECT_EQ(grid->view()->selectionModel()->selectedRows().size(), 1);
}

// The list tells every change of the record it stands on, however it came
// (what a window shows below the list follows that): a key, a sort by a
// header click (the record moves and stays current, also far down a long
// list read in blocks), a search, a search that empties the list (-1), and a
// refill.
TEST_F(DataGridTest, ASortKeepsTheRecordAndEveryChangeOfTheCurrentRowIsTold)
{
    auto grid = openGrid();
    std::vector<QString> told;
    QObject::connect(grid.get(), &DataGrid::currentRowChanged, [&](int row) {
        told.push_back(row < 0 ? QStringLiteral("-") : grid->text(row, "g_sn"));
    });
    const auto lastTold = [&] { return told.empty() ? QStringLiteral("(none)") : told.back(); };
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    ASSERT_EQ(grid->currentText("g_sn"), "A02");
    EXPECT_EQ(lastTold(), "A02");
    QHeaderView* header = grid->view()->horizontalHeader();
    const int col = grid->model()->columnOf("g_kc");
    const QPoint at(header->sectionViewportPosition(col) + 5, header->height() / 2);
    const struct {
        const char* order;
        QStringList rows;
        int row;
    } sorts[] = { { "ascending", { "C20", "A02", "A01", "B10" }, 1 }, { "descending", { "B10", "A01", "A02", "C20" }, 2 } };
    for (const auto& sort : sorts) {
        told.clear();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(codes(*grid), sort.rows) << sort.order;
        EXPECT_EQ(grid->currentRow(), sort.row) << sort.order;
        EXPECT_EQ(grid->currentText("g_sn"), "A02") << sort.order;
        EXPECT_EQ(lastTold(), "A02") << sort.order;
    }
    grid->setFilter(kav::FilterGroup::search({ "g_sn" }, "B"));
    EXPECT_EQ(lastTold(), "B10");
    grid->setFilter(kav::FilterGroup::search({ "g_sn" }, "zz"));
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_EQ(lastTold(), "-");
    grid->clearFilter();
    EXPECT_EQ(lastTold(), "B10");
    told.clear();
    grid->reload();
    EXPECT_EQ(lastTold(), "B10");

    // A long list read in blocks: the record far down is found where the sort put it.
    for (int i = 0; i < 700; ++i)
        db().exec("insert into g (g_sn, g_name, g_kc, g_zdkc, g_jj) values (?, 'x', ?, 0, 0)",
            { QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), 700 - i });
    grid->model()->setBlockSize(16);
    grid->clearSort();
    grid->setQuery("select * from g order by g_sn");
    ASSERT_TRUE(grid->locate("g_sn", "X650"));
    grid->sortBy("g_kc", true);
    EXPECT_EQ(grid->currentText("g_sn"), "X650");
    EXPECT_EQ(grid->currentRow(), 650);
    EXPECT_EQ(lastTold(), "X650");
}

TEST_F(DataGridTest, LongListsLoadInBlocks)
{
    db().exec("create table big (id INTEGER PRIMARY KEY, v REAL)");
    db().exec("with recursive n(i) as (select 1 union all select i+1 from n where i<1000) "
              "insert into big select i, i from n");
    DataGrid grid(db());
    grid.model()->setBlockSize(100);
    grid.setColumns({ GridColumn("id", "id").count(), GridColumn("v", "v").sum() });
    grid.setQuery("select * from big");
    EXPECT_EQ(grid.rowCount(), 1000);
    EXPECT_EQ(grid.text(999, "v"), "1000");
    EXPECT_EQ(grid.text(0, "v"), "1");
    EXPECT_EQ(grid.footerText("v"), "500500");
}

TEST_F(DataGridTest, EditedCellsAreCheckedAndWritten)
{
    auto grid = openGrid();
    grid->model()->column(grid->model()->columnOf("g_kc")).edit([](const QString& t) {
        bool ok = false;
        t.toDouble(&ok);
        return ok;
    });
    grid->editTable("g");
    const QModelIndex cell = grid->model()->index(0, grid->model()->columnOf("g_kc"));
    EXPECT_FALSE(grid->model()->setData(cell, "abc"));
    EXPECT_TRUE(grid->model()->setData(cell, "7"));
    QCoreApplication::processEvents();
    EXPECT_EQ(db().value("select g_kc from g where g_sn='C20'"), "7");
    EXPECT_EQ(grid->footerText("g_kc"), "24.5");
    // Columns that are not editable refuse.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 0), "X"));
}

TEST_F(DataGridTest, YesNoColumnsShowCheckMarks)
{
    db().exec("create table p (id INTEGER PRIMARY KEY AUTOINCREMENT, p_name varchar(20), p_jy bit)");
    db().exec("insert into p (p_name, p_jy) values ('on', 1), ('off', 0), ('none', NULL)");
    DataGrid grid(db());
    grid.setColumns({ GridColumn("p_name", u("名称"), 80), GridColumn("p_jy", u("禁用"), 60),
        GridColumn("p_zt", u("状态"), 60).formatted([](const QVariant& v) { return v.toInt() ? u("停") : u("用"); }) });
    grid.setQuery("select p_name, p_jy, p_jy as p_zt from p order by id");
    grid.resize(400, 200);
    grid.show();
    ASSERT_EQ(grid.rowCount(), 3);
    const kav::GridModel* m = grid.model();
    auto cell = [&](int r, int c, int role) { return m->data(m->index(r, c), role); };

    // The mark, never the words; an empty cell has neither.
    EXPECT_EQ(cell(0, 1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(1, 1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(cell(2, 1, Qt::CheckStateRole).isValid());
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(cell(r, 1, Qt::DisplayRole).toString().isEmpty()) << r;
    // The mark is shown, not a box to tick: the list stays read-only.
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    // A column with its own format keeps its text; other columns have no mark.
    EXPECT_EQ(cell(0, 2, Qt::DisplayRole).toString(), u("停"));
    EXPECT_FALSE(cell(0, 2, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(cell(0, 0, Qt::CheckStateRole).isValid());
    // Code reading the list still gets the stored value.
    EXPECT_EQ(grid.text(0, "p_jy"), "True");

    // Drawn: a ticked and an unticked cell look different, and both differ
    // from the empty one.
    QTableView* view = grid.view();
    auto shot = [&](int r) {
        const QRect rect = view->visualRect(m->index(r, 1));
        return view->viewport()->grab(rect).toImage();
    };
    QCoreApplication::processEvents();
    const QImage on = shot(0), off = shot(1), none = shot(2);
    ASSERT_FALSE(on.isNull());
    EXPECT_NE(on, off);
    EXPECT_NE(off, none);
}

// A grid shown as a window of its own goes away with its filter row showing
// (and a filter typed in it) without taking the program down.
TEST_F(DataGridTest, AWindowOfItsOwnClosesWithItsFilterRowShowing)
{
    for (const bool typed : { false, true }) {
        auto grid = openGrid();
        grid->setFilterRowVisible(true);
        if (typed)
            grid->setColumnFilterText("g_name", u("显示"));
        QCoreApplication::processEvents();
        grid.reset();
        QCoreApplication::processEvents();
    }
    SUCCEED();
}

// A saved layout brings back the filter typed in the filter row; one saved
// without a filter brings none.
TEST_F(DataGridTest, SavedLayoutBringsBackItsFilter)
{
    auto& session = prog.session();
    auto saveLayout = [&](DataGrid& grid) {
        session.gridLayoutOk = QStringLiteral("1");
        kav::runGridLayoutCommand(session, "kccx", grid, prompt);
        EXPECT_EQ(prompt.last(), u("布局调整成功！"));
    };
    {
        auto grid = openGrid();
        grid->setFilterRowVisible(true);
        grid->setColumnFilterText("g_name", u("显示"));
        saveLayout(*grid);
    }
    {
        auto grid = openGrid();
        kav::loadGridLayout(session, "kccx", *grid);
        EXPECT_TRUE(grid->filterRowVisible());
        EXPECT_EQ(codes(*grid), QStringList { "A02" });
        grid->setFilterRowVisible(false);
        saveLayout(*grid);
    }
    auto grid = openGrid();
    kav::loadGridLayout(session, "kccx", *grid);
    EXPECT_FALSE(grid->filterRowVisible());
    EXPECT_EQ(codes(*grid), (QStringList { "C20", "B10", "A02", "A01" }));
}

TEST_F(DataGridTest, SavedLayoutComesBackAfterReopening)
{
    auto& session = prog.session();
    {
        auto grid = openGrid();
        // The first use of the layout command shows the hint; confirming it arms saving.
        kav::TF_GridMsg hint(session);
        session.settings.formFontSize = 12;
        hint.show();
        EXPECT_EQ(hint.font().pointSize(), 12); // the hint, like every dialog, takes the form font size
        EXPECT_EQ(kav::gridLayoutCaption(session), u("定义列表布局(&B)"));
        hint.btnOK->click();
        EXPECT_EQ(kav::gridLayoutCaption(session), u("保存当前列表布局(&B)"));

        QHeaderView* h = grid->view()->horizontalHeader();
        h->moveSection(h->visualIndex(grid->model()->columnOf("g_jj")), 0);
        h->resizeSection(grid->model()->columnOf("g_name"), 222);
        grid->setColumnVisible("g_kc", false);
        kav::runGridLayoutCommand(session, "spxxgl", *grid, prompt);
        EXPECT_EQ(prompt.last(), u("布局调整成功！"));
        EXPECT_TRUE(session.gridLayoutOk.isEmpty());
        EXPECT_TRUE(QFile::exists(prog.path("Layout/spxxgl.ini")));
    }
    auto grid = openGrid();
    EXPECT_TRUE(grid->isColumnShown("g_kc"));
    kav::loadGridLayout(session, "spxxgl", *grid);
    QHeaderView* h = grid->view()->horizontalHeader();
    EXPECT_EQ(h->logicalIndex(0), grid->model()->columnOf("g_jj"));
    EXPECT_EQ(h->sectionSize(grid->model()->columnOf("g_name")), 222);
    EXPECT_FALSE(grid->isColumnShown("g_kc"));

    // A column the operator may not see stays hidden whatever the layout says.
    grid->setColumnVisible("g_kc", true);
    grid->setColumnAllowed("g_jj", false);
    EXPECT_FALSE(grid->isColumnShown("g_jj"));
    // Names that are no plain file name are not used as paths.
    EXPECT_TRUE(kav::gridLayoutPath(session, "../x").isEmpty());
}

// A layout whose file cannot be written (its name taken by a folder, or the
// layout folder's name taken by a file) is told as not saved, never as saved,
// and the next layout command starts with the hint again.
TEST_F(DataGridTest, ALayoutThatCannotBeWrittenIsToldAsNotSaved)
{
    auto& session = prog.session();
    const struct {
        const char* blocker;
        bool folder;
    } cases[] = { { "Layout/kccx.ini", true }, { "Layout", false } };
    for (const auto& c : cases) {
        QDir(prog.path(u("Layout"))).removeRecursively();
        QFile::remove(prog.path(u("Layout")));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(prog.path(u(c.blocker))));
        } else {
            QFile f(prog.path(u(c.blocker)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        auto grid = openGrid();
        prompt.clear();
        session.gridLayoutOk = QStringLiteral("1");
        kav::runGridLayoutCommand(session, "kccx", *grid, prompt);
        ASSERT_EQ(prompt.log.size(), 1u) << c.blocker;
        EXPECT_EQ(prompt.log.back().kind, "warn") << c.blocker;
        EXPECT_EQ(prompt.last(), u("布局保存失败，请检查程序目录下的Layout文件夹是否可写！")) << c.blocker;
        EXPECT_TRUE(session.gridLayoutOk.isEmpty()) << c.blocker;
        EXPECT_EQ(kav::gridLayoutCaption(session), u("定义列表布局(&B)")) << c.blocker;
    }
}

// The layout hint is made at its first use and kept: a second list shows the
// same window, which closing the first list's window did not free.
TEST_F(DataGridTest, TheLayoutHintIsMadeOnceAndKept)
{
    auto& session = prog.session();
    std::vector<QPointer<QWidget>> shown;
    for (int round = 0; round < 2; ++round) {
        auto owner = std::make_unique<QWidget>();
        auto grid = openGrid();
        QTimer::singleShot(0, [&shown] {
            QWidget* w = QApplication::activeModalWidget();
            shown.push_back(w);
            if (auto* hint = qobject_cast<kav::TF_GridMsg*>(w))
                hint->btnOK->click();
        });
        kav::runGridLayoutCommand(session, "kccx", *grid, prompt, owner.get());
        EXPECT_EQ(session.gridLayoutOk, "1");
        session.gridLayoutOk.clear();
        ASSERT_FALSE(shown.back().isNull()) << "the hint window is kept once closed";
    }
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_NE(qobject_cast<kav::TF_GridMsg*>(shown[0].data()), nullptr);
    EXPECT_EQ(shown[0].data(), shown[1].data());
}

TEST_F(DataGridTest, ExportWritesShownColumnsNumbersAndFooter)
{
    auto grid = openGrid();
    grid->setColumnAllowed("g_jj", false);
    for (const char* ext : { "xlsx", "xls" }) {
        const QString path = prog.path(u("商品.") + QLatin1String(ext));
        kav::exportGrid(*grid, path);
        const kav::SheetTable t = kav::readWorkbook(path);
        EXPECT_EQ(t.header(), (QStringList { u("商品编码"), u("商品名称"), u("当前库存") })) << ext;
        ASSERT_EQ(t.rowCount(), 5) << ext;
        EXPECT_EQ(t.row(0), (QStringList { "C20", u("网线"), "0" })) << ext;
        EXPECT_EQ(t.row(2), (QStringList { "A02", u("戴尔显示器"), "2.5" })) << ext;
        EXPECT_EQ(t.row(4), (QStringList { u("商品合计:"), u("记录数：4"), "17.5" })) << ext;
    }
}

} // namespace

namespace {

// Yes/no columns export as the grid marks them, whichever way the column
// shows its mark, and a stored list of names loses its last comma.
TEST_F(DataGridTest, ExportWritesYesNoAsTheMarkAndNameListsWithoutTheLastComma)
{
    db().exec("create table k (id INTEGER PRIMARY KEY AUTOINCREMENT, k_name varchar(20), k_forbid bit, "
              "k_default bit, k_uname varchar(200))");
    db().exec("insert into k (k_name, k_forbid, k_default, k_uname) values (?, 0, 1, ?), (?, 1, 0, ?)",
        { u("普通客户"), u("默认员工,"), u("张三"), u("默认员工,李四,") });
    DataGrid grid(db());
    grid.setColumns({ GridColumn("k_name", u("客户名称"), 80), GridColumn("k_forbid", u("禁用"), 40),
        GridColumn("k_default", u("默认客户"), 60).formatted([](const QVariant& v) { return kav::yesNoText(v.toString()); }),
        GridColumn("k_uname", u("业务员"), 100).formatted(kav::nameListFormat()) });
    grid.setQuery("select * from k order by id");
    grid.show();
    EXPECT_EQ(grid.model()->displayText(1, 3), u("默认员工,李四"));
    for (const char* ext : { "xlsx", "xls" }) {
        const QString path = prog.path(u("客户.") + QLatin1String(ext));
        kav::exportGrid(grid, path);
        const kav::SheetTable t = kav::readWorkbook(path);
        ASSERT_EQ(t.rowCount(), 2) << ext;
        EXPECT_EQ(t.row(0), (QStringList { u("普通客户"), "", u("√"), u("默认员工") })) << ext;
        EXPECT_EQ(t.row(1), (QStringList { u("张三"), u("√"), "", u("默认员工,李四") })) << ext;
    }
}

} // namespace

namespace {

// Columns in groups export under a row of their group captions, each written
// once over its columns, as the grid's header shows them; a grid without
// groups keeps its captions in the first row.
TEST_F(DataGridTest, ExportWritesGroupCaptionsAboveTheHeader)
{
    DataGrid grid(db());
    grid.setColumns({ GridColumn("g_sn", u("商品编码"), 80).label(u("合计:")),
        GridColumn("g_kc", u("数量"), 60).inBand(u("上期结存")).sum(),
        GridColumn("g_jj", u("金额"), 60).inBand(u("上期结存")),
        GridColumn("g_zdkc", u("数量"), 60).inBand(u("本期入库")) });
    grid.setQuery("select * from g order by g_sn");
    grid.show();
    for (const char* ext : { "xlsx", "xls" }) {
        const QString path = prog.path(u("进销存.") + QLatin1String(ext));
        kav::exportGrid(grid, path);
        const kav::SheetTable t = kav::readWorkbook(path);
        // The reader names a column without a caption by its place (F1...).
        EXPECT_EQ(t.header(), (QStringList { "F1", u("上期结存"), "F3", u("本期入库") })) << ext;
        ASSERT_EQ(t.rowCount(), 6) << ext;
        EXPECT_EQ(t.row(0), (QStringList { u("商品编码"), u("数量"), u("金额"), u("数量") })) << ext;
        EXPECT_EQ(t.row(1), (QStringList { "A01", "5", "4500", "1" })) << ext;
        EXPECT_EQ(t.row(5), (QStringList { u("合计:"), "17.5", "", "" })) << ext;
    }
}

} // namespace

namespace {

// An export holds the figures the grid shows: a formatted cell at its
// decimals, and a footer total as the footer shows it, not the binary sum
// (4500 + 1028.44 adds up to 5528.4400000000005).
TEST_F(DataGridTest, ExportWritesTheFiguresTheGridShows)
{
    db().exec("create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, t_name varchar(20), t_je REAL, t_sl REAL)");
    db().exec("insert into t (t_name, t_je, t_sl) values ('a', 4500, 0.1), ('b', 1028.44, 0.2), ('c', 0, 1.23456)");
    const kav::NumberFormatSettings settings;
    DataGrid grid(db());
    grid.setColumns({ GridColumn("t_name", u("名称"), 80),
        GridColumn("t_je", u("金额"), 80).formatted(kav::cellFormat(kav::setJeColFormat(settings)))
            .sum(kav::cellFormat(kav::setHjjeSumFormat(settings))),
        GridColumn("t_sl", u("数量"), 60).formatted(kav::cellFormat(kav::setSlColFormat(settings))).sum() });
    grid.setQuery("select * from t order by id");
    grid.show();
    ASSERT_EQ(grid.model()->footerText(1), u("5,528.44"));
    const kav::SheetData sheet = grid.sheetData();
    ASSERT_EQ(sheet.footer.size(), 3u);
    EXPECT_EQ(sheet.footer[1], QVariant(5528.44));
    EXPECT_EQ(sheet.footer[2], QVariant(1.53));
    EXPECT_EQ(sheet.rows[2][2], QVariant(1.23));
    for (const char* ext : { "xlsx", "xls" }) {
        const QString path = prog.path(u("汇总.") + QLatin1String(ext));
        kav::exportGrid(grid, path);
        const kav::SheetTable t = kav::readWorkbook(path);
        ASSERT_EQ(t.rowCount(), 4) << ext;
        EXPECT_EQ(t.row(1), (QStringList { "b", "1028.44", "0.2" })) << ext;
        EXPECT_EQ(t.row(2), (QStringList { "c", "0", "1.23" })) << ext;
        EXPECT_EQ(t.row(3), (QStringList { "", "5528.44", "1.53" })) << ext;
    }
}

} // namespace
