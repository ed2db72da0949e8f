/*
 * Drives several widgets and a grid cell format through their public calls and checks the state
 * they then report. Each test builds its own objects, so no state passes between them; the two
 * tree tests share just a function returning the same five nodes. The staging view and the
 * progress dialog are checked from both sides: a tick set through the view's model is read back
 * from the staging, and a click on the dialog's button is read through the progress interface.
 */
#include "platform/excel/excel_staging.h"
#include "platform/excel/sheet_data.h"
#include "widgets/category_tree.h"
#include "widgets/excel_staging_view.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_dialog.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <QTableView>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Each node holds its key, its parent's key, a caption and named values. The root names itself as
// parent, and the chain 0, 2, 3, 4 puts key 4 at level 3, the root being level 0.
std::vector<kav::TreeNode> categories()
{
    return { { "0", "0", u("所有类别"), { { "gc_sn", "" } } }, { "1", "0", u("默认类别"), { { "gc_sn", "1000" } } },
        { "2", "0", u("电脑"), { { "gc_sn", "1001" } } }, { "3", "2", u("笔记本"), { { "gc_sn", "1001001" } } },
        { "4", "3", u("游戏本"), { { "gc_sn", "1001001001" } } } };
}

TEST(CategoryTree, BuildsFromKeyAndParentAndMarksTheCurrentNode)
{
    kav::CategoryTree tree;
    tree.setNodes(categories());
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.level("4"), 3);
    EXPECT_TRUE(tree.hasChildren("2"));
    // Key 1 has no children, so it is reached before 4, the leaf under 2 and 3.
    ASSERT_TRUE(tree.selectFirstLeaf());
    EXPECT_EQ(tree.currentKey(), "1");
    EXPECT_EQ(tree.currentValue("gc_sn").toString(), "1000");
    EXPECT_TRUE(tree.currentItem()->font(0).bold());
    EXPECT_EQ(tree.currentItem()->foreground(0).color(), QColor(255, 0, 0));
    ASSERT_TRUE(tree.selectText(u("笔记本")));
    EXPECT_FALSE(tree.itemForKey("1")->font(0).bold());

    // Drops: never the root, only onto a node of a smaller level.
    EXPECT_TRUE(tree.defaultAcceptsDrop("4", "2"));
    // Key 3 at level 2 may go onto 1 at level 1; the reverse case below, 2 onto its own child 3,
    // is refused.
    EXPECT_TRUE(tree.defaultAcceptsDrop("3", "1"));
    EXPECT_FALSE(tree.defaultAcceptsDrop("2", "3"));
    EXPECT_FALSE(tree.defaultAcceptsDrop("0", "2"));
}

TEST(CategoryTree, CheckTreeGivesTheCheckedKeys)
{
    kav::CategoryTree tree;
    tree.setCheckable(true);
    tree.setNodes(categories());
    tree.setCheckedKeys({ "4" });
    // Parents whose children are all checked count as checked.
    EXPECT_EQ(tree.checkedKeys(), (QStringList { "2", "3", "4" }));
    // Key 1 is still unchecked, so the root is only partial and 0 is absent from the checked keys.
    EXPECT_EQ(tree.itemForKey("0")->checkState(0), Qt::PartiallyChecked);
}

TEST(LookupCombo, KeepsCodesBesideTexts)
{
    kav::LookupCombo combo;
    combo.setItems({ { u("总仓库"), "100001" }, { u("门店"), "100002" } });
    EXPECT_EQ(combo.currentCode(), "100001");
    EXPECT_TRUE(combo.setCurrentCode("100002"));
    EXPECT_EQ(combo.currentText(), u("门店"));
    EXPECT_FALSE(combo.setCurrentCode("999"));
    // Unlike coded items, phrases leave the text empty instead of showing the first entry.
    combo.setPhrases({ u("个"), u("台") });
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.currentText(), "");
}

TEST(ExcelStagingView, ShowsMarksTicksColumnsAndStatus)
{
    kav::ExcelStaging staging({});
    // Sheet row 0 supplies the headers, so sheet rows 1 and 2 become staged rows 0 and 1; the
    // second has no quantity cell.
    kav::SheetTable::SparseCells cells { { 0, { { 0, u("商品编号") }, { 1, u("数量") } } },
        { 1, { { 0, "A01" }, { 1, "2" } } }, { 2, { { 0, "A02" } } } };
    staging.stage(kav::SheetTable::fromCells("s", cells));
    staging.rows()[1].refuse(u("数量不能为空"));
    kav::ExcelStagingView view(
        staging, { kav::StagingColumn::sheet(u("商品编号")), kav::StagingColumn::at(1, u("数量")) });
    view.model()->setTickable(true);
    auto* m = view.model();
    ASSERT_EQ(m->rowCount(), 2);
    // With ticks on, column 0 is the mark, 1 the tick, 2 and 3 the sheet's values, and 4 the
    // message.
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), u("提示信息"));
    EXPECT_EQ(m->index(0, 2).data().toString(), "A01");
    EXPECT_EQ(m->index(0, 4).data().toString(), kav::ExcelStaging::kOkText);
    EXPECT_EQ(m->index(1, 4).data().toString(), u("数量不能为空"));
    EXPECT_EQ(m->index(1, 0).data(Qt::ToolTipRole).toString(), u("表示不可导入"));
    EXPECT_TRUE(m->setData(m->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(staging.rows()[0].ticked);
    EXPECT_EQ(m->sheetData().header, (QStringList { u("商品编号"), u("数量"), u("提示信息") }));
}

TEST(ProgressDialog, FollowsTheWork)
{
    kav::ProgressDialog dlg;
    kav::Progress& p = dlg;
    p.begin(u("正在导入数据......"), 10);
    EXPECT_TRUE(dlg.isVisible());
    p.advance(4);
    EXPECT_EQ(dlg.value(), 4);
    EXPECT_EQ(dlg.text(), u("正在导入数据......"));
    p.end();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(p.cancelled());
    EXPECT_EQ(dlg.cancelButton(), nullptr);
}

// Work that can be stopped shows 取消; a click on it (or Esc) is seen by the
// work at its next step, which then stops.
TEST(ProgressDialog, CancellableWorkStopsAtItsNextStep)
{
    kav::ProgressDialog dlg(nullptr, true);
    kav::Progress& p = dlg;
    p.begin(u("正在读取数据......"), 10);
    ASSERT_NE(dlg.cancelButton(), nullptr);
    EXPECT_TRUE(dlg.cancelButton()->isVisible());
    p.advance(1);
    EXPECT_NO_THROW(kav::checkCancelled(&p));
    dlg.cancelButton()->click();
    p.advance(2);
    EXPECT_TRUE(p.cancelled());
    EXPECT_THROW(kav::checkCancelled(&p), kav::ProgressCancelled);
    p.end();
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

#include "core/number_format.h"
#include "widgets/grid_column.h"

TEST(GridColumnFormat, UsesTheNumberFormatRoutines)
{
    kav::NumberFormatSettings s;
    const kav::CellFormat amount = kav::cellFormat(kav::setJeColFormat(s));
    EXPECT_EQ(amount(-1234.5), QString::fromUtf8("-￥1,234.50"));
    // An empty value gives empty text, not a zero amount, and text that is no number passes
    // through unchanged.
    EXPECT_EQ(amount(QVariant()), "");
    EXPECT_EQ(amount(QStringLiteral("abc")), "abc");
}
