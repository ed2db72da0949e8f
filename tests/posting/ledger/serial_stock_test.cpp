/*
 * Checks stock kept by serial number, where a row ties one item to a goods and a warehouse with
 * quantity 1 while in stock and 0 once sold. Tests bring items in with addXlhIn, change them by
 * sale, stocktake or deletion, and read the quantities back with SQL. The find functions take a
 * list and return the offending items, each followed by a line break, or empty text when there are
 * none.
 */
#include "posting/ledger/serial_stock.h"
#include "posting_fixture.h"

namespace {

struct SplitCase {
    const char* text;
    QStringList items;
};

TEST(SerialList, SplitsAtSeparatorsHonoursQuotesAndSkipsEmptyItems)
{
    // Comma, space, tab and line breaks separate items, and a run of them yields no empty item.
    // Quotes keep a space inside an item, a doubled quote stands for one, and a quoted empty item
    // is dropped.
    const SplitCase cases[] = {
        { "", {} },
        { "A1,A2 A3", { "A1", "A2", "A3" } },
        { "A1\r\nA2\nA3\tA4", { "A1", "A2", "A3", "A4" } },
        { " ,A1,, A2 ,\r\n", { "A1", "A2" } },
        { "\"A 1\",A2", { "A 1", "A2" } },
        { "\"say \"\"hi\"\"\" B", { "say \"hi\"", "B" } },
        { "\"\",A1", { "A1" } },
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(kav::splitSerialList(QString::fromUtf8(c.text)), c.items) << c.text;
}

class SerialStockTest : public kavtest::PostingTest {
protected:
    // Without a matching row the result is empty text, which tells a deleted item from a sold one
    // at "0.0". Duplicate rows would show as a joined list.
    QString state(const QString& serial, const QString& warehouse = "W")
    {
        return text(
            "select group_concat(t_sl) from qmv_tkc where g_sn='G' and ck_sn=? and t_xlh=?", { warehouse, serial });
    }
    QString rows() { return text("select count(*) from qmv_tkc"); }
};

TEST_F(SerialStockTest, ReceiptInsertsEveryItemAgainAfterItsCancellation)
{
    kav::addXlhIn(s(), "G", "W", "A1,A2 A3", "2026-03-01");
    EXPECT_EQ(rows(), "3");
    EXPECT_EQ(state("A2"), "1.0");
    EXPECT_EQ(text("select t_jhrq||'/'||t_sele from qmv_tkc where t_xlh='A3'"), "2026-03-01/0");
    // Takes no warehouse, unlike deleteXlhCk.
    kav::deleteXlh(s(), "G", "A1,A2 A3");
    EXPECT_EQ(rows(), "0");
    kav::addXlhIn(s(), "G", "W", "A1,A2 A3", "2026-03-01");
    EXPECT_EQ(rows(), "3");
}

TEST_F(SerialStockTest, SaleCancellationAndReturnWithoutARow)
{
    kav::addXlhIn(s(), "G", "W", "A1,A2", "2026-03-01");
    // false marks the item as sold: its row stays with quantity 0, and true puts it back to 1.
    kav::setXlhSl(s(), "G", "W", "A2", false, "2026-03-02");
    EXPECT_EQ(state("A2"), "0.0");
    kav::setXlhSl(s(), "G", "W", "A2", true, "2026-03-02");
    EXPECT_EQ(state("A2"), "1.0");
    kav::setXlhSl(s(), "G", "W2", "A2", true, "2026-03-03"); // no row in that warehouse: one is made
    EXPECT_EQ(state("A2", "W2"), "1.0");
    EXPECT_EQ(text("select t_jhrq from qmv_tkc where ck_sn='W2'"), "2026-03-03");
    EXPECT_EQ(state("A2"), "1.0");
}

TEST_F(SerialStockTest, ChecksReportTheOffendingItemsEachOnALine)
{
    kav::addXlhIn(s(), "G", "W", "A1,A3", "2026-03-01");
    kav::setXlhSl(s(), "G", "W", "A3", false, "2026-03-02");
    EXPECT_EQ(kav::findXlhNotInKc(s(), "A1,A9", "G", "W"), "A9\r\n");
    EXPECT_EQ(kav::findXlhNotInKc(s(), "A1", "G", "W"), "");
    EXPECT_EQ(kav::findXlhNotInKc(s(), "A1", "G", "W2"), "A1\r\n");
    // A1 is still in stock and A9 has no row, so neither counts as sold.
    EXPECT_EQ(kav::findXlhNotSold(s(), "A1 A3 A9", "G", "W"), "A1\r\nA9\r\n");
    // Having a row is enough here, so the sold A3 is reported along with A1.
    EXPECT_EQ(kav::findXlhUsed(s(), "A1,A3,A9", "G"), "A1\r\nA3\r\n");
    EXPECT_EQ(kav::findXlhUsed(s(), "A1", "OTHER"), "");
}

TEST_F(SerialStockTest, StocktakeKeepsOnlyTheCountedItemsInStock)
{
    kav::addXlhIn(s(), "G", "W", "A1,A2,A3", "2026-03-01");
    kav::addXlhIn(s(), "G", "W2", "A2", "2026-03-01");
    // Items of this goods and warehouse missing from the counted list drop to 0 but keep their
    // rows.
    kav::setXlhPd(s(), "G", "W", "A1", true, "2026-03-05");
    EXPECT_EQ(state("A1"), "1.0");
    EXPECT_EQ(state("A2"), "0.0");
    EXPECT_EQ(state("A3"), "0.0");
    EXPECT_EQ(state("A2", "W2"), "1.0"); // other warehouses are not counted
}

TEST_F(SerialStockTest, TransferMovesItemsBetweenWarehouses)
{
    kav::addXlhIn(s(), "G", "W", "A1", "2026-03-01");
    kav::addXlhIn(s(), "G", "W2", "A1", "2026-03-01");
    kav::deleteXlhCk(s(), "G", "W2", "A1");
    EXPECT_EQ(state("A1", "W2"), "");
    EXPECT_EQ(state("A1"), "1.0");
}

TEST_F(SerialStockTest, FirstInStockIsTheOldestRow)
{
    kav::addXlhIn(s(), "G", "W", "B7,A1,C3", "2026-03-01");
    // B7 was entered first but is sold, so the next row entered, A1, is the answer.
    kav::setXlhSl(s(), "G", "W", "B7", false, "2026-03-02");
    EXPECT_EQ(kav::getFirstKcXlh(s(), "G", "W"), "A1");
    EXPECT_EQ(kav::getFirstKcXlh(s(), "G", "W2"), "");
}

TEST_F(SerialStockTest, EmptyListChangesNothing)
{
    kav::addXlhIn(s(), "G", "W", "A1", "2026-03-01");
    kav::addXlhIn(s(), "G", "W", " , ", "2026-03-01");
    kav::setXlhSl(s(), "G", "W", "", false, "2026-03-01");
    // An empty count must not be taken as "nothing found", which would set A1 to 0.
    kav::setXlhPd(s(), "G", "W", "", false, "2026-03-01");
    kav::deleteXlh(s(), "G", "");
    kav::deleteXlhCk(s(), "G", "W", "");
    EXPECT_EQ(rows(), "1");
    EXPECT_EQ(state("A1"), "1.0");
    EXPECT_EQ(kav::findXlhNotInKc(s(), "", "G", "W"), "");
    EXPECT_EQ(kav::findXlhNotSold(s(), "", "G", "W"), "");
    EXPECT_EQ(kav::findXlhUsed(s(), "", "G"), "");
}

TEST_F(SerialStockTest, SerialTextNeverChangesTheStatement)
{
    // The apostrophe would end a string literal if the serial were pasted into SQL, and the
    // semicolon is not a list separator, so the text stays one item.
    const QString odd = QStringLiteral("X'1;drop");
    kav::addXlhIn(s(), "G", "W", odd, "2026-03-01");
    EXPECT_EQ(text("select t_xlh from qmv_tkc"), odd);
    EXPECT_EQ(kav::findXlhNotInKc(s(), odd, "G", "W"), "");
}

} // namespace
