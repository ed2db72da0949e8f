/*
 * Checks that filling a combo box replaces its old items, pairs each caption with a code and emits
 * no index change.
 */
#include "qt_print.h"
#include "widgets/combo_fill.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

namespace {

TEST(ComboFill, ItemsCarryTheirCodesAndFillingIsSilent)
{
    QComboBox box;
    box.addItem("old");
    // Attached after addItem, which itself moves the index from -1 to 0 and would be counted.
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    kav::fillCombo(&box, { { "所有仓库", "-1" }, { "主仓库", "100001" }, { "二号仓", "100002" } }, 1);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), "主仓库");
    EXPECT_EQ(kav::currentComSn(&box), "100001");
    EXPECT_EQ(kav::getComSn(&box, 0), "-1");
    // Three items end at index 2, so 3 is out of range and yields an empty code.
    EXPECT_EQ(kav::getComSn(&box, 3), "");
    kav::fillCombo(&box, { { "个", "" } });
    // Without a row argument the fill selects nothing, though one item exists.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(kav::getComSn(&box, 0), "");
}

} // namespace
