#include "stock_fixture.h"

#include "stock/reminders.h"

namespace {

using kavtest::StockTest;

class RemindersTest : public StockTest {
protected:
    QStringList column(const kav::Rows& rows, const QString& col)
    {
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out << rows.text(i, col);
        return out;
    }
    void account(const QString& customer, const QString& date, double balance, const QString& staff = "100001")
    {
        db().exec("insert into qmv_ysyfk (k_type,k_ghskh,k_rq,k_ljje,u_sn,gl_djh) values ('kh',?,?,?,?,'')",
            { customer, date, balance, staff });
    }
    void customer(const QString& code, const QString& warehouse)
    {
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_forbid,kt_sn,ck_sn) values (?,?,0,'1000',?)",
            { code, QStringLiteral("客户") + code, warehouse });
    }
};

TEST_F(RemindersTest, StockAlarmInTotalAndPerWarehouse)
{
    addGoods("A", "甲", 0, 5);
    db().exec("update qmv_goods set g_kc=3 where g_sn='A'");
    addStockRow("A", "100001", 3);
    addGoods("B", "乙", 0, 5);
    db().exec("update qmv_goods set g_kc=5 where g_sn='B'"); // equal to the minimum: no alarm
    addStockRow("B", "100001", 5);
    addGoods("C", "丙", 0, 0); // no minimum: only negative stock alarms
    db().exec("update qmv_goods set g_kc=-1 where g_sn='C'");
    addStockRow("C", "100001", -1);
    addGoods("D", "丁", 0, 9);
    db().exec("update qmv_goods set g_kc=0,g_jy=1 where g_sn='D'"); // disabled
    db().exec("update qmv_goods set g_zdkc=5 where g_sn='00000000'");
    addGoods("E", "戊", 0, 9); // no stock row in the main warehouse
    db().exec("update qmv_goods set g_kc=1 where g_sn='E'");

    kav::Reminders r(s(), false);
    EXPECT_EQ(column(open(r.stockAlarm("-1", {})), "g_sn"), QStringList({ "C", "E", "A" }));
    EXPECT_EQ(column(open(r.stockAlarm("100001", {})), "g_sn"), QStringList({ "C", "A" }));
    EXPECT_EQ(column(open(r.stockAlarm("100001", "甲")), "kc"), QStringList({ "3" }));
    EXPECT_EQ(kav::Reminders::stockCountText(2), "库存提醒：2 条");
    EXPECT_EQ(kav::Reminders::receivableCountText(0), "欠款提醒：0 条");
}

TEST_F(RemindersTest, EachCustomersLastRowDecides)
{
    customer("K1", "-1");
    customer("K2", "-1");
    customer("K3", "-1");
    account("K1", "2026-03-01 09:00", 50);
    account("K1", "2026-03-02 09:00", 0); // paid up: not listed
    account("K2", "2026-03-02 09:00", 0);
    account("K2", "2026-03-02 09:00", 30); // same date, higher id decides
    account("K3", "2026-03-01 09:00", 20, "999999"); // no such staff
    for (bool atLogin : { false, true }) {
        SCOPED_TRACE(atLogin);
        kav::Reminders r(s(), atLogin);
        EXPECT_EQ(column(open(r.receivables(std::nullopt)), "k_ghskh"),
            atLogin ? QStringList({ "K2" }) : QStringList({ "K2", "K3" }));
        EXPECT_EQ(column(open(r.receivables(QStringLiteral("K2"))), "k_ljje"), QStringList({ "30" }));
        // A name typed without a pick filters on an empty code: nothing.
        EXPECT_EQ(open(r.receivables(QString())).size(), 0);
    }
}

TEST_F(RemindersTest, OwedMoneyAtStartUpFollowsTheOperatorsCustomerScope)
{
    customer("K1", "100001");
    customer("K2", "100002");
    customer("K3", "-1");
    for (const char* k : { "K1", "K2", "K3" })
        account(k, "2026-03-01 09:00", 10);
    loginBoundOperator();
    setting("cs_shtc", "True");
    for (bool atLogin : { false, true }) {
        SCOPED_TRACE(atLogin);
        kav::Reminders r(s(), atLogin);
        // The stock alarm window reminds of every customer and picks from all.
        EXPECT_EQ(column(open(r.receivables(std::nullopt)), "k_ghskh"),
            atLogin ? QStringList({ "K2", "K3" }) : QStringList({ "K1", "K2", "K3" }));
        EXPECT_EQ(column(open(r.customers()), "kh_sn"),
            atLogin ? QStringList({ "100001", "K2", "K3" }) : QStringList({ "100001", "K1", "K2", "K3" }));
        ASSERT_EQ(r.warehouses().size(), 1u);
    }
}

// The customers of every warehouse count for an operator who has a
// warehouse, once each however many he has; without one, he is reminded of
// none of them.
TEST_F(RemindersTest, CustomersOfEveryWarehouseNeedAWarehouseOfTheOperator)
{
    customer("K1", "100001");
    customer("K3", "-1");
    for (const char* k : { "K1", "K3" })
        account(k, "2026-03-01 09:00", 10);
    loginBoundOperator();
    setting("cs_shtc", "True");
    kav::Reminders r(s(), true);
    const struct {
        const char* owners; // ck_asn of every warehouse
        QStringList listed;
    } cases[] = { { ",200001,", { "K1", "K3" } }, { "", {} }, { ",100001,", {} } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owners);
        db().exec("update qmv_ckxx set ck_asn=?", { QString::fromUtf8(c.owners) });
        EXPECT_EQ(column(open(r.receivables(std::nullopt)), "k_ghskh"), c.listed);
    }
}

} // namespace
