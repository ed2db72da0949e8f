// The sales lines a configuration sheet becomes carry the sheet line's serial
// numbers as they stand: the front desk never fills them, so they stay NULL.
#include "frontdesk_fixture.h"

#include "frontdesk/pjxz.h"
#include "frontdesk/qt_sheet.h"
#include "frontdesk/qtdjcx.h"

using namespace kav;

namespace kavtest {
namespace {

class QtSheetColumnsTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        receive("MB1", 5, 1000);
    }
};

TEST_F(QtSheetColumnsTest, SalesLinesTakeTheSheetLinesSerialsAsTheyStand)
{
    const struct {
        const char* route;
        bool frontDesk;
    } routes[] = { { "front desk", true }, { "saved sheet", false } };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        const qint64 id = SlotEditor(s(), sheet.number()).add("1001101");
        ASSERT_NE(id, 0);
        ASSERT_TRUE(PartPicker(s()).choose(id, "MB1"));
        const QtSheetHeader h { sheet.number(), Customer, QStringLiteral("普通客户"), W, Adviser,
            QStringLiteral("现金"), QDateTime::currentDateTime(), QString() };
        ASSERT_TRUE(sheet.checkSubmit(h));
        const auto res = sheet.submit(h, { sheet.total(), 1299, 0 }, !r.frontDesk);
        ASSERT_NE(res.outcome, QtSheet::Outcome::Refused);
        if (!r.frontDesk) {
            prompt.yes();
            ASSERT_TRUE(SavedSheets(s(), prompt).submit(res.djh, {}));
        }
        EXPECT_EQ(
            text("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='MB1' and g_xlh is null", { res.djh }), "1");
        EXPECT_EQ(stock("MB1"), 4 - (r.frontDesk ? 0 : 1));
    }
}

// The stock refusal names a goods item as its line in the sheet shows it,
// also after the goods master was renamed.
TEST_F(QtSheetColumnsTest, StockRefusalNamesTheLinesAsTheSheetShowsThem)
{
    QtSheet sheet(s(), prompt);
    sheet.start(true);
    const qint64 id = SlotEditor(s(), sheet.number()).add("1001102");
    ASSERT_TRUE(PartPicker(s()).choose(id, "MEM1"));
    db().exec("update qmv_goods set g_name='改过的名称' where g_sn='MEM1'");
    const QtSheetHeader h { sheet.number(), Customer, QStringLiteral("普通客户"), W, Adviser, QStringLiteral("现金"),
        QDateTime::currentDateTime(), QString() };
    ASSERT_TRUE(sheet.checkSubmit(h));
    const auto res = sheet.submit(h, { sheet.total(), sheet.total(), 0 }, false);
    EXPECT_EQ(res.outcome, QtSheet::Outcome::Refused);
    EXPECT_EQ(prompt.last(), "金士顿16G\r\n\r\n库存为0或销售数量大于库存，不能销售！");
}

// 删除 of the front desk's customer panel: besides sales bills and
// point-of-sale bills, every posted row of the customer stops it (kept: the
// rows would be left without their party); saved sheets and the opening
// balance do not.
TEST_F(QtSheetColumnsTest, PostedRowsOfTheCustomerStopItsDeletion)
{
    const QString type = text("select kt_sn from qmv_khtype order by id limit 1");
    const struct {
        const char* what;
        const char* sql;
        bool refused;
    } cases[] = {
        { "sales return", "insert into qmv_xsthd (gl_djh,kh_sn) values ('XT1','K9')", true },
        { "exchange", "insert into qmv_xshhd (gl_djh,kh_sn) values ('XH1','K9')", true },
        { "stock-out", "insert into qmv_ckd (gl_djh,kh_sn) values ('CK1','K9')", true },
        { "receipt", "insert into qmv_ysyfk (k_type,k_ghskh,k_djtxt) values ('kh','K9','收款单')", true },
        { "opening balance", "insert into qmv_ysyfk (k_type,k_ghskh,k_djtxt) values ('kh','K9','期初应收款')", false },
        { "saved sheet", "insert into qmv_pzzc (gl_djh,kh_sn,pz_flag) values ('XS9','K9',0)", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("delete from qmv_khxx where kh_sn='K9'");
        db().exec("insert into qmv_khxx (kh_sn,kh_name,kt_sn,kh_forbid) values ('K9','待删客户',?,0)", { type });
        db().exec(QString::fromUtf8(c.sql));
        QtSheet sheet(s(), prompt);
        prompt.clear();
        prompt.yes();
        EXPECT_EQ(sheet.deleteCustomer("K9"), !c.refused);
        EXPECT_EQ(text("select count(*) from qmv_khxx where kh_sn='K9'"), c.refused ? "1" : "0");
        if (c.refused) {
            EXPECT_EQ(prompt.last(), "该客户已发生过业务，不能删除！");
        }
        db().exec("delete from qmv_xsthd where kh_sn='K9'");
        db().exec("delete from qmv_xshhd where kh_sn='K9'");
        db().exec("delete from qmv_ckd where kh_sn='K9'");
        db().exec("delete from qmv_ysyfk where k_ghskh='K9'");
        db().exec("delete from qmv_pzzc where kh_sn='K9'");
    }
}

} // namespace
} // namespace kavtest
