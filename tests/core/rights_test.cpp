/*
 * Checks how an operator's rights are looked up: a role column holds a text of flags, and position
 * n, counted from 1, answers for item n. The fixture adds a role, an operator and a warehouse, and
 * each test logs in as someone and asks hasRight or hasUserRight. The setting cs_cgyh can further
 * tie hasRight to the warehouse lists.
 */
#include "core/rights.h"
#include "services_fixture.h"

using kavtest::ServicesTest;

namespace {

class RightsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Role 200001: stock-in items 1 and 3, and 18 of the 19 other-operation items.
        db().exec("insert into qmv_role (r_sn, r_name, cggl, qtcz) values ('200001', '开单员', '101', ?)",
            { QString(18, QLatin1Char('1')) });
        db().exec("insert into qmv_admin (a_sn, a_name, r_sn) values ('100002', 'lily', '200001')");
        db().exec("insert into qmv_ckxx (ck_sn, ck_name, ck_asn) values ('100002', '二号仓', '100003,100002,')");
    }
    void bindWarehouses(const QString& flag) { setSetting("cs_cgyh", flag); }
};

TEST_F(RightsTest, FlagsByPosition)
{
    loginAs("100002", "lily", "200001");
    EXPECT_TRUE(kav::hasRight(s(), "cggl", 1));
    // The role's cggl is '101', so position 2 holds '0' and is refused, while 1 and 3 are granted.
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 2));
    EXPECT_TRUE(kav::hasRight(s(), "cggl", 3));
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 4)); // beyond the text
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 0));
    EXPECT_TRUE(kav::hasRight(s(), "qtcz", 18));
    EXPECT_FALSE(kav::hasRight(s(), "qtcz", 19)); // flag text of 18 characters
    EXPECT_FALSE(kav::hasRight(s(), "xsgl", 1)); // null column
    EXPECT_FALSE(kav::hasRight(s(), "rcgl", 1));
    loginAs("100009", "ghost", "999999"); // no role row
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 1));
    // A column argument that carries SQL must end in DbError, not in an answer.
    EXPECT_THROW(kav::hasRight(s(), "cggl from qmv_role --", 1), kav::DbError);
}

TEST_F(RightsTest, RoleChangesTakeEffectAtOnce)
{
    loginAs("100002", "lily", "200001");
    EXPECT_FALSE(kav::hasRight(s(), "cggl", 2));
    // There is no new login after this update, so flags remembered from the login would fail the
    // next check.
    db().exec("update qmv_role set cggl='111' where r_sn='200001'");
    EXPECT_TRUE(kav::hasRight(s(), "cggl", 2));
}

TEST_F(RightsTest, WarehouseBinding)
{
    struct Case {
        const char* binding;
        const char* aSn;
        const char* rSn;
        bool granted;
    };
    const Case cases[] = {
        { "1", "100002", "200001", true }, // listed in a warehouse
        { "1", "100005", "200001", false }, // listed nowhere: no right at all
        { "1", "100005", "100001", true }, // the administrator role passes
        { "0", "100005", "200001", true }, // binding off
        { "", "100005", "200001", true }, { "True", "100005", "200001", true }, // only the text "1" switches it on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.binding) + "/" + c.aSn + "/" + c.rSn);
        bindWarehouses(c.binding);
        loginAs(c.aSn, "x", c.rSn);
        EXPECT_EQ(kav::hasRight(s(), "cggl", 1), c.granted);
    }
}

TEST_F(RightsTest, OtherOperatorsRightsIgnoreTheBinding)
{
    bindWarehouses("1");
    loginAs("100005", "nobody", "200001");
    // The session's operator is in no warehouse, yet the answer follows lily's role with its
    // '101'.
    EXPECT_TRUE(kav::hasUserRight(s(), "cggl", 1, "lily"));
    EXPECT_FALSE(kav::hasUserRight(s(), "cggl", 2, "lily"));
    EXPECT_TRUE(kav::hasUserRight(s(), "xsgl", 21, "admin"));
    EXPECT_FALSE(kav::hasUserRight(s(), "cggl", 1, "nobody")); // not an operator
}

} // namespace
