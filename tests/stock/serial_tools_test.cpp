/*
 * Runs the serial number tools against a test database: finding ledger rows by serial, finding the
 * documents that carry one, and changing a stored serial row. The lookup tests write their own
 * ledger rows, run a query built by the tools and compare document number and type in the order
 * returned. The last test takes one stock row through cancel, keep and delete, with the operator's
 * answer scripted through the prompt.
 */
#include "stock_fixture.h"

#include "stock/serial_tools.h"

namespace {

using kavtest::StockTest;

class SerialToolsTest : public StockTest {
protected:
    kav::SerialTools t { s(), prompt };

    void ledger(const QString& flag, const QString& djh, const QString& date, const QString& serials,
        const QVariant& party = QStringLiteral("客户甲"))
    {
        db().exec("insert into qmv_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,g_xlh,ghs_name) "
                  "values (?,?,?,'A','甲','100001',?,?)",
            { flag, djh, date, serials, party });
    }
    // A row with neither number nor type still gives an entry, ":", so its presence and its place
    // in the order are checked too.
    QStringList numbers(const kav::SqlQuery& q)
    {
        const kav::Rows r = open(q);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "gl_djh") + ":" + r.text(i, "djlx");
        return out;
    }
};

TEST_F(SerialToolsTest, HistoryMatchesSerialsAsSubstringsNewestFirst)
{
    ledger("cj", "CJ1", "2026-03-01 09:00", "41234,5555");
    ledger("xs", "XS1", "2026-03-02 09:00", "41234");
    ledger("bs", "BS1", "2026-03-03 09:00", "1239");
    ledger("qc", "", "2026-03-04 09:00", "123");
    EXPECT_EQ(numbers(t.history("123")), QStringList({ ":", "BS1:商品报损单", "XS1:商品销售", "CJ1:采购进货" }));
    EXPECT_EQ(numbers(t.history("5555")), QStringList({ "CJ1:采购进货" }));
}

TEST_F(SerialToolsTest, DocumentQueryNeedsAKeyADocumentAndSerials)
{
    ledger("cj", "CJ1", "2026-03-01 09:00", "SN1");
    ledger("db", "DB1", "2026-03-02 09:00", "SN1");
    ledger("xs", "XS1", "2026-03-03 09:00", "");
    ledger("xs", "XS2", "2026-03-04 09:00", "SN1", QVariant()); // no party at all
    ledger("qc", "", "2026-03-05 09:00", "SN1");
    EXPECT_TRUE(numbers(t.documents("  ", {})).isEmpty());
    // XS1 drops out for its empty serials, XS2 for its NULL party even though the party filter is
    // empty, and the qc row has no document number.
    EXPECT_EQ(numbers(t.documents("SN1", {})), QStringList({ "DB1:", "CJ1:采购进货" }));
    EXPECT_EQ(numbers(t.documents("甲", "客户")), QStringList({ "DB1:", "CJ1:采购进货" }));
    EXPECT_TRUE(numbers(t.documents("SN1", "供货商")).isEmpty());
    // A quote is cleaned and bound, never spliced.
    EXPECT_TRUE(numbers(t.documents("SN'1", "' or 1=1 --")).isEmpty());
}

TEST_F(SerialToolsTest, KeepCancelAndDeleteASerialRow)
{
    db().exec("insert into qmv_tkc (g_sn,ck_sn,t_xlh,t_sl) values ('A','100001','SN1',1)");
    const qint64 id = db().insertId();
    EXPECT_EQ(kav::SerialTools::actions(), QStringList({ "保留序列号", "取消序列号", "删除序列号" }));
    ASSERT_TRUE(t.setSerial(id, kav::kCancelSerial));
    EXPECT_EQ(text("select t_sl from qmv_tkc"), "0");
    ASSERT_TRUE(t.setSerial(id, kav::kKeepSerial));
    EXPECT_EQ(text("select t_sl from qmv_tkc"), "1");
    // The single No stops the first deletion; the same call below goes through once that answer is
    // used up.
    prompt.answers = { kav::Prompt::Answer::No };
    EXPECT_FALSE(t.setSerial(id, kav::kDeleteSerial));
    EXPECT_EQ(prompt.log.back().text, "序列号删除之后不能恢复，确认删除吗？");
    EXPECT_EQ(count("select count(*) from qmv_tkc"), 1);
    ASSERT_TRUE(t.setSerial(id, kav::kDeleteSerial));
    EXPECT_EQ(count("select count(*) from qmv_tkc"), 0);
}

} // namespace
