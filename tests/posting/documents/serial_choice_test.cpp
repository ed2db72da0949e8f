/*
 * Exercises SerialChoice against a small stock of serials, where a tick is the t_sele column of a
 * qmv_tkc row. Each test sets ticks through the class or by direct SQL, runs one operation, then
 * reads the table back through ticked(). Because ticks live in the database and not in the object,
 * a new SerialChoice meets those left by the one before, so the loops reset them on each pass.
 */
#include "posting/documents/serial_choice.h"
#include "posting/ledger/serial_stock.h"
#include "posting_fixture.h"

namespace {

using Listing = kav::SerialChoice::Listing;

// Goods G in warehouse W: A1, A12, B7 in stock, C3 sold; A1 also in W2.
class SerialChoiceTest : public kavtest::PostingTest {
protected:
    void SetUp() override
    {
        kavtest::PostingTest::SetUp();
        kav::addXlhIn(s(), "G", "W", "A1,A12,B7,C3", "2026-03-01");
        kav::setXlhSl(s(), "G", "W", "C3", false, "2026-03-02");
        kav::addXlhIn(s(), "G", "W2", "A1", "2026-03-01");
    }
    // The warehouse is part of the lookup because A1 has a row in both W and W2.
    qint64 id(const QString& serial, const QString& warehouse = "W")
    {
        return text("select id from qmv_tkc where g_sn='G' and ck_sn=? and t_xlh=?", { warehouse, serial })
            .toLongLong();
    }
    QString listed(const kav::SerialChoice& c)
    {
        const kav::SqlQuery q = c.listQuery();
        const kav::Rows r = db().rows(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "t_xlh");
        return out.join(' ');
    }
    // Reads all warehouses and sold serials too, so a tick set or left outside the list under test
    // shows up.
    QString ticked() { return text("select group_concat(t_xlh||'@'||ck_sn,' ') from qmv_tkc where t_sele<>0"); }
};

TEST_F(SerialChoiceTest, ListsTheSerialsInStockOrGoneOutOfTheWarehouse)
{
    EXPECT_EQ(listed(kav::SerialChoice(s(), "G", "W")), "A1 A12 B7");
    EXPECT_EQ(listed(kav::SerialChoice(s(), "G", "W", Listing::GoneOut)), "C3");
    EXPECT_EQ(listed(kav::SerialChoice(s(), "G", "W2")), "A1");
}

TEST_F(SerialChoiceTest, OpeningClearsTheTicksOfTheGoodsInTheWarehouseOnly)
{
    db().exec("update qmv_tkc set t_sele=1");
    kav::SerialChoice(s(), "G", "W").clearTicks();
    EXPECT_EQ(ticked(), "A1@W2");
}

// Opening an editor: the ticks of the goods' serials in the warehouse, or in
// every warehouse, are taken off, or every one of them is ticked; the
// stocktake's editor then moves the list (the serials in stock here) into
// its memo, which unticks those alone.
TEST_F(SerialChoiceTest, OpeningSetsTheTicksAsTheEditorSays)
{
    using Opening = kav::SerialChoice::Opening;
    // The before value is the opposite of what the opening writes, so a row it skips stands out:
    // starting from 1, ClearWarehouse leaves just A1@W2.
    const struct {
        Opening how;
        int before;
        const char* ticked;
    } cases[] = { { Opening::ClearWarehouse, 1, "A1@W2" }, { Opening::ClearEveryWarehouse, 1, "" },
        { Opening::TickEveryWarehouse, 0, "A1@W A12@W B7@W C3@W A1@W2" } };
    for (const auto& c : cases) {
        db().exec("update qmv_tkc set t_sele=?", { c.before });
        kav::SerialChoice(s(), "G", "W").open(c.how);
        EXPECT_EQ(ticked(), QString::fromUtf8(c.ticked)) << int(c.how);
    }
    kav::SerialChoice count(s(), "G", "W");
    db().exec("update qmv_tkc set t_sele=0");
    count.open(Opening::TickEveryWarehouse);
    // The memo already holds the whole list, so no line is added; the CRLF breaks come back as
    // plain newlines and the three ticks come off. C3 is sold and A1@W2 lies elsewhere, so both
    // stay ticked.
    EXPECT_EQ(count.take("A1\r\nA12\r\nB7"), "A1\nA12\nB7");
    EXPECT_EQ(ticked(), "C3@W A1@W2");
}

TEST_F(SerialChoiceTest, TicksStayWithinTheList)
{
    kav::SerialChoice c(s(), "G", "W");
    c.setTick(id("A12"), true);
    c.setTick(id("C3"), true); // sold: not in this list
    c.setTick(id("A1", "W2"), true); // another warehouse
    EXPECT_EQ(ticked(), "A12@W");
    c.setTick(id("A12"), false);
    EXPECT_EQ(ticked(), "");
}

// One run of take(): ticks are serials in W, key is the search text, and the last two fields are
// the expected memo and remaining ticks.
struct TakeCase {
    const char* name;
    const char* memo;
    QStringList ticks;
    const char* key;
    const char* memoAfter;
    const char* tickedAfter;
};

TEST_F(SerialChoiceTest, TheArrowMovesTheTickedSerialsOfTheSearchedList)
{
    const TakeCase cases[] = {
        { "nothing ticked", "X9", {}, "", "X9", "" },
        { "in list order", "", { "B7", "A1" }, "", "A1\nB7", "" },
        { "after the memo's lines", "X9\n\n", { "A12" }, "", "X9\nA12", "" },
        { "a whole line is there already", "A1", { "A1", "B7" }, "", "A1\nB7", "" },
        { "a part of a longer line is not", "A12", { "A1" }, "", "A12\nA1", "" },
        { "the search keeps out the others", "", { "A1", "B7" }, "b", "B7", "A1@W" },
    };
    for (const TakeCase& c : cases) {
        kav::SerialChoice choice(s(), "G", "W");
        choice.clearTicks();
        for (const QString& t : c.ticks)
            choice.setTick(id(t), true);
        // A ticked serial already in the memo is not repeated but still loses its tick. With key
        // "b", B7 matches despite the case, while A1 is neither moved nor unticked.
        EXPECT_EQ(choice.take(QString::fromUtf8(c.memo), kav::SerialChoice::search(QString::fromUtf8(c.key))),
            QString::fromUtf8(c.memoAfter))
            << c.name;
        EXPECT_EQ(ticked(), QString::fromUtf8(c.tickedAfter)) << c.name;
    }
}

} // namespace
